// Every button has a key: each key, pressed on the real windows, does what
// a click on its button does, and the keys the lists and editors already
// had keep doing what they did.

#include "main/main.h"
#include "platform/boxes.h"
#include "platform/nodelist.h"
#include "platform/preview.h"
#include "platform/printsetup.h"
#include "support/dialogwatcher.h"
#include "support/mainfixture.h"
#include "support/planfile.h"

#include <QCheckBox>
#include <QLineEdit>
#include <QTabWidget>
#include <QTest>

namespace {

// The three topics, in the order the plan file gives them to class 5.a. Rows where a key leaves
// the topic list alone expect exactly this text, and rows that change it build on it, e.g. kTopics
// + ",Tema4" after Insert.
const QString kTopics = QStringLiteral("Biljke,Voda,Zrak");
// The three classes in file order, used for the classes column the same way kTopics is used for
// topics.
const QString kClasses = QStringLiteral("5.a,6.b,7.c");

// Focuses and selects the middle row, as a click on it would.
void pickMiddleRow(NodeList *list)
{
    // Row 1 is the middle of the three rows, so it has a neighbour on both sides and both Alt+Up
    // and Alt+Down can move it. For example, "Voda" moved up gives "Voda,Biljke,Zrak".
    const Node middle = list->nodeAt(1);
    // Both marks are set because the rows speak of the focused row (Delete) and of the chosen rows
    // (Ctrl+P), and a click would give both.
    list->setFocusedNode(middle);
    list->setSelected(middle, true);
}

} // namespace

// Runs one data row per key. init builds a fresh main window with a print window,
// keysPressTheirButtons focuses one control and presses the key, and state() turns what changed
// into one string. The hooks set in init log a word in place of each dialog, so no modal window
// stops the test.
class TestKeyboard : public QObject
{
    Q_OBJECT
private slots:
    void init();
    // Undoes init for the next row or test function.
    void cleanup();
    void keysPressTheirButtons_data();
    void keysPressTheirButtons();
    void classEditorKeepsInsertAndDelete();

private:
    // What the keys can change, and what they opened.
    QString state();

    // Owns the running main window and is replaced in every init.
    std::unique_ptr<MainFixture> m_fixture;
    // Owned by the fixture, so it is valid only between init and cleanup.
    TMainForm *m_form = nullptr;
    // Parented to the main window, so it goes away with it.
    TPrintForm *m_print = nullptr;
    // Filled by the hooks, the watcher and the boxes drained in state().
    QStringList m_log;
    // state() reports a hidden print window only when this is set. m_print is never shown in the
    // other rows, so without this flag it would always count as closed.
    bool m_printOpened = false; // shown by the test itself
    std::unique_ptr<DialogWatcher> m_watcher;
};

void TestKeyboard::init()
{
    m_log.clear();
    m_printOpened = false;
    m_fixture = std::make_unique<MainFixture>();
    // All three topics belong to class 5.a.
    m_fixture->writeData(
        planFile({"5.a", "6.b", "7.c"}, {{"5.a", "Biljke"}, {"5.a", "Voda"}, {"5.a", "Zrak"}}));
    m_form = m_fixture->start();
    m_print = new TPrintForm(m_form);
    m_form->setPrintForm(m_print);
    // Checked beforehand, so the setup column can see a key clear it. Only the Alt+P row expects
    // "ne".
    m_form->PrintSettings->setChecked(true);
    m_form->RazrediTree->setFocusedNode(m_form->RazrediTree->nodeAt(0)); // rows are bound when first seen

    // Logs in place of the printer set-up dialog and returns a default-built Answer. The print
    // keys then show up as "postavke pisača".
    PrinterSetupDialog::setHook([this](QPrinter &) {
        m_log << QStringLiteral("postavke pisača");
        return PrinterSetupDialog::Answer{};
    });
    // Both file choosers only log and return an empty name.
    TPrintForm::setPdfFileChooser([this](QWidget *, const QString &) {
        m_log << QStringLiteral("spremanje PDF-a");
        return QString();
    });
    TPrintForm::setDocumentFileChooser([this](QWidget *, const QString &) {
        m_log << QStringLiteral("spremanje dokumenta");
        return QString();
    });
    // The print window shown modally by the main window.
    m_watcher = std::make_unique<DialogWatcher>([this](QDialog *dialog) {
        // Dialogs without a PrintPreview named PP1 are not logged. With one chosen topic, the
        // Ctrl+P rows expect "pregled 1".
        if (auto *preview = dialog->findChild<PrintPreview *>(QStringLiteral("PP1")))
            m_log << QStringLiteral("pregled %1").arg(preview->totalPages());
    });
}

void TestKeyboard::cleanup()
{
    // The watcher and the three hooks capture this, so they are cleared before the fixture and
    // test object go away.
    m_watcher.reset();
    PrinterSetupDialog::setHook({});
    TPrintForm::setPdfFileChooser({});
    TPrintForm::setDocumentFileChooser({});
    m_fixture.reset();
}

QString TestKeyboard::state()
{
    // takeShown drains the boxes shown since the last call, so each box is logged once. Only its
    // first three words are kept, e.g. a confirmation starting "Jeste li sigurni" becomes the
    // asked value.
    for (const Boxes::Shown &box : Boxes::takeShown())
        m_log << box.text.section(QLatin1Char(' '), 0, 2);
    // A copy, because QTRY_COMPARE calls state() over and over. Adding the closed-window notes to
    // m_log itself would repeat them on each try.
    QStringList log = m_log;
    if (!m_form->isVisible())
        log << QStringLiteral("glavni prozor zatvoren");
    if (m_printOpened && !m_print->isVisible())
        log << QStringLiteral("ispis zatvoren");
    // With nothing changed and nothing logged, this gives "teme Biljke,Voda,Zrak | razredi
    // 5.a,6.b,7.c | postavke da | ".
    return QStringLiteral("teme %1 | razredi %2 | %3 | %4")
        .arg(rowTexts(m_form->TemeTree).join(QLatin1Char(',')),
             rowTexts(m_form->RazrediTree).join(QLatin1Char(',')),
             m_form->PrintSettings->isChecked() ? QStringLiteral("postavke da")
                                                : QStringLiteral("postavke ne"),
             log.join(QLatin1Char(',')));
}

void TestKeyboard::keysPressTheirButtons_data()
{
    QTest::addColumn<QString>("focus"); // the control that has the focus
    QTest::addColumn<QKeySequence>("key");
    // The expected results: the texts of both lists, whether PrintSettings is still checked, and
    // the comma-joined log.
    QTest::addColumn<QString>("topics");
    QTest::addColumn<QString>("classes");
    QTest::addColumn<bool>("setup");
    QTest::addColumn<QString>("log");

    // Matches the first three words that state() keeps from a box. With setNextAnswer(true), the
    // deletion goes ahead.
    const QString asked = QStringLiteral("Jeste li sigurni");
    // The topics tab; "Voda" is focused and selected.
    QTest::newRow("Insert: add a topic")
        << "TemeTree" << QKeySequence(Qt::Key_Insert) << kTopics + ",Tema4" << kClasses << true << "";
    QTest::newRow("Delete: delete the focused topic")
        << "TemeTree" << QKeySequence(Qt::Key_Delete) << "Biljke,Zrak" << kClasses << true << asked;
    QTest::newRow("Alt+Up: move the topic up")
        << "TemeTree" << QKeySequence(Qt::ALT | Qt::Key_Up) << "Voda,Biljke,Zrak" << kClasses << true << "";
    QTest::newRow("Alt+Down: move the topic down")
        << "TemeTree" << QKeySequence(Qt::ALT | Qt::Key_Down) << "Biljke,Zrak,Voda" << kClasses << true << "";
    // Arrow keys without Alt only move the focus, so no row moves and nothing is logged.
    QTest::newRow("Up still moves the focus only")
        << "TemeTree" << QKeySequence(Qt::Key_Up) << kTopics << kClasses << true << "";
    QTest::newRow("Ctrl+P: preview the chosen topics")
        << "TemeTree" << QKeySequence(Qt::CTRL | Qt::Key_P) << kTopics << kClasses << true << "pregled 1";
    // TemaTree is the topic's property grid, a different control from TemeTree. Ctrl+P must still
    // reach the window from it.
    QTest::newRow("Ctrl+P from the property grid")
        << "TemaTree" << QKeySequence(Qt::CTRL | Qt::Key_P) << kTopics << kClasses << true << "pregled 1";
    QTest::newRow("Ctrl+Shift+P: print them at once")
        << "TemeTree" << QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_P) << kTopics << kClasses << true
        << "postavke pisača";
    QTest::newRow("Alt+I: exit") << "TemeTree" << QKeySequence(Qt::ALT | Qt::Key_I) << kTopics << kClasses
                                 << true << "glavni prozor zatvoren";
    // The classes tab; "6.b" is focused and selected.
    QTest::newRow("Insert: add a class")
        << "RazrediTree" << QKeySequence(Qt::Key_Insert) << kTopics << kClasses + ",Razred4" << true << "";
    QTest::newRow("Delete: delete the focused class")
        << "RazrediTree" << QKeySequence(Qt::Key_Delete) << kTopics << "5.a,7.c" << true << asked;
    QTest::newRow("Alt+Up: move the class up")
        << "RazrediTree" << QKeySequence(Qt::ALT | Qt::Key_Up) << kTopics << "6.b,5.a,7.c" << true << "";
    QTest::newRow("Alt+Down: move the class down")
        << "RazrediTree" << QKeySequence(Qt::ALT | Qt::Key_Down) << kTopics << "5.a,7.c,6.b" << true << "";
    // The only row where the key clears PrintSettings.
    QTest::newRow("Alt+P: printer set-up before printing")
        << "RazrediTree" << QKeySequence(Qt::ALT | Qt::Key_P) << kTopics << kClasses << false << "";
    QTest::newRow("Ctrl+P does nothing on the classes tab")
        << "RazrediTree" << QKeySequence(Qt::CTRL | Qt::Key_P) << kTopics << kClasses << true << "";
    // The print window showing "Voda".
    QTest::newRow("print window: Alt+I prints")
        << "PP1" << QKeySequence(Qt::ALT | Qt::Key_I) << kTopics << kClasses << true << "postavke pisača";
    QTest::newRow("print window: Ctrl+P prints")
        << "PP1" << QKeySequence(Qt::CTRL | Qt::Key_P) << kTopics << kClasses << true << "postavke pisača";
    QTest::newRow("print window: Alt+S saves a PDF")
        << "PP1" << QKeySequence(Qt::ALT | Qt::Key_S) << kTopics << kClasses << true << "spremanje PDF-a";
    QTest::newRow("print window: Ctrl+S saves a PDF")
        << "PP1" << QKeySequence(Qt::CTRL | Qt::Key_S) << kTopics << kClasses << true << "spremanje PDF-a";
    QTest::newRow("print window: Alt+D saves a document")
        << "PP1" << QKeySequence(Qt::ALT | Qt::Key_D) << kTopics << kClasses << true << "spremanje dokumenta";
    QTest::newRow("print window: Alt+P goes back")
        << "PP1" << QKeySequence(Qt::ALT | Qt::Key_P) << kTopics << kClasses << true << "ispis zatvoren";
    QTest::newRow("print window: Escape still goes back")
        << "PP1" << QKeySequence(Qt::Key_Escape) << kTopics << kClasses << true << "ispis zatvoren";
}

void TestKeyboard::keysPressTheirButtons()
{
    QFETCH(QString, focus);
    QFETCH(QKeySequence, key);
    QFETCH(QString, topics);
    QFETCH(QString, classes);
    QFETCH(bool, setup);
    QFETCH(QString, log);

    // Both lists are prepared in every row, so topic rows and class rows start alike.
    pickMiddleRow(m_form->TemeTree);
    pickMiddleRow(m_form->RazrediTree);
    QWidget *window = m_form;
    // RazrediTree sits on the second tab. It has to be on the shown page before it can take the
    // focus.
    if (focus == QLatin1String("RazrediTree"))
        m_form->PageControl1->setCurrentWidget(m_form->TabSheet2);
    if (focus == QLatin1String("PP1")) {
        m_watcher.reset(); // this time the print window stays open
        // Topic 1 is "Voda", the topic the print window shows.
        m_print->PrintList = {m_form->Teme->at(1)};
        m_print->show();
        m_printOpened = true;
        window = m_print;
    }
    window->activateWindow();
    // A dialog counts as active with its parent; the keys go to the window
    // that is really active.
    QTRY_COMPARE(QApplication::activeWindow(), window);
    // Looked up by object name. An unknown name fails the row at the next line.
    auto *target = window->findChild<QWidget *>(focus);
    QVERIFY(target);
    target->setFocus();
    // Focus changes can arrive later, so this waits for them.
    QTRY_VERIFY(target->hasFocus());
    // Answers yes to the next box, such as the Delete confirmation.
    Boxes::setNextAnswer(true);

    QTest::keySequence(target, key);
    // Mnemonics press their button after a short visible delay.
    const QString expected =
        QStringLiteral("teme %1 | razredi %2 | postavke %3 | %4")
            .arg(topics, classes, setup ? QStringLiteral("da") : QStringLiteral("ne"), log);
    // Polled until it matches or times out, since some keys act after a delay.
    QTRY_COMPARE(state(), expected);
}

// While a class's name is being edited in place, Insert and Delete belong to
// the editor.
void TestKeyboard::classEditorKeepsInsertAndDelete()
{
    // The class list is on the second tab.
    m_form->PageControl1->setCurrentWidget(m_form->TabSheet2);
    NodeList *list = m_form->RazrediTree;
    pickMiddleRow(list);
    m_form->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(m_form));
    list->setFocus();
    // F2 starts the in-place edit of the focused row "6.b".
    QTest::keyClick(list, Qt::Key_F2);
    QVERIFY(list->isEditing());
    auto *editor = qobject_cast<QLineEdit *>(QApplication::focusWidget());
    QVERIFY(editor);
    // Home then Delete removes the "6", giving ".b". Insert must leave the text alone. If the list
    // took Delete, the whole class would go and a box would be logged.
    QTest::keyClick(editor, Qt::Key_Home);
    QTest::keyClick(editor, Qt::Key_Delete);
    QTest::keyClick(editor, Qt::Key_Insert);
    QCOMPARE(editor->text(), QStringLiteral(".b"));
    // Return commits the edit, so the middle class becomes ".b" and nothing is logged.
    QTest::keyClick(editor, Qt::Key_Return);
    QCOMPARE(state(), QStringLiteral("teme %1 | razredi 5.a,.b,7.c | postavke da | ").arg(kTopics));
}

QTEST_MAIN(TestKeyboard)
#include "tst_keyboard.moc"
