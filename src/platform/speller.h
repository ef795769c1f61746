#pragma once

#include <QHash>
#include <QObject>
#include <QSet>
#include <QString>
#include <QStringList>

#include <memory>

namespace nuspell {
inline namespace v5 {
class Dictionary;
}
} // namespace nuspell

// Answers whether a word is known, from any thread, as things stood when it
// was taken from the speller.
class SpellLookup
{
public:
    bool isKnown(const QString &word) const;
    // The engine's own suggestions, best first; none without a dictionary.
    QStringList suggestions(const QString &word) const;

private:
    friend class Speller;
    std::shared_ptr<const nuspell::Dictionary> m_engine;
    QSet<QString> m_words; // her own and this run's ignored
};

// Croatian spelling for the whole program: the system's dictionary, read
// beside the window at start; her own word list; the words she ignores for
// this run; and whether she has spelling on. Knows words, nothing of plans.
class Speller : public QObject
{
    Q_OBJECT
public:
    // Made at the first call, which starts reading the system's dictionary
    // and her word list.
    static Speller *instance();

    // The Croatian dictionary of the system (hr_HR.aff in a hunspell or
    // myspell folder of the data folders), or empty when there is none.
    static QString systemDictionary();
    // Reads the dictionary beside the window (an empty path: none). Until it
    // has been read, spelling has none.
    void loadDictionary(const QString &affPath);
    bool isLoading() const;
    bool hasDictionary() const;

    // Whether she has spelling on; kept with the window places.
    bool isEnabled() const { return m_enabled; }
    void setEnabled(bool enabled);
    // On, and a dictionary to mark words with.
    bool isActive() const { return m_enabled && hasDictionary(); }

    // The dictionary, her own list or this run's ignored words hold it.
    // Without a dictionary every word is known.
    bool isKnown(const QString &word);
    SpellLookup lookup() const;
    // The engine's own suggestions, best first.
    QStringList engineSuggestions(const QString &word) const;
    // Counts every change(): what was worked out from the answers of an
    // earlier one is out of date.
    quint64 revision() const { return m_revision; }

    // Her own word list: a file in her config folder, one word a line.
    static QString wordListFile();
    // The word is known from now on and at every later start; false (and
    // `error` says why) when the list could not be written, the word is then
    // known for this run only.
    bool addWord(const QString &word, QString *error = nullptr);
    // Known until the program ends.
    void ignoreWord(const QString &word);
    // As a new start: forgets the ignored words, reads her list again.
    void newRun();

signals:
    // What counts as known, or whether words are marked, has changed.
    void changed();

private:
    Speller();
    void readWordList();
    void dictionaryRead(quint64 generation, std::shared_ptr<const nuspell::Dictionary> engine);
    // Drops the answers kept so far and tells everyone.
    void changedWords();

    std::shared_ptr<const nuspell::Dictionary> m_engine;
    quint64 m_generation = 0;
    quint64 m_revision = 0;
    bool m_loading = false;
    bool m_enabled = true;
    QSet<QString> m_ownWords;
    QSet<QString> m_ignored;
    QHash<QString, bool> m_cache;
};
