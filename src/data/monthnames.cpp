/*
 * Maps 1..12 to Croatian month names in calendar order, with a numbered text for any other value.
 */
#include "monthnames.h"

QString monthNameHr(int month)
{
    static const char *const names[12] = {"siječanj", "veljača", "ožujak", "travanj",  "svibanj", "lipanj",
                                          "srpanj",   "kolovoz", "rujan",  "listopad", "studeni", "prosinac"};
    if (month < 1 || month > 12)
        return QStringLiteral("mjesec %1").arg(month);
    return QString::fromUtf8(names[month - 1]);
}
