// A plan that cannot be saved (a folder made read-only, a full disk, a
// stick pulled out) is never simply lost: the saving bar offers a copy
// elsewhere, the exit asks before her changes go, and an end she cannot
// be asked about (a signal, the end of the desktop session) leaves an
// emergency copy, told of at the next start.
#include "main.h"

#include "data/datafile.h"
#include "data/datafiledisk.h"
#include "plancopies.h"
#include "platform/boxes.h"
#include "platform/messagebar.h"
#include "platform/urlopener.h"

#include <QDir>
#include <QFileInfo>
#include <QUrl>

namespace {

const QString kSaveCopy = QStringLiteral("Spremi kopiju…");
const QString kLeaveUnsaved = QStringLiteral("Izađi bez spremanja");

} // namespace

QString TMainForm::SaveCopyClick()
{
    const QString file = PlanCopies::saveCopy(this, dataFilePath(), serializeDataFile(dataFileSnapshot()));
    if (!file.isEmpty()) {
        m_savedCopy = file;
        // Said in the failure bar, which stays until the plan itself is saved.
        if (SaveBar->isVisible() && SaveBar->kind() == MessageBar::Kind::Error)
            showSaveResult(false);
    }
    return file;
}

bool TMainForm::keepUnsavedPlan(const QByteArray &bytes, const QString &error)
{
    // Nothing is lost when the file already holds this very plan (the
    // folder became read-only after the last save).
    const FileReadResult onDisk = readRegularFile(dataFilePath());
    if (onDisk.ok && onDisk.bytes == bytes)
        return true;
    for (;;) {
        // Nobody is there to answer at the end of the session (also when it
        // ends while the question is open).
        if (m_shuttingDown) {
            writeEmergencyCopy(bytes);
            return true;
        }
        const int answer = Boxes::choose(
            this,
            error + QStringLiteral("\n\nVaše izmjene iz ovog rada nisu spremljene. Spremite "
                                   "kopiju plana na drugo mjesto (na primjer na USB stick) ili "
                                   "ostanite u programu i pokušajte ponovno kad se uzrok ukloni."),
            {kSaveCopy, kLeaveUnsaved, QStringLiteral("Ostani")}, 0, 2);
        if (m_shuttingDown)
            continue;
        if (answer == 0) {
            if (!PlanCopies::saveCopy(this, dataFilePath(), bytes).isEmpty())
                return true;
        } else if (answer == 1) {
            if (Boxes::choose(
                    this,
                    QStringLiteral("Izmjene iz ovog rada bit će nepovratno izgubljene: plan u datoteci "
                                   "„%1“ ostaje onakav kakav je bio pri zadnjem spremanju.")
                        .arg(QDir::toNativeSeparators(dataFilePath())),
                    {kLeaveUnsaved, QStringLiteral("Natrag")}, 1, 1) == 0)
                return true;
        } else {
            return false;
        }
    }
}

void TMainForm::writeEmergencyCopy(const QByteArray &bytes)
{
    QString error;
    const QString file = PlanCopies::writeEmergencyCopy(dataFilePath(), bytes, &error);
    if (file.isEmpty())
        qWarning("%s", qPrintable(error));
}

void TMainForm::tellEmergencyCopies()
{
    const QList<PlanCopies::EmergencyCopy> copies = PlanCopies::takeUntold();
    if (copies.isEmpty())
        return;
    QStringList names;
    for (const PlanCopies::EmergencyCopy &copy : copies)
        names.append(QStringLiteral("„%1“").arg(QDir::toNativeSeparators(copy.file)));
    VersionsBar->say(
        MessageBar::Kind::Warning,
        QStringLiteral("Pri zadnjem izlasku plan se nije mogao spremiti, pa su izmjene spremljene u "
                       "hitnu kopiju: %1. Otvorite je kao plan ili iz nje uvezite teme.")
            .arg(names.join(QStringLiteral(", "))));
    // Her changes back in one step (Ctrl+Z undoes it), where the last copy
    // is of this very plan.
    const PlanCopies::EmergencyCopy last = copies.last();
    if (!m_readOnly &&
        QFileInfo(last.plan).absoluteFilePath() == QFileInfo(dataFilePath()).absoluteFilePath())
        VersionsBar->addButton("EmergencyRestoreButton", QStringLiteral("Vrati izmjene iz kopije"),
                               [this, last]() {
                                   VersionsBar->clear();
                                   RestoreVersion(last.file);
                               });
    const QString folder = QFileInfo(last.file).absolutePath();
    VersionsBar->addButton("EmergencyFolderButton", QStringLiteral("Otvori mapu"),
                           [folder]() { UrlOpener::open(QUrl::fromLocalFile(folder)); });
    VersionsBar->addCloseButton();
}
