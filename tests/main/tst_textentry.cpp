// What a teacher writes is kept exactly as written, in every field that
// holds it, and shown exactly as written wherever it appears.

#include "main/main.h"
#include "platform/nodelist.h"
#include "support/mainfixture.h"

#include <QApplication>
#include <QLineEdit>
#include <QTest>

namespace {

enum { RowNaziv = 2, RowBrSati = 9 };

// A file as the program writes it, with one class and one topic.
QByteArray plan(const QByteArray &className, const QByteArray &title, const QByteArray &hours,
                const QByteArray &subject, const QByteArray &teacher, const QByteArray &subtitle)
{
    return "<RAZREDI>\r\n<RAZRED><NAZIV>" + className +
           "</NAZIV></RAZRED>\r\n</RAZREDI>\r\n<TEME>\r\n"
           "<TEMA><RAZRED>" +
           className + "</RAZRED><PREDMET>P</PREDMET><NAZIV>" + title +
           "</NAZIV><MJESEC>9</MJESEC><GODINA>2008</GODINA><KEYWORDS></KEYWORDS><AKTIVNOSTI></AKTIVNOSTI>"
           "<KORELACIJA></KORELACIJA><CJELINA></CJELINA><BRSATI>" +
           hours +
           "</BRSATI></TEMA>\r\n</TEME>\r\n"
           "<PREDMET>" +
           subject +
           "</PREDMET>\r\n<PRINTER>Zbornica</PRINTER>\r\n<PSETTINGS>0</PSETTINGS>\r\n"
           "<UCITELJ>" +
           teacher + "</UCITELJ>\r\n<PODNASLOV>" + subtitle + "</PODNASLOV>\r\n";
}

// Opens the in-place editor of a row and returns it.
QWidget *openEditor(NodeList *list, int row, int column)
{
    if (!list->editNode(list->nodeAt(row), column))
        return nullptr;
    return QApplication::focusWidget();
}

} // namespace

class TestTextEntry : public QObject
{
    Q_OBJECT
private slots:
    void longValuesComeBackWhole();
};

void TestTextEntry::longValuesComeBackWhole()
{
    // Longer than any default limit of a one-line edit.
    QByteArray value(40000, 'a');
    value += "\x9a"
             "kraj";
    MainFixture fixture;
    fixture.writeData(plan(value, value, value, value, value, value));
    TMainForm *form = fixture.start();

    // The in-place editors take the whole value and let it grow.
    for (auto [list, row, column] :
         {std::tuple{form->RazrediTree, 0, 0}, {form->TemaTree, int(RowNaziv), 1}}) {
        QWidget *editor = openEditor(list, row, column);
        QVERIFY(editor);
        QTest::keyClick(editor, Qt::Key_End);
        QTest::keyClicks(editor, QStringLiteral("x"));
        QTest::keyClick(editor, Qt::Key_Return);
        QVERIFY(!list->isEditing());
    }
    fixture.stop();
    QByteArray expected = plan(value + "x", value + "x", value, value, value, value);
    // The topic keeps the class name it was read with.
    expected.replace("<TEMA><RAZRED>" + value + "x", "<TEMA><RAZRED>" + value);
    QCOMPARE(fixture.readData(), expected);
}

QTEST_MAIN(TestTextEntry)
#include "tst_textentry.moc"
