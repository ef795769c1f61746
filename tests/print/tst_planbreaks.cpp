// Where a topic's table breaks across sheets: the arithmetic alone, on lines
// of made-up heights; and the quick look that spares a run laying out every
// topic it counts, which must never call a topic fitting that does not fit.
#include "platform/fonts.h"
#include "print/planbreaks.h"
#include "print/planlayout.h"
#include "print/planpage.h"
#include "print/planquickfit.h"
#include "print/plantopictext.h"
#include "printtestutil.h"

#include "data/win1250.h"

#include <QRandomGenerator>
#include <QTextBoundaryFinder>
#include <QtTest>

using namespace PlanLayout;
using namespace printtest;

namespace {

constexpr int kLimit = mm(273);

// Lines 5 mm apart; `tall` makes line `tallLine` that tall instead.
PlanBreaks::Lines fiveMmLines(int count, int tallLine = -1, int tall = 0)
{
    PlanBreaks::Lines lines;
    qreal top = 0;
    for (int i = 0; i < count; ++i) {
        const qreal height = i == tallLine ? tall : mm(5);
        lines.append({top, top + height});
        top += height;
    }
    return lines;
}

// The sheets as text: each piece as block letter and lines, H for the hours
// row, sheets apart by |.
QString describe(const QList<PlanBreaks::Sheet> &sheets)
{
    QStringList described;
    for (const PlanBreaks::Sheet &sheet : sheets) {
        QStringList parts;
        for (const PlanBreaks::Piece &piece : sheet.pieces)
            parts << QStringLiteral("%1%2-%3")
                         .arg(QLatin1Char("karc"[piece.block]))
                         .arg(piece.first)
                         .arg(piece.end);
        if (sheet.hoursTop >= 0)
            parts << QStringLiteral("H");
        described << parts.join(QLatin1Char(' '));
    }
    return described.join(QStringLiteral("|"));
}

} // namespace

class TestPlanBreaks : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void sheets_data();
    void sheets();
    void quickLookBreaksWherePagesBreak();
    void quickLookNeverWrong();
};

void TestPlanBreaks::initTestCase()
{
    installFontSubstitutions();
}

void TestPlanBreaks::sheets_data()
{
    QTest::addColumn<QList<int>>("counts"); // lines of the four blocks
    QTest::addColumn<int>("tallLine");      // of the activities, or -1
    QTest::addColumn<QString>("expected");
    // With 5 mm lines the first block starts at 88 mm, the table may reach
    // 273 mm, and the hours row takes 15 mm below the last block.
    QTest::newRow("empty lists") << QList<int>{0, 0, 0, 0} << -1 << "k0-0 a0-0 r0-0 c0-0 H";
    QTest::newRow("ends on the limit") << QList<int>{22, 0, 0, 0} << -1 << "k0-22 a0-0 r0-0 c0-0 H";
    // One line more: the units row moves on with the hours row.
    QTest::newRow("a line past the limit") << QList<int>{23, 0, 0, 0} << -1 << "k0-23 a0-0 r0-0|c0-0 H";
    QTest::newRow("the issue's topic")
        << QList<int>{3, 60, 1, 12} << -1 << "k0-3 a0-32|a32-60 r0-1 c0-11|c11-12 H";
    QTest::newRow("the first block goes on")
        << QList<int>{60, 0, 0, 0} << -1 << "k0-36|k36-60 a0-0 r0-0 c0-0 H";
    QTest::newRow("a block over three sheets")
        << QList<int>{0, 100, 0, 0} << -1 << "k0-0 a0-32|a32-76|a76-100 r0-0 c0-0 H";
    // A row starts only where its label fits beside it.
    QTest::newRow("no room for a row's label") << QList<int>{34, 1, 0, 0} << -1 << "k0-34|a0-1 r0-0 c0-0 H";
    // A line taller than a sheet takes one of its own; the run goes on.
    QTest::newRow("a line taller than a sheet")
        << QList<int>{1, 3, 0, 0} << 1 << "k0-1 a0-1|a1-2|a2-3 r0-0 c0-0 H";
    QTest::newRow("a row that starts with a line taller than a sheet")
        << QList<int>{0, 2, 0, 0} << 0 << "k0-0|a0-1|a1-2 r0-0 c0-0 H";
}

void TestPlanBreaks::sheets()
{
    QFETCH(QList<int>, counts);
    QFETCH(int, tallLine);
    QFETCH(QString, expected);
    std::array<PlanBreaks::Lines, PlanBreaks::BlockCount> blocks;
    for (int b = 0; b < PlanBreaks::BlockCount; ++b)
        blocks[size_t(b)] = fiveMmLines(counts.at(b), b == 1 ? tallLine : -1, mm(300));
    const QList<PlanBreaks::Sheet> sheets = PlanBreaks::sheets(blocks, kLimit);
    QCOMPARE(describe(sheets), expected);

    // Rows follow each other as on a page: a label 1 mm below its block's
    // top (the first block's level with it), each block 4 mm below the one
    // before, a later sheet's table below its top rule; nothing below the
    // limit but a line that could go nowhere else.
    for (qsizetype s = 0; s < sheets.size(); ++s) {
        const PlanBreaks::Sheet &sheet = sheets.at(s);
        int above = s == 0 ? SecondRule - SeparatorBelowBlock : ContinuedTableTop - SeparatorBelowBlock;
        for (const PlanBreaks::Piece &piece : sheet.pieces) {
            const bool firstRow = s == 0 && piece.block == 0;
            QCOMPARE(piece.top, firstRow ? KeywordsRow : above + BlockBelowBlock);
            QCOMPARE(piece.labelTop, firstRow ? piece.top : piece.top + mm(1));
            QVERIFY(piece.bottom >= piece.top + MinBlockHeight);
            const bool forced = s > 0 && piece.end == piece.first + 1 && tallLine >= 0;
            QVERIFY2(piece.bottom + SeparatorBelowBlock <= kLimit || forced, qPrintable(describe(sheets)));
            above = piece.bottom;
        }
        if (sheet.hoursTop >= 0) {
            QCOMPARE(sheet.hoursTop, above + LabelBelowBlock);
            QCOMPARE(sheet.columnBottom, above + ColumnRuleBelowHours);
        } else {
            QCOMPARE(sheet.columnBottom, above + SeparatorBelowBlock);
        }
        QVERIFY(sheet.columnBottom <= kLimit || tallLine >= 0);
    }

    // The whole of the topic fits on one sheet exactly when it gets one.
    std::array<int, PlanBreaks::BlockCount> heights{};
    for (int b = 0; b < PlanBreaks::BlockCount; ++b)
        heights[size_t(b)] = blocks[size_t(b)].isEmpty() ? 0 : int(blocks[size_t(b)].last().bottom);
    QCOMPARE(PlanBreaks::fitsOneSheet(heights, kLimit), sheets.size() == 1);
}

// The quick look counts on a break between blanks and the next word only
// where Qt's own line breaking, which lays out the page, always allows one:
// for every pair of characters a plan can hold.
void TestPlanBreaks::quickLookBreaksWherePagesBreak()
{
    QString all;
    for (int byte = 0x20; byte < 256; ++byte)
        all += Win1250::toUnicode(QByteArray(1, char(byte)));
    int sure = 0;
    for (const QChar before : std::as_const(all)) {
        for (const QChar after : std::as_const(all)) {
            if (!PlanQuickFit::surelyBreaks(before, after))
                continue;
            ++sure;
            // The break before `after`, at the end and inside a text.
            const std::pair<QString, int> texts[] = {
                {QString(before) + QLatin1Char(' ') + after, 2},
                {QStringLiteral("x") + before + QStringLiteral("  ") + after + QLatin1Char('x'), 4},
            };
            for (const auto &[text, at] : texts) {
                QTextBoundaryFinder finder(QTextBoundaryFinder::Line, text);
                finder.setPosition(at);
                QVERIFY2(finder.boundaryReasons() & QTextBoundaryFinder::BreakOpportunity,
                         qPrintable(QStringLiteral("[%1]").arg(text)));
            }
        }
    }
    QVERIFY(sure > 10000); // after letters and digits at least
}

// Topics of every length, with words and marks that line breaking treats
// in its own ways: the quick look never calls a topic fitting under a limit
// one unit above its table's real bottom. And it does call topics fitting
// on a sheet, ordinary ones too, or every run would lay out all its topics
// before showing one.
void TestPlanBreaks::quickLookNeverWrong()
{
    const PlanPagePainter painter{PlanPageTexts()};
    const PlanQuickFit quick(painter.tableLimit());
    const QStringList words{
        QStringLiteral("razlomak"),     QStringLiteral("i"),         QStringLiteral("Učenici"),
        QStringLiteral("promatraju,"),  QStringLiteral("(skupine)"), QStringLiteral("–"),
        QStringLiteral("„navodnici“"),  QStringLiteral("1."),        QStringLiteral("crtež:"),
        QStringLiteral("WWWWWWW"),      QStringLiteral("š-đ-č-ć-ž"), QStringLiteral("100%"),
        QStringLiteral("mmmmmmmmmmmm"), QStringLiteral("lijllijl"),  QStringLiteral("/"),
        QStringLiteral("\"?!\""),       QStringLiteral("ŠĐČĆŽ"),     QStringLiteral("[a]"),
        QStringLiteral("12"),           QStringLiteral("5"),         QStringLiteral("AVAVAV"),
    };
    QRandomGenerator random(20240611);
    int surely = 0;
    for (int n = 0; n < 400; ++n) {
        auto t = topic(QStringLiteral("Tema %1").arg(n));
        for (LineList *list : {&t->Keywords, &t->Aktivnosti, &t->Korelacija, &t->Cjelina}) {
            QStringList texts;
            for (int line = 0, count = random.bounded(n % 2 ? 7 : 14); line < count; ++line) {
                QStringList parts;
                for (int w = 0, length = random.bounded(1, 14); w < length; ++w)
                    parts << words.at(random.bounded(words.size()));
                texts << parts.join(QString(random.bounded(5) == 0 ? 2 : 1, QLatin1Char(' ')));
            }
            *list = lines(texts);
        }
        // The table's bottom as laid out: the column rule's end.
        const auto text = PlanTopicText::shape(*t);
        int bottom = KeywordsRow + 3 * BlockBelowBlock + ColumnRuleBelowHours;
        for (int b = 0; b < PlanBreaks::BlockCount; ++b)
            bottom += qMax(text->blockHeight(b), MinBlockHeight);
        QVERIFY2(!PlanQuickFit(bottom - 1).fits(*t), qPrintable(QString::number(n)));
        surely += quick.fits(*t);
    }
    QVERIFY2(surely >= 40, qPrintable(QString::number(surely)));

    auto ordinary = topic(QStringLiteral("Zbrajanje i oduzimanje razlomaka"));
    ordinary->Keywords = lines({QStringLiteral("razlomak, brojnik, nazivnik, zajednički nazivnik"),
                                QStringLiteral("proširivanje i skraćivanje")});
    ordinary->Aktivnosti =
        lines({QStringLiteral("Rješavanje zadataka u paru; izrada plakata s primjerima "
                              "razlomaka iz svakodnevnog života; samostalno vrednovanje")});
    ordinary->Korelacija = lines({QStringLiteral("Hrvatski jezik, Likovna kultura")});
    ordinary->Cjelina = lines({QStringLiteral("Razlomci")});
    QVERIFY(quick.fits(*ordinary));
}

QTEST_MAIN(TestPlanBreaks)
#include "tst_planbreaks.moc"
