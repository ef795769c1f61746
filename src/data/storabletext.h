#pragma once

#include <QString>

// What the user types must survive the data file: only characters of the
// file's code page, and no text that the reader would take for one of the
// file's tags. A one-line field holds no line break either: the file would
// give it back as another value.
enum class TextLines { Many, One };

// Returns an empty string when the text can be stored, otherwise the reason,
// in the user's language.
QString storableTextProblem(const QString &text, TextLines lines = TextLines::Many);

// The same rule for an edit that turned `given` (what the program put in the
// field) into `edited`. A value read from the file may already hold a tag and
// is kept as it is, so only what the edit brings in counts: it is refused when
// something the file cannot hold occurs more often in `edited` than in `given`.
QString storableChangeProblem(const QString &given, const QString &edited, TextLines lines);

// Pasted or dropped text as a one-line field takes it: each run of line
// breaks becomes one space.
QString joinedLines(const QString &text);
