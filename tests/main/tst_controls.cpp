// Every button, link and drop-down list of the main window, used as a user
// uses it (mouse clicks, keys), each checked for its own effect and for no
// other: a signal connected to the wrong handler fails here.

#include "main/main.h"
#include "platform/boxes.h"
#include "platform/nodelist.h"
#include "platform/printerobject.h"
#include "platform/printsetup.h"
#include "platform/publisher.h"
#include "platform/urlopener.h"
#include "print/print.h"
#include "support/mainfixture.h"

#include <QComboBox>
#include <QLabel>
#include <QPushButton>
#include <QTabBar>
#include <QTabWidget>
#include <QTest>
#include <QUrl>

namespace {

// Three classes and four topics, three of them of 5.a and one of 6.b, plus subject and printer, in
// CRLF lines; every row of the table starts from this same file.
const QByteArray kPlans = "<RAZREDI>\r\n"
                          "<RAZRED><NAZIV>5.a</NAZIV></RAZRED>\r\n"
                          "<RAZRED><NAZIV>6.b</NAZIV></RAZRED>\r\n"
                          "<RAZRED><NAZIV>7.c</NAZIV></RAZRED>\r\n"
                          "</RAZREDI>\r\n"
                          "<TEME>\r\n"
                          "<TEMA><RAZRED>5.a</RAZRED><NAZIV>Alfa</NAZIV></TEMA>\r\n"
                          "<TEMA><RAZRED>5.a</RAZRED><NAZIV>Beta</NAZIV></TEMA>\r\n"
                          "<TEMA><RAZRED>5.a</RAZRED><NAZIV>Gama</NAZIV></TEMA>\r\n"
                          "<TEMA><RAZRED>6.b</RAZRED><NAZIV>Delta</NAZIV></TEMA>\r\n"
                          "</TEME>\r\n"
                          "<PREDMET>Priroda</PREDMET>\r\n"
                          "<PRINTER>Zbornica</PRINTER>\r\n"
                          "<PSETTINGS>-1</PSETTINGS>\r\n";

// What the hooks saw: opened addresses, and the topics to print whenever the
// print window opened or the printer setup was asked for.
struct Seen
{
    QStringList opened;
    // One entry for each showing of the print window: the titles of its PrintList at that moment.
    QStringList previews;
    // One entry for each printer setup request, filled in by the hook the test installs.
    QStringList setups;
};

// Joins the topic names with "|" so a whole list compares as one string in observe's lines.
QString titles(const QList<const tema *> &topics)
{
    QStringList out;
    for (const tema *t : topics)
        out << QString::fromLatin1(t->Naziv);
    return out.join(u'|');
}

// Notes the topics each time the print window opens, and sends the window
// back as soon as its modal loop runs.
class PrintWindowWatch : public QObject
{
public:
    // Parented to the print form, the watcher is deleted with it; as an event filter it sees every
    // event of that form.
    PrintWindowWatch(TPrintForm *form, Seen &seen) : QObject(form), m_form(form), m_seen(seen)
    {
        form->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject *, QEvent *event) override
    {
        // On Show the PrintList is already filled, so the titles noted are those about to be
        // printed.
        if (event->type() == QEvent::Show) {
            m_seen.previews << titles(m_form->PrintList);
            // Queued, so the reject is delivered from the event loop after the show is done, and
            // the call that opened the window returns.
            QMetaObject::invokeMethod(m_form, &QDialog::reject, Qt::QueuedConnection);
        }
        // Returns false so the form still handles every event itself.
        return false;
    }

private:
    TPrintForm *m_form;
    Seen &m_seen;
};

// Everything the test can see of the window, one "name=value" a line.
QStringList observe(TMainForm *form, const Seen &seen)
{
    QStringList classes, topics, selector, boxes;
    for (razred *r : *form->Razredi)
        classes << QString::fromLatin1(r->Naziv);
    for (tema *t : *form->Teme)
        topics << QString::fromLatin1(t->Naziv);
    for (int i = 0; i < form->RazrediFilter->count(); ++i)
        selector << form->RazrediFilter->itemText(i) + (i == form->RazrediFilter->currentIndex() ? "*" : "");
    // takeShown empties the record, so each call reports only boxes shown since the previous one.
    for (const Boxes::Shown &box : Boxes::takeShown())
        boxes << box.text;
    NodeList *grid = form->TemaTree;
    return {
        "classes=" + classes.join(u'|'),
        "class list=" + markedRows(form->RazrediTree),
        "selector=" + selector.join(u'|'),
        "topics=" + topics.join(u'|'),
        "topic list=" + markedRows(form->TemeTree),
        "grid=" + (grid->rootNodeCount() > 2 ? grid->model()->index(2, 1).data().toString() : QString()),
        "printer=" + Printers::currentName(),
        "opened=" + seen.opened.join(u'|'),
        "print window=" + seen.previews.join(u'|'),
        "printer setup=" + seen.setups.join(u'|'),
        "boxes=" + boxes.join(u'|'),
        QStringLiteral("window=") + (form->isVisible() ? "shown" : "closed"),
    };
}

// Keeps each line of after that differs from before at the same position; value(i) gives an empty
// string past the end, so lists of unequal length still compare. As observe returns its lines in a
// fixed order, the result follows that order.
QStringList changes(const QStringList &before, const QStringList &after)
{
    QStringList out;
    for (qsizetype i = 0; i < after.size(); ++i)
        if (after[i] != before.value(i))
            out << after[i];
    return out;
}

void clickRow(NodeList *list, int row)
{
    // Clicks the centre of the row's first cell on the viewport, so focus and selection go through
    // the list's own mouse handling.
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {},
                      list->visualRect(list->model()->index(row, 0)).center());
}

void clickTab(TMainForm *form, QWidget *page)
{
    // Clicks the tab in the bar rather than setting the page, so the switch runs the same path as
    // a user's click.
    QTabBar *bar = form->PageControl1->tabBar();
    QTest::mouseClick(bar, Qt::LeftButton, {}, bar->tabRect(form->PageControl1->indexOf(page)).center());
    QCOMPARE(form->PageControl1->currentWidget(), page);
}

} // namespace

// One data-driven slot with a row per control; each row builds its own fixture.
class TestControls : public QObject
{
    Q_OBJECT
private slots:
    void cleanup();
    void eachControlDoesItsOwnThing_data();
    void eachControlDoesItsOwnThing();
};

// Runs after each row and clears both hooks, whose lambdas hold a reference to that row's local
// Seen.
void TestControls::cleanup()
{
    UrlOpener::setOpener({});
    PrinterSetupDialog::setHook({});
}

void TestControls::eachControlDoesItsOwnThing_data()
{
    // The logo and the link rows both expect this one line: the publisher address with an https
    // prefix.
    const QString url = QStringLiteral("opened=https://") + QString::fromUtf8(kPublisherUrl);
    QTest::addColumn<QString>("control");
    QTest::addColumn<QStringList>("effect");

    // Picked beforehand: class 6.b on the second tab, topic Beta on the first.
    QTest::newRow("add topic") << "BitBtn4"
                               << QStringList{"topics=Alfa|Beta|Gama|Delta|Tema5",
                                              "topic list=Alfa|Beta|Gama|Tema5*", "grid=Tema5"};
    QTest::newRow("delete topic") << "BitBtn5"
                                  << QStringList{
                                         "topics=Alfa|Gama|Delta", "topic list=Alfa|Gama", "grid=",
                                         "boxes=Jeste li sigurni da želite obrisati temu Beta iz popisa?"};
    QTest::newRow("topic up") << "BitBtn8"
                              << QStringList{"topics=Beta|Alfa|Gama|Delta", "topic list=[Beta]|Alfa*|Gama"};
    QTest::newRow("topic down") << "BitBtn9"
                                << QStringList{"topics=Alfa|Gama|Beta|Delta", "topic list=Alfa|Gama*|[Beta]"};
    QTest::newRow("preview") << "BitBtn11" << QStringList{"print window=Beta"};
    QTest::newRow("print") << "BitBtn10" << QStringList{"printer setup=Beta"};
    // Down moves the selector from 5.a to 6.b, whose only topic is Delta.
    QTest::newRow("class selector") << "RazrediFilter"
                                    << QStringList{"selector=5.a|6.b*|7.c", "topic list=Delta*",
                                                   "grid=Delta"};
    // Razred4 is the count 3 + 1; the rebuilt selector makes its first entry current.
    QTest::newRow("add class") << "BitBtn2"
                               << QStringList{"classes=5.a|6.b|7.c|Razred4",
                                              "class list=5.a|[6.b]*|7.c|Razred4",
                                              "selector=5.a*|6.b|7.c|Razred4", "topic list=Alfa|Beta|Gama"};
    QTest::newRow("delete class")
        << "BitBtn3"
        << QStringList{"classes=5.a|7.c", "class list=5.a|7.c", "selector=5.a*|7.c",
                       "topic list=Alfa|Beta|Gama",
                       "boxes=Jeste li sigurni da želite obrisati kategoriju/razred 6.b iz popisa?"};
    QTest::newRow("class up") << "BitBtn6" << QStringList{"classes=6.b|5.a|7.c", "class list=[6.b]|5.a*|7.c"};
    QTest::newRow("class down") << "BitBtn7"
                                << QStringList{"classes=5.a|7.c|6.b", "class list=5.a|7.c*|[6.b]"};
    // Up moves one entry back in the printer list, so the current printer changes from the one
    // loaded.
    QTest::newRow("printer") << "Pisaci" << QStringList{"printer=Ured"};
    QTest::newRow("exit") << "BitBtn1" << QStringList{"window=closed"};
    QTest::newRow("logo") << "Image1" << QStringList{url};
    QTest::newRow("link") << "Label1" << QStringList{url};
}

void TestControls::eachControlDoesItsOwnThing()
{
    QFETCH(QString, control);
    QFETCH(QStringList, effect);
    MainFixture fixture;
    fixture.writeData(kPlans);
    TMainForm *form = fixture.start();
    // The print form is made and handed to the main form before any click, so the watcher can be
    // installed on it.
    auto *printForm = new TPrintForm(form);
    form->setPrintForm(printForm);

    // Nothing modal stays open: the hooks answer, and the print window goes
    // back as soon as it is up.
    Seen seen;
    // The opener notes each address instead of launching a browser.
    UrlOpener::setOpener([&seen](const QUrl &url) { seen.opened << url.toString(); });
    // The hook notes the titles and returns a default Answer, so no real setup dialog opens.
    PrinterSetupDialog::setHook([&seen, printForm](QPrinter &) {
        seen.setups << titles(printForm->PrintList);
        return PrinterSetupDialog::Answer{};
    });
    new PrintWindowWatch(printForm, seen);

    clickTab(form, form->TabSheet2);
    clickRow(form->RazrediTree, 1);
    clickTab(form, form->TabSheet1);
    clickRow(form->TemeTree, 1);
    // Found by object name, so the row's control string must match the widget's name.
    auto *widget = form->findChild<QWidget *>(control);
    QVERIFY(widget);
    // A control on TabSheet2 is clicked only after that tab is showing, as a user would reach it.
    if (form->TabSheet2->isAncestorOf(widget))
        clickTab(form, form->TabSheet2);

    // The snapshot is taken after the picks, so their own effects and any boxes shown are not
    // counted.
    const QStringList before = observe(form, seen);
    // Only the two delete buttons ask a question; answering yes lets the deletion go ahead.
    if (control == QLatin1String("BitBtn5") || control == QLatin1String("BitBtn3"))
        Boxes::setNextAnswer(true);
    if (auto *combo = qobject_cast<QComboBox *>(widget)) {
        combo->setFocus();
        // Drop-down lists are driven by a key press, which moves the current item one step as a
        // user's key would.
        QTest::keyClick(combo, combo == form->Pisaci ? Qt::Key_Up : Qt::Key_Down);
    } else {
        QTest::mouseClick(widget, Qt::LeftButton);
    }
    // Any line changed beyond the expected ones fails here, which catches a control wired to
    // another handler.
    QCOMPARE(changes(before, observe(form, seen)), effect);
}

QTEST_MAIN(TestControls)
#include "tst_controls.moc"
