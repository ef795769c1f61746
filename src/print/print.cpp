#include "print.h"

#include "data/records.h"
#include "data/wholefile.h"
#include "documentrun.h"
#include "plandocument.h"
#include "planpage.h"
#include "planrun.h"
#include "plantextshaper.h"
#include "platform/boxes.h"
#include "platform/controls.h"
#include "platform/filefolders.h"
#include "platform/help.h"
#include "platform/messagebar.h"
#include "platform/preview.h"
#include "platform/previewbar.h"
#include "platform/printsetup.h"
#include "platform/progressstrip.h"
#include "platform/thumbnail.h"
#include "platform/urlopener.h"
#include "spellingnote.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFileDialog>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QPainter>
#include <QPushButton>
#include <QScopeGuard>
#include <QShortcut>
#include <QShowEvent>
#include <QTabWidget>
#include <QUrl>
#include <QVBoxLayout>

#include <memory>
#include <vector>

namespace {

const QString kJobTitle = QStringLiteral("Mjesečni planovi");
// How long a print run draws pages before it takes events again, in ms.
constexpr qint64 kEventInterval = 20;

TPrintForm::PdfFileChooser &pdfFileChooser()
{
    static TPrintForm::PdfFileChooser chooser;
    return chooser;
}

TPrintForm::PdfFileChooser &documentFileChooser()
{
    static TPrintForm::PdfFileChooser chooser;
    return chooser;
}

// The save dialog of the "Spremi" buttons: the folder last used for that
// kind of file (at first the documents folder), the pages' own name. A name
// typed without the suffix gets it before the dialog checks whether that
// file exists, so a file is never replaced without the question.
QString chooseFile(QWidget *parent, const TPrintForm::PdfFileChooser &chooser, const QString &kind,
                   const QString &caption, const QString &filter, const QString &name, const QString &suffix)
{
    const QString suggested = QDir(FileFolders::folder(kind)).filePath(name + QLatin1Char('.') + suffix);
    QString file;
    if (chooser) {
        file = chooser(parent, suggested);
    } else {
        QFileDialog dialog(parent, caption, suggested, filter);
        dialog.setAcceptMode(QFileDialog::AcceptSave);
        dialog.setDefaultSuffix(suffix);
        if (dialog.exec() == QDialog::Accepted)
            file = dialog.selectedFiles().value(0);
    }
    if (file.isEmpty())
        return file;
    if (!file.endsWith(QLatin1Char('.') + suffix, Qt::CaseInsensitive))
        file += QLatin1Char('.') + suffix;
    FileFolders::remember(kind, file);
    return file;
}

QPushButton *panelButton(QWidget *panel, const char *name, const QString &caption, const QString &icon)
{
    QPushButton *button = Controls::captionButton(panel, name, caption, icon);
    button->setFixedSize(90, 30);
    button->setAutoDefault(false);
    return button;
}

} // namespace

TPrintForm::TPrintForm(QWidget *parent) : QDialog(parent)
{
    // FormCreate
    setObjectName(QStringLiteral("PrintForm"));
    setWindowTitle(QStringLiteral("Ispis na pisač"));
    QFont formFont(QStringLiteral("MS Sans Serif"));
    formFont.setPixelSize(11);
    setFont(formFont);
    move(337, 140);
    resize(567, 500);
    // A dialog gets no maximise button unless asked; the pages like room.
    setWindowFlag(Qt::WindowMaximizeButtonHint);

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(4, 4, 4, 4); // the window's border width
    layout->setSpacing(0);

    PageControl1 = new QTabWidget(this);
    PageControl1->setObjectName(QStringLiteral("PageControl1"));
    TabSheet1 = new QWidget;
    TabSheet1->setObjectName(QStringLiteral("TabSheet1"));
    TabSheet1->setAccessibleName(QStringLiteral("Izgled ispisa"));
    PageControl1->addTab(TabSheet1, QStringLiteral("Izgled ispisa"));
    auto *sheetLayout = new QHBoxLayout(TabSheet1);
    sheetLayout->setContentsMargins(5, 5, 5, 5);
    sheetLayout->setSpacing(0);

    PP1 = new PrintPreview(TabSheet1);
    PP1->setObjectName(QStringLiteral("PP1"));
    PP1->setAccessibleName(QStringLiteral("Pregled stranice"));
    PP1->setFrameShape(QFrame::NoFrame);
    PP1->setBackgroundColor(QColor(241, 239, 226));
    QFont previewFont(QStringLiteral("Arial"));
    previewFont.setPixelSize(11);
    PP1->setFont(previewFont);
    PP1->setPaperView({Qt::gray, 10, 0, Qt::darkGray});
    PP1->setPrintJobTitle(kJobTitle);
    PP1->setDirectPrint(false);

    ThumbnailPreview1 = new ThumbnailPreview(TabSheet1);
    ThumbnailPreview1->setObjectName(QStringLiteral("ThumbnailPreview1"));
    ThumbnailPreview1->setAccessibleName(QStringLiteral("Sličice stranica"));
    ThumbnailPreview1->setFrameShape(QFrame::NoFrame);
    ThumbnailPreview1->setFixedWidth(118);
    ThumbnailPreview1->setPaperView({Qt::gray, 5, 1, Qt::darkGray});
    ThumbnailPreview1->setPrintPreview(PP1);

    // Above the page: where she is among the pages, and the zoom.
    auto *pageColumn = new QVBoxLayout;
    pageColumn->setSpacing(0);
    pageColumn->addWidget(new PreviewBar(PP1, TabSheet1));
    pageColumn->addWidget(PP1, 1);
    sheetLayout->addWidget(ThumbnailPreview1);
    sheetLayout->addLayout(pageColumn, 1);
    layout->addWidget(PageControl1, 1);

    // Before she prints: how many unknown words the pages hold.
    PravopisNapomena = new SpellingNote(this);
    layout->addWidget(PravopisNapomena);
    connect(PravopisNapomena, &SpellingNote::checkRequested, this, &TPrintForm::spellingCheckRequested);

    // While "Spremi dokument" works: how far it is, and "Odustani".
    DocumentProgress = new ProgressStrip(this);
    DocumentProgress->setObjectName(QStringLiteral("DocumentProgress"));
    layout->addWidget(DocumentProgress);
    connect(DocumentProgress, &ProgressStrip::cancelRequested, this, &TPrintForm::cancelDocument);

    // After "Spremi PDF" and "Spremi dokument": where the file went.
    SavedNotice = new MessageBar(this);
    SavedNotice->setObjectName(QStringLiteral("SavedNotice"));
    layout->addWidget(SavedNotice);

    Panel2 = new QWidget(this);
    Panel2->setObjectName(QStringLiteral("Panel2"));
    Panel2->setFixedHeight(41);
    Panel2->setAutoFillBackground(true);
    Panel2->setBackgroundRole(QPalette::Button);
    BitBtn2 = panelButton(Panel2, "BitBtn2", QStringLiteral("&Ispiši"), QStringLiteral("print-printer"));
    SavePdfButton =
        panelButton(Panel2, "SavePdfButton", QStringLiteral("&Spremi PDF"), QStringLiteral("print-pdf"));
    SaveDocumentButton = panelButton(Panel2, "SaveDocumentButton", QStringLiteral("Spremi &dokument"),
                                     QStringLiteral("print-document"));
    // The longer caption needs a wider button.
    SaveDocumentButton->setFixedWidth(
        qMax(SaveDocumentButton->width(), SaveDocumentButton->sizeHint().width()));
    BitBtn1 = panelButton(Panel2, "BitBtn1", QStringLiteral("&Povratak"), QStringLiteral("print-back"));
    PomocButton = panelButton(Panel2, "PomocButton", QStringLiteral("Pomoć"), QStringLiteral("help"));
    PomocButton->setToolTip(QStringLiteral("Vodič kroz program (F1)"));
    PomocButton->setFocusPolicy(Qt::ClickFocus);
    auto *panelLayout = new QHBoxLayout(Panel2);
    // Buttons at (7, 7) and, anchored to the right edge, 19 from it.
    panelLayout->setContentsMargins(7, 7, 19, 4);
    panelLayout->setSpacing(7);
    panelLayout->addWidget(BitBtn2);
    panelLayout->addWidget(SavePdfButton);
    panelLayout->addWidget(SaveDocumentButton);
    panelLayout->addStretch(1);
    panelLayout->addWidget(PomocButton);
    panelLayout->addWidget(BitBtn1);
    layout->addWidget(Panel2);

    PrinterSetupDialog1 = new PrinterSetupDialog(this);
    PrinterSetupDialog1->setObjectName(QStringLiteral("PrinterSetupDialog1"));

    connect(BitBtn2, &QPushButton::clicked, this, &TPrintForm::BitBtn2Click);
    connect(SavePdfButton, &QPushButton::clicked, this, &TPrintForm::SavePdfClick);
    connect(SaveDocumentButton, &QPushButton::clicked, this, &TPrintForm::SaveDocumentClick);
    // The cancel button: Esc and the close box do the same through QDialog.
    connect(BitBtn1, &QPushButton::clicked, this, &QDialog::reject);
    connect(PomocButton, &QPushButton::clicked, this, [this]() { Help::show(this); });
    Help::install(this, QStringLiteral("ispis"));
    // Ctrl+P again prints what Ctrl+P in the main window showed.
    new QShortcut(QKeySequence::Print, BitBtn2, BitBtn2, &QAbstractButton::click);
    new QShortcut(QKeySequence::Save, SavePdfButton, SavePdfButton, &QAbstractButton::click);
}

TPrintForm::~TPrintForm() = default;

void TPrintForm::setSource(const PrintSource *source)
{
    m_source = source;
}

void TPrintForm::setPdfFileChooser(PdfFileChooser chooser)
{
    pdfFileChooser() = std::move(chooser);
}

void TPrintForm::setDocumentFileChooser(PdfFileChooser chooser)
{
    documentFileChooser() = std::move(chooser);
}

void TPrintForm::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    if (!event->spontaneous())
        FormShow();
}

QWidget *TPrintForm::dialogParent()
{
    // Printing at once from the main window leaves this window hidden.
    return isVisible() || !parentWidget() ? this : parentWidget();
}

void TPrintForm::FormShow()
{
    SavedNotice->clear();
    if (m_document)
        PravopisNapomena->clear();
    else
        PravopisNapomena->count(PrintList);
    PP1->setDirectPrint(false);
    RunPages();
}

bool TPrintForm::isBusy() const
{
    return PP1->state() != PrintPreview::State::Ready || m_documentRun;
}

bool TPrintForm::hasPages() const
{
    return m_document ? m_document->pageCount() > 0 : !PrintList.isEmpty();
}

void TPrintForm::BitBtn2Click()
{
    if (isBusy() || !hasPages())
        return;
    if (m_source && m_source->setupBeforePrint()) {
        PP1->applyPageSettings();
        if (!PrinterSetupDialog1->execute(dialogParent()))
            return;
    }
    PP1->setDirectPrint(true);
    RunPages();
    PP1->setDirectPrint(false);
}

void TPrintForm::SavePdfClick()
{
    if (isBusy() || !hasPages())
        return;
    // The hours overview's PDFs are kept apart from the plans'.
    const QString kind = m_document ? QStringLiteral("hoursPdf") : QStringLiteral("pdf");
    const QString file = chooseFile(this, pdfFileChooser(), kind, QStringLiteral("Spremi PDF"),
                                    QStringLiteral("PDF dokument (*.pdf)"),
                                    m_document ? m_document->pdfName() : kJobTitle, QStringLiteral("pdf"));
    if (file.isEmpty())
        return;
    // Into a new file beside the old one, which stays until every page is
    // written.
    WholeFile pdf(file);
    if (!pdf.openForWriting()) {
        Boxes::error(dialogParent(), pdf.failureMessage());
        return;
    }
    PP1->setPdfDevice(&pdf);
    PP1->setDirectPrint(true);
    const bool drawn = RunPages();
    PP1->setDirectPrint(false);
    PP1->setPdfDevice(nullptr);
    // A run that failed has said so; its file goes.
    if (!drawn)
        return;
    if (pdf.finish())
        showSaved(QStringLiteral("PDF je spremljen"), file);
    else
        Boxes::error(dialogParent(), pdf.failureMessage());
}

void TPrintForm::SaveDocumentClick()
{
    // Like "Spremi PDF": nothing while a run is drawing its pages or a
    // document is being saved. The document holds plan pages only, never
    // another document's.
    if (isBusy() || m_document || PrintList.isEmpty())
        return;
    const QString file =
        chooseFile(this, documentFileChooser(), QStringLiteral("document"), QStringLiteral("Spremi dokument"),
                   QStringLiteral("OpenDocument tekst (*.odt)"), kJobTitle, QStringLiteral("odt"));
    if (file.isEmpty() || PrintList.isEmpty())
        return;
    // Copies taken now: the plan may change while the document is made.
    std::vector<tema> copies;
    copies.reserve(size_t(PrintList.size()));
    for (const tema *topic : std::as_const(PrintList))
        copies.push_back(*topic);
    auto *run = new PlanDocumentRun(file, std::move(copies), pageTexts(), this);
    if (!run->start()) {
        Boxes::error(dialogParent(), run->error());
        delete run;
        return;
    }
    m_documentRun = run;
    connect(run, &PlanDocumentRun::progressed, DocumentProgress, &ProgressStrip::setValue);
    connect(run, &PlanDocumentRun::finished, this, [this, run](bool written) {
        run->deleteLater();
        if (run == m_documentRun)
            documentFinished(written);
    });
    m_focusBeforeDocument = focusWidget();
    for (QPushButton *button : {BitBtn2, SavePdfButton, SaveDocumentButton})
        button->setEnabled(false);
    DocumentProgress->begin(QStringLiteral("Spremam dokument „%1“…").arg(QFileInfo(file).fileName()),
                            PlanDocumentRun::Steps);
}

void TPrintForm::cancelDocument()
{
    if (!m_documentRun)
        return;
    // The run stops on its thread soon; its file is never put in place.
    m_documentRun->cancel();
    documentFinished(false);
}

void TPrintForm::documentFinished(bool written)
{
    PlanDocumentRun *run = m_documentRun;
    m_documentRun = nullptr;
    DocumentProgress->end();
    for (QPushButton *button : {BitBtn2, SavePdfButton, SaveDocumentButton})
        button->setEnabled(true);
    // Unless she has put the focus elsewhere meanwhile.
    if (m_focusBeforeDocument && (!focusWidget() || focusWidget()->parentWidget() == Panel2))
        m_focusBeforeDocument->setFocus();
    if (written)
        showSaved(QStringLiteral("Dokument je spremljen"), run->fileName());
    else if (!run->isCancelled() && !run->error().isEmpty())
        Boxes::error(dialogParent(), run->error());
}

void TPrintForm::showSaved(const QString &what, const QString &file)
{
    // Without a box: she goes on with the window as it is, and the bar
    // stays until the next run.
    SavedNotice->say(MessageBar::Kind::Information,
                     QStringLiteral("%1: %2").arg(what, QDir::toNativeSeparators(file)));
    SavedNotice->addButton("OpenSavedFile", QStringLiteral("&Otvori"),
                           [file] { UrlOpener::open(QUrl::fromLocalFile(file)); });
    SavedNotice->addButton("OpenSavedFolder", QStringLiteral("Otvori &mapu"),
                           [file] { UrlOpener::open(QUrl::fromLocalFile(QFileInfo(file).absolutePath())); });
    SavedNotice->addCloseButton();
}

void TPrintForm::reject()
{
    cancelDocument();
    QDialog::reject();
}

PlanPageTexts TPrintForm::pageTexts() const
{
    PlanPageTexts texts;
    if (m_source) {
        texts.teacher = m_source->teacherText();
        texts.subtitle = m_source->subtitleText();
    }
    return texts;
}

bool TPrintForm::BeginPlanDocument()
{
    return PP1->beginDoc();
}

void TPrintForm::setDocument(std::shared_ptr<const PrintDocument> document)
{
    if (isBusy())
        return;
    m_document = std::move(document);
    // An editable document is made of plan pages only.
    SaveDocumentButton->setVisible(!m_document);
    PP1->setPrintJobTitle(m_document ? m_document->jobTitle() : kJobTitle);
    PP1->setLandscape(m_document && m_document->landscape());
}

void TPrintForm::execDocument(std::shared_ptr<const PrintDocument> document)
{
    if (!document || isBusy())
        return;
    setDocument(std::move(document));
    const auto back = qScopeGuard([this]() { setDocument(nullptr); });
    exec();
}

bool TPrintForm::RunDocumentPages()
{
    const std::shared_ptr<const PrintDocument> document = m_document;
    if (!PP1->directPrint())
        PP1->setPagePainter([document](QPainter &page, int index) { document->paintPage(page, index); });
    if (!BeginRun())
        return false;
    return DrawRun(document->pageCount(), [&](QPainter &canvas, int i) { document->paintPage(canvas, i); });
}

bool TPrintForm::RunPages()
{
    if (m_document)
        return RunDocumentPages();
    // A run always has pages: the main window starts none without a selection.
    if (PrintList.isEmpty())
        return false;
    // Plan pages are portrait, whatever was printed before.
    PP1->setLandscape(false);
    auto copies = std::make_shared<std::vector<tema>>();
    copies->reserve(size_t(PrintList.size()));
    for (const tema *topic : std::as_const(PrintList))
        copies->push_back(*topic);
    // A topic too long for one sheet takes as many as it needs: the pages
    // are counted before the first is shown.
    const auto pages = std::make_shared<PlanRunPages>(std::move(copies), pageTexts());
    // Preview pages are painted when shown, from the run's own copies.
    if (!PP1->directPrint())
        PP1->setPagePainter([pages](QPainter &page, int index) { pages->paint(page, index); });

    if (!BeginRun())
        return false;
    // The pages of a print run are drawn at once; their own text is laid out
    // meanwhile on another thread, once for all the sheets of a topic.
    std::unique_ptr<PlanTextShaper> shaper;
    if (PP1->state() == PrintPreview::State::Printing)
        shaper = std::make_unique<PlanTextShaper>(pages->topics());
    std::shared_ptr<const PlanTopicText> text;
    return DrawRun(pages->pageCount(), [&](QPainter &canvas, int i) {
        if (shaper && pages->place(i).sheet == 0)
            text = shaper->next();
        pages->paint(canvas, i, text);
    });
}

bool TPrintForm::BeginRun()
{
    if (BeginPlanDocument())
        return true;
    if (!PP1->errorString().isEmpty())
        Boxes::error(dialogParent(), PP1->errorString());
    return false;
}

bool TPrintForm::DrawRun(int pageCount, const std::function<void(QPainter &, int)> &paint)
{
    const bool printing = PP1->state() == PrintPreview::State::Printing;
    QElapsedTimer sinceEvents;
    sinceEvents.start();
    for (int i = 0; i < pageCount; ++i) {
        if (i > 0 && !PP1->newPage())
            break;
        if (QPainter *canvas = PP1->canvas())
            paint(*canvas, i);
        // While a job spools the window stays alive: it takes events after
        // the first page and then every few hundredths of a second, which
        // is as responsive as after every page and much cheaper. A second
        // press of a print button meanwhile finds the component busy and
        // is ignored.
        if (printing && (i == 0 || sinceEvents.elapsed() >= kEventInterval)) {
            QCoreApplication::processEvents();
            sinceEvents.restart();
        }
    }
    if (PP1->state() != PrintPreview::State::Ready)
        PP1->endDoc();
    if (!PP1->errorString().isEmpty()) {
        Boxes::error(dialogParent(), PP1->errorString());
        return false;
    }
    return true;
}
