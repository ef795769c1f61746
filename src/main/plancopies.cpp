/*
 * Writes copies of a plan outside the plan's own file. saveCopy keeps reopening a save dialog,
 * which tests can replace through setChooser, until a file is written or the user cancels; it
 * refuses the plan's own file and any file that another window holds. writeEmergencyCopy writes a
 * timestamped copy to the data folder, or failing that to a temporary folder. It then appends the
 * file and its plan to two settings lists. takeUntold reads those lists back later, drops files
 * that no longer exist, and clears both. The lists stay index-aligned: entry i of one belongs to
 * entry i of the other.
 */
#include "plancopies.h"

#include "data/datafiledisk.h"
#include "data/planfiles.h"
#include "planlock.h"
#include "platform/boxes.h"
#include "platform/filefolders.h"
#include "platform/windowplace.h"

#include <QDateTime>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QLockFile>
#include <QSettings>
#include <QStandardPaths>

namespace {

const QString kFolderKind = QStringLiteral("PlanCopy");
const QString kUntoldKey = QStringLiteral("EmergencyCopies/untold");
const QString kUntoldPlansKey = QStringLiteral("EmergencyCopies/untoldPlans");

// A function-local static exists from its first use; it starts empty, and empty means the real
// dialog.
PlanCopies::Chooser &chooser()
{
    static PlanCopies::Chooser chooser;
    return chooser;
}

// When PlanFiles::nameOf gives no name, the file name without its last suffix is used, so a path
// ending in data.xml gives data.
QString planTitle(const QString &planPath)
{
    const QString name = PlanFiles::nameOf(planPath);
    return name.isEmpty() ? QFileInfo(planPath).completeBaseName() : name;
}

// canonicalFilePath is empty for a file that does not exist yet, so the absolute path stands in
// then. Canonical forms make symlinked or relative spellings of the plan's path compare equal.
QString sameFile(const QString &path)
{
    const QString canonical = QFileInfo(path).canonicalFilePath();
    return canonical.isEmpty() ? QFileInfo(path).absoluteFilePath() : canonical;
}

// A plan open in a window (this copy's or another's) has its writer: a
// copy written over it would be lost at that window's next save.
bool heldByAWindow(const QString &path)
{
    const QString lockPath = PlanLock::lockPathFor(path);
    if (!QFileInfo::exists(lockPath))
        return false;
    QLockFile lock(lockPath);
    // tryLock(0) returns at once; failing to take the lock means a running process holds it.
    return !lock.tryLock(0);
}

QString choose(QWidget *parent, const QString &suggested)
{
    if (chooser())
        return chooser()(parent, suggested);
    QFileDialog dialog(parent, QStringLiteral("Spremi kopiju plana"), suggested,
                       QStringLiteral("Plan (*.xml)"));
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setDefaultSuffix(QStringLiteral("xml"));
    return dialog.exec() == QDialog::Accepted ? dialog.selectedFiles().value(0) : QString();
}

} // namespace

namespace PlanCopies {

void setChooser(Chooser newChooser)
{
    chooser() = std::move(newChooser);
}

QString saveCopy(QWidget *parent, const QString &planPath, const QByteArray &bytes)
{
    QString suggested = QDir(FileFolders::folder(kFolderKind))
                            .filePath(QStringLiteral("%1 (kopija).xml").arg(planTitle(planPath)));
    // Each refusal or failed write shows a box and reopens the dialog on the last choice, since
    // suggested is updated. Only a cancel or a successful write leaves the loop.
    for (;;) {
        QString file = choose(parent, suggested);
        if (file.isEmpty())
            return {};
        // The suffix is added before the checks, so they test the name that is actually written;
        // for example, kopija becomes kopija.xml, while Plan.XML is kept as it is.
        if (!file.endsWith(QLatin1String(".xml"), Qt::CaseInsensitive))
            file += QLatin1String(".xml");
        suggested = file;
        QString refusal;
        if (sameFile(file) == sameFile(planPath))
            refusal = QStringLiteral("To je datoteka samog plana, koja se ne može spremiti. Kopiju spremite "
                                     "pod drugim imenom ili u drugu mapu (na primjer na USB stick).");
        else if (heldByAWindow(file))
            refusal = QStringLiteral("Plan „%1“ otvoren je u drugom prozoru programa i spremit će se preko "
                                     "kopije. Odaberite drugo ime.")
                          .arg(QDir::toNativeSeparators(file));
        if (!refusal.isEmpty()) {
            Boxes::error(parent, refusal);
            continue;
        }
        QString error;
        if (!writeDataFileBytes(file, bytes, &error)) {
            Boxes::error(parent, error + QStringLiteral("\n\nOdaberite drugu mapu, na primjer USB stick."));
            continue;
        }
        // The folder is remembered only after a successful write.
        FileFolders::remember(kFolderKind, file);
        return file;
    }
}

QString emergencyFolder()
{
    return QDir(QStandardPaths::writableLocation(QStandardPaths::AppDataLocation))
        .filePath(QStringLiteral("Hitne kopije"));
}

QString writeEmergencyCopy(const QString &planPath, const QByteArray &bytes, QString *error)
{
    // The time comes first so the copies sort by when they were taken. The dots in the time keep
    // colons out of file names.
    const QString name =
        QStringLiteral("%1 %2.xml")
            .arg(QDateTime::currentDateTime().toString(QStringLiteral("yyyy-MM-dd HH.mm.ss")),
                 planTitle(planPath));
    // The data folder first; the system's temporary folder when even that
    // cannot be written (a full disk holds both).
    QString firstError;
    for (const QString &folder :
         {emergencyFolder(), QDir(QDir::tempPath()).filePath(QStringLiteral("zorvan-hitne-kopije"))}) {
        QString file = QDir(folder).filePath(name);
        // If the name is taken, the next tries are "<name> (2).xml", then "(3)", and so on;
        // chopped(4) removes the ".xml".
        for (int n = 2; QFileInfo::exists(file); ++n)
            file = QDir(folder).filePath(QStringLiteral("%1 (%2).xml").arg(name.chopped(4)).arg(n));
        QString failure;
        // If mkpath fails, the write is never tried and failure stays empty, which is why a
        // fallback message is built below.
        if (QDir().mkpath(folder) && writeDataFileBytes(file, bytes, &failure)) {
            QSettings settings(WindowPlace::settingsFile(), QSettings::IniFormat);
            // Both lists get their entry in the same pass, which keeps them aligned by index.
            settings.setValue(kUntoldKey, settings.value(kUntoldKey).toStringList() << file);
            settings.setValue(kUntoldPlansKey, settings.value(kUntoldPlansKey).toStringList() << planPath);
            return file;
        }
        // Only the first folder's error is kept, since the data folder is the place the user would
        // look for.
        if (firstError.isEmpty())
            firstError = failure.isEmpty() ? writeFailureMessage(file, systemWriteReason(0)) : failure;
    }
    if (error)
        *error = firstError;
    return {};
}

QList<EmergencyCopy> takeUntold()
{
    QSettings settings(WindowPlace::settingsFile(), QSettings::IniFormat);
    const QStringList files = settings.value(kUntoldKey).toStringList();
    const QStringList plans = settings.value(kUntoldPlansKey).toStringList();
    QList<EmergencyCopy> untold;
    // plans.value(i) gives an empty string if the plans list is shorter. A copy whose file is gone
    // is skipped together with its plan.
    for (qsizetype i = 0; i < files.size(); ++i)
        if (QFileInfo::exists(files.at(i)))
            untold.append({files.at(i), plans.value(i)});
    // Both keys are removed, skipped entries included, so each copy is reported at most once.
    settings.remove(kUntoldKey);
    settings.remove(kUntoldPlansKey);
    return untold;
}

} // namespace PlanCopies
