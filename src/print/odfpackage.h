#pragma once

#include <QByteArray>
#include <QList>
#include <QString>

#include <functional>

// A paragraph of the page header or footer, the same on every page: centred
// text in one font, with a rule across the paragraph's width above or below
// it where asked.
struct OdfParagraph
{
    QString text;
    QString font;
    qreal points = 12;
    bool bold = false;
    bool italic = false;
    qreal spaceAbove = 0; // mm
    bool ruleAbove = false;
    bool ruleBelow = false;
};

// Which sides of a table cell have a line.
struct OdfCellLines
{
    bool top = false;
    bool bottom = false;
    bool left = false;
    bool right = false;
};

// The sheet of an OpenDocument text and its margins, in millimetres, and
// the font of text that names none: an empty paragraph, and what is typed
// into it.
struct OdfPage
{
    qreal width = 0;
    qreal height = 0;
    qreal top = 0;
    qreal bottom = 0;
    qreal left = 0;
    qreal right = 0;
    QString font;
    qreal fontPoints = 12;

    // The page header, from the top margin down `headerHeight` mm to the
    // body, and the footer, `footerHeight` mm above the bottom margin. The
    // rules are `ruleWidth` points wide.
    QList<OdfParagraph> header;
    qreal headerHeight = 0;
    QList<OdfParagraph> footer;
    qreal footerHeight = 0;
    qreal ruleWidth = 0.5;

    // Tables, one a page: when set, every table after the first starts a new
    // page, and the empty paragraphs the writer puts before and between them
    // go.
    bool tablePerPage = false;
    // The lines of every table's cells by row and column ([row][column]),
    // `lineWidth` points wide, in place of the writer's frame around every
    // cell; empty: the writer's own.
    QList<QList<OdfCellLines>> cellLines;
    qreal lineWidth = 0.5;
};

// Completes the OpenDocument text that QTextDocumentWriter (Qt 6.4) writes,
// in the two places where a word processor would otherwise lay it out
// wrongly; every other part of the package stays as it was.
// - It has no page: without a page style a word processor uses its own
//   default paper (Letter in some countries) and margins, and an empty
//   paragraph its own default font. A styles.xml with the page style that
//   every page follows and a default font is added to the package and its
//   manifest.
// - It writes a line break inside a paragraph (QChar::LineSeparator) with a
//   tab in front of it. That tab pushes a right-aligned line away from its
//   edge, and where it no longer fits on its line it makes an empty line.
//   And it indents its XML also inside paragraphs, where the indentation
//   reads as a blank. content.xml gets the breaks without the tabs, and no
//   indentation.
// - Where `page` asks for them: the page header and footer, a table per
//   page, and the lines of the tables' cells as given (the writer frames
//   every cell on all four sides, whatever borders the cell has).
//
// Returns the new package, or nothing when `package` is not a ZIP archive of
// the kind QTextDocumentWriter writes (one disk, no ZIP64, no encryption,
// parts stored or deflated) or has no content.xml; nothing either when
// `stop` answers true between two of the steps.
QByteArray completeOdfPackage(const QByteArray &package, const OdfPage &page,
                              const std::function<bool()> &stop = {});
