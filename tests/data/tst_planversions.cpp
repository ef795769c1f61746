// Earlier versions of a plan: which ones the keeping rule keeps as time
// goes on, and the folder that holds them: whole plan files named by when
// and why, identical content once, the size limit, a file kept even after
// a save replaced it, and a folder that cannot be written.

#include "data/planversions.h"
#include "data/versionrule.h"
#include "support/planfile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QTemporaryDir>
#include <QTest>

#include <sys/stat.h>

namespace {

// This one format parses the test times and prints the listed ones, so every comparison works to
// the minute and seconds never show.
const QString kTime = QStringLiteral("yyyy-MM-dd HH:mm");

QDateTime at(const QString &text)
{
    // Text with no zone gives a local time, and text that does not match the format gives an
    // invalid QDateTime.
    return QDateTime::fromString(text, kTime);
}

QByteArray plan(const QByteArray &topic)
{
    // A plan with one class and one topic in it. Different topics give different file contents,
    // and the tests that keep identical content once rely on that.
    return planFile({"5.a"}, {{"5.a", topic}});
}

void writeFile(const QString &path, const QByteArray &bytes)
{
    // QSaveFile writes to a temporary file and renames it over the target on commit, so an
    // existing plan file is replaced by a new file rather than overwritten in place.
    QSaveFile file(path);
    // qFatal stops the whole test run, not just the current check.
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size() || !file.commit())
        qFatal("cannot write a test file");
}

QByteArray readFile(const QString &path)
{
    QFile file(path);
    // An unreadable file gives empty bytes, so a comparison against it fails instead of crashing.
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// The versions as "time reason-name" lines, newest first, and their contents.
QStringList listed(const PlanVersions &store)
{
    QStringList out;
    for (const PlanVersion &v : store.versions())
        out << v.taken.toString(kTime) + QLatin1Char(' ') + versionReasonText(v.reason);
    return out;
}

QList<QByteArray> contents(const PlanVersions &store)
{
    QList<QByteArray> out;
    for (const PlanVersion &v : store.versions())
        out << readFile(v.path);
    return out;
}

// A plan's folder with a clock the test moves.
struct Folder
{
    QTemporaryDir dir;
    // The clock starts at the same moment the rule tests take as now.
    QDateTime clock = at(QStringLiteral("2026-12-12 14:05"));
    QString planPath() const { return QDir(dir.path()).filePath(QStringLiteral("data.xml")); }
    PlanVersions store()
    {
        // The lambda captures this, so every keep reads the Folder's current clock: moving
        // folder.clock changes the times of later versions, and the store must not outlive its
        // Folder.
        return PlanVersions(planPath(), [this]() { return clock; });
    }
};

} // namespace

class TestPlanVersions : public QObject
{
    Q_OBJECT

private slots:
    void keepingRule_data();
    void keepingRule();
    void timeAsTheListSaysIt_data();
    void timeAsTheListSaysIt();

    void aVersionIsAWholePlanFileNamedByWhenAndWhy();
    void identicalContentIsKeptOnceUnderItsLatestTime();
    void aFileIsKeptAsItWasWhenOpenedAndLinkedWhereTheFileSystemAllows();
    void theStoreKeepsWhatTheRuleKeepsAsTheClockMoves();
    void theVersionsNeverTakeMoreThanTheSizeLimit();
    void aFolderThatCannotBeWrittenSaysWhy();
};

// Now is Saturday 12 December 2026, 14:05. Sizes follow a time after a
// space; a version without one has size 1.
void TestPlanVersions::keepingRule_data()
{
    QTest::addColumn<QStringList>("versions");
    QTest::addColumn<qint64>("limit");
    QTest::addColumn<QStringList>("kept");

    // Sizes here are 1 each, so this limit is never reached.
    const qint64 plenty = 1 << 30;
    // 10 December 14:10 is 47 hours 55 minutes before now, so it still falls inside the two days
    // that keep everything.
    QTest::newRow("every version of the last two days")
        << QStringList{"2026-12-12 14:00", "2026-12-12 13:00", "2026-12-11 09:00", "2026-12-10 14:10"}
        << plenty
        << QStringList{"2026-12-12 14:00", "2026-12-12 13:00", "2026-12-11 09:00", "2026-12-10 14:10"};
    // Both versions of 9 December lie past the two days, so only the 18:00 one is kept. 13
    // October, 60 days back, is still kept by day.
    QTest::newRow("then the newest of each day")
        << QStringList{"2026-12-09 18:00", "2026-12-09 08:00", "2026-12-08 12:00", "2026-10-13 09:00"}
        << plenty << QStringList{"2026-12-09 18:00", "2026-12-08 12:00", "2026-10-13 09:00"};
    // 15:00 is 47 hours back and is kept whole. 09:00 is 53 hours back, and its day already has
    // the newer one.
    QTest::newRow("a day a newer version already has")
        << QStringList{"2026-12-10 15:00", "2026-12-10 09:00"} << plenty << QStringList{"2026-12-10 15:00"};
    // Weeks run from Monday: 28 September to 4 October 2026 is one.
    QTest::newRow("after two months the newest of each week")
        << QStringList{"2026-10-01 10:00", "2026-09-29 10:00", "2026-09-27 10:00", "2026-10-12 14:00"}
        << plenty << QStringList{"2026-10-01 10:00", "2026-09-27 10:00", "2026-10-12 14:00"};
    // 13 October, 60 days back, is kept by day. 12 October is past that and shares its
    // Monday-to-Sunday week with the newer one, so it goes.
    QTest::newRow("a week a newer daily version already has")
        << QStringList{"2026-10-13 09:00", "2026-10-12 09:00"} << plenty << QStringList{"2026-10-13 09:00"};
    // The two-year edge falls between 14:04 and 14:06 of 12 December 2024, one minute either side
    // of now.
    QTest::newRow("nothing older than two years")
        << QStringList{"2024-12-12 14:06", "2024-12-12 14:04", "2019-05-05 10:00"} << plenty
        << QStringList{"2024-12-12 14:06"};
    // Both versions lie after now, and neither is thinned as if it were one day's.
    QTest::newRow("a clock set back: later versions count as new")
        << QStringList{"2026-12-13 10:00", "2026-12-13 09:00"} << plenty
        << QStringList{"2026-12-13 10:00", "2026-12-13 09:00"};
    QTest::newRow("over the size limit the oldest go first")
        << QStringList{"2026-12-12 14:00 40", "2026-12-12 13:00 40", "2026-12-12 12:00 40",
                       "2026-12-12 11:00 10"}
        << qint64(100) << QStringList{"2026-12-12 14:00 40", "2026-12-12 13:00 40"};
    QTest::newRow("versions the rule drops take no room")
        << QStringList{"2026-12-12 14:00 60", "2026-12-09 08:00 60", "2026-12-09 18:00 30"} << qint64(100)
        << QStringList{"2026-12-12 14:00 60", "2026-12-09 18:00 30"};
    QTest::newRow("the newest stays even when it alone is too large")
        << QStringList{"2026-12-12 14:00 150", "2026-12-12 13:00 10"} << qint64(100)
        << QStringList{"2026-12-12 14:00 150"};
}

void TestPlanVersions::keepingRule()
{
    QFETCH(QStringList, versions);
    QFETCH(qint64, limit);
    QFETCH(QStringList, kept);

    std::vector<VersionStamp> stamps;
    for (const QString &v : versions) {
        const QStringList parts = v.split(QLatin1Char(' '));
        stamps.push_back(
            {at(parts[0] + QLatin1Char(' ') + parts[1]), parts.size() > 2 ? parts[2].toLongLong() : 1});
    }
    // versionsToKeep gives one flag per stamp, in the order of the input.
    const std::vector<bool> keep = versionsToKeep(stamps, at(QStringLiteral("2026-12-12 14:05")), limit);
    QStringList actual;
    // The kept versions are gathered in input order, so each expected list keeps the order of its
    // input.
    for (size_t i = 0; i < keep.size(); ++i)
        if (keep[i])
            actual << versions[qsizetype(i)];
    QCOMPARE(actual, kept);
}

void TestPlanVersions::timeAsTheListSaysIt_data()
{
    QTest::addColumn<QString>("taken");
    QTest::addColumn<QString>("text");
    // Only today and yesterday are named in words. Hours carry no leading zero, and a time after
    // now falls back to the full date.
    QTest::newRow("today") << "2026-12-12 14:05"
                           << "danas u 14:05";
    QTest::newRow("today, just after midnight") << "2026-12-12 00:01"
                                                << "danas u 0:01";
    QTest::newRow("yesterday") << "2026-12-11 09:12"
                               << "jučer u 9:12";
    QTest::newRow("earlier") << "2026-12-10 23:59"
                             << "10. 12. 2026. u 23:59";
    QTest::newRow("another year") << "2025-01-02 08:30"
                                  << "2. 1. 2025. u 8:30";
    QTest::newRow("after now (a clock set back)") << "2026-12-13 08:30"
                                                  << "13. 12. 2026. u 8:30";
}

void TestPlanVersions::timeAsTheListSaysIt()
{
    QFETCH(QString, taken);
    QFETCH(QString, text);
    QCOMPARE(versionTimeText(at(taken), at(QStringLiteral("2026-12-12 14:05"))), text);
}

void TestPlanVersions::aVersionIsAWholePlanFileNamedByWhenAndWhy()
{
    Folder folder;
    const PlanVersions store = folder.store();
    // Versions live under a folder beside the plan, with a subfolder named after the plan file
    // without its extension.
    QCOMPARE(store.folder(), QDir(folder.dir.path()).filePath(QStringLiteral("Starije verzije/data")));

    const KeepResult kept = store.keepBytes(plan("Voda"), VersionReason::Start);
    QVERIFY2(kept.ok, qPrintable(kept.error));
    // The file name writes the time with dots and to the second, and its reason text is shorter
    // than the one versionReasonText gives for the list.
    QCOMPARE(QFileInfo(kept.version.path).fileName(),
             QStringLiteral("2026-12-12 14.05.00 pri pokretanju.xml"));
    QCOMPARE(readFile(kept.version.path), plan("Voda"));

    // Two in one second, for another reason and for the same one.
    QVERIFY(store.keepBytes(plan("Zrak"), VersionReason::Import).ok);
    QVERIFY(store.keepBytes(plan("Tlo"), VersionReason::Import).ok);
    QVERIFY(QFile::exists(
        QDir(store.folder()).filePath(QStringLiteral("2026-12-12 14.05.00 prije uvoza tema (2).xml"))));
    // All three share one minute. The list puts the last kept first, matching the contents below:
    // Tlo, Zrak, Voda.
    QCOMPARE(listed(store),
             (QStringList{"2026-12-12 14:05 prije „Uvoza tema“", "2026-12-12 14:05 prije „Uvoza tema“",
                          "2026-12-12 14:05 pri pokretanju programa"}));
    QCOMPARE(contents(store), (QList<QByteArray>{plan("Tlo"), plan("Zrak"), plan("Voda")}));

    // A plan named otherwise has a folder of its own; files that are not
    // versions are left alone and not listed.
    QCOMPARE(PlanVersions::folderFor(QStringLiteral("/x/Matematika.xml")),
             QStringLiteral("/x/Starije verzije/Matematika"));
    // A file in the versions folder whose name is not a version name must survive tidying.
    writeFile(QDir(store.folder()).filePath(QStringLiteral("moja bilješka.xml")), "x");
    // 100 days on, the three versions of 12 December are one day's versions past the two days, so
    // the newest of them stays, beside the new one.
    folder.clock = folder.clock.addDays(100);
    QVERIFY(store.keepBytes(plan("Kiša"), VersionReason::Hourly).ok);
    QVERIFY(QFile::exists(QDir(store.folder()).filePath(QStringLiteral("moja bilješka.xml"))));
    QCOMPARE(listed(store).size(), 2); // the three of one day became one
}

void TestPlanVersions::identicalContentIsKeptOnceUnderItsLatestTime()
{
    Folder folder;
    const PlanVersions store = folder.store();
    QVERIFY(store.keepBytes(plan("Voda"), VersionReason::Start).ok);
    // Each keep comes an hour after the last, so the three land at 14:05, 15:05 and 16:05.
    folder.clock = folder.clock.addSecs(3600);
    QVERIFY(store.keepBytes(plan("Zrak"), VersionReason::Hourly).ok);
    folder.clock = folder.clock.addSecs(3600);
    // Equal in size to "Zrak" too, so the content itself must be compared.
    const KeepResult again = store.keepBytes(plan("Voda"), VersionReason::Restore);
    QVERIFY(again.ok);
    // Keeping Voda again drops its 14:05 copy. The content now stands under 16:05 with the newer
    // reason.
    QCOMPARE(listed(store), (QStringList{"2026-12-12 16:05 prije vraćanja starije verzije",
                                         "2026-12-12 15:05 tijekom rada (svaki sat)"}));
    QCOMPARE(readFile(again.version.path), plan("Voda"));

    // A file with the same content, too.
    writeFile(folder.planPath(), plan("Zrak"));
    folder.clock = folder.clock.addSecs(60);
    // keepFile compares a file's content with the versions kept too: the 15:05 Zrak is replaced by
    // a 16:06 entry.
    QVERIFY(store.keepFile(folder.planPath(), VersionReason::Start).ok);
    QCOMPARE(listed(store), (QStringList{"2026-12-12 16:06 pri pokretanju programa",
                                         "2026-12-12 16:05 prije vraćanja starije verzije"}));
    QCOMPARE(contents(store), (QList<QByteArray>{plan("Zrak"), plan("Voda")}));
}

void TestPlanVersions::aFileIsKeptAsItWasWhenOpenedAndLinkedWhereTheFileSystemAllows()
{
    Folder folder;
    const PlanVersions store = folder.store();
    writeFile(folder.planPath(), plan("Voda"));
    // The handle is opened before the save, so it still refers to the old file after QSaveFile
    // renames the new one over its name.
    QFile opened(folder.planPath());
    QVERIFY(opened.open(QIODevice::ReadOnly));
    // A save replaces the file in between.
    writeFile(folder.planPath(), plan("Zrak"));

    // Kept through the open handle, the version holds the content from when the file was opened,
    // not what the path holds now.
    const KeepResult kept = store.keepFile(opened, VersionReason::OutsideChange);
    QVERIFY2(kept.ok, qPrintable(kept.error));
    QCOMPARE(readFile(kept.version.path), plan("Voda"));
    QCOMPARE(readFile(folder.planPath()), plan("Zrak"));

    // Nothing copied: the version is a second name of the file.
    folder.clock = folder.clock.addSecs(1);
    const KeepResult linked = store.keepFile(folder.planPath(), VersionReason::Hourly);
    QVERIFY(linked.ok);
    // From here on, plan names these stat buffers and no longer the helper function.
    struct stat plan = {}, version = {};
    QCOMPARE(::stat(QFile::encodeName(folder.planPath()).constData(), &plan), 0);
    QCOMPARE(::stat(QFile::encodeName(linked.version.path).constData(), &version), 0);
    // The same inode number means the version is a hard link to the plan file.
    QCOMPARE(version.st_ino, plan.st_ino);
}

// The versions of a teacher who works every day: after a month, the last
// two days whole, one of each earlier day.
void TestPlanVersions::theStoreKeepsWhatTheRuleKeepsAsTheClockMoves()
{
    Folder folder;
    folder.clock = at(QStringLiteral("2026-11-01 08:00"));
    const PlanVersions store = folder.store();
    // Each day gets keeps at 08:00, 09:00 and 10:00. The extra 21 hours after 11:00 bring the
    // clock to 08:00 of the next day, and every content is distinct, so nothing is merged.
    for (int day = 0; day < 30; ++day) {
        for (int hour = 0; hour < 3; ++hour) {
            QVERIFY(
                store.keepBytes(plan("Tema " + QByteArray::number(day * 10 + hour)), VersionReason::Hourly)
                    .ok);
            folder.clock = folder.clock.addSecs(3600);
        }
        folder.clock = folder.clock.addSecs(21 * 3600);
    }
    // Tidied last at the last keep, on 30 November at 10:00.
    const QStringList versions = listed(store);
    // Worked: 29 and 30 November lie within two days of 30 November 10:00 and keep all 3 each,
    // which makes 6. 1 to 28 November keep one each, their 10:00 version, which makes 28.
    QCOMPARE(versions.size(), 6 + 28);
    QCOMPARE(versions.first(), QStringLiteral("2026-11-30 10:00 tijekom rada (svaki sat)"));
    QCOMPARE(versions[5], QStringLiteral("2026-11-29 08:00 tijekom rada (svaki sat)"));
    QCOMPARE(versions[6], QStringLiteral("2026-11-28 10:00 tijekom rada (svaki sat)"));
    QCOMPARE(versions.last(), QStringLiteral("2026-11-01 10:00 tijekom rada (svaki sat)"));
    // Only the versions' own summaries are left beside them.
    const QDir summaries(QDir(store.folder()).filePath(QStringLiteral(".sazeci")));
    // One summary per version means the summaries of dropped versions were removed along with
    // them.
    QCOMPARE(summaries.entryList(QDir::Files).size(), versions.size());
}

void TestPlanVersions::theVersionsNeverTakeMoreThanTheSizeLimit()
{
    Folder folder;
    PlanVersions store = folder.store();
    const qint64 one = plan("Tema 0").size();
    // 3.5 versions' worth: every Tema 0 to 5 has one digit and the same size, so a fourth version
    // would pass the limit.
    store.setSizeLimit(3 * one + one / 2);
    // The six keeps are a minute apart, so the rule alone would keep them all and only the limit
    // drops versions.
    for (int i = 0; i < 6; ++i) {
        QVERIFY(store.keepBytes(plan("Tema " + QByteArray::number(i)), VersionReason::Hourly).ok);
        folder.clock = folder.clock.addSecs(60);
    }
    QCOMPARE(contents(store), (QList<QByteArray>{plan("Tema 5"), plan("Tema 4"), plan("Tema 3")}));
    qint64 total = 0;
    // QDir::Files lists no subfolders, so only the version files themselves are counted.
    for (const QFileInfo &file : QDir(store.folder()).entryInfoList(QDir::Files))
        total += file.size();
    QCOMPARE(total, 3 * one);
}

void TestPlanVersions::aFolderThatCannotBeWrittenSaysWhy()
{
    Folder folder;
    const PlanVersions store = folder.store();
    // A file where the folder would be: even root cannot make it.
    writeFile(QDir(folder.dir.path()).filePath(QStringLiteral("Starije verzije")), "x");
    writeFile(folder.planPath(), plan("Voda"));

    // Both calls run before the loop. Each must fail with an error that names the folder in native
    // separators.
    for (const KeepResult &r : {store.keepBytes(plan("Voda"), VersionReason::Start),
                                store.keepFile(folder.planPath(), VersionReason::Hourly)}) {
        QVERIFY(!r.ok);
        QVERIFY2(r.error.contains(QDir::toNativeSeparators(store.folder())), qPrintable(r.error));
        QVERIFY2(r.error.contains(QStringLiteral("datoteka")), qPrintable(r.error));
    }
    // A folder that cannot exist lists no versions.
    QVERIFY(store.versions().isEmpty());
}

QTEST_GUILESS_MAIN(TestPlanVersions)
#include "tst_planversions.moc"
