#pragma once
#include <vector>

#include "fsm/fsm.h"

namespace fsmconnect {

// Marks every state below the returned bound that is reached from the start
// and reaches a final state; -1 when the search failed (status set).
int32_t markUseful(FSM* fsm, std::vector<char>& useful, FSMStatus* status);

}  // namespace fsmconnect
