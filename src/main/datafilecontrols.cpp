// The data file read at start fills the lists and controls; at exit they are
// written back. The disk itself is data/datafiledisk.h's.
#include "main.h"

#include "autosave.h"
#include "data/datafile.h"
#include "data/datafiledisk.h"
#include "data/storabletext.h"
#include "data/win1250.h"
#include "platform/boxes.h"
#include "platform/nodelist.h"
#include "platform/printerobject.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>

void TMainForm::LoadDataFile()
{
    ReadDataFile(m_location.readPath);
    m_dataLoaded = true;
}

bool TMainForm::mayWriteDataFile() const
{
    // A file we could not read (or never came to read, start-up having
    // failed before) may still hold a year of plans: never replace it with
    // what this run had (which did not include it).
    // Nor a plan shown read-only: another copy is its writer.
    return !m_readFailed && m_dataLoaded && !m_readOnly;
}

bool TMainForm::SaveDataFile()
{
    // A save as you go still under way must not land after this one.
    m_autoSave->finish();
    if (!mayWriteDataFile())
        return true;
    return WriteDataFile(dataFilePath());
}

void TMainForm::ReadDataFile(const QString &path)
{
    // Running out of memory, while reading or while building the records,
    // or any other failure ends the read as an unreadable file does: the
    // file is named, nothing of it is kept, and it is not replaced at exit.
    QString reason;
    try {
        fillPlanFromFile(path);
        return;
    } catch (const std::bad_alloc &) {
        reason = outOfMemoryReason();
    } catch (const std::exception &e) {
        reason = QStringLiteral("neočekivana pogreška (%1).").arg(QString::fromLocal8Bit(e.what()));
    } catch (...) {
        reason = QStringLiteral("neočekivana pogreška.");
    }
    dropPlan();
    RazrediFilter->clear(); // it may already list classes of the file
    readFailed(readFailureMessage(path, reason));
}

void TMainForm::dropPlan()
{
    // The lists first: their rows point into the records.
    TemaTree->clear();
    TemeTree->clear();
    m_gridTopic = nullptr;
    Predmeti->clear();
    Teme->clear();
    Razredi->clear();
}

void TMainForm::readFailed(const QString &message)
{
    // Before the box: a signal while it is open ends the run without a save.
    m_readFailed = true;
    Boxes::error(this, message + QStringLiteral("\n\nPodaci se pri izlasku neće spremiti u tu datoteku, "
                                                "kako se ne bi izgubio njezin sadržaj."));
}

void TMainForm::fillPlanFromFile(const QString &path)
{
    FileReadResult file = readRegularFile(path);
    // What saving checks data.xml against before each write; a file read
    // from elsewhere (an installed copy's first start) says nothing of it.
    if (path == dataFilePath())
        m_autoSave->setKnown(file.stamp);
    if (!file.exists)
        return;

    dropPlan();

    if (!file.ok) {
        readFailed(file.error);
        return;
    }

    DataFileContent content = parseDataFile(file.bytes);

    Ucitelj->setText(Win1250::toUnicode(content.ucitelj));
    Podnaslov->setText(Win1250::toUnicode(content.podnaslov));

    // The file's printer, by name without regard to case, among the installed.
    Pisaci->setCurrentIndex(-1);
    const QString printer = Win1250::toUnicode(content.printer);
    if (!printer.isEmpty()) {
        for (int i = 0; i < Pisaci->count(); ++i) {
            if (Pisaci->itemText(i).compare(printer, Qt::CaseInsensitive) == 0) {
                Pisaci->setCurrentIndex(i);
                break;
            }
        }
    }
    if (Pisaci->currentIndex() >= 0)
        Printers::setIndex(Pisaci->currentIndex());

    PrintSettings->setChecked(content.printSettings);

    if (Pisaci->count() > 0 && Pisaci->currentIndex() < 0)
        Pisaci->setCurrentIndex(Printers::index());

    for (auto &r : content.razredi)
        Razredi->append(std::move(r));
    for (auto &t : content.teme)
        Teme->append(std::move(t));

    auto subject = std::make_unique<predmet>();
    subject->Naziv = content.predmet;
    Predmeti->append(std::move(subject));
    PredmetNaziv->setText(Win1250::toUnicode(content.predmet));

    RefreshClassFilter();
    if (Node last = TemeTree->lastNode())
        TemeTree->setFocusedNode(last);
}

DataFileSnapshot TMainForm::dataFileSnapshot() const
{
    DataFileEntries entries;
    entries.predmet = Win1250::fromUnicode(PredmetNaziv->text());
    // A name the file cannot hold would come back as another name, or break
    // the file, and never be found again: it is left out as if none were
    // chosen, and the next start takes the default printer.
    if (Pisaci->currentIndex() >= 0 && storableTextProblem(Pisaci->currentText()).isEmpty())
        entries.printer = Win1250::fromUnicode(Pisaci->currentText());
    entries.printSettings = PrintSettings->isChecked();
    entries.ucitelj = Win1250::fromUnicode(Ucitelj->text());
    entries.podnaslov = Win1250::fromUnicode(Podnaslov->text());
    DataFileSnapshot snapshot = planSnapshot(*Razredi, *Teme, entries);
    // The subject is written only inside the plan block, which a first start
    // without a file would leave out: a subject typed then would be lost. A
    // file that was read always has its block (Predmeti is never empty then),
    // so this changes nothing for it.
    snapshot.planBlock =
        !Predmeti->isEmpty() || !Razredi->isEmpty() || !Teme->isEmpty() || !PredmetNaziv->text().isEmpty();
    return snapshot;
}

bool TMainForm::WriteDataFile(const QString &path)
{
    const QByteArray bytes = serializeDataFile(dataFileSnapshot());
    CheckedWrite written = writePlanChecked(path, bytes, m_autoSave->known(), false);
    if (!written.ok && written.change == DiskChange::Changed) {
        // The plan on disk stays; hers is kept as an earlier version.
        if (!exitOverOutsideChange(written.found, bytes))
            return true;
        written = writePlanChecked(path, bytes, m_autoSave->known(), true);
    }
    if (written.ok) {
        m_autoSave->setKnown(written.stamp);
        return true;
    }
    // The previous file stays whole; her changes are only in the program.
    return keepUnsavedPlan(bytes, written.error);
}
