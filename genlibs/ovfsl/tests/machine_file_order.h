// A binary machine file turned into the other byte order, field by field,
// for tests and benchmarks of the reader.
#pragma once

#include <cstring>
#include <string>
#include <utility>
#include <vector>

#include "cppbase/utilities.h"
#include "ovfsl/standard_fsm.h"

inline std::uint32_t Word(const std::string &File, std::size_t At) {
  std::uint32_t v;
  std::memcpy(&v, File.data() + At, 4);
  return v;
}

inline void PutWord(std::string &File, std::size_t At, std::uint32_t Value) { std::memcpy(File.data() + At, &Value, 4); }

// A field of a machine file's body: where it lies and its width in bytes.
struct aFileField {
  std::size_t at;
  unsigned width;
};

// The body's fields of a well-formed file: the state table's words, then
// each block's 32-bit words and 16-bit labels (with an acceptor's pad).
inline std::vector<aFileField> BodyFields(const std::string &File) {
  std::vector<aFileField> fields;
  const std::uint32_t n = Word(File, 16);
  const bool transducer = (static_cast<unsigned char>(File[36]) & 0x20) != 0;
  for (std::uint32_t s = 0; s < n; ++s) {
    const std::uint32_t flags = Word(File, 64 + 8 * s);
    const std::uint32_t offset = Word(File, 68 + 8 * s);
    fields.push_back({64 + 8 * std::size_t(s), 4});
    fields.push_back({68 + 8 * std::size_t(s), 4});
    if (offset == 0) continue;
    const std::uint32_t count = flags & arcCountMask;
    std::size_t at = offset;
    const std::uint32_t words32 = ((flags & stateAnnotationFlag) ? 1 : 0) + ((flags & stateCostFlag) ? 1 : 0) +
                                  count * (1 + ((flags & arcAnnotationsFlag) ? 1 : 0) + ((flags & arcCostsFlag) ? 1 : 0));
    for (std::uint32_t i = 0; i < words32; ++i, at += 4) fields.push_back({at, 4});
    const std::uint32_t halves = count == 0 ? 0 : transducer ? 2 * count : count + (count % 2);
    for (std::uint32_t i = 0; i < halves; ++i, at += 2) fields.push_back({at, 2});
  }
  return fields;
}

// Puts Value into a field of File, in the file's byte order when Reverse is false.
inline void PutField(std::string &File, const aFileField &Field, std::uint32_t Value, bool Reverse) {
  if (Field.width == 4) {
    if (Reverse) SwapBytes32(Value);
    PutWord(File, Field.at, Value);
    return;
  }
  std::uint16_t half = static_cast<std::uint16_t>(Value);
  if (Reverse) SwapBytes16(half);
  std::memcpy(File.data() + Field.at, &half, 2);
}

// The same file in the other byte order, field by field.
inline std::string Reversed(const std::string &File) {
  std::string r = File;
  auto swap32 = [&](std::size_t at) {
    std::uint32_t v = Word(r, at);
    SwapBytes32(v);
    PutWord(r, at, v);
  };
  auto swap16 = [&](std::size_t at) { std::swap(r[at], r[at + 1]); };
  for (std::size_t at : {4, 8, 16, 20, 24, 28, 32, 56, 60}) swap32(at);
  for (std::size_t at = 12; at < 16; at += 2) swap16(at);
  for (std::size_t at = 40; at < 56; at += 2) swap16(at);
  for (const aFileField &f : BodyFields(File)) {
    if (f.width == 4)
      swap32(f.at);
    else
      swap16(f.at);
  }
  return r;
}
