// Saving as you go at 10,000 and 100,000 topics: what one save costs on a
// single thread (what typing would wait for if the window wrote the file
// itself); the copies of the records the writer thread works from, made
// whole once at start and then brought up to date before each save after
// one topic changed (the part that stays on the window's thread); and, in
// the real window, the longest pause of its event loop while a save runs
// and how long the write takes beside it. Also one undo and one redo of a
// deleted topic in that window. Median of the rounds, in milliseconds.
// Usage: bench_autosave [rounds]

#include "benchrun.h"
#include "data/datafile.h"
#include "data/datafiledisk.h"
#include "data/recordcopy.h"
#include "main/autosave.h"
#include "main/main.h"
#include "plangenerator.h"
#include "platform/boxes.h"
#include "platform/nodelist.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFile>
#include <QFileInfo>
#include <QLineEdit>
#include <QTemporaryDir>
#include <QTimer>
#include <QUndoStack>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <memory>
#include <vector>

namespace {

double median(std::vector<double> v)
{
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

double timeMs(const std::function<void()> &op)
{
    QElapsedTimer timer;
    timer.start();
    op();
    return double(timer.nsecsElapsed()) / 1e6;
}

struct WindowSave
{
    double pause = 0; // longest the event loop did not run, change to written
    double write = 0; // start of the write to its end, on its own thread
};

// One change in the window and its save, with a timer ticking every
// millisecond to show how long the window's thread is ever kept from events.
WindowSave saveInWindow(TMainForm &form, AutoSave &saving)
{
    WindowSave result;
    QElapsedTimer sinceTick;
    QTimer ticker;
    ticker.setTimerType(Qt::PreciseTimer);
    ticker.setInterval(1);
    QObject::connect(&ticker, &QTimer::timeout, [&]() {
        result.pause = std::max(result.pause, double(sinceTick.nsecsElapsed()) / 1e6);
        sinceTick.restart();
    });
    QElapsedTimer writing;
    QEventLoop loop;
    const auto started = QObject::connect(&saving, &AutoSave::writeStarted, [&]() { writing.start(); });
    const auto ended = QObject::connect(&saving, &AutoSave::writeEnded, [&](bool ok) {
        result.write = double(writing.nsecsElapsed()) / 1e6;
        if (!ok)
            std::fprintf(stderr, "a save failed\n");
        loop.quit();
    });
    form.Ucitelj->setText(form.Ucitelj->text() + QLatin1Char('x'));
    ticker.start();
    sinceTick.start();
    saving.changed();
    loop.exec();
    QObject::disconnect(started);
    QObject::disconnect(ended);
    return result;
}

} // namespace

int main(int argc, char *argv[])
{
    benchrun::useOffscreen();
    QApplication app(argc, argv);
    const int rounds = benchrun::prepare(argc, argv, 7, {QStringLiteral("Ured – laserski pisač")}, 0);

    std::printf("%8s %6s %11s %11s %11s %13s %13s %8s %8s\n", "topics", "MB", "one thread", "first copy",
                "per save", "window pause", "write beside", "undo", "redo");
    for (const int topics : {10000, 100000}) {
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("data.xml"));
        plangenerator::Plan plan = plangenerator::makePlan(topics);
        if (!plangenerator::writePlan(path, plan))
            return 1;
        const qint64 bytes = QFileInfo(path).size();

        std::vector<double> inline_, first, update, pause, write, undo, redo;
        for (int i = 0; i < rounds; ++i) {
            inline_.push_back(timeMs([&]() { plangenerator::writePlan(path, plan); }));
            RazredList razredi;
            TemaList teme;
            first.push_back(timeMs([&]() {
                updateCopy(razredi, plan.razredi);
                updateCopy(teme, plan.teme);
            }));
            plan.teme.at(i)->Naziv += 'x';
            update.push_back(timeMs([&]() {
                updateCopy(razredi, plan.razredi);
                updateCopy(teme, plan.teme);
            }));
        }

        TMainForm form;
        form.setDataFolder(dir.path());
        form.show();
        AutoSave *saving = form.findChild<AutoSave *>();
        for (int i = 0; i < rounds; ++i) {
            const WindowSave s = saveInWindow(form, *saving);
            pause.push_back(s.pause);
            write.push_back(s.write);
        }
        // A deleted topic taken back and deleted again: the records, the
        // lists and the grid each time.
        for (int i = 0; i < rounds; ++i) {
            form.TemeTree->setFocusedNode(form.TemeTree->firstNode());
            Boxes::setNextAnswer(true);
            form.BitBtn5Click();
            undo.push_back(timeMs([&]() { form.UndoClick(); }));
            redo.push_back(timeMs([&]() { form.RedoClick(); }));
            form.UndoClick();
        }
        saving->finish();

        std::printf("%8d %6.1f %11.1f %11.1f %11.2f %13.1f %13.1f %8.1f %8.1f\n", topics, double(bytes) / 1e6,
                    median(inline_), median(first), median(update), median(pause), median(write),
                    median(undo), median(redo));
        std::fflush(stdout);
    }
    Boxes::setRecording(false);
    return 0;
}
