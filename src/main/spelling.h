#pragma once

#include "data/spellwords.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <functional>

class QLineEdit;
class QMenu;
class QPlainTextEdit;
class SpellLookup;

// Spelling where she writes: the words marked, what is suggested for them,
// and the editors that mark them as she types.
namespace Spelling {

// The words of a text marked as spelt wrong; none while spelling is off or
// has no dictionary.
QList<SpellWord> marks(QStringView text);
// The marked word at a cursor position of the text (its ends included).
bool markedWordAt(QStringView text, qsizetype position, SpellWord *word);

// What the menu of a misspelt word offers: the word with č ć š ž đ restored
// first, then the engine's suggestions, at most five.
QStringList suggestions(const QString &word);
// The same from any thread.
QStringList suggestions(const SpellLookup &lookup, const QString &word);

// Puts in front of a menu's entries: the suggestions (choosing one calls
// `replace` with it), "Dodaj u rječnik", "Zanemari" and a separator.
void addMenuEntries(QMenu *menu, const QString &word, const std::function<void(const QString &)> &replace);

// Marks an editor's misspelt words with a red wavy line, in the text already
// there and as she types (a word is marked once she has typed past it), and
// begins its context menu with the entries above when it opens on a marked
// word. Follows the speller as words are added and spelling is switched.
void attach(QLineEdit *edit);
void attach(QPlainTextEdit *edit);

} // namespace Spelling
