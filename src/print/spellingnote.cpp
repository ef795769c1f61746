/*
 * Counts a topic list's unknown words on a worker thread and shows the result as a rich-text
 * label. count first ends any earlier count through clear, then runs scanTopics on copies of the
 * texts under m_counting; the watcher's finished signal calls counted, which sets the text and
 * shows the note.
 */
#include "spellingnote.h"

#include "platform/speller.h"

#include <QtConcurrent/QtConcurrentRun>

SpellingNote::SpellingNote(QWidget *parent) : QLabel(parent)
{
    setObjectName(QStringLiteral("PravopisNapomena"));
    setAccessibleName(QStringLiteral("Pravopis stranica"));
    setTextFormat(Qt::RichText);
    setTextInteractionFlags(Qt::LinksAccessibleByMouse | Qt::LinksAccessibleByKeyboard);
    setFocusPolicy(Qt::TabFocus);
    setWordWrap(true);
    setContentsMargins(8, 4, 8, 4);
    setAutoFillBackground(true);
    QPalette shade = palette();
    shade.setColor(QPalette::Window, QColor(255, 248, 214));
    shade.setColor(QPalette::WindowText, Qt::black);
    setPalette(shade);
    hide();
    connect(this, &QLabel::linkActivated, this, &SpellingNote::checkRequested);
    connect(&m_counting, &QFutureWatcher<PlanSpellResult>::finished, this, &SpellingNote::counted);
}

SpellingNote::~SpellingNote()
{
    // Cancels and waits, so no count is still running when the watcher is destroyed with the note.
    m_counting.cancel();
    m_counting.waitForFinished();
}

void SpellingNote::count(const QList<const tema *> &topics)
{
    // Ending the earlier count here means only the newest count can fill the note.
    clear();
    Speller *speller = Speller::instance();
    if (!speller->isActive() || topics.isEmpty())
        return;
    // The texts and the lookup are copied into the task, so the worker never reads the topics
    // themselves while they are edited.
    QList<TopicTexts> texts;
    texts.reserve(topics.size());
    for (const tema *t : topics)
        texts.append(topicTexts(*t));
    const SpellLookup lookup = speller->lookup();
    m_counting.setFuture(QtConcurrent::run([texts, lookup](QPromise<PlanSpellResult> &promise) {
        scanTopics(promise, texts, [&lookup](const QString &word) { return lookup.isKnown(word); });
    }));
}

void SpellingNote::clear()
{
    m_counting.cancel();
    m_counting.waitForFinished();
    hide();
}

void SpellingNote::counted()
{
    // A cancelled or empty count leaves the note hidden, as clear left it.
    if (m_counting.isCanceled() || m_counting.future().resultCount() == 0)
        return;
    const PlanSpellResult result = m_counting.result();
    if (result.words.isEmpty())
        return;
    QString text = QStringLiteral("Nepoznatih riječi na ovim stranicama: %1").arg(result.words.size());
    // For example, 3 words seen 5 times adds " (ukupno 5 puta)", while 3 words seen 3 times adds
    // nothing.
    if (result.occurrences > result.words.size())
        text += QStringLiteral(" (ukupno %1 puta)").arg(result.occurrences);
    setText(text + QStringLiteral(". <a href=\"provjera\">Provjeri pravopis…</a>"));
    show();
}
