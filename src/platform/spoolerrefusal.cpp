/*
 * Turns a print spooler refusal into a Croatian message for the user. A paper shortage is checked
 * first, in both the printer's state reasons and the spooler's words; then a few IPP status groups
 * get their own explanation; any other refusal quotes the spooler's words, or says none were
 * given.
 */
#include "spoolerrefusal.h"

#include <QRegularExpression>
#include <QStringList>

#include <cups/ipp.h>

namespace {

// "media-empty", "media-empty-error", "media-needed-warning", ...: the
// printer says it has no paper.
bool outOfPaper(const QString &text)
{
    // The hyphen is not a word character, so "media-empty-error" and "media-needed-warning" match,
    // while "media-emptyish" does not.
    static const QRegularExpression paper(QStringLiteral("\\bmedia-(empty|needed)\\b"));
    return paper.match(text).hasMatch();
}

} // namespace

QString spoolerRefusal(int status, const QString &words, const QString &printerReasons)
{
    // Checked before the status, so a paper shortage wins whatever status came with it.
    if (outOfPaper(printerReasons) || outOfPaper(words))
        return QStringLiteral("U pisaču nema papira. Umetnite papir pa pokušajte ponovno.");
    switch (status) {
    case IPP_STATUS_ERROR_NOT_ACCEPTING_JOBS:
        return QStringLiteral("Pisač trenutačno ne prima poslove: u postavkama pisača na ovom računalu "
                              "primanje poslova je isključeno. Kad se ono ponovno uključi, pokušajte "
                              "ponovno.");
    case IPP_STATUS_ERROR_NOT_FOUND:
    case IPP_STATUS_ERROR_GONE:
        return QStringLiteral("Sustav za ispis ne poznaje taj pisač: možda je u međuvremenu uklonjen ili "
                              "preimenovan. Provjerite je li još instaliran ili odaberite drugi pisač.");
    case IPP_STATUS_ERROR_FORBIDDEN:
    case IPP_STATUS_ERROR_NOT_AUTHENTICATED:
    case IPP_STATUS_ERROR_NOT_AUTHORIZED:
    case IPP_STATUS_ERROR_CUPS_AUTHENTICATION_CANCELED:
        return QStringLiteral("Nemate dopuštenje za ispis na tom pisaču. Dopuštenje može dati "
                              "administrator ovog računala.");
    default:
        break;
    }
    // A message of only whitespace counts as none.
    const QString said = words.trimmed();
    if (said.isEmpty())
        return QStringLiteral("Sustav za ispis nije rekao zašto.");
    return QStringLiteral("Sustav za ispis javlja: %1").arg(said);
}
