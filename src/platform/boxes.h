#pragma once

#include <QList>
#include <QString>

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

// --- test hooks
// The next confirm() returns this without showing anything.
void setNextAnswer(bool yes);
// Every box shown from now on is recorded instead of shown (confirm answers
// No unless setNextAnswer was called).
void setRecording(bool on);
struct Shown
{
    enum Kind { Notice, Error, Confirm } kind;
    QString text;
};
QList<Shown> takeShown();

} // namespace Boxes
