#pragma once

#include <QString>

#include <functional>

class PlanSession;
class TMainForm;

// What finding and the hours overview share when they cover all her plans.
namespace AllPlans {

// Switches the session to the plan at `path` once the click or key that
// asked for it has returned (the switch closes the window it came from),
// then hands `then` the window of that plan; not at all when she stays.
void switchThen(PlanSession *session, const QString &path, std::function<void(TMainForm *)> then);

// Whether "Svi planovi" was chosen last time, kept with the window places.
bool remembered(const QString &key);
void remember(const QString &key, bool on);

} // namespace AllPlans
