// The plan page, checked where it matters: on paper. The page painter alone
// writes the pages to a PDF, read back with poppler.
#include "platform/fonts.h"
#include "platform/pagecanvas.h"
#include "print/plantextshaper.h"
#include "print/plantopictext.h"
#include "printtestutil.h"

#include <QFontMetrics>
#include <QImage>
#include <QLocale>
#include <QTemporaryDir>
#include <QtTest>

using namespace printtest;

class TestPlanPage : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanup();
    void emptyListsGeometry();
    void rules();
    void ruleWidthsInPdf();
    void blockHeights_data();
    void blockHeights();
    void croatianTextComesBack();
    void monthNames_data();
    void monthNames();
    void teacherTrimmed_data();
    void teacherTrimmed();
    void centring_data();
    void centring();
    void pagesInOrderWithFooterOnEach();
    void longTopicGoesOn_data();
    void longTopicGoesOn();
    void fitsUpToTheFooterRule();
    void shaperStopsWithTheRun();

private:
    QString writePdf(const QList<const tema *> &list);
    QString writePdf(const tema &t) { return writePdf(QList<const tema *>{&t}); }
    static qreal lineHeightMm(const QString &family, qreal points, bool bold);
    QImage rasterPage(const QString &pdf, int page); // 10 pixels per millimetre
    static qreal footerRuleMm() { return 277 - lineHeightMm(QStringLiteral("Times New Roman"), 8, true); }

    QTemporaryDir m_dir;
    PlanPageTexts m_texts;
    int m_count = 0;
};

void TestPlanPage::initTestCase()
{
    QVERIFY(m_dir.isValid());
    installFontSubstitutions();
    QLocale::setDefault(QLocale(QLocale::Croatian, QLocale::Croatia));
    cleanup();
}

void TestPlanPage::cleanup()
{
    m_texts = PlanPageTexts();
    m_texts.teacher = QStringLiteral("Ana Horvat");
    m_texts.subtitle = QStringLiteral("Osnovna škola Lipik");
    QLocale::setDefault(QLocale(QLocale::Croatian, QLocale::Croatia));
}

QString TestPlanPage::writePdf(const QList<const tema *> &list)
{
    const QString file = m_dir.filePath(QStringLiteral("page%1.pdf").arg(++m_count));
    if (!writePlanPdf(file, list, m_texts))
        return QString();
    return file;
}

qreal TestPlanPage::lineHeightMm(const QString &family, qreal points, bool bold)
{
    return QFontMetrics(PageCanvas::pageFont(family, points, bold)).height() / 100.0;
}

QImage TestPlanPage::rasterPage(const QString &pdf, int page)
{
    const QString prefix = m_dir.filePath(QStringLiteral("raster%1").arg(++m_count));
    QProcess::execute(QStringLiteral("pdftoppm"),
                      {QStringLiteral("-r"), QStringLiteral("254"), QStringLiteral("-gray"),
                       QStringLiteral("-png"), QStringLiteral("-singlefile"), QStringLiteral("-f"),
                       QString::number(page), QStringLiteral("-l"), QString::number(page), pdf, prefix});
    return QImage(prefix + QStringLiteral(".png")).convertToFormat(QImage::Format_Grayscale8);
}

// Labels end at 74 mm, values start at 79 mm, rows at their millimetres.
void TestPlanPage::emptyListsGeometry()
{
    m_texts.teacher = QStringLiteral("Ana Horvat");
    m_texts.subtitle = QStringLiteral("Osnovna škola Lipik");
    auto t = topic(QStringLiteral("Razlomci"));
    const QList<Word> words = pdfWords(writePdf(*t));
    QCOMPARE(pdfPages(m_dir.filePath(QStringLiteral("page%1.pdf").arg(m_count))), 1);

    const qreal h = lineHeightMm(QStringLiteral("Verdana"), 12, true);
    struct Expect
    {
        const char *word;
        qreal top;
        qreal left;  // < 0: not checked
        qreal right; // < 0: not checked
    };
    const Expect expected[] = {
        {"i", 48, -1, 74},
        {"razred:", 48 + h, -1, 74},
        {"siječanj", 48, 79, -1},
        {"teme:", 68, -1, 74},
        {"Razlomci", 68, 79, -1},
        {"Ključni", 88, -1, 74},
        {"pojmovi:", 88 + h, -1, 74},
        {"Aktivnosti", 109, -1, 74}, // B1 = 104
        {"učenika:", 109 + h, -1, 74},
        {"Moguća", 129, -1, 74}, // B2 = 124
        {"korelacija:", 129 + h, -1, 74},
        {"Nastavne", 149, -1, 74}, // B3 = 144
        {"cjeline:", 149 + h, -1, 74},
        {"sati:", 169, -1, 74}, // B4 = 164
        {"20", 169, 79, -1},
    };
    for (const Expect &e : expected) {
        const Word *w = find(words, QString::fromUtf8(e.word));
        QVERIFY2(w, e.word);
        QVERIFY2(qAbs(w->mm.top() - e.top) < 0.05,
                 qPrintable(QStringLiteral("%1 top %2").arg(e.word).arg(w->mm.top())));
        if (e.left >= 0)
            QVERIFY2(qAbs(w->mm.left() - e.left) < 0.05, e.word);
        if (e.right >= 0)
            QVERIFY2(qAbs(w->mm.right() - e.right) < 0.05, e.word);
    }

    // Header: centred between 20 and 190 mm at 10 mm; the subtitle 1 mm under
    // the rule at 10 mm + h.
    const Word *first = find(words, QStringLiteral("Učitelj:"));
    const Word *last = find(words, QStringLiteral("Horvat"));
    QVERIFY(first && last);
    QCOMPARE(qRound(first->mm.top() * 10), 100);
    QVERIFY(qAbs((first->mm.left() + last->mm.right()) / 2 - 105) < 0.05);
    const Word *sub = find(words, QStringLiteral("Osnovna"));
    QVERIFY(sub);
    QVERIFY(qAbs(sub->mm.top() - (10 + lineHeightMm(QStringLiteral("Times New Roman"), 12, true) + 1)) <
            0.05);

    // Footer: the credit line's cell ends at 277 mm, centred.
    const Word *credit = find(words, QStringLiteral("Koprivnica"));
    QVERIFY(credit);
    QVERIFY(qAbs(credit->mm.top() - (277 - lineHeightMm(QStringLiteral("Times New Roman"), 8, true))) < 0.05);
}

// The rules of an empty-list page, found on the rendered sheet.
void TestPlanPage::rules()
{
    auto t = topic(QStringLiteral("Razlomci"));
    const QImage sheet = rasterPage(writePdf(*t), 1);
    QCOMPARE(sheet.width(), 2100); // A4 at 10 pixels per millimetre
    const auto dark = [&](int x, int y) { return qGray(sheet.pixel(x, y)) < 160; };
    // A horizontal rule at y mm from x1 to x2 mm (within a pixel either way).
    const auto ruleAt = [&](qreal y, int x1, int x2) {
        const int row = qRound(y * 10);
        for (int r = row - 1; r <= row + 1; ++r) {
            bool whole = true;
            for (int x = x1 * 10 + 2; x <= x2 * 10 - 2 && whole; x += 5)
                whole = dark(x, r);
            if (whole && !dark((x1 - 1) * 10, r) && !dark((x2 + 1) * 10, r))
                return true;
        }
        return false;
    };
    for (int y : {65, 85, 105, 125, 145, 165})
        QVERIFY2(ruleAt(y, 30, 180), qPrintable(QString::number(y)));
    QVERIFY(ruleAt(10 + lineHeightMm(QStringLiteral("Times New Roman"), 12, true), 20, 190));
    QVERIFY(ruleAt(277 - lineHeightMm(QStringLiteral("Times New Roman"), 8, true), 20, 190));
    QVERIFY(!ruleAt(175, 30, 180)); // none below the hours row

    // The vertical rule at 76 mm runs from 45 to 179 mm.
    const auto column = [&](int y) { return dark(759, y) || dark(760, y) || dark(761, y); };
    for (int y = 452; y <= 1788; y += 4)
        QVERIFY2(column(y), qPrintable(QString::number(y)));
    QVERIFY(!column(440));
    QVERIFY(!column(1800));
}

// A PDF holds any width: header and footer rules are written 0.01 mm wide,
// table lines 0.02 mm, not widened to a dot of some device.
void TestPlanPage::ruleWidthsInPdf()
{
    auto t = topic(QStringLiteral("Razlomci"));
    const QList<Stroke> strokes = pdfStrokes(writePdf(*t));
    const qreal header = 10 + lineHeightMm(QStringLiteral("Times New Roman"), 12, true);
    const qreal footer = 277 - lineHeightMm(QStringLiteral("Times New Roman"), 8, true);
    int rules = 0;
    int tableLines = 0;
    for (const Stroke &s : strokes) {
        const QString where = QStringLiteral("(%1, %2)-(%3, %4): %5 mm")
                                  .arg(s.from.x())
                                  .arg(s.from.y())
                                  .arg(s.to.x())
                                  .arg(s.to.y())
                                  .arg(s.width);
        QCOMPARE(s.page, 1);
        const bool rule = qAbs(s.from.y() - header) < 0.1 || qAbs(s.from.y() - footer) < 0.1;
        if (rule) {
            ++rules;
            QVERIFY2(qAbs(s.from.x() - 20) < 0.01 && qAbs(s.to.x() - 190) < 0.01, qPrintable(where));
        } else {
            ++tableLines;
        }
        QVERIFY2(qAbs(s.width - (rule ? 0.01 : 0.02)) < 0.0005, qPrintable(where));
    }
    QCOMPARE(rules, 2);
    QVERIFY(tableLines >= 7); // two rules, four separators, the vertical rule
}

void TestPlanPage::blockHeights_data()
{
    QTest::addColumn<QStringList>("keywords");
    QTest::addColumn<int>("expectedLines");
    QTest::newRow("empty") << QStringList() << 0;
    QTest::newRow("one line still 16 mm") << QStringList{QStringLiteral("razlomak")} << 1;
    QTest::newRow("three lines fit in 16 mm") << QStringList{"a", "b", "c"} << 3;
    QTest::newRow("six lines push down") << QStringList{"a", "b", "c", "d", "e", "f"} << 6;
    QTest::newRow("wrapped at the block width")
        << QStringList{QStringLiteral("razlomak brojnik nazivnik zajednički nazivnik proširivanje "
                                      "skraćivanje uspoređivanje zbrajanje oduzimanje množenje dijeljenje "
                                      "mješoviti broj decimalni zapis postotak omjer")}
        << 4;
    QTest::newRow("empty line inside") << QStringList{"a", "", "", "", "b"} << 5;
    // Text the painter lays out its own way: a byte no font has a glyph for
    // (0x81 is undefined in the code page).
    QTest::newRow("character without a glyph") << QStringList{QStringLiteral("a\u0081b"), "c", "d"} << 3;
}

// A block is as tall as its text but never under 16 mm; everything below
// moves by the excess.
void TestPlanPage::blockHeights()
{
    QFETCH(QStringList, keywords);
    QFETCH(int, expectedLines);
    auto t = topic(QStringLiteral("Razlomci"));
    t->Keywords = lines(keywords);
    const QList<Word> words = pdfWords(writePdf(*t));

    const Word *next = find(words, QStringLiteral("Aktivnosti"));
    QVERIFY(next);
    QList<qreal> rows;
    for (const Word &w : words) {
        if (w.mm.left() < 78 || w.mm.top() < 87.9 || w.mm.top() > next->mm.top() - 5)
            continue;
        QVERIFY2(w.mm.right() <= 176.05, qPrintable(w.text)); // wrapped inside 79..176
        if (rows.isEmpty() || qAbs(rows.last() - w.mm.top()) > 0.1)
            rows.append(w.mm.top());
    }
    const qreal step = lineHeightMm(QStringLiteral("Verdana"), 12, false);
    const qreal height = qMax<qreal>(16, expectedLines * step);
    QVERIFY2(qAbs(next->mm.top() - (88 + height + 5)) < 0.05, qPrintable(QString::number(next->mm.top())));
    const Word *hours = find(words, QStringLiteral("sati:"));
    QVERIFY(hours);
    QVERIFY(qAbs(hours->mm.top() - (169 + height - 16)) < 0.05);
    // Each drawn line at its place (empty lines have no words to see).
    if (!keywords.contains(QString()))
        QCOMPARE(rows.size(), expectedLines);
    for (int i = 0; i < rows.size() && !keywords.contains(QString()); ++i)
        QVERIFY(qAbs(rows.at(i) - (88 + i * step)) < 0.05);
}

void TestPlanPage::croatianTextComesBack()
{
    m_texts.teacher = QStringLiteral("Šime Đurđević");
    m_texts.subtitle = QStringLiteral("Područna škola Ćićarija");
    auto t = topic(QStringLiteral("Čitanje: žaba, šuma, ćup, đak"), QStringLiteral("8.č"), 6, 2009);
    t->Predmet = cp1250(QStringLiteral("Matematika"));
    t->Keywords = lines({QStringLiteral("ČĆŽŠĐ čćžšđ"), QStringLiteral("„navodnici“ – crtica €")});
    t->Aktivnosti = lines({QStringLiteral("Učenici čitaju naglas.")});
    t->Korelacija = lines({QStringLiteral("Priroda i društvo")});
    t->Cjelina = lines({QStringLiteral("Ježeva kućica")});
    t->BrSati = cp1250(QStringLiteral("12 (dvanaest)"));
    const QString text = pdfText(writePdf(*t));

    for (const QString &expected :
         {QStringLiteral("Učitelj: Šime Đurđević"), QStringLiteral("Područna škola Ćićarija"),
          QStringLiteral("lipanj 2009. - 8.č"), QStringLiteral("Čitanje: žaba, šuma, ćup, đak"),
          QStringLiteral("ČĆŽŠĐ čćžšđ"), QStringLiteral("„navodnici“ – crtica €"), QStringLiteral("Ključni"),
          QStringLiteral("Učenici čitaju naglas."), QStringLiteral("učenika:"), QStringLiteral("Moguća"),
          QStringLiteral("Priroda i društvo"), QStringLiteral("Ježeva kućica"),
          QStringLiteral("12 (dvanaest)"),
          QStringLiteral(
              "Brezovac Učila d.o.o., školski programi i učila, Koprivnica - www.brezovac-ucila.example")})
        QVERIFY2(text.contains(expected), qPrintable(expected));
    QVERIFY(!text.contains(QStringLiteral("Matematika"))); // the subject is never printed
}

void TestPlanPage::monthNames_data()
{
    QTest::addColumn<QString>("locale");
    QTest::addColumn<int>("month");
    QTest::addColumn<QString>("expected");
    QTest::newRow("en January") << "en" << 1 << "January 2008. - 5.a";
    QTest::newRow("hr March") << "hr_HR" << 3 << "ožujak 2008. - 5.a";
    QTest::newRow("en December") << "en" << 12 << "December 2008. - 5.a";
    // A hand-edited file: held to the nearest month, never past the names.
    QTest::newRow("0 held to January") << "en" << 0 << "January 2008. - 5.a";
    QTest::newRow("13 held to December") << "en" << 13 << "December 2008. - 5.a";
    QTest::newRow("-2147483648 held to January") << "en" << int(INT_MIN) << "January 2008. - 5.a";
}

void TestPlanPage::monthNames()
{
    QFETCH(QString, locale);
    QFETCH(int, month);
    QFETCH(QString, expected);
    QLocale::setDefault(QLocale(locale));
    auto t = topic(QStringLiteral("Razlomci"), QStringLiteral("5.a"), month, 2008);
    QCOMPARE(lineAt(pdfWords(writePdf(*t)), 48, 1, 79), expected);
}

void TestPlanPage::teacherTrimmed_data()
{
    QTest::addColumn<QString>("teacher");
    QTest::addColumn<QString>("expected");
    QTest::addColumn<int>("blanksInside");
    QTest::newRow("empty") << ""
                           << "Učitelj:" << 0;
    QTest::newRow("blanks around") << "  Ana\t "
                                   << "Učitelj: Ana" << 3;
}

// Blanks after the name go (they would pull the line off centre), blanks
// between "Učitelj: " and the name stay.
void TestPlanPage::teacherTrimmed()
{
    QFETCH(QString, teacher);
    QFETCH(QString, expected);
    QFETCH(int, blanksInside);
    m_texts.teacher = teacher;
    m_texts.subtitle = QString();
    auto t = topic(QStringLiteral("Razlomci"));
    const QList<Word> words = pdfWords(writePdf(*t));
    QCOMPARE(lineAt(words, 10), expected);
    QList<const Word *> header;
    for (const Word &w : words)
        if (qAbs(w.mm.top() - 10) < 0.5)
            header.append(&w);
    QVERIFY(qAbs((header.first()->mm.left() + header.last()->mm.right()) / 2 - 105) < 0.05);
    if (blanksInside > 0) {
        const QFontMetricsF fm(PageCanvas::pageFont(QStringLiteral("Times New Roman"), 12, true));
        const qreal gap = header.at(1)->mm.left() - header.at(0)->mm.right();
        const qreal blank = fm.horizontalAdvance(QLatin1Char(' ')) / 100;
        QVERIFY2(qAbs(gap - blanksInside * blank) < blank / 2, qPrintable(QString::number(gap)));
    }
    // Nothing under the rule where the subtitle would be.
    QCOMPARE(lineAt(words, 10 + lineHeightMm(QStringLiteral("Times New Roman"), 12, true) + 1), QString());
}

void TestPlanPage::centring_data()
{
    QTest::addColumn<int>("x1");
    QTest::addColumn<int>("x2");
    QTest::addColumn<int>("width");
    QTest::addColumn<int>("x");
    QTest::newRow("header frame, odd width") << 2000 << 19000 << 5001 << 8000;
    QTest::newRow("odd span") << 0 << 5 << 3 << 1;
    // Halves truncate toward zero, not down.
    QTest::newRow("reversed limits") << 10 << 5 << 3 << 7;
    QTest::newRow("wider than the frame") << 2000 << 19000 << 17001 << 2000;
    QTest::newRow("negative") << -7 << 0 << 0 << -4;
}

void TestPlanPage::centring()
{
    QFETCH(int, x1);
    QFETCH(int, x2);
    QFETCH(int, width);
    QFETCH(int, x);
    QCOMPARE(CenteredTextX(x1, x2, width), x);
}

// Pages in list order, a topic too long for one sheet on as many as it
// needs; the header, the credit line and its rule on every page, the rule
// clear of the table.
void TestPlanPage::pagesInOrderWithFooterOnEach()
{
    Topics topics;
    topics.add(topic(QStringLiteral("Prva")));
    tema *tall = topics.add(topic(QStringLiteral("Druga")));
    QStringList many;
    for (int i = 0; i < 60; ++i)
        many.append(QStringLiteral("redak %1").arg(i));
    tall->Aktivnosti = lines(many);
    topics.add(topic(QStringLiteral("Treća")));
    QList<const tema *> list;
    topics.fill(list);
    const QString pdf = writePdf(list);

    QCOMPARE(pdfPages(pdf), 4);
    const QList<Word> words = pdfWords(pdf);
    const QStringList titles{QStringLiteral("Prva"), QStringLiteral("Druga"), QString(),
                             QStringLiteral("Treća")};
    for (int page = 1; page <= 4; ++page) {
        if (titles.at(page - 1).isEmpty())
            QVERIFY(!find(words, QStringLiteral("teme:"), page)); // the second topic goes on
        else
            QCOMPARE(lineAt(words, 68, page, 79), titles.at(page - 1));
        QVERIFY(find(words, QStringLiteral("Učitelj:"), page));
        QVERIFY(find(words, QStringLiteral("Koprivnica"), page));
    }
    const QImage sheet = rasterPage(pdf, 2);
    const int row = qRound(footerRuleMm() * 10);
    int dark = 0;
    for (int x = 202; x < 1898; x += 2)
        dark += qGray(sheet.pixel(x, row)) < 160 || qGray(sheet.pixel(x, row + 1)) < 160 ||
                qGray(sheet.pixel(x, row - 1)) < 160;
    QCOMPARE(dark, 848); // the whole footer rule, nothing across it
}

void TestPlanPage::longTopicGoesOn_data()
{
    QTest::addColumn<QList<int>>("counts"); // lines of the four lists
    QTest::addColumn<QString>("filler");    // after each line's own word
    QTest::addColumn<bool>("oneLine");      // all of a list's words on one line of it
    QTest::newRow("the issue's 60 activities and 12 units")
        << QList<int>{2, 60, 1, 12} << QStringLiteral("učenici rješavaju zadatke") << false;
    QTest::newRow("key terms over two sheets") << QList<int>{70, 0, 0, 0} << QStringLiteral("pojam") << false;
    QTest::newRow("every list long") << QList<int>{30, 30, 30, 30} << QString() << false;
    // Text the painter draws its own way, not shaped ahead.
    QTest::newRow("tabs and an undefined byte")
        << QList<int>{0, 50, 0, 0} << QStringLiteral("stupac\tdrugi \u0081 znak") << false;
    // One line of a list wraps into more lines than a sheet holds.
    QTest::newRow("one line over two sheets") << QList<int>{0, 0, 400, 0} << QString() << true;
}

// A topic whose lists do not fit on a sheet goes on to further sheets: every
// line of every list on paper once and in order, every row and the hours,
// the header and the credit line on each sheet, nothing of the table at or
// below the footer's rule, and a row that goes on labelled again.
void TestPlanPage::longTopicGoesOn()
{
    QFETCH(QList<int>, counts);
    QFETCH(QString, filler);
    QFETCH(bool, oneLine);
    auto t = topic(QStringLiteral("Duga tema"));
    LineList *lists[] = {&t->Keywords, &t->Aktivnosti, &t->Korelacija, &t->Cjelina};
    QStringList tokens;
    for (int b = 0; b < 4; ++b) {
        QStringList texts;
        for (int i = 0; i < counts.at(b); ++i) {
            tokens << QStringLiteral("%1%2").arg(QLatin1Char("karc"[b])).arg(i);
            texts << (filler.isEmpty() ? tokens.last() : tokens.last() + QLatin1Char(' ') + filler);
        }
        *lists[b] = lines(oneLine ? QStringList{texts.join(QLatin1Char(' '))} : texts);
    }
    t->BrSati = "12";
    const QString pdf = writePdf(*t);
    const int pages = pdfPages(pdf);
    QVERIFY(pages >= 2);
    const QList<Word> words = pdfWords(pdf);

    // Every line once, in order down each sheet and on from sheet to sheet.
    std::tuple<int, qreal, qreal> last{0, 0, 0};
    for (const QString &token : std::as_const(tokens)) {
        QList<const Word *> found;
        for (const Word &w : words)
            if (w.text == token)
                found << &w;
        QVERIFY2(found.size() == 1,
                 qPrintable(QStringLiteral("%1 found %2 times").arg(token).arg(found.size())));
        const Word &w = *found.first();
        QVERIFY2(qAbs(w.mm.left() - 79) < 0.05 || oneLine, qPrintable(token));
        const std::tuple<int, qreal, qreal> at{w.page, qRound(w.mm.top() * 10) / 10.0, w.mm.left()};
        QVERIFY2(last < at, qPrintable(token));
        last = at;
    }
    // Every row, the hours last.
    for (const char *label : {"pojmovi:", "učenika:", "korelacija:", "cjeline:"})
        QVERIFY2(std::any_of(words.begin(), words.end(),
                             [&](const Word &w) { return w.text == QString::fromUtf8(label); }),
                 label);
    const Word *hours = find(words, QStringLiteral("sati:"), pages);
    QVERIFY(hours);
    QCOMPARE(lineAt(words, hours->mm.top(), pages, 79), QStringLiteral("12"));

    const qreal footer = footerRuleMm();
    const QList<Stroke> strokes = pdfStrokes(pdf);
    for (int page = 1; page <= pages; ++page) {
        const QString where = QStringLiteral("page %1").arg(page);
        QVERIFY2(find(words, QStringLiteral("Učitelj:"), page), qPrintable(where));
        const Word *credit = find(words, QStringLiteral("Koprivnica"), page);
        QVERIFY2(credit && qAbs(credit->mm.top() - footer) < 0.05, qPrintable(where));
        for (const Word &w : words)
            if (w.page == page && qAbs(w.mm.top() - footer) > 0.05)
                QVERIFY2(w.mm.bottom() < footer, qPrintable(where + QLatin1Char(' ') + w.text));
        int footerRules = 0;
        for (const Stroke &s : strokes) {
            if (s.page != page)
                continue;
            if (qAbs(s.from.y() - footer) < 0.05 && qAbs(s.to.y() - footer) < 0.05)
                ++footerRules;
            else
                QVERIFY2(qMax(s.from.y(), s.to.y()) < footer, qPrintable(where));
        }
        QCOMPARE(footerRules, 1);
        if (page == 1)
            continue;
        // A later sheet: its table under a rule, the row at its top labelled
        // again beside the lines it goes on with.
        QVERIFY2(std::any_of(strokes.begin(), strokes.end(),
                             [&](const Stroke &s) {
                                 return s.page == page && qAbs(s.from.y() - 45) < 0.05 &&
                                        qAbs(s.from.x() - 30) < 0.05 && qAbs(s.to.x() - 180) < 0.05;
                             }),
                 qPrintable(where));
        const QString label = lineAt(words, 49, page).section(QLatin1Char(' '), 0, 0);
        QVERIFY2(QStringList({"Ključni", "Aktivnosti", "Moguća", "Nastavne"}).contains(label),
                 qPrintable(where + QStringLiteral(": ") + label));
    }
}

// A table that reaches down to the footer's rule is still one page, as it
// always was; one line more and the last row goes on to a second sheet.
void TestPlanPage::fitsUpToTheFooterRule()
{
    const PlanPagePainter painter(m_texts);
    auto t = topic(QStringLiteral("Razlomci"));
    QStringList keywords;
    do {
        keywords << QStringLiteral("pojam %1").arg(keywords.size());
        t->Keywords = lines(keywords);
    } while (painter.sheetCount(*PlanTopicText::shape(*t)) == 1);
    keywords.removeLast();
    t->Keywords = lines(keywords);
    const QString fits = writePdf(*t);
    QCOMPARE(pdfPages(fits), 1);
    // The column rule ends on the footer's rule or above it, and one line
    // lower it would not.
    qreal columnEnd = 0;
    for (const Stroke &s : pdfStrokes(fits))
        if (qAbs(s.from.x() - 76) < 0.05 && qAbs(s.to.x() - 76) < 0.05)
            columnEnd = qMax(s.from.y(), s.to.y());
    const qreal step = lineHeightMm(QStringLiteral("Verdana"), 12, false);
    QVERIFY2(columnEnd <= footerRuleMm() && columnEnd + step > footerRuleMm(),
             qPrintable(QString::number(columnEnd)));

    keywords << QStringLiteral("pojam %1").arg(keywords.size());
    t->Keywords = lines(keywords);
    QCOMPARE(pdfPages(writePdf(*t)), 2);
}

// A print run that ends early stops the thread that shapes its pages ahead,
// however much it still had to do.
void TestPlanPage::shaperStopsWithTheRun()
{
    auto t = topic(QStringLiteral("Razlomci"));
    t->Aktivnosti = lines({QStringLiteral("Rješavanje zadataka u paru")});
    const auto topics = std::make_shared<const std::vector<tema>>(500, *t);
    PlanTextShaper shaper(topics);
    QVERIFY(shaper.next());
    QVERIFY(shaper.next());
}

QTEST_MAIN(TestPlanPage)
#include "tst_planpage.moc"
