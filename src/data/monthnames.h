#pragma once

#include <QString>

// The months by their Croatian names, as the program's own texts use them
// (the printed plan page follows the user's regional settings instead).
// Outside 1..12: "mjesec N", never a name from past the twelve.
QString monthNameHr(int month);
