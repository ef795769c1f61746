#include "nodelist.h"

#include "nodelistdelegate.h"
#include "nodelistmodel.h"
#include "textguard.h"

#include <QApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPointer>
#include <QTimer>

#include <limits>

namespace {

// The editor's text as the user sees it.
QString editorText(QWidget *editor)
{
    if (auto *line = qobject_cast<QLineEdit *>(editor))
        return line->text();
    if (auto *plain = qobject_cast<QPlainTextEdit *>(editor))
        return plainEditorText(plain);
    return {};
}

bool isEnter(int key)
{
    return key == Qt::Key_Return || key == Qt::Key_Enter;
}

} // namespace

bool NodeList::editNode(Node node, int column)
{
    if (indexOf(node) < 0 || column < 0 || column >= m_model->columnCount())
        return false;
    cancelClickEdit();
    if (m_edit.editor) {
        if (m_edit.node == node && m_edit.column == column)
            return true;
        finishEditor(true);
        if (indexOf(node) < 0)
            return false;
    }
    bool allowed = true;
    if (OnEditing)
        OnEditing(node, column, allowed);
    if (!allowed || indexOf(node) < 0)
        return false;
    setFocusedNode(node);
    // The owner's focus handler may have changed the rows.
    const QModelIndex index = modelIndex(node, column);
    if (!index.isValid() || m_edit.editor)
        return false;
    scrollTo(index);

    QString text;
    if (OnGetText)
        OnGetText(node, column, text);
    QWidget *editor = nullptr;
    QString initial;
    if (isNodeMultiLine(node)) {
        auto *edit = new QPlainTextEdit(viewport());
        edit->setFrameShape(QFrame::NoFrame);
        edit->setTabChangesFocus(true);
        edit->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        // Lines where the cell drew them, so starting an edit hardly moves them.
        edit->document()->setDocumentMargin(NodeListDelegate::kMarginV);
        edit->setPlainText(text);
        edit->moveCursor(QTextCursor::End);
        installTextGuard(edit, m_textGuard); // after the text: the guard keeps what it starts with
        initial = editorText(edit);
        editor = edit;
    } else {
        auto *edit = new QLineEdit(viewport());
        edit->setFrame(false);
        edit->setTextMargins(NodeListDelegate::kMarginH - 2, 0, 0, 0); // QLineEdit keeps 2 pixels itself
        edit->setMaxLength(std::numeric_limits<int>::max());           // the whole value, however long
        edit->setText(text);
        edit->selectAll();
        installTextGuard(edit, m_textGuard);
        initial = edit->text();
        editor = edit;
    }
    editor->setObjectName(QStringLiteral("NodeListEditor"));
    editor->setFont(rowFont());
    editor->installEventFilter(this);
    m_edit = {editor, node, column, initial};
    if (OnEditorOpened)
        OnEditorOpened(node, column, editor);
    updateEditorGeometries();
    editor->show();
    editor->setFocus(Qt::OtherFocusReason);
    return true;
}

bool NodeList::isEditing() const
{
    return m_edit.editor != nullptr;
}

Node NodeList::editedNode() const
{
    return m_edit.node;
}

void NodeList::cancelEdit()
{
    finishEditor(false);
}

void NodeList::endEditAsFocusLeaves()
{
    finishEditor(m_storeOnFocusOut);
}

void NodeList::endEdit()
{
    finishEditor(true);
}

void NodeList::finishEditor(bool store)
{
    if (!m_edit.editor)
        return;
    const Edit edit = std::exchange(m_edit, Edit());
    QWidget *editor = edit.editor;
    const QString text = editorText(editor);
    editor->removeEventFilter(this);
    // Keep the keyboard in the list rather than let Qt pass it on to
    // whichever control follows the hidden editor.
    if (editor->hasFocus())
        setFocus(Qt::OtherFocusReason);
    editor->hide();
    editor->deleteLater();
    if (store && text != edit.initialText && indexOf(edit.node) >= 0 && OnNewText)
        OnNewText(edit.node, edit.column, text);
}

void NodeList::updateEditorGeometries()
{
    QTreeView::updateEditorGeometries();
    if (!m_edit.editor)
        return;
    const QModelIndex index = modelIndex(m_edit.node, m_edit.column);
    if (index.isValid())
        m_edit.editor->setGeometry(visualRect(index));
}

bool NodeList::eventFilter(QObject *watched, QEvent *event)
{
    if (!m_edit.editor || watched != m_edit.editor)
        return QTreeView::eventFilter(watched, event);
    const bool multiLine = qobject_cast<QPlainTextEdit *>(m_edit.editor) != nullptr;
    switch (event->type()) {
    case QEvent::ShortcutOverride: {
        // These keys end or cancel the edit; no shortcut of the window may take them.
        auto *key = static_cast<QKeyEvent *>(event);
        if (key->key() == Qt::Key_Escape || isEnter(key->key())) {
            event->accept();
            return true;
        }
        break;
    }
    case QEvent::KeyPress: {
        auto *key = static_cast<QKeyEvent *>(event);
        if (key->key() == Qt::Key_Escape) {
            finishEditor(false);
            return true;
        }
        if (isEnter(key->key())) {
            // In a multi-line editor Enter begins a new line; Ctrl+Enter ends.
            if (multiLine && !(key->modifiers() & Qt::ControlModifier))
                return false;
            finishEditor(true);
            return true;
        }
        if (key->key() == Qt::Key_Tab || key->key() == Qt::Key_Backtab) {
            const bool forward = key->key() == Qt::Key_Tab && !(key->modifiers() & Qt::ShiftModifier);
            finishEditor(m_storeOnFocusOut);
            focusNextPrevChild(forward);
            return true;
        }
        break;
    }
    case QEvent::FocusOut:
        editorLostFocus(static_cast<QFocusEvent *>(event));
        break;
    default:
        break;
    }
    return false;
}

void NodeList::editorLostFocus(QFocusEvent *event)
{
    // A popup (the editor's own context menu) or another window taking over
    // for a while leaves the edit open.
    if (event->reason() == Qt::PopupFocusReason || event->reason() == Qt::ActiveWindowFocusReason)
        return;
    QWidget *to = QApplication::focusWidget();
    if (event->reason() == Qt::MouseFocusReason && to && (to == this || isAncestorOf(to))) {
        // A click inside the list: the press that follows ends the edit. If
        // none comes (a click on the frame), the editor takes the focus back.
        QTimer::singleShot(0, this, [this, editor = QPointer<QWidget>(m_edit.editor)]() {
            if (editor && m_edit.editor == editor && hasFocus())
                editor->setFocus(Qt::OtherFocusReason);
        });
        return;
    }
    finishEditor(m_storeOnFocusOut);
}
