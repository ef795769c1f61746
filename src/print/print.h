#pragma once

#include <QDialog>
#include <QList>
#include <QString>

#include <functional>

struct tema;
class PrintPreview;
class PrinterSetupDialog;
class QPushButton;
class QTabWidget;
class ThumbnailPreview;

// What printing reads from the main window when a run starts.
class PrintSource
{
public:
    virtual ~PrintSource() = default;
    virtual QString teacherText() const = 0;   // Ucitelj
    virtual QString subtitleText() const = 0;  // Podnaslov
    virtual bool setupBeforePrint() const = 0; // PrintSettings
};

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
    // Begins a document on PP1; false when PP1 did not begin one.
    bool BeginPlanDocument();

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
