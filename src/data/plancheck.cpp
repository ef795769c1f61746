/*
 * Gives a topic's five text fields as Unicode for display, spell checking and word replacement.
 * topicTexts() takes the field bytes so scanTopics() works from them alone, reporting progress and
 * cancel through a QPromise. PlanSpellScan gathers unknown words in first-met order with their
 * topics, fields and counts, asking the KnownWord callback once per distinct word.
 * replaceWordInTopic() writes back, through Win1250, only the fields where something was replaced.
 */
#include "plancheck.h"

#include "win1250.h"

namespace {

const QByteArray &fieldBytes(const tema &topic, TopicField field)
{
    switch (field) {
    case TopicField::Naziv:
        return topic.Naziv;
    case TopicField::Keywords:
        return topic.Keywords.text();
    case TopicField::Aktivnosti:
        return topic.Aktivnosti.text();
    case TopicField::Korelacija:
        return topic.Korelacija.text();
    // Cjelina falls through to the last return, which also serves any value outside the enum.
    case TopicField::Cjelina:
        break;
    }
    return topic.Cjelina.text();
}

// Naziv is a plain byte array, not a list, so it gives null.
LineList *listOf(tema &topic, TopicField field)
{
    switch (field) {
    case TopicField::Keywords:
        return &topic.Keywords;
    case TopicField::Aktivnosti:
        return &topic.Aktivnosti;
    case TopicField::Korelacija:
        return &topic.Korelacija;
    case TopicField::Cjelina:
        return &topic.Cjelina;
    case TopicField::Naziv:
        break;
    }
    return nullptr;
}

} // namespace

QString topicFieldText(const tema &topic, TopicField field)
{
    QString text = Win1250::toUnicode(fieldBytes(topic, field));
    // The lists keep CR LF in their bytes; the Unicode text breaks lines with LF alone.
    if (field != TopicField::Naziv)
        text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    return text;
}

TopicTexts topicTexts(const tema &topic)
{
    TopicTexts texts;
    texts.topic = &topic;
    for (int f = 0; f < kTopicFieldCount; ++f)
        texts.fields[f] = fieldBytes(topic, TopicField(f));
    return texts;
}

PlanSpellScan::PlanSpellScan(KnownWord known) : m_known(std::move(known))
{}

bool PlanSpellScan::isKnown(const QString &word)
{
    // The cache means each distinct word reaches m_known only once per scan.
    const auto it = m_cache.constFind(word);
    if (it != m_cache.constEnd())
        return *it;
    const bool known = m_known(word);
    m_cache.insert(word, known);
    return known;
}

void PlanSpellScan::add(const TopicTexts &topic)
{
    const KnownWord known = [this](const QString &word) { return isKnown(word); };
    for (int f = 0; f < kTopicFieldCount; ++f) {
        if (topic.fields[f].isEmpty())
            continue;
        const QString text = Win1250::toUnicode(topic.fields[f]);
        for (const SpellWord &w : unknownWords(text, known)) {
            const QString word = text.mid(w.start, w.length);
            // m_index holds the position plus one, so a word seen for the first time finds the
            // default 0; the first word gets 1 and lives at m_words[0].
            qsizetype &index = m_index[word];
            if (index == 0) {
                m_words.append({word, 0, {}});
                index = m_words.size(); // one past, so 0 means new
            }
            UnknownWord &entry = m_words[index - 1];
            // A new place starts only when the topic differs from the last one recorded, so
            // repeats within one topic add to the same place.
            if (entry.places.isEmpty() || entry.places.last().topic != topic.topic)
                entry.places.append({topic.topic, 0, {}});
            WordPlace &place = entry.places.last();
            // Each field is listed once per place, in the order first met.
            if (!place.fields.contains(TopicField(f)))
                place.fields.append(TopicField(f));
            ++place.count;
            ++entry.count;
            ++m_occurrences;
        }
    }
}

void scanTopics(QPromise<PlanSpellResult> &promise, const QList<TopicTexts> &topics, const KnownWord &known)
{
    promise.setProgressRange(0, int(topics.size()));
    PlanSpellScan scan(known);
    for (qsizetype i = 0; i < topics.size(); ++i) {
        // Often enough for a bar to move and a cancel to be felt at once.
        if (i % 64 == 0) {
            if (promise.isCanceled())
                return;
            promise.setProgressValue(int(i));
        }
        scan.add(topics[i]);
    }
    promise.setProgressValue(int(topics.size()));
    promise.addResult(PlanSpellResult{scan.words(), scan.occurrences()});
}

int replaceWordInTopic(tema &topic, const QString &word, const QString &replacement)
{
    int total = 0;
    for (int f = 0; f < kTopicFieldCount; ++f) {
        const TopicField field = TopicField(f);
        int count = 0;
        // The lists' own CR LF stays as it is: only words change.
        const QString text =
            replaceWord(Win1250::toUnicode(fieldBytes(topic, field)), word, replacement, &count);
        // A field with no match keeps its bytes exactly as they were.
        if (count == 0)
            continue;
        total += count;
        const QByteArray bytes = Win1250::fromUnicode(text);
        // setText() splits the new bytes into lines again and resets the count.
        if (LineList *list = listOf(topic, field))
            list->setText(bytes);
        else
            topic.Naziv = bytes;
    }
    return total;
}
