// One copy per plan, inside one process: a plan held on another computer is
// a question whose every answer does what it says, a second claim on this
// computer hands over to the first, a lock that cannot be written never
// stops the plan from opening, and a plan shown read-only can be looked at
// and printed but is never changed or written.

#include "main/findbox.h"
#include "main/main.h"
#include "main/planlock.h"
#include "platform/boxes.h"
#include "platform/nodelist.h"
#include "support/mainfixture.h"
#include "support/planfile.h"
#include "support/readonlyfolder.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLineEdit>
#include <QLockFile>
#include <QPushButton>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

#include <sys/stat.h>

namespace {

// What a lock file of a copy on another computer holds.
const QByteArray kForeignLock = "4242\nzorvan\nucionica-7\n0123456789abcdef0123456789abcdef\n"
                                "9f0c5a4e-1111-2222-3333-444455556666\n";

QByteArray contents(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("missing");
}

// The file down to its inode and time: a write shows even with the same bytes.
QString stamp(const QString &path)
{
    struct stat info = {};
    if (::stat(QFile::encodeName(path).constData(), &info) != 0)
        return QStringLiteral("missing");
    return QStringLiteral("%1 %2 %3.%4")
               .arg(info.st_ino)
               .arg(info.st_size)
               .arg(info.st_mtim.tv_sec)
               .arg(info.st_mtim.tv_nsec) +
           QString::fromLatin1(contents(path).toHex());
}

qint64 lockHolder(const QString &planPath)
{
    QLockFile lock(PlanLock::lockPathFor(planPath));
    qint64 pid = 0;
    QString host, program;
    return lock.getLockInfo(&pid, &host, &program) ? pid : 0;
}

} // namespace

class TestPlanLock : public QObject
{
    Q_OBJECT
private slots:
    void init();
    void cleanup();
    void aLockFromAnotherComputerAsks_data();
    void aLockFromAnotherComputerAsks();
    void aSecondClaimHereHandsOver();
    void aLockThatCannotBeWrittenStillOpens();
    void readOnlyShowsButNeverWrites();
};

void TestPlanLock::init()
{
    Boxes::setRecording(true);
    Boxes::takeShown();
}

void TestPlanLock::cleanup()
{
    Boxes::setRecording(false);
}

void TestPlanLock::aLockFromAnotherComputerAsks_data()
{
    QTest::addColumn<QList<int>>("answers");
    QTest::addColumn<int>("access");
    QTest::addColumn<bool>("taken");
    // First box: 0 read-only, 1 open for editing anyway, 2 exit; the
    // warning after 1: 0 open for editing, 1 back.
    QTest::newRow("Otvori samo za čitanje") << QList<int>{0} << int(PlanLock::Access::ReadOnly) << false;
    QTest::newRow("Izlaz") << QList<int>{2} << int(PlanLock::Access::Quit) << false;
    QTest::newRow("Ipak, pa natrag, pa izlaz") << QList<int>{1, 1, 2} << int(PlanLock::Access::Quit) << false;
    QTest::newRow("Ipak otvori za uređivanje") << QList<int>{1, 0} << int(PlanLock::Access::Edit) << true;
}

void TestPlanLock::aLockFromAnotherComputerAsks()
{
    QFETCH(QList<int>, answers);
    QFETCH(int, access);
    QFETCH(bool, taken);
    QTemporaryDir folder;
    const QString plan = QDir(folder.path()).filePath(QStringLiteral("data.xml"));
    {
        QFile lock(PlanLock::lockPathFor(plan));
        QVERIFY(lock.open(QIODevice::WriteOnly));
        lock.write(kForeignLock);
    }
    for (int answer : answers)
        Boxes::setNextChoice(answer);

    {
        PlanLock lock(plan);
        QCOMPARE(int(lock.claim()), access);
        const QList<Boxes::Shown> shown = Boxes::takeShown();
        QCOMPARE(shown.size(), answers.size());
        QCOMPARE(shown.first().kind, Boxes::Shown::Choice);
        QVERIFY2(shown.first().text.contains(QStringLiteral("na računalu „ucionica-7“ od danas u ")),
                 qPrintable(shown.first().text));
        if (answers.size() > 1)
            QVERIFY(shown.at(1).text.contains(QStringLiteral("ucionica-7")));
        if (taken) {
            QVERIFY(lock.isLocked());
            QCOMPARE(lockHolder(plan), QCoreApplication::applicationPid());
        } else {
            QVERIFY(!lock.isLocked());
            QCOMPARE(contents(PlanLock::lockPathFor(plan)), kForeignLock);
        }
    }
    // Let go at the end of the run; someone else's lock stays.
    QCOMPARE(QFile::exists(PlanLock::lockPathFor(plan)), !taken);
    QVERIFY(!QFile::exists(plan));
}

void TestPlanLock::aSecondClaimHereHandsOver()
{
    QTemporaryDir folder;
    const QString plan = QDir(folder.path()).filePath(QStringLiteral("data.xml"));
    PlanLock first(plan);
    QCOMPARE(first.claim(), PlanLock::Access::Edit);
    QSignalSpy raised(&first, &PlanLock::raiseRequested);
    const QByteArray lockBefore = contents(PlanLock::lockPathFor(plan));
    {
        PlanLock second(plan);
        QCOMPARE(second.claim(), PlanLock::Access::Quit);
    }
    QTRY_COMPARE(raised.count(), 1);
    QVERIFY(Boxes::takeShown().isEmpty());
    QCOMPARE(contents(PlanLock::lockPathFor(plan)), lockBefore);
}

void TestPlanLock::aLockThatCannotBeWrittenStillOpens()
{
    QTemporaryDir folder;
    const QString plan = QDir(folder.path()).filePath(QStringLiteral("data.xml"));
    ReadOnlyFolder readOnly(folder.path());
    PlanLock first(plan);
    QCOMPARE(first.claim(), PlanLock::Access::Edit);
    QVERIFY(!first.isLocked());
    // Without a lock, a second claim on this computer still finds the first.
    QSignalSpy raised(&first, &PlanLock::raiseRequested);
    PlanLock second(plan);
    QCOMPARE(second.claim(), PlanLock::Access::Quit);
    QTRY_COMPARE(raised.count(), 1);
    QVERIFY(Boxes::takeShown().isEmpty());
}

void TestPlanLock::readOnlyShowsButNeverWrites()
{
    MainFixture fixture;
    const QByteArray plan = planFile({"5.a", "6.b"}, {{"5.a", "Biljke"}, {"6.b", "Voda"}});
    fixture.writeData(plan);
    const QString before = stamp(fixture.dataPath());
    fixture.setReadOnly(true);
    TMainForm *form = fixture.start();
    QVERIFY(form->windowTitle().contains(QStringLiteral("samo za čitanje")));
    QCOMPARE(form->Teme->count(), 2);

    // Nothing changes, by button, key, editor or field.
    for (QPushButton *button : {form->BitBtn2, form->BitBtn3, form->BitBtn4, form->BitBtn5, form->BitBtn8,
                                form->BitBtn9, form->CarryOverButton, form->ImportTopicsButton}) {
        QVERIFY2(!button->isEnabled(), qPrintable(button->objectName()));
        QTest::mouseClick(button, Qt::LeftButton);
    }
    form->TemeTree->setFocus();
    QTest::keyClick(form->TemeTree, Qt::Key_Insert);
    QTest::keyClick(form->TemeTree, Qt::Key_Delete);
    QCOMPARE(form->Teme->count(), 2);
    QCOMPARE(form->Razredi->count(), 2);
    QVERIFY(!form->TemaTree->editNode(form->TemaTree->lastNode(), 1));
    QVERIFY(!form->RazrediTree->editNode(form->RazrediTree->firstNode(), 0));
    QVERIFY(!form->TemeTreeGetPopupMenu(form->TemeTree->focusedNode()));
    QTest::keyClicks(form->Ucitelj, QStringLiteral("Ana"));
    QCOMPARE(form->Ucitelj->text(), QString());

    // Everything that only looks at the plan is there.
    for (QWidget *control : std::initializer_list<QWidget *>{
             form->BitBtn10, form->BitBtn11, form->PregledSatiButton, form->VersionsButton, form->Trazi})
        QVERIFY2(control->isEnabled(), qPrintable(control->objectName()));

    fixture.stop();
    QCOMPARE(stamp(fixture.dataPath()), before);
    QCOMPARE(QDir(fixture.folder()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
             QStringList{QStringLiteral("data.xml")});
    QVERIFY(Boxes::takeShown().isEmpty());
}

QTEST_MAIN(TestPlanLock)
#include "tst_planlock.moc"
