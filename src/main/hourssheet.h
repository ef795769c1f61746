#pragma once

#include "print/hourspage.h"

#include <QString>

struct HoursTable;
struct tema;

// The printed overview of a school year: the texts the window shows, and in
// place of its tooltips, notes naming the topics behind every mark. The
// teacher and the subtitle are left to the caller.
HoursSheet hoursSheet(const HoursTable &table);

// A topic whose hours were not read as written:
// "„Zima” – „abc”, ubrojeno 0".
QString inexactHoursLine(const tema &topic);
// A topic of no month: "5.a – „Krivo” (mjesec 13, godina 2008)".
QString outsideMonthLine(const tema &topic);
