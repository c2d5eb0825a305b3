// The cheapest path of a machine from its start state to the first final
// state met, written into an empty result machine as a chain of states.
#pragma once

#include <cstdint>

#include "ovfsl/fsm.h"

// The number of states of the path written into Result, 0 when none was.
std::uint32_t FSMBestPath(anFSM &Result, anFSM &Machine, bool Debug = false);
