// The read-only "packed" class: every state one variable-length byte record
// whose fields take 0, 1, 2 or 4 bytes, costs exact or on a 0.001 grid.
#pragma once
#include "fsm/fsm.h"

extern const FSMClass FSMPackedClass;
extern const FSMArcIteratorClass FSMPackedArcsClass;

// The base cost of a machine whose least cost is x.
float FSMPackedBaseCost(float least);
