// Carrying classes into the next school year and taking topics from another
// plan file, as a teacher does it from the classes tab: the dialogs, what
// they promise, and what the data file holds afterwards.

#include "data/datafile.h"
#include "data/incoming.h"
#include "main/carryoverdialog.h"
#include "main/importdialog.h"
#include "main/main.h"
#include "platform/boxes.h"
#include "platform/nodelist.h"
#include "support/mainfixture.h"
#include "support/planfile.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabBar>
#include <QTabWidget>
#include <QTest>
#include <QTreeWidget>

#include <sys/stat.h>

namespace {

const QList<QByteArray> kClasses = {"5.a", "8.b", "9.b", "7.c"};
const QList<std::pair<QByteArray, QByteArray>> kTopics = {
    {"5.a", "Biljke"}, {"8.b", "Voda"}, {"9.b", "Stara"}, {"5.a", "Zrak"}, {"7.c", "Tlo"}};

// A plan file as the program writes it for the fixture's printers.
QByteArray storedPlan(const QList<QByteArray> &classes,
                      const QList<std::pair<QByteArray, QByteArray>> &topics)
{
    return planFile(classes, topics).replace("<PSETTINGS>", "<PRINTER>Zbornica</PRINTER>\r\n<PSETTINGS>");
}

QStringList classNames(TMainForm *form)
{
    QStringList out;
    for (razred *r : *form->Razredi)
        out << QString::fromLatin1(r->Naziv);
    return out;
}

// "class/title/year" of every topic of a data file.
QStringList topicsOf(const QByteArray &file)
{
    QStringList out;
    for (const auto &t : parseDataFile(file).teme)
        out << QString::fromLatin1(t->Razred + '/' + t->Naziv + '/' + QByteArray::number(t->Godina));
    return out;
}

void clickTab(TMainForm *form, QWidget *page)
{
    QTabBar *bar = form->PageControl1->tabBar();
    QTest::mouseClick(bar, Qt::LeftButton, {}, bar->tabRect(form->PageControl1->indexOf(page)).center());
}

void clickItem(QTreeWidget *tree, QTreeWidgetItem *item)
{
    QTest::mouseClick(tree->viewport(), Qt::LeftButton, {}, tree->visualItemRect(item).center());
}

// Clicks the item, then ticks or unticks it with the space bar.
void toggleItem(QTreeWidget *tree, QTreeWidgetItem *item)
{
    clickItem(tree, item);
    QTest::keyClick(tree, Qt::Key_Space);
}

void typeTarget(QComboBox *box, const QString &text)
{
    QLineEdit *edit = box->lineEdit();
    QTest::mouseClick(edit, Qt::LeftButton);
    QTest::keyClick(edit, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClicks(edit, text);
}

void clickButton(QDialogButtonBox *buttons, QDialogButtonBox::StandardButton which)
{
    QPushButton *button = buttons->button(which);
    QTRY_VERIFY(button->isEnabled()); // the import dialog sums up after the ticks
    QTest::mouseClick(button, Qt::LeftButton);
}

template <typename Dialog> Dialog *openedDialog(TMainForm *form)
{
    auto *dialog = form->findChild<Dialog *>();
    return dialog && dialog->isVisible() ? dialog : nullptr;
}

// The file is read beside the window: its dialog comes once it has been.
ImportDialog *importDialog(TMainForm *form)
{
    ImportDialog *dialog = nullptr;
    return QTest::qWaitFor([&]() { return (dialog = openedDialog<ImportDialog>(form)) != nullptr; }, 60000)
               ? dialog
               : nullptr;
}

// The boxes shown once the first one has come (reading and the message
// after copying both come later than the click).
QList<Boxes::Shown> boxesShown()
{
    QList<Boxes::Shown> shown;
    if (QTest::qWaitFor([&]() { return !(shown += Boxes::takeShown()).isEmpty(); }, 60000)) {
        QCoreApplication::processEvents();
        shown += Boxes::takeShown();
    }
    return shown;
}

QString writeFile(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size())
        qFatal("cannot write a test file");
    return path;
}

// Another teacher's plans: 6.a and 7.b, and a topic of 9.c, a class her
// list does not name. The 7.b name holds a byte that Windows-1250 leaves
// undefined, which must come through as it is.
QByteArray otherPlans()
{
    QByteArray file = planFile(
        {"6.a", "7.b\x81"},
        {{"6.a", "Biljke"}, {"7.b\x81", "Magnetizam"}, {"9.c", "Zvijezde"}, {"6.a", "Voda"}}, "Fizika");
    return file.replace("<GODINA>2008", "<GODINA>2007").replace("<UCITELJ>", "<UCITELJ>Marija Kova\xe8");
}

} // namespace

class TestTopicCopies : public QObject
{
    Q_OBJECT
private slots:
    void cleanup();
    void carryOverIntoNewAndExistingClasses();
    void importTwoTopicsIntoExistingAndNewClass();
    void cancellingChangesNothing();
    void bothActionsAreReachedByKeyboard();
    void filesThatCannotBeReadAreRefused_data();
    void filesThatCannotBeReadAreRefused();
    void importLeavesOutWhatHerFileCannotHold_data();
    void importLeavesOutWhatHerFileCannotHold();
    void carryOverLeavesOutNamesHerFileCannotHold();
    void topicsThatAlreadyExistAreCountedAndLeftOut();
};

void TestTopicCopies::cleanup()
{
    ImportDialog::setFileChooser({});
}

void TestTopicCopies::carryOverIntoNewAndExistingClasses()
{
    MainFixture fixture;
    const QByteArray original = storedPlan(kClasses, kTopics);
    fixture.writeData(original);
    TMainForm *form = fixture.start();
    clickTab(form, form->TabSheet2);
    QTest::mouseClick(form->CarryOverButton, Qt::LeftButton);
    auto *dialog = openedDialog<CarryOverDialog>(form);
    QVERIFY(dialog);
    QTreeWidget *classes = dialog->Classes;
    QCOMPARE(classes->topLevelItemCount(), 4);
    QCOMPARE(classes->topLevelItem(0)->text(1), QStringLiteral("2"));
    QCOMPARE(classes->topLevelItem(1)->text(2), QStringLiteral("9.b"));
    QVERIFY(!dialog->Buttons->button(QDialogButtonBox::Ok)->isEnabled());

    // 5.a into the proposed 6.a, which is new; 8.b into 9.b, which exists,
    // typed in other letter case. Text the file cannot hold is refused.
    toggleItem(classes, classes->topLevelItem(0));
    QCOMPARE(dialog->Target->currentText(), QStringLiteral("6.a"));
    toggleItem(classes, classes->topLevelItem(1));
    typeTarget(dialog->Target, QStringLiteral("9.B<TEME>"));
    QVERIFY(!dialog->Target->currentText().contains(QStringLiteral("<TEME>")));
    typeTarget(dialog->Target, QStringLiteral("9.B"));
    QCOMPARE(classes->topLevelItem(1)->text(2), QStringLiteral("9.B"));
    QCOMPARE(dialog->Summary->text(), QStringLiteral("Kopirat će se 3 teme:\n"
                                                     "• 6.a (novi razred): 2 teme\n"
                                                     "• 9.b (postojeći razred): 1 tema"));
    clickButton(dialog->Buttons, QDialogButtonBox::Ok);

    // The topics tab shows the first class that received copies.
    QCOMPARE(classNames(form), QStringList({"5.a", "8.b", "9.b", "7.c", "6.a"}));
    QCOMPARE(rowTexts(form->RazrediTree), classNames(form));
    QCOMPARE(form->PageControl1->currentWidget(), form->TabSheet1);
    QCOMPARE(form->RazrediFilter->currentText(), QStringLiteral("6.a"));
    QCOMPARE(rowTexts(form->TemeTree), QStringList({"Biljke", "Zrak"}));
    QCOMPARE(form->TemeTree->indexOf(form->TemeTree->focusedNode()), 1);
    QCOMPARE(form->TemaTree->model()->index(4, 1).data().toString(), QStringLiteral("2009"));
    QTRY_VERIFY(!form->findChild<CarryOverDialog *>());

    // The file: the new class at the end, the copies after every topic, in
    // their order, with every field but the class and the year as they were.
    fixture.stop();
    QByteArray expected = storedPlan(kClasses + QList<QByteArray>{"6.a"},
                                     kTopics + QList<std::pair<QByteArray, QByteArray>>{
                                                   {"6.a", "Biljke"}, {"9.b", "Voda"}, {"6.a", "Zrak"}});
    // The last three years are the copies'.
    qsizetype at = expected.size();
    for (int copies = 0; copies < 3; ++copies) {
        at = expected.lastIndexOf("<GODINA>2008", at - 1);
        expected.replace(at, 12, "<GODINA>2009");
    }
    QCOMPARE(fixture.readData(), expected);
}

void TestTopicCopies::importTwoTopicsIntoExistingAndNewClass()
{
    MainFixture fixture;
    fixture.writeData(planFile({"5.a", "6.a"}, {{"6.a", "Moja"}}));
    const QString other = writeFile(fixture.folder() + QStringLiteral("/kolegica.xml"), otherPlans());
    TMainForm *form = fixture.start();
    ImportDialog::setFileChooser([other](QWidget *) { return other; });
    clickTab(form, form->TabSheet2);
    QTest::mouseClick(form->ImportTopicsButton, Qt::LeftButton);
    auto *dialog = importDialog(form);
    QVERIFY(dialog);
    QCOMPARE(dialog->findChild<QLabel *>(QStringLiteral("ImportTeacher"))->text(),
             QStringLiteral("Marija Kovač"));
    QCOMPARE(dialog->findChild<QLabel *>(QStringLiteral("ImportSubject"))->text(), QStringLiteral("Fizika"));

    QTreeWidget *tree = dialog->Topics;
    QCOMPARE(tree->topLevelItemCount(), 3);
    QCOMPARE(tree->topLevelItem(0)->text(1), QStringLiteral("2"));
    QCOMPARE(tree->topLevelItem(2)->text(0), QStringLiteral("9.c (izvan popisa razreda)"));

    // Biljke alone of 6.a, into the existing 6.a as proposed.
    clickItem(tree, tree->topLevelItem(0));
    QTest::keyClick(tree, Qt::Key_Right);
    toggleItem(tree, tree->topLevelItem(0)->child(0));
    QCOMPARE(tree->topLevelItem(0)->checkState(0), Qt::PartiallyChecked);
    // All of 7.b, into a class of a new name.
    toggleItem(tree, tree->topLevelItem(1));
    typeTarget(dialog->Target, QStringLiteral("8.b"));
    QTest::mouseClick(dialog->RaiseYear, Qt::LeftButton);
    QTRY_COMPARE(dialog->Summary->text(), QStringLiteral("Kopirat će se 2 teme:\n"
                                                         "• 6.a (postojeći razred): 1 tema\n"
                                                         "• 8.b (novi razred): 1 tema\n"
                                                         "Godina kopija bit će za jedan veća."));
    clickButton(dialog->Buttons, QDialogButtonBox::Ok);

    QCOMPARE(classNames(form), QStringList({"5.a", "6.a", "8.b"}));
    QCOMPARE(form->PageControl1->currentWidget(), form->TabSheet1);
    QCOMPARE(form->RazrediFilter->currentText(), QStringLiteral("6.a"));
    QCOMPARE(rowTexts(form->TemeTree), QStringList({"Moja", "Biljke"}));
    fixture.stop();
    QCOMPARE(topicsOf(fixture.readData()),
             QStringList({"6.a/Moja/2008", "6.a/Biljke/2008", "8.b/Magnetizam/2008"}));
    QCOMPARE(parseDataFile(fixture.readData()).teme.back()->Predmet, QByteArray("Fizika"));

    // Once more, 7.b into its own name: the undefined byte comes through.
    form = fixture.start();
    clickTab(form, form->TabSheet2);
    QTest::mouseClick(form->ImportTopicsButton, Qt::LeftButton);
    dialog = importDialog(form);
    QVERIFY(dialog);
    toggleItem(dialog->Topics, dialog->Topics->topLevelItem(1));
    clickButton(dialog->Buttons, QDialogButtonBox::Ok);
    fixture.stop();
    QVERIFY(fixture.readData().contains("<RAZRED><NAZIV>7.b\x81</NAZIV></RAZRED>\r\n</RAZREDI>"));
    QVERIFY(fixture.readData().contains("<TEMA><RAZRED>7.b\x81</RAZRED><PREDMET>Fizika</PREDMET>"
                                        "<NAZIV>Magnetizam</NAZIV><MJESEC>9</MJESEC><GODINA>2007</GODINA>"));

    // The other file was only read.
    QFile file(other);
    QVERIFY(file.open(QIODevice::ReadOnly));
    QCOMPARE(file.readAll(), otherPlans());
}

// A file that never met these features is written as it was read.
void TestTopicCopies::cancellingChangesNothing()
{
    MainFixture fixture;
    const QByteArray original = storedPlan(kClasses, kTopics);
    fixture.writeData(original);
    const QString other = writeFile(fixture.folder() + QStringLiteral("/kolegica.xml"), otherPlans());
    TMainForm *form = fixture.start();
    clickTab(form, form->TabSheet2);

    QTest::mouseClick(form->CarryOverButton, Qt::LeftButton);
    auto *carry = openedDialog<CarryOverDialog>(form);
    QVERIFY(carry);
    toggleItem(carry->Classes, carry->Classes->topLevelItem(0));
    clickButton(carry->Buttons, QDialogButtonBox::Cancel);
    QTRY_VERIFY(!form->findChild<CarryOverDialog *>());

    // No file chosen, then a file chosen and the dialog cancelled.
    ImportDialog::setFileChooser([](QWidget *) { return QString(); });
    QTest::mouseClick(form->ImportTopicsButton, Qt::LeftButton);
    QVERIFY(!form->findChild<ImportDialog *>());
    ImportDialog::setFileChooser([other](QWidget *) { return other; });
    QTest::mouseClick(form->ImportTopicsButton, Qt::LeftButton);
    auto *import = importDialog(form);
    QVERIFY(import);
    toggleItem(import->Topics, import->Topics->topLevelItem(0));
    QTest::keyClick(import, Qt::Key_Escape);
    QTRY_VERIFY(!form->findChild<ImportDialog *>());

    QCOMPARE(form->PageControl1->currentWidget(), form->TabSheet2);
    QCOMPARE(form->Razredi->count(), 4);
    QCOMPARE(form->Teme->count(), 5);
    QVERIFY(Boxes::takeShown().isEmpty());
    fixture.stop();
    QCOMPARE(fixture.readData(), original);
}

void TestTopicCopies::bothActionsAreReachedByKeyboard()
{
    MainFixture fixture;
    fixture.writeData(storedPlan(kClasses, kTopics));
    TMainForm *form = fixture.start();
    int chooserAsked = 0;
    ImportDialog::setFileChooser([&chooserAsked](QWidget *) {
        ++chooserAsked;
        return QString();
    });
    form->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(form));
    clickTab(form, form->TabSheet2);

    // Tab goes from the class list to the two buttons; the space bar presses.
    form->RazrediTree->setFocus();
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    QCOMPARE(QApplication::focusWidget(), form->CarryOverButton);
    QTest::keyClick(form->CarryOverButton, Qt::Key_Tab);
    QCOMPARE(QApplication::focusWidget(), form->ImportTopicsButton);
    QTest::keyClick(form->ImportTopicsButton, Qt::Key_Space);
    QCOMPARE(chooserAsked, 1);

    // And each has its letter; the button shows itself pressed a moment first.
    QTest::keyClick(form, Qt::Key_U, Qt::AltModifier);
    QTRY_COMPARE(chooserAsked, 2);
    QTest::keyClick(form, Qt::Key_N, Qt::AltModifier);
    CarryOverDialog *dialog = nullptr;
    QTRY_VERIFY((dialog = openedDialog<CarryOverDialog>(form)));
    QTest::keyClick(dialog, Qt::Key_Escape);
    QTRY_VERIFY(!form->findChild<CarryOverDialog *>());
}

void TestTopicCopies::filesThatCannotBeReadAreRefused_data()
{
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QString>("message");
    QTest::newRow("pipe")
        << "fifo"
        << "Datoteku „%1“ nije moguće pročitati: to nije obična datoteka, nego uređaj, cijev "
           "ili utičnica.";
    QTest::newRow("folder") << "folder"
                            << "Datoteku „%1“ nije moguće pročitati: na tom je mjestu mapa, a ne datoteka.";
    QTest::newRow("missing") << "missing"
                             << "Datoteka „%1“ ne postoji.";
    QTest::newRow("nothing in it") << "empty"
                                   << "U datoteci „%1“ nema ni razreda ni tema.";
}

void TestTopicCopies::filesThatCannotBeReadAreRefused()
{
    QFETCH(QString, kind);
    QFETCH(QString, message);
    MainFixture fixture;
    const QByteArray original = storedPlan(kClasses, kTopics);
    fixture.writeData(original);
    QString path = fixture.folder() + QStringLiteral("/drugi.xml");
    if (kind == QLatin1String("fifo"))
        QCOMPARE(mkfifo(QFile::encodeName(path).constData(), 0600), 0); // nobody writes to it
    else if (kind == QLatin1String("folder"))
        path = fixture.folder();
    else if (kind == QLatin1String("empty"))
        writeFile(path, "<UCITELJ>Ana</UCITELJ>");
    TMainForm *form = fixture.start();
    ImportDialog::setFileChooser([path](QWidget *) { return path; });
    clickTab(form, form->TabSheet2);
    QTest::mouseClick(form->ImportTopicsButton, Qt::LeftButton);

    const QList<Boxes::Shown> shown = boxesShown();
    QCOMPARE(shown.size(), 1);
    QCOMPARE(shown.front().kind, kind == QLatin1String("empty") ? Boxes::Shown::Notice : Boxes::Shown::Error);
    QCOMPARE(shown.front().text, message.arg(path));
    QVERIFY(!form->findChild<ImportDialog *>());
    fixture.stop();
    QCOMPARE(fixture.readData(), original);
}

void TestTopicCopies::importLeavesOutWhatHerFileCannotHold_data()
{
    QTest::addColumn<QByteArray>("other");
    QTest::addColumn<QString>("refusedRow"); // the row of "Teme koje se ne mogu preuzeti", if any
    QTest::addColumn<QString>("leftOut");
    QTest::addColumn<QStringList>("imported");

    // That file reads its class, with no topics: the tags end its topics.
    QTest::newRow("class name with the topics' tags")
        << planFile({"7.c <TEME></TEME>"}, {}) << QString()
        << "razred „7.c <TEME></TEME>“ sa svojim temama — naziv: oznaka <TEME> ne može se spremiti u "
           "datoteku s podacima."
        << QStringList();
    // Biljke's units only (the first topic's).
    QByteArray units = planFile({"6.a"}, {{"6.a", "Biljke"}, {"6.a", "Voda"}});
    const QByteArray noUnits("<CJELINA></CJELINA>");
    units.replace(units.indexOf(noUnits), noUnits.size(),
                  "<CJELINA>Uvod<UCITELJ>Netko drugi</UCITELJ></CJELINA>");
    QTest::newRow("teacher's tag in a topic's units")
        << units << "Biljke (6.a): cjelina: oznaka <UCITELJ> ne može se spremiti u datoteku s podacima."
        << "tema „Biljke“ — cjelina: oznaka <UCITELJ> ne može se spremiti u datoteku s podacima."
        << QStringList({"6.a/Voda/2008"});
    const QByteArray longTitle(kLongestIncomingLine + 1, 'x');
    QTest::newRow("title longer than a page shows")
        << planFile({"6.a"}, {{"6.a", longTitle}, {"6.a", "Voda"}})
        << QStringLiteral("%1… (6.a): naslov: ima 1.001 znakova, a može ih imati najviše 1.000.")
               .arg(QString(200, QLatin1Char('x')))
        << QStringLiteral("tema „%1…“ — naslov: ima 1.001 znakova, a može ih imati najviše 1.000.")
               .arg(QString(60, QLatin1Char('x')))
        << QStringList({"6.a/Voda/2008"});
    // Once it held up the window for minutes; now it is named and left out.
    const QByteArray hugeTitle(64 << 20, 'x');
    QTest::newRow("title of 64 MB")
        << planFile({"6.a"}, {{"6.a", hugeTitle}, {"6.a", "Voda"}})
        << QStringLiteral("%1… (6.a): naslov: ima 67.108.864 znakova, a može ih imati najviše 1.000.")
               .arg(QString(200, QLatin1Char('x')))
        << QStringLiteral("tema „%1…“ — naslov: ima 67.108.864 znakova, a može ih imati najviše 1.000.")
               .arg(QString(60, QLatin1Char('x')))
        << QStringList({"6.a/Voda/2008"});
}

// Values of another file pass the rule typed text passes: what would
// change how her file reads is left out, named, and the rest is taken.
void TestTopicCopies::importLeavesOutWhatHerFileCannotHold()
{
    QFETCH(QByteArray, other);
    QFETCH(QString, refusedRow);
    QFETCH(QString, leftOut);
    QFETCH(QStringList, imported);
    MainFixture fixture;
    fixture.writeData(planFile({"5.a"}, {{"5.a", "Moja"}}).replace("<UCITELJ>", "<UCITELJ>Ana"));
    const QString path = writeFile(fixture.folder() + QStringLiteral("/kolegica.xml"), other);
    TMainForm *form = fixture.start();
    ImportDialog::setFileChooser([path](QWidget *) { return path; });
    clickTab(form, form->TabSheet2);
    QTest::mouseClick(form->ImportTopicsButton, Qt::LeftButton);
    // Read beside the window: the click returns at once (saving and signals
    // go on), and the button waits for the read.
    QVERIFY(!form->findChild<ImportDialog *>());
    QVERIFY(!form->ImportTopicsButton->isEnabled());
    auto *dialog = importDialog(form);
    QVERIFY(dialog);
    QVERIFY(form->ImportTopicsButton->isEnabled());
    QTreeWidget *tree = dialog->Topics;
    if (!refusedRow.isEmpty()) {
        QTreeWidgetItem *apart = tree->topLevelItem(tree->topLevelItemCount() - 1);
        QCOMPARE(apart->text(0), QStringLiteral("Teme koje se ne mogu preuzeti"));
        QCOMPARE(apart->childCount(), 1);
        QCOMPARE(apart->child(0)->text(0), refusedRow);
        QVERIFY(!(apart->flags() & Qt::ItemIsUserCheckable));
        QVERIFY(!(apart->child(0)->flags() & Qt::ItemIsUserCheckable));
    }
    toggleItem(tree, tree->topLevelItem(0));
    QTRY_VERIFY(dialog->Summary->text().endsWith(QStringLiteral("Neće se kopirati:\n• ") + leftOut));
    clickButton(dialog->Buttons, QDialogButtonBox::Ok);
    const QList<Boxes::Shown> shown = boxesShown();
    QCOMPARE(shown.size(), 1);
    QCOMPARE(shown.front().text, QStringLiteral("Nije kopirano:\n• ") + leftOut +
                                     QStringLiteral("\n\nSve ostalo što ste odabrali kopirano je."));
    fixture.stop();

    // Said once, after the copies were made; and her file reads whole.
    const DataFileContent read = parseDataFile(fixture.readData());
    QCOMPARE(read.ucitelj, QByteArray("Ana"));
    QStringList topics = topicsOf(fixture.readData());
    QCOMPARE(topics.takeFirst(), QStringLiteral("5.a/Moja/2008"));
    QCOMPARE(topics, imported);
}

void TestTopicCopies::carryOverLeavesOutNamesHerFileCannotHold()
{
    // Her file may hold a name typing refuses (it reads all the same here);
    // next year's name made from it is not made, the other class is.
    MainFixture fixture;
    fixture.writeData(storedPlan({"5.a <TEME>", "8.b"}, {{"5.a <TEME>", "Biljke"}, {"8.b", "Voda"}}));
    TMainForm *form = fixture.start();
    QCOMPARE(form->Teme->count(), 2);
    clickTab(form, form->TabSheet2);
    QTest::mouseClick(form->CarryOverButton, Qt::LeftButton);
    auto *dialog = openedDialog<CarryOverDialog>(form);
    QVERIFY(dialog);
    toggleItem(dialog->Classes, dialog->Classes->topLevelItem(0));
    toggleItem(dialog->Classes, dialog->Classes->topLevelItem(1));
    const QString leftOut =
        QStringLiteral("razred „6.a <TEME>“ sa svojim temama — naziv: oznaka <TEME> ne može se "
                       "spremiti u datoteku s podacima.");
    QCOMPARE(dialog->Summary->text(), QStringLiteral("Kopirat će se 1 tema:\n"
                                                     "• 9.b (novi razred): 1 tema\n"
                                                     "Neće se kopirati:\n• ") +
                                          leftOut);
    clickButton(dialog->Buttons, QDialogButtonBox::Ok);
    const QList<Boxes::Shown> shown = boxesShown();
    QCOMPARE(shown.size(), 1);
    QVERIFY(shown.front().text.contains(leftOut));
    QCOMPARE(classNames(form), QStringList({"5.a <TEME>", "8.b", "9.b"}));
    fixture.stop();
    QCOMPARE(topicsOf(fixture.readData()),
             QStringList({"5.a <TEME>/Biljke/2008", "8.b/Voda/2008", "9.b/Voda/2009"}));
}

// Both dialogs say how many of the chosen topics their target already has
// (same title and month), and leave those out unless the tick is taken off.
void TestTopicCopies::topicsThatAlreadyExistAreCountedAndLeftOut()
{
    MainFixture fixture;
    // 6.a already has this year's Biljke (month 9, as every topic here).
    fixture.writeData(storedPlan({"5.a", "6.a"}, {{"5.a", "Biljke"}, {"5.a", "Zrak"}, {"6.a", "Biljke"}}));
    const QString other = writeFile(fixture.folder() + QStringLiteral("/kolegica.xml"),
                                    planFile({"6.a"}, {{"6.a", "Biljke"}, {"6.a", "Voda"}, {"6.a", "Zrak"}}));
    TMainForm *form = fixture.start();
    clickTab(form, form->TabSheet2);

    QTest::mouseClick(form->CarryOverButton, Qt::LeftButton);
    auto *carry = openedDialog<CarryOverDialog>(form);
    QVERIFY(carry);
    QVERIFY(carry->SkipExisting->isChecked());
    toggleItem(carry->Classes, carry->Classes->topLevelItem(0));
    QCOMPARE(carry->Summary->text(),
             QStringLiteral("Kopirat će se 1 tema:\n"
                            "• 6.a (postojeći razred): 1 tema\n"
                            "Odabrane teme koje već postoje u razredu u koji idu (isti naslov i mjesec): "
                            "1 od 2."));
    clickButton(carry->Buttons, QDialogButtonBox::Ok);
    QTRY_VERIFY(!form->findChild<CarryOverDialog *>());
    QCOMPARE(rowTexts(form->TemeTree), QStringList({"Biljke", "Zrak"}));

    // The file's 6.a brings Biljke and Zrak, which 6.a now has, and Voda.
    clickTab(form, form->TabSheet2);
    ImportDialog::setFileChooser([other](QWidget *) { return other; });
    QTest::mouseClick(form->ImportTopicsButton, Qt::LeftButton);
    auto *import = importDialog(form);
    QVERIFY(import);
    toggleItem(import->Topics, import->Topics->topLevelItem(0));
    QTRY_VERIFY(import->Summary->text().startsWith(QStringLiteral("Kopirat će se 1 tema:")));
    QVERIFY(import->Summary->text().contains(QStringLiteral("(isti naslov i mjesec): 2 od 3.")));
    // Taken off: all three are copied, those two a second time.
    QTest::mouseClick(import->SkipExisting, Qt::LeftButton);
    QTRY_VERIFY(import->Summary->text().startsWith(QStringLiteral("Kopirat će se 3 teme:")));
    QTest::mouseClick(import->SkipExisting, Qt::LeftButton);
    QTRY_VERIFY(import->Summary->text().startsWith(QStringLiteral("Kopirat će se 1 tema:")));
    clickButton(import->Buttons, QDialogButtonBox::Ok);
    QTRY_VERIFY(!form->findChild<ImportDialog *>());
    QCOMPARE(rowTexts(form->TemeTree), QStringList({"Biljke", "Zrak", "Voda"}));
    QVERIFY(Boxes::takeShown().isEmpty());
}

QTEST_MAIN(TestTopicCopies)
#include "tst_topiccopies.moc"
