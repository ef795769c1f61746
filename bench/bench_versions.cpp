// Earlier versions of a plan.
//
// 1. At 100,000 topics: what one version costs the list of "Starije
//    verzije" (its row: when, why, numbers of classes and topics, and the
//    difference to the plan of now, from the summary kept beside it), once
//    per row as the list first shows it; what the window works out once when
//    it opens (the plan of now, summed up), and what choosing a version costs
//    (reading it whole and showing its classes). Also what taking a version
//    costs: on the window's thread (the plan serialized, or the file opened),
//    and beside it (written, summed up, tidied).
// 2. Start-up of the window on a plan with 2,000 versions beside it, and
//    with none: until the window is shown with the plan; and how long the
//    version taken at start then goes on beside it (the folder tidied).
//
// Median of the rounds, in milliseconds. Usage: bench_versions [rounds]

#include "benchrun.h"
#include "data/datafile.h"
#include "data/planimport.h"
#include "data/planversions.h"
#include "data/versionsummary.h"
#include "main/main.h"
#include "main/plancontentmodel.h"
#include "main/versionkeeper.h"
#include "main/versionlistmodel.h"
#include "plangenerator.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>
#include <ctime>
#include <functional>
#include <unistd.h>
#include <vector>

namespace {

double timeMs(const std::function<void()> &op)
{
    QElapsedTimer timer;
    timer.start();
    op();
    return double(timer.nsecsElapsed()) / 1e6;
}

double cpuMs()
{
    timespec ts{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &ts);
    return double(ts.tv_sec) * 1e3 + double(ts.tv_nsec) / 1e6;
}

// The thread's own time: a busy machine disturbs it less than the clock's.
double cpuTimeMs(const std::function<void()> &op)
{
    const double start = cpuMs();
    op();
    return cpuMs() - start;
}

double median(std::vector<double> v)
{
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

const QDateTime kNow = QDateTime(QDate(2026, 12, 12), QTime(14, 5));

// Versions of a large plan as a year of work leaves them: topics added,
// some deleted, some edited.
void costOfAVersion(int rounds)
{
    const int topics = 100000;
    plangenerator::Plan plan = plangenerator::makePlan(topics);
    QTemporaryDir dir;
    PlanVersions store(dir.filePath(QStringLiteral("data.xml")), []() { return kNow; });
    // Room for all of them: the row's cost is the point here, not the limit.
    store.setSizeLimit(qint64(1) << 40);
    std::vector<double> keepBeside, serialize;
    for (int v = 0; v < 6; ++v) {
        for (int i = 0; i < 300; ++i)
            plan.teme.at(qsizetype(v) * 300 + i)->Naziv += '*';
        plan.teme.take(plan.teme.count() - 1 - v * 50);
        QByteArray bytes;
        serialize.push_back(timeMs([&]() { bytes = serializeDataFile(plangenerator::snapshotOf(plan)); }));
        keepBeside.push_back(timeMs([&]() {
            if (!store.keepBytes(bytes, VersionReason::Hourly).ok)
                std::fprintf(stderr, "a version could not be kept\n");
        }));
    }
    const QList<PlanVersion> versions = store.versions();

    std::vector<double> nowSummary, perRow, worstRow, perRowCpu, choose;
    VersionSummary now;
    for (int r = 0; r < rounds; ++r) {
        nowSummary.push_back(timeMs([&]() { now = summarizeSnapshot(plangenerator::snapshotOf(plan)); }));
        VersionListModel model(store, nullptr);
        model.reset(versions, now, kNow);
        std::vector<double> rows, rowsCpu;
        for (int i = 0; i < model.rowCount(); ++i) {
            double cpu = 0;
            rows.push_back(timeMs([&]() { cpu = cpuTimeMs([&]() { model.row(i); }); }));
            rowsCpu.push_back(cpu);
        }
        perRow.push_back(median(rows));
        perRowCpu.push_back(median(rowsCpu));
        worstRow.push_back(*std::max_element(rows.begin(), rows.end()));
        PlanContentModel content(nullptr);
        choose.push_back(timeMs([&]() {
            PlanFileRead read = readPlanFile(versions[r % versions.size()].path);
            content.setContent(std::move(read.content));
        }));
    }
    std::vector<double> pin;
    for (int r = 0; r < rounds; ++r)
        pin.push_back(timeMs([&]() {
            QFile opened(versions.front().path);
            opened.open(QIODevice::ReadOnly);
        }));
    // Before "Nova školska godina", "Uvoz tema" or a restore of a plan saved
    // and unchanged since: the bytes last written handed to the keeper.
    std::vector<double> handOver;
    {
        const QByteArray saved = serializeDataFile(plangenerator::snapshotOf(plan));
        VersionKeeper keeper;
        keeper.setPlanPath(dir.filePath(QStringLiteral("data.xml")));
        for (int r = 0; r < rounds; ++r) {
            handOver.push_back(timeMs([&]() { keeper.keepBytes(saved, VersionReason::Import); }));
            keeper.waitForKeeps();
        }
    }

    std::printf("At %d topics (%.1f MB a version), %lld versions:\n", topics,
                double(versions.front().size) / 1e6, qlonglong(versions.size()));
    std::printf(
        "  a version's row in the list: %.3f ms (median; %.3f ms of the thread's time), %.3f ms (slowest "
        "row)\n",
        median(perRow), median(perRowCpu), median(worstRow));
    std::printf("  the plan of now summed up, once as the window opens: %.1f ms\n", median(nowSummary));
    std::printf("  choosing a version (read whole, classes shown): %.1f ms\n", median(choose));
    std::printf(
        "  taking a version, on the window's thread: plan serialized %.1f ms, or file opened %.3f ms, or the "
        "bytes last saved handed over %.3f ms\n",
        median(serialize), median(pin), median(handOver));
    std::printf("  taking a version, beside the window (written, summed up, tidied): %.1f ms\n",
                median(keepBeside));
}

QByteArray readAll(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// 2,000 versions over the last two years and a half, as second names of a
// few distinct files (one is written per size, the rest are links), each
// with its summary.
struct Content
{
    QByteArray file;
    QByteArray summary;
};

void fillVersions(const QString &planPath, const QList<Content> &contents)
{
    const QString folder = PlanVersions::folderFor(planPath);
    QDir().mkpath(folder + QStringLiteral("/.sazeci"));
    QStringList sources, summaries;
    for (qsizetype i = 0; i < contents.size(); ++i) {
        const QString source = QDir(folder).filePath(QStringLiteral(".source %1").arg(i));
        const QString summary = source + QStringLiteral(".sum");
        QFile s(source), m(summary);
        s.open(QIODevice::WriteOnly);
        s.write(contents[i].file);
        m.open(QIODevice::WriteOnly);
        m.write(contents[i].summary);
        sources << source;
        summaries << summary;
    }
    for (int v = 0; v < 2000; ++v) {
        const QDateTime taken = kNow.addSecs(-qint64(v) * 11 * 3600);
        const QString name =
            taken.toString(QStringLiteral("yyyy-MM-dd HH.mm.ss")) + QStringLiteral(" tijekom rada.xml");
        const QString path = QDir(folder).filePath(name);
        const qsizetype which = v % sources.size();
        const QString summary =
            QDir(folder).filePath(QStringLiteral(".sazeci/") + name + QStringLiteral(".sum"));
        if (::link(QFile::encodeName(sources[which]).constData(), QFile::encodeName(path).constData()) != 0 ||
            ::link(QFile::encodeName(summaries[which]).constData(), QFile::encodeName(summary).constData()) !=
                0)
            std::fprintf(stderr, "cannot link a version\n");
    }
    for (qsizetype i = 0; i < sources.size(); ++i) {
        QFile::remove(sources[i]);
        QFile::remove(summaries[i]);
    }
}

void startUp(int rounds)
{
    const int topics = 1000;
    const plangenerator::Plan plan = plangenerator::makePlan(topics);
    QList<Content> contents;
    for (int i = 0; i < 20; ++i) {
        plangenerator::Plan older = plangenerator::makePlan(topics - 10 * i, quint32(100 + i));
        const QByteArray file = serializeDataFile(plangenerator::snapshotOf(older));
        contents.append({file, encodeSummary(summarizeFile(file, parseDataFile(file)))});
    }
    VersionKeeper::setClock([]() { return kNow; });

    std::printf("Start-up at %d topics, until the window shows the plan; then the version taken at start, "
                "beside it:\n",
                topics);
    // Taken in turns, so that whatever the machine does meanwhile falls on both.
    std::vector<double> shown[2], beside[2];
    qsizetype left[2] = {0, 0};
    for (int r = 0; r < rounds; ++r) {
        for (const bool withVersions : {r % 2 == 0, r % 2 != 0}) {
            QTemporaryDir dir;
            const QString planPath = dir.filePath(QStringLiteral("data.xml"));
            plangenerator::writePlan(planPath, plan);
            if (withVersions)
                fillVersions(planPath, contents);
            readAll(planPath); // in the page cache, as for any start but the first
            ::sync();
            TMainForm *form = nullptr;
            shown[withVersions].push_back(timeMs([&]() {
                form = new TMainForm;
                form->setDataFolder(dir.path());
                form->show();
                QCoreApplication::processEvents();
            }));
            beside[withVersions].push_back(timeMs([&]() { form->versionKeeper()->waitForKeeps(); }));
            left[withVersions] = form->versionKeeper()->store().versions().size();
            delete form;
        }
    }
    for (const bool withVersions : {false, true})
        std::printf("  %-16s shown %.1f ms; the start version then %.1f ms beside it (%lld versions left)\n",
                    withVersions ? "2,000 versions:" : "no versions:", median(shown[withVersions]),
                    median(beside[withVersions]), qlonglong(left[withVersions]));
    VersionKeeper::setClock({});
}

} // namespace

int main(int argc, char *argv[])
{
    benchrun::useOffscreen();
    QApplication app(argc, argv);
    const int rounds = benchrun::prepare(argc, argv, 7, {QStringLiteral("Ured – laserski pisač")}, 0);
    costOfAVersion(rounds);
    startUp(rounds);
    return 0;
}
