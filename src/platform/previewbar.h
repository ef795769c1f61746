#pragma once

#include <QWidget>

class PrintPreview;
class QLabel;
class QToolButton;

// The bar above a page view: "Stranica N od M" as she moves through the
// pages, and the zoom: smaller and larger (also Ctrl + minus and plus, and
// Ctrl + wheel over the page), "Cijela stranica" (Alt+C) and "Širina
// stranice" (Alt+R).
// The keys work anywhere in the bar's window.
class PreviewBar : public QWidget
{
    Q_OBJECT
public:
    PreviewBar(PrintPreview *preview, QWidget *parent = nullptr);

    QLabel *pageLabel() const { return m_page; }
    QLabel *zoomLabel() const { return m_zoom; }

private:
    void showPage();
    void showZoom();

    PrintPreview *m_preview;
    QLabel *m_page = nullptr;
    QLabel *m_zoom = nullptr;
    QToolButton *m_smaller = nullptr;
    QToolButton *m_larger = nullptr;
    QToolButton *m_wholePage = nullptr;
    QToolButton *m_pageWidth = nullptr;
};
