#pragma once

#include <QString>

#include <functional>

class QLineEdit;
class QMenu;
class QPlainTextEdit;

// Keeps text that may not be stored out of an editor: a change that the
// guard refuses is undone at once (the editor's undo history stays as it
// was) and the reason is shown beside the editor.
struct TextGuard
{
    // Why an edit that turned `given` (the text the program last put in the
    // editor) into `edited` may not be kept; an empty string when it may.
    // `oneLine` is set for a one-line editor.
    std::function<QString(const QString &given, const QString &edited, bool oneLine)> problem;
    // What a one-line editor takes of text pasted or dropped into it.
    std::function<QString(const QString &text)> oneLine;

    explicit operator bool() const { return bool(problem); }
};

// Text the program sets is always shown and kept as it is; only the user's
// edits are judged. A one-line editor pastes and drops through `oneLine`.
void installTextGuard(QLineEdit *edit, TextGuard guard);
void installTextGuard(QPlainTextEdit *edit, TextGuard guard);

// A one-line editor's own context menu, to be shown by the caller; with a
// guard, its paste takes the text as a paste by key does.
QMenu *editorContextMenu(QLineEdit *edit);

// The text of a multi-line editor, position for position as the user sees
// it, with line breaks as LF. Not toPlainText(): that turns no-break spaces
// into spaces, a change nobody made.
QString plainEditorText(const QPlainTextEdit *edit);
