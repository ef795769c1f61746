#pragma once

#include <QByteArray>
#include <QString>

// A stored text shown on one line: a hand-edited file may hold line breaks
// even where the program allows none, in a title or a class name.
QString oneLineText(const QByteArray &win1250);
