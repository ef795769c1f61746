#pragma once

#include "collections.h"
#include "topiccopy.h"

#include <QByteArray>
#include <QList>

// Starting the next school year from this year's plans.

// The name a class takes next year: its leading whole number raised by one
// ("5.a" gives "6.a", "9.b" gives "10.b"), blanks before it kept. A name
// that does not begin with a number is given back unchanged. Any number of
// digits, leading zeros kept as long as they fit ("08" gives "09").
QByteArray nextGradeName(const QByteArray &name);

// The year raised by one; the largest year the file can hold stays as it is.
qint32 nextYear(qint32 year);

// One chosen class and the class its topics go to.
struct ClassCarry
{
    QByteArray source;
    QByteArray target;
};

// The copies that carry the chosen classes (given in class list order) into
// their targets, years raised. A class's topics are those the topic list
// shows for it; a topic that two chosen classes both show (their names
// differ only in the case of a to z, or not at all) goes with the first of
// them only. The copies keep the order of the topics.
CopyPlan carryOverPlan(const TemaList &teme, const QList<ClassCarry> &chosen);
