// Saving as you go: a change reaches data.xml without the program ending,
// a folder that cannot be written is told in a bar that leaves an open
// editor alone and loses nothing, a file that could not be read stays
// untouched, and a program killed in the middle of a large save leaves a
// whole file behind.

#include "data/datafile.h"
#include "main/autosave.h"
#include "main/main.h"
#include "platform/boxes.h"
#include "platform/messagebar.h"
#include "platform/nodelist.h"
#include "platform/printerobject.h"
#include "support/mainfixture.h"
#include "support/planfile.h"
#include "support/readonlyfolder.h"

#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLineEdit>
#include <QProcess>
#include <QPushButton>
#include <QSignalSpy>
#include <QTabWidget>
#include <QTest>
#include <QTimer>

#include <csignal>
#include <cstdio>
#include <unistd.h>

namespace {

const char *const kChildFolder = "ZORVAN_SAVING_CHILD";

QByteArray fileNow(TMainForm *form)
{
    return serializeDataFile(form->dataFileSnapshot());
}

AutoSave *autoSaveOf(TMainForm *form)
{
    return form->findChild<AutoSave *>();
}

QByteArray classEntry(const QByteArray &name)
{
    return "<RAZRED><NAZIV>" + name + "</NAZIV></RAZRED>\r\n";
}

// A plan of `topics` topics, several megabytes when large.
QByteArray largePlan(int topics)
{
    QList<std::pair<QByteArray, QByteArray>> list;
    list.reserve(topics);
    for (int i = 0; i < topics; ++i)
        list.append({i % 2 ? "5.a" : "6.b", "Tema o vodi, zraku i tlu broj " + QByteArray::number(i)});
    return planFile({"5.a", "6.b"}, list);
}

// The child of the kill test: the real window over the given folder, which
// adds a class after every save, and says on its output when a save starts.
int savingChild(int argc, char **argv)
{
    QApplication app(argc, argv);
    Printers::setFakePrinters({QStringLiteral("Ured")}, 0);
    Boxes::setRecording(true);
    TMainForm form;
    form.setDataFolder(qEnvironmentVariable(kChildFolder));
    form.show();
    AutoSave *saving = autoSaveOf(&form);
    QObject::connect(saving, &AutoSave::writeStarted, [] {
        std::fputs("saving\n", stdout);
        std::fflush(stdout);
    });
    QObject::connect(saving, &AutoSave::writeEnded, &form, &TMainForm::BitBtn2Click, Qt::QueuedConnection);
    form.BitBtn2Click();
    return app.exec();
}

} // namespace

class TestAutoSave : public QObject
{
    Q_OBJECT
private slots:
    void aChangeReachesTheFileAsTheExitSaveWritesIt();
    void aFolderThatCannotBeWrittenIsReportedInTheBar();
    void noWriteStartsWhileAResultIsTold();
    void aFileThatCouldNotBeReadIsNeverWritten();
    void killedWhileSavingLeavesAWholeFile();
};

void TestAutoSave::aChangeReachesTheFileAsTheExitSaveWritesIt()
{
    MainFixture fixture;
    const QByteArray original = planFile({"5.a", "6.b"}, {{"5.a", "Biljke"}, {"6.b", "Voda"}});
    fixture.writeData(original);
    TMainForm *form = fixture.start();
    AutoSave *saving = autoSaveOf(form);
    QVERIFY(saving);

    // Looking around is no change: nothing is waiting to be saved.
    form->PageControl1->setCurrentWidget(form->TabSheet2);
    form->PageControl1->setCurrentWidget(form->TabSheet1);
    form->RazrediFilter->setCurrentIndex(1);
    form->RazrediFilterSelect();
    QVERIFY(!saving->isPending());
    QCOMPARE(fixture.readData(), original);

    QTest::mouseClick(form->BitBtn4, Qt::LeftButton);
    QVERIFY(saving->isPending());
    QTRY_COMPARE(fixture.readData(), fileNow(form));
    QVERIFY(fixture.readData().contains("<NAZIV>Tema3</NAZIV>"));

    // Typing in a field is saved before the field is left.
    form->Ucitelj->setFocus();
    QTest::keyClicks(form->Ucitelj, QStringLiteral("Ana"));
    QTRY_VERIFY(fixture.readData().contains("<UCITELJ>Ana</UCITELJ>"));
    const QByteArray saved = fixture.readData();
    fixture.stop();
    QCOMPARE(fixture.readData(), saved);
    QVERIFY(Boxes::takeShown().isEmpty());
}

void TestAutoSave::aFolderThatCannotBeWrittenIsReportedInTheBar()
{
    // The save fails while she types in the property grid: the editor stays
    // open with her typing and keeps the focus, the bar says why and where
    // the plan is, and no box is shown, then or at the next failure.
    MainFixture fixture;
    const QByteArray original = planFile({"5.a"}, {{"5.a", "Biljke"}});
    fixture.writeData(original);
    TMainForm *form = fixture.start();
    form->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(form));
    QSignalSpy ended(autoSaveOf(form), &AutoSave::writeEnded);
    NodeList *grid = form->TemaTree;
    {
        ReadOnlyFolder readOnly(fixture.folder());
        QTest::mouseClick(form->BitBtn4, Qt::LeftButton);
        QVERIFY(grid->editNode(grid->nodeAt(2), 1)); // the title
        QWidget *editor = QApplication::focusWidget();
        QVERIFY(editor && grid->isAncestorOf(editor));
        QTest::keyClick(editor, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClicks(editor, QStringLiteral("Oblaci"));
        QTRY_COMPARE(ended.size(), 1);
        QCOMPARE(ended.at(0).at(0).toBool(), false);
        QVERIFY(grid->isEditing());
        QCOMPARE(QApplication::focusWidget(), editor);
        QVERIFY(form->SaveBar->isVisible());
        QCOMPARE(form->SaveBar->kind(), MessageBar::Kind::Error);
        QVERIFY2(form->SaveBar->text().contains(QDir::toNativeSeparators(fixture.dataPath())),
                 qPrintable(form->SaveBar->text()));
        QTest::keyClicks(editor, QStringLiteral(" i snijeg"));
        QTest::keyClick(editor, Qt::Key_Return);
        QVERIFY(!grid->isEditing());

        // The stored title is a change: tried again, the bar stays, no box.
        QTRY_COMPARE(ended.size(), 2);
        QCOMPARE(ended.at(1).at(0).toBool(), false);
        QVERIFY(form->SaveBar->isVisible());
        QVERIFY(Boxes::takeShown().isEmpty());
        QCOMPARE(fixture.readData(), original);
    }

    // Writable again: the next change saves everything and the bar goes.
    form->PageControl1->setCurrentWidget(form->TabSheet2);
    QTest::mouseClick(form->BitBtn2, Qt::LeftButton);
    QTRY_VERIFY(ended.last().at(0).toBool());
    QCOMPARE(fixture.readData(), fileNow(form));
    QVERIFY(fixture.readData().contains("<NAZIV>Oblaci i snijeg</NAZIV>"));
    QVERIFY(fixture.readData().contains(classEntry("Razred2")));
    QVERIFY(!form->SaveBar->isVisible());
    QVERIFY(Boxes::takeShown().isEmpty());
}

void TestAutoSave::noWriteStartsWhileAResultIsTold()
{
    // Whatever the window does while it tells of a result, even running the
    // event loop as a box would, a change made then is saved only after it.
    MainFixture fixture;
    fixture.writeData(planFile({"5.a"}, {}));
    TMainForm *form = fixture.start();
    AutoSave *saving = autoSaveOf(form);
    const QList<QTimer *> timers = saving->findChildren<QTimer *>();
    QVERIFY(!timers.isEmpty());
    int startedWhileTelling = -1;
    QSignalSpy started(saving, &AutoSave::writeStarted);
    QObject::connect(
        saving, &AutoSave::writeEnded, form,
        [&]() {
            if (startedWhileTelling >= 0)
                return;
            const qsizetype before = started.size();
            form->BitBtn2Click(); // a change while the result is told
            const bool quiet = QTest::qWaitFor([&timers]() {
                return std::none_of(timers.begin(), timers.end(), [](QTimer *t) { return t->isActive(); });
            });
            startedWhileTelling = quiet ? int(started.size() - before) : -2;
        },
        Qt::DirectConnection);
    form->BitBtn2Click();
    QTRY_COMPARE(started.size(), 2);
    QCOMPARE(startedWhileTelling, 0);
    QTRY_VERIFY(!saving->isPending());
    QCOMPARE(fixture.readData(), fileNow(form));
}

void TestAutoSave::aFileThatCouldNotBeReadIsNeverWritten()
{
    MainFixture fixture;
    QVERIFY(QDir(fixture.folder()).mkdir(QStringLiteral("data.xml")));
    TMainForm *form = fixture.start();
    QVERIFY(form->dataFileUnreadable());
    Boxes::takeShown();
    form->PageControl1->setCurrentWidget(form->TabSheet2);
    QTest::mouseClick(form->BitBtn2, Qt::LeftButton);
    QCOMPARE(form->Razredi->count(), 1);
    QVERIFY(!autoSaveOf(form)->isPending());
    fixture.stop();
    QVERIFY(QFileInfo(fixture.dataPath()).isDir());
    QVERIFY(Boxes::takeShown().isEmpty());
}

// The program is killed while a save of many megabytes is being written:
// data.xml is then the last save that was completed (the file read at
// start, or that file with the classes added up to then), never a part.
void TestAutoSave::killedWhileSavingLeavesAWholeFile()
{
    const QByteArray original = largePlan(100000);
    const qsizetype classesEnd = original.indexOf("</RAZREDI>");
    for (const int saves : {1, 2}) {
        QTemporaryDir folder;
        const QString path = QDir(folder.path()).filePath(QStringLiteral("data.xml"));
        {
            QFile file(path);
            QVERIFY(file.open(QIODevice::WriteOnly));
            QCOMPARE(file.write(original), original.size());
        }
        QProcess child;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QString::fromLatin1(kChildFolder), folder.path());
        env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
        child.setProcessEnvironment(env);
        child.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        child.start(QCoreApplication::applicationFilePath(), {});
        QVERIFY(child.waitForStarted());
        int started = 0;
        while (started < saves) {
            QVERIFY2(child.canReadLine() || child.waitForReadyRead(60000), "the child never saved");
            while (child.canReadLine() && started < saves)
                if (child.readLine() == "saving\n")
                    ++started;
        }
        ::kill(pid_t(child.processId()), SIGKILL);
        QVERIFY(child.waitForFinished());

        QFile file(path);
        QVERIFY(file.open(QIODevice::ReadOnly));
        const QByteArray left = file.readAll();
        const int added = int(parseDataFile(left).razredi.size()) - 2;
        QVERIFY2(added == saves - 1 || added == saves, qPrintable(QString::number(added)));
        QByteArray expected = original;
        for (int i = 0; i < added; ++i)
            expected.insert(classesEnd + i * classEntry("Razred3").size(),
                            classEntry("Razred" + QByteArray::number(3 + i)));
        if (added > 0) // the printer the child chose, which the original names none of
            expected.replace("<PSETTINGS>", "<PRINTER>Ured</PRINTER>\r\n<PSETTINGS>");
        QVERIFY2(left == expected, "data.xml is not a whole save");
    }
}

int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsSet(kChildFolder))
        return savingChild(argc, argv);
    QApplication app(argc, argv);
    app.setAttribute(Qt::AA_Use96Dpi, true);
    TestAutoSave test;
    QTEST_SET_MAIN_SOURCE_PATH
    return QTest::qExec(&test, argc, argv);
}

#include "tst_autosave.moc"
