// Times carrying 10 classes of 1,000 topics each into the next school year,
// and taking topics from a plan file of that size: the step over the records,
// the same step in the window with the views brought up to date, and the
// dialogs as the user ticks and types.
// Usage: bench_schoolyear [rounds]

#include "benchrun.h"
#include "data/datafile.h"
#include "data/planimport.h"
#include "data/planversions.h"
#include "data/schoolyear.h"
#include "main/carryoverdialog.h"
#include "main/importdialog.h"
#include "main/main.h"
#include "plangenerator.h"
#include "platform/boxes.h"

#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QLineEdit>
#include <QTemporaryDir>
#include <QTreeWidget>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <memory>
#include <vector>

namespace {

constexpr int kClasses = 10;
constexpr int kPerClass = 1000;

// Generated plans, the topics dealt out over ten classes "1.a" to "10.a".
QByteArray planBytes()
{
    plangenerator::Plan plan = plangenerator::makePlan(kClasses * kPerClass);
    plan.razredi.clear();
    for (int c = 0; c < kClasses; ++c)
        plan.razredi.append(std::make_unique<razred>(razred{QByteArray::number(c + 1) + ".a"}));
    for (qsizetype i = 0; i < plan.teme.count(); ++i)
        plan.teme.at(i)->Razred = plan.razredi.at(i % kClasses)->Naziv;
    return serializeDataFile(plangenerator::snapshotOf(plan));
}

QList<ClassCarry> everyClass(const RazredList &razredi)
{
    QList<ClassCarry> out;
    for (const razred *r : razredi)
        out << ClassCarry{r->Naziv, nextGradeName(r->Naziv)};
    return out;
}

} // namespace

int main(int argc, char *argv[])
{
    benchrun::useOffscreen();
    QApplication app(argc, argv);
    const int rounds = benchrun::prepare(argc, argv, 9);

    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("data.xml"));
    const QByteArray bytes = planBytes();
    {
        QFile file(path);
        if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size())
            return 1;
    }

    // The step over the records alone, on a fresh read each round.
    RazredList razredi;
    TemaList teme;
    const double step = benchrun::medianMs(
        rounds,
        [&]() {
            DataFileContent content = parseDataFile(bytes);
            razredi.clear();
            teme.clear();
            for (auto &r : content.razredi)
                razredi.append(std::move(r));
            for (auto &t : content.teme)
                teme.append(std::move(t));
        },
        [&]() { applyCopyPlan(razredi, teme, carryOverPlan(teme, everyClass(razredi))); });

    // The same in a window that has just read the file: the class list, the
    // selector and the topic list follow.
    std::unique_ptr<TMainForm> form;
    QTemporaryDir scratch; // where each round's window writes, so the next reads the same file
    const double window = benchrun::medianMs(
        rounds,
        [&]() {
            if (form)
                form->setDataFolder(scratch.path());
            form = std::make_unique<TMainForm>();
            form->setDataFolder(dir.path());
            form->show();
        },
        [&]() {
            form->ApplyTopicCopies(carryOverPlan(*form->Teme, everyClass(*form->Razredi)),
                                   ValueSource::ThisPlan, VersionReason::NewSchoolYear);
        });
    form->setDataFolder(scratch.path());
    form.reset();

    // The dialog over 10,000 topics: opening it, ticking a class, one
    // keystroke in the target box (each brings the summary along).
    RazredList readRazredi;
    TemaList readTeme;
    {
        DataFileContent content = parseDataFile(bytes);
        for (auto &r : content.razredi)
            readRazredi.append(std::move(r));
        for (auto &t : content.teme)
            readTeme.append(std::move(t));
    }
    std::unique_ptr<CarryOverDialog> carry;
    const double carryOpen = benchrun::medianMs(
        rounds, [&]() { carry.reset(); },
        [&]() {
            carry = std::make_unique<CarryOverDialog>(readRazredi, readTeme, nullptr);
            carry->show();
        });
    int row = 0;
    const double carryTick = benchrun::medianMs(
        rounds, [&]() { carry->Classes->setCurrentItem(carry->Classes->topLevelItem(row++ % kClasses)); },
        [&]() {
            QTreeWidgetItem *item = carry->Classes->currentItem();
            item->setCheckState(0, item->checkState(0) == Qt::Checked ? Qt::Unchecked : Qt::Checked);
        });
    const double carryKey = benchrun::medianMs(
        rounds, []() {}, [&]() { carry->Target->lineEdit()->insert(QStringLiteral("x")); });
    carry.reset();

    // Taking topics from a file of that size: reading it and opening the
    // dialog, then ticking a class of 1,000 topics.
    std::unique_ptr<ImportDialog> import;
    const double importOpen = benchrun::medianMs(
        rounds, [&]() { import.reset(); },
        [&]() {
            PlanFileRead read = readPlanFile(path);
            import =
                std::make_unique<ImportDialog>(path, std::move(read.content), readRazredi, readTeme, nullptr);
            import->show();
        });
    const double importTick = benchrun::medianMs(
        rounds, [&]() { import->Topics->setCurrentItem(import->Topics->topLevelItem(row++ % kClasses)); },
        [&]() {
            QTreeWidgetItem *item = import->Topics->currentItem();
            item->setCheckState(0, item->checkState(0) == Qt::Checked ? Qt::Unchecked : Qt::Checked);
        });
    import.reset();

    std::printf("%d classes x %d topics, median of %d rounds (ms)\n", kClasses, kPerClass, rounds);
    std::printf("carry over, records only          %8.2f\n", step);
    std::printf("carry over in the window          %8.2f\n", window);
    std::printf("carry-over dialog: open           %8.2f\n", carryOpen);
    std::printf("carry-over dialog: tick a class   %8.2f\n", carryTick);
    std::printf("carry-over dialog: one keystroke  %8.2f\n", carryKey);
    std::printf("import: read the file, open       %8.2f\n", importOpen);
    std::printf("import: tick a class of 1,000     %8.2f\n", importTick);
    Boxes::setRecording(false);
    return 0;
}
