// Several plans in one folder, through the real window: a new plan from the
// menu, switching back and forth with edits in both (each file holds its
// own), renaming, deleting (kept as an earlier version), and the next start
// opening the plan that was open last.

#include "data/datafile.h"
#include "data/planversions.h"
#include "data/win1250.h"
#include "main/importdialog.h"
#include "main/main.h"
#include "main/planfilechooser.h"
#include "main/plannamedialog.h"
#include "main/plansession.h"
#include "main/recentplans.h"
#include "platform/boxes.h"
#include "platform/fonts.h"
#include "platform/nodelist.h"
#include "platform/printerobject.h"
#include "support/planfile.h"
#include "support/sessionfixture.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QDialogButtonBox>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QToolButton>
#include <QTreeWidget>

namespace {

// Returns an empty array when the file cannot be opened, so a missing file never matches real
// content.
QByteArray readFile(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// A failing QVERIFY here returns only from this helper, not from the calling test.
void writeFile(const QString &path, const QByteArray &bytes)
{
    QFile f(path);
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.write(bytes);
}

// Class names and topic titles of the file, and its subject.
QStringList contentOf(const QString &path)
{
    // Names are stored as Windows-1250 bytes and decoded here. The subject comes first, then
    // classes, then topics, each in file order.
    const DataFileContent content = parseDataFile(readFile(path));
    QStringList out{QString::fromLatin1("predmet=") + Win1250::toUnicode(content.predmet)};
    for (const auto &r : content.razredi)
        out.append(QStringLiteral("razred=") + Win1250::toUnicode(r->Naziv));
    for (const auto &t : content.teme)
        out.append(QStringLiteral("tema=") + Win1250::toUnicode(t->Naziv));
    return out;
}

// Types as the keyboard does, letters beyond ASCII included.
void typeText(QWidget *widget, const QString &text)
{
    // Sends each character as its own click event that carries the character as text with no key
    // code.
    for (const QChar c : text)
        QTest::sendKeyEvent(QTest::Click, widget, Qt::Key_unknown, QString(c), Qt::NoModifier);
}

// Opens the plans' menu with the button and picks the entry by its text.
void pickFromMenu(TMainForm *form, const QString &text)
{
    // Waits for the menu to be visible before asking for action geometry. If several entries share
    // the text, the last one is clicked.
    QTest::mouseClick(form->PlanoviButton, Qt::LeftButton);
    QTRY_VERIFY(form->PlanoviMenu->isVisible());
    QAction *chosen = nullptr;
    for (QAction *action : form->PlanoviMenu->actions())
        if (action->text() == text)
            chosen = action;
    QVERIFY2(chosen, qPrintable(text));
    QTest::mouseClick(form->PlanoviMenu, Qt::LeftButton, {},
                      form->PlanoviMenu->actionGeometry(chosen).center());
}

// Opens the menu of "Nova školska godina…" or "Uvoz tema…" and picks the
// entry by its text.
void pickSource(TMainForm *form, QPushButton *button, const QString &text)
{
    // The menu is found by object name, and on failure the message lists every entry's text
    // separated by "|".
    QTest::mouseClick(button, Qt::LeftButton);
    auto *menu = form->findChild<QMenu *>(QStringLiteral("PlanSourceMenu"));
    QVERIFY(menu);
    QTRY_VERIFY(menu->isVisible());
    QAction *chosen = nullptr;
    QStringList texts;
    for (QAction *action : menu->actions()) {
        texts << action->text();
        if (action->text() == text)
            chosen = action;
    }
    QVERIFY2(chosen, qPrintable(texts.join(u'|')));
    QTest::mouseClick(menu, Qt::LeftButton, {}, menu->actionGeometry(chosen).center());
}

// The file is read beside the window: its dialog comes once it has been.
ImportDialog *importDialog(TMainForm *form)
{
    ImportDialog *dialog = nullptr;
    // Returns null if no visible dialog appears within 60 seconds, so callers must QVERIFY the
    // result.
    const bool shown = QTest::qWaitFor(
        [&]() {
            dialog = form->findChild<ImportDialog *>();
            return dialog && dialog->isVisible();
        },
        60000);
    return shown ? dialog : nullptr;
}

// Answers the name dialogs shown while it lives as she would, typing a
// name the folder has first; the answer stands (the dialog is not closed
// afterwards as DialogWatcher closes it).
class NameAnswer : public QObject
{
public:
    // The filter is installed on the whole application and removed in the destructor, so the
    // answering lasts only as long as the object's scope.
    NameAnswer(const QString &name, bool copyClasses = false, bool cancel = false)
        : m_name(name), m_copyClasses(copyClasses), m_cancel(cancel)
    {
        qApp->installEventFilter(this);
    }
    ~NameAnswer() override { qApp->removeEventFilter(this); }
    // Counts dialogs taken up, incremented before each answer, so a test can wait for a cancelled
    // dialog to have been handled.
    int count = 0;

protected:
    // On Show, the answer is queued so the dialog is fully shown first. The QPointer guards
    // against the dialog being destroyed before the queued call runs. The event is always passed
    // on.
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        auto *dialog = qobject_cast<PlanNameDialog *>(watched);
        if (dialog && event->type() == QEvent::Show) {
            QPointer<PlanNameDialog> guard(dialog);
            QMetaObject::invokeMethod(
                this,
                [this, guard]() {
                    if (!guard)
                        return;
                    ++count;
                    answer(guard);
                    if (guard && guard->isVisible())
                        guard->reject(); // the answer failed: never hang
                },
                Qt::QueuedConnection);
        }
        return QObject::eventFilter(watched, event);
    }

private:
    void answer(PlanNameDialog *dialog) const
    {
        const QString name = m_name;
        const bool copyClasses = m_copyClasses;
        QPushButton *ok = dialog->Gumbi->button(QDialogButtonBox::Ok);
        // A name the folder already has is refused where it is typed.
        dialog->ImePlana->clear();
        QTest::keyClicks(dialog->ImePlana, QStringLiteral("DATA"));
        QVERIFY(!ok->isEnabled());
        QVERIFY(!dialog->ImePlanaNapomena->text().isEmpty());
        dialog->ImePlana->clear();
        typeText(dialog->ImePlana, name);
        QVERIFY(ok->isEnabled());
        // The copy-classes choice is clicked only if the dialog has that control: RazrediPlana to
        // copy the classes, PrazanPlan for an empty plan.
        if (dialog->RazrediPlana)
            QTest::mouseClick(copyClasses ? dialog->RazrediPlana : dialog->PrazanPlan, Qt::LeftButton);
        QTest::mouseClick(m_cancel ? dialog->Gumbi->button(QDialogButtonBox::Cancel) : ok, Qt::LeftButton);
    }

    QString m_name;
    bool m_copyClasses;
    bool m_cancel;
};

} // namespace

class TestPlans : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void init();
    void cleanup();
    void newPlanAndSwitchingKeepEachFileItsOwn();
    void renameAndDelete();
    void firstPlanIsNeitherRenamedNorDeleted();
    void topicsFromAnotherPlanWithoutAFileDialog();
    void aPlanFileOpenedFromTheMenu();

private:
    QString plan(const QString &name) const { return QDir(m_home->path()).filePath(name); }
    TMainForm *open(const QString &path);

    // Each test gets a fresh temporary home and a session created in it by init().
    std::unique_ptr<QTemporaryDir> m_home;
    std::unique_ptr<PlanSession> m_session;
};

void TestPlans::initTestCase()
{
    // Recording boxes for the whole run keeps message boxes from blocking and lets tests read what
    // was shown.
    installFontSubstitutions();
    Boxes::setRecording(true);
}

void TestPlans::init()
{
    m_home = std::make_unique<QTemporaryDir>();
    m_session = sessionIn(m_home->path());
}

void TestPlans::cleanup()
{
    // The session is destroyed before the folder, so it releases its locks and finishes writing
    // while the folder still exists.
    m_session.reset();
    m_home.reset();
}

TMainForm *TestPlans::open(const QString &path)
{
    return openInSession(*m_session, path);
}

void TestPlans::newPlanAndSwitchingKeepEachFileItsOwn()
{
    writeFile(plan(QStringLiteral("data.xml")), planFile({"5.a"}, {{"5.a", "Biljke"}}, "Priroda"));
    // With data.xml as the only plan, the start plan is data.xml.
    TMainForm *form = open(RecentPlans::startPlan(m_home->path()));
    QVERIFY(form);
    QCOMPARE(m_session->planPath(), plan(QStringLiteral("data.xml")));
    // data.xml alone: the window as it always was, the plan's button aside.
    QCOMPARE(form->windowTitle(), QStringLiteral("Zorvan nastave"));
    // The teacher is set here to check that it carries over into the new plan.
    form->Ucitelj->setText(QStringLiteral("Ana Horvat"));

    {
        // Scoped so the answerer stops once the switch to Matematika.xml is seen. The true
        // argument makes the new plan copy the classes.
        NameAnswer answer(QStringLiteral("Matematika"), true);
        pickFromMenu(form, QStringLiteral("&Novi plan…"));
        QTRY_COMPARE(m_session->planPath(), plan(QStringLiteral("Matematika.xml")));
    }
    // The window may be a new one after a switch, so the form is always fetched again from the
    // session.
    form = m_session->form();
    QTRY_VERIFY(form->isVisible());
    QCOMPARE(form->windowTitle(), QStringLiteral("Zorvan nastave – Matematika"));
    // The classes came along, the topics did not; so did the teacher.
    QCOMPARE(contentOf(plan(QStringLiteral("Matematika.xml"))),
             QStringList({"predmet=Matematika", "razred=5.a"}));
    QCOMPARE(form->Ucitelj->text(), QStringLiteral("Ana Horvat"));
    QCOMPARE(form->PredmetNaziv->text(), QStringLiteral("Matematika"));

    form->PageControl1->setCurrentWidget(form->TabSheet2);
    QTest::mouseClick(form->BitBtn2, Qt::LeftButton);
    // The copied 5.a plus the class just added.
    QCOMPARE(form->Razredi->count(), size_t(2));

    // Ctrl+O, Enter: back to the plan used before.
    QTest::keyClick(form, Qt::Key_O, Qt::ControlModifier);
    QTRY_VERIFY(form->PlanoviMenu->isVisible());
    QTest::keyClick(form->PlanoviMenu, Qt::Key_Return);
    QTRY_COMPARE(m_session->planPath(), plan(QStringLiteral("data.xml")));
    form = m_session->form();
    // Once a second plan exists, data.xml is shown under the name "Prvi plan".
    QCOMPARE(form->windowTitle(), QStringLiteral("Zorvan nastave – Prvi plan"));
    QCOMPARE(form->Teme->count(), size_t(1));
    QCOMPARE(form->Razredi->count(), size_t(1));
    form->PredmetNaziv->setFocus();
    // Moves the cursor to the end without selecting, so the typed text is appended to the subject.
    form->PredmetNaziv->end(false);
    typeText(form->PredmetNaziv, QStringLiteral(" i društvo"));

    pickFromMenu(form, QStringLiteral("Matematika"));
    QTRY_COMPARE(m_session->planPath(), plan(QStringLiteral("Matematika.xml")));
    QCOMPARE(m_session->form()->Razredi->count(), size_t(2));
    QCOMPARE(m_session->form()->PredmetNaziv->text(), QStringLiteral("Matematika"));
    // Switching away stored the subject edit in data.xml only. Matematika.xml keeps its own added
    // class, Razred2.
    QCOMPARE(contentOf(plan(QStringLiteral("data.xml"))),
             QStringList({"predmet=Priroda i društvo", "razred=5.a", "tema=Biljke"}));
    QCOMPARE(contentOf(plan(QStringLiteral("Matematika.xml"))),
             QStringList({"predmet=Matematika", "razred=5.a", "razred=Razred2"}));
    // Each plan's lock only while it is open.
    QVERIFY(!QFile::exists(plan(QStringLiteral(".data.xml.lock"))));
    QVERIFY(QFile::exists(plan(QStringLiteral(".Matematika.xml.lock"))));

    // The next start opens the plan that was open last.
    m_session.reset();
    QVERIFY(!QFile::exists(plan(QStringLiteral(".Matematika.xml.lock"))));
    QCOMPARE(RecentPlans::startPlan(m_home->path()), plan(QStringLiteral("Matematika.xml")));
    const QString first = plan(QStringLiteral("data.xml"));
    // The new session is built on data.xml, yet startPlan still yields Matematika.xml.
    m_session = std::make_unique<PlanSession>(DataLocation{first, first});
    form = open(RecentPlans::startPlan(m_home->path()));
    QCOMPARE(form->Razredi->count(), size_t(2));
    QCOMPARE(form->windowTitle(), QStringLiteral("Zorvan nastave – Matematika"));
}

void TestPlans::renameAndDelete()
{
    writeFile(plan(QStringLiteral("data.xml")), planFile({"1.a"}, {}, "Hrvatski"));
    const QByteArray priroda = planFile({"4.b"}, {{"4.b", "Voda"}}, "Priroda");
    writeFile(plan(QStringLiteral("Priroda.xml")), priroda);
    TMainForm *form = open(plan(QStringLiteral("Priroda.xml")));
    QVERIFY(form);

    {
        NameAnswer answer(QStringLiteral("Priroda i društvo"));
        pickFromMenu(form, QStringLiteral("&Preimenuj plan…"));
        QTRY_COMPARE(m_session->planPath(), plan(QStringLiteral("Priroda i društvo.xml")));
    }
    form = m_session->form();
    QVERIFY(!QFile::exists(plan(QStringLiteral("Priroda.xml"))));
    QCOMPARE(contentOf(plan(QStringLiteral("Priroda i društvo.xml"))),
             QStringList({"predmet=Priroda", "razred=4.b", "tema=Voda"}));
    QCOMPARE(form->windowTitle(), QStringLiteral("Zorvan nastave – Priroda i društvo"));
    // The old name is dropped from the recent list, not left pointing at a file that is gone.
    QVERIFY(!RecentPlans::list(m_home->path()).contains(plan(QStringLiteral("Priroda.xml"))));

    const QByteArray before = readFile(plan(QStringLiteral("Priroda i društvo.xml")));
    // Confirms the deletion box that the menu entry shows.
    Boxes::setNextAnswer(true);
    pickFromMenu(form, QStringLiteral("&Obriši plan…"));
    QTRY_COMPARE(m_session->planPath(), plan(QStringLiteral("data.xml")));
    QVERIFY(!QFile::exists(plan(QStringLiteral("Priroda i društvo.xml"))));
    // Never simply gone: the whole plan is among its earlier versions.
    const QList<PlanVersion> versions =
        PlanVersions(plan(QStringLiteral("Priroda i društvo.xml"))).versions();
    const auto deleted = std::find_if(versions.begin(), versions.end(), [](const PlanVersion &v) {
        return v.reason == VersionReason::DeletedPlan;
    });
    QVERIFY(deleted != versions.end());
    // The kept version holds the plan byte for byte as it was just before deletion.
    QCOMPARE(readFile(deleted->path), before);
    QCOMPARE(m_session->switchList(), QStringList({plan(QStringLiteral("data.xml"))}));
}

void TestPlans::firstPlanIsNeitherRenamedNorDeleted()
{
    writeFile(plan(QStringLiteral("data.xml")), planFile({"1.a"}, {}, "Hrvatski"));
    writeFile(plan(QStringLiteral("Glazbena.xml")), planFile({"2.a"}, {}, "Glazbena"));
    TMainForm *form = open(plan(QStringLiteral("data.xml")));
    QCOMPARE(form->windowTitle(), QStringLiteral("Zorvan nastave – Prvi plan"));
    // For data.xml both entries show one box naming the file and leave the same window in place.
    for (const QString &entry : {QStringLiteral("&Preimenuj plan…"), QStringLiteral("&Obriši plan…")}) {
        Boxes::takeShown();
        pickFromMenu(form, entry);
        // Said, not done: the box is shown as the entry is chosen.
        const QList<Boxes::Shown> shown = Boxes::takeShown();
        QCOMPARE(shown.size(), 1);
        QVERIFY(shown.first().text.contains(QStringLiteral("data.xml")));
        QCOMPARE(m_session->form(), form);
    }
    QVERIFY(QFile::exists(plan(QStringLiteral("data.xml"))));

    // "Odustani" makes nothing.
    NameAnswer cancelled(QStringLiteral("Likovna"), false, true);
    pickFromMenu(form, QStringLiteral("&Novi plan…"));
    // Waiting for the count ensures the dialog was shown and cancelled; processing events then
    // lets any queued switch happen before checking that none did.
    QTRY_COMPARE(cancelled.count, 1);
    QCoreApplication::processEvents();
    QCOMPARE(m_session->form(), form);
    QVERIFY(!QFile::exists(plan(QStringLiteral("Likovna.xml"))));
}

void TestPlans::topicsFromAnotherPlanWithoutAFileDialog()
{
    writeFile(plan(QStringLiteral("data.xml")), planFile({"6.a"}, {}, "Matematika"));
    writeFile(plan(QStringLiteral("Matematika 2025.xml")),
              planFile({"5.a"}, {{"5.a", "Razlomci"}}, "Matematika"));
    TMainForm *form = open(plan(QStringLiteral("data.xml")));
    // Any request for a file dialog during this test emits a warning and gets an empty path. The
    // scope guard restores the default chooser at the end.
    ImportDialog::setFileChooser([](QWidget *) {
        qWarning("no file dialog was to be asked for");
        return QString();
    });
    const auto noChooser = qScopeGuard([]() { ImportDialog::setFileChooser({}); });
    form->PageControl1->setCurrentWidget(form->TabSheet2);

    // "Uvoz tema…": her other plan as it is.
    pickSource(form, form->ImportTopicsButton, QStringLiteral("Iz plana „Matematika 2025“…"));
    ImportDialog *dialog = importDialog(form);
    QVERIFY(dialog);
    // Importing topics keeps their years, while the new school year below starts with RaiseYear
    // checked.
    QVERIFY(!dialog->RaiseYear->isChecked());
    dialog->reject();
    QTRY_VERIFY(!form->findChild<ImportDialog *>());

    // "Nova školska godina…" from last year's plan: its years raised by one.
    pickSource(form, form->CarryOverButton, QStringLiteral("Iz plana „Matematika 2025“…"));
    dialog = importDialog(form);
    QVERIFY(dialog);
    QCOMPARE(dialog->windowTitle(), QStringLiteral("Nova školska godina"));
    QVERIFY(dialog->RaiseYear->isChecked());
    // Space toggles the first topic, so the summary reports one topic to copy.
    dialog->Topics->setCurrentItem(dialog->Topics->topLevelItem(0));
    QTest::keyClick(dialog->Topics, Qt::Key_Space);
    QTRY_VERIFY2(dialog->Summary->text().startsWith(QStringLiteral("Kopirat će se 1 tema")),
                 qPrintable(dialog->Summary->text()));
    QTest::mouseClick(dialog->Buttons->button(QDialogButtonBox::Ok), Qt::LeftButton);
    QTRY_COMPARE(form->Teme->count(), size_t(1));
    // The topic arrives with its year raised and its title unchanged.
    QCOMPARE(form->Teme->at(0)->Godina, 2009);
    QCOMPARE(form->Teme->at(0)->Naziv, QByteArray("Razlomci"));

    // Her own plan's new school year is still the first entry.
    pickSource(form, form->CarryOverButton, QStringLiteral("Iz &ovog plana…"));
    QTRY_VERIFY(form->findChild<QDialog *>(QStringLiteral("CarryOverDialog")));
    form->findChild<QDialog *>(QStringLiteral("CarryOverDialog"))->reject();
    // Neither import changed the source plan's file.
    QCOMPARE(readFile(plan(QStringLiteral("Matematika 2025.xml"))),
             planFile({"5.a"}, {{"5.a", "Razlomci"}}, "Matematika"));
}

void TestPlans::aPlanFileOpenedFromTheMenu()
{
    // A colleague's plan in another folder: opened in place, and listed.
    QTemporaryDir elsewhere;
    const QString colleague = QDir(elsewhere.path()).filePath(QStringLiteral("Kemija.xml"));
    writeFile(colleague, planFile({"7.c"}, {{"7.c", "Atomi"}}, "Kemija"));
    writeFile(plan(QStringLiteral("data.xml")), planFile({"1.a"}, {}, "Hrvatski"));
    TMainForm *form = open(plan(QStringLiteral("data.xml")));
    // The "openPlan" chooser is replaced to return the colleague's path without showing a dialog.
    PlanFileChooser::setChooser(QStringLiteral("openPlan"), [colleague](QWidget *) { return colleague; });
    const auto noChooser = qScopeGuard([]() { PlanFileChooser::setChooser(QStringLiteral("openPlan"), {}); });
    pickFromMenu(form, QStringLiteral("O&tvori plan iz datoteke…"));
    QTRY_COMPARE(m_session->planPath(), colleague);
    form = m_session->form();
    QCOMPARE(form->Teme->count(), size_t(1));
    // The lock is created beside the opened file in its own folder.
    QVERIFY(QFile::exists(QDir(elsewhere.path()).filePath(QStringLiteral(".Kemija.xml.lock"))));
    QVERIFY(m_session->switchList().contains(colleague));
    form->Ucitelj->setText(QStringLiteral("Iva"));
    // Ending the session writes the teacher into the colleague's file in place.
    m_session.reset();
    QVERIFY(readFile(colleague).contains("<UCITELJ>Iva</UCITELJ>"));
}

QTEST_MAIN(TestPlans)
#include "tst_plans.moc"
