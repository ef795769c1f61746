#pragma once

#include <QDate>

// Today's date as the plan takes it: a new topic is dated in this month and
// year. Tests set a day of their own.
namespace Today {

QDate date();
// From now on date() gives `day`; an invalid date gives the system's again.
void set(const QDate &day);

} // namespace Today
