#pragma once

#include "recordlist.h"
#include "records.h"

// The window's three collections carry the names Razredi, Predmeti and Teme;
// these are their types.
using RazredList = RecordList<razred>;
using PredmetList = RecordList<predmet>;
using TemaList = RecordList<tema>;
