// Trimming a machine in place to the states that can reach a final state.
#pragma once

#include "ovfsl/fsm.h"

// Machine must be mutable (13601) and support deleting states (13602).
void FSMConnect(anFSM &Machine, bool Debug = false);
