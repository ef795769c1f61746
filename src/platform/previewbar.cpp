/*
 * Builds the bar above the page view and ties it to one PrintPreview: its buttons and window-wide
 * shortcuts call the preview's zoom methods, and the preview's signals call back into showPage and
 * showZoom. The bar keeps no page or zoom values of its own. Each time, those two methods read
 * them again from the preview. They run once at construction and then whenever pagesChanged,
 * currentPageChanged or zoomChanged arrives. The two checkable buttons get their checked look from
 * showZoom, not from their own toggling.
 */
#include "previewbar.h"

#include "preview.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QShortcut>
#include <QToolButton>

namespace {

QToolButton *barButton(QWidget *bar, const char *name, const QString &caption, const QString &tip)
{
    auto *button = new QToolButton(bar);
    button->setObjectName(QString::fromLatin1(name));
    button->setText(caption);
    // Without a tip, the caption with its '&' mnemonic markers removed serves as the accessible
    // name, so "&Cijela stranica" is read as "Cijela stranica".
    button->setAccessibleName(tip.isEmpty() ? QString(caption).remove(QLatin1Char('&')) : tip);
    button->setToolTip(tip);
    button->setAutoRaise(true);
    // The keys below do the same; Tab stays with the page and the buttons
    // of the window.
    button->setFocusPolicy(Qt::NoFocus);
    return button;
}

} // namespace

PreviewBar::PreviewBar(PrintPreview *preview, QWidget *parent) : QWidget(parent), m_preview(preview)
{
    setObjectName(QStringLiteral("PreviewBar"));
    m_page = new QLabel(this);
    m_page->setObjectName(QStringLiteral("PageNumber"));
    m_smaller = barButton(this, "ZoomOutButton", QStringLiteral("−"), QStringLiteral("Smanji (Ctrl + −)"));
    m_zoom = new QLabel(this);
    m_zoom->setObjectName(QStringLiteral("ZoomPercent"));
    m_zoom->setAlignment(Qt::AlignCenter);
    // Wide enough for "400 %" so the buttons do not move as it changes.
    m_zoom->setMinimumWidth(m_zoom->fontMetrics().horizontalAdvance(QStringLiteral("400 %")) + 6);
    m_larger = barButton(this, "ZoomInButton", QStringLiteral("+"), QStringLiteral("Povećaj (Ctrl + +)"));
    m_wholePage = barButton(this, "WholePageButton", QStringLiteral("&Cijela stranica"), QString());
    m_pageWidth = barButton(this, "PageWidthButton", QStringLiteral("Ši&rina stranice"), QString());
    m_wholePage->setCheckable(true);
    m_pageWidth->setCheckable(true);

    auto *layout = new QHBoxLayout(this);
    layout->setContentsMargins(4, 0, 0, 2);
    layout->setSpacing(2);
    layout->addWidget(m_page);
    layout->addStretch(1);
    layout->addWidget(m_smaller);
    layout->addWidget(m_zoom);
    layout->addWidget(m_larger);
    layout->addSpacing(6);
    layout->addWidget(m_wholePage);
    layout->addWidget(m_pageWidth);

    connect(m_smaller, &QToolButton::clicked, preview, &PrintPreview::zoomOut);
    connect(m_larger, &QToolButton::clicked, preview, &PrintPreview::zoomIn);
    // A click only sets the preview's zoom state; both buttons' checked marks are then set again
    // from that state by showZoom on zoomChanged.
    connect(m_wholePage, &QToolButton::clicked, preview,
            [preview]() { preview->setZoomState(PrintPreview::zsZoomToFit); });
    connect(m_pageWidth, &QToolButton::clicked, preview,
            [preview]() { preview->setZoomState(PrintPreview::zsZoomToWidth); });
    // Plus is a shifted key on many keyboards: Ctrl + = counts as well.
    for (const QKeySequence &keys :
         {QKeySequence(QKeySequence::ZoomIn), QKeySequence(Qt::CTRL | Qt::Key_Equal)})
        connect(new QShortcut(keys, this, nullptr, nullptr, Qt::WindowShortcut), &QShortcut::activated,
                preview, &PrintPreview::zoomIn);
    // The shortcuts belong to the bar and are connected with the preview as receiver, so they go
    // away when either is destroyed.
    connect(new QShortcut(QKeySequence::ZoomOut, this, nullptr, nullptr, Qt::WindowShortcut),
            &QShortcut::activated, preview, &PrintPreview::zoomOut);

    // Both page signals lead to the same refresh, because the label shows the current page and the
    // total together.
    connect(preview, &PrintPreview::pagesChanged, this, &PreviewBar::showPage);
    connect(preview, &PrintPreview::currentPageChanged, this, &PreviewBar::showPage);
    connect(preview, &PrintPreview::zoomChanged, this, &PreviewBar::showZoom);
    // The preview may already hold pages and a zoom when the bar is made, so both labels are
    // filled now, not at the first signal.
    showPage();
    showZoom();
}

void PreviewBar::showPage()
{
    const int total = m_preview->totalPages();
    // With no pages the label is empty rather than "Stranica 0 od 0". Page 3 of 12 reads "Stranica
    // 3 od 12".
    m_page->setText(total > 0 ? QStringLiteral("Stranica %1 od %2").arg(m_preview->currentPage()).arg(total)
                              : QString());
}

void PreviewBar::showZoom()
{
    // zoom() is measured from the sheet's size on screen, so the fitted states also show their
    // actual percent.
    m_zoom->setText(QStringLiteral("%1 %").arg(m_preview->zoom()));
    m_wholePage->setChecked(m_preview->zoomState() == PrintPreview::zsZoomToFit);
    m_pageWidth->setChecked(m_preview->zoomState() == PrintPreview::zsZoomToWidth);
}
