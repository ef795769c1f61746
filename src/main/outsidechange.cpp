// data.xml changed from outside while the plan is open (a second computer
// through a shared or synced folder, a copy brought back from a stick, a
// restored backup): nothing of either side is ever overwritten silently.
// The content found on disk is kept as an earlier version at once, saving
// pauses, and a bar (never a box, which would take the focus from an open
// editor) asks which plan goes on; at exit, a box asks it.
#include "main.h"

#include "autosave.h"
#include "data/datafile.h"
#include "data/datafiledisk.h"
#include "data/planversions.h"
#include "planhistory.h"
#include "platform/boxes.h"
#include "platform/messagebar.h"
#include "versionkeeper.h"

#include <QDir>
#include <QUndoStack>

#include <memory>

namespace {

const QString kLoadFromDisk = QStringLiteral("Učitaj plan s diska");
const QString kKeepMine = QStringLiteral("Zadrži moje promjene");

QString planName(const QString &path)
{
    return QDir::toNativeSeparators(path);
}

} // namespace

void TMainForm::outsideChangeFound(const QByteArray &found)
{
    if (!found.isEmpty())
        m_versions->keepBytes(found, VersionReason::OutsideChange);
    SaveBar->say(MessageBar::Kind::Warning,
                 QStringLiteral("Plan u datoteci „%1“ promijenjen je izvan programa (na drugom računalu, "
                                "kopiranjem ili u drugom programu). Da se ništa ne izgubi, spremanje je "
                                "zastalo, a plan koji je sada na disku sačuvan je među starijim verzijama.")
                     .arg(planName(dataFilePath())));
    SaveBar->addButton("LoadFromDiskButton", kLoadFromDisk, [this]() { LoadPlanFromDisk(); });
    SaveBar->addButton("KeepMineButton", kKeepMine, [this]() { KeepMyChanges(); });
}

void TMainForm::LoadPlanFromDisk()
{
    if (!m_autoSave->isPaused())
        return;
    // What is there now, which may have changed again since.
    const FileReadResult file = readRegularFile(dataFilePath());
    if (!file.ok) {
        Boxes::error(this, file.exists
                               ? file.error
                               : QStringLiteral("Datoteka „%1“ više nije na disku, pa se ne može "
                                                "učitati. Vaše izmjene spremit će se ako ih zadržite.")
                                     .arg(planName(dataFilePath())));
        return;
    }
    keepVersion(VersionReason::SessionChanges);
    m_versions->keepBytes(file.bytes, VersionReason::OutsideChange);
    m_history->replacePlan(parseDataFile(file.bytes), QStringLiteral("Učitavanje plana s diska"));
    // Nothing of hers from here on, until she changes something.
    m_history->stack()->setClean();
    m_autoSave->adopt(file.stamp);
    SaveBar->say(
        MessageBar::Kind::Information,
        QStringLiteral("Prikazan je plan s diska. Vaše izmjene iz ovog rada sačuvane su među starijim "
                       "verzijama („Starije verzije…“), a Ctrl+Z ih vraća."));
    SaveBar->addCloseButton();
}

void TMainForm::KeepMyChanges()
{
    if (!m_autoSave->isPaused())
        return;
    // Whatever it has become since it was found stays within reach too.
    const FileReadResult file = readRegularFile(dataFilePath());
    if (file.ok)
        m_versions->keepBytes(file.bytes, VersionReason::OutsideChange);
    auto told = std::make_shared<QMetaObject::Connection>();
    *told = connect(m_autoSave, &AutoSave::writeEnded, this, [this, told](bool ok) {
        disconnect(*told);
        if (!ok)
            return; // the failure is in the bar
        SaveBar->say(MessageBar::Kind::Information,
                     QStringLiteral("Spremljene su vaše izmjene. Plan koji je bio na disku sačuvan je među "
                                    "starijim verzijama („Starije verzije…“)."));
        SaveBar->addCloseButton();
    });
    m_autoSave->keepMine();
}

void TMainForm::planRecreated()
{
    SaveBar->say(
        MessageBar::Kind::Information,
        QStringLiteral("Datoteka plana „%1“ bila je izbrisana izvan programa; ponovno je spremljena s "
                       "planom kakav je u programu.")
            .arg(planName(dataFilePath())));
    SaveBar->addCloseButton();
}

bool TMainForm::exitOverOutsideChange(const QByteArray &found, const QByteArray &mine)
{
    // A plan she has not changed: the one on disk is newer, and stays.
    m_history->commitFields();
    if (m_history->stack()->isClean() && !m_autoSave->isPaused())
        return false;
    if (!found.isEmpty())
        m_versions->keepBytes(found, VersionReason::OutsideChange);
    bool keepMine = false;
    // At the end of the session nobody is there to answer: both are kept,
    // the one on disk in its place.
    if (!m_shuttingDown) {
        keepMine =
            Boxes::choose(this,
                          QStringLiteral("Plan u datoteci „%1“ promijenjen je izvan programa, a vaše "
                                         "izmjene iz ovog rada nisu spremljene u nju.\n\n"
                                         "„%2“: na disku ostaje taj plan, a vaše izmjene čuvaju se među "
                                         "starijim verzijama.\n"
                                         "„%3“: spremaju se vaše izmjene, a plan s diska ostaje među "
                                         "starijim verzijama.")
                              .arg(planName(dataFilePath()), kLoadFromDisk, kKeepMine),
                          {kLoadFromDisk, kKeepMine}, 1, 0) == 1;
    }
    if (!keepMine)
        m_versions->keepBytes(mine, VersionReason::SessionChanges);
    return keepMine;
}
