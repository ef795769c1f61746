/*
 * Builds the strip along the bottom of the main window: the publisher's logo, the publisher's
 * address as a link-styled label, and the exit button. Both the logo and the label open the
 * publisher's site. The window's eventFilter catches their left-button releases, and it switches
 * the label between its hover look and its resting look. The same filter also refits the message
 * bar whenever SaveBar or VersionsBar is shown, hidden or asks for a new layout. Those bar events
 * are never consumed.
 */
#include "main.h"

#include "platform/anchors.h"
#include "platform/controls.h"
#include "platform/messagebar.h"
#include "platform/publisher.h"
#include "platform/urlopener.h"

#include <QEvent>
#include <QFrame>
#include <QIcon>
#include <QLabel>
#include <QMouseEvent>
#include <QPushButton>
#include <QUrl>

namespace {

QString publisherAddress()
{
    return QString::fromUtf8(kPublisherUrl);
}

} // namespace

void TMainForm::buildBottomPanel()
{
    Panel1 = new QFrame(this);
    Controls::name(Panel1, "Panel1", QString());
    Panel1->setFixedHeight(41);
    Panel1->setFrameShape(QFrame::NoFrame);

    Image1 = new QLabel(Panel1);
    Controls::name(Image1, "Image1", QString::fromUtf8(kPublisherName));
    Image1->setPixmap(QIcon(QStringLiteral(":/icons/logo.svg")).pixmap(QSize(100, 25), devicePixelRatioF()));
    Image1->setCursor(Qt::PointingHandCursor);
    Image1->setToolTip(publisherAddress());
    Anchors::place(Image1, QRect(11, 9, 100, 25), kPanelDesign);
    Image1->installEventFilter(this);

    Label1 = new QLabel(publisherAddress(), Panel1);
    Controls::name(Label1, "Label1", publisherAddress());
    Label1->setCursor(Qt::PointingHandCursor);
    // Sets the resting font (underlined) and colour before adjustSize, so the label is sized for
    // the font it actually shows.
    Label1MouseLeave(); // its look at start
    Label1->adjustSize();
    Anchors::place(Label1, QRect(QPoint(121, 14), Label1->size()), kPanelDesign);
    Label1->installEventFilter(this);

    BitBtn1 = Controls::captionButton(Panel1, "BitBtn1", QStringLiteral("&Izlazak"), QStringLiteral("exit"));
    BitBtn1->setIconSize(QSize(24, 24));
    BitBtn1->setFocusPolicy(Qt::ClickFocus);
    Anchors::place(BitBtn1, QRect(478, 5, 90, 32), kPanelDesign, Qt::TopEdge | Qt::RightEdge);
    connect(BitBtn1, &QPushButton::clicked, this, &TMainForm::BitBtn1Click);
}

bool TMainForm::eventFilter(QObject *watched, QEvent *event)
{
    // These events still go on to the bars themselves. The filter only adds a refit of the message
    // bar on top of the normal handling.
    if ((watched == SaveBar || watched == VersionsBar) &&
        (event->type() == QEvent::Show || event->type() == QEvent::Hide ||
         event->type() == QEvent::LayoutRequest))
        fitMessageBar();
    if (watched == Image1 || watched == Label1) {
        // Only a left-button release opens the site, and that event is consumed. Other buttons,
        // presses, Enter and Leave fall through to the normal handling.
        if (event->type() == QEvent::MouseButtonRelease &&
            static_cast<QMouseEvent *>(event)->button() == Qt::LeftButton) {
            Image1Click();
            return true;
        }
        if (watched == Label1 && event->type() == QEvent::Enter)
            Label1MouseEnter();
        else if (watched == Label1 && event->type() == QEvent::Leave)
            Label1MouseLeave();
    }
    return QWidget::eventFilter(watched, event);
}

void TMainForm::Image1Click()
{
    // The shown address has no scheme, so one is added here before the URL is opened.
    UrlOpener::open(QUrl(QStringLiteral("https://") + publisherAddress()));
}

void TMainForm::Label1MouseEnter()
{
    // On hover the label turns red and drops the underline. Label1MouseLeave restores the
    // underline and the blue colour.
    Label1->setFont(Controls::font(QStringLiteral("Arial"), 11, true));
    QPalette p = Label1->palette();
    p.setColor(QPalette::WindowText, QColor(255, 0, 0));
    Label1->setPalette(p);
}

void TMainForm::Label1MouseLeave()
{
    QFont f = Controls::font(QStringLiteral("Arial"), 11, true);
    f.setUnderline(true);
    Label1->setFont(f);
    QPalette p = Label1->palette();
    p.setColor(QPalette::WindowText, QColor(0, 0, 255));
    Label1->setPalette(p);
}
