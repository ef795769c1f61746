// The main window's header (TMainForm), not the program's entry point, which is app/main.cpp.
#pragma once

#include "data/collections.h"
#include "main/datalocation.h"
#include "print/print.h"

#include <QSize>
#include <QStringList>
#include <QWidget>

#include <functional>
#include <memory>
#include <vector>

class QCheckBox;
class QAction;
class QComboBox;
class QFrame;
class QGroupBox;
class QLabel;
class QLineEdit;
class QMenu;
class QPushButton;
class QToolButton;
class PlanSession;
class QTabWidget;
class FindBox;
class HoursOverview;
class MessageBar;
struct FoundTopic;
class PlanWatch;
class PlanFileReader;
struct PlanFileRead;
class Node;
class NodeList;
class TPrintForm;
class AutoSave;
class PlanHistory;
class VersionKeeper;
enum class VersionReason;
class QUndoStack;
class SpellCheckWindow;
enum class TopicField;
struct CopyPlan;
enum class ValueSource;
struct DataFileSnapshot;

// The main window: two tabs on which all editing happens and a bottom panel
// with the exit button. It owns the three collections and every record.
class TMainForm : public QWidget, public PrintSource
{
    Q_OBJECT
public:
    explicit TMainForm(QWidget *parent = nullptr);
    ~TMainForm() override;

    // The print window, created right after this one.
    void setPrintForm(TPrintForm *printForm);
    // Where data.xml is read and written (see datalocation.h); tests point it
    // at a folder of their own.
    void setDataFolder(const QString &folder);
    void setDataLocation(const DataLocation &location);
    QString dataFilePath() const;
    // True when an existing data file could not be read at start; it is then
    // never written.
    bool dataFileUnreadable() const { return m_readFailed; }
    // Closes the window the way the exit button does, first dismissing any
    // box or dialog in front of it; for signals and the end of the session.
    void closeForShutdown();

    // --- a plan open in another copy (see planlock.h)
    // Before the window is shown: everything is shown, printed and found,
    // nothing can be changed and nothing is ever written; the title says so.
    void setReadOnly();
    bool isReadOnly() const { return m_readOnly; }
    // A second start on this plan asked for the window.
    void bringToFront();

    // --- several plans (see plansession.h)
    // The session that opened this window's plan: the plans' button and
    // menu appear, and the title names the plan.
    void setPlanSession(PlanSession *session);
    // In the title after the program's name; none: the title as always.
    void setPlanName(const QString &name);
    // The menu of her plans (the plans' button, Ctrl+O).
    void ShowPlanMenu();
    void NewPlanClick();
    void OpenPlanFileClick();
    void RenamePlanClick();
    void DeletePlanClick();

    // --- data.xml changed from outside while the plan is open
    // "Učitaj plan s diska": her changes of this run kept as an earlier
    // version, then the plan on disk shown (one step, Ctrl+Z takes it back).
    void LoadPlanFromDisk();
    // "Zadrži moje promjene": hers written; the other stays a version.
    void KeepMyChanges();
    // "Spremi kopiju…": the plan as it is now written where she chooses;
    // the file, or empty when none was written.
    QString SaveCopyClick();

    // PrintSource
    QString teacherText() const override;
    QString subtitleText() const override;
    bool setupBeforePrint() const override;

    // --- collections (owned; created in FormCreate, released in FormDestroy)
    std::unique_ptr<PredmetList> Predmeti;
    std::unique_ptr<RazredList> Razredi;
    std::unique_ptr<TemaList> Teme;

    // --- lifecycle
    void FormCreate();
    void FormShow();
    void FormDestroy();

    // --- data file
    void LoadDataFile();
    // False only when she chose to stay after the plan could not be saved.
    bool SaveDataFile();
    void ReadDataFile(const QString &path);
    bool WriteDataFile(const QString &path);
    // What a save writes now: the records and the settings controls.
    DataFileSnapshot dataFileSnapshot() const;
    // False once an existing file could not be read: it is never replaced.
    bool mayWriteDataFile() const;

    // --- bottom panel
    void BitBtn1Click();
    void Image1Click();
    void Label1MouseEnter();
    void Label1MouseLeave();

    // --- topics tab
    void RefreshClassFilter();
    void RefreshTopicList();
    void RazrediFilterSelect();
    void TemeTreeGetText(Node node, int column, QString &cellText);
    void TemeTreeFocusChanged(Node node, int column);
    void BitBtn4Click();
    void BitBtn5Click();
    void BitBtn8Click();
    void BitBtn9Click();
    void BitBtn11Click();
    void BitBtn10Click();

    // Topics leave the list: nothing may go on showing or printing them.
    void forgetTopics(const std::vector<tema *> &topics);

    // --- moving and copying topics
    QMenu *TemeTreeGetPopupMenu(Node node);
    void MoveTopicsClick(QAction *entry);
    void CopyTopicsClick(QAction *entry);

    // --- topic property grid
    void ShowTopicProperties(tema *topic);
    void ClearTopicProperties();
    void TemaTreeGetText(Node node, int column, QString &cellText);
    void TemaTreeEditing(Node node, int column, bool &allowed);
    void TemaTreeNewText(Node node, int column, const QString &newText);
    void TemaTreeMeasureItem(Node node, int &nodeHeight);
    void TemaTreePaintText(Node node, int column, QFont &font, QColor &color, bool selected);
    void TemaTreeChange(Node node);
    void WMEditValue(Node node);

    // --- classes tab
    void RazrediTreeInitNode(Node node);
    void RazrediTreeGetText(Node node, int column, QString &cellText);
    void RazrediTreeNewText(Node node, int column, const QString &newText);
    void BitBtn2Click();
    void BitBtn3Click();
    void BitBtn6Click();
    void BitBtn7Click();
    void PisaciSelect();

    // --- next school year, topics from another plan file
    // With other plans in the folder, each asks first where from (a menu).
    void CarryOverClick();
    void ImportTopicsClick();
    // "Uvoz tema" on a file already chosen; for "Nova školska godina" from
    // another plan, with the years raised by one.
    void ImportTopicsFromFile(const QString &path, bool newSchoolYear = false);
    // Copies topics into classes in one step, then shows them on the topics
    // tab; `stepName` names the step in the undo history. What `source` may
    // not bring in is left out, and she is told so; the plan as it was
    // before is kept as an earlier version when anything is copied.
    void ApplyTopicCopies(const CopyPlan &plan, ValueSource source, VersionReason reason,
                          const QString &stepName = QString());

    // --- undo and redo of every change to the plan since the start
    QUndoStack *undoStack() const;
    void UndoClick();
    void RedoClick();

    // --- earlier versions of the plan (see versionkeeper.h)
    // "Starije verzije…": the window of the plan's earlier versions.
    void ShowVersions();
    // The whole plan replaced by the version at `path`, as one step.
    void RestoreVersion(const QString &path);
    // The plan of now kept as an earlier version, beside the window.
    void keepVersion(VersionReason reason);
    VersionKeeper *versionKeeper() const;

    // --- finding topics and the hours overview
    // Shows the topics on the topics tab as a click in the list would: picks
    // the class that lists them in the selector, selects their rows and
    // focuses the first (with none there, the class's last row, as picking it
    // does). False, and nothing changed, when no class lists them.
    bool ShowTopics(const QByteArray &razred, const QList<const tema *> &topics);
    void FindTopicChosen(const FoundTopic &found);
    void ShowHoursOverview();
    // The overview's school year in the print window, on A4 landscape.
    void PrintHoursOverview();
    // After a switch from another plan's result or cell ("Svi planovi"):
    // the topic found there, sought by its place in the file, its title and
    // class; the class's topics of the overview's column.
    void ShowFoundTopic(qsizetype index, const QByteArray &naziv, const QByteArray &razred);
    void ShowHoursCell(qint64 schoolYear, const QByteArray &razred, int column);

    // --- spelling
    // "Provjeri pravopis": the topics chosen in the list, or the whole plan.
    void SpellCheckClick();
    // Opens the check for these topics (none: the whole plan).
    void CheckSpelling(const QList<tema *> &chosen);
    // Shows the topic as ShowTopics() does, with the field's row of the grid
    // selected and the word chosen in its editor; false when no class lists
    // the topic.
    bool ShowTopicField(tema *topic, TopicField field, const QString &word);
    // Replaces the whole word in the topics as one step; returns how often.
    int ReplaceWord(const QList<tema *> &topics, const QString &word, const QString &replacement);

    // --- the sizes a tab page and the bottom panel were laid out at; the
    // places of their controls are given for these sizes
    static constexpr QSize kTabDesign{558, 285};
    static constexpr QSize kPanelDesign{574, 41};

    // --- controls, by their names
    QTabWidget *PageControl1 = nullptr;
    QWidget *TabSheet1 = nullptr;
    QWidget *TabSheet2 = nullptr;
    QFrame *Panel1 = nullptr;
    QLabel *Image1 = nullptr;
    QLabel *Label1 = nullptr;
    QPushButton *BitBtn1 = nullptr;

    QLabel *Label4 = nullptr;
    QComboBox *RazrediFilter = nullptr;
    QLabel *Label3 = nullptr;
    QPushButton *BitBtn4 = nullptr;
    QPushButton *BitBtn5 = nullptr;
    QPushButton *BitBtn8 = nullptr;
    QPushButton *BitBtn9 = nullptr;
    NodeList *TemeTree = nullptr;
    QPushButton *BitBtn11 = nullptr;
    QPushButton *BitBtn10 = nullptr;
    NodeList *TemaTree = nullptr;
    QMenu *PopupMenu1 = nullptr;
    QMenu *SM1 = nullptr;
    QMenu *SM2 = nullptr;

    QLabel *Label2 = nullptr;
    QPushButton *BitBtn2 = nullptr;
    QPushButton *BitBtn3 = nullptr;
    QPushButton *BitBtn6 = nullptr;
    QPushButton *BitBtn7 = nullptr;
    NodeList *RazrediTree = nullptr;
    QLineEdit *PredmetNaziv = nullptr;
    QGroupBox *GroupBox1 = nullptr;
    QLineEdit *Ucitelj = nullptr;
    QLineEdit *Podnaslov = nullptr;
    QLabel *Label5 = nullptr;
    QComboBox *Pisaci = nullptr;
    QCheckBox *PrintSettings = nullptr;
    QPushButton *CarryOverButton = nullptr;
    QPushButton *ImportTopicsButton = nullptr;
    QPushButton *UndoButton = nullptr;
    QPushButton *RedoButton = nullptr;
    QPushButton *VersionsButton = nullptr;

    FindBox *Trazi = nullptr;
    QPushButton *PregledSatiButton = nullptr;
    HoursOverview *PregledSati = nullptr;

    // Above the tabs: what became of saving, told without interrupting.
    MessageBar *SaveBar = nullptr;
    // Beside it: a version of the plan that could not be kept.
    MessageBar *VersionsBar = nullptr;

    // Beside the tabs: the open plan, and the menu of her plans.
    QToolButton *PlanoviButton = nullptr;
    QMenu *PlanoviMenu = nullptr;
    QMenu *PlanSourceMenu = nullptr; // where "Nova školska godina" or "Uvoz tema" takes from

    QPushButton *ProvjeriPravopis = nullptr;
    QCheckBox *ProvjeraPravopisa = nullptr;
    QLabel *PravopisNapomena = nullptr;
    SpellCheckWindow *PravopisProzor = nullptr;

    // Beside the tabs: the guide inside the program.
    QPushButton *PomocButton = nullptr;

protected:
    void showEvent(QShowEvent *event) override;
    void closeEvent(QCloseEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void buildFrame();
    void buildBottomPanel();
    void buildTopicsTab();
    void buildTopicGrid();
    void buildClassesTab();
    void buildTopicCopyButtons();
    void buildFind();
    void buildHoursOverview();
    // "Svi planovi" in finding and the hours overview, where she has others.
    void buildAllPlans();
    void offerAllPlansHours();
    void buildSpelling();
    void buildHelp();
    // The controls that depend on the dictionary and the switch.
    void spellingChanged();
    // The menu of a misspelt word in a grid cell, or none.
    QMenu *TemaTreeSpellingMenu(const QPoint &globalPos);
    PlanWatch *planWatch();
    void buildUndoControls();
    // Saving as you go, and the bar that tells of it.
    void buildSaving();
    // The window grows by the bar's height while it shows, so the tabs keep
    // their designed size.
    void fitMessageBar();
    void showSaveResult(bool ok);
    void outsideChangeFound(const QByteArray &found);
    void planRecreated();
    // At exit, data.xml holds `found`, not what this run wrote: true when
    // `mine` is to be written over it (asked, unless she changed nothing).
    bool exitOverOutsideChange(const QByteArray &found, const QByteArray &mine);
    // The plan `bytes` could not be saved (`error` says why): asks what
    // becomes of it, or writes an emergency copy when nobody can be asked.
    // False when she stays.
    bool keepUnsavedPlan(const QByteArray &bytes, const QString &error);
    void writeEmergencyCopy(const QByteArray &bytes);
    // At start: the emergency copies of an earlier run, in a bar.
    void tellEmergencyCopies();
    void buildVersionControls();
    void buildPlanControls();
    void updateTitle();
    void startVersions();
    void fillPrinterList();
    // ReadDataFile's work: the file's bytes from disk, then the records and
    // the settings controls filled from them.
    void fillPlanFromFile(const QString &path);
    void readFailed(const QString &message);
    // Empties the records and the lists that show them.
    void dropPlan();
    tema *topicOf(Node node) const;
    void moveTopic(bool up);
    void moveClass(bool up);
    bool fillPrintList();
    // The dialog of "Uvoz tema" for a file that has been read, or why not.
    void showImport(const QString &path, PlanFileRead &read, bool newSchoolYear);
    void openCarryOver();
    void importFromChosenFile();
    // The session's plans other than this one, the recently used first.
    QStringList otherPlans() const;
    // The menu of "Nova školska godina…" and "Uvoz tema…", emptied.
    QMenu *planSourceMenu(QPushButton *button);
    void addPlanEntries(QMenu *menu, const QStringList &plans,
                        const std::function<void(const QString &)> &take);
    void showPlanSourceMenu(QMenu *menu, QPushButton *button);

    TPrintForm *m_printForm = nullptr;
    DataLocation m_location;
    QSize m_designMinimum;
    bool m_shown = false;
    bool m_dataLoaded = false; // the read ran to its end (well or not)
    bool m_starting = false;
    bool m_closeRequested = false; // by a signal during start-up
    bool m_shuttingDown = false;   // by a signal or the end of the session
    bool m_savedAtClose = false;
    bool m_readFailed = false;
    bool m_readOnly = false;
    tema *m_gridTopic = nullptr; // the topic the property grid shows
    PlanWatch *m_planWatch = nullptr;
    PlanHistory *m_history = nullptr;
    AutoSave *m_autoSave = nullptr;
    VersionKeeper *m_versions = nullptr;
    QMenu *m_spellMenu = nullptr;
    PlanFileReader *m_importReader = nullptr; // made at the first "Uvoz tema"
    PlanSession *m_session = nullptr;
    QStringList m_otherPlans; // the session's plans but this one
    QString m_planName;
    QString m_savedCopy; // written by "Spremi kopiju…" since the last save

    friend class PlanHistory;
};
