// A machine behind a cache: a store machine of a chosen class receives each
// state's start, final cost, label and arcs on first request and answers
// every later one. A bounded cache drops the arcs of states nobody holds
// when it grows past its size.
#pragma once
#include "fsm/fsm.h"

constexpr int32_t FSMUnboundedCache = 2147483647;

// The source must outlive the cached machine; it is not freed with it.
FSM* FSMCache(FSM* source, const FSMClass* storeClass, int32_t size, FSMStatus* status);
// How many collections a cached machine has run.
int32_t FSMCacheCollections(FSM* cached);
