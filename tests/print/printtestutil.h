#pragma once

// Helpers shared by the print tests: topics, a settings source, plan pages
// painted straight into a PDF, and the words and lines of a PDF with their
// positions in millimetres.

#include "data/records.h"
#include "data/win1250.h"
#include "platform/pagecanvas.h"
#include "platform/preview.h"
#include "print/planpage.h"
#include "print/plantopictext.h"
#include "print/print.h"

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QList>
#include <QMap>
#include <QPageLayout>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>
#include <QProcess>
#include <QRectF>
#include <QRegularExpression>
#include <QSizeF>
#include <QString>
#include <QStringList>
#include <QTemporaryFile>
#include <QTransform>
#include <QXmlStreamReader>

#include <cmath>
#include <memory>
#include <tuple>
#include <vector>

namespace printtest {

struct Source : PrintSource
{
    QString teacher = QStringLiteral("Ana Horvat");
    QString subtitle = QStringLiteral("Osnovna škola Lipik");
    bool setup = false;
    QString teacherText() const override { return teacher; }
    QString subtitleText() const override { return subtitle; }
    bool setupBeforePrint() const override { return setup; }
};

inline QByteArray cp1250(const QString &text)
{
    return Win1250::fromUnicode(text);
}

inline LineList lines(const QStringList &texts)
{
    LineList list;
    for (const QString &t : texts)
        list.append(cp1250(t));
    return list;
}

// A topic with four empty lists.
inline std::unique_ptr<tema> topic(const QString &title, const QString &razred = QStringLiteral("5.a"),
                                   int month = 1, int year = 2008)
{
    auto t = std::make_unique<tema>();
    t->Razred = cp1250(razred);
    t->Naziv = cp1250(title);
    t->Mjesec = month;
    t->Godina = year;
    return t;
}

// Fills a topic far past one sheet: 60 lines of activities and 12 of
// units, each line starting with a word of its own ("a0".."a59",
// "c0".."c11"), which is returned in order so that a test can find every
// line on paper.
inline QStringList makeTopicLong(tema *t)
{
    QStringList tokens;
    QStringList activities;
    QStringList units;
    for (int i = 0; i < 60; ++i) {
        tokens << QStringLiteral("a%1").arg(i);
        activities << tokens.last() + QStringLiteral(" rad u skupinama");
    }
    for (int i = 0; i < 12; ++i) {
        tokens << QStringLiteral("c%1").arg(i);
        units << tokens.last() + QStringLiteral(" cjelina");
    }
    t->Aktivnosti = lines(activities);
    t->Cjelina = lines(units);
    return tokens;
}

struct Topics
{
    std::vector<std::unique_ptr<tema>> owned;
    tema *add(std::unique_ptr<tema> t)
    {
        owned.push_back(std::move(t));
        return owned.back().get();
    }
    void fill(QList<const tema *> &list) const
    {
        list.clear();
        for (const auto &t : owned)
            list.append(t.get());
    }
};

// The pages of the topics, every sheet of each, painted by the plan page
// painter alone onto a plain PDF device mapped in page units: no print
// window, no preview component.
inline bool writePlanPdf(const QString &file, const QList<const tema *> &topics, const PlanPageTexts &texts)
{
    QPdfWriter writer(file);
    writer.setPageLayout(QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Portrait, QMarginsF()));
    QPainter page;
    if (!page.begin(&writer))
        return false;
    const qreal scale = writer.resolution() / qreal(PageCanvas::UnitsPerInch);
    page.setTransform(QTransform::fromScale(scale, scale));
    PlanPagePainter painter(texts);
    bool first = true;
    for (const tema *topic : topics) {
        const auto text = PlanTopicText::shape(*topic);
        for (int sheet = 0, n = painter.sheetCount(*text); sheet < n; ++sheet) {
            if (!first && !writer.newPage())
                return false;
            first = false;
            painter.paint(page, *topic, sheet, text.get());
        }
    }
    return page.end();
}

constexpr qreal kPointsPerMm = 72.0 / 25.4;

struct Word
{
    int page = 0; // 1-based
    QString text;
    QRectF mm; // the word's box on the sheet, in millimetres
};

// Every word of a PDF, in reading order, from `pdftotext -bbox`.
inline QList<Word> pdfWords(const QString &pdf)
{
    QProcess process;
    process.start(QStringLiteral("pdftotext"), {QStringLiteral("-bbox"), pdf, QStringLiteral("-")});
    process.waitForFinished(60000);
    QByteArray out = process.readAllStandardOutput();
    // Glyphs the spooler's conversion could not name come out as control
    // characters, which XML does not allow.
    for (char &c : out)
        if (uchar(c) < 0x20 && c != '\n' && c != '\r' && c != '\t')
            c = '?';
    QList<Word> words;
    QXmlStreamReader xml(out);
    int page = 0;
    while (!xml.atEnd()) {
        if (xml.readNext() != QXmlStreamReader::StartElement)
            continue;
        if (xml.name() == QLatin1String("page")) {
            ++page;
        } else if (xml.name() == QLatin1String("word")) {
            const auto a = xml.attributes();
            const QPointF topLeft(a.value("xMin").toDouble(), a.value("yMin").toDouble());
            const QPointF bottomRight(a.value("xMax").toDouble(), a.value("yMax").toDouble());
            words.append(
                {page, xml.readElementText(), QRectF(topLeft / kPointsPerMm, bottomRight / kPointsPerMm)});
        }
    }
    return words;
}

// The plain text of a PDF, pages separated by form feeds.
inline QString pdfText(const QString &pdf)
{
    QProcess process;
    process.start(QStringLiteral("pdftotext"), {QStringLiteral("-raw"), pdf, QStringLiteral("-")});
    process.waitForFinished(60000);
    return QString::fromUtf8(process.readAllStandardOutput());
}

// Preview pages `first` to `last` (0-based) written to a PDF as the preview
// paints them, each page on a sheet of its own.
inline bool writePreviewPdf(const PrintPreview &preview, const QString &file, int first, int last)
{
    QPdfWriter writer(file);
    writer.setPageLayout(QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Portrait, QMarginsF()));
    QPainter painter;
    if (!painter.begin(&writer))
        return false;
    // The sheet at its actual size.
    const qreal scale = writer.resolution() / qreal(PageCanvas::UnitsPerInch);
    const QRectF sheet(preview.pageRect());
    for (int i = first; i <= last; ++i) {
        if (i > first && !writer.newPage())
            return false;
        preview.drawPage(painter, i, QRectF(sheet.topLeft() * scale, sheet.size() * scale));
    }
    return painter.end();
}

// The words of preview page `index` (0-based) as the preview paints it, in
// drawing order and joined by blanks.
inline QString previewText(const PrintPreview &preview, int index)
{
    QTemporaryFile file(QDir::temp().filePath(QStringLiteral("zorvan-preview-XXXXXX.pdf")));
    if (!file.open())
        return QString();
    file.close();
    if (!writePreviewPdf(preview, file.fileName(), index, index))
        return QString();
    return pdfText(file.fileName()).simplified();
}

inline int pdfPages(const QString &pdf)
{
    QProcess process;
    process.start(QStringLiteral("pdfinfo"), {pdf});
    process.waitForFinished(60000);
    for (const QByteArray &line : process.readAllStandardOutput().split('\n'))
        if (line.startsWith("Pages:"))
            return line.mid(6).trimmed().toInt();
    return -1;
}

// The size of each page of a PDF in millimetres, as pdfinfo reports it.
inline QList<QSizeF> pdfPageSizes(const QString &pdf)
{
    QProcess process;
    process.start(QStringLiteral("pdfinfo"), {QStringLiteral("-f"), QStringLiteral("1"), QStringLiteral("-l"),
                                              QStringLiteral("9999"), pdf});
    process.waitForFinished(60000);
    QList<QSizeF> sizes;
    static const QRegularExpression size(
        QStringLiteral("^Page\\s+\\d+\\s+size:\\s+([\\d.]+) x ([\\d.]+) pts"),
        QRegularExpression::MultilineOption);
    const QString out = QString::fromLocal8Bit(process.readAllStandardOutput());
    for (auto it = size.globalMatch(out); it.hasNext();) {
        const auto match = it.next();
        sizes.append(QSizeF(match.captured(1).toDouble(), match.captured(2).toDouble()) / kPointsPerMm);
    }
    return sizes;
}

// The first word on `page` with this text, or null.
inline const Word *find(const QList<Word> &words, const QString &text, int page = 1, int nth = 0)
{
    for (const Word &w : words)
        if (w.page == page && w.text == text && nth-- == 0)
            return &w;
    return nullptr;
}

// The words of `page` whose top lies within 0.5 mm of `y`, joined by blanks.
inline QString lineAt(const QList<Word> &words, qreal y, int page = 1, qreal fromX = 0)
{
    QStringList parts;
    for (const Word &w : words)
        if (w.page == page && qAbs(w.mm.top() - y) < 0.5 && w.mm.left() >= fromX - 0.5)
            parts.append(w.text);
    return parts.join(QLatin1Char(' '));
}

// One stroked line of a PDF page as the file states it.
struct Stroke
{
    int page = 0;  // 1-based
    qreal width{}; // in millimetres on the sheet
    QPointF from;  // millimetres from the sheet's top-left corner
    QPointF to;
};

// The straight lines stroked on each page of a PDF, read from its content
// streams: enough of the format for what our pages draw (paths of lines,
// transformations, line widths), not a general reader.
inline QList<Stroke> pdfStrokes(const QString &pdf)
{
    QFile file(pdf);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    const QByteArray bytes = file.readAll();
    QMap<int, QByteArray> streams;
    QList<std::pair<int, qreal>> pages; // content object, sheet height in points
    static const QRegularExpression object(QStringLiteral("(\\d+) 0 obj(.*?)endobj"),
                                           QRegularExpression::DotMatchesEverythingOption);
    const QString text = QString::fromLatin1(bytes);
    for (auto it = object.globalMatch(text); it.hasNext();) {
        const auto match = it.next();
        const QString body = match.captured(2);
        const qsizetype start = body.indexOf(QLatin1String("stream"));
        const QString dictionary = start < 0 ? body : body.left(start);
        if (start >= 0) {
            qsizetype from = start + 6;
            if (body.mid(from, 2) == QLatin1String("\r\n"))
                from += 2;
            else if (body.at(from) == QLatin1Char('\n'))
                ++from;
            QByteArray data = body.mid(from, body.lastIndexOf(QLatin1String("endstream")) - from).toLatin1();
            if (dictionary.contains(QLatin1String("/FlateDecode"))) {
                // qUncompress wants the expected size first; it grows as needed.
                const quint32 guess = quint32(data.size()) * 8;
                const char size[4] = {char(guess >> 24), char(guess >> 16), char(guess >> 8), char(guess)};
                data = qUncompress(QByteArray(size, 4) + data);
            }
            streams.insert(match.captured(1).toInt(), data);
        }
        static const QRegularExpression page(QStringLiteral("/Type\\s*/Page\\b"));
        static const QRegularExpression contents(QStringLiteral("/Contents\\s+(\\d+)\\s+0\\s+R"));
        static const QRegularExpression box(
            QStringLiteral("/MediaBox\\s*\\[\\s*\\S+\\s+\\S+\\s+\\S+\\s+(\\S+)\\s*\\]"));
        if (page.match(dictionary).hasMatch()) {
            const auto c = contents.match(dictionary);
            const auto b = box.match(dictionary);
            if (c.hasMatch())
                pages.append({c.captured(1).toInt(), b.hasMatch() ? b.captured(1).toDouble() : 842.0});
        }
    }

    QList<Stroke> strokes;
    for (qsizetype p = 0; p < pages.size(); ++p) {
        const qreal height = pages.at(p).second;
        const auto toMm = [height](QPointF point) {
            return QPointF(point.x(), height - point.y()) / kPointsPerMm;
        };
        QTransform ctm;
        qreal width = 1; // in the units of the transformation it is stroked under
        QList<std::pair<QTransform, qreal>> saved;
        QList<qreal> operands;
        QList<QPointF> path;
        for (const QByteArray &token : streams.value(pages.at(p).first).simplified().split(' ')) {
            bool number = false;
            const qreal value = token.toDouble(&number);
            if (number) {
                operands.append(value);
                continue;
            }
            if (token == "q") {
                saved.append({ctm, width});
            } else if (token == "Q" && !saved.isEmpty()) {
                std::tie(ctm, width) = saved.takeLast();
            } else if (token == "cm" && operands.size() >= 6) {
                const auto o = operands.mid(operands.size() - 6);
                ctm = QTransform(o[0], o[1], o[2], o[3], o[4], o[5]) * ctm;
            } else if (token == "w" && !operands.isEmpty()) {
                width = operands.last();
            } else if ((token == "m" || token == "l") && operands.size() >= 2) {
                if (token == "m")
                    path.clear();
                path.append(ctm.map(QPointF(operands.at(operands.size() - 2), operands.last())));
            } else if (token == "S") {
                const qreal points = width * std::sqrt(std::abs(ctm.determinant()));
                for (qsizetype i = 1; i < path.size(); ++i)
                    strokes.append(
                        {int(p) + 1, points / kPointsPerMm, toMm(path.at(i - 1)), toMm(path.at(i))});
                path.clear();
            } else if (token == "n" || token == "f" || token == "B" || token == "re") {
                path.clear();
            }
            operands.clear();
        }
    }
    return strokes;
}

} // namespace printtest
