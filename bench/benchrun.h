#pragma once

#include "platform/boxes.h"
#include "platform/fonts.h"
#include "platform/printerobject.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QStringList>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <vector>

// What the window benchmarks share: the offscreen platform without its
// chatter, the program's fonts, printers and boxes that touch nothing real,
// and the median of a number of rounds.
namespace benchrun {

// The offscreen platform says at every dialog what it cannot do.
inline void quietPlatform(QtMsgType type, const QMessageLogContext &, const QString &message)
{
    if (type != QtWarningMsg || !message.startsWith(QLatin1String("This plugin does not support")))
        std::fprintf(stderr, "%s\n", qPrintable(message));
}

// Before the application object exists.
inline void useOffscreen()
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    qInstallMessageHandler(quietPlatform);
}

// Once the application object exists; returns the rounds asked for on the
// command line, or the default.
inline int prepare(int argc, char *argv[], int defaultRounds, const QStringList &printers = {},
                   int defaultPrinter = -1)
{
    installFontSubstitutions();
    Printers::setFakePrinters(printers, defaultPrinter);
    Boxes::setRecording(true);
    return argc > 1 ? std::max(1, atoi(argv[1])) : defaultRounds;
}

// Events are handled before and after each round, so a round's time
// includes what the change sets off in the window.
inline double medianMs(int rounds, const std::function<void()> &prepare, const std::function<void()> &op)
{
    std::vector<double> times;
    for (int i = 0; i < rounds; ++i) {
        prepare();
        QCoreApplication::processEvents();
        QElapsedTimer timer;
        timer.start();
        op();
        QCoreApplication::processEvents();
        times.push_back(double(timer.nsecsElapsed()) / 1e6);
    }
    std::sort(times.begin(), times.end());
    return times[times.size() / 2];
}

inline double medianMs(int rounds, const std::function<void()> &op)
{
    return medianMs(
        rounds, []() {}, op);
}

} // namespace benchrun
