/*
 * Turns an OpenDocument text package made by the writer into the one a plan's printout needs.
 * completeOdfPackage reads the ZIP archive's central directory and keeps every part as it lies,
 * except three. content.xml is inflated, stripped of the writer's indentation and of the tab
 * before each line break, and given page-per-table and per-cell lines from the OdfPage. styles.xml
 * and the manifest are dropped and written anew at the end, and new parts are deflated only where
 * that shrinks them. A plain ZIP archive results, with no ZIP64, data descriptor or comment; an
 * unreadable input or a stop request gives an empty result.
 */
#include "odfpackage.h"

#include <QByteArrayView>
#include <QHash>
#include <QList>
#include <QRegularExpression>
#include <QSet>
#include <QXmlStreamWriter>
#include <QtEndian>

#include <zlib.h>

#include <limits>

namespace {

// The records of a ZIP archive that an OpenDocument package uses.
constexpr quint32 LocalSignature = 0x04034b50;
constexpr quint32 CentralSignature = 0x02014b50;
constexpr quint32 EndSignature = 0x06054b50;
// The fixed lengths of the local, central and end records; each record's variable name, extra
// field and comment follow them.
constexpr qsizetype LocalSize = 30;
constexpr qsizetype CentralSize = 46;
constexpr qsizetype EndSize = 22;
// The only two methods readEntries accepts: data kept as it is, or raw deflate.
constexpr quint16 Stored = 0;
constexpr quint16 Deflated = 8;

// The parts this rewrites; every other part passes through with its bytes untouched.
const QString ContentName = QStringLiteral("content.xml");
const QString StylesName = QStringLiteral("styles.xml");
const QString ManifestName = QStringLiteral("META-INF/manifest.xml");
// The ODF namespaces that stylesXml and manifestXml bind to their prefixes with writeNamespace.
const QString OfficeNs = QStringLiteral("urn:oasis:names:tc:opendocument:xmlns:office:1.0");
const QString StyleNs = QStringLiteral("urn:oasis:names:tc:opendocument:xmlns:style:1.0");
const QString FoNs = QStringLiteral("urn:oasis:names:tc:opendocument:xmlns:xsl-fo-compatible:1.0");
const QString TextNs = QStringLiteral("urn:oasis:names:tc:opendocument:xmlns:text:1.0");
const QString ManifestNs = QStringLiteral("urn:oasis:names:tc:opendocument:xmlns:manifest:1.0");

// No bounds check: the caller keeps at + 2 (or at + 4 for read32) within bytes.
quint16 read16(const QByteArray &bytes, qsizetype at)
{
    return qFromLittleEndian<quint16>(bytes.constData() + at);
}

quint32 read32(const QByteArray &bytes, qsizetype at)
{
    return qFromLittleEndian<quint32>(bytes.constData() + at);
}

void append16(QByteArray &out, quint16 value)
{
    char bytes[2];
    qToLittleEndian(value, bytes);
    out.append(bytes, 2);
}

void append32(QByteArray &out, quint32 value)
{
    char bytes[4];
    qToLittleEndian(value, bytes);
    out.append(bytes, 4);
}

// One file of the archive, as it lies there.
struct Entry
{
    QString name;
    quint16 method = Stored;
    // DOS time and date, copied from the directory and passed on to new parts unchanged.
    quint16 time = 0; // DOS form
    quint16 date = 0;
    // CRC-32 and size of the uncompressed bytes; data.size() is the stored size.
    quint32 crc = 0;
    quint32 size = 0; // uncompressed
    QByteArray data;  // as stored
};

// The files of the archive in the order of its central directory; false for
// what this does not read.
bool readEntries(const QByteArray &zip, QList<Entry> &entries)
{
    // The end record closes the archive, followed only by its comment.
    qsizetype end = -1;
    // A comment holds at most 0xffff bytes, so the end record lies within the last 22 + 65535
    // bytes. A 100-byte archive is scanned from 78 down to 0; one shorter than 22 bytes never
    // enters the loop.
    const qsizetype lowest = qMax<qsizetype>(0, zip.size() - EndSize - 0xffff);
    for (qsizetype at = zip.size() - EndSize; at >= lowest; --at) {
        // The comment length at offset 20 must make the record end exactly at the archive's end,
        // so the same four bytes inside the comment are passed over.
        if (read32(zip, at) == EndSignature && at + EndSize + read16(zip, at + 20) == zip.size()) {
            end = at;
            break;
        }
    }
    if (end < 0)
        return false;
    // Offsets 10, 12 and 16 of the end record give the total entries, the directory's size and its
    // offset; 4, 6 and 8, checked next, are the disk numbers and the entries on this disk.
    const quint16 count = read16(zip, end + 10);
    const qsizetype centralSize = read32(zip, end + 12);
    const qsizetype centralStart = read32(zip, end + 16);
    // One disk, no ZIP64 (whose markers are all ones).
    if (read16(zip, end + 4) != 0 || read16(zip, end + 6) != 0 || read16(zip, end + 8) != count ||
        count == 0xffff || centralStart == 0xffffffff || centralStart + centralSize > end)
        return false;

    // The directory must end before the end record. Each central record is 46 bytes plus its name,
    // extra field and comment, walked one after another.
    qsizetype at = centralStart;
    const qsizetype centralEnd = centralStart + centralSize;
    for (int i = 0; i < count; ++i) {
        if (at + CentralSize > centralEnd || read32(zip, at) != CentralSignature)
            return false;
        // Offsets 28, 30 and 32 are the lengths of name, extra field and comment, which follow the
        // fixed 46 bytes.
        const quint16 nameSize = read16(zip, at + 28);
        const qsizetype recordSize = CentralSize + nameSize + read16(zip, at + 30) + read16(zip, at + 32);
        Entry entry;
        // Bit 0 marks an encrypted entry, refused below.
        const quint16 flags = read16(zip, at + 8);
        entry.method = read16(zip, at + 10);
        entry.time = read16(zip, at + 12);
        entry.date = read16(zip, at + 14);
        entry.crc = read32(zip, at + 16);
        // Offset 20 is the stored size, 24 the uncompressed one, and 42 where the entry's local
        // record starts.
        const qsizetype stored = read32(zip, at + 20);
        entry.size = read32(zip, at + 24);
        const qsizetype local = read32(zip, at + 42);
        // A record overrunning the directory is refused before its name is read. The local record
        // must lie before the directory and start with its own signature.
        if (at + recordSize > centralEnd || (flags & 1) ||
            (entry.method != Stored && entry.method != Deflated) || local + LocalSize > centralStart ||
            read32(zip, local) != LocalSignature)
            return false;
        // Read as UTF-8 whatever the flags say.
        entry.name = QString::fromUtf8(zip.constData() + at + CentralSize, nameSize);
        // The sizes in the directory hold also where the local record left
        // them for a descriptor after the data.
        const qsizetype data = local + LocalSize + read16(zip, local + 26) + read16(zip, local + 28);
        // The local record's own name and extra lengths (offsets 26 and 28) place the data, and
        // they can differ from the directory's. The data must end before the directory starts.
        if (data + stored > centralStart)
            return false;
        // Still compressed; only content.xml is ever decoded.
        entry.data = zip.mid(data, stored);
        entries.append(entry);
        at += recordSize;
    }
    return true;
}

QByteArray inflated(const Entry &entry)
{
    if (entry.method == Stored)
        return entry.data;
    // The buffer is exactly the size the directory gives, so one inflate call with Z_FINISH must
    // fill it. Negative window bits select raw deflate, without the zlib header that ZIP leaves
    // out.
    QByteArray out(entry.size, Qt::Uninitialized);
    z_stream stream{};
    if (inflateInit2(&stream, -MAX_WBITS) != Z_OK)
        return {};
    stream.next_in = reinterpret_cast<Bytef *>(const_cast<char *>(entry.data.constData()));
    stream.avail_in = uInt(entry.data.size());
    stream.next_out = reinterpret_cast<Bytef *>(out.data());
    stream.avail_out = uInt(out.size());
    const int result = inflate(&stream, Z_FINISH);
    // Whole only if the stream ended and gave exactly entry.size bytes. A stream that needs more
    // room never reaches Z_STREAM_END.
    const bool whole = result == Z_STREAM_END && stream.total_out == entry.size;
    inflateEnd(&stream);
    // Every failure gives an empty array. The caller cannot tell that from an empty part and
    // treats both as failure.
    if (!whole || crc32(0, reinterpret_cast<const Bytef *>(out.constData()), uInt(out.size())) != entry.crc)
        return {};
    return out;
}

// A new file of the package: compressed where that is worth it.
Entry newEntry(const QString &name, const QByteArray &bytes, const Entry &like)
{
    // The part starts stored, with CRC and size taken over the plain bytes and the time and date
    // of like.
    Entry entry;
    entry.name = name;
    entry.time = like.time;
    entry.date = like.date;
    entry.crc = quint32(crc32(0, reinterpret_cast<const Bytef *>(bytes.constData()), uInt(bytes.size())));
    entry.size = quint32(bytes.size());
    entry.method = Stored;
    entry.data = bytes;
    // Raw deflate again, memory level 8. deflateBound sizes the buffer so that one Z_FINISH call
    // fits all output; if zlib cannot start, the part stays stored.
    z_stream stream{};
    if (deflateInit2(&stream, Z_DEFAULT_COMPRESSION, Z_DEFLATED, -MAX_WBITS, 8, Z_DEFAULT_STRATEGY) != Z_OK)
        return entry;
    QByteArray out(qsizetype(deflateBound(&stream, uLong(bytes.size()))), Qt::Uninitialized);
    stream.next_in = reinterpret_cast<Bytef *>(const_cast<char *>(bytes.constData()));
    stream.avail_in = uInt(bytes.size());
    stream.next_out = reinterpret_cast<Bytef *>(out.data());
    stream.avail_out = uInt(out.size());
    // Deflated only when strictly smaller: empty or incompressible bytes stay stored.
    if (deflate(&stream, Z_FINISH) == Z_STREAM_END && qsizetype(stream.total_out) < bytes.size()) {
        out.truncate(qsizetype(stream.total_out));
        entry.method = Deflated;
        entry.data = out;
    }
    deflateEnd(&stream);
    return entry;
}

// The writer indents its XML, also between two elements inside a paragraph
// (two tabs, a tab after a break), where the indentation reads as a blank.
// Text of a document never holds a line feed (it starts a new paragraph),
// so a line feed and blanks between two tags are the writer's indentation.
QByteArray withoutIndentation(const QByteArray &content)
{
    const QByteArrayView all(content);
    QByteArray out;
    out.reserve(content.size());
    qsizetype from = 0;
    // Each line feed and the blanks after it are dropped only when a '>' stands right before and a
    // '<' right after. So '>', a line feed, four blanks and '<' leave just '><', while a line feed
    // next to text or at the very end is kept.
    for (qsizetype at = all.indexOf('\n'); at >= 0; at = all.indexOf('\n', at + 1)) {
        qsizetype next = at + 1;
        while (next < all.size() && all[next] == ' ')
            ++next;
        if (at > 0 && all[at - 1] == '>' && next < all.size() && all[next] == '<') {
            // from marks the first byte not yet copied; copying resumes after the blanks.
            out.append(all.sliced(from, at - from));
            from = next;
        }
    }
    out.append(all.sliced(from));
    return out;
}

// Qt's break inside a paragraph and the tab it writes in front of it. What
// the user typed holds no markup here: it is written escaped.
QByteArray withoutTabsBeforeBreaks(const QByteArray &content)
{
    static constexpr QByteArrayView TabBeforeBreak("<text:tab/><text:line-break/>");
    static constexpr qsizetype TabSize = sizeof("<text:tab/>") - 1;
    const QByteArrayView all(content);
    QByteArray out;
    out.reserve(content.size());
    qsizetype from = 0;
    // Each match copies what precedes it, then skips only the 11-byte tab element, so the break
    // stays. For example, x<text:tab/><text:line-break/>y becomes x<text:line-break/>y.
    for (qsizetype at = all.indexOf(TabBeforeBreak); at >= 0; at = all.indexOf(TabBeforeBreak, at + 1)) {
        out.append(all.sliced(from, at - from));
        from = at + TabSize;
    }
    out.append(all.sliced(from));
    return out;
}

QString millimetres(qreal value)
{
    // QString::number's default form: 12.5 gives 12.5mm, and 0 gives 0mm.
    return QString::number(value) + QStringLiteral("mm");
}

QString line(qreal points)
{
    // A solid black ODF border in points: 0.5 gives 0.5pt solid #000000.
    return QString::number(points) + QStringLiteral("pt solid #000000");
}

// Text as ODF keeps it: a blank after a blank, and a tab, are elements of
// their own (plain blanks in a row would read as one).
void writeText(QXmlStreamWriter &xml, const QString &text)
{
    QString run;
    int blanks = 0;
    // A single counted blank is written as text:s without a count; c appears only for two or more.
    const auto flushBlanks = [&] {
        if (blanks > 0) {
            xml.writeEmptyElement(TextNs, QStringLiteral("s"));
            if (blanks > 1)
                xml.writeAttribute(TextNs, QStringLiteral("c"), QString::number(blanks));
            blanks = 0;
        }
    };
    for (const QChar c : text) {
        // A blank joins the run only after a non-blank; from the second blank of a row on, blanks
        // are counted instead. Trace "a   b": "a " is written, two blanks are counted, then text:s
        // with c="2" and "b". A leading single blank stays plain text.
        if (c == QLatin1Char(' ') && (run.endsWith(QLatin1Char(' ')) || blanks > 0)) {
            if (!run.isEmpty()) {
                xml.writeCharacters(run);
                run.clear();
            }
            ++blanks;
            continue;
        }
        // Any other character first closes a counted row, so the s element stands where the blanks
        // were.
        flushBlanks();
        if (c == QLatin1Char('\t')) {
            xml.writeCharacters(run);
            run.clear();
            xml.writeEmptyElement(TextNs, QStringLiteral("tab"));
        } else {
            run += c;
        }
    }
    // The run is written before the pending blanks. When blanks are pending, the run is already
    // empty, so the order holds.
    xml.writeCharacters(run);
    flushBlanks();
}

// One header or footer line's style: centred, spaceAbove millimetres above, nothing below or
// around, rules of `rule` points where asked, and its own font, size, weight and slant.
void writeParagraphStyle(QXmlStreamWriter &xml, const QString &name, const OdfParagraph &p, qreal rule)
{
    xml.writeStartElement(StyleNs, QStringLiteral("style"));
    xml.writeAttribute(StyleNs, QStringLiteral("name"), name);
    xml.writeAttribute(StyleNs, QStringLiteral("family"), QStringLiteral("paragraph"));
    xml.writeEmptyElement(StyleNs, QStringLiteral("paragraph-properties"));
    xml.writeAttribute(FoNs, QStringLiteral("text-align"), QStringLiteral("center"));
    xml.writeAttribute(FoNs, QStringLiteral("margin-top"), millimetres(p.spaceAbove));
    xml.writeAttribute(FoNs, QStringLiteral("margin-bottom"), millimetres(0));
    xml.writeAttribute(FoNs, QStringLiteral("padding"), millimetres(0));
    if (p.ruleAbove)
        xml.writeAttribute(FoNs, QStringLiteral("border-top"), line(rule));
    if (p.ruleBelow)
        xml.writeAttribute(FoNs, QStringLiteral("border-bottom"), line(rule));
    xml.writeEmptyElement(StyleNs, QStringLiteral("text-properties"));
    xml.writeAttribute(FoNs, QStringLiteral("font-family"), p.font);
    xml.writeAttribute(FoNs, QStringLiteral("font-size"), QString::number(p.points) + QStringLiteral("pt"));
    xml.writeAttribute(FoNs, QStringLiteral("font-weight"),
                       p.bold ? QStringLiteral("bold") : QStringLiteral("normal"));
    xml.writeAttribute(FoNs, QStringLiteral("font-style"),
                       p.italic ? QStringLiteral("italic") : QStringLiteral("normal"));
    xml.writeEndElement(); // style
}

// The room of a page header or footer: exactly `height`, however little
// it holds, so that the body starts and ends where the printed page's does.
void writeHeaderFooterStyle(QXmlStreamWriter &xml, const QString &element, qreal height, bool header)
{
    xml.writeStartElement(StyleNs, element);
    xml.writeEmptyElement(StyleNs, QStringLiteral("header-footer-properties"));
    xml.writeAttribute(FoNs, QStringLiteral("min-height"), millimetres(height));
    // The gap toward the body is zero: below a header, above a footer.
    xml.writeAttribute(FoNs, header ? QStringLiteral("margin-bottom") : QStringLiteral("margin-top"),
                       millimetres(0));
    xml.writeAttribute(StyleNs, QStringLiteral("dynamic-spacing"), QStringLiteral("false"));
    xml.writeEndElement();
}

// One paragraph per line, named prefix plus its 1-based index (Header1, Header2, …), so each meets
// the style stylesXml wrote under that name.
void writeHeaderFooter(QXmlStreamWriter &xml, const QString &element, const QList<OdfParagraph> &paragraphs,
                       const QString &prefix)
{
    xml.writeStartElement(StyleNs, element);
    for (qsizetype i = 0; i < paragraphs.size(); ++i) {
        xml.writeStartElement(TextNs, QStringLiteral("p"));
        xml.writeAttribute(TextNs, QStringLiteral("style-name"), prefix + QString::number(i + 1));
        writeText(xml, paragraphs.at(i).text);
        xml.writeEndElement();
    }
    xml.writeEndElement();
}

// The whole styles.xml: default font, size and language; the page layout Page with size, margins
// and header and footer room; a style per header and footer line; and the master page.
// Auto-formatting stays off, so no indentation enters the header and footer text.
QByteArray stylesXml(const OdfPage &page)
{
    QByteArray bytes;
    QXmlStreamWriter xml(&bytes);
    // Declared before the root element, so they land on document-styles.
    xml.writeNamespace(OfficeNs, QStringLiteral("office"));
    xml.writeNamespace(StyleNs, QStringLiteral("style"));
    xml.writeNamespace(FoNs, QStringLiteral("fo"));
    xml.writeNamespace(TextNs, QStringLiteral("text"));
    xml.writeStartDocument();
    xml.writeStartElement(OfficeNs, QStringLiteral("document-styles"));
    xml.writeAttribute(OfficeNs, QStringLiteral("version"), QStringLiteral("1.2"));
    // A plan is Croatian, which is also what the spelling of whatever the
    // user adds is checked against.
    xml.writeStartElement(OfficeNs, QStringLiteral("styles"));
    xml.writeStartElement(StyleNs, QStringLiteral("default-style"));
    xml.writeAttribute(StyleNs, QStringLiteral("family"), QStringLiteral("paragraph"));
    xml.writeEmptyElement(StyleNs, QStringLiteral("text-properties"));
    xml.writeAttribute(FoNs, QStringLiteral("font-family"), page.font);
    xml.writeAttribute(FoNs, QStringLiteral("font-size"),
                       QString::number(page.fontPoints) + QStringLiteral("pt"));
    xml.writeAttribute(FoNs, QStringLiteral("language"), QStringLiteral("hr"));
    xml.writeAttribute(FoNs, QStringLiteral("country"), QStringLiteral("HR"));
    xml.writeEndElement(); // default-style
    xml.writeEndElement(); // styles
    xml.writeStartElement(OfficeNs, QStringLiteral("automatic-styles"));
    xml.writeStartElement(StyleNs, QStringLiteral("page-layout"));
    xml.writeAttribute(StyleNs, QStringLiteral("name"), QStringLiteral("Page"));
    xml.writeEmptyElement(StyleNs, QStringLiteral("page-layout-properties"));
    xml.writeAttribute(FoNs, QStringLiteral("page-width"), millimetres(page.width));
    xml.writeAttribute(FoNs, QStringLiteral("page-height"), millimetres(page.height));
    // A page wider than it is high is landscape; a square page is portrait.
    xml.writeAttribute(StyleNs, QStringLiteral("print-orientation"),
                       page.width > page.height ? QStringLiteral("landscape") : QStringLiteral("portrait"));
    xml.writeAttribute(FoNs, QStringLiteral("margin-top"), millimetres(page.top));
    xml.writeAttribute(FoNs, QStringLiteral("margin-bottom"), millimetres(page.bottom));
    xml.writeAttribute(FoNs, QStringLiteral("margin-left"), millimetres(page.left));
    xml.writeAttribute(FoNs, QStringLiteral("margin-right"), millimetres(page.right));
    // Room for a header or footer is made only when it has lines; an empty list writes neither its
    // style nor its element.
    if (!page.header.isEmpty())
        writeHeaderFooterStyle(xml, QStringLiteral("header-style"), page.headerHeight, true);
    if (!page.footer.isEmpty())
        writeHeaderFooterStyle(xml, QStringLiteral("footer-style"), page.footerHeight, false);
    xml.writeEndElement(); // page-layout
    // Header1…, Footer1… in the same 1-based order that writeHeaderFooter uses. All take the
    // page's ruleWidth.
    for (qsizetype i = 0; i < page.header.size(); ++i)
        writeParagraphStyle(xml, QStringLiteral("Header") + QString::number(i + 1), page.header.at(i),
                            page.ruleWidth);
    for (qsizetype i = 0; i < page.footer.size(); ++i)
        writeParagraphStyle(xml, QStringLiteral("Footer") + QString::number(i + 1), page.footer.at(i),
                            page.ruleWidth);
    xml.writeEndElement(); // automatic-styles
    // "Standard" is the page style a word processor gives every page that
    // asks for no other.
    xml.writeStartElement(OfficeNs, QStringLiteral("master-styles"));
    xml.writeStartElement(StyleNs, QStringLiteral("master-page"));
    xml.writeAttribute(StyleNs, QStringLiteral("name"), QStringLiteral("Standard"));
    xml.writeAttribute(StyleNs, QStringLiteral("page-layout-name"), QStringLiteral("Page"));
    if (!page.header.isEmpty())
        writeHeaderFooter(xml, QStringLiteral("header"), page.header, QStringLiteral("Header"));
    if (!page.footer.isEmpty())
        writeHeaderFooter(xml, QStringLiteral("footer"), page.footer, QStringLiteral("Footer"));
    xml.writeEndElement(); // master-page
    xml.writeEndElement(); // master-styles
    xml.writeEndDocument();
    return bytes;
}

// The properties of the writer's table and cell styles, by name: the
// attributes of their one properties element. They stand before the body.
QHash<QByteArray, QByteArray> tableStyleProperties(QByteArrayView styles)
{
    // Matches only the writer's exact form: name before family, family table or table-cell, and a
    // self-closed properties element right after. Group 2 keeps the attributes with their leading
    // blank, ready to splice into a new element. A style in any other form is not found, and its
    // users keep the writer's name.
    static const QRegularExpression style(
        QStringLiteral("<style:style style:name=\"([^\"]*)\" style:family=\"table(?:-cell)?\">"
                       "<style:table(?:-cell)?-properties([^>]*?)/>"));
    QHash<QByteArray, QByteArray> properties;
    // Decoded for the regular expression and encoded back; a later style of the same name replaces
    // an earlier one.
    const QString text = QString::fromUtf8(styles);
    for (auto it = style.globalMatch(text); it.hasNext();) {
        const auto match = it.next();
        properties.insert(match.captured(1).toUtf8(), match.captured(2).toUtf8());
    }
    return properties;
}

QByteArray line(qreal points, bool drawn)
{
    // none for a side without a line, so every side is always set explicitly.
    return drawn ? line(points).toUtf8() : QByteArrayLiteral("none");
}

QByteArray cellStyle(const QByteArray &name, QByteArray properties, const OdfCellLines &lines, qreal width)
{
    // Every border attribute of the writer's cell is removed, fo:border and each fo:border-side
    // alike, so only the four written below apply. With width 0.5 and only lines.top set, the top
    // gets 0.5pt solid #000000 and the other three sides none.
    static const QRegularExpression border(QStringLiteral(" fo:border(?:-[a-z]+)?=\"[^\"]*\""));
    properties = QString::fromUtf8(properties).remove(border).toUtf8();
    return "<style:style style:name=\"" + name +
           "\" style:family=\"table-cell\"><style:table-cell-properties" + properties + " fo:border-top=\"" +
           line(width, lines.top) + "\" fo:border-bottom=\"" + line(width, lines.bottom) +
           "\" fo:border-left=\"" + line(width, lines.left) + "\" fo:border-right=\"" +
           line(width, lines.right) + "\"/></style:style>";
}

QByteArray pageTableStyle(const QByteArray &name, const QByteArray &properties)
{
    // The writer's table properties plus a page break before the table.
    return "<style:style style:name=\"" + name + "\" style:family=\"table\"><style:table-properties" +
           properties + " fo:break-before=\"page\"/></style:style>";
}

// The style name in an element that starts at `at` and names it first, as
// the writer writes its tables and cells; empty when it has none.
QByteArrayView styleNameAt(QByteArrayView content, qsizetype at, qsizetype &nameAt)
{
    // The attribute counts only before the element's first '>', so a later element's name is never
    // taken. nameAt is set only when found and points at the value's first byte.
    static constexpr QByteArrayView Attribute(" table:style-name=\"");
    const qsizetype close = content.indexOf('>', at);
    const qsizetype attribute = content.indexOf(Attribute, at);
    if (attribute < 0 || (close >= 0 && attribute > close))
        return {};
    nameAt = attribute + Attribute.size();
    const qsizetype end = content.indexOf('"', nameAt);
    return end < 0 ? QByteArrayView() : content.sliced(nameAt, end - nameAt);
}

// The tables as the page asks: one a page, without the empty paragraphs
// the writer puts before and between them, and the lines of their cells
// by row and column. Each cell and table gets a style of its own kind,
// made from the writer's. One pass over the text, as long as it is.
QByteArray withTableLayout(const QByteArray &bytes, const OdfPage &page)
{
    // With no page per table and no cell lines, there is nothing to change.
    if (!page.tablePerPage && page.cellLines.isEmpty())
        return bytes;
    const QByteArrayView content(bytes);
    static constexpr QByteArrayView BodyStart("<office:text>");
    static constexpr QByteArrayView TableEnd("</table:table>");
    static constexpr QByteArrayView Element("<table:table");
    static constexpr QByteArrayView EmptyParagraph("<text:p text:style-name=\"");
    // The automatic styles must close before the body. New styles go in just before their closing
    // tag, and the writer's styles are read only from the text before it.
    const qsizetype body = content.indexOf(BodyStart);
    const qsizetype stylesEnd = content.indexOf("</office:automatic-styles>");
    if (body < 0 || stylesEnd < 0 || stylesEnd > body)
        return bytes;
    const QHash<QByteArray, QByteArray> properties = tableStyleProperties(content.first(stylesEnd));

    // out starts with the unchanged text up to the closing tag, so inserting the new styles at
    // stylesEnd at the end lands in the right place. The extra eighth is only a size hint.
    QByteArray out;
    out.reserve(bytes.size() + bytes.size() / 8);
    out.append(content.first(stylesEnd));
    QByteArray styles;
    QSet<QByteArray> made;
    // Positions within the current table: row is -1 until its first row starts, so the first row
    // is 0.
    int tables = 0;
    int row = -1;
    int column = 0;
    qsizetype from = stylesEnd;
    // Every opening tag that starts with <table:table — table, column, row or cell. Closing tags
    // start with </ and are not matched.
    for (qsizetype at = content.indexOf(Element, body); at >= 0; at = content.indexOf(Element, at + 1)) {
        const QByteArrayView rest = content.sliced(at + Element.size());
        // A tag continuing with -row starts the next row at column 0.
        if (rest.startsWith("-row")) {
            ++row;
            column = 0;
            continue;
        }
        // A cell is told by a blank after table-cell, the table by a blank right after its name.
        const bool cell = rest.startsWith("-cell ");
        if (!cell && !rest.startsWith(" "))
            continue; // a column
        qsizetype nameAt = 0;
        const QByteArrayView name = styleNameAt(content, at, nameAt);
        QByteArray newName;
        if (!cell) {
            ++tables;
            row = -1;
            // The writer's empty paragraph before the table goes: what
            // stands between the last table (or the body's start) and it.
            const qsizetype lastEnd = content.lastIndexOf(TableEnd, at);
            // The text between the previous table's end and this table, or between the body's
            // start and the first table.
            const qsizetype afterTable = lastEnd > body ? lastEnd + TableEnd.size() : body + BodyStart.size();
            const QByteArrayView between = content.sliced(afterTable, at - afterTable);
            // Dropped only when it is exactly one self-closed styled paragraph. This holds only
            // once the indentation is gone, or line feeds would surround it.
            if (page.tablePerPage && between.startsWith(EmptyParagraph) && between.endsWith("\"/>") &&
                between.count('<') == 1) {
                // Copies up to the paragraph and moves from past it, so the paragraph is skipped.
                out.append(content.sliced(from, afterTable - from));
                from = at;
            }
            // The first table keeps the writer's style, so the document does not open with a page
            // break. Each later table gets name.page, made once and shared by all tables with that
            // writer style.
            if (!page.tablePerPage || tables == 1 || name.isEmpty())
                continue;
            newName = name.toByteArray() + ".page";
            if (!made.contains(newName) && properties.contains(name.toByteArray()))
                styles += pageTableStyle(newName, properties.value(name.toByteArray()));
        } else {
            // Counted for every cell, also those skipped below, so the positions stay in step.
            const int c = column++;
            if (page.cellLines.isEmpty() || name.isEmpty())
                continue;
            // Named by writer style, row and column: writer style A at row 0, column 2 becomes
            // A.0.2. Rows and columns restart in each table, so the same position in two tables
            // shares one style. A row or column missing from cellLines gives a default
            // OdfCellLines.
            newName = name.toByteArray() + '.' + QByteArray::number(row) + '.' + QByteArray::number(c);
            if (!made.contains(newName) && properties.contains(name.toByteArray()))
                styles += cellStyle(newName, properties.value(name.toByteArray()),
                                    page.cellLines.value(row).value(c), page.lineWidth);
        }
        // Without parsed properties no new style was made, so the element keeps the writer's name.
        if (!properties.contains(name.toByteArray()))
            continue;
        made.insert(newName);
        // Copies up to the old value, writes the new name in its place and resumes after the old
        // one; the quotes stay.
        out.append(content.sliced(from, nameAt - from));
        out.append(newName);
        from = nameAt + name.size();
    }
    out.append(content.sliced(from));
    // All new styles go in at once, right before </office:automatic-styles>.
    out.insert(stylesEnd, styles);
    return out;
}

// Every file of the package, as the manifest must list it.
QByteArray manifestXml(const QList<Entry> &entries)
{
    QByteArray bytes;
    QXmlStreamWriter xml(&bytes);
    // Indentation does no harm here: the manifest holds no document text.
    xml.setAutoFormatting(true);
    xml.writeNamespace(ManifestNs, QStringLiteral("manifest"));
    xml.writeStartDocument();
    xml.writeStartElement(ManifestNs, QStringLiteral("manifest"));
    xml.writeAttribute(ManifestNs, QStringLiteral("version"), QStringLiteral("1.2"));
    const auto file = [&xml](const QString &path, const QString &type) {
        xml.writeEmptyElement(ManifestNs, QStringLiteral("file-entry"));
        xml.writeAttribute(ManifestNs, QStringLiteral("media-type"), type);
        xml.writeAttribute(ManifestNs, QStringLiteral("full-path"), path);
    };
    // The package itself is listed as / with the text document's media type.
    file(QStringLiteral("/"), QStringLiteral("application/vnd.oasis.opendocument.text"));
    // Called after styles.xml is appended, so it is listed. Parts not ending in .xml get an empty
    // media type.
    for (const Entry &entry : entries) {
        // A plan's parts are XML; it has no pictures or other parts.
        if (entry.name != QLatin1String("mimetype") && !entry.name.startsWith(QLatin1String("META-INF/")))
            file(entry.name,
                 entry.name.endsWith(QLatin1String(".xml")) ? QStringLiteral("text/xml") : QString());
    }
    xml.writeEndDocument();
    return bytes;
}

// Writes each entry's local record and data in order, building its central record alongside, then
// the directory and the end record. With flags 0 and CRC and sizes in the local record there is no
// data descriptor; no name has an extra field, and the archive has no comment.
QByteArray archive(const QList<Entry> &entries)
{
    QByteArray out;
    QByteArray central;
    for (const Entry &entry : entries) {
        const QByteArray name = entry.name.toUtf8();
        // The offset is taken before the local record is written; the central record points at it.
        const auto offset = quint32(out.size());
        const auto common = [&](QByteArray &record) {
            // Version needed is 2.0 for deflate and 1.0 for stored data.
            append16(record, entry.method == Deflated ? 20 : 10); // version needed
            append16(record, 0);                                  // flags
            append16(record, entry.method);
            append16(record, entry.time);
            append16(record, entry.date);
            append32(record, entry.crc);
            append32(record, quint32(entry.data.size()));
            append32(record, entry.size);
            append16(record, quint16(name.size()));
            append16(record, 0); // extra field
        };
        append32(out, LocalSignature);
        common(out);
        out.append(name);
        out.append(entry.data);

        append32(central, CentralSignature);
        // This field sits between the signature and the common fields, which puts the method at
        // offset 10 and the local offset at 42, where readEntries reads them.
        append16(central, 20); // made by: 2.0, MS-DOS attributes
        common(central);
        append16(central, 0); // comment
        append16(central, 0); // disk
        append16(central, 0); // internal attributes
        append32(central, 0); // external attributes
        append32(central, offset);
        central.append(name);
        // Offsets are 32-bit without ZIP64. Checked after each entry, so every offset written
        // still fits; at 0xffffffff bytes the result is empty.
        if (out.size() >= qsizetype(std::numeric_limits<quint32>::max()))
            return {};
    }
    const auto directoryStart = quint32(out.size());
    out.append(central);
    append32(out, EndSignature);
    append16(out, 0); // this disk
    append16(out, 0); // the directory's disk
    // 16-bit counts; completeOdfPackage keeps them below 0xffff.
    append16(out, quint16(entries.size()));
    append16(out, quint16(entries.size()));
    append32(out, quint32(central.size()));
    append32(out, directoryStart);
    append16(out, 0); // comment
    return out;
}

} // namespace

QByteArray completeOdfPackage(const QByteArray &package, const OdfPage &page,
                              const std::function<bool()> &stop)
{
    // An empty std::function never stops. A stop gives the same empty result as a failure.
    const auto stopped = [&stop] { return stop && stop(); };
    QList<Entry> read;
    if (!readEntries(package, read))
        return {};
    // The parts keep their order, "mimetype" first; a manifest and page
    // styles of the package's own are replaced.
    QList<Entry> entries;
    bool content = false;
    for (const Entry &entry : std::as_const(read)) {
        if (entry.name == StylesName || entry.name == ManifestName)
            continue;
        // Rewritten in its place, keeping the original's time and date.
        if (entry.name == ContentName) {
            QByteArray xml = inflated(entry);
            // An empty part counts as unreadable, since inflated returns empty on any failure.
            if (xml.isEmpty() || stopped())
                return {};
            // Indentation goes first: only then do the tab and the break stand side by side, and
            // only then does withTableLayout find the empty paragraph between tables on its own.
            xml = withoutTabsBeforeBreaks(withoutIndentation(xml));
            if (stopped())
                return {};
            xml = withTableLayout(xml, page);
            if (stopped())
                return {};
            entries.append(newEntry(ContentName, xml, entry));
            content = true;
        } else {
            // Every other part, mimetype among them, keeps its stored bytes, method and CRC.
            entries.append(entry);
        }
    }
    // Without content.xml there is no document. The count, plus styles.xml and the manifest, must
    // stay below 0xffff: the 16-bit limit and the marker readEntries refuses.
    if (!content || entries.size() + 2 >= 0xffff)
        return {};
    // styles.xml goes in first, so the manifest built on the next line lists it. Both new parts
    // take the first part's time and date.
    entries.append(newEntry(StylesName, stylesXml(page), entries.first()));
    entries.append(newEntry(ManifestName, manifestXml(entries), entries.first()));
    return archive(entries);
}
