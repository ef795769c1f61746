#pragma once

#include "data/plancheck.h"

#include <QFutureWatcher>
#include <QLabel>
#include <QList>

struct tema;

// The print window's word on the spelling of the pages it shows: how many
// unknown words they hold, with a link to the check. Counted beside the
// window; shown only when there are some and spelling is on.
class SpellingNote : public QLabel
{
    Q_OBJECT
public:
    explicit SpellingNote(QWidget *parent);
    ~SpellingNote() override;

    // Counts the unknown words of the topics' texts as they are now.
    void count(const QList<const tema *> &topics);
    // Hides the note (pages that are no topics').
    void clear();

signals:
    // The link was followed.
    void checkRequested();

private:
    void counted();

    QFutureWatcher<PlanSpellResult> m_counting;
};
