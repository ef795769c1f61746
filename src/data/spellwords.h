#pragma once

#include <QList>
#include <QString>
#include <QStringList>
#include <QStringView>

#include <functional>

// The words of a text as spelling sees them, which of them are checked, and
// the forms of a word typed without the marks on its letters. Plain
// functions: the dictionary comes in as `known`.

// Where a word lies in its text.
struct SpellWord
{
    qsizetype start = 0;
    qsizetype length = 0;

    qsizetype end() const { return start + length; }
    bool operator==(const SpellWord &other) const = default;
};

// Asks the dictionary (and her own words) about one word.
using KnownWord = std::function<bool(const QString &word)>;

// Every run of letters and digits, an apostrophe between two letters
// included; hyphens, dots and all other marks part words.
QList<SpellWord> spellWords(QStringView text);

// Whether a word is looked up at all: numbers, words holding a digit, Roman
// numerals, abbreviations in capitals and single letters are not.
bool isSpellChecked(QStringView word);

// The words of a text that the dictionary does not know, among those looked
// up. Common abbreviations written with their dot ("npr.", "tj.") and the
// ending hyphened onto a capital abbreviation or a number ("PDF-om", "5-ica")
// count as known.
QList<SpellWord> unknownWords(QStringView text, const KnownWord &known);

// The word with the marks on its letters restored, for text typed without
// them: c as č or ć, s as š, z as ž (so dz as dž), d as đ, dj as đ. Fewest
// changes first; a word of very many such letters gets only some of its
// forms. The word itself is not among them.
QStringList diacriticForms(const QString &word);

// Those of diacriticForms() that the dictionary knows, at most `max`.
QStringList restoredForms(const QString &word, const KnownWord &known, int max = 5);

// What a misspelt word's menu offers: its restored forms first, then the
// engine's own suggestions, each once, at most `max`.
QStringList spellingSuggestions(const QString &word, const QStringList &restored, const QStringList &engine,
                                int max = 5);

// The text with every whole word `word` (as spellWords() finds words, letter
// case counting) replaced; `count` gets how many were.
QString replaceWord(const QString &text, const QString &word, const QString &replacement,
                    int *count = nullptr);
