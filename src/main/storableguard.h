#pragma once

#include "platform/textguard.h"

// The input rule of every field that holds a stored value: only what the
// data file can hold, and one line in a one-line field.
TextGuard storableTextGuard();
