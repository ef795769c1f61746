// Times the topic list's operations with 10,000 topics over 10 classes, each
// followed by the event processing that brings the window up to date.
// Usage: bench_topics [rounds]

#include "benchrun.h"
#include "data/win1250.h"
#include "main/main.h"
#include "platform/boxes.h"
#include "platform/nodelist.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QElapsedTimer>
#include <QFile>
#include <QMenu>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <vector>

namespace {

// Builds the data file as bytes, with classes "1.a" to "N.a" and topic t placed in class t %
// classes + 1. For generate(10, 10000), topic 23 goes to "4.a", and each class gets 1,000 topics.
QByteArray generate(int classes, int topics)
{
    QByteArray out = "<RAZREDI>\r\n";
    for (int c = 0; c < classes; ++c)
        out += "<RAZRED><NAZIV>" + QByteArray::number(c + 1) + ".a</NAZIV></RAZRED>\r\n";
    out += "</RAZREDI>\r\n<TEME>\r\n";
    // The list text is converted to Win1250 bytes once and reused in each topic's KEYWORDS,
    // AKTIVNOSTI and CJELINA. Its lines end in CR LF, as the rest of the file does.
    const QByteArray lists = Win1250::fromUnicode(QStringLiteral("promatranje\r\nčitanje i pisanje\r\n"));
    for (int t = 0; t < topics; ++t)
        out += "<TEMA><RAZRED>" + QByteArray::number(t % classes + 1) +
               ".a</RAZRED><PREDMET>Priroda</PREDMET>"
               "<NAZIV>Tema " +
               QByteArray::number(t) +
               "</NAZIV><MJESEC>9</MJESEC><GODINA>2008</GODINA>"
               "<KEYWORDS>" +
               lists + "</KEYWORDS><AKTIVNOSTI>" + lists +
               "</AKTIVNOSTI>"
               "<KORELACIJA></KORELACIJA><CJELINA>" +
               lists + "</CJELINA><BRSATI>2</BRSATI></TEMA>\r\n";
    out += "</TEME>\r\n<PREDMET>Priroda</PREDMET>\r\n<PSETTINGS>0</PSETTINGS>\r\n"
           "<UCITELJ></UCITELJ>\r\n<PODNASLOV></PODNASLOV>\r\n";
    return out;
}

} // namespace

int main(int argc, char *argv[])
{
    benchrun::useOffscreen();
    QApplication app(argc, argv);
    const int rounds = benchrun::prepare(argc, argv, 15);

    QTemporaryDir dir;
    QFile file(dir.filePath(QStringLiteral("data.xml")));
    file.open(QIODevice::WriteOnly);
    file.write(generate(10, 10000));
    file.close();

    TMainForm form;
    form.setDataFolder(dir.path());
    form.show();
    QCoreApplication::processEvents();
    NodeList *list = form.TemeTree;

    // Deselects the selected nodes one by one, so each move round starts with just one row
    // selected.
    auto clearSelection = [list]() {
        for (Node n : list->selectedNodes())
            list->setSelected(n, false);
    };
    int cls = 0;
    // The first callable moves the filter to the next class before RazrediFilterSelect shows it.
    // cls starts at 0, so the rounds show 1, 2, …, 9, 0 and so on, and no round shows the class
    // already on screen.
    const double pick = benchrun::medianMs(
        rounds, [&]() { form.RazrediFilter->setCurrentIndex(cls = (cls + 1) % 10); },
        [&]() { form.RazrediFilterSelect(); });
    const double add = benchrun::medianMs(
        rounds, []() {}, [&]() { form.BitBtn4Click(); });
    const double del = benchrun::medianMs(
        rounds,
        [&]() {
            // The middle row gets the focus, and a yes is set ahead for the next question box, so
            // the delete goes on without waiting for a user.
            list->setFocusedNode(list->nodeAt(list->rootNodeCount() / 2));
            Boxes::setNextAnswer(true);
        },
        [&]() { form.BitBtn5Click(); });
    const double up = benchrun::medianMs(
        rounds,
        [&]() {
            clearSelection();
            // With about 1,000 rows in the shown class, row 500 has neighbours on both sides, so
            // it can move up and down in every round.
            list->setSelected(list->nodeAt(list->rootNodeCount() / 2), true);
        },
        [&]() { form.BitBtn8Click(); });
    const double down = benchrun::medianMs(
        rounds,
        [&]() {
            clearSelection();
            list->setSelected(list->nodeAt(list->rootNodeCount() / 2), true);
        },
        [&]() { form.BitBtn9Click(); });
    const double copy = benchrun::medianMs(
        std::min(rounds, 5),
        [&]() {
            clearSelection();
            // Selects rows 0, 5, …, 495, which needs at least 496 rows in the shown class.
            for (int i = 0; i < 100; ++i)
                list->setSelected(list->nodeAt(i * 5), true);
            // The popup menu is prepared first, as a right-click would. Then the copy takes the
            // action from SM2 at the filter's current index.
            form.TemeTreeGetPopupMenu(list->nodeAt(0));
        },
        [&]() { form.CopyTopicsClick(form.SM2->actions().at(form.RazrediFilter->currentIndex())); });

    std::printf("10,000 topics over 10 classes, median of %d rounds (ms)\n", rounds);
    std::printf("pick a class     %8.2f\n", pick);
    std::printf("add a topic      %8.2f\n", add);
    std::printf("delete a topic   %8.2f\n", del);
    std::printf("move up          %8.2f\n", up);
    std::printf("move down        %8.2f\n", down);
    std::printf("copy 100 topics  %8.2f\n", copy);
    Boxes::setRecording(false);
    form.setDataFolder(dir.path()); // the run's file stays in the temporary folder
    return 0;
}
