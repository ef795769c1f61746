// data.xml changed from outside while the plan is open: whatever she
// answers, in the bar or in the box at exit, or when nobody is there to
// answer, both her plan and the other end up on disk (one in data.xml, the
// other among the earlier versions). A data.xml deleted meanwhile is
// written again and said once.

#include "data/datafile.h"
#include "data/planversions.h"
#include "main/autosave.h"
#include "main/main.h"
#include "platform/boxes.h"
#include "platform/messagebar.h"
#include "support/mainfixture.h"
#include "support/planfile.h"

#include <QDir>
#include <QFile>
#include <QPushButton>
#include <QTabWidget>
#include <QTest>

namespace {

// Serializes the form's current snapshot the same way a save would. When this equals the file on
// disk, the last write stored exactly what the window holds.
QByteArray fileNow(TMainForm *form)
{
    return serializeDataFile(form->dataFileSnapshot());
}

// Parses the bytes and returns the class names in file order. The tests use this to compare plans
// by what they contain rather than byte for byte.
QByteArrayList classNames(const QByteArray &file)
{
    QByteArrayList names;
    for (const auto &r : parseDataFile(file).razredi)
        names.append(r->Naziv);
    return names;
}

// Collects the class names of each earlier version that PlanVersions lists for the data path. A
// version file that cannot be opened is skipped, so the result can be shorter than versions().
QList<QByteArrayList> versionClasses(const QString &dataPath)
{
    QList<QByteArrayList> all;
    for (const PlanVersion &version : PlanVersions(dataPath).versions()) {
        QFile file(version.path);
        if (file.open(QIODevice::ReadOnly))
            all.append(classNames(file.readAll()));
    }
    return all;
}

// Returns null until the bar has created a button with that object name. This lets QTRY_VERIFY on
// the result wait for the bar to appear.
QPushButton *barButton(TMainForm *form, const char *name)
{
    return form->SaveBar->findChild<QPushButton *>(QLatin1String(name));
}

// BitBtn2 sits on TabSheet2, so that tab is made current first. Each call adds one class, so two
// calls on the one-class start plan give the three names checked below.
void addClass(TMainForm *form)
{
    form->PageControl1->setCurrentWidget(form->TabSheet2);
    QTest::mouseClick(form->BitBtn2, Qt::LeftButton);
}

} // namespace

class TestOutsideChange : public QObject
{
    Q_OBJECT
private slots:
    void bothPlansEndUpOnDisk_data();
    void bothPlansEndUpOnDisk();
    void aDeletedFileIsWrittenAgainAndSaidOnce();
};

// The answer column picks the path: a bar button, an exit box choice (0 load, 1 keep), or a
// shutdown with nobody there. The mineInFile column says whether data.xml must end up holding her
// plan rather than theirs.
void TestOutsideChange::bothPlansEndUpOnDisk_data()
{
    QTest::addColumn<QString>("answer");
    QTest::addColumn<bool>("mineInFile");
    QTest::newRow("bar: Učitaj plan s diska") << "load" << false;
    QTest::newRow("bar: Zadrži moje promjene") << "keep" << true;
    QTest::newRow("exit: Učitaj plan s diska") << "exit load" << false;
    QTest::newRow("exit: Zadrži moje promjene") << "exit keep" << true;
    QTest::newRow("end of the session") << "signal" << false;
}

void TestOutsideChange::bothPlansEndUpOnDisk()
{
    QFETCH(QString, answer);
    QFETCH(bool, mineInFile);
    MainFixture fixture;
    fixture.writeData(planFile({"5.a"}, {{"5.a", "Biljke"}}));
    TMainForm *form = fixture.start();
    addClass(form);
    // Waits until autosave has written the first added class, so the outside write that follows
    // replaces a file this window has already saved.
    QTRY_COMPARE(fixture.readData(), fileNow(form));

    // Another computer's plan arrives through the shared folder.
    const QByteArray theirs = planFile({"7.c"}, {{"7.c", "Zrak"}});
    fixture.writeData(theirs);
    // Edits after the outside write, so the two plans now differ: hers has three classes and
    // theirs has only 7.c.
    addClass(form);
    const QByteArrayList mine = classNames(fileNow(form));
    QCOMPARE(mine.size(), 3);
    QTRY_VERIFY(barButton(form, "LoadFromDiskButton"));
    QVERIFY(barButton(form, "KeepMineButton"));
    // The file on disk is still theirs and autosave is paused until she answers.
    QCOMPARE(fixture.readData(), theirs);
    QVERIFY(form->findChild<AutoSave *>()->isPaused());
    // Typing goes on meanwhile, and nothing is written.
    addClass(form);
    // This four-class list is the version of her plan that must survive, whichever answer is
    // given.
    const QByteArrayList mineLater = classNames(fileNow(form));
    QCOMPARE(fixture.readData(), theirs);

    if (answer == QLatin1String("load")) {
        QTest::mouseClick(barButton(form, "LoadFromDiskButton"), Qt::LeftButton);
        QCOMPARE(classNames(fileNow(form)), QByteArrayList{"7.c"});
        QVERIFY(form->SaveBar->text().contains(QStringLiteral("Prikazan je plan s diska")));
    } else if (answer == QLatin1String("keep")) {
        QTest::mouseClick(barButton(form, "KeepMineButton"), Qt::LeftButton);
        QTRY_COMPARE(classNames(fixture.readData()), mineLater);
        QTRY_VERIFY(form->SaveBar->text().contains(QStringLiteral("Spremljene su vaše izmjene")));
    } else if (answer == QLatin1String("exit load")) {
        // Queues the answer for the box shown when the window closes in stop(); 0 loads the plan
        // from disk.
        Boxes::setNextChoice(0);
    } else if (answer == QLatin1String("exit keep")) {
        Boxes::setNextChoice(1);
    } else {
        // Closes the form as at the end of a session, where no box can be answered; this row
        // expects theirs in data.xml and hers among the versions.
        form->closeForShutdown();
    }
    // Discards boxes recorded so far, so only those shown while stopping are counted.
    Boxes::takeShown();
    fixture.stop();
    const QList<Boxes::Shown> shown = Boxes::takeShown();
    if (answer.startsWith(QLatin1String("exit"))) {
        QCOMPARE(shown.size(), 1);
        QVERIFY(shown.first().text.contains(QStringLiteral("promijenjen je izvan programa")));
    } else {
        QVERIFY(shown.isEmpty());
    }

    const QList<QByteArrayList> versions = versionClasses(fixture.dataPath());
    const QByteArrayList inFile = classNames(fixture.readData());
    if (mineInFile) {
        QCOMPARE(inFile, mineLater);
        QVERIFY(versions.contains(QByteArrayList{"7.c"}));
    } else {
        QCOMPARE(inFile, QByteArrayList{"7.c"});
        // On failure the message gives how many versions were found.
        QVERIFY2(versions.contains(mineLater), qPrintable(QString::number(versions.size())));
    }
}

// Deletes data.xml twice. The save after each deletion writes it again, but the bar is visible and
// names the deletion only after the first round.
void TestOutsideChange::aDeletedFileIsWrittenAgainAndSaidOnce()
{
    MainFixture fixture;
    fixture.writeData(planFile({"5.a"}, {}));
    TMainForm *form = fixture.start();
    AutoSave *saving = form->findChild<AutoSave *>();
    for (int round = 0; round < 2; ++round) {
        QVERIFY(QFile::remove(fixture.dataPath()));
        addClass(form);
        // Waits until no save is pending, so the deleted file has been written again before it is
        // compared.
        QTRY_VERIFY(!saving->isPending());
        QCOMPARE(fixture.readData(), fileNow(form));
        QCOMPARE(form->SaveBar->isVisibleTo(form), round == 0);
        if (round == 0)
            QVERIFY(form->SaveBar->text().contains(QStringLiteral("bila je izbrisana")));
    }
    fixture.stop();
    QVERIFY(Boxes::takeShown().isEmpty());
}

QTEST_MAIN(TestOutsideChange)
#include "tst_outsidechange.moc"
