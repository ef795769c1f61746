#pragma once

// The plan page's frame, written once: every distance of the page in whole
// millimetres, as page units (hundredths of a millimetre from the sheet's
// top-left corner, y downwards).
namespace PlanLayout {

constexpr int UnitsPerMm = 100;
constexpr int mm(int millimetres)
{
    return millimetres * UnitsPerMm;
}

// A4 portrait.
constexpr int PageWidth = mm(210);
constexpr int PageHeight = mm(297);

// Header: the sheet less 20 mm left and right and 10 mm at the top.
constexpr int HeaderLeft = mm(20);
constexpr int HeaderRight = PageWidth - mm(20);
constexpr int HeaderTop = mm(10);
// The subtitle stands this far below the header rule.
constexpr int SubtitleGap = mm(1);

// Footer: the sheet less 20 mm left, right and at the bottom; the credit
// line's cell ends at its bottom.
constexpr int FooterLeft = mm(20);
constexpr int FooterRight = PageWidth - mm(20);
constexpr int FooterBottom = PageHeight - mm(20);

// Body: the sheet less 30 mm left and right and 20 mm at the top.
constexpr int BodyLeft = mm(30);
constexpr int BodyRight = PageWidth - mm(30);
constexpr int BodyTop = mm(20);
// Labels are right-aligned against this edge; values start a little right of it.
constexpr int LabelEdge = BodyLeft + mm(44);
constexpr int ValueLeft = LabelEdge + mm(5);
// The right edge of the wrapped text blocks.
constexpr int BlockRight = BodyRight - mm(4);
// The rule between labels and values, from a little above the first label
// to below the hours row.
constexpr int ColumnRuleX = BodyLeft + mm(46);
constexpr int ColumnRuleTop = BodyTop + mm(25);
constexpr int ColumnRuleBelowHours = mm(15);

// The fixed rows at the top of the table.
constexpr int MonthRow = BodyTop + mm(28);
constexpr int FirstRule = BodyTop + mm(45);
constexpr int TitleRow = BodyTop + mm(48);
constexpr int SecondRule = BodyTop + mm(65);
constexpr int KeywordsRow = BodyTop + mm(68);

// The rows of text blocks: a block is never shorter than this; the
// separator runs below the block's bottom, the next label and the next
// block start below it.
constexpr int MinBlockHeight = mm(16);
constexpr int SeparatorBelowBlock = mm(1);
constexpr int LabelBelowBlock = mm(5);
constexpr int BlockBelowBlock = mm(4);

// A topic too long for one sheet goes on to further sheets: their table
// starts with a rule here, where the first sheet's column rule starts.
constexpr int ContinuedTableTop = ColumnRuleTop;

// Pen widths in page units: table lines, header and footer rules.
constexpr int TablePen = 2;
constexpr int RulePen = 1;

// The page's two typefaces; where they are not installed, the platform's
// stand-ins take their place.
inline constexpr char SerifFamily[] = "Times New Roman";
inline constexpr char SansFamily[] = "Verdana";

// Font sizes in points.
constexpr int HeaderPoints = 12;
constexpr int SubtitlePoints = 8;
constexpr int CreditPoints = 8;
constexpr int BodyPoints = 12;

} // namespace PlanLayout
