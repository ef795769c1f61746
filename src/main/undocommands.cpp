/*
 * Undo steps for the plan. PlanStep ties a QUndoCommand to PlanHistory, showing the saved before
 * view on undo and the after view on redo, while subclasses supply forward and backward.
 * RecordsStep adds or removes class and topic records, ReplacePlanStep swaps whole record lists
 * and settings, and SettingStep reapplies a stored value through a callback.
 */
#include "undocommands.h"

#include "main.h"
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
    // When m_carriedOut is set, the first redo only clears it. QUndoStack::push calls redo, so a
    // change already made is not applied twice.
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
    // Undo mirrors forward: an added step takes its records out, and a removed step puts them
    // back.
    if (m_kind == Added)
        takeOut();
    else
        putIn();
}

void RecordsStep::takeOut()
{
    // Nothing may go on showing or printing a topic that has left the list.
    history()->form()->forgetTopics(m_topics.records());
    m_classes.takeFrom(history()->classes());
    m_topics.takeFrom(history()->topics());
}

void RecordsStep::putIn()
{
    m_classes.putBack(history()->classes());
    m_topics.putBack(history()->topics());
}

ReplacePlanStep::ReplacePlanStep(PlanHistory *history, const QString &text, const PlanView &before,
                                 std::vector<std::unique_ptr<razred>> classes,
                                 std::vector<std::unique_ptr<tema>> topics,
                                 std::vector<std::unique_ptr<predmet>> subjects, const PlanSettings &settings)
    : PlanStep(history, text, before), m_classes(std::move(classes)), m_topics(std::move(topics)),
      m_subjects(std::move(subjects)), m_settings(settings)
{}

void ReplacePlanStep::exchange()
{
    history()->classes().exchangeAll(m_classes);
    history()->topics().exchangeAll(m_topics);
    history()->subjects().exchangeAll(m_subjects);
    // Nothing may go on showing or printing a topic of the plan put away.
    std::vector<tema *> away;
    away.reserve(m_topics.size());
    for (const auto &t : m_topics)
        away.push_back(t.get());
    history()->form()->forgetTopics(away);
    // The current settings and the stored ones trade places, so a second exchange restores both.
    const PlanSettings shown = history()->settings();
    history()->applySettings(m_settings);
    m_settings = shown;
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
