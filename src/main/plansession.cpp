#include "plansession.h"

#include "data/datafile.h"
#include "data/datafiledisk.h"
#include "data/planfiles.h"
#include "data/planshelf.h"
#include "data/planversions.h"
#include "data/storabletext.h"
#include "data/win1250.h"
#include "main.h"
#include "planlock.h"
#include "platform/boxes.h"
#include "platform/windowplace.h"
#include "print/print.h"
#include "recentplans.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QScopeGuard>

namespace {

// Plans of other folders in the list, beside all of the folder's own.
constexpr int kOutsideShown = 5;

QString folderOf(const QString &path)
{
    return QFileInfo(path).absolutePath();
}

} // namespace

PlanSession::PlanSession(const DataLocation &first, QObject *parent)
    : QObject(parent), m_first(first), m_shelf(new PlanShelf(this))
{}

PlanSession::~PlanSession()
{
    // The window saves as it closes, while the lock still holds the plan.
    delete m_form;
    m_lock.reset();
}

QString PlanSession::homeFolder() const
{
    return folderOf(m_first.writePath);
}

bool PlanSession::open(const QString &path)
{
    const QString absolute = QFileInfo(path).absoluteFilePath();
    auto lock = std::make_unique<PlanLock>(absolute);
    const PlanLock::Access access = lock->claim(m_form);
    if (access == PlanLock::Access::Quit)
        return false;
    show(absolute, std::move(lock), access == PlanLock::Access::ReadOnly);
    return true;
}

QStringList PlanSession::switchList() const
{
    const QStringList folderPlans = PlanFiles::inFolder(homeFolder());
    QStringList outside;
    QStringList recent = RecentPlans::list(homeFolder());
    for (const QString &path : recent)
        if (!folderPlans.contains(path) && QFileInfo(path).isFile())
            outside.append(path);
    recent.removeAll(m_path);
    if (!m_path.isEmpty())
        recent.prepend(m_path);
    if (!m_path.isEmpty() && !folderPlans.contains(m_path) && !outside.contains(m_path))
        outside.append(m_path); // open, though not yet saved
    return PlanFiles::switchList(recent, folderPlans, outside, kOutsideShown);
}

QString PlanSession::displayName(const QString &path) const
{
    const QString name = PlanFiles::nameOf(path);
    if (folderOf(path) == homeFolder())
        return name.isEmpty() ? QStringLiteral("Prvi plan") : name;
    const QString folder = QDir::toNativeSeparators(folderOf(path));
    return QStringLiteral("%1 (%2)").arg(name.isEmpty() ? QFileInfo(path).fileName() : name, folder);
}

bool PlanSession::switchTo(const QString &path)
{
    const QString absolute = QFileInfo(path).absoluteFilePath();
    if (absolute == m_path)
        return true;
    return replaceWith(absolute);
}

bool PlanSession::createPlan(const QString &name, bool copyClasses)
{
    const QString folder = homeFolder();
    QString problem = PlanFiles::nameProblem(name);
    if (problem.isEmpty() && !PlanFiles::takenBy(folder, name).isEmpty())
        problem = QStringLiteral("Plan „%1” već postoji.").arg(name);
    if (!problem.isEmpty() || !m_form) {
        refuse(problem);
        return false;
    }
    // What she set up once (teacher, subtitle, printer) comes along; the
    // subject is the plan's name where the file can hold it.
    const RazredList noClasses;
    const TemaList noTopics;
    DataFileSnapshot snapshot = m_form->dataFileSnapshot();
    snapshot.teme = &noTopics;
    if (!copyClasses)
        snapshot.razredi = &noClasses;
    snapshot.planBlock = true;
    snapshot.predmetNaziv = storableTextProblem(name).isEmpty() ? Win1250::fromUnicode(name) : QByteArray();
    const QString path = PlanFiles::pathFor(folder, name);
    QString error;
    if (!writeDataFileBytes(path, serializeDataFile(snapshot), &error)) {
        refuse(error);
        return false;
    }
    return replaceWith(path);
}

bool PlanSession::renamePlan(const QString &name)
{
    if (PlanFiles::isFirstPlan(m_path)) {
        refuse(QStringLiteral("Prvi plan (data.xml) ne može se preimenovati: program ga uvijek traži pod tim "
                              "imenom. Napravite novi plan s razredima ovoga ako vam treba drugo ime."));
        return false;
    }
    const QString folder = folderOf(m_path);
    const QString old = m_path;
    QString problem = PlanFiles::nameProblem(name);
    const QString taken = PlanFiles::takenBy(folder, name);
    if (problem.isEmpty() && !taken.isEmpty() && taken != old)
        problem = QStringLiteral("Plan „%1” već postoji.").arg(name);
    if (!problem.isEmpty()) {
        refuse(problem);
        return false;
    }
    const QString target = PlanFiles::pathFor(folder, name);
    if (target == old)
        return true;
    return replaceWith(target, [this, old, target]() {
        if (QFileInfo::exists(old) && !QFile::rename(old, target)) {
            refuse(QStringLiteral("Plan se ne može preimenovati: mapa %1 ne dopušta promjene.")
                       .arg(QDir::toNativeSeparators(folderOf(old))));
            return false;
        }
        // Its earlier versions go with it, where no folder of that name is
        // in the way (one left by a deleted plan of the new name).
        const QString versions = PlanVersions::folderFor(old);
        if (QFileInfo::exists(versions) && !QFileInfo::exists(PlanVersions::folderFor(target)))
            QDir().rename(versions, PlanVersions::folderFor(target));
        RecentPlans::replace(homeFolder(), old, target);
        return true;
    });
}

bool PlanSession::deletePlan()
{
    if (PlanFiles::isFirstPlan(m_path)) {
        refuse(QStringLiteral("Prvi plan (data.xml) ne može se obrisati: program ga uvijek otvara. "
                              "Njegove razrede i teme možete obrisati na karticama."));
        return false;
    }
    const QString old = m_path;
    // The plan used before this one; the first plan when there is none.
    QString next = QDir(homeFolder()).filePath(PlanFiles::firstFileName());
    const QStringList list = switchList();
    for (const QString &path : list) {
        if (path != old && QFileInfo(path).isFile()) {
            next = path;
            break;
        }
    }
    return replaceWith(next, [this, old]() {
        if (QFileInfo::exists(old)) {
            const KeepResult kept = PlanVersions(old).keepFile(old, VersionReason::DeletedPlan);
            if (!kept.ok) {
                refuse(QStringLiteral("Plan nije obrisan jer se nije mogao sačuvati među starijim "
                                      "verzijama: %1")
                           .arg(kept.error));
                return false;
            }
            if (!QFile::remove(old)) {
                refuse(QStringLiteral("Plan se ne može obrisati: mapa %1 ne dopušta promjene.")
                           .arg(QDir::toNativeSeparators(folderOf(old))));
                return false;
            }
        }
        RecentPlans::replace(homeFolder(), old);
        return true;
    });
}

bool PlanSession::replaceWith(const QString &target, const std::function<bool()> &between)
{
    // The other plan is claimed before this one is let go: if another copy
    // of this computer has it, that copy comes to the front and this plan
    // stays open as it is.
    auto lock = std::make_unique<PlanLock>(target);
    PlanLock::Access access = lock->claim(m_form);
    if (access == PlanLock::Access::Quit)
        return false;
    const QString old = m_path;
    if (!leave())
        return false;
    QString path = target;
    if (between && !between()) {
        lock.reset();
        path = old;
        lock = std::make_unique<PlanLock>(old);
        access = lock->claim();
        if (access == PlanLock::Access::Quit) {
            QApplication::quit();
            return false;
        }
    }
    show(path, std::move(lock), access == PlanLock::Access::ReadOnly);
    return path == target;
}

bool PlanSession::leave()
{
    if (!m_form)
        return true;
    // The window goes for a moment between two plans: the program goes on.
    const bool quitOnClose = QApplication::quitOnLastWindowClosed();
    QApplication::setQuitOnLastWindowClosed(false);
    const auto restore =
        qScopeGuard([quitOnClose]() { QApplication::setQuitOnLastWindowClosed(quitOnClose); });
    // Closed as the exit button closes it: saved, or asked about.
    if (!m_form->close())
        return false;
    delete m_form;
    m_form = nullptr;
    m_lock.reset();
    return true;
}

void PlanSession::show(const QString &path, std::unique_ptr<PlanLock> lock, bool readOnly)
{
    m_path = path;
    m_lock = std::move(lock);
    RecentPlans::opened(homeFolder(), path);
    m_form = new TMainForm;
    // An installed copy's first start reads the data.xml beside the program
    // until its own has been written; after that, its own.
    DataLocation location{path, path};
    if (path == m_first.writePath && !QFileInfo::exists(path))
        location.readPath = m_first.readPath;
    m_form->setDataLocation(location);
    if (readOnly)
        m_form->setReadOnly();
    m_form->setPlanSession(this);
    connect(m_lock.get(), &PlanLock::raiseRequested, m_form, &TMainForm::bringToFront);
    auto *printForm = new TPrintForm(m_form);
    m_form->setPrintForm(printForm);
    WindowPlace::remember(m_form);
    WindowPlace::remember(printForm);
    emit formChanged(m_form);
    m_form->show();
}

void PlanSession::refuse(const QString &text) const
{
    if (!text.isEmpty())
        Boxes::error(m_form, text);
}
