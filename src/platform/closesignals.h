#pragma once

#include <functional>

class QObject;

// SIGTERM, SIGINT and SIGHUP close the main window the way its exit button
// does, so the data is saved. Signals are caught from the very start but only
// acted on once arm() has been called, and then only while the event loop
// runs; the window decides what a close during its start-up may save.
namespace CloseSignals {

void install();
// `close` runs on the event loop, for as long as `context` lives.
void arm(QObject *context, std::function<void()> close);

} // namespace CloseSignals
