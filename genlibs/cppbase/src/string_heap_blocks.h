// Word, link and tag access inside the string heap's blocks, and the one
// way its failures are raised. Private to the heap's sources.
#pragma once

#include <cstdint>
#include <cstring>
#include <string>

#include "cppbase/exception.h"

static inline uint32_t ReadWord(const char* Address) noexcept {
  uint32_t Word;
  std::memcpy(&Word, Address, sizeof Word);
  return Word;
}
static inline void WriteWord(char* Address, uint32_t Word) noexcept {
  std::memcpy(Address, &Word, sizeof Word);
}
static inline char* ReadLink(const char* Address) noexcept {
  char* Link;
  std::memcpy(&Link, Address, sizeof Link);
  return Link;
}
static inline void WriteLink(char* Address, char* Link) noexcept {
  std::memcpy(Address, &Link, sizeof Link);
}
static inline uint32_t BlockSizeOf(uint32_t Tag) noexcept { return Tag & ~7u; }
static inline uint32_t BlockFlagsOf(uint32_t Tag) noexcept { return Tag & 7u; }
// The same tag at both ends of the block.
static inline void WriteTags(char* Block, uint32_t Size, uint32_t Flags) noexcept {
  WriteWord(Block, Size | Flags);
  WriteWord(Block + Size - 4, Size | Flags);
}

// Builds the Fatal Error message and raises it; File is the issuing unit.
[[noreturn]] void HeapFailure(anExceptionKind Kind, uint16_t Number, const char* File, uint32_t Line,
                              const char* Text, std::string Insert1 = std::string(),
                              std::string Insert2 = std::string(), std::string Insert3 = std::string());
