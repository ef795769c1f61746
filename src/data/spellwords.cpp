/*
 * Splits text into words, decides which of them are looked up, finds the unknown ones and proposes
 * forms with restored diacritics. spellWords is the single tokenizer: unknownWords and replaceWord
 * both walk its spans, so changing what counts as a word changes checking and replacing alike.
 * diacriticForms enumerates combinations of per-position changes, fewest first, capped at
 * kMaxForms; restoredForms filters them through the dictionary callback and spellingSuggestions
 * puts them ahead of the engine's list.
 */
#include "spellwords.h"

#include <QSet>

namespace {

bool isWordChar(QChar c)
{
    return c.isLetterOrNumber() || c.isMark();
}

bool isApostrophe(QChar c)
{
    return c == u'\'' || c == u'\u2019';
}

// Abbreviations a plan is full of that the dictionary lacks; they count
// only with their dot.
bool isCommonAbbreviation(QStringView word)
{
    static const QSet<QString> abbreviations = {
        QStringLiteral("npr"),   QStringLiteral("tj"),   QStringLiteral("itd"),  QStringLiteral("tzv"),
        QStringLiteral("sl"),    QStringLiteral("br"),   QStringLiteral("dr"),   QStringLiteral("prof"),
        QStringLiteral("sv"),    QStringLiteral("st"),   QStringLiteral("ul"),   QStringLiteral("usp"),
        QStringLiteral("odn"),   QStringLiteral("pr"),   QStringLiteral("kr"),   QStringLiteral("zad"),
        QStringLiteral("vj"),    QStringLiteral("mr"),   QStringLiteral("sc"),   QStringLiteral("dipl"),
        QStringLiteral("ing"),   QStringLiteral("mag"),  QStringLiteral("ur"),   QStringLiteral("min"),
        QStringLiteral("hrv"),   QStringLiteral("engl"), QStringLiteral("njem"), QStringLiteral("lat"),
        QStringLiteral("geogr"), QStringLiteral("pov"),  QStringLiteral("gl"),   QStringLiteral("pogl"),
    };
    // Lower-cased first, so "Npr." and "NPR." count as well as "npr.".
    return abbreviations.contains(word.toString().toLower());
}

bool hasDigit(QStringView word)
{
    for (QChar c : word)
        if (c.isNumber())
            return true;
    return false;
}

bool hasLowercase(QStringView word)
{
    for (QChar c : word)
        if (c.isLower())
            return true;
    return false;
}

// i, v and x only: "ii", "iv", "xii" in a numbered list, never "civil".
bool isLowercaseRomanNumeral(QStringView word)
{
    qsizetype i = 0;
    const auto count = [&](QChar c, int most) {
        int n = 0;
        while (i < word.size() && word[i] == c && n < most) {
            ++i;
            ++n;
        }
        return n;
    };
    // Up to three x, then either a whole "ix" or "iv", or an optional v and up to three i; the
    // word passes only if that consumes it all: "xiv" reaches 3 of 3, "civil" stops at 0.
    count(u'x', 3);
    if (word.mid(i).startsWith(u"ix") || word.mid(i).startsWith(u"iv")) {
        i += 2;
    } else {
        count(u'v', 1);
        count(u'i', 3);
    }
    // Without the emptiness test an empty word would pass, as 0 == 0.
    return !word.isEmpty() && i == word.size();
}

// What a letter typed without its mark may have been.
QStringList markedLetters(QChar c)
{
    switch (c.toLower().unicode()) {
    case u'c':
        return {QStringLiteral("č"), QStringLiteral("ć")};
    case u's':
        return {QStringLiteral("š")};
    case u'z':
        return {QStringLiteral("ž")};
    case u'd':
        return {QStringLiteral("đ")};
    default:
        return {};
    }
}

// A replacement of `take` characters at `pos` by `with`; take is 2 only for dj.
struct Change
{
    qsizetype pos;
    qsizetype take;
    QString with;
};

// The changes one place of the word may take; none of them or one.
struct Place
{
    QList<Change> changes;
};

// A word has only so many forms worth asking the dictionary about.
constexpr int kMaxForms = 2000;

// Appends every form that applies exactly changesLeft changes, at most one per place and at places
// in increasing order from `from`; `chosen` holds the picks so far and points into `places`, which
// must not change meanwhile.
void addForms(const QString &word, const QList<Place> &places, qsizetype from, int changesLeft,
              QList<const Change *> &chosen, QStringList &forms)
{
    if (forms.size() >= kMaxForms)
        return;
    if (changesLeft == 0) {
        QString form = word;
        // From the end, so the places before stay where they were.
        for (auto it = chosen.crbegin(); it != chosen.crend(); ++it)
            form.replace((*it)->pos, (*it)->take, (*it)->with);
        forms << form;
        return;
    }
    // The bound leaves enough places after p for the remaining picks, so no branch ends short.
    for (qsizetype p = from; p + changesLeft <= places.size(); ++p) {
        for (const Change &change : places[p].changes) {
            chosen.append(&change);
            addForms(word, places, p + 1, changesLeft - 1, chosen, forms);
            chosen.removeLast();
            if (forms.size() >= kMaxForms)
                return;
        }
    }
}

} // namespace

QList<SpellWord> spellWords(QStringView text)
{
    QList<SpellWord> words;
    qsizetype i = 0;
    const qsizetype n = text.size();
    while (i < n) {
        if (!isWordChar(text[i])) {
            ++i;
            continue;
        }
        const qsizetype start = i;
        while (i < n) {
            if (isWordChar(text[i])) {
                ++i;
            } else if (isApostrophe(text[i]) && i + 1 < n && text[i - 1].isLetter() &&
                       text[i + 1].isLetter()) {
                ++i;
            } else {
                break;
            }
        }
        words.append({start, i - start});
    }
    return words;
}

bool isSpellChecked(QStringView word)
{
    int letters = 0;
    for (QChar c : word) {
        if (c.isNumber())
            return false;
        if (c.isLetter())
            ++letters;
    }
    if (letters < 2)
        return false;
    // Capitals only: an abbreviation or a Roman numeral.
    if (!hasLowercase(word))
        return false;
    return !isLowercaseRomanNumeral(word);
}

QList<SpellWord> unknownWords(QStringView text, const KnownWord &known)
{
    const QList<SpellWord> words = spellWords(text);
    QList<SpellWord> unknown;
    for (qsizetype i = 0; i < words.size(); ++i) {
        const SpellWord &w = words[i];
        const QStringView word = text.mid(w.start, w.length);
        if (!isSpellChecked(word))
            continue;
        // "PDF-om", "5-ica": an ending on something that is not a word.
        if (i > 0 && words[i - 1].end() == w.start - 1 && text[w.start - 1] == u'-') {
            const QStringView before = text.mid(words[i - 1].start, words[i - 1].length);
            if (hasDigit(before) || (before.size() > 1 && !hasLowercase(before)))
                continue;
        }
        // The dot is looked for in the text, not in the word, since spellWords never includes it.
        if (w.end() < text.size() && text[w.end()] == u'.' && isCommonAbbreviation(word))
            continue;
        if (!known(word.toString()))
            unknown.append(w);
    }
    return unknown;
}

QStringList diacriticForms(const QString &word)
{
    QList<Place> places;
    for (qsizetype i = 0; i < word.size(); ++i) {
        Place place;
        const QChar c = word[i];
        const bool upper = c.isUpper();
        // Case follows the typed letter, so "C" offers "Č" and "Ć".
        for (QString letter : markedLetters(c))
            place.changes.append({i, 1, upper ? letter.toUpper() : letter});
        // A d before j gets a second change that replaces both letters with đ; the j has no change
        // of its own, so the two never collide.
        if (c.toLower() == u'd' && i + 1 < word.size() && word[i + 1].toLower() == u'j')
            place.changes.append({i, 2, upper ? QStringLiteral("Đ") : QStringLiteral("đ")});
        if (!place.changes.isEmpty())
            places.append(place);
    }
    QStringList forms;
    QList<const Change *> chosen;
    // Fewest changes first: for "cas" the places are c and s, giving "čas", "ćas", "caš", then
    // "čaš", "ćaš".
    for (int changes = 1; changes <= places.size() && forms.size() < kMaxForms; ++changes)
        addForms(word, places, 0, changes, chosen, forms);
    return forms;
}

QStringList restoredForms(const QString &word, const KnownWord &known, int max)
{
    QStringList found;
    for (const QString &form : diacriticForms(word)) {
        // The cap is checked before each lookup, so no dictionary calls are made once `max` forms
        // are found.
        if (found.size() >= max)
            break;
        if (!found.contains(form) && known(form))
            found << form;
    }
    return found;
}

QStringList spellingSuggestions(const QString &word, const QStringList &restored, const QStringList &engine,
                                int max)
{
    QStringList out;
    for (const QStringList *list : {&restored, &engine})
        for (const QString &s : *list) {
            if (out.size() >= max)
                return out;
            // Empty entries, the misspelt word itself and repeats are dropped, so a restored form
            // takes precedence over the same engine suggestion.
            if (!s.isEmpty() && s != word && !out.contains(s))
                out << s;
        }
    return out;
}

QString replaceWord(const QString &text, const QString &word, const QString &replacement, int *count)
{
    QString out;
    qsizetype last = 0;
    int replaced = 0;
    for (const SpellWord &w : spellWords(text)) {
        // Whole word spans are compared with case, so "rad" matches neither "Rad" nor the start of
        // "radovi".
        if (QStringView(text).mid(w.start, w.length) != word)
            continue;
        out += QStringView(text).mid(last, w.start - last);
        out += replacement;
        last = w.end();
        ++replaced;
    }
    if (count)
        *count = replaced;
    if (replaced == 0)
        return text;
    out += QStringView(text).mid(last);
    return out;
}
