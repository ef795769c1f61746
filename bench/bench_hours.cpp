// Times the hours overview over 10,000 topics: the table of a school year
// alone, a whole refresh of the open window, an edit of a topic's hours
// followed until the window shows it, and the pages "Ispis…" lays out and
// paints.
// Usage: bench_hours [rounds]

#include "benchrun.h"
#include "data/hours.h"
#include "main/hoursoverview.h"
#include "main/hourssheet.h"
#include "main/main.h"
#include "plangenerator.h"
#include "platform/boxes.h"
#include "platform/nodelist.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QImage>
#include <QPainter>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <vector>

int main(int argc, char *argv[])
{
    benchrun::useOffscreen();
    QApplication app(argc, argv);
    const int rounds = benchrun::prepare(argc, argv, 15);

    QTemporaryDir dir;
    const plangenerator::Plan plan = plangenerator::makePlan(10000);
    if (!plangenerator::writePlan(dir.filePath(QStringLiteral("data.xml")), plan))
        return 1;

    TMainForm form;
    form.setDataFolder(dir.path());
    form.show();
    form.ShowHoursOverview();
    QCoreApplication::processEvents();
    HoursOverview *overview = form.PregledSati;

    const double table = benchrun::medianMs(rounds, [&]() { hoursTable(*form.Razredi, *form.Teme, 2008); });
    const double years =
        benchrun::medianMs(rounds, [&]() { schoolYearsWithTopics(*form.Razredi, *form.Teme); });
    const double refresh = benchrun::medianMs(rounds, [&]() {
        overview->refresh();
        overview->repaint();
    });
    // The hours of the topic the grid shows, typed anew: the grid stores it,
    // the overview hears of it and redraws.
    int hours = 0;
    const double edit = benchrun::medianMs(rounds, [&]() {
        form.TemaTreeNewText(form.TemaTree->nodeAt(9), 1, QString::number(++hours % 7 + 1));
        QCoreApplication::processEvents();
        overview->repaint();
    });

    // What printing asks for before the print window shows: the texts of the
    // year, their pages laid out; then one page painted at screen size.
    int pageCount = 0;
    const double pages = benchrun::medianMs(rounds, [&]() {
        HoursSheet sheet = overview->sheet();
        pageCount = HoursPages(std::move(sheet)).pageCount();
    });
    const HoursPages laidOut(overview->sheet());
    QImage image(1123, 794, QImage::Format_RGB32);
    const double paint = benchrun::medianMs(rounds, [&]() {
        image.fill(Qt::white);
        QPainter painter(&image);
        painter.scale(image.width() / 29700.0, image.height() / 21000.0);
        laidOut.paintPage(painter, 0);
    });

    std::printf("10,000 topics over %lld classes, median of %d rounds (ms)\n",
                qlonglong(form.Razredi->count()), rounds);
    std::printf("table of a school year   %8.2f\n", table);
    std::printf("school years on offer    %8.2f\n", years);
    std::printf("refresh of the window    %8.2f\n", refresh);
    std::printf("hours edited, followed   %8.2f\n", edit);
    std::printf("print pages laid out     %8.2f  (%d pages)\n", pages, pageCount);
    std::printf("a page painted           %8.2f\n", paint);
    Boxes::setRecording(false);
    return 0;
}
