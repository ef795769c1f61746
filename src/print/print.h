#pragma once

#include <QDialog>
#include <QList>
#include <QString>

#include <functional>

struct tema;
class LineList;
class PrintPreview;
class PrinterSetupDialog;
class QPainter;
class QPushButton;
class QTabWidget;
class ThumbnailPreview;

// What printing reads from the main window, at the moment it draws.
class PrintSource
{
public:
    virtual ~PrintSource() = default;
    virtual QString teacherText() const = 0;   // Ucitelj
    virtual QString subtitleText() const = 0;  // Podnaslov
    virtual bool setupBeforePrint() const = 0; // PrintSettings
};

// Draws Text with its top-left corner at Y, centred between X1 and X2 in the
// canvas' current font.
void TextOutCentered(QPainter *Canvas, int X1, int X2, int Y, const QString &Text);
// Where TextOutCentered puts a text `width` wide: halves truncate toward zero.
int CenteredTextX(int X1, int X2, int width);

// The print window: preview with thumbnails, print, save as PDF.
class TPrintForm : public QDialog
{
    Q_OBJECT
public:
    explicit TPrintForm(QWidget *parent = nullptr);
    ~TPrintForm() override;

    void setSource(const PrintSource *source);

    // Filled by the main window just before each run; refers, never owns.
    QList<const tema *> PrintList;

    // The print run; the main window calls it too, for printing at once.
    void BitBtn2Click();
    // True while a run is drawing its pages; print requests are then ignored.
    bool isBusy() const;
    // Writes the same pages as one PDF file chosen by the user.
    void SavePdfClick();

    // --- the plan page, drawn on whatever canvas PP1 offers
    // Begins a document on PP1 and fixes the millimetre scale; false when PP1
    // did not begin one.
    bool BeginPlanDocument();
    void DrawPlanHeader();
    void DrawPlanBody(const tema &Topic);
    void DrawPlanFooter();
    // Page units per millimetre, set by BeginPlanDocument.
    qint32 MmX = 0;
    qint32 MmY = 0;

    // --- test hook: answers in place of the save-file dialog; an empty
    // answer cancels.
    using PdfFileChooser = std::function<QString(QWidget *parent, const QString &suggested)>;
    static void setPdfFileChooser(PdfFileChooser chooser);

protected:
    void showEvent(QShowEvent *event) override;

private:
    void FormShow();
    QWidget *dialogParent();
    // The page run shared by preview, print and PDF: one page per topic, on
    // copies taken at the start so the run is safe from edits made meanwhile.
    void RunPages();
    int DrawTextBlock(QPainter *canvas, const LineList &lines, int top);
    void DrawLabel(QPainter *canvas, const QString &first, const QString &second, int y);

    const PrintSource *m_source = nullptr;
    QWidget *Panel2 = nullptr;
    QPushButton *BitBtn2 = nullptr;
    QPushButton *BitBtn1 = nullptr;
    QPushButton *SavePdfButton = nullptr;
    QTabWidget *PageControl1 = nullptr;
    QWidget *TabSheet1 = nullptr;
    ThumbnailPreview *ThumbnailPreview1 = nullptr;
    PrintPreview *PP1 = nullptr;
    PrinterSetupDialog *PrinterSetupDialog1 = nullptr;
};
