// "Spremi dokument" with many topics: the whole save and its three steps:
// the text document, QTextDocumentWriter's package, and the package
// completed with its page style. Then the button in the print window: how
// long until the file is there, and the longest time meanwhile that the
// window took no events (what she sees as a frozen window); and how long
// the run's thread goes on after "Odustani" pressed at a third of the run.
//
//   bench_plandocument [runs]
// Wall time (median and least of the runs) and the process's CPU time
// (median): on a busy machine the CPU time says more.
#include "benchrun.h"
#include "data/records.h"
#include "plangenerator.h"
#include "platform/fonts.h"
#include "print/documentrun.h"
#include "print/odfpackage.h"
#include "print/plandocument.h"
#include "print/planpage.h"
#include "print/print.h"

#include <QApplication>
#include <QBuffer>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTextDocument>
#include <QTextDocumentWriter>
#include <QTimer>

#include <algorithm>
#include <cstdio>
#include <ctime>
#include <vector>

namespace {

// Process CPU time is the sum over all the process's threads, so work a save hands to other
// threads is counted too. The result is in milliseconds.
double cpuMs()
{
    timespec now{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &now);
    return now.tv_sec * 1e3 + now.tv_nsec / 1e6;
}

struct Figure
{
    std::vector<double> wall;
    std::vector<double> cpu;
};

template <typename F> void measure(Figure &figure, F &&call)
{
    // Each call appends one wall value and one CPU value, so the two vectors of a Figure always
    // have the same length.
    const double before = cpuMs();
    QElapsedTimer timer;
    timer.start();
    call();
    figure.wall.push_back(timer.nsecsElapsed() / 1e6);
    figure.cpu.push_back(cpuMs() - before);
}

double median(std::vector<double> v)
{
    // Sorts the copy and takes the element at size/2: of 5 runs, the third.
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

void report(const QString &what, const Figure &f)
{
    std::printf("%-46s wall %8.1f ms (min %8.1f)  cpu %8.1f ms\n", qPrintable(what), median(f.wall),
                *std::min_element(f.wall.begin(), f.wall.end()), median(f.cpu));
}

struct WindowFigure
{
    std::vector<double> done;
    std::vector<double> longestStall;
};

// Presses "Spremi dokument" in a shown print window and takes events until
// the file is written and the button can be pressed again.
void pressSave(TPrintForm &form, const QString &file, WindowFigure &figure)
{
    // The file is removed first, so its existence can only mean that this press wrote it.
    QFile::remove(file);
    auto *button = form.findChild<QPushButton *>(QStringLiteral("SaveDocumentButton"));
    QElapsedTimer sinceEvents;
    double longest = 0;
    QTimer ticker;
    // A zero-interval timer fires whenever the event loop is free, so the gap between two firings
    // is how long events waited.
    ticker.setInterval(0);
    QObject::connect(&ticker, &QTimer::timeout, [&] {
        longest = std::max(longest, sinceEvents.nsecsElapsed() / 1e6);
        sinceEvents.restart();
    });
    QElapsedTimer timer;
    timer.start();
    sinceEvents.start();
    ticker.start();
    // The click is queued, so it is delivered inside the loop below, with the clocks and the
    // ticker already running.
    QMetaObject::invokeMethod(button, &QPushButton::click, Qt::QueuedConnection);
    // The loop ends only when the button is enabled again, the file exists and at least a
    // millisecond has passed since the timer started.
    do
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
    while (!button->isEnabled() || !QFileInfo::exists(file) || timer.elapsed() < 1);
    figure.done.push_back(timer.nsecsElapsed() / 1e6);
    ticker.stop();
    // The gap since the last tick is taken as well, because it may be the longest and no tick
    // closed it.
    figure.longestStall.push_back(std::max(longest, sinceEvents.nsecsElapsed() / 1e6));
}

// Supplies fixed teacher and subtitle texts to the print window; setupBeforePrint returns false.
struct Texts : PrintSource
{
    QString teacherText() const override { return QStringLiteral("Ana Kovačić"); }
    QString subtitleText() const override { return QStringLiteral("OŠ Ivana Gorana Kovačića, Zagreb"); }
    bool setupBeforePrint() const override { return false; }
};

} // namespace

int main(int argc, char **argv)
{
    benchrun::useOffscreen();
    QApplication app(argc, argv);
    const int runs = benchrun::prepare(argc, argv, 5);
    // Any QLocale-dependent formatting in the run follows Croatian conventions.
    QLocale::setDefault(QLocale(QLocale::Croatian, QLocale::Croatia));
    QTemporaryDir dir;
    PlanPageTexts texts;
    texts.teacher = QStringLiteral("Ana Kovačić");
    texts.subtitle = QStringLiteral("OŠ Ivana Gorana Kovačića, Zagreb");

    // For each size the whole save is timed first, then its three steps one by one on the same
    // topics.
    for (const int count : {100, 1000, 4000}) {
        const plangenerator::Plan plan = plangenerator::makePlan(count);
        QList<const tema *> topics;
        for (const tema *topic : plan.teme)
            topics.append(topic);
        const QString file = dir.filePath(QStringLiteral("plan%1.odt").arg(count));
        Figure save, document, written, completed;
        for (int run = 0; run < runs; ++run) {
            measure(save, [&] {
                // A non-empty result from savePlanDocument is taken as a failure.
                if (!savePlanDocument(file, topics, texts).isEmpty())
                    std::fprintf(stderr, "the document could not be written\n");
            });
            std::unique_ptr<QTextDocument> text;
            // The text made here is what the writer below serializes, and the buffer it fills is
            // what completeOdfPackage completes, so the three steps must keep this order.
            measure(document, [&] { text = planDocument(topics); });
            QBuffer buffer;
            // The package goes to memory, so the step times leave out the disk.
            buffer.open(QIODevice::WriteOnly);
            measure(written, [&] { QTextDocumentWriter(&buffer, "odf").write(text.get()); });
            measure(completed, [&] { completeOdfPackage(buffer.data(), planDocumentPage(texts)); });
        }
        std::printf("%d topics, %lld bytes\n", count, static_cast<long long>(QFileInfo(file).size()));
        report(QStringLiteral("  \"Spremi dokument\", whole save"), save);
        report(QStringLiteral("    text document"), document);
        report(QStringLiteral("    QTextDocumentWriter"), written);
        report(QStringLiteral("    page style and line breaks"), completed);

        // The source is declared before the form and so is destroyed after it, outliving the form
        // that was given its address.
        const Texts source;
        TPrintForm form;
        form.setSource(&source);
        form.PrintList = topics;
        const QString pressed = dir.filePath(QStringLiteral("pressed%1.odt").arg(count));
        // The chooser returns the pressed path without asking, so every press writes the same
        // file.
        TPrintForm::setDocumentFileChooser([&](QWidget *, const QString &) { return pressed; });
        form.show();
        QCoreApplication::processEvents();
        WindowFigure window;
        for (int run = 0; run < runs; ++run)
            pressSave(form, pressed, window);
        std::printf("  \"Spremi dokument\" pressed: file there after %8.1f ms, window without events for "
                    "at most %8.1f ms (medians)\n",
                    median(window.done), median(window.longestStall));

        std::vector<double> afterCancel;
        const QString cancelled = dir.filePath(QStringLiteral("cancelled%1.odt").arg(count));
        for (int run = 0; run < runs; ++run) {
            // The run is handed its own copies of the topics, moved in, and made anew for each
            // run.
            std::vector<tema> copies;
            for (const tema *topic : topics)
                copies.push_back(*topic);
            PlanDocumentRun documentRun(cancelled, std::move(copies), texts);
            bool ended = false;
            QObject::connect(&documentRun, &PlanDocumentRun::finished, [&ended] { ended = true; });
            QElapsedTimer sinceStart;
            sinceStart.start();
            documentRun.start();
            // The cancel comes a third of the median press time after the start: with a median of
            // 300 ms, after 100 ms.
            while (sinceStart.elapsed() < median(window.done) / 3)
                QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
            QElapsedTimer sinceCancel;
            sinceCancel.start();
            // From the cancel, events are taken until finished sets ended; that wait is the
            // figure.
            documentRun.cancel();
            while (!ended)
                QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
            afterCancel.push_back(sinceCancel.nsecsElapsed() / 1e6);
        }
        // Whether a file was left is checked once, after the last run.
        std::printf(
            "  \"Odustani\" at a third: the run's thread ends %8.1f ms later (median), file left: %s\n",
            median(afterCancel), QFileInfo::exists(cancelled) ? "yes" : "no");
    }
    return 0;
}
