// A real print job through a real spooler: a private CUPS scheduler with a
// cups-pdf queue (scripts/print-queue.sh) turns the job into a PDF we read
// back. The spooler's conversion garbles non-ASCII text, so only ASCII
// words are compared here; exact text is checked on our own PDF output.
#include "platform/boxes.h"
#include "platform/fonts.h"
#include "platform/printerobject.h"
#include "platform/printsetup.h"
#include "printtestutil.h"

#include <QDeadlineTimer>
#include <QDir>
#include <QPageLayout>
#include <QPageSize>
#include <QPrinter>
#include <QRegularExpression>
#include <QtTest>

using namespace printtest;

class TestCupsPrint : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void threeTopicsOneJob();

private:
    // Skips, or fails where the print path must be proven (CI=true).
    bool unavailable(const QString &reason);
    QString lpstat(const QStringList &args) const;
    QList<int> jobIds() const;
    QString waitForPdf(int job) const;

    QString m_queue;
    QString m_out;
    bool m_ready = false;
};

bool TestCupsPrint::unavailable(const QString &reason)
{
    const QString why = QStringLiteral("no private CUPS queue: ") + reason;
    if (qEnvironmentVariable("CI") == QLatin1String("true")) {
        QTest::qFail(qPrintable(why), __FILE__, __LINE__);
        return true;
    }
    QTest::qSkip(qPrintable(why), __FILE__, __LINE__);
    return true;
}

void TestCupsPrint::initTestCase()
{
    installFontSubstitutions();
    QString server = qEnvironmentVariable("ZORVAN_CUPS_SERVER");
    m_queue = qEnvironmentVariable("ZORVAN_CUPS_QUEUE");
    m_out = qEnvironmentVariable("ZORVAN_CUPS_OUT");
    if (server.isEmpty() || m_queue.isEmpty() || m_out.isEmpty()) {
        // Start (or find) it ourselves.
        const QString script =
            QDir(QStringLiteral(ZORVAN_FIXTURES)).filePath(QStringLiteral("../../scripts/print-queue.sh"));
        QProcess process;
        process.start(QStringLiteral("/bin/sh"), {script});
        if (!process.waitForFinished(120000) || process.exitCode() != 0) {
            unavailable(QString::fromLocal8Bit(process.readAllStandardError()).trimmed());
            return;
        }
        // export NAME='value' lines
        for (const QByteArray &line : process.readAllStandardOutput().split('\n')) {
            QString text = QString::fromLocal8Bit(line).trimmed();
            if (text.startsWith(QLatin1String("export ")))
                text = text.mid(7);
            QString value = text.section(QLatin1Char('='), 1);
            if (value.size() >= 2 && value.startsWith(QLatin1Char('\'')) && value.endsWith(QLatin1Char('\'')))
                value = value.mid(1, value.size() - 2);
            if (text.startsWith(QLatin1String("ZORVAN_CUPS_SERVER=")))
                server = value;
            else if (text.startsWith(QLatin1String("ZORVAN_CUPS_QUEUE=")))
                m_queue = value;
            else if (text.startsWith(QLatin1String("ZORVAN_CUPS_OUT=")))
                m_out = value;
        }
    }
    // Before anything asks CUPS for printers: the client library reads it once.
    qputenv("CUPS_SERVER", server.toLocal8Bit());
    Printers::useSystemPrinters();
    const int index = Printers::names().indexOf(m_queue);
    if (index < 0) {
        unavailable(QStringLiteral("the queue %1 is not among the printers %2")
                        .arg(m_queue, Printers::names().join(QStringLiteral(", "))));
        return;
    }
    Printers::setIndex(index);
    Boxes::setRecording(true);
    m_ready = true;
}

QString TestCupsPrint::lpstat(const QStringList &args) const
{
    QProcess process;
    process.start(QStringLiteral("lpstat"), args);
    process.waitForFinished(30000);
    return QString::fromLocal8Bit(process.readAllStandardOutput());
}

QList<int> TestCupsPrint::jobIds() const
{
    QList<int> ids;
    const QRegularExpression id(QStringLiteral("^%1-(\\d+)\\s").arg(QRegularExpression::escape(m_queue)),
                                QRegularExpression::MultilineOption);
    for (auto it = id.globalMatch(
             lpstat({QStringLiteral("-W"), QStringLiteral("all"), QStringLiteral("-o"), m_queue}));
         it.hasNext();)
        ids.append(it.next().captured(1).toInt());
    return ids;
}

// Waits for the queue to empty, then for the job's file to be whole.
QString TestCupsPrint::waitForPdf(int job) const
{
    QDeadlineTimer deadline(120000);
    while (!lpstat({QStringLiteral("-W"), QStringLiteral("not-completed"), QStringLiteral("-o"), m_queue})
                .trimmed()
                .isEmpty()) {
        if (deadline.hasExpired())
            return QString();
        QTest::qWait(200);
    }
    const QString suffix = QStringLiteral("-job_%1.pdf").arg(job);
    while (!deadline.hasExpired()) {
        const QStringList files = QDir(m_out).entryList({QLatin1Char('*') + suffix}, QDir::Files);
        if (files.size() == 1) {
            const QString path = QDir(m_out).filePath(files.first());
            // Ghostscript may still be rewriting it.
            if (pdfPages(path) > 0)
                return path;
        }
        QTest::qWait(200);
    }
    return QString();
}

// Three topics, one job named "Mjesečni planovi", three A4 portrait pages in
// list order, even after the setup dialog chose landscape A3. A second press
// gives a second, identical job.
void TestCupsPrint::threeTopicsOneJob()
{
    if (!m_ready)
        QSKIP("no queue");
    Topics topics;
    for (const char *title : {"Alfa", "Beta", "Gama"})
        topics.add(topic(QString::fromLatin1(title)))->BrSati = "17";
    Source source;
    source.teacher = QStringLiteral("Ana Horvat");
    source.setup = true;
    PrinterSetupDialog::setHook([this](QPrinter &settings) {
        settings.setPageSize(QPageSize(QPageSize::A3));
        settings.setPageOrientation(QPageLayout::Landscape);
        return PrinterSetupDialog::Answer{true, m_queue};
    });
    TPrintForm form;
    form.setSource(&source);
    topics.fill(form.PrintList);

    QList<QList<Word>> jobs;
    for (int run = 0; run < 2; ++run) {
        const QList<int> before = jobIds();
        form.BitBtn2Click();
        QVERIFY2(Boxes::takeShown().isEmpty(), "the job was refused");
        QList<int> added = jobIds();
        for (int id : before)
            added.removeAll(id);
        QCOMPARE(added.size(), 1); // one job for all pages
        const QString pdf = waitForPdf(added.first());
        QVERIFY2(!pdf.isEmpty(),
                 qPrintable(QStringLiteral("no PDF for job %1 in %2").arg(added.first()).arg(m_out)));
        QVERIFY2(QFileInfo(pdf).fileName().startsWith(QStringLiteral("Mjesečni_planovi-job_")),
                 qPrintable(pdf));
        QCOMPARE(pdfPages(pdf), 3);

        QProcess info;
        info.start(QStringLiteral("pdfinfo"), {QStringLiteral("-f"), QStringLiteral("1"),
                                               QStringLiteral("-l"), QStringLiteral("3"), pdf});
        info.waitForFinished(30000);
        const QString sizes = QString::fromLocal8Bit(info.readAllStandardOutput());
        QCOMPARE(sizes.count(QStringLiteral("595 x 842 pts")), 3); // A4 portrait, every page

        const QList<Word> words = pdfWords(pdf);
        const QStringList titles{QStringLiteral("Alfa"), QStringLiteral("Beta"), QStringLiteral("Gama")};
        // The spooler re-embeds the fonts with other ascents, which moves
        // the tops of the word boxes by under a millimetre: rows are held to
        // that, distances between rows of one font exactly.
        for (int page = 1; page <= 3; ++page) {
            const Word *title = find(words, titles.at(page - 1), page);
            QVERIFY2(title, qPrintable(titles.at(page - 1)));
            QVERIFY(qAbs(title->mm.left() - 79) < 0.1 && qAbs(title->mm.top() - 68) < 1);
            const Word *label = find(words, QStringLiteral("teme:"), page);
            QVERIFY(label && qAbs(label->mm.right() - 74) < 0.1 &&
                    qAbs(label->mm.top() - title->mm.top()) < 0.1);
            const Word *month = find(words, QStringLiteral("Mjesec"), page);
            QVERIFY(month && qAbs(label->mm.top() - month->mm.top() - 20) < 0.1);
            const Word *hours = find(words, QStringLiteral("sati:"), page);
            QVERIFY(hours && qAbs(hours->mm.right() - 74) < 0.1 &&
                    qAbs(hours->mm.top() - label->mm.top() - 101) < 0.1);
            const Word *value = find(words, QStringLiteral("17"), page);
            QVERIFY(value && qAbs(value->mm.left() - 79) < 0.1 &&
                    qAbs(value->mm.top() - hours->mm.top()) < 0.1);
            const Word *teacher = find(words, QStringLiteral("Horvat"), page);
            QVERIFY(teacher && qAbs(teacher->mm.top() - 10) < 1);
        }
        jobs.append(words);
    }
    QCOMPARE(jobs.at(1).size(), jobs.at(0).size());
    for (qsizetype i = 0; i < jobs.at(0).size(); ++i) {
        QCOMPARE(jobs.at(1).at(i).text, jobs.at(0).at(i).text);
        QVERIFY(qAbs(jobs.at(1).at(i).mm.top() - jobs.at(0).at(i).mm.top()) < 0.01);
    }
    PrinterSetupDialog::setHook({});
}

QTEST_MAIN(TestCupsPrint)
#include "tst_cupsprint.moc"
