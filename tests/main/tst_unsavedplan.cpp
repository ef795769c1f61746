// A plan whose folder cannot be written any more: the failure bar's
// "Spremi kopiju…" writes a whole plan elsewhere, the exit asks before her
// changes go, and a signal leaves an emergency copy that the next start
// tells of.

#include "data/datafile.h"
#include "main/autosave.h"
#include "main/main.h"
#include "main/plancopies.h"
#include "platform/boxes.h"
#include "platform/closesignals.h"
#include "platform/messagebar.h"
#include "platform/urlopener.h"
#include "support/mainfixture.h"
#include "support/planfile.h"
#include "support/readonlyfolder.h"
#include "support/scratchhome.h"

#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QUrl>

#include <csignal>

namespace {

const QByteArray kPlan = planFile({"5.a"}, {{"5.a", "Biljke"}});

QByteArray readFile(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

QByteArray planNow(TMainForm *form)
{
    return serializeDataFile(form->dataFileSnapshot());
}

// A folder where copies may go while the test runs as nobody.
QString folderForAnybody(const QTemporaryDir &dir)
{
    QFile::setPermissions(dir.path(), QFile::Permissions(0x7777));
    return dir.path();
}

// Her change, typed as she types it; saving it fails in the read-only folder.
void changeTeacher(TMainForm *form)
{
    form->Ucitelj->setFocus();
    form->Ucitelj->selectAll();
    QTest::keyClicks(form->Ucitelj, QStringLiteral("Ana Horvat"));
}

} // namespace

class TestUnsavedPlan : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanup();
    void copyFromTheFailureBar();
    void exitAsksUntilSheDecides_data();
    void exitAsksUntilSheDecides();
    void nothingUnsavedAsksNothing();
    void aSignalLeavesAnEmergencyCopy();
};

void TestUnsavedPlan::initTestCase()
{
    // As the program does first thing: signals reach the window from here on.
    CloseSignals::install();
}

void TestUnsavedPlan::cleanup()
{
    PlanCopies::setChooser({});
}

void TestUnsavedPlan::copyFromTheFailureBar()
{
    ScratchHome home;
    MainFixture fixture;
    fixture.writeData(kPlan);
    TMainForm *form = fixture.start();
    QSignalSpy ended(form->findChild<AutoSave *>(), &AutoSave::writeEnded);
    QTemporaryDir elsewhere;
    const QString copy = QDir(folderForAnybody(elsewhere)).filePath(QStringLiteral("Priroda"));
    QStringList suggested;
    // Her own file, then a copy in the folder that cannot be written, then
    // one elsewhere.
    const QString inReadOnly = QDir(fixture.folder()).filePath(QStringLiteral("kopija.xml"));
    QStringList answers = {fixture.dataPath(), inReadOnly, copy};
    PlanCopies::setChooser([&](QWidget *, const QString &suggestion) {
        suggested << suggestion;
        return answers.isEmpty() ? QString() : answers.takeFirst();
    });
    {
        ReadOnlyFolder readOnly(fixture.folder());
        changeTeacher(form);
        QTRY_VERIFY(!ended.isEmpty());
        QVERIFY(form->SaveBar->isVisible());
        auto *button = form->SaveBar->findChild<QPushButton *>(QStringLiteral("SaveCopyButton"));
        QVERIFY(button);
        QTest::mouseClick(button, Qt::LeftButton);

        // The plan's own file is refused, a copy that cannot be written is
        // told and asked again; the last choice gets a whole plan, with the
        // suffix added.
        QCOMPARE(suggested.size(), 3);
        QCOMPARE(QFileInfo(suggested.first()).fileName(), QStringLiteral("data (kopija).xml"));
        const QList<Boxes::Shown> shown = Boxes::takeShown();
        QCOMPARE(shown.size(), 2);
        QVERIFY2(shown.first().text.contains(QStringLiteral("datoteka samog plana")),
                 qPrintable(shown.first().text));
        QVERIFY2(shown.last().text.contains(QStringLiteral("Odaberite drugu mapu")),
                 qPrintable(shown.last().text));
        QVERIFY(!QFileInfo::exists(inReadOnly));
        QCOMPARE(readFile(copy + QStringLiteral(".xml")), planNow(form));
        QCOMPARE(parseDataFile(readFile(copy + QStringLiteral(".xml"))).ucitelj, QByteArray("Ana Horvat"));
        QVERIFY2(form->SaveBar->text().contains(QDir::toNativeSeparators(copy + QStringLiteral(".xml"))),
                 qPrintable(form->SaveBar->text()));
        QCOMPARE(fixture.readData(), kPlan);
        Boxes::setNextChoice(1);
        Boxes::setNextChoice(0);
        fixture.stop();
    }
}

void TestUnsavedPlan::exitAsksUntilSheDecides_data()
{
    QTest::addColumn<QList<int>>("answers");
    QTest::addColumn<bool>("closes");
    QTest::addColumn<bool>("copied");
    // The exit box: 0 "Spremi kopiju…", 1 "Izađi bez spremanja", 2 "Ostani";
    // the warning after 1: 0 leaves, 1 "Natrag".
    QTest::newRow("Ostani") << QList<int>{2} << false << false;
    QTest::newRow("Spremi kopiju") << QList<int>{0} << true << true;
    QTest::newRow("copy given up, then Ostani") << QList<int>{0, 2} << false << false;
    QTest::newRow("Izađi bez spremanja") << QList<int>{1, 0} << true << false;
    QTest::newRow("Natrag, then Ostani") << QList<int>{1, 1, 2} << false << false;
}

void TestUnsavedPlan::exitAsksUntilSheDecides()
{
    QFETCH(QList<int>, answers);
    QFETCH(bool, closes);
    QFETCH(bool, copied);
    ScratchHome home;
    MainFixture fixture;
    fixture.writeData(kPlan);
    TMainForm *form = fixture.start();
    QTemporaryDir elsewhere;
    const QString copy = QDir(folderForAnybody(elsewhere)).filePath(QStringLiteral("kopija.xml"));
    // The first "Spremi kopiju…" of a row that gives up is cancelled.
    const bool givesUp = answers.size() > 1 && answers.first() == 0;
    PlanCopies::setChooser([&](QWidget *, const QString &) { return givesUp ? QString() : copy; });
    {
        ReadOnlyFolder readOnly(fixture.folder());
        changeTeacher(form);
        for (int answer : answers)
            Boxes::setNextChoice(answer);
        QTest::mouseClick(form->BitBtn1, Qt::LeftButton);
        QCOMPARE(form->isVisible(), !closes);
        QCOMPARE(QFileInfo::exists(copy), copied);
        if (copied)
            QCOMPARE(readFile(copy), planNow(form));
        QCOMPARE(fixture.readData(), kPlan);
        const QList<Boxes::Shown> shown = Boxes::takeShown();
        QCOMPARE(shown.size(), answers.size());
        QVERIFY2(shown.first().text.contains(QStringLiteral("nisu spremljene")),
                 qPrintable(shown.first().text));
        if (!closes) {
            // She stays: the plan is all there, and saving is tried again.
            QCOMPARE(form->Ucitelj->text(), QStringLiteral("Ana Horvat"));
            QTRY_VERIFY(form->SaveBar->isVisible());
            Boxes::setNextChoice(1);
            Boxes::setNextChoice(0);
        }
        fixture.stop();
    }
    QVERIFY(QDir(PlanCopies::emergencyFolder()).isEmpty());
}

void TestUnsavedPlan::nothingUnsavedAsksNothing()
{
    // The folder became read-only after the last save: nothing is lost.
    ScratchHome home;
    MainFixture fixture;
    fixture.writeData(kPlan);
    TMainForm *form = fixture.start();
    QSignalSpy ended(form->findChild<AutoSave *>(), &AutoSave::writeEnded);
    changeTeacher(form);
    QTRY_VERIFY(!ended.isEmpty() && ended.last().first().toBool());
    {
        ReadOnlyFolder readOnly(fixture.folder());
        QTest::mouseClick(form->BitBtn1, Qt::LeftButton);
        QVERIFY(!form->isVisible());
        fixture.stop();
    }
    QVERIFY(Boxes::takeShown().isEmpty());
}

void TestUnsavedPlan::aSignalLeavesAnEmergencyCopy()
{
    ScratchHome home;
    MainFixture fixture;
    fixture.writeData(kPlan);
    TMainForm *form = fixture.start();
    QByteArray unsaved;
    {
        ReadOnlyFolder readOnly(fixture.folder());
        changeTeacher(form);
        unsaved = planNow(form);
        ::raise(SIGTERM);
        QTRY_VERIFY(!form->isVisible());
        fixture.stop();
    }
    QVERIFY(Boxes::takeShown().isEmpty());
    QCOMPARE(fixture.readData(), kPlan);
    const QFileInfoList copies = QDir(PlanCopies::emergencyFolder()).entryInfoList(QDir::Files);
    QCOMPARE(copies.size(), 1);
    QVERIFY2(copies.first().fileName().endsWith(QStringLiteral(" data.xml")),
             qPrintable(copies.first().fileName()));
    QCOMPARE(readFile(copies.first().filePath()), unsaved);

    // The next start says where it is, once.
    form = fixture.start();
    QVERIFY(form->VersionsBar->isVisible());
    QVERIFY2(form->VersionsBar->text().contains(QDir::toNativeSeparators(copies.first().filePath())),
             qPrintable(form->VersionsBar->text()));
    // Its folder opens in the file manager.
    QList<QUrl> opened;
    UrlOpener::setOpener([&opened](const QUrl &url) { opened << url; });
    const auto noOpener = qScopeGuard([]() { UrlOpener::setOpener({}); });
    auto *folder = form->VersionsBar->findChild<QPushButton *>(QStringLiteral("EmergencyFolderButton"));
    QVERIFY(folder);
    QTest::mouseClick(folder, Qt::LeftButton);
    QCOMPARE(opened, QList<QUrl>{QUrl::fromLocalFile(copies.first().absolutePath())});

    // One click brings her changes back, as one step.
    auto *restore = form->VersionsBar->findChild<QPushButton *>(QStringLiteral("EmergencyRestoreButton"));
    QVERIFY(restore);
    QTest::mouseClick(restore, Qt::LeftButton);
    QCOMPARE(form->Ucitelj->text(), QStringLiteral("Ana Horvat"));
    QCOMPARE(planNow(form), unsaved);
    QVERIFY(!form->VersionsBar->isVisible());
    form = fixture.restart();
    QVERIFY(!form->VersionsBar->isVisible());
    QCOMPARE(fixture.readData(), unsaved);
}

QTEST_MAIN(TestUnsavedPlan)
#include "tst_unsavedplan.moc"
