/*
 * Shows message boxes as plain text with fixed button captions, or hands them to the test hooks
 * instead. A single static Hooks holds the queued answers and the record. For each call,
 * intercept() decides whether a box is recorded instead of shown: always while recording is on,
 * and otherwise only for a confirm with an answer set or a choice with an index queued.
 * takeShown() returns the record and empties it.
 */
#include "boxes.h"

#include "application.h"

#include <QApplication>
#include <QList>
#include <QMessageBox>
#include <QPushButton>

namespace {

struct Hooks
{
    // The answer for the next intercepted confirm. It is cleared once used, so it answers one box
    // only.
    std::optional<bool> nextAnswer;
    // Indices are consumed first in, first out, one for each intercepted choose.
    QList<int> nextChoices;
    bool recording = false;
    QList<Boxes::Shown> shown;
};

Hooks &hooks()
{
    static Hooks h;
    return h;
}

bool intercept(Boxes::Shown::Kind kind, const QString &text)
{
    Hooks &h = hooks();
    // Notices and errors are intercepted only while recording is on. A set answer or queued choice
    // diverts its box even when recording is off, and that box is still added to the record.
    if (!h.recording && !(kind == Boxes::Shown::Confirm && h.nextAnswer) &&
        !(kind == Boxes::Shown::Choice && !h.nextChoices.isEmpty()))
        return false;
    h.shown.append({kind, text});
    return true;
}

// The texts name the user's own titles and files, which may hold "<": a box
// left to guess would take such text for markup.
void showPlainText(QMessageBox &box)
{
    box.setTextFormat(Qt::PlainText);
    box.exec();
}

void plainBox(QWidget *parent, QMessageBox::Icon icon, const QString &text)
{
    QMessageBox box(icon, Application::title(), text, QMessageBox::Ok, parent);
    // The program's own boxes keep their button text whatever Qt's language.
    box.button(QMessageBox::Ok)->setText(QStringLiteral("OK"));
    showPlainText(box);
}

} // namespace

namespace Boxes {

void notice(QWidget *parent, const QString &text)
{
    if (!intercept(Shown::Notice, text))
        plainBox(parent, QMessageBox::NoIcon, text);
}

void error(QWidget *parent, const QString &text)
{
    if (!intercept(Shown::Error, text))
        plainBox(parent, QMessageBox::Critical, text);
}

bool confirm(QWidget *parent, const QString &text)
{
    if (intercept(Shown::Confirm, text)) {
        Hooks &h = hooks();
        // When a confirm is intercepted because recording is on and no answer was set, it answers
        // No.
        const bool yes = h.nextAnswer.value_or(false);
        h.nextAnswer.reset();
        return yes;
    }
    QMessageBox box(QMessageBox::Question, QStringLiteral("Confirm"), text, QMessageBox::NoButton, parent);
    QPushButton *yes = box.addButton(QStringLiteral("Yes"), QMessageBox::YesRole);
    QPushButton *no = box.addButton(QStringLiteral("No"), QMessageBox::NoRole);
    box.setDefaultButton(yes);
    box.setEscapeButton(no);
    showPlainText(box);
    return box.clickedButton() == yes;
}

int choose(QWidget *parent, const QString &text, const QStringList &buttons, int defaultButton, int escape)
{
    if (intercept(Shown::Choice, text)) {
        Hooks &h = hooks();
        // While recording with an empty queue, choose returns escape, just as when a real box is
        // closed.
        return h.nextChoices.isEmpty() ? escape : h.nextChoices.takeFirst();
    }
    QMessageBox box(QMessageBox::Warning, Application::title(), text, QMessageBox::NoButton, parent);
    QList<QPushButton *> pushed;
    for (const QString &caption : buttons)
        pushed.append(box.addButton(caption, QMessageBox::ActionRole));
    // An index out of range, such as -1, leaves the box with no default or escape button.
    if (defaultButton >= 0 && defaultButton < pushed.size())
        box.setDefaultButton(pushed[defaultButton]);
    if (escape >= 0 && escape < pushed.size())
        box.setEscapeButton(pushed[escape]);
    showPlainText(box);
    // If the box is closed another way, clickedButton is null or not one of ours. indexOf then
    // gives -1, which maps to escape.
    const int chosen = int(pushed.indexOf(static_cast<QPushButton *>(box.clickedButton())));
    return chosen < 0 ? escape : chosen;
}

void setNextChoice(int index)
{
    hooks().nextChoices.append(index);
}

void setNextAnswer(bool yes)
{
    hooks().nextAnswer = yes;
}

void setRecording(bool on)
{
    hooks().recording = on;
}

QList<Shown> takeShown()
{
    // The record is returned and emptied in one step, so each call sees only the boxes shown since
    // the previous call.
    return std::exchange(hooks().shown, {});
}

} // namespace Boxes
