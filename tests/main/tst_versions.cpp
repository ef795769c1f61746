// Earlier versions as a teacher meets them: taken without asking (at start,
// hourly while she works, before a new school year and an import), listed
// in "Starije verzije" with what each holds, brought back whole as one step
// that Ctrl+Z takes back, or topic by topic; and a folder that cannot hold
// them says so once, without stopping a save.

#include "data/datafile.h"
#include "data/planversions.h"
#include "main/carryoverdialog.h"
#include "main/importdialog.h"
#include "main/main.h"
#include "main/versionkeeper.h"
#include "main/versionswindow.h"
#include "platform/boxes.h"
#include "platform/messagebar.h"
#include "platform/nodelist.h"
#include "platform/urlopener.h"
#include "support/mainfixture.h"
#include "support/planfile.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTabBar>
#include <QTabWidget>
#include <QTest>
#include <QTreeView>
#include <QTreeWidget>
#include <QUndoStack>
#include <QUrl>

namespace {

const QList<QByteArray> kClasses = {"5.a", "8.b", "6.c"};
const QList<std::pair<QByteArray, QByteArray>> kTopics = {
    {"5.a", "Voda"}, {"8.b", "Zrak"}, {"8.b", "Tlo"}, {"6.c", "Kiša"}};

QDateTime at(const char *text)
{
    return QDateTime::fromString(QString::fromLatin1(text), QStringLiteral("yyyy-MM-dd HH:mm"));
}

// A plan file as the program writes it for the fixture's printers.
QByteArray storedPlan(const QList<QByteArray> &classes,
                      const QList<std::pair<QByteArray, QByteArray>> &topics)
{
    return planFile(classes, topics).replace("<PSETTINGS>", "<PRINTER>Zbornica</PRINTER>\r\n<PSETTINGS>");
}

QByteArray fileNow(TMainForm *form)
{
    return serializeDataFile(form->dataFileSnapshot());
}

QByteArray readFile(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// The versions on disk, newest first, as "reason" lines and their contents.
QList<PlanVersion> versionsOf(TMainForm *form)
{
    form->versionKeeper()->waitForKeeps();
    return form->versionKeeper()->store().versions();
}

QStringList reasonsOf(TMainForm *form)
{
    QStringList out;
    for (const PlanVersion &v : versionsOf(form))
        out << versionReasonText(v.reason);
    return out;
}

QStringList classNames(TMainForm *form)
{
    QStringList out;
    for (const razred *r : *form->Razredi)
        out << QString::fromLatin1(r->Naziv);
    return out;
}

void clickTab(TMainForm *form, QWidget *page)
{
    QTabBar *bar = form->PageControl1->tabBar();
    QTest::mouseClick(bar, Qt::LeftButton, {}, bar->tabRect(form->PageControl1->indexOf(page)).center());
}

void clickRow(QAbstractItemView *view, const QModelIndex &index)
{
    view->scrollTo(index);
    QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, view->visualRect(index).center());
}

void clickButton(QDialogButtonBox *buttons)
{
    QPushButton *ok = buttons->button(QDialogButtonBox::Ok);
    QTRY_VERIFY(ok->isEnabled());
    QTest::mouseClick(ok, Qt::LeftButton);
}

// Ticks the first row of a dialog's list and accepts.
template <typename Dialog> void acceptFirstRow(TMainForm *form, QTreeWidget *Dialog::*list)
{
    Dialog *dialog = nullptr;
    QTRY_VERIFY((dialog = form->findChild<Dialog *>()) && dialog->isVisible());
    QTreeWidget *tree = dialog->*list;
    clickRow(tree, tree->model()->index(0, 0));
    QTest::keyClick(tree, Qt::Key_Space);
    clickButton(dialog->Buttons);
}

// Keys as the teacher presses them: to whatever has the focus in the window.
void press(QWidget *window, const QKeySequence &keys)
{
    // A dialog that has just closed may have left no window active.
    window->activateWindow();
    QTRY_VERIFY(window->isActiveWindow());
    QWidget *focus = QApplication::focusWidget();
    QTest::keySequence(focus ? focus : window, keys);
}

VersionsWindow *shownWindow(TMainForm *form)
{
    auto *window = form->findChild<VersionsWindow *>();
    return window && window->isVisible() ? window : nullptr;
}

// The row of the versions list that a text of its time column starts with.
QModelIndex rowStarting(VersionsWindow *window, const QString &time)
{
    QAbstractItemModel *model = window->List->model();
    for (int row = 0; row < model->rowCount(); ++row)
        if (model->index(row, 0).data().toString().startsWith(time))
            return model->index(row, 0);
    return {};
}

QStringList rowTexts(VersionsWindow *window, const QModelIndex &row)
{
    QStringList out;
    for (int c = 0; c < window->List->model()->columnCount(); ++c)
        out << row.siblingAtColumn(c).data().toString();
    return out;
}

} // namespace

class TestVersions : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void takenAtStartHourlyAndBeforeEveryLargeChange();
    void aClassDeletedYesterdayComesBackInThreeClicks();
    void restoreThenUndoGivesBackTheSameBytes();
    void theWindowShowsEachVersionAndTakesTopicsFromIt();
    void anUnwritableVersionFolderIsToldOnceAndThePlanIsStillSaved();

private:
    QDateTime m_clock;
};

void TestVersions::init()
{
    m_clock = at("2026-12-12 08:00");
    VersionKeeper::setClock([this]() { return m_clock; });
}

void TestVersions::cleanup()
{
    VersionKeeper::setClock({});
    ImportDialog::setFileChooser({});
    UrlOpener::setOpener({});
}

void TestVersions::takenAtStartHourlyAndBeforeEveryLargeChange()
{
    MainFixture fixture;
    const QByteArray original = planFile(kClasses, kTopics);
    fixture.writeData(original);
    const QString other = QDir(fixture.folder()).filePath(QStringLiteral("kolegica.xml"));
    {
        QFile file(other);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(planFile({"7.d"}, {{"7.d", "Sunce"}}));
    }
    TMainForm *form = fixture.start();
    QCOMPARE(reasonsOf(form), QStringList{"pri pokretanju programa"});
    QCOMPARE(readFile(versionsOf(form)[0].path), original);

    // Saving as she works: no second version within the hour...
    clickTab(form, form->TabSheet2);
    QTest::mouseClick(form->PrintSettings, Qt::LeftButton);
    QTRY_COMPARE(fixture.readData(), fileNow(form));
    QCOMPARE(versionsOf(form).size(), 1);
    // ...then the file a save has just written.
    m_clock = m_clock.addSecs(61 * 60);
    QTest::mouseClick(form->PrintSettings, Qt::LeftButton);
    QTRY_COMPARE(reasonsOf(form).size(), 2);
    QCOMPARE(reasonsOf(form)[0], QStringLiteral("tijekom rada (svaki sat)"));
    QCOMPARE(readFile(versionsOf(form)[0].path), fixture.readData());

    // The plan as it was before a new school year, even before it was saved.
    Boxes::takeShown();
    clickTab(form, form->TabSheet2);
    form->Ucitelj->setFocus();
    QTest::keyClicks(form->Ucitelj, QStringLiteral("Ana"));
    const QByteArray beforeCarryOver = fileNow(form);
    m_clock = m_clock.addSecs(60);
    QTest::mouseClick(form->CarryOverButton, Qt::LeftButton);
    acceptFirstRow(form, &CarryOverDialog::Classes);
    QCOMPARE(reasonsOf(form)[0], QStringLiteral("prije „Nove školske godine“"));
    QCOMPARE(readFile(versionsOf(form)[0].path), beforeCarryOver);

    // And before an import, of a plan saved since (the bytes saved are kept).
    QTRY_COMPARE(fixture.readData(), fileNow(form));
    const QByteArray beforeImport = fileNow(form);
    m_clock = m_clock.addSecs(60);
    ImportDialog::setFileChooser([other](QWidget *) { return other; });
    clickTab(form, form->TabSheet2);
    QTest::mouseClick(form->ImportTopicsButton, Qt::LeftButton);
    acceptFirstRow(form, &ImportDialog::Topics);
    QVERIFY(classNames(form).contains(QStringLiteral("7.d")));
    QCOMPARE(reasonsOf(form), (QStringList{"prije „Uvoza tema“", "prije „Nove školske godine“",
                                           "tijekom rada (svaki sat)", "pri pokretanju programa"}));
    QCOMPARE(readFile(versionsOf(form)[0].path), beforeImport);
    QVERIFY(Boxes::takeShown().isEmpty());

    // A start with nothing changed since adds nothing: the content is there.
    fixture.stop();
    m_clock = m_clock.addSecs(60);
    form = fixture.start();
    const QList<PlanVersion> afterRestart = versionsOf(form);
    QCOMPARE(afterRestart.size(), 5);
    QCOMPARE(readFile(afterRestart[0].path), fixture.readData());
    m_clock = m_clock.addSecs(60);
    form = fixture.restart();
    QCOMPARE(versionsOf(form).size(), 5);
    QCOMPARE(versionsOf(form)[0].taken, m_clock);
}

void TestVersions::aClassDeletedYesterdayComesBackInThreeClicks()
{
    MainFixture fixture;
    fixture.writeData(planFile(kClasses, kTopics));

    // Yesterday afternoon she deleted 8.b.
    m_clock = at("2026-12-11 16:00");
    TMainForm *form = fixture.start();
    clickTab(form, form->TabSheet2);
    const QRect row = form->RazrediTree->visualRect(form->RazrediTree->model()->index(1, 0));
    QTest::mouseClick(form->RazrediTree->viewport(), Qt::LeftButton, {}, row.center());
    Boxes::setNextAnswer(true);
    QTest::mouseClick(form->BitBtn3, Qt::LeftButton);
    QCOMPARE(classNames(form), (QStringList{"5.a", "6.c"}));
    fixture.stop();

    // Today she misses it.
    m_clock = at("2026-12-12 09:30");
    form = fixture.start();
    QTest::mouseClick(form->VersionsButton, Qt::LeftButton);
    VersionsWindow *window = shownWindow(form);
    QVERIFY(window);
    const QModelIndex yesterday = rowStarting(window, QStringLiteral("jučer"));
    QVERIFY(yesterday.isValid());
    QCOMPARE(rowTexts(window, yesterday), (QStringList{"jučer u 16:00", "pri pokretanju programa", "3", "4",
                                                       "1 razred više, druge postavke ispisa"}));
    clickRow(window->List, yesterday);
    QTest::mouseClick(window->RestoreButton, Qt::LeftButton);

    QTRY_VERIFY(!shownWindow(form));
    QCOMPARE(classNames(form), (QStringList{"5.a", "8.b", "6.c"}));
    QCOMPARE(rowTexts(form->RazrediTree), (QStringList{"5.a", "8.b", "6.c"}));
    form->RazrediFilter->setCurrentIndex(1);
    form->RazrediFilterSelect();
    QCOMPARE(rowTexts(form->TemeTree), (QStringList{"Zrak", "Tlo"}));
    QTRY_COMPARE(fixture.readData(), fileNow(form));
}

void TestVersions::restoreThenUndoGivesBackTheSameBytes()
{
    MainFixture fixture;
    fixture.writeData(planFile(kClasses, kTopics));
    TMainForm *form = fixture.start();
    // An older plan with another subject, teacher and printer settings.
    m_clock = m_clock.addDays(-3);
    QByteArray older = planFile({"1.a"}, {{"1.a", "Brojevi"}}, "Matematika");
    older.replace("<UCITELJ></UCITELJ>", "<UCITELJ>Iva</UCITELJ>")
        .replace("<PSETTINGS>0", "<PRINTER>ured</PRINTER>\r\n<PSETTINGS>-1");
    QVERIFY(form->versionKeeper()->store().keepBytes(older, VersionReason::Hourly).ok);
    m_clock = m_clock.addDays(3);

    // The plan of now, with typing not yet a step of its own.
    clickTab(form, form->TabSheet2);
    QTest::mouseClick(form->Podnaslov, Qt::LeftButton);
    QTest::keyClicks(form->Podnaslov, QStringLiteral("OS Brezje"));
    const QByteArray now = fileNow(form);
    QTRY_COMPARE(fixture.readData(), now);

    press(form, QKeySequence(Qt::CTRL | Qt::Key_H));
    VersionsWindow *window = shownWindow(form);
    QVERIFY(window);
    clickRow(window->List, rowStarting(window, QStringLiteral("9. 12. 2026.")));
    QTest::mouseClick(window->RestoreButton, Qt::LeftButton);
    QTRY_VERIFY(!shownWindow(form));
    QCOMPARE(form->PredmetNaziv->text(), QStringLiteral("Matematika"));
    QCOMPARE(form->Ucitelj->text(), QStringLiteral("Iva"));
    QCOMPARE(form->Podnaslov->text(), QString());
    QCOMPARE(form->Pisaci->currentText(), QStringLiteral("Ured"));
    QVERIFY(form->PrintSettings->isChecked());
    QCOMPARE(form->undoStack()->undoText(), QStringLiteral("Vraćanje starije verzije"));
    QTRY_COMPARE(fixture.readData(), older.replace("<PRINTER>ured", "<PRINTER>Ured"));
    // The plan of a moment ago, among the versions.
    QCOMPARE(reasonsOf(form)[0], QStringLiteral("prije vraćanja starije verzije"));
    QCOMPARE(readFile(versionsOf(form)[0].path), now);

    press(form, QKeySequence(Qt::CTRL | Qt::Key_Z));
    QCOMPARE(fileNow(form), now);
    QTRY_COMPARE(fixture.readData(), now);
    // The typing is a step of its own, before the restore.
    QCOMPARE(form->undoStack()->undoText(), QStringLiteral("Izmjena: Škola/podnaslov"));
    press(form, QKeySequence(Qt::CTRL | Qt::Key_Y));
    QCOMPARE(form->Ucitelj->text(), QStringLiteral("Iva"));
    press(form, QKeySequence(Qt::CTRL | Qt::Key_Z));
    fixture.stop();
    QCOMPARE(fixture.readData(), now);
}

void TestVersions::theWindowShowsEachVersionAndTakesTopicsFromIt()
{
    MainFixture fixture;
    fixture.writeData(storedPlan({"5.a"}, {{"5.a", "Voda"}}));
    TMainForm *form = fixture.start();
    const PlanVersions store = form->versionKeeper()->store();
    m_clock = at("2026-10-02 09:12");
    QByteArray older = planFile(kClasses, kTopics);
    older.replace("<KEYWORDS>a\r\nb\r\n</KEYWORDS>", "<KEYWORDS>oblaci\r\nmagla\r\n</KEYWORDS>");
    QVERIFY(store.keepBytes(older, VersionReason::Import).ok);
    m_clock = at("2026-12-12 14:05");
    QUrl opened;
    UrlOpener::setOpener([&opened](const QUrl &url) { opened = url; });

    press(form, QKeySequence(Qt::CTRL | Qt::Key_H));
    VersionsWindow *window = shownWindow(form);
    QVERIFY(window);
    QCOMPARE(window->windowTitle(), QStringLiteral("Starije verzije"));
    QVERIFY(!window->Notice->isVisible());
    QCOMPARE(window->List->model()->rowCount(), 2);
    QCOMPARE(rowTexts(window, window->List->model()->index(0, 0)),
             (QStringList{"danas u 8:00", "pri pokretanju programa", "1", "1", "isto kao sadašnji plan"}));
    QCOMPARE(rowTexts(window, window->List->model()->index(1, 0)),
             (QStringList{"2. 10. 2026. u 9:12", "prije „Uvoza tema“", "3", "4",
                          "3 teme više, 2 razreda više, 1 tema izmijenjena, druge postavke ispisa"}));

    // Its classes and topics, read-only.
    QTest::keyClick(window->List, Qt::Key_Down);
    QAbstractItemModel *content = window->Content->model();
    QCOMPARE(content->rowCount(), 3);
    QCOMPARE(content->index(1, 0).data().toString(), QStringLiteral("8.b (2 teme)"));
    const QModelIndex tlo = content->index(1, 0, content->index(1, 0));
    QCOMPARE(tlo.data().toString(), QStringLiteral("Tlo"));
    clickRow(window->Content, tlo);
    QVERIFY(window->TopicText->isReadOnly());
    QVERIFY(window->TopicText->toPlainText().contains(QStringLiteral("Naziv teme: Tlo\n")));
    clickRow(window->Content, content->index(0, 0, content->index(0, 0)));
    QVERIFY(window->TopicText->toPlainText().contains(
        QStringLiteral("Ključne riječi:\n    oblaci\n    magla\n")));
    QTest::mouseClick(window->OpenFolderButton, Qt::LeftButton);
    QCOMPARE(opened, QUrl::fromLocalFile(store.folder()));

    // Single topics come back beside today's work.
    QTest::mouseClick(window->TakeTopicsButton, Qt::LeftButton);
    QTRY_VERIFY(!shownWindow(form));
    ImportDialog *import = nullptr; // the version is read beside the window
    QTRY_VERIFY((import = form->findChild<ImportDialog *>()) && import->isVisible());
    QCOMPARE(import->Topics->topLevelItemCount(), 3);
    clickRow(import->Topics, import->Topics->model()->index(1, 0));
    QTest::keyClick(import->Topics, Qt::Key_Space);
    clickButton(import->Buttons);
    QCOMPARE(classNames(form), (QStringList{"5.a", "8.b"}));
    QCOMPARE(rowTexts(form->TemeTree), (QStringList{"Zrak", "Tlo"}));
    QCOMPARE(reasonsOf(form)[0], QStringLiteral("prije „Uvoza tema“"));

    // Closed by its button, and by Escape.
    form->activateWindow();
    QTest::mouseClick(form->VersionsButton, Qt::LeftButton);
    window = shownWindow(form);
    QVERIFY(window);
    // The plan before the import was the plan as read: kept once, under
    // the later of the two.
    QCOMPARE(window->List->model()->rowCount(), 2);
    QCOMPARE(rowTexts(window, window->List->model()->index(0, 0)),
             (QStringList{"danas u 14:05", "prije „Uvoza tema“", "1", "1", "2 teme manje, 1 razred manje"}));
    QTest::mouseClick(window->CloseButton, Qt::LeftButton);
    QTRY_VERIFY(!shownWindow(form));
    press(form, QKeySequence(Qt::CTRL | Qt::Key_H));
    QVERIFY(shownWindow(form));
    QTest::keyClick(shownWindow(form)->List, Qt::Key_Escape);
    QTRY_VERIFY(!shownWindow(form));
}

void TestVersions::anUnwritableVersionFolderIsToldOnceAndThePlanIsStillSaved()
{
    MainFixture fixture;
    fixture.writeData(planFile(kClasses, kTopics));
    // A file where the folder would be: not even root can make it.
    {
        QFile blocker(QDir(fixture.folder()).filePath(QStringLiteral("Starije verzije")));
        QVERIFY(blocker.open(QIODevice::WriteOnly));
    }
    TMainForm *form = fixture.start();
    QTRY_VERIFY(form->VersionsBar->isVisible());
    QCOMPARE(form->VersionsBar->kind(), MessageBar::Kind::Warning);
    QVERIFY(form->VersionsBar->text().contains(QStringLiteral("Stariju verziju plana nije moguće spremiti")));
    QVERIFY(form->VersionsBar->text().contains(QStringLiteral("Plan se i dalje sprema")));
    // The tabs keep the height their controls are placed for.
    QTRY_VERIFY(form->TabSheet1->height() >= TMainForm::kTabDesign.height());
    QTest::mouseClick(form->VersionsBar->findChild<QPushButton *>(QStringLiteral("MessageBarClose")),
                      Qt::LeftButton);
    QVERIFY(!form->VersionsBar->isVisible());

    // Every later version fails too, silently; the plan is saved each time.
    clickTab(form, form->TabSheet2);
    for (int hour = 0; hour < 3; ++hour) {
        m_clock = m_clock.addSecs(2 * 3600);
        QTest::mouseClick(form->PrintSettings, Qt::LeftButton);
        QTRY_COMPARE(fixture.readData(), fileNow(form));
        form->versionKeeper()->waitForKeeps();
        QCoreApplication::processEvents();
    }
    form->keepVersion(VersionReason::Import);
    form->versionKeeper()->waitForKeeps();
    QCoreApplication::processEvents();
    QVERIFY(!form->VersionsBar->isVisible());
    QVERIFY(Boxes::takeShown().isEmpty());

    // The window says why.
    QTest::mouseClick(form->VersionsButton, Qt::LeftButton);
    VersionsWindow *window = shownWindow(form);
    QVERIFY(window);
    QVERIFY(window->Notice->isVisible());
    QVERIFY(window->Notice->text().contains(QStringLiteral("na njezinu je mjestu datoteka")));
    QCOMPARE(window->List->model()->rowCount(), 0);
    QVERIFY(!window->RestoreButton->isEnabled());
    fixture.stop();
    QCOMPARE(
        fixture.readData(),
        planFile(kClasses, kTopics).replace("<PSETTINGS>0", "<PRINTER>Zbornica</PRINTER>\r\n<PSETTINGS>-1"));
}

QTEST_MAIN(TestVersions)
#include "tst_versions.moc"
