// Writes a data file with N topics spread over classes: gen_datafile N out.xml
#include "plangenerator.h"

#include "data/datafiledisk.h"

#include <QString>

#include <cstdio>

int main(int argc, char **argv)
{
    bool ok = false;
    const int topics = argc == 3 ? QString::fromLocal8Bit(argv[1]).toInt(&ok) : 0;
    if (!ok || topics < 0) {
        std::fprintf(stderr, "usage: gen_datafile N out.xml\n");
        return 2;
    }
    const plangenerator::Plan plan = plangenerator::makePlan(topics);
    return plangenerator::writePlan(QString::fromLocal8Bit(argv[2]), plan) ? 0 : 1;
}
