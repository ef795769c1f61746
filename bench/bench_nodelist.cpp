// Timings of the list operations the windows lean on, on a shown list.
// Each figure is the median of many runs, first for the call alone, then for
// the call plus the layout and painting that follow it.
#include "platform/nodelist.h"

#include <QApplication>
#include <QElapsedTimer>

#include <algorithm>
#include <cstdio>
#include <functional>

namespace {

// Sorts the copy and takes the element at size/2, which is the upper middle for an even count: of
// 50 runs, index 25. Nanoseconds become microseconds.
double medianMicros(QList<qint64> nanos)
{
    std::sort(nanos.begin(), nanos.end());
    return nanos[nanos.size() / 2] / 1000.0;
}

// `prepare` runs untimed before each run; `op` is timed, then the events it
// left behind.
void measure(const char *name, int runs, const std::function<void()> &prepare,
             const std::function<void()> &op)
{
    QList<qint64> alone, withLayout;
    for (int i = 0; i < runs; ++i) {
        prepare();
        // Events left behind by prepare are handled before the clock starts, so they are not
        // charged to op.
        QCoreApplication::processEvents();
        QElapsedTimer timer;
        timer.start();
        op();
        // The call's own time is read before events are processed. The same timer then runs on, so
        // withLayout is the call plus the layout and painting it caused.
        const qint64 call = timer.nsecsElapsed();
        QCoreApplication::processEvents();
        withLayout.append(timer.nsecsElapsed());
        alone.append(call);
    }
    std::printf("%-46s %9.1f us %12.1f us\n", name, medianMicros(alone), medianMicros(withLayout));
}

void fill(NodeList &list, int rows, bool bracket)
{
    // With bracket set, the additions are wrapped in beginUpdate and endUpdate; without it each
    // addChild stands alone, which is what the one-by-one figures compare.
    if (bracket)
        list.beginUpdate();
    for (int i = 0; i < rows; ++i)
        list.addChild({i, nullptr});
    if (bracket)
        list.endUpdate();
}

} // namespace

int main(int argc, char **argv)
{
    // Offscreen is chosen only when the environment names no platform, so a run can still ask for
    // another one.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);

    NodeList list;
    NodeColumn column;
    column.caption = QStringLiteral("Naziv");
    column.width = 180;
    list.setColumns({column});
    list.setLastColumnFills(true);
    list.setMultiSelect(true);
    // Each row shows its tag as text, and OnInitNode sets the tag to the row's index.
    // OnFocusChanged only counts, for the line printed at the end.
    list.OnGetText = [&list](Node node, int, QString &text) {
        text = QString::number(list.nodeData(node)->tag);
    };
    int focusChanges = 0;
    list.OnFocusChanged = [&focusChanges](Node, int) { ++focusChanges; };
    list.OnInitNode = [&list](Node node) { list.nodeData(node)->tag = list.indexOf(node); };
    list.resize(200, 400);
    list.show();

    std::printf("%-46s %12s %15s\n", "operation (median)", "call", "call+layout");
    // refill is the untimed reset the prepares use to bring the list to a given number of rows.
    const auto refill = [&](int rows) {
        list.clear();
        fill(list, rows, true);
    };

    measure(
        "clear + add 1,000 rows (bracketed)", 50, [&] { refill(1000); },
        [&] {
            list.clear();
            fill(list, 1000, true);
        });
    measure(
        "clear + add 1,000 rows (one by one)", 50, [&] { refill(1000); },
        [&] {
            list.clear();
            fill(list, 1000, false);
        });
    measure(
        "clear 10,000 + add 1,000 rows (bracketed)", 20, [&] { refill(10000); },
        [&] {
            list.clear();
            fill(list, 1000, true);
        });
    measure(
        "delete 1 row of 10,000 (focused, 100 selected)", 50,
        [&] {
            // The list is rebuilt with every hundredth row selected only when its count is off.
            // The first run therefore deletes row 5000, which is one of the selected rows.
            if (list.rootNodeCount() != 10000) {
                refill(10000);
                for (int i = 0; i < 10000; i += 100)
                    list.setSelected(list.nodeAt(i), true);
            }
            list.setFocusedNode(list.nodeAt(5000));
        },
        [&] {
            list.deleteNode(list.nodeAt(5000));
            // The empty row added at the end brings the count back to 10,000, so later prepares
            // skip the rebuild.
            list.addChild({}); // keeps the count for the next run
        });
    // Here each run removes one row for good, so the 50 runs leave 9,950.
    measure(
        "delete 1 row of 10,000 (no re-add)", 50, [&] { list.setFocusedNode(list.nodeAt(5000)); },
        [&] { list.deleteNode(list.nodeAt(5000)); });
    measure(
        "exchange two rows' Items among 10,000", 200, [] {},
        [&] {
            const Node a = list.nodeAt(4000), b = list.nodeAt(4001);
            std::swap(list.nodeData(a)->Item, list.nodeData(b)->Item);
            list.invalidateNode(a);
            list.invalidateNode(b);
        });
    // The prepare deletes row 10 untimed on each run, so the list drops by another 200 rows to
    // 9,750 and each indexOf follows a change.
    measure(
        "indexOf of the last row after a delete", 200, [&] { list.deleteNode(list.nodeAt(10)); },
        [&] { (void)list.indexOf(list.lastNode()); });
    measure(
        "selectedNodes with 5,000 of 10,000 selected", 20,
        [&] {
            // Every second row of a fresh 10,000 is selected, 5,000 in all, and this happens only
            // while fewer than that are selected.
            if (list.selectedCount() < 5000) {
                refill(10000);
                for (int i = 0; i < 10000; i += 2)
                    list.setSelected(list.nodeAt(i), true);
            }
        },
        [&] { (void)list.selectedNodes(); });
    measure(
        "reinit 1,000 rows", 50,
        [&] {
            // Coming from 9,750 rows, the first prepare rebuilds 1,000 rows; later runs keep them.
            if (list.rootNodeCount() != 1000)
                refill(1000);
        },
        [&] { list.reinitNodes(); });
    // The count covers every measure, prepares included, since the handler is never disconnected.
    std::printf("(%d focus notifications)\n", focusChanges);
    return 0;
}
