#pragma once

#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

class QWidget;

// Message and confirmation boxes. Tests answer them through the hooks below
// instead of racing a modal loop.
namespace Boxes {

// Plain notice: no icon, OK, the application title as caption.
void notice(QWidget *parent, const QString &text);
// Error: error icon, OK, the application title as caption.
void error(QWidget *parent, const QString &text);
// Question icon, caption "Confirm", "Yes" (default) and "No" (Escape).
// True only for Yes.
bool confirm(QWidget *parent, const QString &text);
// A question with answers of its own, the warning icon and the application
// title as caption: returns the index of the button pressed, `escape` when
// Escape closes the box (or it is closed in any other way).
int choose(QWidget *parent, const QString &text, const QStringList &buttons, int defaultButton, int escape);

// --- test hooks
// The next confirm() returns this without showing anything.
void setNextAnswer(bool yes);
// The next choose() returns this index without showing anything (calls
// queue up, one answer per box).
void setNextChoice(int index);
// Every box shown from now on is recorded instead of shown (confirm answers
// No unless setNextAnswer was called, choose its `escape` unless
// setNextChoice was).
void setRecording(bool on);
struct Shown
{
    enum Kind { Notice, Error, Confirm, Choice } kind;
    QString text;
};
QList<Shown> takeShown();

} // namespace Boxes
