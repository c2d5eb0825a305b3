#pragma once
// Shared data are keyed by the absolute path of their file, so that two
// channels naming one file differently still share it.

#include "cppbase/astring.h"
#include "cppbase/paths.h"

inline aString SharedResourceName(const aString& path) {
  aString absolute;
  return FullPathName(absolute, path) ? absolute : path;
}
