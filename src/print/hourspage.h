#pragma once

#include "platform/publisher.h"
#include "print.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <memory>

// The hours overview as it goes on paper: plain texts, taken when printing
// starts, so its pages never read a record.
struct HoursSheet
{
    QString teacher;  // Ucitelj
    QString subtitle; // Podnaslov
    QString heading;  // what the pages show, and of which school year
    QString jobTitle; // the print job's title
    QString pdfName;  // the PDF file's suggested name, without ".pdf"
    // Captions of the columns: the first names the row, the last is the total.
    QStringList captions;
    // A text per column; an empty one leaves its cell blank.
    QList<QStringList> rows;
    // Lines under the table, each wrapped to the table's width.
    QStringList notes;
    QString credit = publisherCreditLine();
};

// The pages of an hours overview on A4 landscape: the plan pages' header
// (teacher and subtitle), the heading, the table with its header row again on
// every page it continues on, the notes, and the plan pages' credit line with
// the page's number. Laid out once when made; painted on any painter in page
// units (0.01 mm from the sheet's top-left corner).
class HoursPages : public PrintDocument
{
public:
    explicit HoursPages(HoursSheet sheet);
    ~HoursPages() override;

    QString jobTitle() const override;
    QString pdfName() const override;
    bool landscape() const override { return true; }
    int pageCount() const override;
    void paintPage(QPainter &page, int index) const override;

private:
    struct Layout;
    HoursSheet m_sheet;
    std::unique_ptr<Layout> m_layout;
};
