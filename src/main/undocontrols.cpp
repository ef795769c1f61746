/*
 * Builds the undo and redo controls of the main window: two picture buttons on the top panel and
 * window-wide key actions, all leading to the same two slots, which hand the work to the plan
 * history. The buttons' enabled state and tooltips follow the history's stack through its
 * indexChanged signal. The print set-up checkbox also reports its clicks to the history.
 */
#include "main.h"

#include "planhistory.h"
#include "platform/anchors.h"
#include "platform/controls.h"

#include <QAction>
#include <QCheckBox>
#include <QFrame>
#include <QPushButton>
#include <QUndoStack>

namespace {

// "Poništi: Brisanje teme (Ctrl+Z)"; step names are the program's own words.
void describe(QPushButton *button, const QString &action, const QString &step, const QString &keys)
{
    // With no step to name, the tooltip shows only the action and its keys, as in "Ponovi
    // (Ctrl+Shift+Z)"; otherwise the step's text goes between them.
    button->setToolTip(step.isEmpty() ? QStringLiteral("%1 (%2)").arg(action, keys)
                                      : QStringLiteral("%1: %2 (%3)").arg(action, step, keys));
}

} // namespace

// Undo and redo sit beside the exit button, so the mouse reaches them too;
// their keys work anywhere in the window.
void TMainForm::buildUndoControls()
{
    m_history = new PlanHistory(this);
    QUndoStack *stack = m_history->stack();

    UndoButton =
        Controls::pictureButton(Panel1, "UndoButton", QStringLiteral("undo"), QStringLiteral("Poništi"));
    Anchors::place(UndoButton, QRect(280, 8, 26, 25), kPanelDesign, Qt::TopEdge | Qt::RightEdge);
    connect(UndoButton, &QPushButton::clicked, this, &TMainForm::UndoClick);
    RedoButton =
        Controls::pictureButton(Panel1, "RedoButton", QStringLiteral("redo"), QStringLiteral("Ponovi"));
    Anchors::place(RedoButton, QRect(306, 8, 26, 25), kPanelDesign, Qt::TopEdge | Qt::RightEdge);
    connect(RedoButton, &QPushButton::clicked, this, &TMainForm::RedoClick);

    auto *undo = new QAction(this);
    undo->setObjectName(QStringLiteral("UndoAction"));
    undo->setShortcuts({QKeySequence(Qt::CTRL | Qt::Key_Z)});
    // With the window as context, the keys act wherever the focus is in this window, not only when
    // a button has it.
    undo->setShortcutContext(Qt::WindowShortcut);
    connect(undo, &QAction::triggered, this, &TMainForm::UndoClick);
    addAction(undo);
    auto *redo = new QAction(this);
    redo->setObjectName(QStringLiteral("RedoAction"));
    redo->setShortcuts({QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Z), QKeySequence(Qt::CTRL | Qt::Key_Y)});
    redo->setShortcutContext(Qt::WindowShortcut);
    connect(redo, &QAction::triggered, this, &TMainForm::RedoClick);
    addAction(redo);

    // The same refresh sets both buttons, so their state and tooltips always match the stack's
    // present index.
    const auto refresh = [this, stack]() {
        UndoButton->setEnabled(stack->canUndo());
        RedoButton->setEnabled(stack->canRedo());
        describe(UndoButton, QStringLiteral("Poništi"), stack->undoText(), QStringLiteral("Ctrl+Z"));
        describe(RedoButton, QStringLiteral("Ponovi"), stack->redoText(), QStringLiteral("Ctrl+Shift+Z"));
    };
    connect(stack, &QUndoStack::indexChanged, this, refresh);
    // Called once now so the buttons start right; after that, every move of the index (a push, an
    // undo or a redo) refreshes them.
    refresh();

    connect(PrintSettings, &QCheckBox::clicked, m_history, &PlanHistory::printSettingsClicked);
}

QUndoStack *TMainForm::undoStack() const
{
    return m_history->stack();
}

void TMainForm::UndoClick()
{
    m_history->undo();
}

void TMainForm::RedoClick()
{
    m_history->redo();
}
