/*
 * Builds the printable form of one school year's hours table: a heading, job and PDF names, column
 * captions, one row of texts per table row, and notes. Rows and cells go through the same text
 * helpers the window uses (hoursRowName, hoursCellText), so the paper shows what the window shows.
 * Topics whose hours were not read as written, and topics with a month outside 1–12, are not
 * explained by tooltips on paper, so they become bullet lines in the notes after the table.
 */
#include "hourssheet.h"

#include "data/hours.h"
#include "data/monthnames.h"
#include "hoursmodel.h"
#include "recordtext.h"

#include <algorithm>

namespace {

const QString kBullet = QStringLiteral("• ");

} // namespace

QString inexactHoursLine(const tema &topic)
{
    // reading.hours is what was actually added, shown after "ubrojeno"; a BrSati that is blank or
    // only whitespace is said to be not written rather than quoted.
    const HoursReading reading = readHours(topic.BrSati);
    const QString written = topic.BrSati.trimmed().isEmpty()
                                ? QStringLiteral("nije upisan")
                                : QStringLiteral("„%1”").arg(oneLineText(topic.BrSati));
    return QStringLiteral("„%1” – %2, ubrojeno %3").arg(oneLineText(topic.Naziv), written).arg(reading.hours);
}

QString outsideMonthLine(const tema &topic)
{
    return QStringLiteral("%1 – „%2” (mjesec %3, godina %4)")
        .arg(oneLineText(topic.Razred), oneLineText(topic.Naziv))
        .arg(topic.Mjesec)
        .arg(topic.Godina);
}

HoursSheet hoursSheet(const HoursTable &table)
{
    HoursSheet sheet;
    const QString year = schoolYearName(table.schoolYear);
    sheet.heading = QStringLiteral("Pregled sati – školska godina %1").arg(year);
    sheet.jobTitle = QStringLiteral("Pregled sati");
    sheet.pdfName = QStringLiteral("Pregled sati %1-%2").arg(table.schoolYear).arg(table.schoolYear + 1);
    // The captions change as soon as any row belongs to a named plan, which is the case with the
    // "Svi planovi" rows.
    const bool plans = std::any_of(table.rows.begin(), table.rows.end(),
                                   [](const HoursRow &row) { return !row.plan.isEmpty(); });
    for (int column = 0; column < HoursModel::ColumnCount; ++column)
        sheet.captions << HoursModel::columnCaption(column, plans);

    QStringList inexact;
    for (const HoursRow &row : table.rows) {
        QStringList texts{hoursRowName(row)};
        for (size_t month = 0; month < row.months.size(); ++month) {
            const HoursCell &cell = row.months[month];
            texts << hoursCellText(cell.hours, int(cell.topics.size()), !cell.inexact.isEmpty());
            // texts.first() is the row's name; the month index is turned into its calendar month
            // before it is named.
            for (const tema *t : cell.inexact)
                inexact << kBullet + QStringLiteral("%1, %2: %3")
                                         .arg(texts.first(), monthNameHr(calendarMonthOfColumn(int(month))),
                                              inexactHoursLine(*t));
        }
        // The total cell comes after the month cells, the last text of the row.
        texts << hoursCellText(row.total.hours, int(row.total.topics.size()), !row.total.inexact.isEmpty());
        sheet.rows << texts;
    }
    if (!inexact.isEmpty())
        sheet.notes << QStringLiteral("* Broj sati ovih tema nije upisan kao cijeli broj; ubrojen je samo "
                                      "cijeli broj s početka, ili 0:")
                    << inexact;
    if (!table.outsideMonths.isEmpty()) {
        // The blank line is put in only when both lists are there.
        if (!sheet.notes.isEmpty())
            sheet.notes << QString(); // a line between the two lists
        sheet.notes << QStringLiteral(
            "Teme s mjesecom izvan 1 – 12 nisu ubrojene ni u jednu školsku godinu:");
        for (const tema *t : table.outsideMonths)
            sheet.notes << kBullet + outsideMonthLine(*t);
    }
    return sheet;
}
