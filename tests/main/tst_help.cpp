// The guide inside the program: F1 in every window, and the "Pomoć"
// buttons, open it at the part about that window; its search marks every
// place a word occurs and walks them; its contents list and pictures.

#include "main/carryoverdialog.h"
#include "main/findbox.h"
#include "main/hoursoverview.h"
#include "main/importdialog.h"
#include "main/main.h"
#include "main/spellcheckwindow.h"
#include "main/versionswindow.h"
#include "platform/help.h"
#include "platform/helpwindow.h"
#include "platform/nodelist.h"
#include "print/print.h"
#include "support/dialogwatcher.h"
#include "support/mainfixture.h"
#include "support/planfile.h"

#include <QApplication>
#include <QDialog>
#include <QFile>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QScopeGuard>
#include <QScrollBar>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QTextBlock>
#include <QTextBrowser>
#include <QToolButton>

namespace {

// Where she is when she asks for help.
enum class Place { TopicsTab, ClassesTab, Find, Print, Hours, Versions, Spelling, CarryOver, Import };
// How she asks: F1, or the window's "Pomoć" button.
enum class Ask { F1, Button };

// F1 (at the control that has the keyboard) or the button, then the guide
// is checked while the window is still open.
void askForHelp(QWidget *window, QWidget *focus, Ask ask, const QString &topic)
{
    // Activates the window and waits until it really is the active one. For F1 the key goes to the
    // focus control if one is given, otherwise to the window; for the button it finds and clicks
    // the child named "PomocButton", which must be visible. The guide must then be visible, at the
    // expected topic and scrolled to it. It is closed, so the next call finds it opened anew. A
    // failed QVERIFY returns only from this helper.
    window->activateWindow();
    // A dialog counts as active with its parent; the key goes to the window
    // that is really active.
    QTRY_COMPARE(QApplication::activeWindow(), window);
    if (ask == Ask::F1) {
        if (focus)
            focus->setFocus(Qt::OtherFocusReason);
        QTest::keyClick(focus ? focus : window, Qt::Key_F1);
    } else {
        auto *button = window->findChild<QPushButton *>(QStringLiteral("PomocButton"));
        QVERIFY(button);
        QVERIFY(button->isVisible());
        QTest::mouseClick(button, Qt::LeftButton);
    }
    HelpWindow *help = Help::window();
    QVERIFY(help);
    QTRY_VERIFY(help->isVisible());
    QCOMPARE(help->currentTopic(), topic);
    QVERIFY2(help->topicInView(topic), qPrintable(topic));
    help->close();
}

// The current hit is the text cursor's selection in Vodic, so this returns the text the search has
// moved to.
QString selectedText(const HelpWindow *help)
{
    return help->Vodic->textCursor().selectedText();
}

// cursorRect is in viewport coordinates, so containment means the current hit has been scrolled
// into sight.
bool selectionInView(const HelpWindow *help)
{
    return help->Vodic->viewport()->rect().contains(help->Vodic->cursorRect());
}

} // namespace

// Needed so QTest::addColumn and QFETCH can carry the Place and Ask enums.
Q_DECLARE_METATYPE(Place)
Q_DECLARE_METATYPE(Ask)

class TestHelp : public QObject
{
    Q_OBJECT
private slots:
    void opensAtThePartOfTheWindow_data();
    void opensAtThePartOfTheWindow();
    void searchMarksAndWalksThePlaces();
    void contentsAndPictures();

private:
    // Lives as long as the test object; each data row writes kolegica.xml into it again.
    QTemporaryDir m_files;
};

// Each row pairs a place and a way of asking with the guide topic expected; Traži has an F1 row
// only.
void TestHelp::opensAtThePartOfTheWindow_data()
{
    QTest::addColumn<Place>("place");
    QTest::addColumn<Ask>("ask");
    QTest::addColumn<QString>("topic");
    QTest::newRow("topics tab, F1") << Place::TopicsTab << Ask::F1 << "teme";
    QTest::newRow("topics tab, Pomoć") << Place::TopicsTab << Ask::Button << "teme";
    QTest::newRow("classes tab, F1") << Place::ClassesTab << Ask::F1 << "razredi";
    QTest::newRow("classes tab, Pomoć") << Place::ClassesTab << Ask::Button << "razredi";
    QTest::newRow("Traži, F1") << Place::Find << Ask::F1 << "trazi";
    QTest::newRow("print window, F1") << Place::Print << Ask::F1 << "ispis";
    QTest::newRow("print window, Pomoć") << Place::Print << Ask::Button << "ispis";
    QTest::newRow("Pregled sati, F1") << Place::Hours << Ask::F1 << "sati";
    QTest::newRow("Starije verzije, F1") << Place::Versions << Ask::F1 << "verzije";
    QTest::newRow("spelling check, F1") << Place::Spelling << Ask::F1 << "pravopis";
    QTest::newRow("Nova školska godina, F1") << Place::CarryOver << Ask::F1 << "nova-godina";
    QTest::newRow("Nova školska godina, Pomoć") << Place::CarryOver << Ask::Button << "nova-godina";
    QTest::newRow("Uvoz tema, F1") << Place::Import << Ask::F1 << "uvoz";
    QTest::newRow("Uvoz tema, Pomoć") << Place::Import << Ask::Button << "uvoz";
}

void TestHelp::opensAtThePartOfTheWindow()
{
    QFETCH(Place, place);
    QFETCH(Ask, ask);
    QFETCH(QString, topic);

    const QByteArray plan = planFile({"5.a", "6.b"}, {{"5.a", "Biljke"}, {"5.a", "Voda"}, {"6.b", "Zrak"}});
    // The same plan is also written as a second file for the import and carry-over dialogs to
    // read.
    const QString other = m_files.filePath(QStringLiteral("kolegica.xml"));
    {
        QFile file(other);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(plan);
    }
    // The file chooser always returns that second file, so neither dialog waits for a person to
    // pick one; the scope guard puts back an empty chooser even when a check fails early.
    ImportDialog::setFileChooser([other](QWidget *) { return other; });
    const auto forget = qScopeGuard([]() { ImportDialog::setFileChooser({}); });
    MainFixture fixture;
    fixture.writeData(plan);
    TMainForm *form = fixture.start();
    // The form needs a print window before the Print row can open it.
    form->setPrintForm(new TPrintForm(form));

    switch (place) {
    case Place::TopicsTab:
        // Only F1 needs the keyboard on TemeTree; the button row passes nullptr.
        askForHelp(form, ask == Ask::F1 ? form->TemeTree : nullptr, ask, topic);
        break;
    case Place::ClassesTab:
        form->PageControl1->setCurrentWidget(form->TabSheet2);
        askForHelp(form, ask == Ask::F1 ? form->RazrediTree : nullptr, ask, topic);
        break;
    case Place::Find:
        askForHelp(form, form->Trazi, ask, topic);
        break;
    case Place::Print: {
        bool looked = false;
        // The print dialog is modal, so help is asked for inside the watcher while the dialog is
        // open; looked proves the dialog came at all.
        DialogWatcher watcher([&](QDialog *dialog) {
            looked = true;
            askForHelp(dialog, nullptr, ask, topic);
        });
        form->TemeTree->setFocus();
        // All topics are selected so the print button has something to print.
        form->TemeTree->selectAll();
        QTest::mouseClick(form->BitBtn11, Qt::LeftButton);
        QVERIFY(looked);
        break;
    }
    case Place::Hours:
        QTest::mouseClick(form->PregledSatiButton, Qt::LeftButton);
        // PregledSati is set only once the button has opened the overview.
        QVERIFY(form->PregledSati);
        QVERIFY(QTest::qWaitForWindowExposed(form->PregledSati));
        askForHelp(form->PregledSati, nullptr, ask, topic);
        break;
    case Place::Versions: {
        QTest::mouseClick(form->VersionsButton, Qt::LeftButton);
        auto *dialog = form->findChild<VersionsWindow *>();
        QVERIFY(dialog);
        QVERIFY(QTest::qWaitForWindowExposed(dialog));
        askForHelp(dialog, nullptr, ask, topic);
        // Rejected so the dialog does not stay open when the test ends.
        dialog->reject();
        break;
    }
    case Place::Spelling:
        // An empty argument still opens the spelling window in PravopisProzor.
        form->CheckSpelling({});
        QVERIFY(form->PravopisProzor);
        QVERIFY(QTest::qWaitForWindowExposed(form->PravopisProzor));
        askForHelp(form->PravopisProzor, nullptr, ask, topic);
        break;
    case Place::CarryOver:
    case Place::Import: {
        form->PageControl1->setCurrentWidget(form->TabSheet2);
        QTest::mouseClick(place == Place::CarryOver ? form->CarryOverButton : form->ImportTopicsButton,
                          Qt::LeftButton);
        // The other file is read beside the window: its dialog comes once it has been.
        QDialog *dialog = nullptr;
        // Polls until a child dialog of the expected type exists; the cast gives both branches the
        // type QDialog *.
        QTRY_VERIFY((dialog = place == Place::CarryOver
                                  ? static_cast<QDialog *>(form->findChild<CarryOverDialog *>())
                                  : form->findChild<ImportDialog *>()));
        QVERIFY(QTest::qWaitForWindowExposed(dialog));
        askForHelp(dialog, nullptr, ask, topic);
        dialog->reject();
        break;
    }
    }
}

void TestHelp::searchMarksAndWalksThePlaces()
{
    MainFixture fixture;
    TMainForm *form = fixture.start();
    QTest::mouseClick(form->PomocButton, Qt::LeftButton);
    HelpWindow *help = Help::window();
    QVERIFY(help);
    QVERIFY(QTest::qWaitForWindowExposed(help));

    // Without the marks on letters: "skolsk" is "školsk" and "Školsk".
    QTest::keyClicks(help->Trazi, QStringLiteral("skolsk"));
    // At least three hits are expected in the guide for "skolsk".
    const int hits = help->hitCount();
    QVERIFY2(hits >= 3, qPrintable(QString::number(hits)));
    // Every hit has its own extra selection as a mark.
    QCOMPARE(help->Vodic->extraSelections().size(), hits);
    // Lowered so that both "Školsk" and "školsk" compare equal.
    QCOMPARE(selectedText(help).toLower(), QStringLiteral("školsk"));
    QVERIFY(selectionInView(help));
    const int first = help->currentHit();
    // Hits count from 0 but the label from 1: hit 0 of 5 reads "1 od 5".
    const auto label = [hits](int hit) { return QStringLiteral("%1 od %2").arg(hit + 1).arg(hits); };
    QCOMPARE(help->Pogodci->text(), label(first));
    // The start of the first hit, to show that Shift+Enter returns to exactly the same place.
    const int at = help->Vodic->textCursor().selectionStart();

    // Enter goes on, Shift+Enter back; the arrows and F3 likewise, round the ends.
    QTest::keyClick(help->Trazi, Qt::Key_Return);
    // Enter moves on and wraps at the end: with first 4 of 5 hits it goes to 0.
    QCOMPARE(help->currentHit(), (first + 1) % hits);
    QCOMPARE(help->Pogodci->text(), label((first + 1) % hits));
    QCOMPARE(selectedText(help).toLower(), QStringLiteral("školsk"));
    QVERIFY(help->Vodic->textCursor().selectionStart() != at);
    QVERIFY(selectionInView(help));
    QTest::keyClick(help->Trazi, Qt::Key_Return, Qt::ShiftModifier);
    QCOMPARE(help->currentHit(), first);
    QCOMPARE(help->Vodic->textCursor().selectionStart(), at);
    // first + 1 clicks on Prethodni go from first down through 0 and wrap to the last; with first
    // 2 they go to 1, 0, then hits - 1.
    for (int i = 0; i <= first; ++i)
        QTest::mouseClick(help->Prethodni, Qt::LeftButton);
    QCOMPARE(help->Pogodci->text(), label(hits - 1));
    QVERIFY(selectionInView(help));
    // From the last hit Sljedeci wraps to 0, and F3 then moves on to 1.
    QTest::mouseClick(help->Sljedeci, Qt::LeftButton);
    QCOMPARE(help->currentHit(), 0);
    QTest::keyClick(help->Trazi, Qt::Key_F3);
    QCOMPARE(help->currentHit(), 1);

    // A word the guide does not hold.
    help->Trazi->clear();
    QTest::keyClicks(help->Trazi, QStringLiteral("zzqx"));
    QCOMPARE(help->hitCount(), 0);
    QCOMPARE(help->Pogodci->text(), QStringLiteral("Nije pronađeno."));
    QVERIFY(help->Vodic->extraSelections().isEmpty());
    // With no hits there is nowhere to go, so Sljedeci is disabled.
    QVERIFY(!help->Sljedeci->isEnabled());
    help->close();
}

void TestHelp::contentsAndPictures()
{
    MainFixture fixture;
    TMainForm *form = fixture.start();
    // Help::show opens the guide directly, with no key or button.
    HelpWindow *help = Help::show(form);
    QVERIFY(QTest::qWaitForWindowExposed(help));

    // Every part of the contents, clicked, is shown.
    QVERIFY(help->Sadrzaj->count() >= 10);
    // Each entry keeps its topic id in Qt::UserRole; it is scrolled into view so that the click at
    // its rectangle's centre lands on it.
    for (int row = help->Sadrzaj->count() - 1; row >= 0; --row) {
        QListWidgetItem *item = help->Sadrzaj->item(row);
        const QString topic = item->data(Qt::UserRole).toString();
        help->Sadrzaj->scrollToItem(item);
        QTest::mouseClick(help->Sadrzaj->viewport(), Qt::LeftButton, {},
                          help->Sadrzaj->visualItemRect(item).center());
        QCOMPARE(help->currentTopic(), topic);
        QVERIFY2(help->topicInView(topic), qPrintable(topic));
    }

    // The README's pictures are in the guide, and every picture it shows is there.
    QStringList pictures;
    // Walks every fragment of every block; each picture's resource must load and decode to an
    // image, and its name is collected.
    for (QTextBlock block = help->Vodic->document()->begin(); block.isValid(); block = block.next())
        for (auto it = block.begin(); !it.atEnd(); ++it)
            if (it.fragment().charFormat().isImageFormat()) {
                const QString name = it.fragment().charFormat().toImageFormat().name();
                const QVariant data = help->Vodic->loadResource(QTextDocument::ImageResource, QUrl(name));
                QVERIFY2(!QImage::fromData(data.toByteArray()).isNull(), qPrintable(name));
                pictures << name;
            }
    // These names must all appear among the pictures the guide holds.
    for (const char *readme : {"topics-tab.png", "classes-tab.png", "print-window.png", "plan-page.png",
                               "hours-overview.png", "hours-page.png"})
        QVERIFY2(pictures.contains(QLatin1String(readme)), readme);

    // In a narrow window (a small screen, or 200 %) the pictures shrink, so
    // the text needs no scrolling sideways; wide again, they are whole.
    help->resize(460, 400);
    // A horizontal scroll bar maximum of 0 means nothing can be scrolled sideways.
    QTRY_COMPARE(help->Vodic->horizontalScrollBar()->maximum(), 0);
    // Gives the width set on the first fragment showing that picture, or 0.0 when no fragment
    // shows it.
    const auto widthOf = [help](const QString &picture) {
        for (QTextBlock block = help->Vodic->document()->begin(); block.isValid(); block = block.next())
            for (auto it = block.begin(); !it.atEnd(); ++it)
                if (it.fragment().charFormat().toImageFormat().name() == picture)
                    return it.fragment().charFormat().toImageFormat().width();
        return 0.0;
    };
    QVERIFY(widthOf(QStringLiteral("topics-tab.png")) < 460);
    help->resize(1100, 700);
    // Waits for the new size to reach the viewport before the picture's width is checked.
    QTRY_VERIFY(help->Vodic->viewport()->width() > 700);
    QCOMPARE(widthOf(QStringLiteral("topics-tab.png")), 582.0);
    QCOMPARE(help->Vodic->horizontalScrollBar()->maximum(), 0);
    help->close();
}

QTEST_MAIN(TestHelp)
#include "tst_help.moc"
