/*
 * Builds a hidden framed strip of an icon, a word-wrapped plain-text label and a row of buttons.
 * say() chooses the icon and background tint for the kind, drops the old buttons, sets the text
 * and shows the strip. Buttons are added after say(), and each one runs its callback when pressed.
 * clear() hides the strip and drops its buttons and text. Removed buttons leave the layout at once
 * but are deleted later, because the button being pressed may be one of them.
 */
#include "messagebar.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QStyle>

MessageBar::MessageBar(QWidget *parent)
    : QFrame(parent), m_icon(new QLabel(this)), m_text(new QLabel(this)), m_buttons(new QHBoxLayout)
{
    setObjectName(QStringLiteral("MessageBar"));
    // Together with the label's and the buttons' focus policies, this means showing the bar never
    // moves the keyboard focus.
    setFocusPolicy(Qt::NoFocus);
    setFrameShape(QFrame::StyledPanel);
    // Needed so the Window colour that say() sets actually paints the background.
    setAutoFillBackground(true);
    m_icon->setObjectName(QStringLiteral("MessageBarIcon"));
    m_text->setObjectName(QStringLiteral("MessageBarText"));
    m_text->setTextFormat(Qt::PlainText);
    m_text->setWordWrap(true);
    // Selectable with the mouse only: the path in it can be copied, and the
    // label never becomes a stop of the Tab key.
    m_text->setTextInteractionFlags(Qt::TextSelectableByMouse);
    m_text->setFocusPolicy(Qt::NoFocus);
    m_text->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    auto *layout = new QHBoxLayout(this);
    layout->setContentsMargins(6, 4, 6, 4);
    layout->setSpacing(8);
    layout->addWidget(m_icon, 0, Qt::AlignTop);
    layout->addWidget(m_text, 1);
    layout->addLayout(m_buttons);
    m_buttons->setSpacing(4);
    // The bar stays hidden until say() is called.
    hide();
}

void MessageBar::say(Kind kind, const QString &text)
{
    m_kind = kind;
    // Old buttons go first, so buttons for this message have to be added after say().
    removeButtons();
    QStyle::StandardPixmap icon = QStyle::SP_MessageBoxInformation;
    QColor tint(0xd9, 0xe8, 0xf7); // pale blue
    if (kind == Kind::Warning) {
        icon = QStyle::SP_MessageBoxWarning;
        tint = QColor(0xfc, 0xef, 0xc7); // pale amber
    } else if (kind == Kind::Error) {
        icon = QStyle::SP_MessageBoxCritical;
        tint = QColor(0xf8, 0xd7, 0xd3); // pale red
    }
    const int side = style()->pixelMetric(QStyle::PM_SmallIconSize, nullptr, this);
    m_icon->setPixmap(style()->standardIcon(icon, nullptr, this).pixmap(side, side));
    QPalette p = palette();
    p.setColor(QPalette::Window, tint);
    // Black text, because every tint is pale whatever the palette is.
    p.setColor(QPalette::WindowText, Qt::black);
    setPalette(p);
    m_text->setText(text);
    setAccessibleName(text);
    show();
}

QPushButton *MessageBar::addButton(const char *objectName, const QString &caption,
                                   std::function<void()> pressed)
{
    auto *button = new QPushButton(caption, this);
    button->setObjectName(QString::fromLatin1(objectName));
    // Drops the & mnemonic markers from the accessible name, so "&Open" is read as "Open".
    button->setAccessibleName(QString(caption).remove(QLatin1Char('&')));
    // Tab reaches it; a click does not pull the focus out of an editor.
    button->setFocusPolicy(Qt::TabFocus);
    // Pressing Enter elsewhere in a dialog does not press this button.
    button->setAutoDefault(false);
    // The callback is moved into the lambda and lives as long as the connection does.
    connect(button, &QPushButton::clicked, this, [pressed = std::move(pressed)]() { pressed(); });
    m_buttons->addWidget(button, 0, Qt::AlignVCenter);
    return button;
}

void MessageBar::addCloseButton()
{
    // The press runs clear(), which removes this same button while its click is still being
    // handled.
    QPushButton *close = addButton("MessageBarClose", QStringLiteral("×"), [this]() { clear(); });
    close->setAccessibleName(QStringLiteral("Zatvori obavijest"));
    close->setToolTip(QStringLiteral("Zatvori obavijest"));
    close->setFlat(true);
}

void MessageBar::clear()
{
    hide();
    removeButtons();
    m_text->clear();
}

QString MessageBar::text() const
{
    return m_text->text();
}

void MessageBar::removeButtons()
{
    // takeAt(0) returns null once the layout is empty; each layout item is deleted at once, and
    // its widget later.
    while (QLayoutItem *item = m_buttons->takeAt(0)) {
        if (QWidget *w = item->widget()) {
            // Gone from the bar at once, deleted later: it may be the button
            // whose press is being handled.
            w->hide();
            w->setParent(nullptr);
            w->deleteLater();
        }
        delete item;
    }
}
