// Printing many topics: the print window's first page, "Spremi PDF" and a
// job handed to the spooler.
//
//   bench_print [runs]
// The job figures use the private CUPS queue of scripts/print-queue.sh when
// its variables are set (eval "$(scripts/print-queue.sh)"); otherwise they are
// left out. Every topic has texts of its own, so nothing a run keeps from
// one page to the next helps more than it would with a teacher's real plans.
// Besides the wall time (median and least of the runs) each figure gives the
// CPU time of the process and of the thread that draws the pages (medians):
// on a machine busy with something else they say more than the wall time,
// and with a core to spare a run takes about as long as its drawing thread.
#include "data/records.h"
#include "data/win1250.h"
#include "platform/boxes.h"
#include "platform/fonts.h"
#include "platform/preview.h"
#include "platform/printerobject.h"
#include "platform/thumbnail.h"
#include "print/print.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QProcess>
#include <QTemporaryDir>
#include <QWindow>

#include <algorithm>
#include <cstdio>
#include <ctime>
#include <memory>
#include <vector>

namespace {

struct Source : PrintSource
{
    QString teacherText() const override { return QStringLiteral("Ana Horvat"); }
    QString subtitleText() const override { return QStringLiteral("Osnovna škola Lipik"); }
    bool setupBeforePrint() const override { return false; }
};

QByteArray cp(const QString &text)
{
    return Win1250::fromUnicode(text);
}

std::vector<std::unique_ptr<tema>> makeTopics(int n)
{
    std::vector<std::unique_ptr<tema>> topics;
    for (int i = 0; i < n; ++i) {
        const QString k = QString::number(i + 1);
        auto t = std::make_unique<tema>();
        t->Razred = cp(QStringLiteral("%1.a").arg(i % 8 + 1));
        t->Naziv = cp(QStringLiteral("Zbrajanje i oduzimanje razlomaka, %1. dio").arg(k));
        t->Mjesec = i % 12 + 1;
        t->Godina = 2008 + i % 3;
        t->Keywords.append(cp(QStringLiteral("razlomak %1, brojnik, nazivnik, zajednički nazivnik").arg(k)));
        t->Keywords.append(cp(QStringLiteral("proširivanje i skraćivanje (%1)").arg(k)));
        t->Aktivnosti.append(cp(QStringLiteral("Rješavanje zadataka u paru (%1); izrada plakata s primjerima "
                                               "razlomaka iz svakodnevnog života; samostalno vrednovanje")
                                    .arg(k)));
        t->Korelacija.append(cp(QStringLiteral("Hrvatski jezik, Likovna kultura – %1").arg(k)));
        t->Cjelina.append(cp(QStringLiteral("Razlomci %1").arg(k)));
        t->BrSati = QByteArray::number(i % 5 + 1);
        topics.push_back(std::move(t));
    }
    return topics;
}

// Topics too long for one sheet, each going on to a second: counting their
// sheets lays out every one of them.
std::vector<std::unique_ptr<tema>> makeLongTopics(int n)
{
    std::vector<std::unique_ptr<tema>> topics = makeTopics(n);
    for (int i = 0; i < n; ++i)
        for (int line = 0; line < 45; ++line)
            topics[size_t(i)]->Aktivnosti.append(
                cp(QStringLiteral("%1. korak: rad u skupinama (%2)").arg(line).arg(i)));
    return topics;
}

// Counts the paint events of the widgets it watches.
struct PaintCounter : QObject
{
    int count = 0;
    bool eventFilter(QObject *, QEvent *event) override
    {
        count += event->type() == QEvent::Paint;
        return false;
    }
};

double cpuMs(clockid_t clock)
{
    timespec now{};
    clock_gettime(clock, &now);
    return now.tv_sec * 1e3 + now.tv_nsec / 1e6;
}

struct Figure
{
    std::vector<double> wall;
    std::vector<double> cpu;  // of the whole process
    std::vector<double> main; // of the thread that draws
};

// Times one call, wall and CPU, in milliseconds.
template <typename F> void measure(Figure &figure, F &&call)
{
    const double cpuBefore = cpuMs(CLOCK_PROCESS_CPUTIME_ID);
    const double mainBefore = cpuMs(CLOCK_THREAD_CPUTIME_ID);
    QElapsedTimer timer;
    timer.start();
    call();
    figure.wall.push_back(timer.nsecsElapsed() / 1e6);
    figure.cpu.push_back(cpuMs(CLOCK_PROCESS_CPUTIME_ID) - cpuBefore);
    figure.main.push_back(cpuMs(CLOCK_THREAD_CPUTIME_ID) - mainBefore);
}

double median(std::vector<double> v)
{
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

// A target of 0: none is set.
void report(const QString &what, const Figure &f, double target)
{
    const QString goal = target > 0 ? QStringLiteral("(target %1 ms)").arg(target) : QString();
    std::printf("%-42s wall %7.1f ms (min %7.1f)  cpu %7.1f ms, drawing thread %7.1f ms  %s\n",
                qPrintable(what), median(f.wall), *std::min_element(f.wall.begin(), f.wall.end()),
                median(f.cpu), median(f.main), qPrintable(goal));
}

} // namespace

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    installFontSubstitutions();
    Boxes::setRecording(true);
    const int runs = argc > 1 ? std::max(1, atoi(argv[1])) : 5;

    const QString queue = qEnvironmentVariable("ZORVAN_CUPS_QUEUE");
    if (!queue.isEmpty() && qEnvironmentVariableIsSet("ZORVAN_CUPS_SERVER"))
        qputenv("CUPS_SERVER", qgetenv("ZORVAN_CUPS_SERVER"));
    const bool useQueue = !queue.isEmpty() && Printers::names().contains(queue);
    if (useQueue)
        Printers::setIndex(Printers::names().indexOf(queue));

    const auto topics = makeTopics(5000);
    const auto longTopics = makeLongTopics(1000);
    Source source;
    QTemporaryDir dir;
    const auto fill = [&](TPrintForm &form, int count, bool twoSheets = false) {
        form.PrintList.clear();
        for (int i = 0; i < count; ++i)
            form.PrintList.append((twoSheets ? longTopics : topics)[size_t(i)].get());
    };

    std::printf("%d runs each%s\n", runs, useQueue ? "" : "; no print queue, so no spooler figures");
    // Last, topics of two sheets each: the sheets counted before the window
    // shows the first one.
    for (const auto &[count, twoSheets] :
         {std::pair{1, false}, {100, false}, {1000, false}, {5000, false}, {100, true}, {1000, true}}) {
        const int pages = twoSheets ? 2 * count : count;
        Figure shown;
        for (int run = 0; run < runs; ++run) {
            TPrintForm form;
            form.setSource(&source);
            fill(form, count, twoSheets);
            auto *pp1 = form.findChild<PrintPreview *>(QStringLiteral("PP1"));
            auto *strip = form.findChild<ThumbnailPreview *>(QStringLiteral("ThumbnailPreview1"));
            PaintCounter painted;
            pp1->viewport()->installEventFilter(&painted);
            strip->viewport()->installEventFilter(&painted);
            measure(shown, [&] {
                form.show(); // the preview run
                while (!form.windowHandle() || !form.windowHandle()->isExposed())
                    QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
                form.repaint(); // page 1 and the thumbnails in view, on screen
            });
            if (pp1->totalPages() != pages || pp1->currentPage() != 1 || strip->count() != pages ||
                painted.count < 2)
                std::printf("preview has %d pages (page %d shown, %d paints), expected %d\n",
                            pp1->totalPages(), pp1->currentPage(), painted.count, pages);
        }
        if (twoSheets)
            report(QStringLiteral("print window with page 1, %1 long topics").arg(count), shown, 0);
        else
            report(QStringLiteral("print window with page 1, %1 topics").arg(count), shown, 300);
    }

    for (int count : {100, 1000}) {
        TPrintForm form;
        form.setSource(&source);
        fill(form, count);
        const QString file = dir.filePath(QStringLiteral("plans.pdf"));
        TPrintForm::setPdfFileChooser([&](QWidget *, const QString &) { return file; });
        Figure pdf;
        for (int run = 0; run < runs; ++run)
            measure(pdf, [&] { form.SavePdfClick(); });
        TPrintForm::setPdfFileChooser({});
        report(QStringLiteral("\"Spremi PDF\", %1 pages").arg(count), pdf, count == 1000 ? 350 : 0);

        if (!useQueue)
            continue;
        Figure job;
        for (int run = 0; run < runs; ++run) {
            measure(job, [&] { form.BitBtn2Click(); });
            // The queue need not convert the benchmark's jobs, and its
            // Ghostscript would compete with the next run.
            QProcess::execute(QStringLiteral("cancel"), {QStringLiteral("-a"), queue});
        }
        report(QStringLiteral("job handed to the spooler, %1 pages").arg(count), job,
               count == 1000 ? 500 : 0);
    }
    for (const Boxes::Shown &box : Boxes::takeShown())
        std::printf("error box: %s\n", qPrintable(box.text));
    return 0;
}
