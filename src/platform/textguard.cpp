#include "textguard.h"

#include <QAction>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QGuiApplication>
#include <QLineEdit>
#include <QMenu>
#include <QMimeData>
#include <QPlainTextEdit>
#include <QScopedValueRollback>
#include <QTextDocument>
#include <QToolTip>
#include <QValidator>

namespace {

void showReason(QWidget *editor, const QString &reason)
{
    // Below the editor, where the eye already is. As plain text: the reason
    // may quote what the user typed.
    QToolTip::showText(editor->mapToGlobal(QPoint(0, editor->height())),
                       Qt::convertFromPlainText(reason, Qt::WhiteSpaceNoWrap), editor);
}

// The paste entry of a line edit's standard menu: named in newer Qt, found
// by its (translated) caption in older.
QAction *pasteAction(QMenu *menu)
{
    const QString caption = QCoreApplication::translate("QLineEdit", "&Paste");
    for (QAction *action : menu->actions())
        if (action->objectName() == QLatin1String("edit-paste") ||
            action->text().section(QLatin1Char('\t'), 0, 0) == caption)
            return action;
    return nullptr;
}

// The guard of a one-line edit. Qt undoes a change its validator refuses
// exactly, history and all, but only while the text before it was valid; so
// the validator never calls the text as it stands invalid, it judges only
// the user's change.
class LineGuard : public QValidator
{
public:
    LineGuard(QLineEdit *edit, TextGuard guard)
        : QValidator(edit), m_edit(edit), m_guard(std::move(guard)), m_given(edit->text())
    {
        edit->installEventFilter(this);
    }

    State validate(QString &input, int &) const override
    {
        // Setting the text clears the undo history, and every edit of the
        // user's leaves a step in it: with none, this is the program's text.
        if (!m_edit->isUndoAvailable()) {
            m_given = input;
            return Acceptable;
        }
        const QString reason = m_guard.problem(m_given, input, true);
        if (reason.isEmpty())
            return Acceptable;
        showReason(m_edit, reason);
        return Invalid;
    }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        // The edit also sends events while it is being destroyed, when it can
        // no longer be asked anything: look at it only for what is handled.
        if (watched != m_edit || !isHandled(event->type()) || m_edit->isReadOnly())
            return false;
        switch (event->type()) {
        case QEvent::KeyPress:
            return static_cast<QKeyEvent *>(event)->matches(QKeySequence::Paste) &&
                   pasteJoined(QClipboard::Clipboard);
        case QEvent::MouseButtonRelease:
            // Where the clipboard has a selection, the middle button pastes it
            // in place of the edit's own selection.
            if (static_cast<QMouseEvent *>(event)->button() == Qt::MiddleButton &&
                QGuiApplication::clipboard()->supportsSelection())
                return pasteJoined(QClipboard::Selection, true);
            return false;
        case QEvent::Drop:
            return dropJoined(static_cast<QDropEvent *>(event));
        case QEvent::ContextMenu:
            showMenu(static_cast<QContextMenuEvent *>(event)->globalPos());
            return true;
        default:
            return false;
        }
    }

private:
    static bool isHandled(QEvent::Type type)
    {
        return type == QEvent::KeyPress || type == QEvent::MouseButtonRelease || type == QEvent::Drop ||
               type == QEvent::ContextMenu;
    }

    QString joined(const QString &text) const { return m_guard.oneLine ? m_guard.oneLine(text) : text; }

    // Pastes as the edit does, with the text made one line; false when it
    // had no line break, and the edit pastes it itself.
    bool pasteJoined(QClipboard::Mode mode, bool deselect = false)
    {
        const QString text = QGuiApplication::clipboard()->text(mode);
        const QString line = joined(text);
        if (line == text)
            return false;
        if (deselect)
            m_edit->deselect();
        m_edit->insert(line);
        return true;
    }

    // The edit's own drop, given the text made one line.
    bool dropJoined(QDropEvent *drop)
    {
        const QString text = drop->mimeData()->text();
        const QString line = joined(text);
        if (line == text)
            return false;
        QMimeData data;
        data.setText(line);
        QDropEvent again(drop->position(), drop->possibleActions(), &data, drop->buttons(),
                         drop->modifiers());
        again.setDropAction(drop->dropAction());
        QCoreApplication::sendEvent(m_edit, &again);
        drop->setDropAction(again.dropAction());
        drop->setAccepted(again.isAccepted());
        return true;
    }

public:
    // The edit's own menu, whose paste makes the text one line as well.
    QMenu *contextMenu()
    {
        QMenu *menu = m_edit->createStandardContextMenu();
        if (QAction *paste = pasteAction(menu)) {
            disconnect(paste, nullptr, m_edit, nullptr);
            connect(paste, &QAction::triggered, m_edit, [this]() {
                if (!pasteJoined(QClipboard::Clipboard))
                    m_edit->paste();
            });
        }
        return menu;
    }

private:
    void showMenu(const QPoint &globalPos)
    {
        QMenu *menu = contextMenu();
        menu->setAttribute(Qt::WA_DeleteOnClose);
        menu->popup(globalPos);
    }

    QLineEdit *m_edit;
    TextGuard m_guard;
    mutable QString m_given;
};

// The guard of a multi-line editor, which has no validator: a refused change
// is taken back through the editor's own undo.
class PlainGuard : public QObject
{
public:
    PlainGuard(QPlainTextEdit *edit, TextGuard guard)
        : QObject(edit), m_edit(edit), m_guard(std::move(guard)), m_given(plainEditorText(edit)),
          m_accepted(edit->document()->toRawText())
    {
        connect(edit, &QPlainTextEdit::textChanged, this, &PlainGuard::textChanged);
    }

private:
    void textChanged()
    {
        if (m_restoring)
            return;
        const QString raw = m_edit->document()->toRawText();
        if (raw == m_accepted)
            return;
        const QString text = plainEditorText(m_edit);
        // As in a one-line edit: text the program sets leaves no undo step.
        if (!m_edit->document()->isUndoAvailable()) {
            m_given = text;
            m_accepted = raw;
            return;
        }
        const QString reason = m_guard.problem(m_given, text, false);
        if (reason.isEmpty()) {
            m_accepted = raw;
            return;
        }
        restoreAccepted();
        showReason(m_edit, reason);
    }

    // The refused change is the newest undo step, but typing merges keys into
    // one step: undoing it may take back accepted keys too, which go back in
    // as one step of their own.
    void restoreAccepted()
    {
        const QScopedValueRollback<bool> busy(m_restoring, true);
        m_edit->undo();
        const QString now = m_edit->document()->toRawText();
        if (now == m_accepted)
            return;
        qsizetype head = 0;
        while (head < now.size() && head < m_accepted.size() && now[head] == m_accepted[head])
            ++head;
        qsizetype tail = 0;
        while (tail < now.size() - head && tail < m_accepted.size() - head &&
               now[now.size() - 1 - tail] == m_accepted[m_accepted.size() - 1 - tail])
            ++tail;
        QTextCursor cursor(m_edit->document());
        cursor.setPosition(int(head));
        cursor.setPosition(int(now.size() - tail), QTextCursor::KeepAnchor);
        cursor.insertText(m_accepted.mid(head, m_accepted.size() - head - tail));
        m_edit->setTextCursor(cursor);
    }

    QPlainTextEdit *m_edit;
    TextGuard m_guard;
    QString m_given;    // as the rule sees it
    QString m_accepted; // raw, position for position as the document holds it
    bool m_restoring = false;
};

} // namespace

void installTextGuard(QLineEdit *edit, TextGuard guard)
{
    if (guard)
        edit->setValidator(new LineGuard(edit, std::move(guard)));
}

void installTextGuard(QPlainTextEdit *edit, TextGuard guard)
{
    if (guard)
        new PlainGuard(edit, std::move(guard));
}

QMenu *editorContextMenu(QLineEdit *edit)
{
    if (auto *guard = dynamic_cast<LineGuard *>(const_cast<QValidator *>(edit->validator())))
        return guard->contextMenu();
    return edit->createStandardContextMenu();
}

QString plainEditorText(const QPlainTextEdit *edit)
{
    QString text = edit->document()->toRawText();
    text.replace(QChar::ParagraphSeparator, u'\n');
    text.replace(QChar::LineSeparator, u'\n');
    return text;
}
