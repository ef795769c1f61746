// Times showing many chosen rows again: undo and redo bring back the rows
// that were selected, and "Traži" and the hours overview show their topics
// selected in the topic list. 16,000 topics in one class; the rows all
// selected (one run) and every other one (8,000 runs). One frame is 16 ms.
// Usage: bench_reselect [rounds]

#include "benchrun.h"
#include "main/main.h"
#include "plangenerator.h"
#include "platform/nodelist.h"

#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QTemporaryDir>

#include <cstdio>

namespace {

constexpr int kTopics = 16000;

QList<Node> rowsOf(NodeList *list, int step)
{
    QList<Node> rows;
    for (int i = 0; i < list->rootNodeCount(); i += step)
        rows.append(list->nodeAt(i));
    return rows;
}

} // namespace

int main(int argc, char *argv[])
{
    benchrun::useOffscreen();
    QApplication app(argc, argv);
    const int rounds = benchrun::prepare(argc, argv, 5, {QStringLiteral("Ured")}, 0);

    QTemporaryDir dir;
    plangenerator::Plan plan = plangenerator::makePlan(kTopics);
    for (tema *t : plan.teme)
        t->Razred = plan.razredi.at(0)->Naziv;
    if (!plangenerator::writePlan(QDir(dir.path()).filePath(QStringLiteral("data.xml")), plan))
        return 1;

    TMainForm form;
    form.setDataFolder(dir.path());
    form.show();
    QCoreApplication::processEvents();
    NodeList *list = form.TemeTree;
    const QByteArray shownClass = form.Razredi->at(0)->Naziv;
    form.RazrediFilter->setCurrentIndex(0);
    form.RazrediFilterSelect();

    std::printf("%d topics in one class, median of %d rounds (ms)\n", kTopics, rounds);
    for (const int step : {1, 2}) {
        const char *what = step == 1 ? "all rows selected" : "every other row selected";
        // A topic added while the rows are selected; its undo selects them again.
        list->clearSelection();
        list->selectNodes(rowsOf(list, step));
        form.BitBtn4Click();
        const double undo = benchrun::medianMs(
            rounds, [&]() { form.RedoClick(); }, [&]() { form.UndoClick(); });
        form.RedoClick();
        form.UndoClick();
        std::printf("undo, %-26s %8.2f\n", what, undo);

        QList<const tema *> topics;
        for (int i = 0; i < list->rootNodeCount(); i += step)
            topics.append(static_cast<const tema *>(list->nodeData(list->nodeAt(i))->Item));
        const double show = benchrun::medianMs(rounds, [&]() { form.ShowTopics(shownClass, topics); });
        std::printf("show topics, %-19s %8.2f\n", what, show);
    }
    form.setDataFolder(dir.path());
    return 0;
}
