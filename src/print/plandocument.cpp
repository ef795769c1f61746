#include "plandocument.h"

#include "data/records.h"
#include "data/wholefile.h"
#include "odfpackage.h"
#include "planlayout.h"
#include "planpage.h"
#include "platform/pagecanvas.h"

#include <QBuffer>
#include <QFontMetricsF>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextDocumentWriter>
#include <QTextTable>

using namespace PlanLayout;

namespace {

// The ODF writer takes margins, paddings and borders in pixels at 96 dpi
// and writes them as points; the widths of tables and columns it writes as
// the points they are given.
qreal pixels(int units)
{
    return units / qreal(UnitsPerMm) * 96 / 25.4;
}

qreal points(int units)
{
    return units / qreal(UnitsPerMm) * 72 / 25.4;
}

// A font of the page: its name and size as printed.
QTextCharFormat charFormat(const char *family, int pointSize, bool bold = false, bool italic = false)
{
    QTextCharFormat format;
    const QString name = QString::fromLatin1(family);
    format.setFontFamilies({name});
    // Qt 6.4's ODF writer names a span's font only from the older property.
    format.setProperty(QTextFormat::OldFontFamily, name);
    format.setFontPointSize(pointSize);
    format.setFontWeight(bold ? QFont::Bold : QFont::Normal);
    format.setFontItalic(italic);
    return format;
}

// The height of a line of text in a font of the page, in page units: the
// step the printed page takes from one line to the next.
int lineHeight(const char *family, int pointSize, bool bold, bool italic = false)
{
    return qRound(
        QFontMetricsF(PageCanvas::pageFont(QString::fromLatin1(family), pointSize, bold, italic)).height());
}

QTextBlockFormat blockFormat(Qt::Alignment alignment, int below = 0)
{
    QTextBlockFormat format;
    format.setAlignment(alignment);
    format.setTopMargin(0);
    format.setBottomMargin(pixels(below));
    return format;
}

// Where the printed page puts a row's text below the rule above it, and how
// far at least the row then reaches below its value's first line.
struct RowSpacing
{
    int labelTop;
    int valueTop;
    int reach;
};

RowSpacing rowSpacing(PlanRow row)
{
    switch (row) {
    case PlanRow::When:
        return {MonthRow - ColumnRuleTop, MonthRow - ColumnRuleTop, FirstRule - MonthRow};
    case PlanRow::Title:
        return {TitleRow - FirstRule, TitleRow - FirstRule, SecondRule - TitleRow};
    case PlanRow::Keywords:
        return {KeywordsRow - SecondRule, KeywordsRow - SecondRule, MinBlockHeight + SeparatorBelowBlock};
    case PlanRow::Hours:
        return {LabelBelowBlock - SeparatorBelowBlock, LabelBelowBlock - SeparatorBelowBlock,
                ColumnRuleBelowHours - LabelBelowBlock};
    default:
        return {LabelBelowBlock - SeparatorBelowBlock, BlockBelowBlock - SeparatorBelowBlock,
                MinBlockHeight + SeparatorBelowBlock};
    }
}

// Everything the pages are made of, worked out once for a run.
struct Formats
{
    Formats();

    QTextCharFormat label = charFormat(SansFamily, BodyPoints, true);
    QTextCharFormat value = charFormat(SansFamily, BodyPoints);
    QTextCharFormat boldValue = charFormat(SansFamily, BodyPoints, true);
    QTextBlockFormat labelBlock = blockFormat(Qt::AlignRight | Qt::AlignAbsolute);
    QTextBlockFormat valueBlock = blockFormat(Qt::AlignLeft | Qt::AlignAbsolute);
    QTextTableFormat table;
    QTextTableCellFormat labelCells[PlanRowCount];
    QTextTableCellFormat valueCells[PlanRowCount];
};

Formats::Formats()
{
    const int body = lineHeight(SansFamily, BodyPoints, true);

    // Between the body's edges, centred as on the printed page; the label
    // column reaches to the column rule.
    table.setAlignment(Qt::AlignHCenter);
    table.setWidth(QTextLength(QTextLength::FixedLength, points(BodyRight - BodyLeft)));
    table.setColumnWidthConstraints({QTextLength(QTextLength::FixedLength, points(ColumnRuleX - BodyLeft)),
                                     QTextLength(QTextLength::FixedLength, points(BodyRight - ColumnRuleX))});
    table.setCellSpacing(0);
    table.setBorderCollapse(true);
    // Qt 6.4's ODF writer gives every cell the table's border on all four
    // sides, whatever borders a cell has of its own; the package is then
    // given the printed table's lines in their place (planDocumentPage).
    table.setBorder(pixels(TablePen));
    table.setBorderBrush(Qt::black);
    table.setBorderStyle(QTextFrameFormat::BorderStyle_Solid);

    for (int r = 0; r < PlanRowCount; ++r) {
        const auto row = PlanRow(r);
        const RowSpacing spacing = rowSpacing(row);
        const int labelHeight = int(planRowLabel(row).size()) * body;
        labelCells[r].setVerticalAlignment(QTextCharFormat::AlignTop);
        valueCells[r].setVerticalAlignment(QTextCharFormat::AlignTop);
        labelCells[r].setTopPadding(pixels(spacing.labelTop));
        labelCells[r].setRightPadding(pixels(ColumnRuleX - LabelEdge));
        // The label's cell keeps the row as tall as on the printed page
        // however short the value; a longer value makes the row taller.
        labelCells[r].setBottomPadding(
            pixels(qMax(0, spacing.valueTop + spacing.reach - spacing.labelTop - labelHeight)));
        valueCells[r].setTopPadding(pixels(spacing.valueTop));
        valueCells[r].setLeftPadding(pixels(ValueLeft - ColumnRuleX));
        valueCells[r].setRightPadding(pixels(BodyRight - BlockRight));
        valueCells[r].setBottomPadding(pixels(row == PlanRow::Hours ? 0 : SeparatorBelowBlock));
    }
}

// Lines of text in a cell, as one paragraph: the ODF writer would make a
// cell of its own of every further paragraph.
void fillCell(QTextTableCell cell, const QStringList &lines, const QTextBlockFormat &block,
              const QTextCharFormat &format)
{
    QTextCursor cursor = cell.firstCursorPosition();
    cursor.setBlockFormat(block);
    cursor.insertText(lines.join(QChar::LineSeparator), format);
}

} // namespace

OdfPage planDocumentPage(const PlanPageTexts &texts)
{
    OdfPage page;
    page.width = PageWidth / qreal(UnitsPerMm);
    page.height = PageHeight / qreal(UnitsPerMm);
    page.top = HeaderTop / qreal(UnitsPerMm);
    page.bottom = (PageHeight - FooterBottom) / qreal(UnitsPerMm);
    page.left = HeaderLeft / qreal(UnitsPerMm);
    page.right = (PageWidth - HeaderRight) / qreal(UnitsPerMm);
    page.font = QString::fromLatin1(SansFamily);
    page.fontPoints = BodyPoints;

    // The header and the credit line stand on every page as printed: the
    // teacher over a rule, the subtitle under it; the credit line under a
    // rule at the foot. The table starts where the printed column rule does.
    const QString serif = QString::fromLatin1(SerifFamily);
    OdfParagraph teacher{planTeacherLine(texts), serif, HeaderPoints, true, false, 0, false, true};
    OdfParagraph subtitle{planSubtitleLine(texts),        serif, SubtitlePoints, false, true,
                          SubtitleGap / qreal(UnitsPerMm)};
    page.header = {teacher, subtitle};
    page.headerHeight = (ColumnRuleTop - HeaderTop) / qreal(UnitsPerMm);
    OdfParagraph credit{texts.credit, serif, CreditPoints, true, false, 0, true, false};
    page.footer = {credit};
    page.footerHeight = lineHeight(SerifFamily, CreditPoints, true) / qreal(UnitsPerMm);
    // A rule thinner than a word processor's finest line would vanish.
    page.ruleWidth = qMax(points(RulePen), 0.05);

    // The printed table's lines: under every row but the hours, and the
    // column rule between labels and values; no frame around it.
    page.tablePerPage = true;
    for (int r = 0; r < PlanRowCount; ++r) {
        const bool under = PlanRow(r) != PlanRow::Hours;
        OdfCellLines label;
        label.bottom = under;
        label.right = true;
        OdfCellLines value;
        value.bottom = under;
        page.cellLines.append({label, value});
    }
    page.lineWidth = qMax(points(TablePen), 0.05);
    return page;
}

std::unique_ptr<QTextDocument> planDocument(const QList<const tema *> &topics, const PlanDocumentStep &step)
{
    auto document = std::make_unique<QTextDocument>();
    document->setUndoRedoEnabled(false);
    const Formats f;
    QTextCursor cursor(document.get());
    // One edit: the document looks over all its tables after each edit
    // that changes one, which made a long run take quadratic time.
    QTextCursor edit(document.get());
    edit.beginEditBlock();
    // A table a page; the header and the credit line are the page's own
    // (planDocumentPage).
    for (qsizetype i = 0; i < topics.size(); ++i) {
        QTextTable *table = cursor.insertTable(PlanRowCount, 2, f.table);
        for (int r = 0; r < PlanRowCount; ++r) {
            const auto row = PlanRow(r);
            const bool bold = row == PlanRow::When || row == PlanRow::Hours;
            QTextTableCell label = table->cellAt(r, 0);
            label.setFormat(f.labelCells[r]);
            fillCell(label, planRowLabel(row), f.labelBlock, f.label);
            QTextTableCell value = table->cellAt(r, 1);
            value.setFormat(f.valueCells[r]);
            fillCell(value, planRowValue(*topics.at(i), row), f.valueBlock, bold ? f.boldValue : f.value);
        }
        cursor = table->lastCursorPosition();
        cursor.movePosition(QTextCursor::NextBlock);
        if (step && !step(i + 1))
            return nullptr;
    }
    edit.endEditBlock();
    return document;
}

QByteArray planDocumentPackage(const QList<const tema *> &topics, const PlanPageTexts &texts)
{
    const std::unique_ptr<QTextDocument> document = planDocument(topics);
    QBuffer buffer;
    buffer.open(QIODevice::WriteOnly);
    QTextDocumentWriter writer(&buffer, "odf");
    if (!writer.write(document.get()))
        return {};
    return completeOdfPackage(buffer.data(), planDocumentPage(texts));
}

QString savePlanDocument(const QString &fileName, const QList<const tema *> &topics,
                         const PlanPageTexts &texts)
{
    const QByteArray package = planDocumentPackage(topics, texts);
    if (package.isEmpty())
        return QStringLiteral("Dokument „%1“ nije moguće složiti.").arg(fileName);
    WholeFile file(fileName);
    if (!file.openForWriting())
        return file.failureMessage();
    file.write(package); // a failed write is kept, and finish() says so
    if (!file.finish())
        return file.failureMessage();
    return QString();
}
