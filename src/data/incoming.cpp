/*
 * Checks values coming from another plan before they are copied: a length limit first, then the
 * storable-text rules on the Unicode form, each problem given as a Croatian phrase starting in
 * lower case. incomingTopicProblem() runs that check over seven of a topic's fields in a fixed
 * order and names the first that fails; quotedValue() shortens a value for messages.
 */
#include "incoming.h"

#include "records.h"
#include "win1250.h"

#include <QLocale>

namespace {

QString lowerFirst(QString text)
{
    if (!text.isEmpty())
        text[0] = text[0].toLower();
    return text;
}

} // namespace

QString incomingValueProblem(const QByteArray &value, TextLines lines, ValueSource source)
{
    // Before anything else: a value of many megabytes is not even turned
    // into text.
    const qsizetype longest = lines == TextLines::One ? kLongestIncomingLine : kLongestIncomingText;
    // Windows-1250 uses one byte per character, so the byte count is the character count; values
    // of this plan skip the limit.
    if (source == ValueSource::OtherFile && value.size() > longest)
        return QStringLiteral("ima %1 znakova, a može ih imati najviše %2.")
            .arg(QLocale(QLocale::Croatian).toString(value.size()),
                 QLocale(QLocale::Croatian).toString(longest));
    const QString text = Win1250::toUnicode(value);
    // The text is first checked as many lines, so a One-line failure left after that pass is
    // reported as extra lines alone.
    if (const QString problem = storableTextProblem(text, TextLines::Many); !problem.isEmpty())
        return lowerFirst(problem);
    if (lines == TextLines::One && !storableTextProblem(text, TextLines::One).isEmpty())
        return QStringLiteral("ima više redaka, a smije imati samo jedan.");
    return {};
}

QString incomingTopicProblem(const tema &topic, ValueSource source)
{
    const struct
    {
        const char *name;
        // A reference, bound to the topic's own field or to the list's text.
        const QByteArray &value;
        TextLines lines;
    } values[] = {
        {"naslov", topic.Naziv, TextLines::One},
        {"predmet", topic.Predmet, TextLines::One},
        {"ključne riječi", topic.Keywords.text(), TextLines::Many},
        {"aktivnosti", topic.Aktivnosti.text(), TextLines::Many},
        {"korelacija", topic.Korelacija.text(), TextLines::Many},
        {"cjelina", topic.Cjelina.text(), TextLines::Many},
        {"broj sati", topic.BrSati, TextLines::One},
    };
    for (const auto &v : values)
        if (const QString problem = incomingValueProblem(v.value, v.lines, source); !problem.isEmpty())
            return QString::fromUtf8(v.name) + QStringLiteral(": ") + problem;
    return {};
}

QString quotedValue(const QByteArray &value)
{
    constexpr qsizetype kShown = 60;
    // Up to 60 bytes are quoted whole; longer values show their first 60 and an ellipsis inside
    // the quotes.
    if (value.size() <= kShown)
        return QStringLiteral("„%1“").arg(Win1250::toUnicode(value));
    return QStringLiteral("„%1…“").arg(Win1250::toUnicode(value.left(kShown)));
}
