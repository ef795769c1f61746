#pragma once

#include "storabletext.h"

#include <QByteArray>
#include <QString>

struct tema;

// Values that come into the plan from elsewhere: another plan file, or a
// name made from one (next year's class). Her own file may hold anything
// the reader allows, so such values pass the rule typed text passes, and
// are no longer than a plan can sensibly show, before they are copied.

// The longest one-line value (a title, a class name, the subject, the
// hours) and the longest text of one of a topic's four lists, in
// characters: a dozen printed lines, and some ten pages.
constexpr qsizetype kLongestIncomingLine = 1000;
constexpr qsizetype kLongestIncomingText = 30000;

// Where the values come from: another file, whose values may be of any
// length, or this plan (her own values, already shown and printed).
enum class ValueSource { OtherFile, ThisPlan };

// Why the value cannot be copied; empty when it can.
QString incomingValueProblem(const QByteArray &value, TextLines lines,
                             ValueSource source = ValueSource::OtherFile);
// The first of the topic's values that cannot be copied, named: "naslov:
// oznaka <TEME> ne može se spremiti u datoteku s podacima." Its class name
// is not looked at: a copy takes the name of the class it goes to.
QString incomingTopicProblem(const tema &topic, ValueSource source = ValueSource::OtherFile);

// A value named in a message: its beginning when it is long, in quotes.
QString quotedValue(const QByteArray &value);
