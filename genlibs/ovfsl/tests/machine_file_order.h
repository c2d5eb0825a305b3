// A binary machine file turned into the other byte order, field by field,
// for tests and benchmarks of the reader.
#pragma once

#include <cstring>
#include <string>
#include <utility>

#include "cppbase/utilities.h"
#include "ovfsl/standard_fsm.h"

inline std::uint32_t Word(const std::string &File, std::size_t At) {
  std::uint32_t v;
  std::memcpy(&v, File.data() + At, 4);
  return v;
}

inline void PutWord(std::string &File, std::size_t At, std::uint32_t Value) { std::memcpy(File.data() + At, &Value, 4); }

// The same file in the other byte order, field by field.
inline std::string Reversed(const std::string &File) {
  std::string r = File;
  auto swap32 = [&](std::size_t at) {
    std::uint32_t v = Word(r, at);
    SwapBytes32(v);
    PutWord(r, at, v);
  };
  auto swap16 = [&](std::size_t at) { std::swap(r[at], r[at + 1]); };
  const std::uint32_t n = Word(File, 16);
  const bool transducer = (static_cast<unsigned char>(File[36]) & 0x20) != 0;
  for (std::size_t at : {4, 8, 16, 20, 24, 28, 32, 56, 60}) swap32(at);
  for (std::size_t at = 12; at < 16; at += 2) swap16(at);
  for (std::size_t at = 40; at < 56; at += 2) swap16(at);
  for (std::uint32_t s = 0; s < n; ++s) {
    const std::uint32_t flags = Word(File, 64 + 8 * s);
    const std::uint32_t offset = Word(File, 68 + 8 * s);
    swap32(64 + 8 * s);
    swap32(68 + 8 * s);
    if (offset == 0) continue;
    const std::uint32_t count = flags & arcCountMask;
    std::size_t at = offset;
    const std::uint32_t words32 = ((flags & stateAnnotationFlag) ? 1 : 0) + ((flags & stateCostFlag) ? 1 : 0) +
                                  count * (1 + ((flags & arcAnnotationsFlag) ? 1 : 0) + ((flags & arcCostsFlag) ? 1 : 0));
    for (std::uint32_t i = 0; i < words32; ++i, at += 4) swap32(at);
    const std::uint32_t halves = count == 0 ? 0 : transducer ? 2 * count : count + (count % 2);
    for (std::uint32_t i = 0; i < halves; ++i, at += 2) swap16(at);
  }
  return r;
}

