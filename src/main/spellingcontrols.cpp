// Spelling in the main window: marks in the property grid, the subject and
// the subtitle; the switch on the classes tab; the check of the whole plan.

#include "main.h"

#include "data/plancheck.h"
#include "planhistory.h"
#include "platform/anchors.h"
#include "platform/controls.h"
#include "platform/nodelist.h"
#include "platform/speller.h"
#include "platform/textguard.h"
#include "spellcheckwindow.h"
#include "spelling.h"

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QShortcut>
#include <QTabWidget>

namespace {

// The grid's rows by position (fixed: 0 to 9); these hold her prose.
constexpr int kNazivRow = 2;
constexpr int kFirstListRow = 5; // Ključne riječi, Aktivnosti, Korelacija, Cjelina

bool isProseRow(int row)
{
    // The prose rows are 2 and 5 to 8.
    return row == kNazivRow || (row >= kFirstListRow && row < kFirstListRow + 4);
}

int rowOf(TopicField field)
{
    // Naziv maps to row 2 and Keywords maps to row 5. A field two places after Keywords maps to
    // row 7.
    return field == TopicField::Naziv ? kNazivRow : kFirstListRow + int(field) - int(TopicField::Keywords);
}

const QString kNoDictionary =
    QStringLiteral("Nema hrvatskog rječnika (paket hunspell-hr), pa je provjera pravopisa isključena.");

// Chooses the first whole `word` in an editor, so she sees it at once.
void chooseWord(QWidget *editor, const QString &word)
{
    // Only whole words from spellWords are compared, so "pas" is never found inside "opasno". The
    // lambda returns -1 when there is no match, and then nothing is selected.
    auto find = [&word](const QString &text) -> qsizetype {
        for (const SpellWord &w : spellWords(text))
            if (QStringView(text).mid(w.start, w.length) == word)
                return w.start;
        return -1;
    };
    if (auto *line = qobject_cast<QLineEdit *>(editor)) {
        if (const qsizetype at = find(line->text()); at >= 0)
            line->setSelection(int(at), int(word.size()));
    } else if (auto *plain = qobject_cast<QPlainTextEdit *>(editor)) {
        if (const qsizetype at = find(plainEditorText(plain)); at >= 0) {
            QTextCursor cursor(plain->document());
            cursor.setPosition(int(at));
            cursor.setPosition(int(at + word.size()), QTextCursor::KeepAnchor);
            plain->setTextCursor(cursor);
        }
    }
}

} // namespace

void TMainForm::buildSpelling()
{
    Speller *speller = Speller::instance();

    // Only column 1 of a prose row gets marks, each given to the grid as a start and a length.
    TemaTree->OnGetTextMarks = [this](Node node, int column, const QString &text) {
        QList<TextRange> ranges;
        if (column == 1 && isProseRow(TemaTree->indexOf(node)))
            for (const SpellWord &w : Spelling::marks(text))
                ranges.append({int(w.start), int(w.length)});
        return ranges;
    };
    // An editor opened on a prose cell marks as she types, like the subject and subtitle fields.
    TemaTree->OnEditorOpened = [this](Node node, int column, QWidget *editor) {
        if (column != 1 || !isProseRow(TemaTree->indexOf(node)))
            return;
        if (auto *line = qobject_cast<QLineEdit *>(editor))
            Spelling::attach(line);
        else if (auto *plain = qobject_cast<QPlainTextEdit *>(editor))
            Spelling::attach(plain);
    };
    // One menu is reused and cleared before each use in TemaTreeSpellingMenu.
    m_spellMenu = new QMenu(this);
    m_spellMenu->setObjectName(QStringLiteral("PravopisIzbornik"));
    TemaTree->OnGetPopupMenu = [this](Node, const QPoint &globalPos) {
        return TemaTreeSpellingMenu(globalPos);
    };
    Spelling::attach(PredmetNaziv);
    Spelling::attach(Podnaslov);

    // Beside the subject, where the tab has room.
    ProvjeraPravopisa = new QCheckBox(QStringLiteral("Pr&ovjera pravopisa"), TabSheet2);
    Controls::name(ProvjeraPravopisa, "ProvjeraPravopisa", QStringLiteral("Provjera pravopisa"));
    ProvjeraPravopisa->setToolTip(QStringLiteral("Podcrtaj nepoznate riječi crvenom valovitom crtom"));
    Anchors::place(ProvjeraPravopisa, QRect(400, 36, 150, 17), kTabDesign);
    // The checkbox drives the speller directly. spellingChanged writes the state back with signals
    // blocked.
    connect(ProvjeraPravopisa, &QCheckBox::toggled, speller, &Speller::setEnabled);
    PravopisNapomena = new QLabel(kNoDictionary, TabSheet2);
    Controls::name(PravopisNapomena, "PravopisNapomena", kNoDictionary);
    PravopisNapomena->setWordWrap(true);
    PravopisNapomena->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    PravopisNapomena->setForegroundRole(QPalette::PlaceholderText);
    Anchors::place(PravopisNapomena, QRect(400, 56, 150, 52), kTabDesign);

    // Beside the print buttons: the same chosen topics, checked first.
    ProvjeriPravopis = Controls::pictureButton(TabSheet1, "ProvjeriPravopis", QStringLiteral("spelling"),
                                               QStringLiteral("Provjeri pravopis označenih tema ili cijelog "
                                                              "plana (F7)"));
    Anchors::place(ProvjeriPravopis, QRect(112, 251, 28, 25), kTabDesign, Qt::LeftEdge | Qt::BottomEdge);
    connect(ProvjeriPravopis, &QPushButton::clicked, this, &TMainForm::SpellCheckClick);
    auto *key = new QShortcut(QKeySequence(Qt::Key_F7), this);
    // QAbstractButton::click does nothing while the button is disabled, so F7 is off whenever the
    // button is.
    connect(key, &QShortcut::activated, ProvjeriPravopis, &QPushButton::click);

    connect(speller, &Speller::changed, this, &TMainForm::spellingChanged);
    // This call sets the starting state; after that the speller's changed signal keeps it current.
    spellingChanged();
}

void TMainForm::spellingChanged()
{
    Speller *speller = Speller::instance();
    // The controls count as missing only when there is no dictionary and none is loading, so they
    // stay usable while a dictionary loads.
    const bool missing = !speller->hasDictionary() && !speller->isLoading();
    {
        // Without the blocker, unchecking the box because the dictionary is missing would call
        // setEnabled(false) on the speller and overwrite her setting.
        const QSignalBlocker blocker(ProvjeraPravopisa);
        ProvjeraPravopisa->setChecked(speller->isEnabled() && !missing);
    }
    ProvjeraPravopisa->setEnabled(!missing);
    PravopisNapomena->setVisible(missing);
    ProvjeriPravopis->setEnabled(!missing);
    ProvjeriPravopis->setToolTip(
        missing ? kNoDictionary : QStringLiteral("Provjeri pravopis označenih tema ili cijelog plana (F7)"));
    // Cells draw their marks anew.
    TemaTree->viewport()->update();
}

QMenu *TMainForm::TemaTreeSpellingMenu(const QPoint &globalPos)
{
    if (m_readOnly)
        return nullptr; // its entries correct the word
    Node node;
    int column = -1;
    // A negative position means the point is not over any text.
    const int at = TemaTree->textPositionAt(TemaTree->viewport()->mapFromGlobal(globalPos), &node, &column);
    if (at < 0 || column != 1 || !isProseRow(TemaTree->indexOf(node)))
        return nullptr;
    QString text;
    TemaTreeGetText(node, 1, text);
    SpellWord word;
    if (!Spelling::markedWordAt(text, at, &word))
        return nullptr;
    m_spellMenu->clear();
    Spelling::addMenuEntries(
        m_spellMenu, text.mid(word.start, word.length), [this, node, text, word](const QString &with) {
            QString now;
            TemaTreeGetText(node, 1, now);
            // If the cell changed while the menu was open, start and length may no longer cover
            // the word, so nothing is replaced.
            if (now != text)
                return;
            // Stored as a typed value is: one step of the window's undo.
            TemaTreeNewText(node, 1, QString(text).replace(word.start, word.length, with));
        });
    return m_spellMenu;
}

void TMainForm::SpellCheckClick()
{
    QList<tema *> chosen;
    // Selected rows that have no topic are skipped. An empty list makes the window check the whole
    // plan.
    for (const Node row : TemeTree->selectedNodes())
        if (tema *t = topicOf(row))
            chosen.append(t);
    CheckSpelling(chosen);
}

void TMainForm::CheckSpelling(const QList<tema *> &chosen)
{
    // The window is created on first use and then reused.
    if (!PravopisProzor)
        PravopisProzor = new SpellCheckWindow(this);
    PravopisProzor->check(chosen);
}

bool TMainForm::ShowTopicField(tema *topic, TopicField field, const QString &word)
{
    // Typing left in the grid is kept, as a click elsewhere in it keeps it.
    TemaTree->endEdit();
    if (!ShowTopics(topic->Razred, {topic}))
        return false;
    // The topic was shown but the grid holds another one, so no field is focused, yet this still
    // counts as success.
    if (m_gridTopic != topic)
        return true;
    const Node row = TemaTree->nodeAt(rowOf(field));
    TemaTree->setFocusedNode(row);
    // Selecting the row opens its editor once the selection has been
    // handled; the word is chosen there after that.
    TemaTree->setSelected(row, true);
    // The call is queued so that it runs after the selection has been handled and the row's editor
    // has opened.
    QMetaObject::invokeMethod(
        this,
        [this, row, word]() {
            // The editor may not have opened, or another row may be in edit; in either case no
            // word is chosen.
            if (TemaTree->isEditing() && TemaTree->editedNode() == row)
                if (QWidget *editor =
                        TemaTree->viewport()->findChild<QWidget *>(QStringLiteral("NodeListEditor")))
                    chooseWord(editor, word);
        },
        Qt::QueuedConnection);
    return true;
}

int TMainForm::ReplaceWord(const QList<tema *> &topics, const QString &word, const QString &replacement)
{
    // A read-only plan changes nothing and reports 0 replacements.
    if (m_readOnly)
        return 0;
    // The grid's pending edit is committed first, so the snapshots below include it.
    TemaTree->endEdit();
    const PlanView before = m_history->view();
    std::vector<ValuesStep<tema>::Change> changes;
    int replaced = 0;
    bool gridChanged = false;
    for (tema *t : topics) {
        // A copy from before the replacement gives the undo step its old values.
        const tema old = *t;
        const int count = replaceWordInTopic(*t, word, replacement);
        if (count == 0)
            continue;
        replaced += count;
        changes.push_back({t, old, *t});
        gridChanged = gridChanged || t == m_gridTopic;
    }
    // One history step covers every topic changed, so a single undo restores them all.
    m_history->changed<tema>(before, QStringLiteral("Zamjena riječi „%1” s „%2”").arg(word, replacement),
                             std::move(changes));
    if (gridChanged) {
        // Rows measured anew for their new text; the same row stays focused.
        const int focused = TemaTree->indexOf(TemaTree->focusedNode());
        // The grid is rebuilt and its focus put back by row index, because the old nodes may no
        // longer be valid.
        ShowTopicProperties(m_gridTopic);
        TemaTree->setFocusedNode(TemaTree->nodeAt(focused));
    }
    TemeTree->viewport()->update();
    // The result is the total number of replacements across all topics, 0 when the word was found
    // nowhere.
    return replaced;
}
