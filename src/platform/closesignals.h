#pragma once

#include <functional>

class QObject;

// SIGTERM, SIGINT and SIGHUP close the main window the way its exit button
// does, so the data is saved. Signals are caught from the very start but only
// acted on once arm() has been called, after the data has been loaded: a
// signal during start-up never saves a state that was not read.
namespace CloseSignals {

void install();
// `close` runs on the event loop, for as long as `context` lives.
void arm(QObject *context, std::function<void()> close);

} // namespace CloseSignals
