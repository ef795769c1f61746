#pragma once

#include "collections.h"

// Copies of the records kept beside the live ones, for a save that runs on
// another thread while the user goes on editing. Bringing the copies up to
// date touches only what changed since the last time, which is nearly
// nothing between two saves, so it is cheap at any size: a text that has
// not changed is still the very same shared buffer, and one that has is a
// new one (a shared buffer is never changed in place).
//
// Afterwards `copy` equals `source` record for record, in the same order,
// and shares no record with it.
void updateCopy(RazredList &copy, const RazredList &source);
void updateCopy(TemaList &copy, const TemaList &source);
