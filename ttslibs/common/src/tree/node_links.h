// The link accessors' common form: the link, or a thrown Fatal Error naming
// the empty field.
#pragma once

#include <cstdint>

#include "cppbase/exception.h"
#include "tree/tts_tree_raise.h"

template <class T>
T* RequiredLink(T* link, uint16_t number, anExceptionKind kind, const char* text,
                const char* sourceFile, uint32_t sourceLine) {
  if (link == nullptr) RaiseTreeFailure(number, kind, text, sourceFile, sourceLine);
  return link;
}
