#include "main.h"

#include "autosave.h"
#include "planhistory.h"
#include "platform/closesignals.h"
#include "platform/controls.h"
#include "platform/messagebar.h"
#include "platform/nodelist.h"
#include "platform/windowplace.h"

#include <QApplication>
#include <QCheckBox>
#include <QCloseEvent>
#include <QDir>
#include <QLineEdit>
#include <QScopeGuard>
#include <QShowEvent>
#include <QTabWidget>
#include <QVBoxLayout>

TMainForm::TMainForm(QWidget *parent) : QWidget(parent)
{
    // Designed and remembered places were made for some other screen: every
    // window of the program opens wholly on this one.
    WindowPlace::keepWindowsOnScreen();
    setObjectName(QStringLiteral("MainForm"));
    setWindowTitle(QStringLiteral("Zorvan nastave"));
    setFont(Controls::font(QStringLiteral("MS Sans Serif"), 11));
    // 590 x 400 outside at 96 dpi; the frame takes 4 pixels a side and the
    // caption about 19.
    resize(582, 373);
    move(373, 191);
    // The controls sit at their designed places; any smaller and they overlap.
    setMinimumSize(size());
    m_designMinimum = minimumSize();
    m_location = programDataLocation();
    buildFrame();
    buildUndoControls();
    buildSaving();
    buildVersionControls();
    buildPlanControls();
    FormCreate();
}

TMainForm::~TMainForm()
{
    FormDestroy();
}

void TMainForm::buildFrame()
{
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(4, 4, 4, 4); // the border width
    layout->setSpacing(0);

    SaveBar = new MessageBar(this);
    Controls::name(SaveBar, "SaveBar", QString());
    SaveBar->installEventFilter(this);
    layout->addWidget(SaveBar);

    PageControl1 = new QTabWidget(this);
    Controls::name(PageControl1, "PageControl1", QString());
    TabSheet1 = new QWidget;
    Controls::name(TabSheet1, "TabSheet1", QStringLiteral("Mjesečni planovi"));
    TabSheet2 = new QWidget;
    Controls::name(TabSheet2, "TabSheet2", QStringLiteral("Razredi i predmeti"));
    PageControl1->addTab(TabSheet1, QStringLiteral("Mjesečni planovi"));
    PageControl1->addTab(TabSheet2, QStringLiteral("Razredi i predmeti"));
    layout->addWidget(PageControl1, 1);

    buildBottomPanel();
    layout->addWidget(Panel1);

    buildTopicsTab();
    buildTopicGrid();
    buildClassesTab();
    buildFind();
    buildHoursOverview();
    buildSpelling();
    buildHelp();

    setTabOrder(PageControl1, Panel1);
}

void TMainForm::FormCreate()
{
    Predmeti = std::make_unique<PredmetList>();
    Razredi = std::make_unique<RazredList>();
    Teme = std::make_unique<TemaList>();
}

void TMainForm::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    if (m_shown)
        return;
    m_shown = true;
    FormShow();
}

void TMainForm::FormShow()
{
    // A signal may come while a read error is shown: it closes the box at
    // once, and the window when start-up is over (also if it ends early).
    m_starting = true;
    const auto started = qScopeGuard([this]() {
        m_starting = false;
        if (m_closeRequested)
            QMetaObject::invokeMethod(this, &TMainForm::closeForShutdown, Qt::QueuedConnection);
    });
    CloseSignals::arm(this, [this]() { closeForShutdown(); });
    PageControl1->setCurrentWidget(TabSheet1);
    fillPrinterList();
    LoadDataFile();
    RazrediTree->setRootNodeCount(int(Razredi->count()));
    m_history->start();
    startVersions();
    m_autoSave->start();
    tellEmergencyCopies();
}

void TMainForm::FormDestroy()
{
    if (!Teme)
        return; // already released
    // Saved as the window closed, unless it went without closing.
    if (!m_savedAtClose) {
        m_shuttingDown = true; // no window left to ask in
        SaveDataFile();
    }
    // The rows refer to records that are about to go.
    TemaTree->clear();
    TemeTree->clear();
    RazrediTree->clear();
    if (m_printForm)
        m_printForm->PrintList.clear();
    m_gridTopic = nullptr;
    Teme.reset();
    Razredi.reset();
    Predmeti.reset();
}

void TMainForm::fitMessageBar()
{
    int bars = 0;
    for (MessageBar *bar : {SaveBar, VersionsBar})
        if (bar && bar->isVisibleTo(this))
            bars += qMax(0, bar->heightForWidth(width() - 8));
    setMinimumHeight(m_designMinimum.height() + bars);
    if (height() < minimumHeight())
        resize(width(), minimumHeight());
}

void TMainForm::setPrintForm(TPrintForm *printForm)
{
    m_printForm = printForm;
    if (!m_printForm)
        return;
    m_printForm->setSource(this);
    // The pages' topics are checked in the main window, where they can be
    // corrected; printing waits until she prints again.
    connect(m_printForm, &TPrintForm::spellingCheckRequested, this, [this]() {
        QList<tema *> chosen;
        for (const tema *t : std::as_const(m_printForm->PrintList))
            chosen.append(const_cast<tema *>(t));
        m_printForm->reject();
        QMetaObject::invokeMethod(
            this, [this, chosen]() { CheckSpelling(chosen); }, Qt::QueuedConnection);
    });
}

QString TMainForm::teacherText() const
{
    return Ucitelj->text();
}

QString TMainForm::subtitleText() const
{
    return Podnaslov->text();
}

bool TMainForm::setupBeforePrint() const
{
    return PrintSettings->isChecked();
}

void TMainForm::setDataFolder(const QString &folder)
{
    const QString path = QDir(folder).filePath(QStringLiteral("data.xml"));
    m_location = {path, path};
}

void TMainForm::setDataLocation(const DataLocation &location)
{
    m_location = location;
}

QString TMainForm::dataFilePath() const
{
    return m_location.writePath;
}

void TMainForm::closeForShutdown()
{
    // Nothing may wait for an answer from here on: the session is ending.
    m_shuttingDown = true;
    // A box or the print window left open would keep the program running
    // after the main window has gone; they are answered as by Escape.
    for (int guard = 0; guard < 16; ++guard) {
        QWidget *modal = QApplication::activeModalWidget();
        if (!modal)
            break;
        modal->close();
        QCoreApplication::processEvents();
    }
    if (m_starting)
        m_closeRequested = true;
    else if (isVisible()) // not when a box at exit was all that was open
        BitBtn1Click();
}

void TMainForm::closeEvent(QCloseEvent *event)
{
    // However the window is closed, an edit still open in a list ends as it
    // does when a click on the exit button takes the focus from it.
    for (NodeList *list : findChildren<NodeList *>())
        list->endEditAsFocusLeaves();
    // Saved now rather than when the window is destroyed, so that a failure
    // is told while the window is still there; a signal closes that box.
    if (!m_savedAtClose) {
        m_savedAtClose = true;
        if (!SaveDataFile()) {
            // She stays with a plan that could not be saved: the window,
            // and saving as you go, go on.
            m_savedAtClose = false;
            m_autoSave->resume();
            m_autoSave->changed(); // tried again, and the bar tells why not
            event->ignore();
            return;
        }
    }
    QWidget::closeEvent(event);
}

void TMainForm::BitBtn1Click()
{
    close();
}
