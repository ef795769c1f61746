/*
 * date() gives the day set() last stored while valid, else the system date.
 */
#include "today.h"

namespace {

QDate &setDay()
{
    static QDate day;
    return day;
}

} // namespace

namespace Today {

QDate date()
{
    return setDay().isValid() ? setDay() : QDate::currentDate();
}

void set(const QDate &day)
{
    setDay() = day;
}

} // namespace Today
