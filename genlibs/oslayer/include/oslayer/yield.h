#pragma once
// A zero-length sleep: gives the rest of the time slice to another thread.

#include <thread>

inline void YieldTimeSlice() { std::this_thread::yield(); }
