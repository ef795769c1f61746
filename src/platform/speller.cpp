/*
 * Holds the program's Croatian spelling answers: a nuspell dictionary read on a worker thread, the
 * user's word list file, the words ignored this run and an on/off setting kept in the
 * window-places settings file. Every change to what counts as known goes through changedWords,
 * which empties the per-word answer cache, raises the revision and emits changed. Dictionary loads
 * are numbered, so only the newest finished read installs its engine. lookup() copies the engine
 * pointer and the word sets, so the answers it gives stay as they were when it was taken.
 */
#include "speller.h"

#include "windowplace.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QFutureWatcher>
#include <QSettings>
#include <QStandardPaths>
#include <QtConcurrent/QtConcurrentRun>

#include <nuspell/dictionary.hxx>

namespace {

const QString kEnabledKey = QStringLiteral("Spelling/enabled");

using Engine = std::shared_ptr<const nuspell::Dictionary>;

// Runs on a worker thread through QtConcurrent::run; a null engine is the result on any
// std::exception.
Engine readDictionary(const QString &affPath)
{
    try {
        auto engine = std::make_shared<nuspell::Dictionary>();
        engine->load_aff_dic(std::filesystem::path(affPath.toStdString()));
        return engine;
    } catch (const std::exception &) {
        // A damaged or unreadable dictionary is as good as none.
        return {};
    }
}

// Her own words count as the dictionary's do: also with a capital first
// letter, at the start of a sentence.
bool inWords(const QSet<QString> &words, const QString &word)
{
    if (words.contains(word))
        return true;
    // Example: "Učilo" is not in the set but "učilo" is, so the capitalised form counts as known.
    return !word.isEmpty() && word[0].isUpper() && words.contains(word[0].toLower() + word.mid(1));
}

bool knownIn(const Engine &engine, const QSet<QString> &words, const QString &word)
{
    // With no engine, while loading or with no dictionary, nothing is ever marked.
    if (!engine)
        return true;
    return inWords(words, word) || engine->spell(word.toStdString());
}

QSettings openSettings()
{
    return QSettings(WindowPlace::settingsFile(), QSettings::IniFormat);
}

} // namespace

bool SpellLookup::isKnown(const QString &word) const
{
    return knownIn(m_engine, m_words, word);
}

QStringList SpellLookup::suggestions(const QString &word) const
{
    QStringList out;
    if (!m_engine)
        return out;
    std::vector<std::string> suggestions;
    m_engine->suggest(word.toStdString(), suggestions);
    for (const std::string &s : suggestions)
        out << QString::fromStdString(s);
    return out;
}

Speller *Speller::instance()
{
    // Made once, on the first call; parented to the application object so it is deleted with it.
    static Speller *speller = [] {
        auto *s = new Speller;
        // Goes with the application, after its windows.
        s->setParent(QCoreApplication::instance());
        return s;
    }();
    return speller;
}

Speller::Speller()
{
    m_enabled = openSettings().value(kEnabledKey, true).toBool();
    readWordList();
    loadDictionary(systemDictionary());
}

QString Speller::systemDictionary()
{
    // hunspell is tried before myspell; an .aff file counts only with its .dic beside it, and
    // chopped(4) drops ".aff".
    for (const QString &folder : {QStringLiteral("hunspell"), QStringLiteral("myspell")}) {
        const QString path = QStandardPaths::locate(QStandardPaths::GenericDataLocation,
                                                    folder + QStringLiteral("/hr_HR.aff"));
        if (!path.isEmpty() && QFileInfo::exists(path.chopped(4) + QStringLiteral(".dic")))
            return path;
    }
    return {};
}

void Speller::loadDictionary(const QString &affPath)
{
    // The lambda below keeps this number, so a read that finishes after a newer load began is
    // dropped in dictionaryRead.
    const quint64 generation = ++m_generation;
    const bool had = hasDictionary();
    // The old engine goes at once, so every word counts as known until the new read arrives.
    m_engine.reset();
    m_cache.clear();
    if (affPath.isEmpty()) {
        m_loading = false;
        // Without a dictionary before, every answer was already "known" and isActive() was false,
        // so there is nothing to announce.
        if (had)
            changedWords();
        return;
    }
    m_loading = true;
    auto *watcher = new QFutureWatcher<Engine>(this);
    connect(watcher, &QFutureWatcher<Engine>::finished, this, [this, watcher, generation]() {
        dictionaryRead(generation, watcher->result());
        watcher->deleteLater();
    });
    watcher->setFuture(QtConcurrent::run(readDictionary, affPath));
    if (had)
        changedWords();
}

void Speller::dictionaryRead(quint64 generation, std::shared_ptr<const nuspell::Dictionary> engine)
{
    // A later load has taken over.
    if (generation != m_generation)
        return;
    m_loading = false;
    m_engine = std::move(engine);
    changedWords();
}

bool Speller::isLoading() const
{
    return m_loading;
}

bool Speller::hasDictionary() const
{
    return m_engine != nullptr;
}

void Speller::setEnabled(bool enabled)
{
    if (enabled == m_enabled)
        return;
    m_enabled = enabled;
    QSettings settings = openSettings();
    settings.setValue(kEnabledKey, enabled);
    changedWords();
}

bool Speller::isKnown(const QString &word)
{
    // Answers are kept per word until changedWords or loadDictionary empties the cache.
    const auto it = m_cache.constFind(word);
    if (it != m_cache.constEnd())
        return *it;
    const bool known = knownIn(m_engine, m_ownWords, word) || m_ignored.contains(word);
    m_cache.insert(word, known);
    return known;
}

SpellLookup Speller::lookup() const
{
    SpellLookup lookup;
    lookup.m_engine = m_engine;
    // A copy of both sets, so later additions or a newRun do not change what this lookup answers.
    lookup.m_words = m_ownWords + m_ignored;
    return lookup;
}

QStringList Speller::engineSuggestions(const QString &word) const
{
    return lookup().suggestions(word);
}

QString Speller::wordListFile()
{
    const QString folder = QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation);
    return QDir(folder).filePath(QStringLiteral("zorvan/rjecnik.txt"));
}

void Speller::readWordList()
{
    m_ownWords.clear();
    QFile file(wordListFile());
    if (!file.open(QIODevice::ReadOnly))
        return;
    const QString text = QString::fromUtf8(file.readAll());
    for (const QString &line : text.split(u'\n')) {
        // trimmed() also drops the CR of CRLF lines; blank lines are skipped.
        const QString word = line.trimmed();
        if (!word.isEmpty())
            m_ownWords.insert(word);
    }
}

bool Speller::addWord(const QString &word, QString *error)
{
    const QString trimmed = word.trimmed();
    if (trimmed.isEmpty())
        return true;
    const bool had = m_ownWords.contains(trimmed);
    m_ownWords.insert(trimmed);
    // Announced before the file is written, so the word is known this run even if the write below
    // fails; a word already listed is not written again.
    changedWords();
    if (had)
        return true;

    QFile file(wordListFile());
    QDir().mkpath(QFileInfo(file).absolutePath());
    if (!file.open(QIODevice::ReadWrite | QIODevice::Append)) {
        if (error)
            *error = file.errorString();
        return false;
    }
    // A list edited by hand may end without a line break.
    QByteArray line = trimmed.toUtf8() + '\n';
    // Example: a file holding "a\nb" is 3 bytes; the byte at 2 is 'b', so an LF goes first and the
    // file ends "a\nb\nword\n". ReadWrite is needed for this peek.
    if (file.size() > 0 && file.seek(file.size() - 1) && file.peek(1) != "\n")
        line.prepend('\n');
    file.seek(file.size());
    if (file.write(line) != line.size() || !file.flush()) {
        if (error)
            *error = file.errorString();
        return false;
    }
    return true;
}

void Speller::ignoreWord(const QString &word)
{
    m_ignored.insert(word);
    changedWords();
}

void Speller::newRun()
{
    m_ignored.clear();
    // Reads the file again, so edits made to it outside the program take effect.
    readWordList();
    changedWords();
}

void Speller::changedWords()
{
    m_cache.clear();
    ++m_revision;
    emit changed();
}
