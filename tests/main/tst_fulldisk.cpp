// A disk with no room left: saving as you go and the exit save both leave
// data.xml exactly as it was and say why, whatever the plan's size, and the
// first save once there is room again writes the whole plan.

#include "data/datafile.h"
#include "main/autosave.h"
#include "main/main.h"
#include "platform/boxes.h"
#include "platform/messagebar.h"
#include "support/fulldisk.h"
#include "support/mainfixture.h"
#include "support/planfile.h"

#include <QPushButton>
#include <QSignalSpy>
#include <QTabWidget>
#include <QTest>

namespace {

// A plan of at least `size` bytes, in whole topics.
QByteArray planOfSize(int size)
{
    QList<std::pair<QByteArray, QByteArray>> topics;
    QByteArray plan;
    while ((plan = planFile({"5.a"}, topics)).size() < size)
        topics.append({"5.a", "Biljke i trave livade " + QByteArray::number(topics.size())});
    return plan;
}

} // namespace

class TestFullDisk : public QObject
{
    Q_OBJECT
private slots:
    void savesKeepTheFileWhole_data();
    void savesKeepTheFileWhole();
};

void TestFullDisk::savesKeepTheFileWhole_data()
{
    QTest::addColumn<int>("size");
    for (const int kb : {1, 4, 16, 17, 600})
        QTest::addRow("%d KB", kb) << kb * 1024;
}

void TestFullDisk::savesKeepTheFileWhole()
{
    QFETCH(int, size);
    MainFixture fixture;
    FullDisk disk(fixture.folder(), 2 << 20);
    FULLDISK_REQUIRE(disk);
    const QByteArray original = planOfSize(size);
    fixture.writeData(original);
    TMainForm *form = fixture.start();
    QSignalSpy ended(form->findChild<AutoSave *>(), &AutoSave::writeEnded);
    form->PageControl1->setCurrentWidget(form->TabSheet2);
    QVERIFY(disk.fill());

    // Twice: the second save once found the room the first had freed.
    for (int save = 1; save <= 2; ++save) {
        QTest::mouseClick(form->BitBtn2, Qt::LeftButton);
        QTRY_COMPARE(ended.size(), save);
        QCOMPARE(ended.last().at(0).toBool(), false);
        QVERIFY(fixture.readData() == original);
        QVERIFY(form->SaveBar->isVisible());
        QVERIFY2(form->SaveBar->text().contains(QStringLiteral("nema dovoljno slobodnog mjesta")),
                 qPrintable(form->SaveBar->text()));
    }
    QVERIFY(Boxes::takeShown().isEmpty());

    fixture.stop();
    QVERIFY(fixture.readData() == original);
    const QList<Boxes::Shown> shown = Boxes::takeShown();
    QCOMPARE(shown.size(), 1);
    QVERIFY2(shown.first().text.contains(QStringLiteral("nema dovoljno slobodnog mjesta")),
             qPrintable(shown.first().text));

    // Room again: the plan as it was read, and the next change saved whole.
    disk.makeRoom();
    form = fixture.start();
    QSignalSpy endedAgain(form->findChild<AutoSave *>(), &AutoSave::writeEnded);
    QCOMPARE(form->Razredi->count(), 1);
    form->PageControl1->setCurrentWidget(form->TabSheet2);
    QTest::mouseClick(form->BitBtn2, Qt::LeftButton);
    QTRY_COMPARE(endedAgain.size(), 1);
    QCOMPARE(endedAgain.last().at(0).toBool(), true);
    QVERIFY(fixture.readData() == serializeDataFile(form->dataFileSnapshot()));
    fixture.stop();
    QVERIFY(Boxes::takeShown().isEmpty());
}

QTEST_MAIN(TestFullDisk)
#include "tst_fulldisk.moc"
