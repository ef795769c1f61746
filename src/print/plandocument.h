#pragma once

#include <QByteArray>
#include <QList>
#include <QString>

#include <functional>
#include <memory>

class QTextDocument;
struct OdfPage;
struct PlanPageTexts;
struct tema;

// Plan pages as an editable OpenDocument text (.odt) for a word processor:
// one topic per A4 portrait page, with the header, the table (labels and
// values, a list's entries one per line, its lines) and the credit line of
// the printed page, in its fonts and sizes; header and credit line are the
// document's page header and footer. What the user typed is written as text,
// never read as markup.

// Told after each topic how many are done; answers false to stop.
using PlanDocumentStep = std::function<bool(qsizetype done)>;

// The pages' tables as a text document, a table for each topic; nothing
// when `step` stopped it. (Header, credit line and a page for each table
// come with the package: planDocumentPage.)
std::unique_ptr<QTextDocument> planDocument(const QList<const tema *> &topics,
                                            const PlanDocumentStep &step = {});

// The document's sheet: A4 portrait, the printed page's header and credit
// line as the page header and footer, and the printed table's lines.
OdfPage planDocumentPage(const PlanPageTexts &texts);

// The document as an .odt package; nothing if it could not be made.
QByteArray planDocumentPackage(const QList<const tema *> &topics, const PlanPageTexts &texts);

// Writes the package to `fileName`, replacing the file only once the whole
// document is written. Returns what went wrong, or nothing.
QString savePlanDocument(const QString &fileName, const QList<const tema *> &topics,
                         const PlanPageTexts &texts);
