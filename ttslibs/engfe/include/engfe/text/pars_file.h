#pragma once
// The compiled pattern-rule file: layers of pattern nodes, action records,
// string classes and a string pool, read once per process and shared
// read-only. The decoder checks every reference before anything is used,
// so the matcher may follow offsets without bounds tests.

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "cppbase/astring.h"

// A symbol table entry: a name of up to 20 bytes and its value.
struct aPARSSymbol {
  char name[20];
  uint32_t value;
};

struct aPARSLayer {
  std::vector<uint32_t> nodes;
  std::vector<aPARSSymbol> symbols;
  // The name of the node at offset, or null.
  const aPARSSymbol* symbolAt(uint32_t offset) const;
};

struct aPARSFileData {
  std::vector<aPARSLayer> layers;
  std::vector<uint32_t> doSection;
  std::vector<uint32_t> classHeader;
  std::vector<uint32_t> classSection;
  std::vector<char> pool;
  std::vector<aPARSSymbol> doSymbols;
  std::vector<aPARSSymbol> classSymbols;
  std::string loadedName;
  uint32_t versionStamp = 0;
};

// "Loaded:  NAME; version:  DATE\n". Made when asked: the date needs the
// local time zone, which loading has no use for.
std::string DescribePARSFile(const aPARSFileData& data);

// Layout of the file's words.
namespace pars {
constexpr uint32_t headerBytes = 40;
constexpr uint32_t expectedVersion = 0x300;
constexpr uint32_t symbolBytes = 24;

// Element control word A.
constexpr uint32_t forwardLengthMask = 0xF;
constexpr uint32_t nodeEndBit = 0x100;
constexpr uint32_t spaceElementBit = 0x10000;
constexpr uint32_t optionalBit = 0x20000;
constexpr uint32_t caseSignificantBit = 0x40000;
constexpr uint32_t stayBit = 0x80000;
constexpr inline uint32_t BackwardLength(uint32_t a) { return (a >> 4) & 0xF; }
// A topic test ("topic=weather"): the topic's rank, 1 to 63, in the top
// bits of word A (0 for none), and its reverse bit.
constexpr uint32_t topicShift = 26;
constexpr uint32_t topicBits = 0xFC000000;
constexpr uint32_t topicReverseBit = 0x8000;
constexpr uint32_t topicLimit = 63;
// The classes named with this prefix hold each topic's cue words, ranked in
// the order of their class indexes.
constexpr const char* topicClassPrefix = "topic_";

// Element control word B: the operand groups in file order.
constexpr uint32_t patternStartBit = 0x1;
constexpr uint32_t doIndexBit = 0x2;
constexpr uint32_t nummodeBits = 0xC;
constexpr uint32_t lowerNodeBits = 0x30;
constexpr uint32_t tokflagsBits = 0xC0;
constexpr uint32_t toktypeBits = 0x300;
constexpr uint32_t numflagsBits = 0xC00;
constexpr uint32_t inmodeBits = 0x3000;
constexpr uint32_t sizeBits = 0x3F0000;
constexpr uint32_t numvalBits = 0xFC00000;
constexpr uint32_t textBits = 0x30000000;
constexpr uint32_t classBits = 0xC0000000;
// Operand groups after the anchor, in file order; a lower node ends them.
inline constexpr uint32_t elementOperandGroups[] = {doIndexBit,  nummodeBits,  lowerNodeBits, tokflagsBits,
                                                    toktypeBits, numflagsBits, inmodeBits,    sizeBits,
                                                    numvalBits,  textBits,     classBits};

// Action record first word.
constexpr uint32_t recordLengthMask = 0xF;
constexpr uint32_t endOfListBit = 0x10;
constexpr uint32_t newWordBit = 0x20;
constexpr uint32_t newEscapeBit = 0x40;
constexpr uint32_t deleteBit = 0x80;
constexpr uint32_t tokflagsOperation = 0xF00;
constexpr uint32_t numflagsOperation = 0xF000;
constexpr uint32_t inmodeOperation = 0xF0000;
constexpr uint32_t toktypeAssign = 0x100000;
constexpr uint32_t punctwordAssign = 0x200000;
constexpr uint32_t templateBit = 0x800000;
constexpr uint32_t capitalTemplateBit = 0x1000000;
constexpr uint32_t insertBeforeBit = 0x2000000;
constexpr uint32_t insertAfterBit = 0x4000000;
constexpr uint32_t zeroGroupBit = 0x8000000;
inline constexpr uint32_t recordOperandGroups[] = {
    tokflagsOperation, numflagsOperation, inmodeOperation,    toktypeAssign,   punctwordAssign,
    zeroGroupBit,      templateBit,       capitalTemplateBit, insertBeforeBit, insertAfterBit};

// The number of operand words word B of an element calls for, the anchor
// included.
uint32_t ElementOperandCount(uint32_t b);
// The number of operand words the first word of a record calls for.
uint32_t RecordOperandCount(uint32_t first);

// Class header and member words: two signed 16-bit halves.
constexpr inline int16_t LowHalf(uint32_t word) { return static_cast<int16_t>(word & 0xFFFF); }
constexpr inline int16_t HighHalf(uint32_t word) { return static_cast<int16_t>(word >> 16); }
}  // namespace pars

// Reads whole elements of a PARS file: the loader's plain sequential reads.
class aPARSByteSource {
 public:
  virtual ~aPARSByteSource() = default;
  // Reads up to count elements of size bytes; the number of whole elements
  // read. Sets errno on a failure.
  virtual std::size_t read(void* into, std::size_t size, std::size_t count) = 0;
};

// Reads the file from source (of fileSize bytes) and checks it: 38103 to
// 38115 as anException. The load trace goes to the standard error stream.
aPARSFileData DecodePARSFile(const aString& name, aPARSByteSource& source, uint64_t fileSize, bool trace);
// The same over bytes in memory.
aPARSFileData DecodePARSBytes(const aString& name, std::string_view bytes, bool trace);
// Status, open and read of the named file: adds 38101 and 38102.
aPARSFileData ReadPARSFile(const aString& name, bool trace);
// The references and lengths the matcher relies on: 38115 (dataError).
void CheckPARSFile(const aString& name, const aPARSFileData& data);
