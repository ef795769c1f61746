#pragma once

#include <QString>

#include <functional>

class QLineEdit;
class QPlainTextEdit;

// Keeps text that may not be stored out of an editor: a change that the
// guard refuses is undone at once and the reason is shown beside the editor.
using TextGuard = std::function<QString(const QString &)>;

void installTextGuard(QLineEdit *edit, TextGuard guard);
void installTextGuard(QPlainTextEdit *edit, TextGuard guard);
