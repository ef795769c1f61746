// Times one keystroke in the search box over 10,000 topics: the search
// itself, and the whole keystroke with the results shown in the window.
// Usage: bench_find [rounds]

#include "benchrun.h"
#include "data/topicsearch.h"
#include "main/findbox.h"
#include "main/main.h"
#include "plangenerator.h"
#include "platform/boxes.h"

#include <QApplication>
#include <QElapsedTimer>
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
    // The window is made active and its pending events are handled once, so showing and activating
    // it are not counted in the first round.
    QApplication::setActiveWindow(&form);
    QCoreApplication::processEvents();

    // The figure adds up the lengths of the six searched fields of every topic in form.Teme. It is
    // computed in a lambda called on the spot, so it can go straight into printf.
    std::printf("10,000 topics (%lld bytes of text searched), median of %d rounds (ms)\n", qlonglong([&]() {
                    qsizetype bytes = 0;
                    for (const tema *t : *form.Teme)
                        bytes += t->Naziv.size() + t->Keywords.text().size() + t->Aktivnosti.text().size() +
                                 t->Korelacija.text().size() + t->Cjelina.text().size() + t->BrSati.size();
                    return bytes;
                }()),
                rounds);
    std::printf("%-10s %8s %8s %10s\n", "query", "found", "search", "keystroke");
    const QStringList queries = {QStringLiteral("š"),      QStringLiteral("šu"),  QStringLiteral("šum"),
                                 QStringLiteral("šuma"),   QStringLiteral("a"),   QStringLiteral("đurđ"),
                                 QStringLiteral("djurdj"), QStringLiteral("zzzz")};
    for (const QString &query : queries) {
        qsizetype found = 0;
        // The search alone calls findTopics on the form's own lists, with no widget involved;
        // found keeps the count from the last round for the table.
        const double search = benchrun::medianMs(
            rounds, []() {},
            [&]() { found = findTopics(*form.Razredi, *form.Teme, TopicQuery(query)).size(); });
        // The last letter typed into the box holding the rest: search, results
        // list filled, window painted.
        const double keystroke = benchrun::medianMs(
            rounds,
            [&]() {
                form.Trazi->openSearch();
                // The box is left holding all but the last letter: for "šuma" it holds "šum", and
                // for "š" it is empty.
                form.Trazi->setText(query.chopped(1));
            },
            [&]() {
                form.Trazi->insert(query.right(1));
                // repaint paints at once rather than scheduling a paint, so painting the results
                // falls inside the timed call.
                form.repaint();
            });
        // %-10s pads by the bytes of the UTF-8 text, so "šu", three bytes, gets one space less
        // than its two letters suggest.
        std::printf("%-10s %8lld %8.2f %10.2f\n", query.toUtf8().constData(), qlonglong(found), search,
                    keystroke);
    }
    Boxes::setRecording(false);
    return 0;
}
