#pragma once

#include <QByteArray>
#include <QString>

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
//
// Returns the new package, or nothing when `package` is not a ZIP archive of
// the kind QTextDocumentWriter writes (one disk, no ZIP64, no encryption,
// parts stored or deflated) or has no content.xml.
QByteArray completeOdfPackage(const QByteArray &package, const OdfPage &page);
