// Real print jobs through a real spooler: a private CUPS scheduler with
// cups-pdf queues (scripts/print-queue.sh) turns each job into a PDF we read
// back, or refuses it, or keeps it. The spooler's conversion garbles
// non-ASCII text, so only ASCII words are compared here; exact text is
// checked on our own PDF output.
#include "platform/boxes.h"
#include "platform/fonts.h"
#include "platform/preview.h"
#include "platform/printerobject.h"
#include "platform/printsetup.h"
#include "platform/thumbnail.h"
#include "print/hourspage.h"
#include "printtestutil.h"

#include <QComboBox>
#include <QDeadlineTimer>
#include <QDir>
#include <QPageLayout>
#include <QPageSize>
#include <QPrintDialog>
#include <QPrintEngine>
#include <QPrinter>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTimer>
#include <QtTest>

#include <cups/cups.h>

using namespace printtest;

class TestCupsPrint : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanupTestCase();
    void threeTopicsOneJob();
    void settingsReachTheJob();
    void refusedJobs_data();
    void refusedJobs();
    void stoppedQueueKeepsTheJob();
    void samePageEverywhere();
    void longTopicThroughTheQueue();
    void hoursOverviewOnLandscapePages();
    void setupDialogOpensOnA4_data();
    void setupDialogOpensOnA4();

private:
    // Skips, or fails where the print path must be proven (CI=true).
    bool unavailable(const QString &reason);
    QString lpstat(const QStringList &args) const;
    QList<int> jobIds(const QString &queue) const;
    // The job the last press added to `queue`, or 0 when it added none or more.
    int newJob(const QString &queue, const QList<int> &before) const;
    QString waitForPdf(const QString &queue, int job) const;
    // The spooler's own record of a job: attribute name to value.
    static QMap<QString, QString> jobAttributes(int job);
    // The document of a job as the spooler holds it, written to `file`.
    static bool jobDocument(int job, const QString &file);
    bool useQueue(const QString &queue);

    QString m_queue;
    QString m_out;
    bool m_started = false; // this test started the scheduler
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
    // Started or found running, with every queue in the state the tests
    // expect (a queue deleted by an earlier run is added again).
    const QString script =
        QDir(QStringLiteral(ZORVAN_FIXTURES)).filePath(QStringLiteral("../../scripts/print-queue.sh"));
    QProcess process;
    process.start(QStringLiteral("/bin/sh"), {script});
    if (!process.waitForFinished(120000) || process.exitCode() != 0) {
        unavailable(QString::fromLocal8Bit(process.readAllStandardError()).trimmed());
        return;
    }
    QString server;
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
        else if (text.startsWith(QLatin1String("ZORVAN_CUPS_STARTED=")))
            m_started = value == QLatin1String("1");
    }
    // Before anything asks CUPS for printers: the client library reads it once.
    qputenv("CUPS_SERVER", server.toLocal8Bit());
    Printers::useSystemPrinters();
    for (const QString &queue :
         {m_queue, m_queue + QStringLiteral("Reject"), m_queue + QStringLiteral("Stopped"),
          m_queue + QStringLiteral("Gone"), m_queue + QStringLiteral("Letter")}) {
        if (!Printers::names().contains(queue)) {
            unavailable(QStringLiteral("the queue %1 is not among the printers %2")
                            .arg(queue, Printers::names().join(QStringLiteral(", "))));
            return;
        }
    }
    Boxes::setRecording(true);
    m_ready = true;
}

void TestCupsPrint::init()
{
    if (!m_ready)
        QSKIP("no queue");
    useQueue(m_queue);
    PrinterSetupDialog::setHook({});
    Boxes::takeShown();
}

// Stops the scheduler only when this test started it.
void TestCupsPrint::cleanupTestCase()
{
    PrinterSetupDialog::setHook({});
    if (!m_started)
        return;
    const QString script =
        QDir(QStringLiteral(ZORVAN_FIXTURES)).filePath(QStringLiteral("../../scripts/print-queue.sh"));
    QCOMPARE(QProcess::execute(QStringLiteral("/bin/sh"), {script, QStringLiteral("stop")}), 0);
}

bool TestCupsPrint::useQueue(const QString &queue)
{
    const int index = Printers::names().indexOf(queue);
    Printers::setIndex(index);
    return index >= 0;
}

QString TestCupsPrint::lpstat(const QStringList &args) const
{
    QProcess process;
    process.start(QStringLiteral("lpstat"), args);
    process.waitForFinished(30000);
    return QString::fromLocal8Bit(process.readAllStandardOutput());
}

QList<int> TestCupsPrint::jobIds(const QString &queue) const
{
    QList<int> ids;
    const QRegularExpression id(QStringLiteral("^%1-(\\d+)\\s").arg(QRegularExpression::escape(queue)),
                                QRegularExpression::MultilineOption);
    for (auto it = id.globalMatch(
             lpstat({QStringLiteral("-W"), QStringLiteral("all"), QStringLiteral("-o"), queue}));
         it.hasNext();)
        ids.append(it.next().captured(1).toInt());
    return ids;
}

int TestCupsPrint::newJob(const QString &queue, const QList<int> &before) const
{
    QList<int> added = jobIds(queue);
    for (int id : before)
        added.removeAll(id);
    return added.size() == 1 ? added.first() : 0;
}

// Waits for the queue to empty, then for the job's file to be whole.
QString TestCupsPrint::waitForPdf(const QString &queue, int job) const
{
    QDeadlineTimer deadline(120000);
    while (!lpstat({QStringLiteral("-W"), QStringLiteral("not-completed"), QStringLiteral("-o"), queue})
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

QMap<QString, QString> TestCupsPrint::jobAttributes(int job)
{
    QMap<QString, QString> attributes;
    ipp_t *request = ippNewRequest(IPP_OP_GET_JOB_ATTRIBUTES);
    char uri[HTTP_MAX_URI];
    httpAssembleURIf(HTTP_URI_CODING_ALL, uri, sizeof(uri), "ipp", nullptr, "localhost", 0, "/jobs/%d", job);
    ippAddString(request, IPP_TAG_OPERATION, IPP_TAG_URI, "job-uri", nullptr, uri);
    ippAddString(request, IPP_TAG_OPERATION, IPP_TAG_NAME, "requesting-user-name", nullptr, cupsUser());
    ipp_t *response = cupsDoRequest(CUPS_HTTP_DEFAULT, request, "/");
    for (ipp_attribute_t *a = ippFirstAttribute(response); a; a = ippNextAttribute(response)) {
        if (!ippGetName(a))
            continue;
        char value[1024];
        ippAttributeString(a, value, sizeof(value));
        attributes.insert(QString::fromUtf8(ippGetName(a)), QString::fromUtf8(value));
    }
    ippDelete(response);
    return attributes;
}

bool TestCupsPrint::jobDocument(int job, const QString &file)
{
    QFile out(file);
    if (!out.open(QIODevice::WriteOnly))
        return false;
    ipp_t *request = ippNewRequest(IPP_OP_CUPS_GET_DOCUMENT);
    char uri[HTTP_MAX_URI];
    httpAssembleURIf(HTTP_URI_CODING_ALL, uri, sizeof(uri), "ipp", nullptr, "localhost", 0, "/jobs/%d", job);
    ippAddString(request, IPP_TAG_OPERATION, IPP_TAG_URI, "job-uri", nullptr, uri);
    ippAddInteger(request, IPP_TAG_OPERATION, IPP_TAG_INTEGER, "document-number", 1);
    ippAddString(request, IPP_TAG_OPERATION, IPP_TAG_NAME, "requesting-user-name", nullptr, cupsUser());
    ippDelete(cupsDoIORequest(CUPS_HTTP_DEFAULT, request, "/", -1, out.handle()));
    out.close();
    return cupsLastError() <= IPP_STATUS_OK_CONFLICTING && out.size() > 0;
}

// Three topics, one job named "Mjesečni planovi", three A4 portrait pages in
// list order, even after the setup dialog chose landscape A3. A second press
// gives a second, identical job.
void TestCupsPrint::threeTopicsOneJob()
{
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
        const QList<int> before = jobIds(m_queue);
        form.BitBtn2Click();
        QVERIFY2(Boxes::takeShown().isEmpty(), "the job was refused");
        const int job = newJob(m_queue, before);
        QVERIFY(job > 0); // one job for all pages
        const QString pdf = waitForPdf(m_queue, job);
        QVERIFY2(!pdf.isEmpty(), qPrintable(QStringLiteral("no PDF for job %1 in %2").arg(job).arg(m_out)));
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
}

// What the setup dialog chose reaches the spooler with the job, as the
// toolkit's own print engine would pass it; the paper stays A4 whatever was
// chosen there.
void TestCupsPrint::settingsReachTheJob()
{
    Topics topics;
    topics.add(topic(QStringLiteral("Alfa")));
    Source source;
    source.setup = true;
    PrinterSetupDialog::setHook([this](QPrinter &settings) {
        settings.setCopyCount(2);
        settings.setCollateCopies(true);
        settings.setPageSize(QPageSize(QPageSize::Letter));
        // Where the dialog's job options page leaves what it collects.
        settings.printEngine()->setProperty(QPrintEngine::PrintEnginePropertyKey(0xfe00),
                                            QStringList{QStringLiteral("job-priority"), QStringLiteral("70"),
                                                        QStringLiteral("media"), QStringLiteral("Letter")});
        return PrinterSetupDialog::Answer{true, m_queue};
    });
    TPrintForm form;
    form.setSource(&source);
    topics.fill(form.PrintList);

    const QList<int> before = jobIds(m_queue);
    form.BitBtn2Click();
    QVERIFY(Boxes::takeShown().isEmpty());
    const int job = newJob(m_queue, before);
    QVERIFY(job > 0);
    const QMap<QString, QString> attributes = jobAttributes(job);
    QCOMPARE(attributes.value(QStringLiteral("job-name")), QStringLiteral("Mjesečni planovi"));
    QCOMPARE(attributes.value(QStringLiteral("copies")), QStringLiteral("2"));
    QCOMPARE(attributes.value(QStringLiteral("Collate")).toLower(), QStringLiteral("true"));
    QCOMPARE(attributes.value(QStringLiteral("job-priority")), QStringLiteral("70"));
    QCOMPARE(attributes.value(QStringLiteral("sides")), QStringLiteral("one-sided"));
    QVERIFY2(attributes.value(QStringLiteral("media")).contains(QStringLiteral("a4"), Qt::CaseInsensitive),
             qPrintable(attributes.value(QStringLiteral("media"))));
    QVERIFY(!waitForPdf(m_queue, job).isEmpty());
}

void TestCupsPrint::refusedJobs_data()
{
    QTest::addColumn<QString>("queue");
    QTest::addColumn<bool>("deleteWhilePrinting");
    QTest::addColumn<QString>("meaning");
    QTest::newRow("rejecting queue") << "Reject" << false << "Pisač trenutačno ne prima poslove";
    QTest::newRow("queue deleted while the pages are drawn")
        << "Gone" << true << "Sustav za ispis ne poznaje taj pisač";
}

// The spooler's refusal reaches the user, naming the printer and what the
// refusal means, in Croatian; nothing is printed and the window can print
// again.
void TestCupsPrint::refusedJobs()
{
    QFETCH(QString, queue);
    QFETCH(bool, deleteWhilePrinting);
    QFETCH(QString, meaning);
    queue.prepend(m_queue);
    QVERIFY(useQueue(queue));
    Topics topics;
    for (const char *title : {"Alfa", "Beta"})
        topics.add(topic(QString::fromLatin1(title)));
    TPrintForm form;
    topics.fill(form.PrintList);
    PrintPreview *pp1 = form.findChild<PrintPreview *>(QStringLiteral("PP1"));

    const QList<int> before = jobIds(queue);
    bool deleted = false;
    if (deleteWhilePrinting) {
        // Runs between two pages, while the window takes events.
        QTimer::singleShot(0, &form, [&] {
            deleted = pp1->state() == PrintPreview::State::Printing &&
                      QProcess::execute(QStringLiteral("lpadmin"), {QStringLiteral("-x"), queue}) == 0;
        });
    }
    form.BitBtn2Click();

    const QList<Boxes::Shown> shown = Boxes::takeShown();
    QCOMPARE(shown.size(), 1);
    QCOMPARE(shown.first().kind, Boxes::Shown::Error);
    const QString text = shown.first().text;
    QVERIFY2(text.startsWith(QStringLiteral("Pisač „%1“ nije prihvatio ispis, pa ništa nije ispisano.\n\n%2")
                                 .arg(queue, meaning)),
             qPrintable(text));
    // No English left in it.
    QVERIFY2(!text.contains(QStringLiteral("Sustav za ispis javlja")), qPrintable(text));
    QCOMPARE(pp1->state(), PrintPreview::State::Ready);
    QVERIFY(!pp1->directPrint());
    if (deleteWhilePrinting) {
        QVERIFY(deleted);
    } else {
        QCOMPARE(jobIds(queue), before); // the spooler made no job
        form.BitBtn2Click();             // and the next press is answered the same way
        QCOMPARE(Boxes::takeShown().size(), 1);
    }
}

// A stopped queue takes the job and keeps it until it starts again: that is
// not an error, and no box says otherwise.
void TestCupsPrint::stoppedQueueKeepsTheJob()
{
    const QString queue = m_queue + QStringLiteral("Stopped");
    QVERIFY(useQueue(queue));
    Topics topics;
    topics.add(topic(QStringLiteral("Alfa")));
    TPrintForm form;
    topics.fill(form.PrintList);

    const QList<int> before = jobIds(queue);
    form.BitBtn2Click();
    QVERIFY(Boxes::takeShown().isEmpty());
    const int job = newJob(queue, before);
    QVERIFY(job > 0);
    const QMap<QString, QString> attributes = jobAttributes(job);
    QCOMPARE(attributes.value(QStringLiteral("job-state")), QStringLiteral("pending"));
    QCOMPARE(attributes.value(QStringLiteral("number-of-documents")),
             QStringLiteral("1")); // its pages arrived
    QCOMPARE(QProcess::execute(QStringLiteral("cancel"), {QString::number(job)}), 0);
}

// The preview, "Spremi PDF" and a print job show the same pages, and they
// are the pages the page painter makes on its own: every word and every
// line at the same place. The job is read back as the spooler got it (the
// stopped queue keeps it), before any conversion of the spooler's.
void TestCupsPrint::samePageEverywhere()
{
    const QString queue = m_queue + QStringLiteral("Stopped");
    QVERIFY(useQueue(queue));
    Topics topics;
    tema *first =
        topics.add(topic(QStringLiteral("Čitanje i pisanje: žaba, šuma, ćup, đak"), QStringLiteral("3.b")));
    first->Keywords =
        lines({QStringLiteral("slovo, riječ, rečenica, veliko početno slovo, točka na kraju rečenice, "
                              "upitnik, uskličnik"),
               QStringLiteral("Nadnevak\tmjesec")});
    first->Aktivnosti = lines({QStringLiteral("Prepričavanje"), QString(),
                               QStringLiteral("Dugačkariječkojanestajeuredakbloka_ipakostajecijela")});
    first->BrSati = "3";
    tema *second = topics.add(topic(QStringLiteral("Ponavljanje")));
    QStringList many;
    for (int i = 0; i < 45; ++i)
        many.append(QStringLiteral("redak %1").arg(i));
    second->Korelacija = lines(many); // goes on to a second sheet
    QList<const tema *> list;
    topics.fill(list);
    Source source;
    source.teacher = QStringLiteral("Šime Đurđević");
    source.subtitle = QStringLiteral("Područna škola Ćićarija");
    PlanPageTexts texts;
    texts.teacher = source.teacher;
    texts.subtitle = source.subtitle;

    QTemporaryDir dir;
    const QString painted = dir.filePath(QStringLiteral("painter.pdf"));
    QVERIFY(writePlanPdf(painted, list, texts));

    TPrintForm form;
    form.setSource(&source);
    form.PrintList = list;
    form.show();
    PrintPreview *pp1 = form.findChild<PrintPreview *>(QStringLiteral("PP1"));
    QCOMPARE(pp1->totalPages(), 3);
    const QString previewed = dir.filePath(QStringLiteral("preview.pdf"));
    QVERIFY(writePreviewPdf(*pp1, previewed, 0, 2));

    const QString saved = dir.filePath(QStringLiteral("saved.pdf"));
    TPrintForm::setPdfFileChooser([&](QWidget *, const QString &) { return saved; });
    form.SavePdfClick();
    TPrintForm::setPdfFileChooser({});

    const QList<int> before = jobIds(queue);
    form.BitBtn2Click();
    QVERIFY(Boxes::takeShown().isEmpty());
    const int job = newJob(queue, before);
    QVERIFY(job > 0);
    const QString printed = dir.filePath(QStringLiteral("printed.pdf"));
    QVERIFY(jobDocument(job, printed));
    QCOMPARE(QProcess::execute(QStringLiteral("cancel"), {QString::number(job)}), 0);

    const QList<Word> words = pdfWords(painted);
    const QList<Stroke> strokes = pdfStrokes(painted);
    QVERIFY(words.size() > 100);
    QVERIFY(strokes.size() >= 23); // header and footer rules, table lines, on all three pages
    const auto near = [](QPointF a, QPointF b) {
        return qAbs(a.x() - b.x()) < 0.05 && qAbs(a.y() - b.y()) < 0.05;
    };
    for (const QString &pdf : {previewed, saved, printed}) {
        const QString name = QFileInfo(pdf).fileName();
        QCOMPARE(pdfPages(pdf), 3);
        const QList<Word> other = pdfWords(pdf);
        QCOMPARE(other.size(), words.size());
        for (qsizetype i = 0; i < words.size(); ++i) {
            const Word &a = words.at(i);
            const Word &b = other.at(i);
            QVERIFY2(a.page == b.page && a.text == b.text && near(a.mm.topLeft(), b.mm.topLeft()) &&
                         near(a.mm.bottomRight(), b.mm.bottomRight()),
                     qPrintable(QStringLiteral("%1: %2 at (%3, %4) against %5 at (%6, %7)")
                                    .arg(name, b.text)
                                    .arg(b.mm.left())
                                    .arg(b.mm.top())
                                    .arg(a.text)
                                    .arg(a.mm.left())
                                    .arg(a.mm.top())));
        }
        const QList<Stroke> lines = pdfStrokes(pdf);
        QCOMPARE(lines.size(), strokes.size());
        for (qsizetype i = 0; i < strokes.size(); ++i) {
            const Stroke &a = strokes.at(i);
            const Stroke &b = lines.at(i);
            QVERIFY2(a.page == b.page && near(a.from, b.from) && near(a.to, b.to) &&
                         qAbs(a.width - b.width) < 0.005,
                     qPrintable(QStringLiteral("%1: line (%2, %3)-(%4, %5)")
                                    .arg(name)
                                    .arg(b.from.x())
                                    .arg(b.from.y())
                                    .arg(b.to.x())
                                    .arg(b.to.y())));
        }
    }
}

// A topic too long for one sheet goes to the spooler as a job of as many
// pages as the preview shows, the print button pressed: every line on one of
// them, the header and the credit line on each, nothing below the footer's
// rule. In ASCII: the spooler garbles the rest.
void TestCupsPrint::longTopicThroughTheQueue()
{
    Topics topics;
    tema *tall = topics.add(topic(QStringLiteral("Duga tema")));
    const QStringList tokens = makeTopicLong(tall);
    tall->BrSati = "12";
    topics.add(topic(QStringLiteral("Alfa")));
    Source source;
    TPrintForm form;
    form.setSource(&source);
    topics.fill(form.PrintList);
    form.show();
    const int pages = form.findChild<PrintPreview *>(QStringLiteral("PP1"))->totalPages();
    QVERIFY(pages >= 3);
    QCOMPARE(form.findChild<ThumbnailPreview *>(QStringLiteral("ThumbnailPreview1"))->count(), pages);

    const QList<int> before = jobIds(m_queue);
    QTest::mouseClick(form.findChild<QPushButton *>(QStringLiteral("BitBtn2")), Qt::LeftButton);
    QVERIFY(Boxes::takeShown().isEmpty());
    const int job = newJob(m_queue, before);
    QVERIFY(job > 0);
    const QString pdf = waitForPdf(m_queue, job);
    QVERIFY(!pdf.isEmpty());
    QCOMPARE(pdfPages(pdf), pages);

    const QList<Word> words = pdfWords(pdf);
    for (const QString &token : std::as_const(tokens))
        QVERIFY2(std::count_if(words.begin(), words.end(), [&](const Word &w) { return w.text == token; }) ==
                     1,
                 qPrintable(token));
    // The spooler's conversion moves words' boxes by a fraction of a
    // millimetre: the credit line's own place stands for the footer's rule.
    for (int page = 1; page <= pages; ++page) {
        const QString where = QStringLiteral("page %1").arg(page);
        const Word *teacher = find(words, QStringLiteral("Horvat"), page);
        QVERIFY2(teacher && teacher->mm.bottom() < 20, qPrintable(where));
        const Word *credit = find(words, QStringLiteral("Koprivnica"), page);
        QVERIFY2(credit && credit->mm.top() > 270, qPrintable(where));
        for (const Word &w : words)
            if (w.page == page && w.mm.top() < credit->mm.top() - 1)
                QVERIFY2(w.mm.bottom() < credit->mm.top(), qPrintable(where + QLatin1Char(' ') + w.text));
    }
    QVERIFY(find(words, QStringLiteral("sati:"), pages - 1)); // the long topic's hours, before "Alfa"
}

namespace {

// Two classes of the hours overview, in ASCII: the spooler garbles the rest.
std::shared_ptr<HoursPages> hoursPages()
{
    HoursSheet sheet;
    sheet.teacher = QStringLiteral("Ana Horvat");
    sheet.heading = QStringLiteral("Pregled sati 2008./2009.");
    sheet.jobTitle = QStringLiteral("Pregled sati");
    sheet.captions = QStringList{QStringLiteral("Razred")};
    for (int month = 0; month < 12; ++month)
        sheet.captions << QStringLiteral("M%1").arg(month + 1);
    sheet.captions << QStringLiteral("Ukupno");
    for (const QString &name : {QStringLiteral("5.a"), QStringLiteral("6.b")}) {
        QStringList row{name, QStringLiteral("4")};
        for (int month = 1; month < 12; ++month)
            row << QString();
        sheet.rows << (row << QStringLiteral("4"));
    }
    return std::make_shared<HoursPages>(std::move(sheet));
}

} // namespace

// The hours overview goes to the spooler as one job of A4 landscape pages,
// the setup dialog shown on landscape for it; the topics printed next are on
// portrait pages again, and so is the dialog.
void TestCupsPrint::hoursOverviewOnLandscapePages()
{
    Source source;
    source.setup = true;
    QList<QPageLayout::Orientation> offered;
    PrinterSetupDialog::setHook([&](QPrinter &settings) {
        offered << settings.pageLayout().orientation();
        return PrinterSetupDialog::Answer{true, m_queue};
    });
    TPrintForm form;
    form.setSource(&source);
    form.setDocument(hoursPages());

    QList<int> before = jobIds(m_queue);
    form.BitBtn2Click();
    QVERIFY2(Boxes::takeShown().isEmpty(), "the job was refused");
    int job = newJob(m_queue, before);
    QVERIFY(job > 0);
    QString pdf = waitForPdf(m_queue, job);
    QVERIFY(!pdf.isEmpty());
    QVERIFY2(QFileInfo(pdf).fileName().startsWith(QStringLiteral("Pregled_sati-job_")), qPrintable(pdf));
    // The spooler turns the landscape page onto the A4 sheet, as a printer
    // takes it: the header row runs along the sheet's long side, its texts
    // 1.5 mm inside the table's ends (20 and 277 mm from the edge).
    QList<QSizeF> sizes = pdfPageSizes(pdf);
    QCOMPARE(sizes.size(), 1);
    QVERIFY(qAbs(sizes.first().width() - 210) < 1 && qAbs(sizes.first().height() - 297) < 1);
    const QList<Word> words = pdfWords(pdf);
    const Word *first = find(words, QStringLiteral("Razred"));
    const Word *total = find(words, QStringLiteral("Ukupno"));
    QVERIFY(first && total && find(words, QStringLiteral("6.b")));
    QVERIFY(qAbs(first->mm.left() - total->mm.left()) < 0.5);
    const qreal span = qMax(first->mm.bottom(), total->mm.bottom()) - qMin(first->mm.top(), total->mm.top());
    QVERIFY2(qAbs(span - 254) < 1, qPrintable(QString::number(span)));

    Topics topics;
    topics.add(topic(QStringLiteral("Alfa")));
    form.setDocument(nullptr);
    topics.fill(form.PrintList);
    before = jobIds(m_queue);
    form.BitBtn2Click();
    QVERIFY(Boxes::takeShown().isEmpty());
    job = newJob(m_queue, before);
    QVERIFY(job > 0);
    pdf = waitForPdf(m_queue, job);
    QVERIFY(!pdf.isEmpty());
    QVERIFY2(QFileInfo(pdf).fileName().startsWith(QStringLiteral("Mjesečni_planovi-job_")), qPrintable(pdf));
    sizes = pdfPageSizes(pdf);
    QCOMPARE(sizes.size(), 1);
    QVERIFY(qAbs(sizes.first().width() - 210) < 1 && qAbs(sizes.first().height() - 297) < 1);
    QCOMPARE(offered, (QList<QPageLayout::Orientation>{QPageLayout::Landscape, QPageLayout::Portrait}));
}

void TestCupsPrint::setupDialogOpensOnA4_data()
{
    QTest::addColumn<bool>("overview");
    // In this order: the plan pages come after a landscape run.
    QTest::newRow("hours overview, landscape") << true;
    QTest::newRow("plan pages, portrait") << false;
}

// On a printer whose own paper is US Letter the real dialog still offers A4,
// turned as the pages to print are; cancelling it prints nothing.
void TestCupsPrint::setupDialogOpensOnA4()
{
    QFETCH(bool, overview);
    const QString queue = m_queue + QStringLiteral("Letter");
    QVERIFY(useQueue(queue));
    Topics topics;
    topics.add(topic(QStringLiteral("Alfa")));
    Source source;
    source.setup = true;
    TPrintForm form;
    form.setSource(&source);
    topics.fill(form.PrintList);
    if (overview)
        form.setDocument(hoursPages());

    QString printer;
    QString paper;
    bool portrait = false;
    bool landscape = false;
    // Each step runs once the dialog of the step before has opened.
    QTimer::singleShot(0, &form, [&] {
        auto *dialog = qobject_cast<QPrintDialog *>(QApplication::activeModalWidget());
        if (!dialog)
            return;
        if (auto *printers = dialog->findChild<QComboBox *>(QStringLiteral("printers")))
            printer = printers->currentText();
        QTimer::singleShot(0, dialog, [&] {
            QWidget *properties = QApplication::activeModalWidget();
            if (!properties)
                return;
            if (auto *size = properties->findChild<QComboBox *>(QStringLiteral("pageSizeCombo")))
                paper = size->currentData().value<QPageSize>().key();
            if (auto *button = properties->findChild<QRadioButton *>(QStringLiteral("portrait")))
                portrait = button->isChecked();
            if (auto *button = properties->findChild<QRadioButton *>(QStringLiteral("landscape")))
                landscape = button->isChecked();
            if (auto *box = qobject_cast<QDialog *>(properties); box && box != dialog)
                box->reject();
        });
        if (auto *button = dialog->findChild<QPushButton *>(QStringLiteral("properties")))
            QTest::mouseClick(button, Qt::LeftButton);
        dialog->reject();
    });
    const QList<int> before = jobIds(queue);
    form.BitBtn2Click();

    QCOMPARE(printer, queue);
    QCOMPARE(paper, QStringLiteral("A4"));
    QCOMPARE(portrait, !overview);
    QCOMPARE(landscape, overview);
    QVERIFY(Boxes::takeShown().isEmpty());
    QCOMPARE(jobIds(queue), before);
}

QTEST_MAIN(TestCupsPrint)
#include "tst_cupsprint.moc"
