// Times spelling where it could make her wait: one keystroke in a field of
// 2,000 words (the list editor and the one-line title editor, spelling on
// and off), the suggestions of a misspelt word's menu, and the check of a
// whole plan of 10,000 topics (the scan alone, and in the window from the
// click to the list of words).
// Usage: bench_spelling [rounds]

#include "benchrun.h"
#include "data/plancheck.h"
#include "main/main.h"
#include "main/spellcheckwindow.h"
#include "main/spelling.h"
#include "plangenerator.h"
#include "platform/nodelist.h"
#include "platform/speller.h"

#include <QApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPromise>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <QTreeWidget>

#include <algorithm>
#include <cstdio>
#include <ctime>
#include <vector>

namespace {

// Words a teacher writes, some typed without their marks, so a good part
// of them is marked.
const QStringList kWords = {
    QStringLiteral("učenici"),  QStringLiteral("ucenici"),   QStringLiteral("promatraju"),
    QStringLiteral("promjene"), QStringLiteral("u"),         QStringLiteral("prirodi"),
    QStringLiteral("i"),        QStringLiteral("opisuju"),   QStringLiteral("skola"),
    QStringLiteral("škola"),    QStringLiteral("zavičaj"),   QStringLiteral("zavicaj"),
    QStringLiteral("crtaju"),   QStringLiteral("plan"),      QStringLiteral("mjesta"),
    QStringLiteral("razgovor"), QStringLiteral("o"),         QStringLiteral("drustvo"),
    QStringLiteral("rad"),      QStringLiteral("skupinama"), QStringLiteral("četvrtak"),
    QStringLiteral("cetvrtak"), QStringLiteral("godišnja"),  QStringLiteral("doba"),
};

QString words(int count, QRandomGenerator &rng)
{
    QStringList out;
    for (int i = 0; i < count; ++i)
        out << kWords.at(rng.bounded(int(kWords.size())));
    return out.join(u' ');
}

// A word of letters no dictionary holds, different for every seed.
QString madeUpWord(QRandomGenerator &rng)
{
    static const QString letters = QStringLiteral("abcdefghijklmnoprstuvz");
    QString word;
    for (int i = 0; i < 8; ++i)
        word += letters.at(rng.bounded(int(letters.size())));
    return word;
}

bool waitFor(const std::function<bool()> &done)
{
    QElapsedTimer timer;
    timer.start();
    while (!done()) {
        if (timer.elapsed() > 60000)
            return false;
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
    }
    return true;
}

// The main thread's own CPU time: on a machine busy with other work the
// wall clock also counts the time the thread waited for a core.
double threadMs()
{
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return double(t.tv_sec) * 1e3 + double(t.tv_nsec) / 1e6;
}

struct Times
{
    double wall;
    double cpu;
};

Times medianTimes(int rounds, const std::function<void()> &op)
{
    std::vector<double> walls;
    std::vector<double> cpus;
    for (int i = 0; i < rounds; ++i) {
        QCoreApplication::processEvents();
        QElapsedTimer timer;
        timer.start();
        const double cpu = threadMs();
        op();
        QCoreApplication::processEvents();
        cpus.push_back(threadMs() - cpu);
        walls.push_back(double(timer.nsecsElapsed()) / 1e6);
    }
    std::sort(walls.begin(), walls.end());
    std::sort(cpus.begin(), cpus.end());
    return {walls[walls.size() / 2], cpus[cpus.size() / 2]};
}

void key(QWidget *editor, char letter)
{
    QKeyEvent press(QEvent::KeyPress, Qt::Key_A + (letter - 'a'), Qt::NoModifier, QString(QChar(letter)));
    QKeyEvent release(QEvent::KeyRelease, Qt::Key_A + (letter - 'a'), Qt::NoModifier, QString(QChar(letter)));
    QCoreApplication::sendEvent(editor, &press);
    QCoreApplication::sendEvent(editor, &release);
}

} // namespace

int main(int argc, char *argv[])
{
    benchrun::useOffscreen();
    QApplication app(argc, argv);
    const int rounds = benchrun::prepare(argc, argv, 21);
    Speller *speller = Speller::instance();
    if (!waitFor([speller]() { return !speller->isLoading(); }) || !speller->hasDictionary()) {
        std::fprintf(stderr, "no Croatian dictionary (hunspell-hr)\n");
        return 1;
    }

    // A plan of 10,000 topics; one in ten has a made-up word, every topic
    // a line of words, some misspelt.
    QRandomGenerator rng(2007);
    plangenerator::Plan plan = plangenerator::makePlan(10000);
    for (int i = 0; i < plan.teme.count(); ++i) {
        tema *t = plan.teme.at(i);
        QString line = words(8, rng);
        if (i % 10 == 0)
            line += u' ' + madeUpWord(rng);
        t->Aktivnosti.append(plangenerator::cp(line));
    }
    // The first topic holds the long texts the keystrokes go into.
    const QString longText = words(2000, rng);
    plan.teme.at(0)->Naziv = plangenerator::cp(longText);
    plan.teme.at(0)->Aktivnosti.setText(plangenerator::cp(longText));
    QTemporaryDir dir;
    if (!plangenerator::writePlan(dir.filePath(QStringLiteral("data.xml")), plan))
        return 1;

    TMainForm form;
    form.setDataFolder(dir.path());
    form.show();
    QApplication::setActiveWindow(&form);
    QCoreApplication::processEvents();
    // The grid shows the first topic.
    const QByteArray firstClass = form.Teme->at(0)->Razred;
    form.ShowTopics(firstClass, {form.Teme->at(0)});
    QCoreApplication::processEvents();

    std::printf("spelling, median of %d rounds (ms)\n", rounds);
    int marked = 0;
    const double marking =
        benchrun::medianMs(rounds, [&]() { marked = int(Spelling::marks(longText).size()); });
    std::printf("marking 2,000 words (%d marked): %.2f\n", marked, marking);
    for (const auto &[row, name] : {std::pair{6, "list editor (Aktivnosti)"}, std::pair{2, "title editor"}}) {
        for (const bool on : {true, false}) {
            speller->setEnabled(on);
            form.TemaTree->cancelEdit();
            form.TemaTree->editNode(form.TemaTree->nodeAt(row), 1);
            QCoreApplication::processEvents();
            QWidget *editor = QApplication::focusWidget();
            if (auto *line = qobject_cast<QLineEdit *>(editor))
                line->end(false);
            if (auto *plain = qobject_cast<QPlainTextEdit *>(editor))
                plain->moveCursor(QTextCursor::End);
            // A letter typed at the end, then one in the middle of the text:
            // the text marked again and the editor painted.
            const Times atEnd = medianTimes(rounds, [&]() {
                key(editor, 'a');
                editor->repaint();
            });
            if (auto *line = qobject_cast<QLineEdit *>(editor))
                line->setCursorPosition(int(line->text().size() / 2));
            if (auto *plain = qobject_cast<QPlainTextEdit *>(editor)) {
                QTextCursor c = plain->textCursor();
                c.setPosition(plain->document()->characterCount() / 2);
                plain->setTextCursor(c);
            }
            const Times inMiddle = medianTimes(rounds, [&]() {
                key(editor, 'a');
                editor->repaint();
            });
            std::printf("keystroke, 2,000 words, %-26s spelling %-3s  end %6.2f (cpu %5.2f)  middle %6.2f "
                        "(cpu %5.2f)\n",
                        name, on ? "on" : "off", atEnd.wall, atEnd.cpu, inMiddle.wall, inMiddle.cpu);
        }
    }
    form.TemaTree->cancelEdit();
    speller->setEnabled(true);

    // What a misspelt word's menu waits for (the first time for the word).
    for (const char *word : {"skola", "ucenici", "cetvrtak", "matematke"}) {
        QElapsedTimer timer;
        timer.start();
        const QStringList offered = Spelling::suggestions(speller->lookup(), QString::fromUtf8(word));
        std::printf("menu suggestions for %-10s %7.1f ms  (%s)\n", word, double(timer.nsecsElapsed()) / 1e6,
                    qPrintable(offered.join(QStringLiteral(", "))));
    }

    // The whole plan: the scan alone, then from the click to the list.
    QList<TopicTexts> texts;
    for (const tema *t : *form.Teme)
        texts.append(topicTexts(*t));
    const SpellLookup lookup = speller->lookup();
    int found = 0;
    int occurrences = 0;
    const double scan = benchrun::medianMs(qMax(3, rounds / 4), [&]() {
        QPromise<PlanSpellResult> promise;
        promise.start();
        scanTopics(promise, texts, [&lookup](const QString &w) { return lookup.isKnown(w); });
        promise.finish();
        const PlanSpellResult result = promise.future().result();
        found = int(result.words.size());
        occurrences = result.occurrences;
    });
    std::printf("whole plan, 10,000 topics: scan %8.1f ms  (%d unknown words, %d times)\n", scan, found,
                occurrences);
    const double window = benchrun::medianMs(qMax(3, rounds / 4), [&]() {
        form.CheckSpelling({});
        waitFor([&form]() { return !form.PravopisProzor->isRunning(); });
    });
    std::printf("whole plan, 10,000 topics: click to list %8.1f ms  (%d words listed)\n", window,
                form.PravopisProzor->Rijeci->topLevelItemCount());
    Boxes::setRecording(false);
    return 0;
}
