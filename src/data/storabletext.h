#pragma once

#include <QString>

// What the user types must survive the data file: only characters of the
// file's code page, and no text that the reader would take for one of the
// file's tags. Returns an empty string when the text can be stored, otherwise
// the reason, in the user's language.
QString storableTextProblem(const QString &text);
