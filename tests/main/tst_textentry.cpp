// What a teacher writes is kept exactly as written, in every field that
// holds it, whatever the field held before and however the text came in.

#include "main/main.h"
#include "platform/nodelist.h"
#include "support/mainfixture.h"

#include <QApplication>
#include <QClipboard>
#include <QLineEdit>
#include <QMenu>
#include <QMimeData>
#include <QPlainTextEdit>
#include <QTabWidget>
#include <QTest>
#include <QToolTip>

namespace {

enum { RowNaziv = 2, RowMjesec, RowGodina, RowKeywords, RowBrSati = 9 };

// The values of a file with one class and one topic.
struct Plan
{
    QByteArray className = "5.a";
    QByteArray title = "Biljke";
    QByteArray keywords; // a line list's text form
    QByteArray hours = "2";
    QByteArray subject = "Priroda";
    QByteArray teacher = "Ana";
    QByteArray subtitle = "O\x8a Lipa";

    // The file as the program writes it.
    QByteArray file() const
    {
        return QByteArrayList{"<RAZREDI>",
                              "<RAZRED><NAZIV>" + className + "</NAZIV></RAZRED>",
                              "</RAZREDI>",
                              "<TEME>",
                              "<TEMA><RAZRED>" + className + "</RAZRED><PREDMET>P</PREDMET><NAZIV>" + title +
                                  "</NAZIV><MJESEC>9</MJESEC><GODINA>2008</GODINA><KEYWORDS>" + keywords +
                                  "</KEYWORDS><AKTIVNOSTI></AKTIVNOSTI><KORELACIJA></KORELACIJA>"
                                  "<CJELINA></CJELINA><BRSATI>" +
                                  hours + "</BRSATI></TEMA>",
                              "</TEME>",
                              "<PREDMET>" + subject + "</PREDMET>",
                              "<PRINTER>Zbornica</PRINTER>",
                              "<PSETTINGS>0</PSETTINGS>",
                              "<UCITELJ>" + teacher + "</UCITELJ>",
                              "<PODNASLOV>" + subtitle + "</PODNASLOV>",
                              ""}
            .join("\r\n");
    }
};

// The editor of a field as the user opens it: a settings edit gets the focus,
// a row of the class list or of the property grid opens its in-place editor.
QWidget *openField(TMainForm *form, const QString &field)
{
    for (QLineEdit *edit : {form->PredmetNaziv, form->Ucitelj, form->Podnaslov}) {
        if (edit->objectName() == field) {
            form->PageControl1->setCurrentWidget(form->TabSheet2);
            edit->setFocus();
            edit->end(false);
            return edit;
        }
    }
    const QMap<QString, int> gridRows = {{"Naziv teme", RowNaziv},
                                         {"Mjesec", RowMjesec},
                                         {"Godina", RowGodina},
                                         {"Ključne riječi", RowKeywords},
                                         {"Broj sati", RowBrSati}};
    NodeList *list = field == QLatin1String("Razred") ? form->RazrediTree : form->TemaTree;
    form->PageControl1->setCurrentWidget(list == form->RazrediTree ? form->TabSheet2 : form->TabSheet1);
    if (!list->editNode(list->nodeAt(gridRows.value(field, 0)), list == form->TemaTree ? 1 : 0))
        return nullptr;
    for (QWidget *editor : list->findChildren<QWidget *>(QStringLiteral("NodeListEditor")))
        if (editor->isVisible())
            return editor;
    return nullptr;
}

// Ends the edit as Enter (Ctrl+Enter in a multi-line editor) does; a
// settings edit has nothing to end.
void confirm(QWidget *editor)
{
    if (qobject_cast<QPlainTextEdit *>(editor))
        QTest::keyClick(editor, Qt::Key_Return, Qt::ControlModifier);
    else if (editor->objectName() == QLatin1String("NodeListEditor"))
        QTest::keyClick(editor, Qt::Key_Return);
}

QString fieldText(QWidget *editor)
{
    if (auto *line = qobject_cast<QLineEdit *>(editor))
        return line->text();
    return static_cast<QPlainTextEdit *>(editor)->document()->toRawText();
}

// A key whose text is not ASCII, as a keyboard layout or an input method
// gives it (key clicks carry Latin-1 only).
void typeCharacter(QWidget *editor, char16_t character)
{
    QTest::sendKeyEvent(QTest::Click, editor, Qt::Key_unknown, QString(QChar(character)), Qt::NoModifier);
}

} // namespace

class TestTextEntry : public QObject
{
    Q_OBJECT
private slots:
    void longValuesComeBackWhole();
    void oneLineFieldsTakeNoLineBreak_data();
    void oneLineFieldsTakeNoLineBreak();
    void loadedTextTheRuleRefusesIsKept_data();
    void loadedTextTheRuleRefusesIsKept();
    void refusedKeyChangesNothingElse();
};

void TestTextEntry::longValuesComeBackWhole()
{
    // Longer than any default limit of a one-line edit.
    QByteArray value(40000, 'a');
    value += "\x9a"
             "kraj";
    Plan plan{value, value, {}, value, value, value, value};
    MainFixture fixture;
    fixture.writeData(plan.file());
    TMainForm *form = fixture.start();

    // The in-place editors take the whole value and let it grow.
    for (const QString field : {"Razred", "Naziv teme"}) {
        QWidget *editor = openField(form, field);
        QVERIFY(editor);
        QTest::keyClick(editor, Qt::Key_End);
        QTest::keyClicks(editor, QStringLiteral("x"));
        confirm(editor);
    }
    fixture.stop();
    QByteArray expected = Plan{value + "x", value + "x", {}, value, value, value, value}.file();
    // The topic keeps the class name it was read with.
    expected.replace("<TEMA><RAZRED>" + value + "x", "<TEMA><RAZRED>" + value);
    QCOMPARE(fixture.readData(), expected);
}

void TestTextEntry::oneLineFieldsTakeNoLineBreak_data()
{
    QTest::addColumn<QString>("field");
    QTest::addColumn<QString>("way");
    for (const char *field :
         {"PredmetNaziv", "Ucitelj", "Podnaslov", "Razred", "Naziv teme", "Mjesec", "Godina", "Broj sati"})
        for (const char *way : {"Ctrl+V", "menu", "drop", "typed"})
            QTest::addRow("%s, %s", field, way) << QString::fromUtf8(field) << QString::fromLatin1(way);
}

// Pasted or dropped, each run of line breaks becomes one space (and the
// paste can be undone); typed, a line break is refused.
void TestTextEntry::oneLineFieldsTakeNoLineBreak()
{
    QFETCH(QString, field);
    QFETCH(QString, way);
    MainFixture fixture;
    fixture.writeData(Plan().file());
    TMainForm *form = fixture.start();
    QWidget *editor = openField(form, field);
    QVERIFY(editor);
    const QString before = fieldText(editor);
    QTest::keyClick(editor, Qt::Key_A, Qt::ControlModifier);

    const QString text = QStringLiteral("prvi\r\n\r\ndrugi\u2028treći\rčetvrti\n\u2029\u000cpeti");
    const QString joined = QStringLiteral("prvi drugi treći četvrti peti");
    QGuiApplication::clipboard()->setText(text);
    if (way == QLatin1String("Ctrl+V")) {
        QTest::keySequence(editor, QKeySequence::Paste);
    } else if (way == QLatin1String("menu")) {
        QContextMenuEvent event(QContextMenuEvent::Mouse, QPoint(2, 2), editor->mapToGlobal(QPoint(2, 2)));
        QApplication::sendEvent(editor, &event);
        auto *menu = qobject_cast<QMenu *>(QApplication::activePopupWidget());
        QVERIFY(menu);
        QAction *paste = nullptr;
        for (QAction *action : menu->actions())
            if (action->text().startsWith(QCoreApplication::translate("QLineEdit", "&Paste")))
                paste = action;
        QVERIFY(paste);
        paste->trigger();
        menu->close();
    } else if (way == QLatin1String("drop")) {
        QMimeData data;
        data.setText(text);
        // A drag from another program that ends over the field.
        QTest::keyClick(editor, Qt::Key_Backspace);
        const QPoint at = editor->rect().center();
        QDragEnterEvent enter(at, Qt::CopyAction | Qt::MoveAction, &data, Qt::LeftButton, {});
        QApplication::sendEvent(editor, &enter);
        QDragMoveEvent move(at, Qt::CopyAction | Qt::MoveAction, &data, Qt::LeftButton, {});
        QApplication::sendEvent(editor, &move);
        QDropEvent drop(at, Qt::CopyAction | Qt::MoveAction, &data, Qt::LeftButton, {});
        QApplication::sendEvent(editor, &drop);
        QVERIFY(drop.isAccepted());
    } else {
        QTest::keyClick(editor, Qt::Key_Backspace);
        QTest::keyClicks(editor, QStringLiteral("ab"));
        typeCharacter(editor, u'\u2028');
        QCOMPARE(fieldText(editor), QStringLiteral("ab"));
        QVERIFY(QToolTip::text().contains(QStringLiteral("prijelom retka")));
        typeCharacter(editor, u'\u2029');
        QTest::keyClicks(editor, QStringLiteral("c"));
        QCOMPARE(fieldText(editor), QStringLiteral("abc"));
        return;
    }
    QCOMPARE(fieldText(editor), joined);
    if (way != QLatin1String("drop")) {
        // The paste took the place of the whole text, and one undo brings it back.
        QTest::keySequence(editor, QKeySequence::Undo);
        QCOMPARE(fieldText(editor), before);
    }
}

void TestTextEntry::loadedTextTheRuleRefusesIsKept_data()
{
    QTest::addColumn<QString>("field");
    for (const char *field :
         {"PredmetNaziv", "Ucitelj", "Podnaslov", "Razred", "Naziv teme", "Broj sati", "Ključne riječi"})
        QTest::newRow(field) << QString::fromUtf8(field);
}

// A value read from the file may hold one of the file's tags: it is shown and
// kept as it was read, it can be added to, and the rule still refuses what it
// refuses anywhere else.
void TestTextEntry::loadedTextTheRuleRefusesIsKept()
{
    QFETCH(QString, field);
    const QByteArray tagged = "a<RAZREDI>b";
    Plan plan{tagged, tagged, tagged + "\r\n", tagged, tagged, tagged, tagged};
    MainFixture fixture;
    fixture.writeData(plan.file());
    TMainForm *form = fixture.start();
    QWidget *editor = openField(form, field);
    QVERIFY(editor);
    QTest::keyClick(editor, Qt::Key_End);
    typeCharacter(editor, u'ж');
    QTest::keyClicks(editor, QStringLiteral("x"));
    QTest::keyClicks(editor, QStringLiteral("<TEMA>"));
    confirm(editor);
    fixture.stop();

    QByteArray *edited = field == QLatin1String("PredmetNaziv") ? &plan.subject
                         : field == QLatin1String("Ucitelj")    ? &plan.teacher
                         : field == QLatin1String("Podnaslov")  ? &plan.subtitle
                         : field == QLatin1String("Razred")     ? &plan.className
                         : field == QLatin1String("Naziv teme") ? &plan.title
                         : field == QLatin1String("Broj sati")  ? &plan.hours
                                                                : &plan.keywords;
    // The multi-line editor opens with the cursor on the empty line after the last.
    *edited = field == QStringLiteral("Ključne riječi") ? tagged + "\r\nx<TEMA\r\n" : tagged + "x<TEMA";
    QByteArray expected = plan.file();
    expected.replace("<TEMA><RAZRED>" + tagged + "x<TEMA", "<TEMA><RAZRED>" + tagged);
    QCOMPARE(fixture.readData(), expected);
}

// A refused key in a multi-line editor takes back that key only: no-break
// spaces stay what they are, the undo history stays, and confirming the
// unchanged text stores nothing.
void TestTextEntry::refusedKeyChangesNothingElse()
{
    Plan plan;
    plan.keywords = "a\xa0"
                    "b\r\n";
    MainFixture fixture;
    fixture.writeData(plan.file());
    TMainForm *form = fixture.start();
    auto *editor = qobject_cast<QPlainTextEdit *>(openField(form, QStringLiteral("Ključne riječi")));
    QVERIFY(editor);
    const QString before = QStringLiteral("a\u00a0b\u2029");
    QCOMPARE(fieldText(editor), before);
    QTest::keyClicks(editor, QStringLiteral("x"));
    typeCharacter(editor, u'ж');
    QTest::keyClicks(editor, QStringLiteral("y"));
    QCOMPARE(fieldText(editor), before + QStringLiteral("xy"));
    QTest::keySequence(editor, QKeySequence::Undo);
    QCOMPARE(fieldText(editor), before);
    confirm(editor);
    QCOMPARE(form->Teme->at(0)->Keywords.text(), plan.keywords);
    fixture.stop();
    QCOMPARE(fixture.readData(), plan.file());
}

QTEST_MAIN(TestTextEntry)
#include "tst_textentry.moc"
