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
// values, a list's entries one per line) and the credit line of the printed
// page, in its fonts and sizes. What the user typed is written as text,
// never read as markup.

// Told after each topic how many are done; answers false to stop.
using PlanDocumentStep = std::function<bool(qsizetype done)>;

// The pages as a text document, each topic's page starting a new sheet;
// nothing when `step` stopped it.
std::unique_ptr<QTextDocument> planDocument(const QList<const tema *> &topics, const PlanPageTexts &texts,
                                            const PlanDocumentStep &step = {});

// The document's sheet: A4 portrait, margins where the printed page's
// header and footer are.
OdfPage planDocumentPage();

// The document as an .odt package; nothing if it could not be made.
QByteArray planDocumentPackage(const QList<const tema *> &topics, const PlanPageTexts &texts);

// Writes the package to `fileName`, replacing the file only once the whole
// document is written. Returns what went wrong, or nothing.
QString savePlanDocument(const QString &fileName, const QList<const tema *> &topics,
                         const PlanPageTexts &texts);
