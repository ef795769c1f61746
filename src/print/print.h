#pragma once

#include <QDialog>
#include <QList>
#include <QPointer>
#include <QString>

#include <functional>
#include <memory>

struct PlanPageTexts;
struct tema;
class MessageBar;
class PlanDocumentRun;
class PrintPreview;
class ProgressStrip;
class QPainter;
class PrinterSetupDialog;
class QPushButton;
class QTabWidget;
class SpellingNote;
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

// Pages the print window shows, prints and saves in place of the plan pages
// of PrintList (the hours overview).
class PrintDocument
{
public:
    virtual ~PrintDocument() = default;
    virtual QString jobTitle() const = 0;
    // The PDF file's suggested name, without ".pdf".
    virtual QString pdfName() const = 0;
    // A4 landscape when true, portrait otherwise.
    virtual bool landscape() const = 0;
    virtual int pageCount() const = 0;
    // Paints page `index` (0-based) on a painter in page units (0.01 mm from
    // the sheet's top-left corner), as often as it is asked to.
    virtual void paintPage(QPainter &page, int index) const = 0;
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
    // True while a run is drawing its pages or a document is being saved;
    // print requests are then ignored.
    bool isBusy() const;
    // Writes the same pages as one PDF file chosen by the user.
    void SavePdfClick();
    // Writes the same topics as an editable document chosen by the user,
    // beside the window: it returns at once, the strip shows how far the
    // document is and lets her cancel it.
    void SaveDocumentClick();

    // The pages the next runs make: the document's in place of the plan
    // pages of PrintList; none for the plan pages again. Ignored while a run
    // is drawing its pages.
    void setDocument(std::shared_ptr<const PrintDocument> document);
    // Shows the window, modal, with the document's pages, then goes back to
    // the plan pages.
    void execDocument(std::shared_ptr<const PrintDocument> document);

    // --- test hooks: answer in place of the save-file dialogs; an empty
    // answer cancels.
    using PdfFileChooser = std::function<QString(QWidget *parent, const QString &suggested)>;
    static void setPdfFileChooser(PdfFileChooser chooser);
    static void setDocumentFileChooser(PdfFileChooser chooser);

signals:
    // The spelling note's link was followed: the pages' topics are to be
    // checked (the window stays as it is; the main window closes it).
    void spellingCheckRequested();

public slots:
    // Back to the main window; a document still being saved is cancelled.
    void reject() override;

protected:
    void showEvent(QShowEvent *event) override;

private:
    void FormShow();
    QWidget *dialogParent();
    // The page run shared by preview, print and PDF: one page per topic (a
    // topic too long for one sheet goes on to more), on copies taken at the
    // start so the run is safe from edits made meanwhile.
    // True when every page was drawn and the document ended.
    bool RunPages();
    // Begins a document on PP1; false when PP1 did not begin one.
    bool BeginPlanDocument();
    // The run of the document's pages, for preview, print and PDF alike.
    bool RunDocumentPages();
    // BeginPlanDocument, with a box for its error; false when nothing began.
    bool BeginRun();
    // Draws the run's pages (paint draws page i), then ends the document
    // and shows its error, if any; false after an error.
    bool DrawRun(int pageCount, const std::function<void(QPainter &, int)> &paint);
    bool hasPages() const;
    void cancelDocument();
    void documentFinished(bool written);
    // Says, in the bar above the buttons, where a saved file went.
    void showSaved(const QString &what, const QString &file);
    // What every page shows besides its topic, read from the main window.
    PlanPageTexts pageTexts() const;

    const PrintSource *m_source = nullptr;
    std::shared_ptr<const PrintDocument> m_document;
    QWidget *Panel2 = nullptr;
    QPushButton *BitBtn2 = nullptr;
    QPushButton *BitBtn1 = nullptr;
    QPushButton *SavePdfButton = nullptr;
    QPushButton *SaveDocumentButton = nullptr;
    // The guide, at printing.
    QPushButton *PomocButton = nullptr;
    QTabWidget *PageControl1 = nullptr;
    QWidget *TabSheet1 = nullptr;
    ThumbnailPreview *ThumbnailPreview1 = nullptr;
    PrintPreview *PP1 = nullptr;
    PrinterSetupDialog *PrinterSetupDialog1 = nullptr;
    SpellingNote *PravopisNapomena = nullptr;
    ProgressStrip *DocumentProgress = nullptr;
    MessageBar *SavedNotice = nullptr;
    // The document being saved; none when she may save again.
    PlanDocumentRun *m_documentRun = nullptr;
    // Where the focus was when the run began: the buttons it disables give
    // it back when it ends.
    QPointer<QWidget> m_focusBeforeDocument;
};
