// Loading machines from text-headed machine files.
#pragma once
#include "cppbase/astring.h"
#include "fsm/fsm.h"

// Throws anException for every failure of the file itself; the class's read
// and the verification report through the status.
FSM* FSMLoad(const aString& path, FSMStatus* status);
