// "Spremi dokument" with many topics: the whole save (what the button waits
// for) and its three steps: the text document, QTextDocumentWriter's
// package, and the package completed with its page style.
//
//   bench_plandocument [runs]
// Wall time (median and least of the runs) and the process's CPU time
// (median): on a busy machine the CPU time says more.
#include "data/records.h"
#include "plangenerator.h"
#include "platform/fonts.h"
#include "print/odfpackage.h"
#include "print/plandocument.h"
#include "print/planpage.h"

#include <QApplication>
#include <QBuffer>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QTextDocument>
#include <QTextDocumentWriter>

#include <algorithm>
#include <cstdio>
#include <ctime>
#include <vector>

namespace {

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
    const double before = cpuMs();
    QElapsedTimer timer;
    timer.start();
    call();
    figure.wall.push_back(timer.nsecsElapsed() / 1e6);
    figure.cpu.push_back(cpuMs() - before);
}

double median(std::vector<double> v)
{
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

void report(const QString &what, const Figure &f)
{
    std::printf("%-46s wall %8.1f ms (min %8.1f)  cpu %8.1f ms\n", qPrintable(what), median(f.wall),
                *std::min_element(f.wall.begin(), f.wall.end()), median(f.cpu));
}

} // namespace

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    installFontSubstitutions();
    QLocale::setDefault(QLocale(QLocale::Croatian, QLocale::Croatia));
    const int runs = argc > 1 ? std::max(1, atoi(argv[1])) : 5;
    QTemporaryDir dir;
    PlanPageTexts texts;
    texts.teacher = QStringLiteral("Ana Kovačić");
    texts.subtitle = QStringLiteral("OŠ Ivana Gorana Kovačića, Zagreb");

    for (const int count : {100, 1000}) {
        const plangenerator::Plan plan = plangenerator::makePlan(count);
        QList<const tema *> topics;
        for (const tema *topic : plan.teme)
            topics.append(topic);
        const QString file = dir.filePath(QStringLiteral("plan%1.odt").arg(count));
        Figure save, document, written, completed;
        for (int run = 0; run < runs; ++run) {
            measure(save, [&] {
                if (!savePlanDocument(file, topics, texts).isEmpty())
                    std::fprintf(stderr, "the document could not be written\n");
            });
            std::unique_ptr<QTextDocument> text;
            measure(document, [&] { text = planDocument(topics, texts); });
            QBuffer buffer;
            buffer.open(QIODevice::WriteOnly);
            measure(written, [&] { QTextDocumentWriter(&buffer, "odf").write(text.get()); });
            measure(completed, [&] { completeOdfPackage(buffer.data(), planDocumentPage()); });
        }
        std::printf("%d topics, %lld bytes\n", count, static_cast<long long>(QFileInfo(file).size()));
        report(QStringLiteral("  \"Spremi dokument\", whole save"), save);
        report(QStringLiteral("    text document"), document);
        report(QStringLiteral("    QTextDocumentWriter"), written);
        report(QStringLiteral("    page style and line breaks"), completed);
    }
    return 0;
}
