// Switching between two plans of 10,000 topics each: from the choice of the
// other plan until it is shown (the plan left is saved as an exit saves it,
// its lock let go, the other's claimed, its window made, read and drawn).
// Median of the rounds, in milliseconds.
// Usage: bench_plans [rounds]

#include "benchrun.h"
#include "main/main.h"
#include "main/plansession.h"
#include "plangenerator.h"

#include <QApplication>
#include <QDir>
#include <QTemporaryDir>

#include <cstdio>

int main(int argc, char *argv[])
{
    benchrun::useOffscreen();
    // The list of recent plans goes with the rest of the run's files.
    QTemporaryDir config;
    qputenv("XDG_CONFIG_HOME", QFile::encodeName(config.path()));
    QApplication app(argc, argv);
    const int rounds = benchrun::prepare(argc, argv, 9, {QStringLiteral("Ured – laserski pisač")}, 0);

    QTemporaryDir dir;
    const QString first = dir.filePath(QStringLiteral("data.xml"));
    const QString second = dir.filePath(QStringLiteral("Matematika.xml"));
    if (!plangenerator::writePlan(first, plangenerator::makePlan(10000, 1)) ||
        !plangenerator::writePlan(second, plangenerator::makePlan(10000, 2)))
        return 1;

    PlanSession session(DataLocation{first, first});
    if (!session.open(first))
        return 1;
    QCoreApplication::processEvents();
    bool onFirst = true;
    const double ms = benchrun::medianMs(rounds, [&]() {
        session.switchTo(onFirst ? second : first);
        onFirst = !onFirst;
        session.form()->repaint();
    });
    std::printf("switch between two plans of 10000 topics: %.1f ms (median of %d)\n", ms, rounds);
    return 0;
}
