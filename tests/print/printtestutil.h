#pragma once

// Helpers shared by the print tests: topics, a settings source, and the
// words of a PDF with their positions in millimetres.

#include "data/records.h"
#include "data/win1250.h"
#include "print/print.h"

#include <QByteArray>
#include <QList>
#include <QProcess>
#include <QRectF>
#include <QString>
#include <QStringList>
#include <QXmlStreamReader>

#include <memory>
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

} // namespace printtest
