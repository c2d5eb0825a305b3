// Label maps between the printable symbols of a machine's alphabet and their
// numbers. Built in bulk (usually from a symbol file), frozen, then only read,
// so one frozen map may serve every channel at once.
//
// All mappings live in a few large blocks; a prime-sized hash table finds a
// number by symbol and a table sorted by value finds a symbol by number,
// directly indexed while the values are exactly 0 .. n-1.
//
// The 16-bit form (anFSMSymbolMap) holds arc labels; the 32-bit form
// (anFSMWideSymbolMap) names state numbers and annotations for the printer.
#pragma once

#include <cstdint>
#include <cstdio>
#include <iosfwd>
#include <memory>
#include <string>

class aMessageHandler;

// Estimated number of mappings of a symbol file of FileSize bytes.
std::uint32_t EstimatedMappingCount(std::uint32_t FileSize);

template <typename ValueType> class aSymbolMapOf {
public:
  using aValue = ValueType;
  // No mapping; the largest allowed value is two below it.
  static constexpr ValueType NotAValue = static_cast<ValueType>(~ValueType(0));
  static constexpr ValueType maximumValue = static_cast<ValueType>(NotAValue - 2);

  // Packed to 4-byte alignment: 36 bytes a mapping instead of 40 (the
  // padding after hashCode and symbolValue), the largest part of a map.
#pragma pack(push, 4)
  struct aSymbolMapEntry {
    aSymbolMapEntry *hashChain;
    aSymbolMapEntry *valueChain;
    std::uint32_t hashCode;
    const char *symbol;
    ValueType symbolValue;
    std::uint32_t lineNumber;
  };
#pragma pack(pop)
  struct aSymbolMapBlock {
    std::unique_ptr<aSymbolMapBlock> previousBlock;
    std::uint32_t size;
    std::uint32_t firstUnusedEntry;
    std::unique_ptr<aSymbolMapEntry[]> mapEntryBlock;
  };
  struct aSymbolTextBlock {
    std::unique_ptr<aSymbolTextBlock> previousBlock;
    std::uint32_t size;
    std::uint32_t firstUnusedByte;
    std::unique_ptr<char[]> textBlock;
  };
  struct aSymbolValueTableEntry {
    ValueType symbolValue;
    aSymbolMapEntry *entry;
  };

  explicit aSymbolMapOf(bool Debug = false) : debugField(Debug) {}
  // Reads a symbol file into a frozen map. Line problems go to Handler;
  // an unreadable file or one without any mapping throws.
  aSymbolMapOf(const char *Path, aMessageHandler &Handler, bool Debug = false);
  aSymbolMapOf(const aSymbolMapOf &) = delete;
  aSymbolMapOf &operator=(const aSymbolMapOf &) = delete;
  ~aSymbolMapOf();

  void create(std::uint32_t MappingEstimate, std::uint32_t TextSize);
  void addMapping(const char *Symbol, ValueType Value, std::uint32_t LineNumber);
  const char *appendSymbol(const char *Symbol);
  std::uint32_t freeze();
  void destroy();

  const char *symbol(ValueType Value) const;
  ValueType symbolValue(const char *Symbol) const;
  void symbolValueRange(ValueType &Least, ValueType &Largest, bool &HasGaps) const;
  std::uint32_t numberOfMappings() const { return symbolValueMappingCountField; }
  ValueType largestSymbolValue() const;
  std::uint32_t symbolMappingCount() const { return symbolMappingCountField; }
  bool isFrozen() const { return isFrozenField; }
  // The symbol file's path, or null for a map not read from a file.
  const char *path() const { return pathField; }
  bool debug() const { return debugField; }

  std::uint32_t hash(const char *Symbol) const;
  // Debug dump; every line begins with Indentation. Returns the mapping count.
  std::uint32_t print(std::ostream &Out, const std::string &Indentation, bool Details) const;

private:
  // Reads Size bytes of the open File, then closes it.
  void readSymbolFile(const char *Path, std::FILE *File, std::uint32_t Size, aMessageHandler &Handler);
  void scanSymbolFile(char *Image, const char *End, aMessageHandler &Handler);
  void freeStorage();
  void ensureStorage();
  void addMapBlock();
  // Position of Value in the used value table; Found tells whether it is there.
  std::uint32_t findValue(ValueType Value, bool &Found, int &Exit) const;
  std::string entryReference(const aSymbolMapEntry *Entry) const;
  std::string textReference(const char *Text) const;
  void printDetails(std::ostream &Out, const std::string &Indentation) const;

  bool debugField;
  std::uint32_t estimatedMappingCountField = 0;
  bool hasContiguousValuesField = true;
  std::uint32_t hashBucketsField = 0;
  std::unique_ptr<aSymbolMapEntry *[]> hashTableField;
  bool isFrozenField = false;
  ValueType largestSymbolValueField = NotAValue;
  const char *pathField = nullptr;
  bool storeSymbolsField = false;
  std::unique_ptr<aSymbolMapBlock> symbolMapBlockField;
  std::uint32_t symbolMappingCountField = 0;
  std::unique_ptr<aSymbolTextBlock> symbolTextBlockField;
  std::uint32_t symbolValueMappingCountField = 0;
  std::unique_ptr<aSymbolValueTableEntry[]> symbolValueTableField;
};

using anFSMSymbolMap = aSymbolMapOf<std::uint16_t>;
using anFSMWideSymbolMap = aSymbolMapOf<std::uint32_t>;

extern template class aSymbolMapOf<std::uint16_t>;
extern template class aSymbolMapOf<std::uint32_t>;
