// Printing 100 topics: the print window's first page, all thumbnails, a
// 100-page job handed to the spooler and a 100-page PDF.
//
//   bench_print [runs]
// Uses the private CUPS queue of scripts/print-queue.sh when its variables
// are set (eval "$(scripts/print-queue.sh)"); otherwise the job figure is
// the same run written by the PDF engine alone.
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

#include <algorithm>
#include <cstdio>
#include <memory>
#include <vector>

namespace {

struct Source : PrintSource
{
    QString teacherText() const override { return QStringLiteral("Ana Horvat"); }
    QString subtitleText() const override { return QStringLiteral("Osnovna škola Lipik"); }
    bool setupBeforePrint() const override { return false; }
};

std::vector<std::unique_ptr<tema>> makeTopics(int n)
{
    std::vector<std::unique_ptr<tema>> topics;
    for (int i = 0; i < n; ++i) {
        auto t = std::make_unique<tema>();
        t->Razred = "5.a";
        t->Naziv =
            Win1250::fromUnicode(QStringLiteral("Zbrajanje i oduzimanje razlomaka, %1. dio").arg(i + 1));
        t->Mjesec = i % 12 + 1;
        t->Godina = 2008;
        t->Keywords.append(
            Win1250::fromUnicode(QStringLiteral("razlomak, brojnik, nazivnik, zajednički nazivnik")));
        t->Keywords.append(Win1250::fromUnicode(QStringLiteral("proširivanje i skraćivanje")));
        t->Aktivnosti.append(Win1250::fromUnicode(QStringLiteral(
            "Rješavanje zadataka u paru; izrada plakata s primjerima razlomaka iz svakodnevnog "
            "života; samostalno vrednovanje")));
        t->Korelacija.append(Win1250::fromUnicode(QStringLiteral("Hrvatski jezik, Likovna kultura")));
        t->Cjelina.append(Win1250::fromUnicode(QStringLiteral("Razlomci")));
        t->BrSati = "4";
        topics.push_back(std::move(t));
    }
    return topics;
}

double median(std::vector<double> v)
{
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

void report(const char *what, const std::vector<double> &ms, double target)
{
    std::printf("%-44s median %8.1f ms  min %8.1f ms  (target %4.0f ms)\n", what, median(ms),
                *std::min_element(ms.begin(), ms.end()), target);
}

} // namespace

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    installFontSubstitutions();
    Boxes::setRecording(true);
    const int runs = argc > 1 ? std::max(1, atoi(argv[1])) : 5;
    const int pages = 100;

    const QString queue = qEnvironmentVariable("ZORVAN_CUPS_QUEUE");
    if (!queue.isEmpty() && qEnvironmentVariableIsSet("ZORVAN_CUPS_SERVER"))
        qputenv("CUPS_SERVER", qgetenv("ZORVAN_CUPS_SERVER"));
    const bool useQueue = !queue.isEmpty() && Printers::names().contains(queue);
    if (useQueue)
        Printers::setIndex(Printers::names().indexOf(queue));

    auto topics = makeTopics(pages);
    Source source;
    QTemporaryDir dir;
    std::vector<double> shown, thumbs, job, pdf;

    for (int run = 0; run < runs; ++run) {
        TPrintForm form;
        form.setSource(&source);
        for (const auto &t : topics)
            form.PrintList.append(t.get());
        auto *strip = form.findChild<ThumbnailPreview *>(QStringLiteral("ThumbnailPreview1"));

        QElapsedTimer timer;
        timer.start();
        form.show();    // builds the preview
        form.repaint(); // page 1 and the first thumbnails on screen
        shown.push_back(timer.nsecsElapsed() / 1e6);
        for (int i = 0; i < strip->count(); ++i)
            strip->thumbnail(i);
        thumbs.push_back(timer.nsecsElapsed() / 1e6);
        if (strip->count() != pages)
            std::printf("thumbnail strip has %d pages, expected %d\n", strip->count(), pages);

        timer.restart();
        if (useQueue) {
            form.BitBtn2Click();
        } else {
            TPrintForm::setPdfFileChooser(
                [&](QWidget *, const QString &) { return dir.filePath(QStringLiteral("job.pdf")); });
            form.SavePdfClick();
        }
        job.push_back(timer.nsecsElapsed() / 1e6);
        // The test queue need not convert the benchmark's jobs, and its
        // Ghostscript would compete with the next run.
        if (useQueue)
            QProcess::execute(QStringLiteral("cancel"), {QStringLiteral("-a"), queue});

        TPrintForm::setPdfFileChooser(
            [&](QWidget *, const QString &) { return dir.filePath(QStringLiteral("plans.pdf")); });
        timer.restart();
        form.SavePdfClick();
        pdf.push_back(timer.nsecsElapsed() / 1e6);
        TPrintForm::setPdfFileChooser({});
    }
    for (const Boxes::Shown &box : Boxes::takeShown())
        std::printf("error box: %s\n", qPrintable(box.text));

    std::printf("%d topics, %d runs\n", pages, runs);
    report("print window shown with page 1", shown, 300);
    report("all thumbnails drawn (from show)", thumbs, 1000);
    report(useQueue ? qPrintable(QStringLiteral("job handed to CUPS queue %1").arg(queue))
                    : "job (no queue: PDF engine alone)",
           job, 1000);
    report("PDF written", pdf, 1000);
    return 0;
}
