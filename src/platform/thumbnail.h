#pragma once

#include "preview.h"

#include <QAbstractScrollArea>
#include <QImage>
#include <QList>
#include <QPointer>

// A strip of small pages beside a PrintPreview: one per page at a tenth of
// its actual size on screen (a landscape one as wide as a portrait one), refreshed as pages are added. A
// click shows that page in the preview; the shown page is framed in blue.
class ThumbnailPreview : public QAbstractScrollArea
{
    Q_OBJECT
public:
    explicit ThumbnailPreview(QWidget *parent = nullptr);

    void setPrintPreview(PrintPreview *preview);
    PrintPreview *printPreview() const { return m_preview; }
    void setPaperView(const PaperView &view);

    int count() const;
    // The sheet of thumbnail `index` (0-based) in viewport coordinates.
    QRect thumbnailRect(int index) const;
    // -1 where no thumbnail is.
    int indexAt(const QPoint &viewportPos) const;
    // The thumbnail's picture, drawn when first asked for and then kept.
    QImage thumbnail(int index);

protected:
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;

private:
    void pagesChanged();
    void currentPageChanged(int page);
    QSize paperSize() const;
    int cellHeight() const;
    void updateScrollRange();

    QPointer<PrintPreview> m_preview;
    PaperView m_paper;
    QList<QImage> m_images; // null until drawn
};
