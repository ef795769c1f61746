// "Spremi dokument": the chosen topics as an editable document, checked where
// it matters: opened by a word processor (converted to PDF headless) and
// read back page by page.
#include "platform/boxes.h"
#include "platform/fonts.h"
#include "platform/progressstrip.h"
#include "print/documentrun.h"
#include "print/odfpackage.h"
#include "print/plandocument.h"
#include "printtestutil.h"

#include <QFileDialog>
#include <QFontMetricsF>
#include <QImage>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QScopeGuard>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QUrl>
#include <QtTest>

using namespace printtest;

// The word processor that opens the documents; where the document must be
// proven to open (CI=true), its absence is a failure.
#define REQUIRE_SOFFICE()                                                                                    \
    do {                                                                                                     \
        if (QStandardPaths::findExecutable(QStringLiteral("soffice")).isEmpty()) {                           \
            if (qEnvironmentVariable("CI") == QLatin1String("true"))                                         \
                QFAIL("soffice (libreoffice-writer-nogui) is not installed");                                \
            QSKIP("soffice is not installed: nothing can open the documents");                               \
        }                                                                                                    \
    } while (false)

namespace {

// Where a page of a PDF, rendered in grey, is dark along a line: the runs of
// dark pixels met from `from` to `to` (mm) at `at` (mm) across.
struct PageImage
{
    QImage image;
    qreal pixelsPerMm = 0;

    PageImage(const QString &pdf, int page, const QString &prefix)
    {
        const int dpi = 150;
        QProcess render;
        render.start(QStringLiteral("pdftoppm"),
                     {QStringLiteral("-gray"), QStringLiteral("-png"), QStringLiteral("-r"),
                      QString::number(dpi), QStringLiteral("-f"), QString::number(page), QStringLiteral("-l"),
                      QString::number(page), QStringLiteral("-singlefile"), pdf, prefix});
        if (render.waitForFinished(60000) && render.exitCode() == 0)
            image.load(prefix + QStringLiteral(".png"));
        pixelsPerMm = dpi / 25.4;
    }
    bool dark(qreal xMm, qreal yMm) const
    {
        return qGray(image.pixel(qRound(xMm * pixelsPerMm), qRound(yMm * pixelsPerMm))) < 160;
    }
    // Down a column at x, or along a row at y.
    int runsDown(qreal x, qreal from, qreal to) const
    {
        return runs(from, to, [&](qreal y) { return dark(x, y); });
    }
    int runsAcross(qreal y, qreal from, qreal to) const
    {
        return runs(from, to, [&](qreal x) { return dark(x, y); });
    }
    int runs(qreal from, qreal to, const std::function<bool(qreal)> &isDark) const
    {
        int count = 0;
        bool inside = false;
        for (qreal at = from; at <= to; at += 1 / pixelsPerMm) {
            const bool d = isDark(at);
            if (d && !inside)
                ++count;
            inside = d;
        }
        return count;
    }
};

// Answers the real file dialog and the question it asks, each from a queued
// call so that the dialog's own exec() is running.
class DialogAnswers : public QObject
{
public:
    std::function<void(QFileDialog *)> fileDialog;
    std::function<void(QMessageBox *)> question;
    DialogAnswers() { qApp->installEventFilter(this); }
    ~DialogAnswers() override { qApp->removeEventFilter(this); }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::Show) {
            if (auto *dialog = qobject_cast<QFileDialog *>(watched); dialog && fileDialog)
                QMetaObject::invokeMethod(
                    dialog, [this, dialog] { fileDialog(dialog); }, Qt::QueuedConnection);
            if (auto *box = qobject_cast<QMessageBox *>(watched); box && question)
                QMetaObject::invokeMethod(
                    box, [this, box] { question(box); }, Qt::QueuedConnection);
        }
        return QObject::eventFilter(watched, event);
    }
};

} // namespace

class TestPlanDocument : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void pagesAsPrinted();
    void buttonThroughTheSaveDialog();
    void failuresAreReported_data();
    void failuresAreReported();
    void cancelLeavesNoFile_data();
    void cancelLeavesNoFile();
    void notAPackage();

private:
    // The document converted by the word processor; empty on failure.
    QString convert(const QString &odt, const QString &filter = QStringLiteral("pdf"),
                    const QString &suffix = QStringLiteral("pdf"));
    // The plan page's texts of one topic, in reading order, line by line.
    static QStringList pageLines(const tema &topic, const PlanPageTexts &texts);

    QTemporaryDir m_dir;
    Source m_source;
    int m_count = 0;
};

void TestPlanDocument::initTestCase()
{
    QVERIFY(m_dir.isValid());
    installFontSubstitutions();
    QLocale::setDefault(QLocale(QLocale::Croatian, QLocale::Croatia));
    // The file dialog opens in the documents folder; never the real one.
    qputenv("HOME", m_dir.path().toUtf8());
    Boxes::setRecording(true);
}

void TestPlanDocument::init()
{
    m_source = Source();
    TPrintForm::setDocumentFileChooser({});
    Boxes::takeShown();
}

QString TestPlanDocument::convert(const QString &odt, const QString &filter, const QString &suffix)
{
    // A profile of its own, so that runs at the same time never share one.
    const QString out = m_dir.filePath(QStringLiteral("out%1").arg(++m_count));
    QProcess soffice;
    soffice.start(QStringLiteral("soffice"),
                  {QStringLiteral("-env:UserInstallation=") +
                       QUrl::fromLocalFile(m_dir.filePath(QStringLiteral("profile"))).toString(),
                   QStringLiteral("--headless"), QStringLiteral("--convert-to"), filter,
                   QStringLiteral("--outdir"), out, odt});
    if (!soffice.waitForFinished(180000) || soffice.exitCode() != 0)
        return QString();
    const QString file = QDir(out).filePath(QFileInfo(odt).completeBaseName() + QLatin1Char('.') + suffix);
    return QFile::exists(file) ? file : QString();
}

QStringList TestPlanDocument::pageLines(const tema &topic, const PlanPageTexts &texts)
{
    // Every cell is a paragraph, also an empty one.
    QStringList lines{planTeacherLine(texts), planSubtitleLine(texts)};
    for (int r = 0; r < PlanRowCount; ++r)
        lines << planRowLabel(PlanRow(r)).join(QLatin1Char('\n'))
              << planRowValue(topic, PlanRow(r)).join(QLatin1Char('\n'));
    lines << texts.credit;
    return lines;
}

// Every page holds its topic's texts as the printed page does, in the order
// a reader meets them; one A4 portrait sheet per topic, whatever its lists.
// The teacher and subtitle are the page header, over a rule, and the credit
// line the footer, under one; the table has the printed page's lines: under
// every row but the hours, and between labels and values, with no frame.
void TestPlanDocument::pagesAsPrinted()
{
    REQUIRE_SOFFICE();
    Topics topics;
    tema *croatian =
        topics.add(topic(QStringLiteral("Čitanje: žaba, šuma, ćup, đak"), QStringLiteral("8.č"), 6, 2009));
    croatian->Keywords = lines({QStringLiteral("ČĆŽŠĐ čćžšđ"), QStringLiteral("„navodnici“ – crtica €")});
    croatian->Aktivnosti = lines({QStringLiteral("<b>nije podebljano</b> & <i>nije</i> kurziv")});
    croatian->Korelacija =
        lines({QStringLiteral("Priroda i društvo"), QStringLiteral("\tuvučeno"),
               QStringLiteral("dva  razmaka,\t\tdva tabulatora"), QStringLiteral("  dva na početku")});
    croatian->Cjelina = lines({QStringLiteral("Ježeva kućica")});
    croatian->BrSati = cp1250(QStringLiteral("12 (dvanaest)"));
    topics.add(topic(QStringLiteral("Prazno"))); // four empty lists
    tema *longList = topics.add(topic(QStringLiteral("Dugi popis"), QStringLiteral("6.b"), 11, 2010));
    QStringList many;
    for (int i = 1; i <= 8; ++i)
        many << QStringLiteral("Aktivnost broj %1 u kojoj učenici rade u skupinama").arg(i);
    longList->Aktivnosti = lines(many);
    longList->Keywords = lines({QStringLiteral("jedan"), QString(), QStringLiteral("tri")});
    longList->BrSati = cp1250(QStringLiteral("3"));

    PlanPageTexts texts;
    texts.teacher = QStringLiteral("  Šime Đurđević ");
    texts.subtitle = QStringLiteral("Područna škola Ćićarija");
    QList<const tema *> list;
    topics.fill(list);
    const QString odt = m_dir.filePath(QStringLiteral("planovi.odt"));
    QCOMPARE(savePlanDocument(odt, list, texts), QString());
    const QString pdf = convert(odt);
    QVERIFY2(!pdf.isEmpty(), "the word processor could not open the document");

    QCOMPARE(pdfPages(pdf), list.size());
    QProcess info;
    info.start(QStringLiteral("pdfinfo"), {QStringLiteral("-f"), QStringLiteral("1"), QStringLiteral("-l"),
                                           QString::number(list.size()), pdf});
    QVERIFY(info.waitForFinished(60000));
    const QString sizes = QString::fromUtf8(info.readAllStandardOutput());
    // 210 x 297 mm, to the word processor's twentieths of a point.
    static const QRegularExpression pageSize(QStringLiteral("Page +\\d+ size: +([\\d.]+) x ([\\d.]+) pts"));
    int sheets = 0;
    for (auto it = pageSize.globalMatch(sizes); it.hasNext(); ++sheets) {
        const auto match = it.next();
        QVERIFY2(qAbs(match.captured(1).toDouble() - 210 * kPointsPerMm) < 0.05 &&
                     qAbs(match.captured(2).toDouble() - 297 * kPointsPerMm) < 0.05,
                 qPrintable(match.captured(0)));
    }
    QCOMPARE(sheets, list.size());
    // The table as printed: labels end at 74 mm, their second line right
    // under the first, values start at 79 mm.
    const QList<Word> words = pdfWords(pdf);
    const qreal h = QFontMetricsF(PageCanvas::pageFont(QStringLiteral("Verdana"), 12, true)).height() / 100;
    const auto lineRight = [&words](const Word *first) {
        qreal right = 0;
        for (const Word &w : words)
            if (w.page == 1 && qAbs(w.mm.top() - first->mm.top()) < 0.5 && w.mm.right() < 76)
                right = qMax(right, w.mm.right());
        return right;
    };
    for (int r = 0; r < PlanRowCount; ++r) {
        const QStringList label = planRowLabel(PlanRow(r));
        const Word *first = find(words, label.first().section(QLatin1Char(' '), 0, 0));
        QVERIFY2(first && qAbs(lineRight(first) - 74) < 0.5, qPrintable(label.first()));
        if (label.size() > 1) {
            const Word *second = find(words, label.at(1));
            QVERIFY2(second && qAbs(lineRight(second) - 74) < 0.5, qPrintable(label.at(1)));
            QVERIFY2(qAbs(second->mm.top() - first->mm.top() - h) < 0.5, qPrintable(label.at(1)));
        }
        const Word *value =
            find(words, planRowValue(*croatian, PlanRow(r)).first().section(QLatin1Char(' '), 0, 0));
        QVERIFY2(value && qAbs(value->mm.left() - 79) < 0.5, qPrintable(label.first()));
    }

    for (qsizetype page = 1; page <= list.size(); ++page) {
        QProcess text;
        text.start(QStringLiteral("pdftotext"),
                   {QStringLiteral("-raw"), QStringLiteral("-f"), QString::number(page), QStringLiteral("-l"),
                    QString::number(page), pdf, QStringLiteral("-")});
        QVERIFY(text.waitForFinished(60000));
        QCOMPARE(QString::fromUtf8(text.readAllStandardOutput()).simplified(),
                 pageLines(*list.at(page - 1), texts).join(QLatin1Char(' ')).simplified());
    }

    // Header and footer where the printed page has them, on every page.
    const qreal credit =
        QFontMetricsF(PageCanvas::pageFont(QStringLiteral("Times New Roman"), 8, true)).height() / 100;
    for (int page = 1; page <= list.size(); ++page) {
        const Word *teacher = find(words, QStringLiteral("Učitelj:"), page);
        QVERIFY2(teacher && qAbs(teacher->mm.top() - 10) < 1.5, qPrintable(QString::number(page)));
        const Word *subtitle = find(words, QStringLiteral("Područna"), page);
        QVERIFY(subtitle && subtitle->mm.top() > teacher->mm.bottom());
        const Word *creditWord = find(words, texts.credit.section(QLatin1Char(' '), 0, 0), page);
        QVERIFY2(creditWord && creditWord->mm.bottom() < 277.5 && creditWord->mm.top() > 277 - credit - 1.5,
                 qPrintable(QString::number(page)));
        const Word *label = find(words, QStringLiteral("Mjesec"), page);
        QVERIFY2(label && qAbs(label->mm.top() - 48) < 1, qPrintable(QString::number(page)));

        const PageImage image(pdf, page, m_dir.filePath(QStringLiteral("page%1").arg(page)));
        QVERIFY(!image.image.isNull());
        // Left of the table: the header's rule and the footer's, nothing else.
        QCOMPARE(image.runsDown(25, 1, 296), 2);
        // Through the label column, left of the labels: a line under each
        // row but the hours.
        QCOMPARE(image.runsDown(32, 40, 270), PlanRowCount - 1);
        // Across the first row, below its text: only the column rule.
        QCOMPARE(image.runsAcross(62, 21, 189), 1);
        QVERIFY(image.dark(76, 62));
    }

    // And character for character, blanks and tabs included; the header
    // and footer are the page's, not the text's.
    const QString txt = convert(odt, QStringLiteral("txt:Text (encoded):UTF8"), QStringLiteral("txt"));
    QFile plain(txt);
    QVERIFY(plain.open(QIODevice::ReadOnly));
    QStringList expected;
    for (const tema *t : std::as_const(list))
        expected << pageLines(*t, texts).mid(2, PlanRowCount * 2);
    QCOMPARE(QString::fromUtf8(plain.readAll()).remove(QChar(0xfeff)).split(QLatin1Char('\n')),
             // and the empty paragraph that ends every text
             (expected.join(QLatin1Char('\n')) + QStringLiteral("\n\n")).split(QLatin1Char('\n')));
}

// The button, the real save dialog with a name typed without its suffix,
// and the question before a file of that name is replaced.
void TestPlanDocument::buttonThroughTheSaveDialog()
{
    REQUIRE_SOFFICE();
    Topics topics;
    topics.add(topic(QStringLiteral("Alfa")));
    topics.add(topic(QStringLiteral("Beta")));
    TPrintForm form;
    form.setSource(&m_source);
    topics.fill(form.PrintList);
    form.show();
    QVERIFY(QTest::qWaitForWindowExposed(&form));

    const QString existing = m_dir.filePath(QStringLiteral("plan.odt"));
    {
        QFile old(existing);
        QVERIFY(old.open(QIODevice::WriteOnly));
        old.write("stari plan");
    }
    DialogAnswers answers;
    QString caption;
    QString asked;
    answers.fileDialog = [&](QFileDialog *dialog) {
        caption = dialog->windowTitle();
        auto *name = dialog->findChild<QLineEdit *>(QStringLiteral("fileNameEdit"));
        QVERIFY(name);
        name->setText(m_dir.filePath(QStringLiteral("plan")));
        QTest::keyClick(name, Qt::Key_Return);
    };
    answers.question = [&](QMessageBox *box) {
        asked = box->text();
        box->button(QMessageBox::Yes)->click();
    };
    auto *button = form.findChild<QPushButton *>(QStringLiteral("SaveDocumentButton"));
    QVERIFY(button);
    QTest::mouseClick(button, Qt::LeftButton);
    QTRY_VERIFY(!form.isBusy());

    QCOMPARE(caption, QStringLiteral("Spremi dokument"));
    QVERIFY2(asked.contains(QStringLiteral("plan.odt")), qPrintable(asked));
    QVERIFY(Boxes::takeShown().isEmpty()); // no failure, and no box for success
    const QString pdf = convert(existing);
    QVERIFY(!pdf.isEmpty());
    QCOMPARE(pdfPages(pdf), 2);
    QVERIFY(pdfText(pdf).contains(QStringLiteral("Naziv teme: Beta")));
}

void TestPlanDocument::failuresAreReported_data()
{
    QTest::addColumn<QString>("target"); // inside the test's folder
    QTest::addColumn<QString>("reason");
    QTest::newRow("no such folder") << "nema/plan.odt"
                                    << "mapa u kojoj bi trebala biti ne postoji (je li disk izvađen?).";
    QTest::newRow("a folder of that name") << "mapa.odt"
                                           << "na tom je mjestu mapa, a ne datoteka.";
}

// A document that could not be written is said so once, and an existing
// file of that name is left as it was.
void TestPlanDocument::failuresAreReported()
{
    QFETCH(QString, target);
    QFETCH(QString, reason);
    QVERIFY(QDir(m_dir.path()).mkpath(QStringLiteral("mapa.odt")));
    Topics topics;
    topics.add(topic(QStringLiteral("Alfa")));
    TPrintForm form;
    topics.fill(form.PrintList);
    const QString file = m_dir.filePath(target);
    TPrintForm::setDocumentFileChooser([&](QWidget *, const QString &) { return file; });
    form.SaveDocumentClick();

    const QList<Boxes::Shown> shown = Boxes::takeShown();
    QCOMPARE(shown.size(), 1);
    QCOMPARE(shown.first().kind, Boxes::Shown::Error);
    QCOMPARE(shown.first().text, QStringLiteral("Datoteku „%1“ nije moguće zapisati: %2").arg(file, reason));
    QVERIFY(QFileInfo(m_dir.filePath(QStringLiteral("mapa.odt"))).isDir());
}

void TestPlanDocument::cancelLeavesNoFile_data()
{
    QTest::addColumn<QString>("how"); // the button that stops the run
    QTest::addColumn<bool>("existing");
    QTest::newRow("Odustani, a new name") << "ProgressStripCancel" << false;
    QTest::newRow("Odustani, over an earlier file") << "ProgressStripCancel" << true;
    QTest::newRow("Povratak, over an earlier file") << "BitBtn1" << true;
}

// The document is made beside the window: the press returns at once with
// the progress shown, and stopping it leaves no file, an earlier file of
// that name as it was, and nothing else in the folder; the next press
// writes the document.
void TestPlanDocument::cancelLeavesNoFile()
{
    QFETCH(QString, how);
    QFETCH(bool, existing);
    ProgressStrip::setDelay(0);
    const auto restore = qScopeGuard([] { ProgressStrip::setDelay(400); });
    Topics topics;
    for (int i = 1; i <= 400; ++i)
        topics.add(topic(QStringLiteral("Tema%1").arg(i)))->Aktivnosti =
            lines({QStringLiteral("Učenici čitaju i razgovaraju o temi broj %1.").arg(i)});
    TPrintForm form;
    form.setSource(&m_source);
    topics.fill(form.PrintList);
    form.show();
    QVERIFY(QTest::qWaitForWindowExposed(&form));
    QTemporaryDir folder(m_dir.filePath(QStringLiteral("cancel-XXXXXX")));
    const QString file = folder.filePath(QStringLiteral("planovi.odt"));
    if (existing) {
        QFile old(file);
        QVERIFY(old.open(QIODevice::WriteOnly));
        old.write("stari plan");
    }
    TPrintForm::setDocumentFileChooser([&](QWidget *, const QString &) { return file; });
    auto *save = form.findChild<QPushButton *>(QStringLiteral("SaveDocumentButton"));
    auto *strip = form.findChild<ProgressStrip *>(QStringLiteral("DocumentProgress"));
    QVERIFY(save && strip);

    QTest::mouseClick(save, Qt::LeftButton);
    QVERIFY(form.isBusy());
    QVERIFY(strip->isVisible());
    QVERIFY(!save->isEnabled());
    QTest::mouseClick(form.findChild<QPushButton *>(how), Qt::LeftButton);
    QVERIFY(!form.isBusy());
    QVERIFY(!strip->isVisible());
    QVERIFY(save->isEnabled());
    // The run's thread ends soon after, and its file goes with it.
    QTRY_VERIFY(form.findChildren<PlanDocumentRun *>().isEmpty());
    QCOMPARE(QDir(folder.path()).entryList(QDir::Files | QDir::Hidden),
             existing ? QStringList{QStringLiteral("planovi.odt")} : QStringList());
    if (existing) {
        QFile old(file);
        QVERIFY(old.open(QIODevice::ReadOnly));
        QCOMPARE(old.readAll(), QByteArray("stari plan"));
    }
    QVERIFY(Boxes::takeShown().isEmpty());

    if (!form.isVisible()) {
        form.show();
        QVERIFY(QTest::qWaitForWindowExposed(&form));
    }
    QTest::mouseClick(save, Qt::LeftButton);
    QTRY_VERIFY_WITH_TIMEOUT(!form.isBusy(), 60000);
    QVERIFY(Boxes::takeShown().isEmpty());
    QFile written(file);
    QVERIFY(written.open(QIODevice::ReadOnly));
    QVERIFY(written.readAll().startsWith("PK"));
    QCOMPARE(QDir(folder.path()).entryList(QDir::Files | QDir::Hidden),
             QStringList{QStringLiteral("planovi.odt")});
}

void TestPlanDocument::notAPackage()
{
    OdfPage page;
    page.width = 210;
    page.height = 297;
    QVERIFY(completeOdfPackage(QByteArray(), page).isEmpty());
    QVERIFY(completeOdfPackage(QByteArray(100, 'x'), page).isEmpty());
    // An archive whose directory points past its own end.
    QByteArray broken = planDocumentPackage({}, PlanPageTexts());
    QVERIFY(!broken.isEmpty());
    broken.chop(1);
    QVERIFY(completeOdfPackage(broken, page).isEmpty());
}

QTEST_MAIN(TestPlanDocument)
#include "tst_plandocument.moc"
