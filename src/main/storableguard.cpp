/*
 * Builds the input guard for stored-value fields: each edit is checked by storableChangeProblem,
 * and one-line fields go through joinedLines.
 */
#include "storableguard.h"

#include "data/storabletext.h"

TextGuard storableTextGuard()
{
    TextGuard guard;
    guard.problem = [](const QString &given, const QString &edited, bool oneLine) {
        return storableChangeProblem(given, edited, oneLine ? TextLines::One : TextLines::Many);
    };
    guard.oneLine = joinedLines;
    return guard;
}
