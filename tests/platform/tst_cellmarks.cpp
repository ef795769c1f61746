// Marks over a list's cells (misspelt words): where the wavy line runs
// beneath the drawn text, and which character lies under the pointer.

#include "platform/celltextlayout.h"
#include "platform/fonts.h"
#include "platform/nodelist.h"
#include "platform/nodelistdelegate.h"

#include <QImage>
#include <QPainter>
#include <QRegularExpression>
#include <QTest>

namespace {

// A pixel counts as ink only inside the image and only when darker than gray 160; coordinates
// outside read as blank, so the scans below may run past the edges.
bool inked(const QImage &image, int x, int y)
{
    return x >= 0 && y >= 0 && x < image.width() && y < image.height() && qGray(image.pixel(x, y)) < 160;
}

// Strong red with little green or blue; the unmarked cell must give no such pixel, so any count
// above zero comes from a mark.
bool reddish(QRgb pixel)
{
    return qRed(pixel) > 150 && qGreen(pixel) < 120 && qBlue(pixel) < 120;
}

} // namespace

class TestCellMarks : public QObject
{
    Q_OBJECT
private slots:
    void marksLieUnderTheirWords_data();
    void marksLieUnderTheirWords();
    void listDrawsMarksItIsGivenAndFindsTheirWords();
};

void TestCellMarks::marksLieUnderTheirWords_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("width");
    QTest::addColumn<bool>("multiLine");
    QTest::addColumn<QStringList>("hidden"); // words cut off with "…"

    QTest::newRow("one line") << "Snalaženje u prostoru i vremenu" << 300 << false << QStringList();
    QTest::newRow("one line cut short") << "Jedan dva tri četiri pet šest sedam" << 90 << false
                                        << QStringList{"četiri", "pet", "šest", "sedam"};
    QTest::newRow("wrapped lines") << "crtanje plana učionice, određivanje strana svijeta pomoću Sunca i "
                                      "rad u skupinama na satu"
                                   << 160 << true << QStringList();
    QTest::newRow("line breaks") << "strane svijeta\nkompas\n\nplan mjesta i zavičaja" << 200 << true
                                 << QStringList();
}

// Draws the text into an image with the delegate's flags, then builds a CellTextLayout over the
// same text, font, device, rectangle and flags. Each word's underline is then checked against the
// ink actually drawn above it.
void TestCellMarks::marksLieUnderTheirWords()
{
    QFETCH(QString, text);
    QFETCH(int, width);
    QFETCH(bool, multiLine);
    QFETCH(QStringList, hidden);

    QImage image(400, 240, QImage::Format_RGB32);
    image.fill(Qt::white);
    QFont font(QStringLiteral("DejaVu Sans"));
    font.setPixelSize(11);
    const QRect rect(7, 5, width, 220);
    const int flags = NodeListDelegate::textFlags(Qt::AlignLeft | Qt::AlignVCenter, multiLine);
    {
        QPainter painter(&image);
        painter.setFont(font);
        painter.setPen(Qt::black);
        // A single line is drawn elided but the layout is given the full text, so words hidden
        // behind the ellipsis must get no underline at all.
        const QString shown = multiLine ? text
                                        : painter.fontMetrics().elidedText(text, Qt::ElideRight, rect.width(),
                                                                           Qt::TextSingleLine);
        painter.drawText(rect, flags, shown);
    }
    const CellTextLayout layout(text, font, &image, rect, flags);
    const int ascent = QFontMetrics(font, &image).ascent();

    // A word is a run of non-space characters, so punctuation stays with its word, as in
    // "učionice,".
    const QRegularExpression words(QStringLiteral("\\S+"));
    for (auto it = words.globalMatch(text); it.hasNext();) {
        const QRegularExpressionMatch word = it.next();
        const QList<QLineF> segments =
            layout.underlines(int(word.capturedStart()), int(word.capturedLength()));
        if (hidden.contains(word.captured())) {
            QVERIFY2(segments.isEmpty(), qPrintable(word.captured()));
            continue;
        }
        QCOMPARE(segments.size(), 1);
        const QLineF s = segments.first();
        // The word's own ink fills the stretch above the line, end to end.
        int left = INT_MAX;
        int right = -1;
        // The scan runs from 2 px left of the segment to 1 px right of it, and from one ascent
        // above the line down to just above it.
        for (int x = int(s.x1()) - 2; x <= int(s.x2()) + 1; ++x)
            for (int y = int(s.y1()) - ascent; y < int(s.y1()); ++y)
                if (inked(image, x, y)) {
                    left = qMin(left, x);
                    right = qMax(right, x);
                }
        QVERIFY2(right >= 0, qPrintable(word.captured()));
        // Ink must start from 1 px before to 3 px after the line's start, and end from 4 px before
        // to 1 px after its end, leaving room for glyph side bearings.
        QVERIFY2(left >= s.x1() - 1 && left <= s.x1() + 3, qPrintable(word.captured()));
        QVERIFY2(right >= s.x2() - 4 && right <= s.x2() + 1, qPrintable(word.captured()));
        // And stands on the line's baseline, just above the mark.
        if (!word.captured().contains(QRegularExpression(QStringLiteral("[gjpqyJ,]")))) {
            int bottom = -1;
            for (int x = left; x <= right; ++x)
                for (int y = int(s.y1()) - ascent; y <= int(s.y1()) + 2; ++y)
                    if (inked(image, x, y))
                        bottom = qMax(bottom, y);
            // A word stands on the baseline when its lowest ink lies 1 or 2 px above the mark's y.
            QVERIFY2(bottom >= int(s.y1()) - 2 && bottom <= int(s.y1()) - 1, qPrintable(word.captured()));
        }
        // The character in the middle of the word is found there again.
        const QPointF middle((s.x1() + s.x2()) / 2, s.y1() - ascent / 2.0);
        const int at = layout.positionAt(middle);
        QVERIFY2(at >= word.capturedStart() && at < word.capturedEnd(), qPrintable(word.captured()));
    }
    // A point 50 px right of the rectangle hits no character and gives -1.
    QCOMPARE(layout.positionAt(QPointF(rect.right() + 50, rect.top() + 5)), -1);
}

// A real list with one 300 px column and one multi-line row, whose marks come from a local list
// that starts empty, so the cell shows no red until a mark is given.
void TestCellMarks::listDrawsMarksItIsGivenAndFindsTheirWords()
{
    installFontSubstitutions();
    QWidget window;
    NodeList list(&window);
    list.resize(320, 200);
    NodeColumn column;
    column.width = 300;
    list.setColumns({column});
    list.setVariableNodeHeight(true);
    const QString text = QStringLiteral("Danas je skola u zavicaju");
    list.OnGetText = [&](Node, int, QString &cell) { cell = text; };
    QList<TextRange> marks;
    list.OnGetTextMarks = [&](Node, int, const QString &) { return marks; };
    const Node node = list.addChild({}, 40, true);
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));

    const QRect cell = list.visualRect(list.model()->index(0, 0));
    auto redPixels = [&]() {
        const QImage image = list.viewport()->grab(cell).toImage();
        int count = 0;
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x)
                count += reddish(image.pixel(x, y));
        return count;
    };
    QCOMPARE(redPixels(), 0);

    // Start 9 and length 5: "Danas je " is nine characters long, so the mark covers "skola".
    marks = {{9, 5}}; // "skola"
    // The marks live only in the list the callback captured, so the list is told to repaint before
    // they can appear.
    list.viewport()->update();
    QTRY_VERIFY(redPixels() > 10);

    // The pointer over the marked word finds it, and the cell it is in.
    const int skolaX = cell.left() + NodeListDelegate::kMarginH +
                       QFontMetrics(list.rowFont()).horizontalAdvance(QStringLiteral("Danas je sk"));
    const QPoint over(skolaX, cell.top() + NodeListDelegate::kMarginV + list.fontMetrics().height() / 2);
    Node at;
    int atColumn = -1;
    const int position = list.textPositionAt(over, &at, &atColumn);
    QVERIFY2(position >= 9 && position < 14, qPrintable(QString::number(position)));
    QCOMPARE(at, node);
    QCOMPARE(atColumn, 0);
    // Near the cell's bottom-right corner there is no text, so no position is found.
    QCOMPARE(list.textPositionAt(QPoint(cell.right() - 3, cell.bottom() - 3)), -1);
}

QTEST_MAIN(TestCellMarks)
#include "tst_cellmarks.moc"
