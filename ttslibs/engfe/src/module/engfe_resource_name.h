#pragma once
// Shared data are keyed by the absolute path of their file, so that two
// channels naming one file differently still share it, and by the file's
// identity, so that a file replaced on disk is read anew.

#include "cppbase/astring.h"
#include "cppbase/data_file.h"
#include "cppbase/paths.h"

inline aString SharedResourceName(const aString& path) {
  aString absolute;
  return WithDataFileIdentity(FullPathName(absolute, path) ? absolute : path, path);
}
