// The printed hours overview: A4 landscape pages, the table's header row on
// every page it runs on, rows and notes carried over, and no text outside
// its cell or the page.
#include "platform/fonts.h"
#include "print/hourspage.h"
#include "printtestutil.h"

#include <QtTest>

using namespace printtest;

namespace {

QStringList captions()
{
    return {"Razred", "rujan",   "listopad", "studeni", "prosinac", "siječanj", "veljača",
            "ožujak", "travanj", "svibanj",  "lipanj",  "srpanj",   "kolovoz",  "Ukupno"};
}

// A class a row: its name, 4 hours in rujan, the total.
HoursSheet sheetOf(const QStringList &classes, const QStringList &notes = {})
{
    HoursSheet sheet;
    sheet.teacher = QStringLiteral("Ana Horvat");
    sheet.subtitle = QStringLiteral("Osnovna škola Lipik");
    sheet.heading = QStringLiteral("Pregled sati – školska godina 2008./2009.");
    sheet.captions = captions();
    for (const QString &name : classes) {
        QStringList row{name, QStringLiteral("4")};
        for (int i = 0; i < 11; ++i)
            row << QString();
        sheet.rows << (row << QStringLiteral("4"));
    }
    sheet.notes = notes;
    return sheet;
}

// The pages written to a PDF as a print run writes them.
QString writePdf(const QTemporaryDir &dir, const HoursPages &pages)
{
    const QString file = dir.filePath(QStringLiteral("sati.pdf"));
    QPdfWriter writer(file);
    writer.setPageLayout(QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Landscape, QMarginsF()));
    QPainter painter(&writer);
    const qreal scale = writer.resolution() / qreal(PageCanvas::UnitsPerInch);
    painter.setTransform(QTransform::fromScale(scale, scale));
    for (int i = 0; i < pages.pageCount(); ++i) {
        if (i > 0)
            writer.newPage();
        pages.paintPage(painter, i);
    }
    painter.end();
    return file;
}

} // namespace

class TestHoursPage : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void manyClassesRunOnWithTheirHeader();
    void longTextsStayInTheirCells();
};

void TestHoursPage::initTestCase()
{
    installFontSubstitutions();
}

// 60 classes and 80 notes: every page with a table starts with the header
// row, the classes follow in order without one lost or repeated, the notes
// follow the last class, and each page says which of how many it is.
void TestHoursPage::manyClassesRunOnWithTheirHeader()
{
    QStringList classes;
    for (int i = 1; i <= 60; ++i)
        classes << QStringLiteral("R%1").arg(i);
    QStringList notes;
    for (int i = 1; i <= 80; ++i)
        notes << QStringLiteral("Napomena%1").arg(i);
    const HoursPages pages(sheetOf(classes, notes));
    QVERIFY(pages.landscape());
    QVERIFY(pages.pageCount() >= 3);

    QTemporaryDir dir;
    const QString pdf = writePdf(dir, pages);
    QCOMPARE(pdfPageSizes(pdf).size(), pages.pageCount());
    for (const QSizeF &size : pdfPageSizes(pdf))
        QVERIFY(qAbs(size.width() - 297) < 0.5 && qAbs(size.height() - 210) < 0.5);

    const QList<Word> words = pdfWords(pdf);
    QStringList rows;
    QStringList noteWords;
    for (int page = 1; page <= pages.pageCount(); ++page) {
        const Word *heading = find(words, QStringLiteral("Pregled"), page);
        QVERIFY(heading && qAbs(heading->mm.left() - 20) < 0.5);
        const Word *number = find(words, QStringLiteral("Stranica"), page);
        QVERIFY(number);
        QCOMPARE(lineAt(words, number->mm.top(), page, number->mm.left()),
                 QStringLiteral("Stranica %1 od %2").arg(page).arg(pages.pageCount()));
        QVERIFY(number->mm.bottom() < 190.5);
        const Word *header = find(words, QStringLiteral("Razred"), page);
        bool hasClasses = false;
        bool noteSeen = false;
        qreal lastTop = 0;
        for (const Word &w : words) {
            if (w.page != page)
                continue;
            if (w.text.startsWith(u'R') && w.text != QLatin1String("Razred")) {
                // A class: under the header row, above every note of the page.
                QVERIFY2(header && w.mm.top() > header->mm.bottom(), qPrintable(w.text));
                QVERIFY(!noteSeen);
                hasClasses = true;
                rows << w.text;
            } else if (w.text.startsWith(QLatin1String("Napomena"))) {
                noteSeen = true;
                noteWords << w.text;
            } else {
                continue;
            }
            QVERIFY(w.mm.top() >= lastTop);
            lastTop = w.mm.top();
            QVERIFY2(w.mm.bottom() < 186, qPrintable(w.text)); // above the footer
        }
        // The header row heads the first page and every page with classes.
        QCOMPARE(header != nullptr, page == 1 || hasClasses);
        if (header)
            QCOMPARE(lineAt(words, header->mm.top(), page), captions().join(u' '));
    }
    QCOMPARE(rows, classes);
    QCOMPARE(noteWords, notes);
}

// A class name longer than its column breaks within it, and a number far too
// wide for the page still leaves every word inside the table.
void TestHoursPage::longTextsStayInTheirCells()
{
    HoursSheet sheet = sheetOf({QStringLiteral("Izborna nastava informatike za sedme i osme razrede"),
                                QStringLiteral("Bezrazmakaimenarazredadugoiduljenegostupac")});
    sheet.rows[1][12] = QStringLiteral("12345678901234567890123 *");
    const HoursPages pages(std::move(sheet));
    QTemporaryDir dir;
    const QList<Word> words = pdfWords(writePdf(dir, pages));
    const Word *rujan = find(words, QStringLiteral("rujan"));
    QVERIFY(rujan);
    for (const Word &w : words) {
        QVERIFY2(w.mm.left() >= 19.9 && w.mm.right() <= 277.1, qPrintable(w.text));
        if (w.mm.top() > rujan->mm.bottom() && w.mm.left() < rujan->mm.left() - 5)
            QVERIFY2(w.mm.right() < rujan->mm.left() - 1, qPrintable(w.text)); // in the class column
    }
    // The long name took more than one line.
    const Word *first = find(words, QStringLiteral("Izborna"));
    const Word *last = find(words, QStringLiteral("razrede"));
    QVERIFY(first && last && last->mm.top() > first->mm.bottom());
}

QTEST_MAIN(TestHoursPage)
#include "tst_hourspage.moc"
