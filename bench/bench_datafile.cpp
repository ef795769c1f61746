// Load (read + parse) and save (serialize + write) of the data file at
// 1,000, 10,000 and 100,000 topics, and the literal quadratic reader for
// comparison. Times in milliseconds, wall clock and the thread's CPU time
// (which a busy machine disturbs less).
//
// Each size runs in a process of its own. "cold" is its first run, on memory
// fresh from the system, as the program's one load at start is; "warm" is the
// median of the further runs, with freed memory kept for reuse, which shows
// the reader's own cost apart from the system's page faults.
#include "plangenerator.h"

#include "data/contentdump.h"
#include "data/datafiledisk.h"
#include "data/literalreader.h"

#include <QElapsedTimer>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>
#include <ctime>
#include <functional>
#include <malloc.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

namespace {

double cpuMs()
{
    timespec ts{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &ts);
    return double(ts.tv_sec) * 1e3 + double(ts.tv_nsec) / 1e6;
}

struct Timing
{
    double wall = 0;
    double cpu = 0;
};

struct Runs
{
    Timing cold;
    Timing warm;
};

Timing median(std::vector<Timing> v)
{
    std::vector<double> wall, cpu;
    for (const Timing &t : v) {
        wall.push_back(t.wall);
        cpu.push_back(t.cpu);
    }
    std::sort(wall.begin(), wall.end());
    std::sort(cpu.begin(), cpu.end());
    return {wall[wall.size() / 2], cpu[cpu.size() / 2]};
}

// before() runs outside the clock, work() inside it.
Runs measure(int runs, const std::function<void()> &before, const std::function<void()> &work)
{
    std::vector<Timing> times;
    for (int i = 0; i < runs; ++i) {
        before();
        const double cpuStart = cpuMs();
        QElapsedTimer timer;
        timer.start();
        work();
        times.push_back({double(timer.nsecsElapsed()) / 1e6, cpuMs() - cpuStart});
    }
    const Timing cold = times.front();
    times.erase(times.begin());
    return {cold, times.empty() ? cold : median(times)};
}

void print(const Timing &t)
{
    std::printf(" %8.1f/%-7.1f", t.wall, t.cpu);
}

int runSize(int topics)
{
    // Freed memory stays with the process for the warm runs.
    mallopt(M_MMAP_MAX, 0);
    mallopt(M_TRIM_THRESHOLD, 1 << 30);

    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("data.xml"));
    const plangenerator::Plan plan = plangenerator::makePlan(topics);
    const DataFileSnapshot snapshot = plangenerator::snapshotOf(plan);
    QByteArray bytes = serializeDataFile(snapshot);
    QString error;
    if (!writeDataFileBytes(path, bytes, &error)) {
        std::fprintf(stderr, "%s\n", qPrintable(error));
        return 1;
    }
    const double megabytes = double(bytes.size()) / 1e6;
    const int runs = topics >= 100000 ? 6 : 12;

    // What was read is released outside the clock: the program keeps it
    // until exit.
    DataFileContent loaded;
    const Runs load = measure(
        runs, [&] { loaded = {}; },
        [&] {
            const FileReadResult file = readRegularFile(path);
            loaded = parseDataFile(file.bytes);
        });
    if (loaded.teme.size() != std::size_t(topics)) {
        std::fprintf(stderr, "read %zu topics of %d\n", loaded.teme.size(), topics);
        return 1;
    }

    QByteArray written;
    const Runs save = measure(
        runs, [&] { written = {}; },
        [&] {
            written = serializeDataFile(snapshot);
            if (!writeDataFileBytes(path, written, &error))
                std::fprintf(stderr, "%s\n", qPrintable(error));
        });
    if (written != bytes) {
        std::fprintf(stderr, "the writer is not repeatable at %d topics\n", topics);
        return 1;
    }

    std::printf("%8d %6.1f", topics, megabytes);
    print(load.cold);
    print(load.warm);
    print(save.cold);
    print(save.warm);
    if (topics <= 10000) {
        DataFileContent literalRead;
        const Runs literal = measure(
            topics >= 10000 ? 1 : 3, [&] { literalRead = {}; },
            [&] { literalRead = literal::readDataFile(bytes); });
        if (contentdump::dump(literalRead) != contentdump::dump(loaded)) {
            std::fprintf(stderr, "\nthe readers disagree at %d topics\n", topics);
            return 1;
        }
        print(literal.warm);
    }
    std::printf("\n");
    return 0;
}

} // namespace

int main()
{
    std::printf("%8s %6s %17s %17s %17s %17s %17s\n", "topics", "MB", "load cold", "load warm", "save cold",
                "save warm", "literal read");
    std::printf("%15s %17s %17s %17s %17s %17s\n", "", "wall/cpu ms", "wall/cpu ms", "wall/cpu ms",
                "wall/cpu ms", "wall/cpu ms");
    std::fflush(stdout);
    for (const int topics : {1000, 10000, 100000}) {
        const pid_t child = fork();
        if (child == 0) {
            const int status = runSize(topics);
            std::fflush(stdout);
            _exit(status);
        }
        int status = 0;
        if (child < 0 || waitpid(child, &status, 0) < 0 || !WIFEXITED(status) || WEXITSTATUS(status) != 0)
            return 1;
    }
    return 0;
}
