// The words a message gives an unexpected standard exception: running out
// of memory (std::bad_alloc, whose own text names no memory) said so, with
// nothing allocated for it.
#pragma once

#include <exception>
#include <new>

inline const char *FailureText(const std::exception &Failure) noexcept {
  return dynamic_cast<const std::bad_alloc *>(&Failure) != nullptr ? "out of memory: std::bad_alloc" : Failure.what();
}
