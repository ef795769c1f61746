#include "printerobject.h"

#include <QPrinterInfo>

#include <optional>

namespace {

struct State
{
    bool loaded = false;
    QStringList names;
    int index = -1;
    std::optional<QStringList> fake;
    int fakeDefault = -1;
};

State &state()
{
    static State s;
    return s;
}

void load()
{
    State &s = state();
    if (s.loaded)
        return;
    s.loaded = true;
    if (s.fake) {
        s.names = *s.fake;
        s.index = s.fakeDefault;
        return;
    }
    s.names = QPrinterInfo::availablePrinterNames();
    s.index = s.names.indexOf(QPrinterInfo::defaultPrinterName());
    // With printers but no default, the first one serves: a print button
    // that goes nowhere is worse than a guess the user can correct.
    if (s.index < 0 && !s.names.isEmpty())
        s.index = 0;
}

} // namespace

namespace Printers {

QStringList names()
{
    load();
    return state().names;
}

int index()
{
    load();
    return state().index;
}

void setIndex(int index)
{
    load();
    State &s = state();
    s.index = (index >= 0 && index < s.names.size()) ? index : -1;
}

QString currentName()
{
    load();
    const State &s = state();
    return s.index >= 0 ? s.names.at(s.index) : QString();
}

void setFakePrinters(const QStringList &names, int defaultIndex)
{
    State &s = state();
    s.fake = names;
    s.fakeDefault = defaultIndex;
    s.loaded = false;
    load();
}

void useSystemPrinters()
{
    State &s = state();
    s.fake.reset();
    s.loaded = false;
}

} // namespace Printers
