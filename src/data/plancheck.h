#pragma once

#include "records.h"
#include "spellwords.h"

#include <QByteArray>
#include <QHash>
#include <QList>
#include <QPromise>
#include <QString>

#include <array>

// The spelling of a whole plan: which words of which topics the dictionary
// does not know, and replacing a word in a topic.

// The fields of a topic in which she writes prose.
enum class TopicField { Naziv, Keywords, Aktivnosti, Korelacija, Cjelina };
inline constexpr int kTopicFieldCount = 5;

// A field's text as the windows show it: lines broken by LF.
QString topicFieldText(const tema &topic, TopicField field);

// A topic's texts as they were at one moment, to be checked away from the
// window while the plan goes on changing. The topic is only named, never
// read through.
struct TopicTexts
{
    const tema *topic = nullptr;
    std::array<QByteArray, kTopicFieldCount> fields;
};
TopicTexts topicTexts(const tema &topic);

// A topic in which a word occurs, how often, and in which fields.
struct WordPlace
{
    const tema *topic = nullptr;
    int count = 0;
    QList<TopicField> fields;
};

struct UnknownWord
{
    QString word;
    int count = 0;
    QList<WordPlace> places; // in the order the topics were added
};

// Collects the unknown words of topics added one by one: each word once, in
// the order first met. Asks `known` once for each distinct word.
class PlanSpellScan
{
public:
    explicit PlanSpellScan(KnownWord known);

    void add(const TopicTexts &topic);
    const QList<UnknownWord> &words() const { return m_words; }
    // Unknown words counted as often as they occur.
    int occurrences() const { return m_occurrences; }

private:
    bool isKnown(const QString &word);

    KnownWord m_known;
    QHash<QString, bool> m_cache;
    QHash<QString, qsizetype> m_index;
    QList<UnknownWord> m_words;
    int m_occurrences = 0;
};

// What a check of topics found.
struct PlanSpellResult
{
    QList<UnknownWord> words;
    int occurrences = 0;
};

// Checks the topics away from the window: tells how many it has done and
// stops, with no result, once cancelled.
void scanTopics(QPromise<PlanSpellResult> &promise, const QList<TopicTexts> &topics, const KnownWord &known);

// Replaces the whole word in every field of the topic; returns how often.
// The replacement must be storable text of one line.
int replaceWordInTopic(tema &topic, const QString &word, const QString &replacement);
