#pragma once

#include <QString>
#include <QStringList>

#include <memory>

class FindBox;
class PlanSession;
class TMainForm;

// A session over a folder of plans, as the program starts one: fake
// printers, recorded boxes, data.xml of `folder` the first plan.
std::unique_ptr<PlanSession> sessionIn(const QString &folder);
// Opens `path` in the session as a start does and waits for its window;
// null when the plan did not open.
TMainForm *openInSession(PlanSession &session, const QString &path);
// The rows the search's results show, as a screen reader reads them.
QStringList foundRows(FindBox *box);
