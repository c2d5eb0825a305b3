// Little-endian words of machine files, and the bytes left in a stream, so
// that counts from a file are checked before anything is sized from them.
#pragma once
#include <bit>
#include <cstdint>
#include <cstdio>

#include "fsm/fsm.h"

namespace fsmfile {

// Each stream is read by one thread: no stream locking per word.
inline bool readWord(std::FILE* file, uint32_t& value) {
  unsigned char bytes[4];
  if (fread_unlocked(bytes, 1, 4, file) != 4) return false;
  value = static_cast<uint32_t>(bytes[0]) | static_cast<uint32_t>(bytes[1]) << 8 |
          static_cast<uint32_t>(bytes[2]) << 16 | static_cast<uint32_t>(bytes[3]) << 24;
  return true;
}
inline bool readInt(std::FILE* file, int32_t& value) {
  uint32_t word;
  if (!readWord(file, word)) return false;
  value = static_cast<int32_t>(word);
  return true;
}
inline bool readFloat(std::FILE* file, float& value) {
  uint32_t word;
  if (!readWord(file, word)) return false;
  value = std::bit_cast<float>(word);
  return true;
}
inline bool readArcs(std::FILE* file, FSMArc* arcs, int32_t count) {
  const size_t bytes = static_cast<size_t>(count) * sizeof(FSMArc);
  if (fread_unlocked(arcs, 1, bytes, file) != bytes) return false;
  if constexpr (std::endian::native == std::endian::big) {
    auto* words = reinterpret_cast<uint32_t*>(arcs);
    for (size_t i = 0; i < bytes / 4; ++i) words[i] = __builtin_bswap32(words[i]);
  }
  return true;
}

inline void writeWord(std::FILE* file, uint32_t value) {
  const unsigned char bytes[4] = {static_cast<unsigned char>(value), static_cast<unsigned char>(value >> 8),
                                  static_cast<unsigned char>(value >> 16), static_cast<unsigned char>(value >> 24)};
  std::fwrite(bytes, 1, 4, file);
}
inline void writeFloat(std::FILE* file, float value) { writeWord(file, std::bit_cast<uint32_t>(value)); }
inline void writeArcs(std::FILE* file, const FSMArc* arcs, int32_t count) {
  for (int32_t i = 0; i < count; ++i) {
    writeWord(file, static_cast<uint32_t>(arcs[i].ilabel));
    writeWord(file, static_cast<uint32_t>(arcs[i].olabel));
    writeFloat(file, arcs[i].cost);
    writeWord(file, static_cast<uint32_t>(arcs[i].nextstate));
  }
}

// Bytes from the current position to the end; -1 when the stream cannot seek.
int64_t bytesLeft(std::FILE* file);

// The bytes a body may still take, found once and counted down as it is
// read, so that a count from the file is checked before anything is sized
// from it.
class aBudget {
 public:
  explicit aBudget(std::FILE* file) : left(bytesLeft(file)) {}
  // Whether count records of recordSize bytes can still follow; takes them.
  bool take(int64_t count, int64_t recordSize) {
    if (count < 0) return false;
    if (left < 0) return true;  // not seekable: reading will tell
    if (count > left / recordSize) return false;
    left -= count * recordSize;
    return true;
  }

 private:
  int64_t left;
};

}  // namespace fsmfile
