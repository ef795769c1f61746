#pragma once

#include "data/collections.h"
#include "data/datafile.h"
#include "undocommands.h"

#include <QObject>
#include <QString>

#include <memory>
#include <vector>

class QLineEdit;
class QUndoStack;
class TMainForm;

// The undo history of the main window: every change to the plan since the
// start is one step on a QUndoStack, which the window's handlers record as
// they act. It also keeps what a step needs to show the window as it was.
//
// Typing in a one-line field (subject, teacher, subtitle) becomes one step
// when the field is left or Enter is pressed there; until then the field's
// own undo takes the typing back. A stored edit of a list row is one step.
// The undo keys belong to the field or editor that has the focus while it
// has typing of its own to take back or do again; after that they reach
// the window's undo, so they never go dead in a field.
class PlanHistory : public QObject
{
    Q_OBJECT
public:
    explicit PlanHistory(TMainForm *form);
    ~PlanHistory() override;

    QUndoStack *stack() const { return m_stack; }
    TMainForm *form() const { return m_form; }
    RazredList &classes() const;
    TemaList &topics() const;
    PredmetList &subjects() const;

    // Once the data file has been read: the settings as read are where
    // their steps start from.
    void start();

    // Undo and redo for the window's keys and buttons. An editor open in a
    // list with typing in it keeps its keys; one without is closed first.
    // Typing in a one-line field becomes its step first, as leaving the
    // field would make it.
    void undo();
    void redo();

    PlanView view() const;
    void show(const PlanView &view);

    // --- recording; `before` is view() as the action began
    void added(const PlanView &before, const QString &text, std::vector<razred *> classes,
               std::vector<tema *> topics);
    // Takes the records out of their lists, held by the step from now on;
    // the step is recorded once the action has ended.
    std::unique_ptr<PlanStep> remove(const PlanView &before, const QString &text,
                                     std::vector<razred *> classes, std::vector<tema *> topics);
    void record(std::unique_ptr<PlanStep> step);
    template <typename T>
    void exchanged(const PlanView &before, const QString &text, RecordList<T> &list, T *a, T *b)
    {
        record(std::make_unique<ExchangeStep<T>>(this, text, before, list, a, b));
    }
    template <typename T>
    void changed(const PlanView &before, const QString &text,
                 std::vector<typename ValuesStep<T>::Change> changes)
    {
        if (!changes.empty())
            record(std::make_unique<ValuesStep<T>>(this, text, before, std::move(changes)));
    }
    // The settings controls call these after the user changed them.
    void fieldFinished(QLineEdit *field);
    void printerPicked();
    void printSettingsClicked(bool checked);
    // Typing in a one-line field that has not become a step yet does now.
    void commitFields();

    // The values of the classes tab, as they are and as a step sets them
    // (the fields' typing counts as committed then).
    PlanSettings settings() const;
    void applySettings(const PlanSettings &settings);
    // The whole plan replaced by `content` as one step, shown as a read
    // shows a plan. Its printer is chosen by name among the installed ones,
    // as a read chooses it; one not installed leaves the choice as it is.
    void replacePlan(DataFileContent content, const QString &text);

signals:
    // A step was recorded, taken back or done again: the plan is not what it
    // was a moment ago. Saving as you go listens.
    void historyMoved();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    // False when an editor open in a list has typing in it.
    bool endUntypedListEdits();
    struct Field
    {
        QLineEdit *edit = nullptr;
        QString committed;
        QString stepName;
    };
    Field *fieldOf(QLineEdit *edit);
    void applyFieldText(QLineEdit *edit, const QString &text);
    void applyPrinter(int index);

    TMainForm *m_form;
    QUndoStack *m_stack;
    std::vector<Field> m_fields;
    int m_printer = -1;
    bool m_printSettings = false;
};
