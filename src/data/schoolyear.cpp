/*
 * Derives next year's class names and year, and the plan of topic copies that carries chosen
 * classes forward with raiseYear set.
 */
#include "schoolyear.h"

#include <limits>

QByteArray nextGradeName(const QByteArray &name)
{
    qsizetype begin = 0;
    while (begin < name.size() && uchar(name[begin]) <= ' ')
        ++begin;
    qsizetype end = begin;
    while (end < name.size() && name[end] >= '0' && name[end] <= '9')
        ++end;
    if (end == begin)
        return name;

    // Added digit by digit, so no run of digits is too long.
    QByteArray out = name;
    qsizetype i = end - 1;
    // Carry runs from the last digit: with "9.b" the 9 becomes 0, i falls below begin, and a 1 is
    // inserted there, giving "10.b".
    for (; i >= begin && out[i] == '9'; --i)
        out[i] = '0';
    if (i >= begin)
        ++out[i];
    else
        out.insert(begin, '1');
    return out;
}

qint32 nextYear(qint32 year)
{
    return year == std::numeric_limits<qint32>::max() ? year : year + 1;
}

CopyPlan carryOverPlan(const TemaList &teme, const QList<ClassCarry> &chosen)
{
    CopyPlan plan;
    plan.raiseYear = true;
    for (const ClassCarry &c : chosen)
        plan.targets.append(c.target);
    // Each topic goes with the first chosen class whose source name matches, so a topic is copied
    // at most once.
    for (const tema *t : teme)
        for (const ClassCarry &c : chosen)
            if (sameClassName(t->Razred, c.source)) {
                plan.copies.push_back({t, c.target});
                break;
            }
    return plan;
}
