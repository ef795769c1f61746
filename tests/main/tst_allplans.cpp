// "Svi planovi": finding and the hours overview over every plan of the
// folder, through the real windows of a session: results and rows name their
// plan, and choosing one of another plan switches to it and shows it there.

#include "data/datafile.h"
#include "data/win1250.h"
#include "main/findbox.h"
#include "main/hoursoverview.h"
#include "main/hourssheet.h"
#include "main/main.h"
#include "main/plansession.h"
#include "platform/boxes.h"
#include "platform/fonts.h"
#include "platform/nodelist.h"
#include "platform/printerobject.h"
#include "support/mainfixture.h"
#include "support/planfile.h"
#include "support/scratchhome.h"
#include "support/sessionfixture.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QListView>
#include <QPushButton>
#include <QTableView>
#include <QTemporaryDir>
#include <QTest>

namespace {

void writeFile(const QString &path, const QByteArray &bytes)
{
    QFile f(path);
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.write(bytes);
}

void clickResult(FindBox *box, int row)
{
    QListView *view = box->resultsView();
    QTest::mouseClick(view->viewport(), Qt::LeftButton, {},
                      view->visualRect(view->model()->index(row, 0)).center());
}

// Each row's first cells: its name, rujan, and the total.
QStringList rowsOf(HoursOverview *overview)
{
    QStringList rows;
    QAbstractItemModel *model = overview->table()->model();
    for (int row = 0; row < model->rowCount(); ++row)
        rows << QStringLiteral("%1|%2|%3")
                    .arg(model->index(row, 0).data().toString(), model->index(row, 1).data().toString(),
                         model->index(row, 13).data().toString());
    return rows;
}

// "Kruženje vode" (Windows-1250).
const QByteArray kKruzenje = "Kru\x9e"
                             "enje vode";

} // namespace

class TestAllPlans : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void init();
    void cleanup();
    void findAcrossPlansChoosingAResultInTheOtherPlan();
    void plansChangedOrGoneOnDisk();
    void hoursOverviewAcrossPlans();
    void onePlanLooksAsAlways();

private:
    QString plan(const QString &name) const { return QDir(m_home->path()).filePath(name); }
    TMainForm *open(const QString &path);

    std::unique_ptr<ScratchHome> m_config;
    std::unique_ptr<QTemporaryDir> m_home;
    std::unique_ptr<PlanSession> m_session;
};

void TestAllPlans::initTestCase()
{
    installFontSubstitutions();
    Boxes::setRecording(true);
}

void TestAllPlans::init()
{
    m_config = std::make_unique<ScratchHome>();
    m_home = std::make_unique<QTemporaryDir>();
    m_session = sessionIn(m_home->path());
    writeFile(plan(QStringLiteral("data.xml")),
              planFile({"5.a"}, {{"5.a", "Biljke"}, {"5.a", "Vodeni svijet"}}, "Priroda"));
    writeFile(plan(QStringLiteral("Matematika.xml")),
              planFile({"5.a", "6.b"}, {{"5.a", "Zbrajanje"}, {"6.b", kKruzenje}, {"6.b", "Voda u brojkama"}},
                       "Matematika"));
}

void TestAllPlans::cleanup()
{
    m_session.reset();
    m_home.reset();
    m_config.reset();
}

TMainForm *TestAllPlans::open(const QString &path)
{
    return openInSession(*m_session, path);
}

void TestAllPlans::findAcrossPlansChoosingAResultInTheOtherPlan()
{
    TMainForm *form = open(plan(QStringLiteral("data.xml")));
    QVERIFY(form);
    QTest::mouseClick(form->Trazi, Qt::LeftButton);
    QTest::keyClicks(form->Trazi, QStringLiteral("vod"));
    // The open plan only, until she ticks "Svi planovi".
    QCOMPARE(foundRows(form->Trazi), QStringList({"Vodeni svijet, 5.a · rujan 2008."}));
    QVERIFY(form->Trazi->allPlansBox()->isVisible());
    QVERIFY(!form->Trazi->allPlansBox()->isChecked());

    QTest::mouseClick(form->Trazi->allPlansBox(), Qt::LeftButton);
    QVERIFY(form->Trazi->hasFocus());
    QTRY_COMPARE(foundRows(form->Trazi), QStringList({"Vodeni svijet, Prvi plan · 5.a · rujan 2008.",
                                                      "Kruženje vode, Matematika · 6.b · rujan 2008.",
                                                      "Voda u brojkama, Matematika · 6.b · rujan 2008."}));
    QVERIFY(form->Trazi->noteLabel()->isHidden());

    // Enter on the other plan's result: the session switches, and the new
    // window shows the topic as a result of its own plan would be shown.
    QTest::keyClick(form->Trazi, Qt::Key_Down);
    QTest::keyClick(form->Trazi, Qt::Key_Return);
    QTRY_COMPARE(m_session->planPath(), plan(QStringLiteral("Matematika.xml")));
    form = m_session->form();
    QTRY_VERIFY(form->isVisible());
    QCOMPARE(shownTopics(form), QStringLiteral("6.b:[Kruženje vode]*|Voda u brojkama"));
    QCOMPARE(gridTopic(form), form->Teme->at(1));
    QVERIFY(form->TemeTree->hasFocus());
    QVERIFY(Boxes::takeShown().isEmpty());

    // The tick is remembered; a click on a result of the first plan goes back.
    QApplication::setActiveWindow(form);
    QTest::keyClick(form, Qt::Key_F, Qt::ControlModifier);
    QVERIFY(form->Trazi->allPlansBox()->isChecked());
    QTest::keyClicks(form->Trazi, QStringLiteral("biljke"));
    QTRY_COMPARE(foundRows(form->Trazi), QStringList({"Biljke, Prvi plan · 5.a · rujan 2008."}));
    clickResult(form->Trazi, 0);
    QTRY_COMPARE(m_session->planPath(), plan(QStringLiteral("data.xml")));
    form = m_session->form();
    QCOMPARE(shownTopics(form), QStringLiteral("5.a:[Biljke]*|Vodeni svijet"));

    // Alt+V takes the tick off again: the open plan alone.
    QApplication::setActiveWindow(form);
    QTest::keyClick(form, Qt::Key_F, Qt::ControlModifier);
    QTest::keyClicks(form->Trazi, QStringLiteral("vod"));
    QTRY_COMPARE(foundRows(form->Trazi).size(), 3);
    QTest::keyClick(form->Trazi, Qt::Key_V, Qt::AltModifier);
    QTRY_COMPARE(foundRows(form->Trazi), QStringList({"Vodeni svijet, 5.a · rujan 2008."}));
    QVERIFY(form->Trazi->hasFocus());
}

void TestAllPlans::plansChangedOrGoneOnDisk()
{
    writeFile(plan(QStringLiteral("Glazbena.xml")), planFile({"1.a"}, {{"1.a", "Voda pjeva"}}, "Glazbena"));
    TMainForm *form = open(plan(QStringLiteral("data.xml")));
    QVERIFY(form);
    // Gone after the window listed it: skipped, and said once.
    QVERIFY(QFile::remove(plan(QStringLiteral("Glazbena.xml"))));
    QTest::mouseClick(form->Trazi, Qt::LeftButton);
    QTest::mouseClick(form->Trazi->allPlansBox(), Qt::LeftButton);
    QTest::keyClicks(form->Trazi, QStringLiteral("brojk"));
    QTRY_COMPARE(foundRows(form->Trazi), QStringList({"Voda u brojkama, Matematika · 6.b · rujan 2008."}));
    QCOMPARE(form->Trazi->noteLabel()->text(),
             QStringLiteral("Plan „Glazbena” ne može se pročitati pa nije pretražen."));

    // Written meanwhile: read again; a result chosen from what was read
    // before is found where it went in the file.
    writeFile(plan(QStringLiteral("Matematika.xml")),
              planFile({"5.a", "6.b"}, {{"6.b", "Voda u brojkama"}, {"5.a", "Brojke do sto"}}, "Matematika"));
    form->Trazi->clear();
    QTest::keyClicks(form->Trazi, QStringLiteral("brojk"));
    QTRY_COMPARE(foundRows(form->Trazi).size(), 2);
    QCOMPARE(foundRows(form->Trazi).value(0),
             QStringLiteral("Brojke do sto, Matematika · 5.a · rujan 2008."));
    writeFile(plan(QStringLiteral("Matematika.xml")),
              planFile({"5.a", "6.b"}, {{"5.a", "Brojke do sto"}, {"5.a", "Zbrajanje"}}, "Matematika"));
    clickResult(form->Trazi, 0);
    QTRY_COMPARE(m_session->planPath(), plan(QStringLiteral("Matematika.xml")));
    QCOMPARE(shownTopics(m_session->form()), QStringLiteral("5.a:[Brojke do sto]*|Zbrajanje"));
}

void TestAllPlans::hoursOverviewAcrossPlans()
{
    TMainForm *form = open(plan(QStringLiteral("data.xml")));
    QVERIFY(form);
    QTest::mouseClick(form->PregledSatiButton, Qt::LeftButton);
    HoursOverview *overview = form->PregledSati;
    QVERIFY(QTest::qWaitForWindowExposed(overview));
    QCOMPARE(rowsOf(overview), QStringList({"5.a|4|4"}));

    // "Plan: Svi planovi" by the keyboard: a row per plan and class.
    QVERIFY(overview->plansBox()->isVisible());
    QApplication::setActiveWindow(overview);
    QTest::keyClick(overview, Qt::Key_P, Qt::AltModifier);
    QTRY_VERIFY(overview->plansBox()->hasFocus());
    QTest::keyClick(overview->plansBox(), Qt::Key_Down);
    QVERIFY(overview->allPlans());
    QTRY_COMPARE(rowsOf(overview),
                 QStringList({"Prvi plan · 5.a|4|4", "Matematika · 5.a|2|2", "Matematika · 6.b|4|4"}));
    // What is shown is what is printed.
    const HoursSheet sheet = overview->sheet();
    QCOMPARE(sheet.heading, QStringLiteral("Pregled sati – školska godina 2008./2009. – svi planovi"));
    QCOMPARE(sheet.rows.value(2).value(0), QStringLiteral("Matematika · 6.b"));
    QCOMPARE(sheet.captions.value(0), QStringLiteral("Plan · razred"));
    QCOMPARE(overview->table()->model()->headerData(0, Qt::Horizontal).toString(),
             QStringLiteral("Plan · razred"));

    // A click on the other plan's rujan: switched, its topics of the month
    // shown, and the overview open again over the plan now open.
    QTableView *view = overview->table();
    QTest::mouseClick(view->viewport(), Qt::LeftButton, {},
                      view->visualRect(view->model()->index(2, 1)).center());
    QTRY_COMPARE(m_session->planPath(), plan(QStringLiteral("Matematika.xml")));
    form = m_session->form();
    QCOMPARE(shownTopics(form), QStringLiteral("6.b:[Kruženje vode]*|[Voda u brojkama]"));
    QVERIFY(form->PregledSati && form->PregledSati->isVisible());
    QVERIFY(form->PregledSati->allPlans());
    QTRY_COMPARE(rowsOf(form->PregledSati),
                 QStringList({"Matematika · 5.a|2|2", "Matematika · 6.b|4|4", "Prvi plan · 5.a|4|4"}));

    // "Ovaj plan": the rows as they always were.
    QTest::mouseClick(form->PregledSati->plansBox(), Qt::LeftButton);
    QTRY_VERIFY(form->PregledSati->plansBox()->view()->isVisible());
    QTest::keyClick(form->PregledSati->plansBox()->view(), Qt::Key_Up);
    QTest::keyClick(form->PregledSati->plansBox()->view(), Qt::Key_Return);
    QCOMPARE(rowsOf(form->PregledSati), QStringList({"5.a|2|2", "6.b|4|4"}));
    QCOMPARE(form->PregledSati->table()->model()->headerData(0, Qt::Horizontal).toString(),
             QStringLiteral("Razred"));
}

void TestAllPlans::onePlanLooksAsAlways()
{
    QVERIFY(QFile::remove(plan(QStringLiteral("Matematika.xml"))));
    TMainForm *form = open(plan(QStringLiteral("data.xml")));
    QVERIFY(form);
    QTest::mouseClick(form->Trazi, Qt::LeftButton);
    QTest::keyClicks(form->Trazi, QStringLiteral("vod"));
    QVERIFY(form->Trazi->resultsShown());
    QVERIFY(!form->Trazi->allPlansBox()->isVisible());
    QTest::mouseClick(form->PregledSatiButton, Qt::LeftButton);
    QVERIFY(!form->PregledSati->plansBox()->isVisible());
    QVERIFY(!form->PregledSati->allPlans());
}

QTEST_MAIN(TestAllPlans)
#include "tst_allplans.moc"
