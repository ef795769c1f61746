#pragma once

#include "data/collections.h"
#include "data/takenrecords.h"

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>
#include <QUndoCommand>
#include <QVariant>

#include <functional>
#include <vector>

class PlanHistory;

// What the window shows of the plan at one moment: the tab, the class
// selector with its items as they were (a class move leaves them in the old
// order), the focused and selected rows of both lists, and the topic in the
// property grid. Rows are kept by position, as the lists are rebuilt from the
// records, which a step brings back exactly as they were.
struct PlanView
{
    int tab = 0;
    QStringList classChoiceTexts;
    QList<QByteArray> classChoiceNames;
    int classChoice = -1;
    int focusedTopicRow = -1;
    QList<int> selectedTopicRows;
    tema *gridTopic = nullptr;
    int gridFocusedRow = -1;
    int focusedClassRow = -1;
    int selectedClassRow = -1;
};

// One action of the user on the plan, as a step of the undo history. The
// action has been carried out when its step is recorded, so the first redo
// (the one QUndoStack::push makes) changes nothing. Taking the step back, or
// doing it again, changes the records and then shows the window as it was
// just before, or just after, the action.
class PlanStep : public QUndoCommand
{
public:
    PlanStep(PlanHistory *history, const QString &text, const PlanView &before);

    void setAfter(const PlanView &after) { m_after = after; }
    void undo() override;
    void redo() override;

protected:
    virtual void forward() = 0;
    virtual void backward() = 0;
    PlanHistory *history() const { return m_history; }

private:
    PlanHistory *m_history;
    PlanView m_before;
    PlanView m_after;
    bool m_carriedOut = true;
};

// Classes and topics that an action added or deleted. Records out of the
// lists are held here, so the pointers of every other step stay good.
class RecordsStep : public PlanStep
{
public:
    enum Kind { Added, Removed };
    RecordsStep(PlanHistory *history, const QString &text, const PlanView &before, Kind kind,
                std::vector<razred *> classes, std::vector<tema *> topics);

    // What a deleting action does: the records leave their lists.
    void takeOut();

protected:
    void forward() override;
    void backward() override;

private:
    void putIn();

    Kind m_kind;
    TakenRecords<razred> m_classes;
    TakenRecords<tema> m_topics;
};

// Two entries of a list that exchanged places (a topic or a class moved one
// row up or down); the same exchange undoes it.
template <typename T> class ExchangeStep : public PlanStep
{
public:
    ExchangeStep(PlanHistory *history, const QString &text, const PlanView &before, RecordList<T> &list, T *a,
                 T *b)
        : PlanStep(history, text, before), m_list(list), m_a(a), m_b(b)
    {}

protected:
    void forward() override { exchange(); }
    void backward() override { exchange(); }

private:
    void exchange()
    {
        const qsizetype i = m_list.indexOf(m_a);
        const qsizetype j = m_list.indexOf(m_b);
        if (i >= 0 && j >= 0)
            m_list.exchange(i, j);
    }

    RecordList<T> &m_list;
    T *m_a;
    T *m_b;
};

// Records whose values an action changed: a property of a topic, the class
// of moved topics, the name of a class.
template <typename T> class ValuesStep : public PlanStep
{
public:
    struct Change
    {
        T *record;
        T before;
        T after;
    };
    ValuesStep(PlanHistory *history, const QString &text, const PlanView &before, std::vector<Change> changes)
        : PlanStep(history, text, before), m_changes(std::move(changes))
    {}

protected:
    void forward() override
    {
        for (const Change &c : m_changes)
            *c.record = c.after;
    }
    void backward() override
    {
        for (const Change &c : m_changes)
            *c.record = c.before;
    }

private:
    std::vector<Change> m_changes;
};

// What the classes tab holds of a plan besides its classes: the subject,
// the teacher, the subtitle, the printer (an entry of the list, -1 for
// none) and the printer set-up flag.
struct PlanSettings
{
    QString subject;
    QString teacher;
    QString subtitle;
    int printer = -1;
    bool printSettings = false;
};

// The whole plan exchanged for another (an earlier version brought back).
// The records of the plan not shown are held here, so the pointers of every
// other step stay good; the same exchange undoes it.
class ReplacePlanStep : public PlanStep
{
public:
    ReplacePlanStep(PlanHistory *history, const QString &text, const PlanView &before,
                    std::vector<std::unique_ptr<razred>> classes, std::vector<std::unique_ptr<tema>> topics,
                    std::vector<std::unique_ptr<predmet>> subjects, const PlanSettings &settings);

    void exchange();

protected:
    void forward() override { exchange(); }
    void backward() override { exchange(); }

private:
    std::vector<std::unique_ptr<razred>> m_classes;
    std::vector<std::unique_ptr<tema>> m_topics;
    std::vector<std::unique_ptr<predmet>> m_subjects;
    PlanSettings m_settings;
};

// A value held by a control of the classes tab: the subject, the teacher,
// the subtitle, the printer, the printer set-up flag.
class SettingStep : public PlanStep
{
public:
    using Apply = std::function<void(const QVariant &)>;
    SettingStep(PlanHistory *history, const QString &text, const PlanView &before, Apply apply,
                QVariant oldValue, QVariant newValue);

protected:
    void forward() override;
    void backward() override;

private:
    Apply m_apply;
    QVariant m_old;
    QVariant m_new;
};
