#include "undocommands.h"

#include "planhistory.h"

PlanStep::PlanStep(PlanHistory *history, const QString &text, const PlanView &before)
    : QUndoCommand(text), m_history(history), m_before(before)
{}

void PlanStep::undo()
{
    backward();
    m_history->show(m_before);
}

void PlanStep::redo()
{
    if (m_carriedOut) {
        m_carriedOut = false;
        return;
    }
    forward();
    m_history->show(m_after);
}

RecordsStep::RecordsStep(PlanHistory *history, const QString &text, const PlanView &before, Kind kind,
                         std::vector<razred *> classes, std::vector<tema *> topics)
    : PlanStep(history, text, before), m_kind(kind), m_classes(std::move(classes)),
      m_topics(std::move(topics))
{}

void RecordsStep::forward()
{
    if (m_kind == Added)
        putIn();
    else
        takeOut();
}

void RecordsStep::backward()
{
    if (m_kind == Added)
        takeOut();
    else
        putIn();
}

void RecordsStep::takeOut()
{
    // Nothing may go on showing or printing a topic that has left the list.
    history()->forgetTopics(m_topics.records());
    m_classes.takeFrom(history()->classes());
    m_topics.takeFrom(history()->topics());
}

void RecordsStep::putIn()
{
    m_classes.putBack(history()->classes());
    m_topics.putBack(history()->topics());
}

SettingStep::SettingStep(PlanHistory *history, const QString &text, const PlanView &before, Apply apply,
                         QVariant oldValue, QVariant newValue)
    : PlanStep(history, text, before), m_apply(std::move(apply)), m_old(std::move(oldValue)),
      m_new(std::move(newValue))
{}

void SettingStep::forward()
{
    m_apply(m_new);
}

void SettingStep::backward()
{
    m_apply(m_old);
}
