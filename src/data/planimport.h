#pragma once

#include "datafile.h"
#include "topiccopy.h"

#include <QByteArray>
#include <QList>
#include <QString>

#include <vector>

// Taking topics from another plan file. The file is only read, as data.xml
// is read, and never written.

struct PlanFileRead
{
    bool ok = false;
    QString error; // why not, in the user's language
    DataFileContent content;
};

// Read as data.xml is read: anything but a regular file (a folder, a pipe, a
// device) is refused without waiting on it, and so is a file too big for
// memory.
PlanFileRead readPlanFile(const QString &path);

// The topics of the file as its topic list would show them: under each of
// its classes, in class order, the topics that class shows, each topic under
// the first class that shows it. Topics that no class of the file shows
// follow, grouped by their class name in the order they first occur.
struct ImportGroup
{
    QByteArray name;
    bool listed = true;            // one of the file's classes
    std::vector<qsizetype> topics; // positions in the file's topics, in order
};
std::vector<ImportGroup> importGroups(const DataFileContent &content);

// A group the user took, with the topics she chose of it (positions in the
// file's topics) and the class they go to. A group taken with no topics
// still has its class made.
struct ImportChoice
{
    QByteArray target;
    std::vector<qsizetype> topics;
};

// The copies in the file's order of topics.
CopyPlan importPlan(const DataFileContent &content, const QList<ImportChoice> &chosen, bool raiseYear);
