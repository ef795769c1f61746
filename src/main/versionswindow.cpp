/*
 * Builds the dialog that lists a plan's earlier versions and shows the one chosen: the list above,
 * and below it a tree of that version's classes and topics beside the text of the topic picked
 * there. Choosing a row reads that version's file there and then; choosing a topic fills the text.
 * The restore and take-topics buttons close the dialog first, then emit their request with the
 * chosen version's path, leaving the work to whoever is connected.
 */
#include "versionswindow.h"

#include "data/versionsummary.h"
#include "data/win1250.h"
#include "plancontentmodel.h"
#include "platform/help.h"
#include "platform/urlopener.h"
#include "versionkeeper.h"
#include "versionlistmodel.h"

#include <QDir>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSplitter>
#include <QTreeView>
#include <QUrl>
#include <QVBoxLayout>

namespace {

QLabel *plainLabel(QWidget *parent, const QString &text = QString())
{
    auto *label = new QLabel(text, parent);
    // Plain text, so a path or a message is never read as markup.
    label->setTextFormat(Qt::PlainText);
    label->setWordWrap(true);
    return label;
}

QPushButton *button(QWidget *parent, const char *objectName, const QString &caption)
{
    auto *b = new QPushButton(caption, parent);
    b->setObjectName(QLatin1String(objectName));
    // The accessible name drops the & that marks the keyboard accelerator: "&Otvori mapu" is read
    // as "Otvori mapu".
    b->setAccessibleName(QString(caption).remove(QLatin1Char('&')));
    // Not auto-default, so a button that has had the focus does not become the one Enter presses.
    b->setAutoDefault(false);
    return b;
}

// A topic's values under the labels of the property grid.
QString topicText(const tema &t)
{
    const auto value = [](const QByteArray &v) { return Win1250::toUnicode(v); };
    const auto list = [](const LineList &l) {
        QString text = Win1250::toUnicode(l.text()).trimmed();
        // Each line of a list goes under its label, indented four spaces; an empty list leaves
        // nothing after the colon.
        text.replace(QStringLiteral("\r\n"), QStringLiteral("\n    "));
        return text.isEmpty() ? QString() : QStringLiteral("\n    ") + text;
    };
    return QStringLiteral("Predmet: %1\nRazred: %2\nNaziv teme: %3\nMjesec: %4\nGodina: %5\n"
                          "Ključne riječi:%6\nAktivnosti:%7\nKorelacija:%8\nCjelina:%9\nBroj sati: %10")
        .arg(value(t.Predmet), value(t.Razred), value(t.Naziv), QString::number(t.Mjesec),
             QString::number(t.Godina), list(t.Keywords), list(t.Aktivnosti), list(t.Korelacija),
             list(t.Cjelina))
        .arg(value(t.BrSati));
}

} // namespace

VersionsWindow::VersionsWindow(const PlanVersions &store, const VersionSummary &now, const QString &failure,
                               QWidget *parent)
    : QDialog(parent), m_store(store), m_versions(new VersionListModel(store, this)),
      m_content(new PlanContentModel(this))
{
    setObjectName(QStringLiteral("VersionsWindow"));
    setWindowTitle(QStringLiteral("Starije verzije"));
    Help::install(this, QStringLiteral("verzije"));

    // Read once here, for both the intro text and the model.
    const QList<PlanVersion> versions = store.versions();
    auto *intro = plainLabel(
        this,
        versions.isEmpty()
            ? QStringLiteral("Starijih verzija ovog plana još nema. Prva se sprema pri sljedećem "
                             "pokretanju programa, a zatim svaki sat rada.")
            : QStringLiteral("Plan se sam sprema kao starija verzija pri pokretanju programa, svaki sat "
                             "rada te prije nove školske godine, uvoza tema i vraćanja verzije. "
                             "Odaberite verziju da vidite njezine razrede i teme."));

    Notice = plainLabel(this, failure);
    Notice->setObjectName(QStringLiteral("VersionsNotice"));
    QPalette warning = Notice->palette();
    warning.setColor(QPalette::WindowText, QColor(0xb0, 0x00, 0x00));
    Notice->setPalette(warning);
    // The notice shows only when the last keep failed.
    Notice->setVisible(!failure.isEmpty());

    Folder = plainLabel(this, QStringLiteral("Mapa: ") + QDir::toNativeSeparators(store.folder()));
    Folder->setObjectName(QStringLiteral("VersionsFolder"));
    Folder->setTextInteractionFlags(Qt::TextSelectableByMouse);
    OpenFolderButton = button(this, "OpenFolderButton", QStringLiteral("&Otvori mapu"));
    OpenFolderButton->setEnabled(QDir(store.folder()).exists());
    auto *folderRow = new QHBoxLayout;
    folderRow->addWidget(Folder, 1);
    folderRow->addWidget(OpenFolderButton);

    // Today comes from the program's clock, the same one that dates the versions, so the day texts
    // agree with it.
    m_versions->reset(versions, now, VersionKeeper::now());
    List = new QTreeView(this);
    List->setObjectName(QStringLiteral("VersionList"));
    List->setAccessibleName(QStringLiteral("Starije verzije"));
    List->setRootIsDecorated(false);
    // Uniform row heights let the view size rows without asking each row for its data, which would
    // fill every cached row.
    List->setUniformRowHeights(true);
    List->setAllColumnsShowFocus(true);
    List->setSelectionMode(QAbstractItemView::SingleSelection);
    List->setModel(m_versions);
    QHeaderView *header = List->header();
    header->setStretchLastSection(true);
    // Fixed widths: measuring every row would read every version's summary.
    header->resizeSection(VersionListModel::TimeColumn, 150);
    header->resizeSection(VersionListModel::ReasonColumn, 230);
    header->resizeSection(VersionListModel::ClassesColumn, 60);
    header->resizeSection(VersionListModel::TopicsColumn, 60);

    Content = new QTreeView(this);
    Content->setObjectName(QStringLiteral("VersionContent"));
    Content->setAccessibleName(QStringLiteral("Razredi i teme odabrane verzije"));
    Content->setUniformRowHeights(true);
    Content->setAllColumnsShowFocus(true);
    // The content is only for looking at.
    Content->setEditTriggers(QAbstractItemView::NoEditTriggers);
    Content->setModel(m_content);
    Content->header()->setStretchLastSection(false);
    Content->header()->setSectionResizeMode(PlanContentModel::NameColumn, QHeaderView::Stretch);
    // Every column from the month on gets 60 pixels; the name column takes the rest.
    for (int c = PlanContentModel::MonthColumn; c < PlanContentModel::ColumnCount; ++c)
        Content->header()->resizeSection(c, 60);

    TopicText = new QPlainTextEdit(this);
    TopicText->setObjectName(QStringLiteral("VersionTopic"));
    TopicText->setAccessibleName(QStringLiteral("Odabrana tema"));
    TopicText->setReadOnly(true);

    auto *below = new QSplitter(Qt::Horizontal, this);
    below->addWidget(Content);
    below->addWidget(TopicText);
    below->setStretchFactor(0, 3);
    below->setStretchFactor(1, 2);
    auto *split = new QSplitter(Qt::Vertical, this);
    split->addWidget(List);
    split->addWidget(below);
    // Neither pane can be dragged shut.
    split->setChildrenCollapsible(false);

    RestoreButton = button(this, "RestoreButton", QStringLiteral("&Vrati ovaj plan"));
    RestoreButton->setToolTip(QStringLiteral("Cijeli plan zamjenjuje ovom verzijom; sadašnji plan prije toga "
                                             "sprema kao stariju verziju (Ctrl+Z vraća ga)"));
    TakeTopicsButton = button(this, "TakeTopicsButton", QStringLiteral("&Uzmi teme iz ove verzije…"));
    TakeTopicsButton->setToolTip(QStringLiteral("Odabrane teme ove verzije dodaje sadašnjem planu"));
    CloseButton = button(this, "CloseButton", QStringLiteral("Zatvori"));
    auto *buttons = new QHBoxLayout;
    buttons->addWidget(RestoreButton);
    buttons->addWidget(TakeTopicsButton);
    buttons->addStretch(1);
    buttons->addWidget(CloseButton);

    auto *layout = new QVBoxLayout(this);
    layout->addWidget(intro);
    layout->addWidget(Notice);
    layout->addLayout(folderRow);
    layout->addWidget(split, 1);
    layout->addLayout(buttons);

    connect(List->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
            &VersionsWindow::versionChosen);
    connect(Content->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
            &VersionsWindow::topicChosen);
    connect(RestoreButton, &QPushButton::clicked, this,
            [this]() { finishWith(&VersionsWindow::restoreRequested); });
    connect(TakeTopicsButton, &QPushButton::clicked, this,
            [this]() { finishWith(&VersionsWindow::takeTopicsRequested); });
    connect(CloseButton, &QPushButton::clicked, this, &QDialog::reject);
    connect(OpenFolderButton, &QPushButton::clicked, this,
            [this]() { UrlOpener::open(QUrl::fromLocalFile(m_store.folder())); });

    // Run once by hand so the buttons start disabled and the content empty; selecting the first
    // row below then calls it again through currentRowChanged.
    versionChosen();
    if (!versions.isEmpty())
        List->setCurrentIndex(m_versions->index(0, 0));
    List->setFocus();
    resize(860, 560);
}

VersionsWindow::~VersionsWindow() = default;

const PlanVersion *VersionsWindow::chosen() const
{
    const QModelIndex current = List->currentIndex();
    // With no current row, as in an empty list, there is no version.
    return current.isValid() ? &m_versions->version(current.row()) : nullptr;
}

void VersionsWindow::versionChosen()
{
    const PlanVersion *version = chosen();
    RestoreButton->setEnabled(version);
    TakeTopicsButton->setEnabled(version);
    TopicText->clear();
    if (!version) {
        m_content->clear();
        return;
    }
    // The version's file is read on this thread, so a wait cursor shows while the read lasts.
    QGuiApplication::setOverrideCursor(Qt::WaitCursor);
    PlanFileRead read = readPlanFile(version->path);
    QGuiApplication::restoreOverrideCursor();
    if (!read.ok) {
        m_content->clear();
        // The read error takes the place of the topic text, so the user sees why the tree is
        // empty.
        TopicText->setPlainText(read.error);
        return;
    }
    // Counted before the content is moved into the model.
    const size_t topics = read.content.teme.size();
    m_content->setContent(std::move(read.content));
    // A small plan is seen whole at once; a large one class by class.
    if (topics <= 300)
        Content->expandAll();
}

void VersionsWindow::topicChosen()
{
    const tema *t = m_content->topicAt(Content->currentIndex());
    // When topicAt gives no topic, the text is cleared.
    TopicText->setPlainText(t ? topicText(*t) : QString());
}

void VersionsWindow::finishWith(void (VersionsWindow::*request)(const QString &))
{
    const PlanVersion *version = chosen();
    if (!version)
        return;
    const QString path = version->path;
    // The dialog closes before the request goes out, so a restore or an import runs after this
    // window is no longer open.
    accept();
    // The pointer to member picks which signal goes out: restoreRequested or takeTopicsRequested.
    emit(this->*request)(path);
}
