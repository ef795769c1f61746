// Load (read + parse) and save (serialize + write) of the data file at
// 1,000, 10,000 and 100,000 topics, and the literal quadratic reader for
// comparison. Prints medians in milliseconds: wall clock, and the thread's
// CPU time, which a busy machine disturbs less.
#include "plangenerator.h"

#include "data/contentdump.h"
#include "data/literalreader.h"

#include <QElapsedTimer>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>
#include <ctime>
#include <functional>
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

double median(std::vector<double> v)
{
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

// before() runs outside the clock, work() inside it.
Timing measure(int runs, const std::function<void()> &before, const std::function<void()> &work)
{
    std::vector<double> wall, cpu;
    for (int i = 0; i < runs; ++i) {
        before();
        const double cpuStart = cpuMs();
        QElapsedTimer timer;
        timer.start();
        work();
        wall.push_back(double(timer.nsecsElapsed()) / 1e6);
        cpu.push_back(cpuMs() - cpuStart);
    }
    return {median(wall), median(cpu)};
}

} // namespace

int main()
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("data.xml"));
    std::printf("%8s %6s %21s %21s %21s\n", "topics", "MB", "load ms (wall/cpu)", "save ms (wall/cpu)",
                "literal ms (wall/cpu)");
    for (const int topics : {1000, 10000, 100000}) {
        const plangenerator::Plan plan = plangenerator::makePlan(topics);
        const DataFileSnapshot snapshot = plangenerator::snapshotOf(plan);
        const QByteArray bytes = serializeDataFile(snapshot);
        QString error;
        if (!writeDataFileBytes(path, bytes, &error)) {
            std::fprintf(stderr, "%s\n", qPrintable(error));
            return 1;
        }
        const int runs = topics >= 100000 ? 5 : 11;

        // What was read is released outside the clock: the program keeps it
        // until exit.
        DataFileContent loaded;
        const Timing load = measure(
            runs, [&] { loaded = {}; },
            [&] {
                const FileReadResult file = readDataFileBytes(path);
                loaded = parseDataFile(file.bytes);
            });
        if (loaded.teme.size() != std::size_t(topics)) {
            std::fprintf(stderr, "read %zu topics of %d\n", loaded.teme.size(), topics);
            return 1;
        }

        const Timing save = measure(
            runs, [] {},
            [&] {
                if (!writeDataFileBytes(path, serializeDataFile(snapshot), &error))
                    std::fprintf(stderr, "%s\n", qPrintable(error));
            });

        std::printf("%8d %6.1f %10.2f/%-10.2f %10.2f/%-10.2f ", topics, double(bytes.size()) / 1e6, load.wall,
                    load.cpu, save.wall, save.cpu);
        if (topics <= 10000) {
            DataFileContent literalRead;
            const Timing literal = measure(
                topics >= 10000 ? 1 : 3, [&] { literalRead = {}; },
                [&] { literalRead = literal::readDataFile(bytes); });
            if (contentdump::dump(literalRead) != contentdump::dump(loaded)) {
                std::fprintf(stderr, "\nthe readers disagree at %d topics\n", topics);
                return 1;
            }
            std::printf("%10.1f/%-10.1f\n", literal.wall, literal.cpu);
        } else {
            std::printf("%21s\n", "-");
        }
    }
    return 0;
}
