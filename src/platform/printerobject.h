#pragma once

#include <QStringList>

#include <functional>

// The application's printer object: the installed printers in a fixed order
// and the current one, which every later print job goes to. Tests replace the
// installed printers with a fake list.
namespace Printers {

QStringList names();
// The current printer's position in names(), or -1 when there is none.
int index();
void setIndex(int index);
QString currentName();

// Test hook: pretend these printers are installed, `defaultIndex` being the
// system's default. Resets the current printer to it.
void setFakePrinters(const QStringList &names, int defaultIndex);
// Back to the printers the system reports.
void useSystemPrinters();

} // namespace Printers
