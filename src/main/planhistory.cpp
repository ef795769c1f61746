/*
 * Keeps the window's undo history in a QUndoStack. Its steps cover the three text fields, the
 * printer choice, the print-settings box, added and removed records, and replacing the whole plan.
 * Each step is recorded together with the view after it (tab, class filter, focus, selections),
 * taken by view(); show() restores such a view. Typing in a field becomes a step when the field
 * finishes editing, or earlier, before any other step is recorded and before undo or redo, so it
 * always comes before what follows. An application-wide event filter lets the undo keys reach the
 * window when the focused editor has nothing of its own to undo.
 */
#include "planhistory.h"

#include "data/win1250.h"
#include "main.h"
#include "platform/nodelist.h"
#include "platform/printerobject.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTabWidget>
#include <QUndoStack>

#include <optional>

PlanHistory::PlanHistory(TMainForm *form) : QObject(form), m_form(form), m_stack(new QUndoStack(this))
{
    // Each field pairs its line edit with its last committed text and the name its steps get. The
    // committed text stays empty until start() runs.
    m_fields = {{form->PredmetNaziv, {}, QStringLiteral("Izmjena: Naziv predmeta")},
                {form->Ucitelj, {}, QStringLiteral("Izmjena: Učitelj")},
                {form->Podnaslov, {}, QStringLiteral("Izmjena: Škola/podnaslov")}};
    for (const Field &field : m_fields) {
        QLineEdit *edit = field.edit;
        connect(edit, &QLineEdit::editingFinished, this, [this, edit]() { fieldFinished(edit); });
    }
    connect(m_stack, &QUndoStack::indexChanged, this, &PlanHistory::historyMoved);
    // The filter is installed on the whole application because ShortcutOverride goes to whichever
    // widget has focus.
    qApp->installEventFilter(this);
}

PlanHistory::~PlanHistory()
{
    // The stack empties itself as it goes, when the window's controls have
    // gone already.
    m_stack->blockSignals(true);
}

// These accessors dereference the form's lists, so they are valid only while the form holds its
// records.
RazredList &PlanHistory::classes() const
{
    return *m_form->Razredi;
}

TemaList &PlanHistory::topics() const
{
    return *m_form->Teme;
}

PredmetList &PlanHistory::subjects() const
{
    return *m_form->Predmeti;
}

// start() sets the baselines that changes are compared against. Without it, the first field edit
// would be recorded as a change from empty text.
void PlanHistory::start()
{
    for (Field &field : m_fields)
        field.committed = field.edit->text();
    m_printer = m_form->Pisaci->currentIndex();
    m_printSettings = m_form->PrintSettings->isChecked();
}

namespace {

bool isUndoKey(const QKeyEvent *key)
{
    return key->keyCombination() == QKeyCombination(Qt::ControlModifier, Qt::Key_Z);
}

bool isRedoKey(const QKeyEvent *key)
{
    return key->keyCombination() == QKeyCombination(Qt::ControlModifier | Qt::ShiftModifier, Qt::Key_Z) ||
           key->keyCombination() == QKeyCombination(Qt::ControlModifier, Qt::Key_Y);
}

// Whether a text editor has typing of its own to take back (or do again).
std::optional<bool> ownUndo(QObject *editor, bool redo)
{
    if (auto *line = qobject_cast<QLineEdit *>(editor))
        return redo ? line->isRedoAvailable() : line->isUndoAvailable();
    if (auto *text = qobject_cast<QPlainTextEdit *>(editor))
        return redo ? text->document()->isRedoAvailable() : text->document()->isUndoAvailable();
    return std::nullopt;
}

} // namespace

bool PlanHistory::eventFilter(QObject *watched, QEvent *event)
{
    // A text editor takes the undo keys for itself (Qt's own rule) even when
    // it has nothing to take back; then the window's undo gets them.
    if (event->type() == QEvent::ShortcutOverride) {
        auto *key = static_cast<QKeyEvent *>(event);
        auto *widget = qobject_cast<QWidget *>(watched);
        const bool undoKey = isUndoKey(key);
        // ownUndo returns false only for a line or plain-text editor with nothing to undo; other
        // widgets (nullopt) keep Qt's handling. Ignoring the override lets the key fall through to
        // the window's shortcut, and returning true keeps the editor from seeing it.
        if ((undoKey || isRedoKey(key)) && widget && m_form->isAncestorOf(widget) &&
            ownUndo(widget, !undoKey) == false) {
            event->ignore();
            return true;
        }
    }
    return QObject::eventFilter(watched, event);
}

bool PlanHistory::endUntypedListEdits()
{
    for (NodeList *list : {m_form->TemeTree, m_form->TemaTree, m_form->RazrediTree}) {
        if (!list->isEditing())
            continue;
        // A text editor with typing of its own aborts the whole undo or redo, so the key takes
        // back that typing first. A focus widget that is not a text editor counts as having
        // nothing to undo.
        if (ownUndo(QApplication::focusWidget(), false).value_or(false))
            return false;
        // A list edit with no typing is cancelled before the step changes the records.
        list->cancelEdit();
    }
    return true;
}

void PlanHistory::undo()
{
    if (!endUntypedListEdits())
        return;
    // Pending typing in a field becomes a step first, so this undo takes that typing back before
    // anything else.
    commitFields();
    m_stack->undo();
}

void PlanHistory::redo()
{
    if (!endUntypedListEdits())
        return;
    commitFields();
    m_stack->redo();
}

PlanView PlanHistory::view() const
{
    const TMainForm &f = *m_form;
    PlanView v;
    v.tab = f.PageControl1->currentIndex();
    // Rows are stored as numbers rather than nodes, so they can be found again after show()
    // rebuilds the lists.
    for (int i = 0; i < f.RazrediFilter->count(); ++i) {
        v.classChoiceTexts << f.RazrediFilter->itemText(i);
        v.classChoiceNames << f.RazrediFilter->itemData(i).toByteArray();
    }
    v.classChoice = f.RazrediFilter->currentIndex();
    v.focusedTopicRow = f.TemeTree->indexOf(f.TemeTree->focusedNode());
    for (const Node row : f.TemeTree->selectedNodes())
        v.selectedTopicRows << f.TemeTree->indexOf(row);
    v.gridTopic = f.m_gridTopic;
    v.gridFocusedRow = f.TemaTree->indexOf(f.TemaTree->focusedNode());
    v.focusedClassRow = f.RazrediTree->indexOf(f.RazrediTree->focusedNode());
    v.selectedClassRow = f.RazrediTree->indexOf(f.RazrediTree->firstSelected());
    return v;
}

void PlanHistory::show(const PlanView &v)
{
    TMainForm &f = *m_form;

    NodeList *classTree = f.RazrediTree;
    // The class list is rebuilt from the current record count before its focus and selection are
    // restored by row number.
    classTree->setRootNodeCount(int(f.Razredi->count()));
    classTree->reinitNodes();
    classTree->setFocusedNode(classTree->nodeAt(v.focusedClassRow));
    for (const Node row : classTree->selectedNodes())
        classTree->setSelected(row, false);
    if (const Node row = classTree->nodeAt(v.selectedClassRow))
        classTree->setSelected(row, true);

    // The filter is refilled from the saved texts and names before the topic list is refreshed,
    // because the topic rows depend on the chosen class. Topic focus and selection therefore come
    // after the refresh.
    f.RazrediFilter->clear();
    for (qsizetype i = 0; i < v.classChoiceTexts.size(); ++i)
        f.RazrediFilter->addItem(v.classChoiceTexts[i], v.classChoiceNames[i]);
    f.RazrediFilter->setCurrentIndex(v.classChoice);
    f.RefreshTopicList();
    // Focusing a topic shows it in the grid, which may have shown another.
    f.TemeTree->setFocusedNode(f.TemeTree->nodeAt(v.focusedTopicRow));
    QList<Node> selected;
    selected.reserve(v.selectedTopicRows.size());
    for (const int row : v.selectedTopicRows)
        selected.append(f.TemeTree->nodeAt(row));
    f.TemeTree->selectNodes(selected);
    // The saved grid topic is shown only if it is still among the records, since the step being
    // undone or redone may have taken it out.
    if (v.gridTopic && f.Teme->indexOf(v.gridTopic) >= 0)
        f.ShowTopicProperties(v.gridTopic);
    else
        f.ClearTopicProperties();
    f.TemaTree->setFocusedNode(f.TemaTree->nodeAt(v.gridFocusedRow));

    f.PageControl1->setCurrentIndex(v.tab);
    // Keys go on working where the user sees the change.
    const QWidget *focus = QApplication::focusWidget();
    // Focus is moved only when the window is active and focus is gone or hidden, for example on
    // the other tab. It goes to the class list on TabSheet2, and to the topic list otherwise.
    if (f.isActiveWindow() && (!focus || !focus->isVisible()))
        (v.tab == f.PageControl1->indexOf(f.TabSheet2) ? classTree : f.TemeTree)->setFocus();
}

void PlanHistory::record(std::unique_ptr<PlanStep> step)
{
    // Once the records have been released at exit, nothing is recorded (a
    // field may still report its end as the window goes).
    if (!m_form->Teme)
        return;
    // Typing left in a field came first.
    commitFields();
    // The step already holds its before view from construction; the after view is taken here, once
    // pending typing has been committed.
    step->setAfter(view());
    // QUndoStack::push takes ownership and calls the step's redo().
    m_stack->push(step.release());
}

void PlanHistory::added(const PlanView &before, const QString &text, std::vector<razred *> classes,
                        std::vector<tema *> topics)
{
    // A call that added nothing records no step.
    if (classes.empty() && topics.empty())
        return;
    record(std::make_unique<RecordsStep>(this, text, before, RecordsStep::Added, std::move(classes),
                                         std::move(topics)));
}

std::unique_ptr<PlanStep> PlanHistory::remove(const PlanView &before, const QString &text,
                                              std::vector<razred *> classes, std::vector<tema *> topics)
{
    auto step = std::make_unique<RecordsStep>(this, text, before, RecordsStep::Removed, std::move(classes),
                                              std::move(topics));
    // The records are taken out at once, and the step is returned without being recorded.
    step->takeOut();
    return step;
}

PlanHistory::Field *PlanHistory::fieldOf(QLineEdit *edit)
{
    for (Field &field : m_fields)
        if (field.edit == edit)
            return &field;
    return nullptr;
}

void PlanHistory::fieldFinished(QLineEdit *edit)
{
    Field *field = fieldOf(edit);
    // Nothing is recorded when the text equals the committed text, so a field changed and then
    // changed back leaves no step.
    if (!field || edit->text() == field->committed || !m_form->Teme)
        return;
    const QString old = field->committed;
    field->committed = edit->text();
    record(std::make_unique<SettingStep>(
        this, field->stepName, view(),
        [this, edit](const QVariant &value) { applyFieldText(edit, value.toString()); }, old, edit->text()));
}

void PlanHistory::commitFields()
{
    for (const Field &field : m_fields)
        if (field.edit->text() != field.committed)
            fieldFinished(field.edit);
}

void PlanHistory::applyFieldText(QLineEdit *edit, const QString &text)
{
    if (Field *field = fieldOf(edit))
        field->committed = text;
    edit->setText(text);
}

void PlanHistory::printerPicked()
{
    const int now = m_form->Pisaci->currentIndex();
    // This follows the same pattern as the fields: compare with the last recorded index, store the
    // new one, record old and new.
    if (now == m_printer)
        return;
    const int old = m_printer;
    m_printer = now;
    record(std::make_unique<SettingStep>(
        this, QStringLiteral("Izmjena: Pisač"), view(),
        [this](const QVariant &value) { applyPrinter(value.toInt()); }, old, now));
}

void PlanHistory::applyPrinter(int index)
{
    m_printer = index;
    m_form->Pisaci->setCurrentIndex(index);
    // An index of -1 (no printer) sets only the combo box and leaves Printers alone.
    if (index >= 0)
        Printers::setIndex(index);
}

void PlanHistory::printSettingsClicked(bool checked)
{
    if (checked == m_printSettings)
        return;
    m_printSettings = checked;
    record(std::make_unique<SettingStep>(
        this, QStringLiteral("Izmjena: Podešavanje pisača prije ispisa"), view(),
        [this](const QVariant &value) {
            m_printSettings = value.toBool();
            m_form->PrintSettings->setChecked(m_printSettings);
        },
        !checked, checked));
}

PlanSettings PlanHistory::settings() const
{
    return {m_form->PredmetNaziv->text(), m_form->Ucitelj->text(), m_form->Podnaslov->text(),
            m_form->Pisaci->currentIndex(), m_form->PrintSettings->isChecked()};
}

void PlanHistory::applySettings(const PlanSettings &s)
{
    applyFieldText(m_form->PredmetNaziv, s.subject);
    applyFieldText(m_form->Ucitelj, s.teacher);
    applyFieldText(m_form->Podnaslov, s.subtitle);
    applyPrinter(s.printer);
    m_printSettings = s.printSettings;
    m_form->PrintSettings->setChecked(s.printSettings);
}

void PlanHistory::replacePlan(DataFileContent content, const QString &text)
{
    if (!m_form->Teme)
        return;
    // Typing left in a field is a step of its own, before this one.
    commitFields();
    const PlanView before = view();

    // The current settings are the starting point, and the file's values overwrite them.
    PlanSettings settings = this->settings();
    settings.subject = Win1250::toUnicode(content.predmet);
    settings.teacher = Win1250::toUnicode(content.ucitelj);
    settings.subtitle = Win1250::toUnicode(content.podnaslov);
    const QString printer = Win1250::toUnicode(content.printer);
    // The printer is matched by name without regard to case, so a file naming office selects an
    // item called Office. An empty or unmatched name keeps the current index.
    for (int i = 0; !printer.isEmpty() && i < m_form->Pisaci->count(); ++i)
        if (m_form->Pisaci->itemText(i).compare(printer, Qt::CaseInsensitive) == 0) {
            settings.printer = i;
            break;
        }
    settings.printSettings = content.printSettings;
    // A plan read from a file always has its subject, as a read gives it.
    std::vector<std::unique_ptr<predmet>> subjects;
    subjects.push_back(std::make_unique<predmet>(predmet{content.predmet}));

    // The step takes the file's records by move; exchange() then swaps them into the form.
    auto step = std::make_unique<ReplacePlanStep>(this, text, before, std::move(content.razredi),
                                                  std::move(content.teme), std::move(subjects), settings);
    step->exchange();

    TMainForm &f = *m_form;
    // The lists are refreshed before record(), so the after view taken there shows the new plan.
    f.RazrediTree->setRootNodeCount(int(f.Razredi->count()));
    f.RazrediTree->reinitNodes();
    f.RefreshClassFilter();
    // Focus goes to the last topic when the new plan has any.
    if (const Node last = f.TemeTree->lastNode())
        f.TemeTree->setFocusedNode(last);
    record(std::move(step));
}
