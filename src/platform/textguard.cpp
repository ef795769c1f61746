#include "textguard.h"

#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPointer>
#include <QSignalBlocker>
#include <QToolTip>
#include <QValidator>

namespace {

void showReason(QWidget *editor, const QString &reason)
{
    // Below the editor, where the eye already is.
    QToolTip::showText(editor->mapToGlobal(QPoint(0, editor->height())), reason, editor);
}

class GuardValidator : public QValidator
{
public:
    GuardValidator(QLineEdit *edit, TextGuard guard)
        : QValidator(edit), m_edit(edit), m_guard(std::move(guard))
    {}

    State validate(QString &input, int &) const override
    {
        const QString reason = m_guard(input);
        if (reason.isEmpty())
            return Acceptable;
        showReason(m_edit, reason);
        return Invalid;
    }

private:
    QLineEdit *m_edit;
    TextGuard m_guard;
};

} // namespace

void installTextGuard(QLineEdit *edit, TextGuard guard)
{
    // A validator sees only what the user types or pastes, never text the
    // program sets, so loaded values are shown as they are.
    if (guard)
        edit->setValidator(new GuardValidator(edit, std::move(guard)));
}

void installTextGuard(QPlainTextEdit *edit, TextGuard guard)
{
    if (!guard)
        return;
    auto accepted = std::make_shared<QString>(edit->toPlainText());
    auto cursor = std::make_shared<int>(edit->textCursor().position());
    QObject::connect(edit, &QPlainTextEdit::textChanged, edit, [edit, guard, accepted, cursor]() {
        const QString text = edit->toPlainText();
        if (text == *accepted)
            return;
        const QString reason = guard(text);
        if (reason.isEmpty()) {
            *accepted = text;
            *cursor = edit->textCursor().position();
            return;
        }
        {
            const QSignalBlocker blocker(edit);
            edit->setPlainText(*accepted);
            QTextCursor c = edit->textCursor();
            c.setPosition(qMin(*cursor, int(accepted->size())));
            edit->setTextCursor(c);
        }
        showReason(edit, reason);
    });
    QObject::connect(edit, &QPlainTextEdit::cursorPositionChanged, edit,
                     [edit, cursor]() { *cursor = edit->textCursor().position(); });
}
