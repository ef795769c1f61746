/*
 * Finds the words of a text that the shared speller marks as unknown, and builds the menu that
 * corrects one of them. marks filters a text's words through the speller's isKnown, and
 * markedWordAt searches those marks for the one at a position. The lookup overload of suggestions
 * drops engine suggestions the data file cannot hold, then merges them with the restored forms.
 * The one-argument overload caches those results per word and clears the cache when the speller's
 * revision moves on. addMenuEntries puts the suggestions, the add and ignore actions and
 * separators in front of the menu's existing entries.
 */
#include "spelling.h"

#include "data/storabletext.h"
#include "platform/boxes.h"
#include "platform/speller.h"

#include <QAction>
#include <QApplication>
#include <QHash>
#include <QMenu>

namespace Spelling {

QList<SpellWord> marks(QStringView text)
{
    Speller *speller = Speller::instance();
    if (!speller->isActive())
        return {};
    // The speller judges each word through isKnown; unknownWords decides how the text is split
    // into words.
    return unknownWords(text, [speller](const QString &word) { return speller->isKnown(word); });
}

bool markedWordAt(QStringView text, qsizetype position, SpellWord *word)
{
    // The marks are worked out again from the text on every call.
    for (const SpellWord &w : marks(text)) {
        // Both ends count, so a cursor just before or just after the word finds it.
        if (w.start <= position && position <= w.end()) {
            if (word)
                *word = w;
            return true;
        }
    }
    return false;
}

QStringList suggestions(const SpellLookup &lookup, const QString &word)
{
    const KnownWord known = [&lookup](const QString &w) { return lookup.isKnown(w); };
    // Only what the data file can hold is offered.
    QStringList engine = lookup.suggestions(word);
    // Any suggestion for which storableTextProblem reports a problem as a single line is removed.
    engine.removeIf([](const QString &s) { return !storableTextProblem(s, TextLines::One).isEmpty(); });
    return spellingSuggestions(word, restoredForms(word, known), engine);
}

QStringList suggestions(const QString &word)
{
    // The engine takes a good tenth of a second for a word; a menu opened
    // on it again has them at once.
    static QHash<QString, QStringList> kept;
    static quint64 keptAt = 0;
    Speller *speller = Speller::instance();
    // Any change of revision empties the cache, so a cached list is never older than the speller
    // state it came from.
    if (keptAt != speller->revision()) {
        kept.clear();
        keptAt = speller->revision();
    }
    const auto it = kept.constFind(word);
    if (it != kept.constEnd())
        return *it;
    const QStringList found = suggestions(speller->lookup(), word);
    kept.insert(word, found);
    return found;
}

void addMenuEntries(QMenu *menu, const QString &word, const std::function<void(const QString &)> &replace)
{
    // This is null for an empty menu, and insertAction then appends, so the entries still come out
    // in order.
    QAction *before = menu->actions().value(0);
    const QStringList offered = suggestions(word);
    QFont bold = menu->font();
    bold.setBold(true);
    for (const QString &suggestion : offered) {
        // A single & is doubled so that Qt does not read it as a mnemonic marker.
        auto *action = new QAction(QString(suggestion).replace(u'&', QStringLiteral("&&")), menu);
        action->setFont(bold);
        // The menu is the context object, so the connection ends when the menu is destroyed.
        QObject::connect(action, &QAction::triggered, menu, [replace, suggestion]() { replace(suggestion); });
        menu->insertAction(before, action);
    }
    if (offered.isEmpty()) {
        auto *none = new QAction(QStringLiteral("(nema prijedloga)"), menu);
        none->setEnabled(false);
        menu->insertAction(before, none);
    }
    menu->insertSeparator(before);
    auto *add = new QAction(QStringLiteral("Dodaj u rječnik"), menu);
    QObject::connect(add, &QAction::triggered, menu, [word]() {
        QString error;
        if (!Speller::instance()->addWord(word, &error))
            Boxes::error(QApplication::activeWindow(),
                         QStringLiteral("Riječ „%1” nije spremljena u vaš rječnik (%2): %3\n\nDo izlaska iz "
                                        "programa ipak se ne označava.")
                             .arg(word, Speller::wordListFile(), error));
    });
    menu->insertAction(before, add);
    auto *ignore = new QAction(QStringLiteral("Zanemari"), menu);
    QObject::connect(ignore, &QAction::triggered, menu, [word]() { Speller::instance()->ignoreWord(word); });
    menu->insertAction(before, ignore);
    // The closing separator is only added when the menu has entries of its own to separate from.
    if (before)
        menu->insertSeparator(before);
}

} // namespace Spelling
