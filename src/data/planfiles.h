#pragma once

#include <QString>
#include <QStringList>

// The plans of a folder: data.xml is the first, each further plan a file of
// the same format named after what the teacher calls it ("Matematika.xml").
namespace PlanFiles {

// "data.xml": the first plan, never renamed or deleted.
QString firstFileName();
bool isFirstPlan(const QString &path);

// Why `name` cannot name a plan, in the teacher's words; empty when it can.
// Checks what the common file systems allow (those of USB sticks
// included), so a plan can be carried to any computer; not whether a plan
// of that name exists.
QString nameProblem(const QString &name);
// The file a plan of that name lives in, inside `folder`.
QString pathFor(const QString &folder, const QString &name);
// What the teacher calls the plan in `path`: its file name without ".xml";
// empty for a data.xml.
QString nameOf(const QString &path);
// The plan file in `folder` that already has this name, whatever the case
// of its letters (some file systems do not tell them apart); else empty.
QString takenBy(const QString &folder, const QString &name);

// The plans in `folder`: its data.xml first (whether it exists or not),
// then the other plan files by name.
QStringList inFolder(const QString &folder);

// The short list to switch through: the recently used first (`recent`,
// most recent first; those outside `folderPlans` only while they exist
// and at most `outsideLimit` of them), then the rest of `folderPlans`.
QStringList switchList(const QStringList &recent, const QStringList &folderPlans,
                       const QStringList &existingOutside, int outsideLimit);

} // namespace PlanFiles
