/*
 * Builds the guide window: a search row above a splitter that holds the Sadrzaj contents list and
 * the Vodic text browser. The constructor loads one HTML page from the resources. It then scans
 * that page once for anchored level-2 headings, which fill m_sections and the list row for row,
 * and for images with their page sizes. Resizes of the viewport shrink the images to fit,
 * scrolling moves the list's current row, and every edit of Trazi rebuilds m_hits from case- and
 * accent-folded text. m_current picks the hit that markHits highlights and scrolls to. m_shown
 * keeps a requested part selected until its heading leaves the view.
 */
#include "helpwindow.h"

#include <QAbstractTextDocumentLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QScrollBar>
#include <QShortcut>
#include <QSplitter>
#include <QTextBlock>
#include <QTextBrowser>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

// The single page the guide shows; readSections and readPictures read whatever this source has
// loaded.
const QString kGuide = QStringLiteral("qrc:/help/vodic.html");

// Letter case and the marks on letters do not matter ("cisc" finds
// "Čišćenje"); one character for one, so places in the folded text are
// places in the text.
QString folded(const QString &text)
{
    // Works on a copy and replaces characters one for one, so the result always has the same
    // length as the input.
    QString out = text;
    for (QChar &c : out) {
        // This letter has no canonical decomposition, so the rule below would leave it unchanged;
        // it is folded by hand.
        if (c == u'đ' || c == u'Đ') {
            c = u'd';
            continue;
        }
        // Keeps only the first character of the decomposition, which is the base letter, so "Č"
        // becomes "C" before it is lowercased to "c".
        if (c.decompositionTag() == QChar::Canonical)
            c = c.decomposition().at(0);
        c = c.toLower();
    }
    return out;
}

QToolButton *stepButton(QWidget *parent, const char *name, Qt::ArrowType arrow, const QString &hint)
{
    auto *button = new QToolButton(parent);
    button->setObjectName(QLatin1String(name));
    button->setAccessibleName(hint);
    button->setToolTip(hint);
    button->setArrowType(arrow);
    button->setAutoRaise(true);
    // Click focus only: the Tab key passes over the step buttons, and F3 and Shift+F3 reach the
    // same moves.
    button->setFocusPolicy(Qt::ClickFocus);
    return button;
}

} // namespace

HelpWindow::HelpWindow(QWidget *parent) : QWidget(parent, Qt::Window)
{
    setObjectName(QStringLiteral("Pomoc"));
    setWindowTitle(QStringLiteral("Pomoć"));
    setAccessibleName(windowTitle());
    resize(880, 620);
    setMinimumSize(420, 300);

    auto *searchLabel = new QLabel(QStringLiteral("&Traži:"), this);
    Trazi = new QLineEdit(this);
    Trazi->setObjectName(QStringLiteral("PomocTrazi"));
    Trazi->setAccessibleName(QStringLiteral("Traži u vodiču"));
    Trazi->setPlaceholderText(QStringLiteral("riječ iz vodiča"));
    Trazi->setClearButtonEnabled(true);
    Trazi->setToolTip(QStringLiteral("Enter: sljedeće mjesto, Shift+Enter: prethodno"));
    // The & in the label text gives it an Alt mnemonic, and the buddy passes that focus on to
    // Trazi.
    searchLabel->setBuddy(Trazi);
    Prethodni =
        stepButton(this, "PomocPrethodni", Qt::UpArrow, QStringLiteral("Prethodno mjesto (Shift+F3)"));
    Sljedeci = stepButton(this, "PomocSljedeci", Qt::DownArrow, QStringLiteral("Sljedeće mjesto (F3)"));
    Pogodci = new QLabel(this);
    Pogodci->setObjectName(QStringLiteral("PomocPogodci"));
    Pogodci->setTextFormat(Qt::PlainText);

    auto *searchRow = new QHBoxLayout;
    searchRow->addWidget(searchLabel);
    searchRow->addWidget(Trazi, 1);
    searchRow->addWidget(Prethodni);
    searchRow->addWidget(Sljedeci);
    searchRow->addWidget(Pogodci, 1);

    auto *splitter = new QSplitter(this);
    // Neither pane can be dragged down to nothing.
    splitter->setChildrenCollapsible(false);
    Sadrzaj = new QListWidget(splitter);
    Sadrzaj->setObjectName(QStringLiteral("PomocSadrzaj"));
    Sadrzaj->setAccessibleName(QStringLiteral("Sadržaj"));
    Vodic = new QTextBrowser(splitter);
    Vodic->setObjectName(QStringLiteral("PomocTekst"));
    Vodic->setAccessibleName(QStringLiteral("Vodič"));
    // Addresses outside the guide are the desktop's business, not the guide's.
    Vodic->setOpenExternalLinks(true);
    splitter->addWidget(Sadrzaj);
    splitter->addWidget(Vodic);
    // Extra width goes to the text pane, not the contents list.
    splitter->setStretchFactor(1, 1);
    splitter->setSizes({240, 640});

    auto *layout = new QVBoxLayout(this);
    layout->addLayout(searchRow);
    layout->addWidget(splitter, 1);

    // The page has to be loaded before readSections and readPictures, because both walk the loaded
    // document.
    Vodic->setSource(QUrl(kGuide));
    // fitPictures changes image formats through a cursor; with undo off, those changes are not
    // stored in an undo history.
    Vodic->document()->setUndoRedoEnabled(false);
    readSections();
    readPictures();
    // Every viewport resize, including the first layout when the window is shown, now reaches
    // fitPictures through eventFilter.
    Vodic->viewport()->installEventFilter(this);

    // Activation covers Enter and the style's activation click; itemClicked below covers a single
    // click as well.
    connect(Sadrzaj, &QListWidget::itemActivated, this,
            [this](QListWidgetItem *item) { showTopic(item->data(Qt::UserRole).toString()); });
    connect(Sadrzaj, &QListWidget::itemClicked, this,
            [this](QListWidgetItem *item) { showTopic(item->data(Qt::UserRole).toString()); });
    connect(Vodic->verticalScrollBar(), &QScrollBar::valueChanged, this, &HelpWindow::followScroll);
    // Each change of the field reruns the whole search from scratch.
    connect(Trazi, &QLineEdit::textChanged, this, &HelpWindow::search);
    connect(Trazi, &QLineEdit::returnPressed, this, [this]() { moveHit(1); });
    connect(Sljedeci, &QToolButton::clicked, this, [this]() { moveHit(1); });
    connect(Prethodni, &QToolButton::clicked, this, [this]() { moveHit(-1); });
    new QShortcut(QKeySequence::FindNext, this, this, [this]() { moveHit(1); });
    new QShortcut(QKeySequence::FindPrevious, this, this, [this]() { moveHit(-1); });
    // Plain Return is handled by returnPressed; Shift+Return steps back only while Trazi has the
    // focus.
    new QShortcut(
        QKeySequence(Qt::SHIFT | Qt::Key_Return), Trazi, this, [this]() { moveHit(-1); }, Qt::WidgetShortcut);
    new QShortcut(QKeySequence::Find, this, Trazi, [this]() {
        Trazi->setFocus(Qt::ShortcutFocusReason);
        Trazi->selectAll();
    });
    new QShortcut(QKeySequence(Qt::Key_Escape), this, this, &QWidget::close);
    // Runs with an empty field, so the step buttons start disabled and the Pogodci label starts
    // empty.
    search();
}

void HelpWindow::readSections()
{
    // Both are rebuilt together so that list row i always stands for m_sections[i]; showTopic and
    // followScroll depend on this.
    m_sections.clear();
    Sadrzaj->clear();
    const QTextDocument *document = Vodic->document();
    for (QTextBlock block = document->begin(); block.isValid(); block = block.next()) {
        if (block.blockFormat().headingLevel() != 2)
            continue;
        QString topic;
        // The topic is the first anchor name found in the heading's fragments. A heading without
        // an anchor gets no row.
        for (auto it = block.begin(); !it.atEnd() && topic.isEmpty(); ++it)
            topic = it.fragment().charFormat().anchorNames().value(0);
        if (topic.isEmpty())
            continue;
        // Records the heading block's character position; headingTop turns it into a pixel height.
        m_sections.append({topic, block.position()});
        auto *item = new QListWidgetItem(block.text().trimmed(), Sadrzaj);
        item->setData(Qt::UserRole, topic);
    }
}

void HelpWindow::readPictures()
{
    m_pictures.clear();
    for (QTextBlock block = Vodic->document()->begin(); block.isValid(); block = block.next())
        for (auto it = block.begin(); !it.atEnd(); ++it) {
            const QTextCharFormat format = it.fragment().charFormat();
            // Records each image with the size the page gives it. An image with no width in the
            // page records 0, and fitPictures skips it.
            if (format.isImageFormat())
                m_pictures.append({it.fragment().position(),
                                   QSizeF(format.toImageFormat().width(), format.toImageFormat().height())});
        }
}

bool HelpWindow::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == Vodic->viewport() && event->type() == QEvent::Resize)
        fitPictures();
    // Passes the event on, so the browser still handles its own resize.
    return QWidget::eventFilter(watched, event);
}

void HelpWindow::fitPictures()
{
    // The room a line has, less the page's margins and a little air.
    const int room = Vodic->viewport()->width() - 2 * int(Vodic->document()->documentMargin()) - 8;
    // Skips the pass when the usable width has not changed, for example on a change of height
    // only. A width of 0 or less means the viewport is not laid out yet.
    if (room == m_fittedTo || room <= 0)
        return;
    m_fittedTo = room;
    QTextCursor cursor(Vodic->document());
    for (const Picture &picture : std::as_const(m_pictures)) {
        if (picture.size.width() <= 0)
            continue;
        // The scale is never above 1 and is always taken from the recorded page size, so repeated
        // resizes never add up. For example, with room 600 a 900×300 image becomes 600×200; with
        // room 1200 it returns to 900×300.
        const qreal scale = qMin<qreal>(1.0, room / picture.size.width());
        cursor.setPosition(picture.position);
        // Selects exactly the one character that stands for the image.
        cursor.setPosition(picture.position + 1, QTextCursor::KeepAnchor);
        // Starts from the image's current format, so its name and other properties are kept.
        QTextImageFormat format = cursor.charFormat().toImageFormat();
        format.setWidth(picture.size.width() * scale);
        format.setHeight(picture.size.height() * scale);
        cursor.setCharFormat(format);
    }
}

void HelpWindow::showTopic(const QString &topic)
{
    // Set before scrolling, so the followScroll that scrollToAnchor sets off keeps this part
    // selected.
    m_shown = topic;
    for (int i = 0; i < m_sections.size(); ++i)
        if (m_sections.at(i).topic == topic) {
            Sadrzaj->setCurrentRow(i);
            Vodic->scrollToAnchor(topic);
            return;
        }
    // For an unknown topic: the first row is selected, or none in an empty list, and the text goes
    // back to the top.
    m_shown.clear();
    Sadrzaj->setCurrentRow(m_sections.isEmpty() ? -1 : 0);
    Vodic->verticalScrollBar()->setValue(0);
}

QString HelpWindow::currentTopic() const
{
    // Reads the list rather than m_shown, so the result also follows the scrolling.
    const QListWidgetItem *item = Sadrzaj->currentItem();
    return item ? item->data(Qt::UserRole).toString() : QString();
}

int HelpWindow::headingTop(int section) const
{
    const QTextBlock block = Vodic->document()->findBlock(m_sections.at(section).position);
    // Gives the heading's top in document pixels, the same units as the vertical scroll bar's
    // value.
    return qRound(Vodic->document()->documentLayout()->blockBoundingRect(block).top());
}

bool HelpWindow::topicInView(const QString &topic) const
{
    const int top = Vodic->verticalScrollBar()->value();
    const int bottom = top + Vodic->viewport()->height();
    for (int i = 0; i < m_sections.size(); ++i)
        if (m_sections.at(i).topic == topic) {
            const int heading = headingTop(i);
            // A heading up to 2 pixels above the top still counts; with top 500, a heading at 499
            // is in view.
            return heading >= top - 2 && heading < bottom;
        }
    return false;
}

// The contents list follows her reading: the part whose heading is in the
// upper third of the text or above it, unless the part she asked for is in
// view (the last parts cannot scroll to the top).
void HelpWindow::followScroll()
{
    // While the requested heading can be seen the list stays on it; once it is out of view, normal
    // following starts again.
    if (!m_shown.isEmpty() && topicInView(m_shown))
        return;
    m_shown.clear();
    // For example, a scroll value of 1000 in a 600-pixel viewport gives a reading line at 1200.
    const int reading = Vodic->verticalScrollBar()->value() + Vodic->viewport()->height() / 3;
    int current = m_sections.isEmpty() ? -1 : 0;
    // Sections are in text order, so the loop stops at the first heading below the reading line;
    // row 0 applies even above the first heading.
    for (int i = 0; i < m_sections.size() && headingTop(i) <= reading; ++i)
        current = i;
    // The row change caused by scrolling emits none of the list's signals.
    const QSignalBlocker quiet(Sadrzaj);
    Sadrzaj->setCurrentRow(current);
}

void HelpWindow::search()
{
    m_hits.clear();
    m_current = -1;
    // simplified trims the field and collapses runs of whitespace, so "  ČIS " is searched as
    // "cis".
    const QString needle = folded(Trazi->text().simplified());
    if (!needle.isEmpty()) {
        for (QTextBlock block = Vodic->document()->begin(); block.isValid(); block = block.next()) {
            // Folding keeps lengths, so an offset in the folded text is an offset in the block. A
            // match can never span two blocks.
            const QString text = folded(block.text());
            // The next search starts after the whole match, so matches never overlap: "aa" is
            // found twice in "aaaa".
            for (qsizetype at = text.indexOf(needle); at >= 0; at = text.indexOf(needle, at + needle.size()))
                m_hits.append({block.position() + int(at), int(needle.size())});
        }
        // The first place from what she is reading on.
        const int top = Vodic->cursorForPosition(QPoint(0, 0)).position();
        // If no hit lies at or after that point, the current hit wraps to the first one.
        m_current = m_hits.isEmpty() ? -1 : 0;
        for (int i = 0; i < m_hits.size(); ++i)
            if (m_hits.at(i).first >= top) {
                m_current = i;
                break;
            }
    }
    markHits();
}

void HelpWindow::moveHit(int step)
{
    if (m_hits.isEmpty())
        return;
    // Adding the size keeps the sum non-negative before the modulo: with 5 hits, index 0 and a
    // step of -1 give (0 − 1 + 5) % 5 = 4.
    m_current = int((m_current + step + m_hits.size()) % m_hits.size());
    markHits();
}

void HelpWindow::markHits()
{
    // Decided from the field, not from the hits, so an empty field clears the label while a failed
    // search reports that nothing was found.
    const bool typed = !Trazi->text().simplified().isEmpty();
    // With a single hit, stepping would go nowhere, so the buttons need at least two.
    Prethodni->setEnabled(m_hits.size() > 1);
    Sljedeci->setEnabled(m_hits.size() > 1);
    if (!typed)
        Pogodci->clear();
    else if (m_hits.isEmpty())
        Pogodci->setText(QStringLiteral("Nije pronađeno."));
    else
        Pogodci->setText(QStringLiteral("%1 od %2").arg(m_current + 1).arg(m_hits.size()));

    QList<QTextEdit::ExtraSelection> marks;
    for (int i = 0; i < m_hits.size(); ++i) {
        QTextEdit::ExtraSelection mark;
        mark.cursor = QTextCursor(Vodic->document());
        mark.cursor.setPosition(m_hits.at(i).first);
        mark.cursor.setPosition(m_hits.at(i).first + m_hits.at(i).second, QTextCursor::KeepAnchor);
        // The current hit gets the stronger colour. Black text keeps both marks readable on any
        // palette.
        mark.format.setBackground(i == m_current ? QColor(255, 150, 50) : QColor(255, 235, 100));
        mark.format.setForeground(Qt::black);
        marks.append(mark);
    }
    // Replaces all earlier marks; an empty list removes them.
    Vodic->setExtraSelections(marks);
    if (m_current >= 0) {
        // Moves the text cursor onto the current hit and scrolls it into view; that scroll then
        // reaches followScroll.
        Vodic->setTextCursor(marks.at(m_current).cursor);
        Vodic->ensureCursorVisible();
    }
}
