/*
 * A separate window that checks the spelling of the plan's topics on a worker thread and lets her
 * replace, add to her dictionary or ignore each unknown word. run() copies the texts of the whole
 * plan or of the chosen topics and hands them, with a copy of the lookup, to QtConcurrent.
 * finished() stores the result in m_result; its words fill Rijeci, and the places of the current
 * word fill UTemama. Suggestions for the current word come from a second watcher and are dropped
 * if the word has changed meanwhile. Undo steps and speller changes rerun the check after a pause,
 * but only while the window is visible, and topic pointers from a result are matched against the
 * plan before any is read or changed.
 */
#include "spellcheckwindow.h"

#include "data/monthnames.h"
#include "data/storabletext.h"
#include "data/win1250.h"
#include "main.h"
#include "platform/boxes.h"
#include "platform/help.h"
#include "platform/speller.h"
#include "platform/textguard.h"
#include "platform/windowplace.h"
#include "recordtext.h"
#include "spelling.h"
#include "storableguard.h"

#include <QCollator>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QSet>
#include <QShortcut>
#include <QTimer>
#include <QTreeWidget>
#include <QUndoStack>
#include <QVBoxLayout>
#include <QtConcurrent/QtConcurrentRun>

#include <algorithm>
#include <numeric>

namespace {

// A check of this many topics or more shows its progress (a year of
// plans is a few hundred; a check of thousands takes a moment).
constexpr int kProgressFrom = 1000;
// A change to the plan is checked again once changes pause for this long.
constexpr int kAgainDelayMs = 300;

// Cjelina breaks out of the switch to the return after it, so any value not listed also shows as
// Cjelina.
QString fieldName(TopicField field)
{
    switch (field) {
    case TopicField::Naziv:
        return QStringLiteral("Naziv teme");
    case TopicField::Keywords:
        return QStringLiteral("Ključne riječi");
    case TopicField::Aktivnosti:
        return QStringLiteral("Aktivnosti");
    case TopicField::Korelacija:
        return QStringLiteral("Korelacija");
    case TopicField::Cjelina:
        break;
    }
    return QStringLiteral("Cjelina");
}

// Builds the flat single-choice lists: no root decoration since no row has children, uniform
// heights for quick layout of long lists, and the focus drawn across every column.
QTreeWidget *listOf(QWidget *parent, const char *objectName, const QString &name, const QStringList &columns)
{
    auto *list = new QTreeWidget(parent);
    list->setObjectName(QLatin1String(objectName));
    list->setAccessibleName(name);
    list->setHeaderLabels(columns);
    list->setRootIsDecorated(false);
    list->setUniformRowHeights(true);
    list->setAllColumnsShowFocus(true);
    list->setSelectionMode(QAbstractItemView::SingleSelection);
    return list;
}

// The accessible name is the caption without the & that marks its shortcut key, so "Od&ustani" is
// read out as "Odustani".
QPushButton *button(QWidget *parent, const char *objectName, const QString &caption)
{
    auto *b = new QPushButton(caption, parent);
    b->setObjectName(QLatin1String(objectName));
    b->setAccessibleName(QString(caption).remove(u'&'));
    b->setAutoDefault(false);
    return b;
}

// The buddy takes the focus when the label's shortcut letter is pressed.
QLabel *buddyLabel(QWidget *parent, const QString &caption, QWidget *buddy)
{
    auto *label = new QLabel(caption, parent);
    label->setBuddy(buddy);
    return label;
}

} // namespace

SpellCheckWindow::SpellCheckWindow(TMainForm *form) : QWidget(form, Qt::Window), m_form(form)
{
    setObjectName(QStringLiteral("ProvjeraPravopisa"));
    setWindowTitle(QStringLiteral("Provjera pravopisa"));
    Help::install(this, QStringLiteral("pravopis"));
    setAccessibleName(windowTitle());
    // The main window's own look, which a window of its own does not inherit.
    setFont(form->font());
    // build() must come first, because the progress signals below are connected to Napredak, which
    // it creates.
    build();
    resize(620, 400);
    // Placed next to the main window's frame, using the frame size that the resize has just set.
    move(WindowPlace::nextTo(form->frameGeometry(), frameSize(), form->screen()));
    WindowPlace::remember(this);

    // Each start() restarts the 300 ms wait, so a burst of changes leads to a single run.
    m_again = new QTimer(this);
    m_again->setSingleShot(true);
    m_again->setInterval(kAgainDelayMs);
    connect(m_again, &QTimer::timeout, this, &SpellCheckWindow::run);

    // The range and value come from the worker's promise; run() decides whether the bar is visible
    // at all.
    connect(&m_run, &QFutureWatcher<PlanSpellResult>::progressRangeChanged, Napredak,
            &QProgressBar::setRange);
    connect(&m_run, &QFutureWatcher<PlanSpellResult>::progressValueChanged, Napredak,
            &QProgressBar::setValue);
    connect(&m_run, &QFutureWatcher<PlanSpellResult>::finished, this, &SpellCheckWindow::finished);
    // A cancelled or empty suggestion run is ignored. m_suggestingFor names the word the result
    // belongs to, and suggestionsFound drops it if that word is no longer current.
    connect(&m_suggesting, &QFutureWatcher<QStringList>::finished, this, [this]() {
        if (!m_suggesting.isCanceled() && m_suggesting.future().resultCount() > 0)
            suggestionsFound(m_suggestingFor, m_suggesting.result());
    });
    // Undo steps and dictionary changes only schedule a new check, and changedElsewhere ignores
    // them while the window is hidden.
    connect(form->undoStack(), &QUndoStack::indexChanged, this, &SpellCheckWindow::changedElsewhere);
    connect(Speller::instance(), &Speller::changed, this, &SpellCheckWindow::changedElsewhere);
}

// Waits for both background runs, so neither is still going when the window and its watchers are
// destroyed.
SpellCheckWindow::~SpellCheckWindow()
{
    cancel();
    m_suggesting.cancel();
    m_suggesting.waitForFinished();
}

void SpellCheckWindow::build()
{
    auto *layout = new QVBoxLayout(this);

    auto *scope = new QHBoxLayout;
    CijeliPlan = new QRadioButton(QStringLiteral("Cijeli &plan"), this);
    CijeliPlan->setObjectName(QStringLiteral("CijeliPlan"));
    CijeliPlan->setAccessibleName(QStringLiteral("Cijeli plan"));
    OdabraneTeme = new QRadioButton(QStringLiteral("&Odabrane teme"), this);
    OdabraneTeme->setObjectName(QStringLiteral("OdabraneTeme"));
    OdabraneTeme->setAccessibleName(QStringLiteral("Odabrane teme"));
    scope->addWidget(new QLabel(QStringLiteral("Provjeri:"), this));
    scope->addWidget(CijeliPlan);
    scope->addWidget(OdabraneTeme);
    scope->addStretch(1);
    layout->addLayout(scope);
    // Only CijeliPlan's toggled is connected. Switching between the two radio buttons toggles it
    // either way, so each change of scope runs one check, not two.
    connect(CijeliPlan, &QRadioButton::toggled, this, [this](bool) { run(); });

    auto *progress = new QHBoxLayout;
    Napredak = new QProgressBar(this);
    Napredak->setObjectName(QStringLiteral("Napredak"));
    Napredak->setAccessibleName(QStringLiteral("Napredak provjere"));
    Odustani = button(this, "Odustani", QStringLiteral("Od&ustani"));
    progress->addWidget(Napredak, 1);
    progress->addWidget(Odustani);
    layout->addLayout(progress);
    // Hidden until run() starts a check large enough to show its progress.
    Napredak->hide();
    Odustani->hide();
    // m_cancelled marks a stop she asked for, which finished() reports as interrupted; run()
    // clears it before each new check.
    connect(Odustani, &QPushButton::clicked, this, [this]() {
        m_cancelled = true;
        cancel();
    });

    auto *middle = new QHBoxLayout;
    auto *left = new QVBoxLayout;
    Rijeci = listOf(this, "Rijeci", QStringLiteral("Nepoznate riječi"),
                    {QStringLiteral("Riječ"), QStringLiteral("Puta")});
    // The word takes the spare width, and the count column takes only what its numbers need.
    Rijeci->header()->setStretchLastSection(false);
    Rijeci->header()->setSectionResizeMode(0, QHeaderView::Stretch);
    Rijeci->header()->setSectionResizeMode(1, QHeaderView::ResizeToContents);
    UTemama = listOf(this, "UTemama", QStringLiteral("U temama"),
                     {QStringLiteral("Razred"), QStringLiteral("Mjesec"), QStringLiteral("Naziv teme"),
                      QStringLiteral("Polje"), QStringLiteral("Puta")});
    left->addWidget(buddyLabel(this, QStringLiteral("&Nepoznate riječi:"), Rijeci));
    left->addWidget(Rijeci, 3);
    left->addWidget(buddyLabel(this, QStringLiteral("U &temama:"), UTemama));
    left->addWidget(UTemama, 2);
    middle->addLayout(left, 1);

    auto *right = new QVBoxLayout;
    ZamijeniS = new QLineEdit(this);
    ZamijeniS->setObjectName(QStringLiteral("ZamijeniS"));
    ZamijeniS->setAccessibleName(QStringLiteral("Zamijeni s"));
    // The guard works on the text as she types it; replaceClick still checks the text with
    // storableTextProblem before anything is replaced.
    installTextGuard(ZamijeniS, storableTextGuard());
    Prijedlozi = new QListWidget(this);
    Prijedlozi->setObjectName(QStringLiteral("Prijedlozi"));
    Prijedlozi->setAccessibleName(QStringLiteral("Prijedlozi"));
    Zamijeni = button(this, "Zamijeni", QStringLiteral("&Zamijeni"));
    ZamijeniSve = button(this, "ZamijeniSve", QStringLiteral("Zamijeni s&ve"));
    DodajURjecnik = button(this, "DodajURjecnik", QStringLiteral("&Dodaj u rječnik"));
    Zanemari = button(this, "Zanemari", QStringLiteral("Zan&emari"));
    right->addWidget(buddyLabel(this, QStringLiteral("Zamijeni &s:"), ZamijeniS));
    right->addWidget(ZamijeniS);
    right->addWidget(buddyLabel(this, QStringLiteral("P&rijedlozi:"), Prijedlozi));
    right->addWidget(Prijedlozi, 1);
    for (QPushButton *b : {Zamijeni, ZamijeniSve, DodajURjecnik, Zanemari})
        right->addWidget(b);
    middle->addLayout(right);
    layout->addLayout(middle, 1);

    auto *bottom = new QHBoxLayout;
    Stanje = new QLabel(this);
    Stanje->setObjectName(QStringLiteral("Stanje"));
    Stanje->setTextFormat(Qt::PlainText);
    Stanje->setWordWrap(true);
    Zatvori = button(this, "Zatvori", QStringLiteral("Z&atvori"));
    bottom->addWidget(Stanje, 1);
    bottom->addWidget(Zatvori);
    layout->addLayout(bottom);

    connect(Rijeci, &QTreeWidget::currentItemChanged, this, &SpellCheckWindow::wordChosen);
    connect(UTemama, &QTreeWidget::currentItemChanged, this, &SpellCheckWindow::placeChosen);
    // A click on the place already chosen shows its topic again.
    connect(UTemama, &QTreeWidget::itemClicked, this, &SpellCheckWindow::placeChosen);
    // Picking a suggestion copies it into ZamijeniS. An empty text, as when the list is cleared,
    // leaves the field alone.
    connect(Prijedlozi, &QListWidget::currentTextChanged, this, [this](const QString &text) {
        if (!text.isEmpty())
            ZamijeniS->setText(text);
    });
    // Activating a suggestion, pressing Enter in the field and clicking Zamijeni all replace only
    // at the chosen place.
    connect(Prijedlozi, &QListWidget::itemActivated, this, [this]() { replaceClick(false); });
    connect(ZamijeniS, &QLineEdit::textChanged, this, &SpellCheckWindow::updateButtons);
    connect(ZamijeniS, &QLineEdit::returnPressed, this, [this]() { replaceClick(false); });
    connect(Zamijeni, &QPushButton::clicked, this, [this]() { replaceClick(false); });
    connect(ZamijeniSve, &QPushButton::clicked, this, [this]() { replaceClick(true); });
    connect(DodajURjecnik, &QPushButton::clicked, this, &SpellCheckWindow::addClick);
    connect(Zanemari, &QPushButton::clicked, this, &SpellCheckWindow::ignoreClick);
    connect(Zatvori, &QPushButton::clicked, this, &QWidget::close);
    // Escape closes the window like Zatvori does. Closing hides it, which stops any check through
    // hideEvent.
    new QShortcut(QKeySequence::Cancel, this, this, &QWidget::close);
    // Every button starts disabled, since no word is current yet.
    updateButtons();
}

void SpellCheckWindow::check(const QList<tema *> &chosen)
{
    // Kept for later runs, such as one after a change elsewhere, and passed through inPlan each
    // time, because chosen topics may be deleted in the meantime.
    m_chosen = chosen;
    OdabraneTeme->setText(QStringLiteral("&Odabrane teme (%1)").arg(chosen.size()));
    // With no chosen topics the option is disabled and the whole plan is checked.
    OdabraneTeme->setEnabled(!chosen.isEmpty());
    {
        // Blocked so that setting the scope here does not start a run of its own; the single run()
        // at the end does. Checking OdabraneTeme unchecks CijeliPlan too, and that signal is
        // blocked as well.
        const QSignalBlocker blocker(CijeliPlan);
        (chosen.isEmpty() ? CijeliPlan : OdabraneTeme)->setChecked(true);
    }
    show();
    raise();
    activateWindow();
    run();
}

// True from run() until finished() has handled the outcome, so a worker that has ended but whose
// result is not yet shown still counts as running.
bool SpellCheckWindow::isRunning() const
{
    return m_running;
}

void SpellCheckWindow::run()
{
    // A run started directly makes any pending delayed run unneeded.
    m_again->stop();
    // The check in progress is cancelled and waited for before a new one starts.
    cancel();
    m_cancelled = false;
    // Without a dictionary, Rijeci is emptied and the status says why.
    if (!Speller::instance()->hasDictionary()) {
        Rijeci->clear();
        Stanje->setText(
            Speller::instance()->isLoading()
                ? QStringLiteral("Rječnik se još učitava; provjera počinje za trenutak.")
                : QStringLiteral("Provjera nije moguća: nema hrvatskog rječnika (paket hunspell-hr)."));
        // Retried every 300 ms while the dictionary loads. A missing dictionary is not retried
        // until a change elsewhere calls for a new check.
        if (Speller::instance()->isLoading())
            m_again->start();
        updateButtons();
        return;
    }
    QList<TopicTexts> texts;
    if (OdabraneTeme->isChecked()) {
        // Chosen topics that were deleted since check() are dropped by inPlan before their texts
        // are read.
        QList<const tema *> chosen(m_chosen.cbegin(), m_chosen.cend());
        for (const tema *t : inPlan(chosen))
            texts.append(topicTexts(*t));
    } else {
        // The texts are gathered here on the main thread, and the worker gets its own copy of them
        // through the by-value capture below.
        texts.reserve(m_form->Teme->count());
        for (const tema *t : *m_form->Teme)
            texts.append(topicTexts(*t));
    }
    const SpellLookup lookup = Speller::instance()->lookup();
    Stanje->setText(QStringLiteral("Provjeravam…"));
    Napredak->setValue(0);
    m_running = true;
    // The worker reports progress and its result through the promise, which m_run turns into the
    // signals connected in the constructor.
    m_run.setFuture(QtConcurrent::run([texts, lookup](QPromise<PlanSpellResult> &promise) {
        scanTopics(promise, texts, [&lookup](const QString &word) { return lookup.isKnown(word); });
    }));
    // Progress shows only from kProgressFrom topics on: with 999 topics the bar stays hidden, and
    // with 1000 it shows.
    Napredak->setVisible(texts.size() >= kProgressFrom);
    Odustani->setVisible(texts.size() >= kProgressFrom);
    // While m_running is true, every button is disabled.
    updateButtons();
}

void SpellCheckWindow::cancel()
{
    // Also a run whose result has not been shown yet.
    if (m_running) {
        // After this returns, the worker of the last run has stopped.
        m_run.cancel();
        m_run.waitForFinished();
    }
    Napredak->hide();
    Odustani->hide();
}

void SpellCheckWindow::finished()
{
    m_running = false;
    Napredak->hide();
    Odustani->hide();
    // A cancelled run, or one with no result, leaves both lists as they were; only a stop from
    // Odustani changes the status text.
    if (m_run.isCanceled() || m_run.future().resultCount() == 0) {
        if (m_cancelled)
            Stanje->setText(QStringLiteral("Provjera je prekinuta."));
        updateButtons();
        return;
    }
    // The chosen word and topic are read from the old result before m_result is replaced, so that
    // the lists can return to them.
    const UnknownWord *word = currentWord();
    const WordPlace *place = currentPlace();
    const QString keepWord = word ? word->word : QString();
    const tema *keepTopic = place ? place->topic : nullptr;
    m_result = m_run.result();
    showWords(keepWord, keepTopic);
}

void SpellCheckWindow::showWords(const QString &keepWord, const tema *keepTopic)
{
    // The current row is remembered: if its word is gone from the new result, the row at the same
    // position becomes current instead.
    const int previousRow = Rijeci->currentItem() ? Rijeci->indexOfTopLevelItem(Rijeci->currentItem()) : 0;
    // Words are sorted through a list of indexes, so m_result keeps its order and each row can
    // store its word's index in m_result.words.
    QList<qsizetype> order(m_result.words.size());
    std::iota(order.begin(), order.end(), 0);
    // Words are sorted as Croatian, ignoring case; stable_sort keeps the result's order for words
    // that compare equal.
    QCollator collator{QLocale(QLocale::Croatian, QLocale::Croatia)};
    collator.setCaseSensitivity(Qt::CaseInsensitive);
    std::stable_sort(order.begin(), order.end(), [&](qsizetype a, qsizetype b) {
        return collator.compare(m_result.words[a].word, m_result.words[b].word) < 0;
    });

    // Signals are blocked while the list is refilled, so clearing and adding rows do not run
    // wordChosen once per row; it is called once below.
    const QSignalBlocker blocker(Rijeci);
    Rijeci->clear();
    QTreeWidgetItem *keep = nullptr;
    for (const qsizetype i : order) {
        const UnknownWord &w = m_result.words[i];
        auto *item = new QTreeWidgetItem(Rijeci, {w.word, QString::number(w.count)});
        // The index into m_result.words, which currentWord reads back.
        item->setData(0, Qt::UserRole, qlonglong(i));
        item->setTextAlignment(1, Qt::AlignRight | Qt::AlignVCenter);
        if (w.word == keepWord)
            keep = item;
    }
    if (m_result.words.isEmpty())
        Stanje->setText(QStringLiteral("Nema nepoznatih riječi."));
    else
        Stanje->setText(QStringLiteral("Nepoznatih riječi: %1, ukupno %2 puta.")
                            .arg(m_result.words.size())
                            .arg(m_result.occurrences));
    // If the kept word is gone, the same row is used, clamped to the last one. With 5 rows and row
    // 7 before, row 4 is chosen; with no rows, index -1 gives no item.
    if (!keep)
        keep = Rijeci->topLevelItem(qMin(previousRow, Rijeci->topLevelItemCount() - 1));
    Rijeci->setCurrentItem(keep);
    // The word kept its place in the list: its topic stays where it was.
    wordChosen();
    // The old place is chosen again only when the same word stayed current. The topic is compared
    // as a pointer and not read, and signals are blocked so that the topic is not shown again in
    // the main window.
    if (keepTopic && keep && keep->text(0) == keepWord) {
        for (int i = 0; i < UTemama->topLevelItemCount(); ++i) {
            const WordPlace &p =
                currentWord()->places[UTemama->topLevelItem(i)->data(0, Qt::UserRole).toInt()];
            if (p.topic == keepTopic) {
                const QSignalBlocker placeBlocker(UTemama);
                UTemama->setCurrentItem(UTemama->topLevelItem(i));
                break;
            }
        }
    }
    updateButtons();
}

const UnknownWord *SpellCheckWindow::currentWord() const
{
    const QTreeWidgetItem *item = Rijeci->currentItem();
    if (!item)
        return nullptr;
    // An index outside m_result.words gives null instead of a word.
    const qsizetype i = item->data(0, Qt::UserRole).toLongLong();
    return i >= 0 && i < m_result.words.size() ? &m_result.words[i] : nullptr;
}

const WordPlace *SpellCheckWindow::currentPlace() const
{
    const UnknownWord *word = currentWord();
    const QTreeWidgetItem *item = UTemama->currentItem();
    if (!word || !item)
        return nullptr;
    // The row stores an index into the word's places, not its row number, because rows for topics
    // no longer in the plan are skipped.
    const int i = item->data(0, Qt::UserRole).toInt();
    return i >= 0 && i < word->places.size() ? &word->places[i] : nullptr;
}

// Keeps, in the given order, only the topics still in m_form->Teme. It compares pointers without
// reading through them, so a pointer to a removed topic is simply dropped. The const_cast gives
// back the mutable pointers that the main window's edits take.
QList<tema *> SpellCheckWindow::inPlan(const QList<const tema *> &topics) const
{
    QSet<const tema *> plan;
    plan.reserve(m_form->Teme->count());
    for (const tema *t : *m_form->Teme)
        plan.insert(t);
    QList<tema *> found;
    for (const tema *t : topics)
        if (plan.contains(t))
            found.append(const_cast<tema *>(t));
    return found;
}

void SpellCheckWindow::wordChosen()
{
    const UnknownWord *word = currentWord();
    {
        // Blocked so that clearing and filling the list does not run placeChosen for each row.
        const QSignalBlocker blocker(UTemama);
        UTemama->clear();
        if (word) {
            // Places whose topic has left the plan are skipped, and each remaining row stores its
            // index into word->places.
            const QList<tema *> present = inPlan([word]() {
                QList<const tema *> topics;
                for (const WordPlace &p : word->places)
                    topics.append(p.topic);
                return topics;
            }());
            const QSet<const tema *> alive(present.cbegin(), present.cend());
            for (int i = 0; i < word->places.size(); ++i) {
                const WordPlace &p = word->places[i];
                if (!alive.contains(p.topic))
                    continue;
                QStringList fields;
                for (TopicField f : p.fields)
                    fields << fieldName(f);
                auto *item = new QTreeWidgetItem(
                    UTemama, {Win1250::toUnicode(p.topic->Razred), monthNameHr(p.topic->Mjesec),
                              oneLineText(p.topic->Naziv), fields.join(QStringLiteral(", ")),
                              QString::number(p.count)});
                item->setData(0, Qt::UserRole, i);
            }
            // Columns are sized to their contents after every refill.
            for (int c = 0; c < UTemama->columnCount(); ++c)
                UTemama->resizeColumnToContents(c);
        }
    }
    Prijedlozi->clear();
    // The run for the previous word is cancelled, and the constructor's handler then ignores its
    // finished signal.
    m_suggesting.cancel();
    if (word) {
        // The field shows the word itself until suggestions arrive; suggestionsFound replaces it
        // only if she has not typed in the meantime.
        ZamijeniS->setText(word->word);
        m_suggestingFor = word->word;
        const SpellLookup lookup = Speller::instance()->lookup();
        // Suggestions are worked out off the main thread from copies of the lookup and the word.
        m_suggesting.setFuture(
            QtConcurrent::run([lookup, w = word->word]() { return Spelling::suggestions(lookup, w); }));
        // Choosing the first place here, with signals on, shows its topic in the main window
        // through placeChosen.
        if (UTemama->topLevelItemCount() > 0)
            UTemama->setCurrentItem(UTemama->topLevelItem(0));
    } else {
        ZamijeniS->clear();
    }
    updateButtons();
}

void SpellCheckWindow::suggestionsFound(const QString &word, const QStringList &suggestions)
{
    const UnknownWord *current = currentWord();
    // A result for a word that is no longer current is dropped.
    if (!current || current->word != word)
        return;
    // Read before the list is filled. If she has edited the field, her text stays; if it still
    // equals the word, it becomes the first suggestion.
    const bool untouched = ZamijeniS->text() == word;
    {
        // Blocked so that selecting row 0 does not copy it into ZamijeniS through
        // currentTextChanged; that happens below, and only when the field is untouched.
        const QSignalBlocker blocker(Prijedlozi);
        Prijedlozi->clear();
        Prijedlozi->addItems(suggestions);
        if (Prijedlozi->count() > 0)
            Prijedlozi->setCurrentRow(0);
    }
    if (untouched && !suggestions.isEmpty())
        ZamijeniS->setText(suggestions.first());
    updateButtons();
}

void SpellCheckWindow::placeChosen()
{
    // Buttons are updated first, because Zamijeni depends on a place being chosen even when its
    // topic cannot be shown.
    updateButtons();
    const UnknownWord *word = currentWord();
    const WordPlace *place = currentPlace();
    // A topic removed from the plan since the check is not shown.
    if (!word || !place || inPlan({place->topic}).isEmpty())
        return;
    // The topic is opened at the first field listed for the place, or at its name when none is
    // listed. When ShowTopicField returns false, the status line says that the topic's class is
    // missing from the class list.
    if (!m_form->ShowTopicField(const_cast<tema *>(place->topic), place->fields.value(0, TopicField::Naziv),
                                word->word))
        Stanje->setText(QStringLiteral("Tema „%1” pripada razredu „%2”, kojeg nema u popisu razreda.")
                            .arg(oneLineText(place->topic->Naziv), Win1250::toUnicode(place->topic->Razred)));
}

void SpellCheckWindow::replaceClick(bool everywhere)
{
    const UnknownWord *word = currentWord();
    // Returns unless the matching button is enabled. That needs a word, no running check, and a
    // replacement that is non-empty and differs from the word; Zamijeni also needs a chosen place.
    if (!word || !(everywhere ? ZamijeniSve : Zamijeni)->isEnabled())
        return;
    const QString with = ZamijeniS->text();
    // A text that cannot be stored on one line is refused, with its reason in the status line, and
    // nothing is changed.
    const QString problem = storableTextProblem(with, TextLines::One);
    if (!problem.isEmpty()) {
        Stanje->setText(problem);
        return;
    }
    // Everywhere takes every place of the word; otherwise only the chosen place is taken, and with
    // no chosen place the list stays empty.
    QList<const tema *> topics;
    if (everywhere) {
        for (const WordPlace &p : word->places)
            topics.append(p.topic);
    } else if (const WordPlace *place = currentPlace()) {
        topics.append(place->topic);
    }
    const QString misspelt = word->word;
    // Topics removed since the check are dropped before ReplaceWord, whose count is shown in the
    // status line.
    const int replaced = m_form->ReplaceWord(inPlan(topics), misspelt, with);
    Stanje->setText(QStringLiteral("„%1” zamijenjeno s „%2”: %3 puta.").arg(misspelt, with).arg(replaced));
    // What is left of the word shows at once; the check that follows the
    // change brings the rest.
    QTreeWidgetItem *place = UTemama->currentItem();
    // The word's row goes when no place would be left: after replacing everywhere, with no chosen
    // place, or at its only place. Otherwise only the place's row goes; deleting row 2 of 3 leaves
    // 2 rows, and row qMin(2, 1) = 1 becomes current.
    if (everywhere || !place || UTemama->topLevelItemCount() <= 1) {
        removeWord();
    } else {
        const int row = UTemama->indexOfTopLevelItem(place);
        delete place;
        UTemama->setCurrentItem(UTemama->topLevelItem(qMin(row, UTemama->topLevelItemCount() - 1)));
    }
}

void SpellCheckWindow::addClick()
{
    const UnknownWord *word = currentWord();
    if (!word)
        return;
    const QString added = word->word;
    QString error;
    // If saving to the word list file fails, she is told so, and the box adds that the word stays
    // unmarked until the program exits.
    if (!Speller::instance()->addWord(added, &error))
        Boxes::error(this, QStringLiteral("Riječ „%1” nije spremljena u vaš rječnik (%2): %3\n\nDo izlaska "
                                          "iz programa ipak se ne označava.")
                               .arg(added, Speller::wordListFile(), error));
    // The word leaves the list at once, whether or not it was saved.
    removeWord();
}

void SpellCheckWindow::ignoreClick()
{
    const UnknownWord *word = currentWord();
    if (!word)
        return;
    // Ignoring goes to the speller, not the plan, so the word's places are left as they are.
    Speller::instance()->ignoreWord(word->word);
    removeWord();
}

void SpellCheckWindow::removeWord()
{
    QTreeWidgetItem *item = Rijeci->currentItem();
    if (!item)
        return;
    const int row = Rijeci->indexOfTopLevelItem(item);
    {
        // Blocked so that deleting the current row does not run wordChosen on its neighbour; it
        // runs once below, after the new current row is set.
        const QSignalBlocker blocker(Rijeci);
        delete item;
    }
    // The row at the same position becomes current, or the last row when the removed one was last.
    // With no rows left, wordChosen clears the places and the field.
    Rijeci->setCurrentItem(Rijeci->topLevelItem(qMin(row, Rijeci->topLevelItemCount() - 1)));
    wordChosen();
}

void SpellCheckWindow::updateButtons()
{
    const UnknownWord *word = currentWord();
    const bool running = m_running;
    const QString with = ZamijeniS->text();
    // Replacing with the word itself is not allowed: if ZamijeniS still holds exactly the unknown
    // word, both replace buttons stay off.
    const bool replaceable = word && !running && !with.isEmpty() && with != word->word;
    Zamijeni->setEnabled(replaceable && UTemama->currentItem());
    ZamijeniSve->setEnabled(replaceable);
    // Adding and ignoring do not depend on the field, only on a current word and no running check.
    DodajURjecnik->setEnabled(word && !running);
    Zanemari->setEnabled(word && !running);
}

void SpellCheckWindow::changedElsewhere()
{
    // Changes made while the window is hidden are not tracked; check() runs afresh when it is
    // opened again.
    if (isVisible())
        m_again->start();
}

void SpellCheckWindow::hideEvent(QHideEvent *event)
{
    // Hiding, closing included, drops any pending delayed run and cancels the check in progress,
    // so no worker keeps running for a window she cannot see.
    m_again->stop();
    cancel();
    QWidget::hideEvent(event);
}
