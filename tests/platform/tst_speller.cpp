// The Croatian dictionary, her own word list, the words ignored for a run,
// and the switch that turns spelling off.

#include "platform/speller.h"
#include "platform/windowplace.h"
#include "support/dictionary.h"

#include <QFile>
#include <QSettings>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QtConcurrent/QtConcurrentRun>

class TestSpeller : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void init();
    void dictionaryKnowsCroatianWords_data();
    void dictionaryKnowsCroatianWords();
    void ownWordsAreKeptInHerListAndReadAtEveryStart();
    void ignoredWordsLastOneRun();
    void withoutADictionaryNothingIsMarked();
    void switchingOffIsKeptWithTheWindowPlaces();

private:
    QTemporaryDir m_config;
    Speller *m_speller = nullptr;
};

void TestSpeller::initTestCase()
{
    // Her list and the settings go to a folder of this test's own.
    qputenv("XDG_CONFIG_HOME", m_config.path().toUtf8());
    m_speller = Speller::instance();
}

// Qt runs this before each test function; removing the word list and then starting a new run gives
// every test an empty list of her own words and no words ignored by an earlier test, whatever
// order the tests run in.
void TestSpeller::init()
{
    REQUIRE_DICTIONARY();
    QFile::remove(Speller::wordListFile());
    m_speller->newRun();
}

void TestSpeller::dictionaryKnowsCroatianWords_data()
{
    QTest::addColumn<QString>("word");
    QTest::addColumn<bool>("known");

    // The rows show that diacritics matter ("skola" is unknown), and that capitals may be added to
    // a known word but not removed ("ŠKOLA" is known, "koprivnica" is not).
    QTest::newRow("škola") << "škola" << true;
    QTest::newRow("skola") << "skola" << false;
    QTest::newRow("učenici") << "učenici" << true;
    QTest::newRow("ucenici") << "ucenici" << false;
    QTest::newRow("capital first letter") << "Četvrtak" << true;
    QTest::newRow("capitals") << "ŠKOLA" << true;
    QTest::newRow("place name") << "Koprivnica" << true;
    QTest::newRow("place name in lower case") << "koprivnica" << false;
    QTest::newRow("misspelt") << "matematke" << false;
}

void TestSpeller::dictionaryKnowsCroatianWords()
{
    QFETCH(QString, word);
    QFETCH(bool, known);
    QCOMPARE(m_speller->isKnown(word), known);
    // The same answer away from the window, as the whole-plan check asks.
    const SpellLookup lookup = m_speller->lookup();
    // The lookup is copied into a task on a pool thread, and result() blocks until it finishes, so
    // both answers must agree for every row.
    QCOMPARE(QtConcurrent::run([lookup, word]() { return lookup.isKnown(word); }).result(), known);
}

void TestSpeller::ownWordsAreKeptInHerListAndReadAtEveryStart()
{
    // The spy only counts the changed signal: adding one new word must send it exactly once.
    QSignalSpy changed(m_speller, &Speller::changed);
    QVERIFY(!m_speller->isKnown(QStringLiteral("Zorvanka")));
    QVERIFY(m_speller->addWord(QStringLiteral("Zorvanka")));
    QCOMPARE(changed.count(), 1);
    QVERIFY(m_speller->isKnown(QStringLiteral("Zorvanka")));
    QVERIFY(m_speller->lookup().isKnown(QStringLiteral("Zorvanka")));

    // A list edited by hand, without a line break at its end.
    QFile file(Speller::wordListFile());
    // Appending with no line break leaves the list ending in "brezovački"; the next addWord must
    // still start its word on a line of its own.
    QVERIFY(file.open(QIODevice::Append));
    file.write("brezovački");
    file.close();
    QVERIFY(m_speller->addWord(QStringLiteral("učilac")));
    // A word already in the list still reports success, but the expected contents below show it is
    // not written a second time.
    QVERIFY(m_speller->addWord(QStringLiteral("Zorvanka"))); // once only
    QVERIFY(file.open(QIODevice::ReadOnly));
    QCOMPARE(QString::fromUtf8(file.readAll()), QStringLiteral("Zorvanka\nbrezovački\nučilac\n"));
    file.close();

    // A new run reads the list again, and "Brezovački" counts because a capital first letter may
    // be added to a listed word.
    m_speller->newRun();
    for (const char *word : {"Zorvanka", "brezovački", "Brezovački", "učilac"})
        QVERIFY2(m_speller->isKnown(QString::fromUtf8(word)), word);

    // A list that cannot be written: known for this run, and the reason.
    QFile::remove(Speller::wordListFile());
    // A folder at the list's path means the list cannot be opened for writing.
    QVERIFY(QDir().mkpath(Speller::wordListFile()));
    QString error;
    QVERIFY(!m_speller->addWord(QStringLiteral("Ivanščica"), &error));
    QVERIFY(!error.isEmpty());
    QVERIFY(m_speller->isKnown(QStringLiteral("Ivanščica")));
    // The folder must go because init removes the list with QFile::remove, which does not remove
    // folders.
    QVERIFY(QDir(Speller::wordListFile()).removeRecursively());
}

void TestSpeller::ignoredWordsLastOneRun()
{
    m_speller->ignoreWord(QStringLiteral("skola"));
    QVERIFY(m_speller->isKnown(QStringLiteral("skola")));
    QVERIFY(m_speller->lookup().isKnown(QStringLiteral("skola")));
    // Ignoring a word only lasts for the run: no list file is created.
    QVERIFY(!QFile::exists(Speller::wordListFile()));
    m_speller->newRun();
    QVERIFY(!m_speller->isKnown(QStringLiteral("skola")));
}

void TestSpeller::withoutADictionaryNothingIsMarked()
{
    QSignalSpy changed(m_speller, &Speller::changed);
    // An empty path means no dictionary: changed is sent once, nothing is active, every word
    // counts as known and no suggestions come back.
    m_speller->loadDictionary(QString());
    QCOMPARE(changed.count(), 1);
    QVERIFY(!m_speller->hasDictionary());
    QVERIFY(!m_speller->isActive());
    QVERIFY(m_speller->isKnown(QStringLiteral("skola")));
    QVERIFY(m_speller->engineSuggestions(QStringLiteral("skola")).isEmpty());

    // A damaged dictionary is none either.
    QTemporaryDir dir;
    QFile aff(dir.filePath(QStringLiteral("hr_HR.aff")));
    QVERIFY(aff.open(QIODevice::WriteOnly));
    // The SFX line has none of its fields, so the affix file cannot be used.
    aff.write("SET UTF-8\nFLAG long\nSFX\n");
    aff.close();
    m_speller->loadDictionary(aff.fileName());
    // Loading happens in the background, so this waits until it ends before checking.
    QTRY_VERIFY(!m_speller->isLoading());
    QVERIFY(!m_speller->hasDictionary());

    m_speller->loadDictionary(Speller::systemDictionary());
    // Loading has already begun when the call returns; the wait of up to 20 s allows for a large
    // dictionary, and having it back also leaves the speller as later tests expect.
    QVERIFY(m_speller->isLoading());
    QTRY_VERIFY_WITH_TIMEOUT(m_speller->hasDictionary(), 20000);
    QVERIFY(m_speller->isActive());
    QVERIFY(!m_speller->isKnown(QStringLiteral("skola")));
}

void TestSpeller::switchingOffIsKeptWithTheWindowPlaces()
{
    m_speller->setEnabled(false);
    QVERIFY(!m_speller->isActive());
    QSettings settings(WindowPlace::settingsFile(), QSettings::IniFormat);
    // The settings are read through a QSettings of their own, so the value must already be in the
    // file as soon as setEnabled returns.
    QCOMPARE(settings.value(QStringLiteral("Spelling/enabled")).toBool(), false);
    m_speller->setEnabled(true);
    // sync makes this QSettings read the file again, so it sees the value written since it was
    // opened.
    settings.sync();
    QCOMPARE(settings.value(QStringLiteral("Spelling/enabled")).toBool(), true);
    QVERIFY(m_speller->isActive());
}

QTEST_MAIN(TestSpeller)
#include "tst_speller.moc"
