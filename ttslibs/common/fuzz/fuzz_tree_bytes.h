// The prosody modules' fuzz targets read their input as a tree file. The
// traces a file may switch on go nowhere while the tree lives: they would
// only slow the run down.
#pragma once

#include <cstddef>
#include <cstdint>
#include <iostream>
#include <sstream>
#include <string>

#include "common/tree/tts_tree.h"
#include "cppbase/exception.h"

namespace {

// Declared before the tree, so that it outlives the tree's last trace.
struct aQuietErrorStream {
  aQuietErrorStream() : saved(std::cerr.rdbuf(quiet.rdbuf())) {}
  ~aQuietErrorStream() { std::cerr.rdbuf(saved); }
  aQuietErrorStream(const aQuietErrorStream&) = delete;
  aQuietErrorStream& operator=(const aQuietErrorStream&) = delete;
  std::ostringstream quiet;
  std::streambuf* saved;
};

// False when the reader refuses the bytes.
inline bool ReadFuzzTree(aTTSTree& tree, const uint8_t* data, std::size_t size) {
  std::istringstream in(std::string(reinterpret_cast<const char*>(data), size),
                        std::ios::in | std::ios::binary);
  try {
    tree.read(in, false);
  } catch (const anException&) {
    return false;
  }
  return true;
}

}  // namespace
