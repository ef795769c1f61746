#include "hourspage.h"

#include "planlayout.h"
#include "planpage.h"
#include "platform/pagecanvas.h"

#include <QFontMetrics>
#include <QPainter>
#include <QTextLayout>

#include <cmath>
#include <vector>

namespace {

constexpr int mm(qreal millimetres)
{
    return int(millimetres * PlanLayout::UnitsPerMm);
}

// A4 landscape: the plan page's sheet turned.
constexpr int PageWidth = PlanLayout::PageHeight;
constexpr int PageHeight = PlanLayout::PageWidth;

// The header and the footer keep the plan page's margins.
constexpr int Left = PlanLayout::HeaderLeft;
constexpr int Right = PageWidth - (PlanLayout::PageWidth - PlanLayout::HeaderRight);
constexpr int HeaderTop = PlanLayout::HeaderTop;
constexpr int SubtitleGap = PlanLayout::SubtitleGap;
constexpr int FooterBottom = PageHeight - (PlanLayout::PageHeight - PlanLayout::FooterBottom);
static_assert(Left == mm(20) && Right == mm(277) && FooterBottom == mm(190));

constexpr int HeadingTop = mm(24);
constexpr int TableTop = mm(34);
// Between the table and its notes, and between the body and the footer.
constexpr int NotesGap = mm(4);
constexpr int FooterGap = mm(4);
constexpr int CellPadX = mm(1.5);
constexpr int CellPadY = mm(1.2);
// The class column keeps at least this much when the numbers are wide.
constexpr int MinNameWidth = mm(30);

// Pens in page units: the table's inner lines as thin as the plan page's
// table, its frame and the header row's rule a little stronger.
constexpr int InnerPen = 2;
constexpr int FramePen = 10;
constexpr int RulePen = 1;
const QColor HeaderFill(235, 235, 235);

const QString Serif = QStringLiteral("Times New Roman");
const QString Sans = QStringLiteral("Arial");

// Text set in a box `width` wide: broken between words, and inside a word
// only where the word alone is wider than the box, so no text runs into the
// next cell.
class Block
{
public:
    Block(const QString &text, const QFont &font, int width, Qt::Alignment alignment)
    {
        QString laid = text;
        laid.replace(QLatin1Char('\n'), QChar::LineSeparator);
        m_layout.setText(laid);
        m_layout.setFont(font);
        QTextOption option(alignment);
        option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
        m_layout.setTextOption(option);
        m_layout.setCacheEnabled(true);
        m_layout.beginLayout();
        qreal y = 0;
        for (QTextLine line = m_layout.createLine(); line.isValid(); line = m_layout.createLine()) {
            line.setLineWidth(width);
            line.setPosition(QPointF(0, y));
            y += line.height();
        }
        m_layout.endLayout();
        m_height = int(std::ceil(y));
    }
    int height() const { return m_height; }
    void draw(QPainter &page, int x, int y) const { m_layout.draw(&page, QPointF(x, y)); }

private:
    QTextLayout m_layout;
    int m_height = 0;
};

// Measured as Block lays text out, so a text exactly as wide as its box
// never breaks.
int textWidth(const QFont &font, const QString &text)
{
    QTextLayout layout(text, font);
    QTextOption option;
    option.setWrapMode(QTextOption::NoWrap);
    layout.setTextOption(option);
    layout.beginLayout();
    qreal width = 0;
    for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
        line.setLineWidth(PageWidth * 16);
        width = qMax(width, line.naturalTextWidth());
    }
    layout.endLayout();
    return int(std::ceil(width)) + 1;
}

struct Page
{
    int firstRow = 0;
    int endRow = 0;
    int firstNote = 0;
    int endNote = 0;
    bool headerRow = false;
};

} // namespace

struct HoursPages::Layout
{
    QFont teacher = PageCanvas::pageFont(Serif, 12, true);
    QFont subtitle = PageCanvas::pageFont(Serif, 8, false, true);
    QFont credit = PageCanvas::pageFont(Serif, 8, true);
    QFont heading = PageCanvas::pageFont(Sans, 14, true);
    QFont caption = PageCanvas::pageFont(Sans, 9, true);
    QFont cell = PageCanvas::pageFont(Sans, 10);
    QFont strongCell = PageCanvas::pageFont(Sans, 10, true);
    QFont note = PageCanvas::pageFont(Sans, 9);

    std::vector<int> edges; // of the columns, left to right
    std::vector<std::unique_ptr<Block>> captions;
    int headerHeight = 0;
    std::vector<std::vector<std::unique_ptr<Block>>> rows;
    std::vector<int> rowHeights;
    std::vector<std::unique_ptr<Block>> notes;
    std::vector<Page> pages;
    int footerTop = 0;

    // The class names and the totals stand out, as they do on screen.
    const QFont &cellFont(int column, int columns) const
    {
        return column == 0 || column == columns - 1 ? strongCell : cell;
    }
    static Qt::Alignment alignment(int column) { return column == 0 ? Qt::AlignLeft : Qt::AlignRight; }

    void measureColumns(const HoursSheet &sheet);
    void setText(const HoursSheet &sheet);
    void paginate();
};

// Every number column as wide as the widest, so the year reads as one
// calendar; the class column takes the rest of the width, but never less
// than a minimum.
void HoursPages::Layout::measureColumns(const HoursSheet &sheet)
{
    const int columns = int(sheet.captions.size());
    std::vector<int> widths(size_t(columns), 0);
    for (int c = 0; c < columns; ++c) {
        widths[size_t(c)] = textWidth(caption, sheet.captions.at(c));
        for (const QStringList &row : sheet.rows)
            widths[size_t(c)] = qMax(widths[size_t(c)], textWidth(cellFont(c, columns), row.value(c)));
        widths[size_t(c)] += 2 * CellPadX;
    }
    const int tableWidth = Right - Left;
    const int nameWidth = qMin(widths.empty() ? 0 : widths[0], MinNameWidth);
    int widest = 0;
    for (int c = 1; c < columns; ++c)
        widest = qMax(widest, widths[size_t(c)]);
    if (qint64(widest) * (columns - 1) <= tableWidth - nameWidth)
        for (int c = 1; c < columns; ++c)
            widths[size_t(c)] = widest;
    qint64 numbers = 0;
    for (int c = 1; c < columns; ++c)
        numbers += widths[size_t(c)];
    if (columns > 1 && numbers > tableWidth - nameWidth) {
        // Absurdly large numbers: every column gives up its share and the
        // longest break onto a second line.
        const qreal scale = qreal(tableWidth - nameWidth) / numbers;
        for (int c = 1; c < columns; ++c)
            widths[size_t(c)] = int(widths[size_t(c)] * scale);
        numbers = 0;
        for (int c = 1; c < columns; ++c)
            numbers += widths[size_t(c)];
    }
    if (columns > 0)
        widths[0] = tableWidth - int(numbers);
    edges.assign(1, Left);
    for (int width : widths)
        edges.push_back(edges.back() + width);
}

void HoursPages::Layout::setText(const HoursSheet &sheet)
{
    const int columns = int(sheet.captions.size());
    auto cellWidth = [this](int c) { return edges[size_t(c) + 1] - edges[size_t(c)] - 2 * CellPadX; };
    for (int c = 0; c < columns; ++c) {
        captions.push_back(
            std::make_unique<Block>(sheet.captions.at(c), caption, cellWidth(c), alignment(c)));
        headerHeight = qMax(headerHeight, captions.back()->height() + 2 * CellPadY);
    }
    for (const QStringList &texts : sheet.rows) {
        auto &row = rows.emplace_back();
        int height = QFontMetrics(cell).height() + 2 * CellPadY;
        for (int c = 0; c < columns; ++c) {
            row.push_back(
                std::make_unique<Block>(texts.value(c), cellFont(c, columns), cellWidth(c), alignment(c)));
            height = qMax(height, row.back()->height() + 2 * CellPadY);
        }
        rowHeights.push_back(height);
    }
    for (const QString &text : sheet.notes)
        notes.push_back(std::make_unique<Block>(text, note, Right - Left, Qt::AlignLeft));
    footerTop = FooterBottom - QFontMetrics(credit).height();
}

// As many rows as fit on a page, the header row above them; the notes after
// the last row, going on to further pages when they do not fit. A row or a
// note taller than a whole page gets a page of its own.
void HoursPages::Layout::paginate()
{
    const int bottom = footerTop - FooterGap;
    Page page;
    page.headerRow = true; // the first page shows the table even without rows
    int y = TableTop + headerHeight;
    for (int r = 0; r < int(rows.size()); ++r) {
        if (y + rowHeights[size_t(r)] > bottom && page.endRow > page.firstRow) {
            pages.push_back(page);
            page = Page{r, r, 0, 0, true};
            y = TableTop + headerHeight;
        }
        page.endRow = r + 1;
        y += rowHeights[size_t(r)];
    }
    y += NotesGap;
    page.firstNote = page.endNote = 0;
    for (int n = 0; n < int(notes.size()); ++n) {
        const bool pageHasSome = page.headerRow || page.endNote > page.firstNote;
        if (y + notes[size_t(n)]->height() > bottom && pageHasSome) {
            pages.push_back(page);
            page = Page{int(rows.size()), int(rows.size()), n, n, false};
            y = TableTop;
        }
        page.endNote = n + 1;
        y += notes[size_t(n)]->height();
    }
    pages.push_back(page);
}

HoursPages::HoursPages(HoursSheet sheet) : m_sheet(std::move(sheet)), m_layout(std::make_unique<Layout>())
{
    m_sheet.teacher = QStringLiteral("Učitelj: ") + m_sheet.teacher;
    m_layout->measureColumns(m_sheet);
    m_layout->setText(m_sheet);
    m_layout->paginate();
}

HoursPages::~HoursPages() = default;

QString HoursPages::jobTitle() const
{
    return m_sheet.jobTitle;
}

QString HoursPages::pdfName() const
{
    return m_sheet.pdfName;
}

int HoursPages::pageCount() const
{
    return int(m_layout->pages.size());
}

void HoursPages::paintPage(QPainter &page, int index) const
{
    if (index < 0 || index >= pageCount())
        return;
    const Layout &l = *m_layout;
    const Page &p = l.pages[size_t(index)];
    page.save();

    // The header of the plan pages.
    page.setPen(PageCanvas::pen(page, RulePen));
    page.setFont(l.teacher);
    const QFontMetrics teacher(l.teacher);
    page.drawText(CenteredTextX(Left, Right, teacher.horizontalAdvance(m_sheet.teacher.trimmed())),
                  HeaderTop + teacher.ascent(), m_sheet.teacher.trimmed());
    const int rule = HeaderTop + teacher.height();
    page.drawLine(Left, rule, Right, rule);
    page.setFont(l.subtitle);
    const QFontMetrics subtitle(l.subtitle);
    const QString subtitleText = m_sheet.subtitle.trimmed();
    page.drawText(CenteredTextX(Left, Right, subtitle.horizontalAdvance(subtitleText)),
                  rule + SubtitleGap + subtitle.ascent(), subtitleText);

    page.setFont(l.heading);
    page.drawText(Left, HeadingTop + QFontMetrics(l.heading).ascent(), m_sheet.heading);

    // The table: header row, rows, then a frame around what this page shows.
    const int columns = int(l.edges.size()) - 1;
    int y = TableTop;
    if (p.headerRow && columns > 0) {
        page.fillRect(QRect(Left, y, Right - Left, l.headerHeight), HeaderFill);
        for (int c = 0; c < columns; ++c)
            l.captions[size_t(c)]->draw(page, l.edges[size_t(c)] + CellPadX, y + CellPadY);
        y += l.headerHeight;
    }
    for (int r = p.firstRow; r < p.endRow; ++r) {
        const int height = l.rowHeights[size_t(r)];
        for (int c = 0; c < columns; ++c)
            l.rows[size_t(r)][size_t(c)]->draw(page, l.edges[size_t(c)] + CellPadX, y + CellPadY);
        y += height;
        if (r + 1 < p.endRow) {
            page.setPen(PageCanvas::pen(page, InnerPen));
            page.drawLine(Left, y, Right, y);
        }
    }
    if (p.headerRow && columns > 0) {
        page.setPen(PageCanvas::pen(page, InnerPen));
        for (int c = 1; c < columns; ++c)
            page.drawLine(l.edges[size_t(c)], TableTop, l.edges[size_t(c)], y);
        page.setPen(PageCanvas::pen(page, FramePen));
        page.drawLine(Left, TableTop + l.headerHeight, Right, TableTop + l.headerHeight);
        page.setBrush(Qt::NoBrush);
        page.drawRect(QRect(Left, TableTop, Right - Left, y - TableTop));
        y += NotesGap;
    }

    page.setPen(PageCanvas::pen(page, RulePen));
    for (int n = p.firstNote; n < p.endNote; ++n) {
        l.notes[size_t(n)]->draw(page, Left, y);
        y += l.notes[size_t(n)]->height();
    }

    // The footer of the plan pages, and the page's number when there are more.
    page.setFont(l.credit);
    const QFontMetrics credit(l.credit);
    page.drawText(CenteredTextX(Left, Right, credit.horizontalAdvance(m_sheet.credit)),
                  l.footerTop + credit.ascent(), m_sheet.credit);
    if (pageCount() > 1) {
        const QString number = QStringLiteral("Stranica %1 od %2").arg(index + 1).arg(pageCount());
        page.drawText(Right - credit.horizontalAdvance(number), l.footerTop + credit.ascent(), number);
    }
    page.drawLine(Left, l.footerTop, Right, l.footerTop);
    page.restore();
}
