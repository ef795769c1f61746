// The editors that mark misspelt words as she types.
//
// The marks are drawn over an editor by a transparent layer of their own,
// from the text as it is at each paint and for the lines in view only. Put
// into the text's layout as formats instead, they would split a long text
// into hundreds of pieces to lay out again at every key.

#include "spelling.h"

#include "platform/celltextlayout.h"
#include "platform/speller.h"
#include "platform/textguard.h"

#include <QContextMenuEvent>
#include <QFontMetricsF>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMenu>
#include <QPaintEvent>
#include <QPainter>
#include <QPlainTextEdit>
#include <QPointer>
#include <QTextBlock>
#include <QTextLayout>

#include <functional>

namespace {

// Keys that type into the word at the cursor, or take from it.
bool isTyping(const QKeyEvent *key)
{
    if (key->key() == Qt::Key_Backspace || key->key() == Qt::Key_Delete)
        return true;
    const QString text = key->text();
    return !text.isEmpty() && text[0].isPrint() && !(key->modifiers() & Qt::ControlModifier);
}

// Whether the word is the one being typed: the cursor on it while keys go
// into it. It is marked once she has typed past it or moved away.
bool beingTyped(const SpellWord &word, qsizetype cursor, bool typing)
{
    return typing && word.start <= cursor && cursor <= word.end();
}

// What ends typing into a word: another key, a click, leaving the editor.
bool endsTyping(QEvent *event)
{
    switch (event->type()) {
    case QEvent::KeyPress:
        return !isTyping(static_cast<QKeyEvent *>(event));
    case QEvent::MouseButtonPress:
    case QEvent::FocusOut:
        return true;
    default:
        return false;
    }
}

qreal underlineOffset(const QFont &font)
{
    return qMax<qreal>(1, QFontMetricsF(font).underlinePos());
}

// The layer the marks are drawn on: over the text, letting every click and
// key through to it.
class MarkLayer : public QWidget
{
public:
    MarkLayer(QWidget *parent, std::function<QList<QLineF>()> segments)
        : QWidget(parent), m_segments(std::move(segments))
    {
        setObjectName(QStringLiteral("SpellMarks"));
        setAttribute(Qt::WA_TransparentForMouseEvents);
        setAttribute(Qt::WA_NoSystemBackground);
        setFocusPolicy(Qt::NoFocus);
    }

protected:
    void paintEvent(QPaintEvent *event) override
    {
        const QList<QLineF> segments = m_segments();
        if (segments.isEmpty())
            return;
        const QRectF dirty = event->rect().adjusted(-2, -3, 2, 3);
        QPainter painter(this);
        painter.setClipRegion(event->region());
        for (const QLineF &segment : segments)
            if (dirty.intersects(QRectF(segment.p1(), segment.p2()).adjusted(0, -2, 0, 2)))
                CellTextLayout::drawWave(&painter, segment);
    }

private:
    std::function<QList<QLineF>()> m_segments;
};

// What the editors share: knowing when a word is being typed, keeping the
// layer over the text, and the menu of a marked word.
class EditorMarks : public QObject
{
public:
    EditorMarks(QWidget *editor, QWidget *area) : QObject(editor), m_editor(editor), m_area(area)
    {
        m_layer = new MarkLayer(editor, [this]() { return segments(); });
        connect(Speller::instance(), &Speller::changed, m_layer, qOverload<>(&QWidget::update));
        editor->installEventFilter(this);
        if (area != editor)
            area->installEventFilter(this);
        placeLayer();
        m_layer->show();
    }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (watched == m_area && (event->type() == QEvent::Resize || event->type() == QEvent::Move))
            placeLayer();
        if (event->type() == QEvent::KeyPress && isTyping(static_cast<QKeyEvent *>(event))) {
            m_typing = true;
        } else if (m_typing && endsTyping(event)) {
            m_typing = false;
            m_layer->update();
        } else if (event->type() == QEvent::ContextMenu) {
            return showMenu(static_cast<QContextMenuEvent *>(event), watched);
        }
        return false;
    }

    virtual QList<QLineF> segments() const = 0;
    // `receiver` is the widget the event came to, the editor or its text area.
    virtual bool showMenu(QContextMenuEvent *event, QObject *receiver) = 0;

    bool typing() const { return m_typing; }

    // Offers the menu of a marked word: its suggestions first, then the
    // editor's own entries.
    void popUp(QMenu *menu, const QString &word, const QPoint &globalPos,
               const std::function<void(const QString &)> &replace)
    {
        Spelling::addMenuEntries(menu, word, replace);
        menu->setAttribute(Qt::WA_DeleteOnClose);
        menu->popup(globalPos);
    }

private:
    void placeLayer()
    {
        // Over the text area; above it, so scrolling the text leaves it put.
        m_layer->setGeometry(m_area == m_editor ? m_editor->rect() : m_area->geometry());
        m_layer->raise();
    }

    QWidget *m_editor;
    QWidget *m_area;
    MarkLayer *m_layer = nullptr;
    bool m_typing = false;
};

class LineMarks : public EditorMarks
{
public:
    explicit LineMarks(QLineEdit *edit) : EditorMarks(edit, edit), m_edit(edit) {}

protected:
    // The line shows the text around the cursor: the marks are placed by
    // their distance from it, measured only as far as the edit is wide.
    QList<QLineF> segments() const override
    {
        QList<QLineF> out;
        const QString text = m_edit->text();
        const QList<SpellWord> marks = Spelling::marks(text);
        if (marks.isEmpty())
            return out;
        const QFontMetricsF metrics(m_edit->font());
        const QRect cursorRect = m_edit->inputMethodQuery(Qt::ImCursorRectangle).toRect();
        const qreal cursorX = cursorRect.right();
        const qreal y = cursorRect.top() + metrics.ascent() + underlineOffset(m_edit->font());
        const int cursor = m_edit->cursorPosition();
        const int width = m_edit->width();
        auto advance = [&](qsizetype from, qsizetype to) {
            return metrics.horizontalAdvance(QStringView(text).mid(from, to - from).toString());
        };

        // Rightwards from the cursor, then leftwards.
        qsizetype first = 0;
        while (first < marks.size() && marks[first].end() < cursor)
            ++first;
        qsizetype at = cursor;
        qreal x = cursorX;
        for (qsizetype i = first; i < marks.size() && x <= width; ++i) {
            const SpellWord &w = marks[i];
            const qreal start = w.start >= at ? x + advance(at, w.start) : x - advance(w.start, at);
            const qreal end = start + advance(w.start, w.end());
            if (!beingTyped(w, cursor, typing()))
                out.append(QLineF(start, y, end, y));
            at = w.end();
            x = end;
        }
        at = cursor;
        x = cursorX;
        for (qsizetype i = first - 1; i >= 0 && x >= 0; --i) {
            const SpellWord &w = marks[i];
            const qreal end = x - advance(w.end(), at);
            const qreal start = end - advance(w.start, w.end());
            out.append(QLineF(start, y, end, y));
            at = w.start;
            x = start;
        }
        return out;
    }

    bool showMenu(QContextMenuEvent *event, QObject *) override
    {
        const QString text = m_edit->text();
        const int at = event->reason() == QContextMenuEvent::Mouse ? m_edit->cursorPositionAt(event->pos())
                                                                   : m_edit->cursorPosition();
        SpellWord word;
        if (!Spelling::markedWordAt(text, at, &word))
            return false;
        const QString misspelt = text.mid(word.start, word.length);
        popUp(editorContextMenu(m_edit), misspelt, event->globalPos(),
              [edit = QPointer<QLineEdit>(m_edit), word, misspelt](const QString &with) {
                  if (!edit || edit->text().mid(word.start, word.length) != misspelt)
                      return;
                  // One step of the edit's own undo.
                  edit->setSelection(int(word.start), int(word.length));
                  edit->insert(with);
              });
        return true;
    }

private:
    QLineEdit *m_edit;
};

class TextMarks : public EditorMarks
{
public:
    explicit TextMarks(QPlainTextEdit *edit) : EditorMarks(edit, edit->viewport()), m_edit(edit) {}

protected:
    // The lines in view, from the blocks' own layouts.
    QList<QLineF> segments() const override
    {
        QList<QLineF> out;
        if (!Speller::instance()->isActive())
            return out;
        // An editor in a tall row of a list shows only part of itself.
        const QRect seen = m_edit->viewport()->visibleRegion().boundingRect();
        const int bottom = seen.bottom() + 1;
        const int cursor = m_edit->textCursor().position();
        const qreal underline = underlineOffset(m_edit->document()->defaultFont());
        for (QTextBlock block = m_edit->cursorForPosition(seen.topLeft()).block(); block.isValid();
             block = block.next()) {
            const QTextLayout *layout = block.layout();
            if (!block.isVisible() || !layout || layout->lineCount() == 0)
                continue;
            // Where the block's first line is in view.
            const QRect first = m_edit->cursorRect(QTextCursor(block));
            const QTextLine firstLine = layout->lineAt(0);
            const QPointF offset(first.left() + 1 - firstLine.cursorToX(0), first.top() - firstLine.y());
            if (offset.y() > bottom)
                break;
            const QList<SpellWord> marks = Spelling::marks(block.text());
            qsizetype next = 0;
            for (int i = 0; i < layout->lineCount() && next < marks.size(); ++i) {
                const QTextLine line = layout->lineAt(i);
                const qreal top = offset.y() + line.y();
                if (top > bottom)
                    break;
                const int lineEnd = line.textStart() + line.textLength();
                while (next < marks.size() && marks[next].end() <= line.textStart())
                    ++next;
                if (top + line.height() < seen.top())
                    continue;
                for (qsizetype k = next; k < marks.size() && marks[k].start < lineEnd; ++k) {
                    const SpellWord &w = marks[k];
                    if (beingTyped(w, cursor - block.position(), typing()))
                        continue;
                    const qreal y = top + line.ascent() + underline;
                    out.append(
                        QLineF(offset.x() + line.cursorToX(int(qMax<qsizetype>(w.start, line.textStart()))),
                               y, offset.x() + line.cursorToX(int(qMin<qsizetype>(w.end(), lineEnd))), y));
                }
            }
        }
        return out;
    }

    bool showMenu(QContextMenuEvent *event, QObject *receiver) override
    {
        QPoint pos = event->pos();
        if (receiver == m_edit)
            pos = m_edit->viewport()->mapFrom(m_edit, pos);
        const QTextCursor at = event->reason() == QContextMenuEvent::Mouse ? m_edit->cursorForPosition(pos)
                                                                           : m_edit->textCursor();
        const QTextBlock block = at.block();
        SpellWord word;
        if (!Spelling::markedWordAt(block.text(), at.position() - block.position(), &word))
            return false;
        const QString misspelt = block.text().mid(word.start, word.length);
        const int start = block.position() + int(word.start);
        popUp(m_edit->createStandardContextMenu(), misspelt, event->globalPos(),
              [edit = QPointer<QPlainTextEdit>(m_edit), start, word, misspelt](const QString &with) {
                  if (!edit)
                      return;
                  QTextCursor replace(edit->document());
                  replace.setPosition(start);
                  replace.setPosition(start + int(word.length), QTextCursor::KeepAnchor);
                  if (replace.selectedText() != misspelt)
                      return;
                  // One step of the editor's own undo.
                  replace.insertText(with);
                  edit->setTextCursor(replace);
              });
        return true;
    }

private:
    QPlainTextEdit *m_edit;
};

} // namespace

namespace Spelling {

void attach(QLineEdit *edit)
{
    new LineMarks(edit);
}

void attach(QPlainTextEdit *edit)
{
    new TextMarks(edit);
}

} // namespace Spelling
