#pragma once
// The acoustic inventory: one mapped file of recorded units of LPC frames,
// plain (16 coefficient words per frame) or, with the version text
// "04.94CS", coded against a multi-stage code book in a second file. One
// aCatAIEInventory per file pair is shared read-only by every channel
// through the shared-resource registry.

#include <cstdint>
#include <cstring>
#include <memory>
#include <vector>

#include "cataie/table_status.h"
#include "cppbase/astring.h"
#include "cppbase/mapped_file.h"
#include "cppbase/shared_resource.h"
#include "mldurcom/resource_holder.h"

// A pair of paths: inventory first, code book second; either may be empty.
class anInventoryFileNames {
 public:
  anInventoryFileNames() = default;
  anInventoryFileNames(const aString& Inventory, const aString& CodeBook)
      : inventoryField(Inventory), codeBookField(CodeBook) {}

  // The absolute inventory path, and "." with the absolute code-book path
  // when there is one; empty when a name is missing or cannot be made
  // absolute.
  aString resourceKey() const;
  // The name the files' data is shared under: Key with both files'
  // identities, so that a file replaced on disk is read anew.
  aString sharedName(const aString& Key) const;

  const aString& inventory() const { return inventoryField; }
  const aString& codeBook() const { return codeBookField; }

 private:
  aString inventoryField;
  aString codeBookField;
};

// A 16-bit word of a file in the order Native says.
inline uint16_t ReadOrderedShort(const uint8_t* Address, bool Native) {
  aByteOrderedShort word(Native);
  std::memcpy(&word.raw(), Address, sizeof(uint16_t));
  return word.toHostOrder();
}

class anAIEInventoryTable : public aTableStatus {
 public:
  static constexpr uint32_t cookie = 0x56000101;
  // Reads the file into an image of its own (the inventory that holds the
  // table is what channels share); loaded when the read works and the
  // header is accepted, otherwise notLoadableTableStatus is added.
  explicit anAIEInventoryTable(const aString& FileName);
  ~anAIEInventoryTable() override;
  // An image already in memory (not owned, kept alive by the caller).
  anAIEInventoryTable(const uint8_t* Image, uint32_t Size);

  // The cookie or a sampling rate up to 0xFFFF, in either byte order.
  bool checkHeader(uint32_t& FirstWord) override;
  // The low 16 bits of the first word in the table's order.
  uint16_t headerSamplingRate() const;
  // The version text at byte 8 is "04.94CS" (and lies inside the file).
  bool hasCodeBookVersion() const;

  const uint8_t* data() const { return dataField; }
  uint32_t size() const { return sizeField; }

 private:
  void load(const aString& FileName);

  aW32MemoryMappedFile fileField;
  const uint8_t* dataField = nullptr;
  uint32_t sizeField = 0;
};

class aCodeTable : public aTableStatus {
 public:
  // An empty name gives {loadedTableStatus, emptyTableStatus}; a file that
  // does not open leaves {emptyTableStatus}.
  explicit aCodeTable(const aString& FileName);

  void reset(aTableStatusKind Member, bool KeepName) override;
  bool checkHeader(uint32_t& FirstWord) override { return checkCountWord(FirstWord, nativeByteOrder()); }
  // Reads the counts and stage tables; FileSize bounds the tables.
  void read(std::istream& Stream, uint64_t FileSize);

  // The sum over the stages of code word Codes[s]'s value I; 0 for I >= G
  // and for a code at or beyond B.
  int16_t coefficient(const uint8_t* CodeWords, unsigned I) const {
    if (I >= coefficientsField) return 0;
    uint16_t sum = 0;
    for (unsigned s = 0; s < stageCountField; ++s) {
      uint16_t pair;
      std::memcpy(&pair, CodeWords + 2 * (s / 2), sizeof pair);
      const unsigned code = (s & 1) == 0 ? pair >> 8 : pair & 0xFF;
      if (code < codeWordsField)
        sum = static_cast<uint16_t>(sum + static_cast<uint16_t>(tablesField[s][code * coefficientsField + I]));
    }
    return static_cast<int16_t>(sum);
  }

  uint16_t coefficientsPerCodeWord() const { return coefficientsField; }
  uint16_t codeWordsPerStage() const { return codeWordsField; }
  uint16_t stageCount() const { return stageCountField; }
  const int16_t* stage(unsigned s) const { return tablesField[s].data(); }

 private:
  uint16_t coefficientsField = 0;
  uint16_t codeWordsField = 0;
  uint16_t stageCountField = 0;
  std::vector<std::vector<int16_t>> tablesField;
};

class aCatAIEInventory {
 public:
  // Status bits.
  static constexpr uint32_t readyStatus = 2;
  static constexpr uint32_t codeBookNotLoadedStatus = 8;
  static constexpr uint16_t lowestSamplingRate = 1000;

  aCatAIEInventory(const aString& InventoryName, const aString& CodeBookName);
  // From an inventory image in memory and a code-book stream (or none).
  aCatAIEInventory(const uint8_t* Image, uint32_t Size, std::istream* CodeBook, uint64_t CodeBookSize);

  // A ready inventory or null: not mapped, header refused, a code-book
  // inventory without its code book, or a sampling rate below 1000 Hz.
  static std::unique_ptr<aCatAIEInventory> create(const anInventoryFileNames& Names);
  static std::unique_ptr<aCatAIEInventory> createFromImage(const uint8_t* Image, uint32_t Size,
                                                           std::istream* CodeBook, uint64_t CodeBookSize);

  bool isCodeBookInventory() const { return table.hasStatus(loadedTableStatus) && table.hasCodeBookVersion(); }
  aVoiceGender gender() const { return table.genderCode(); }
  bool isReady() const { return (statusField & readyStatus) != 0; }
  uint16_t samplingRate() const { return samplingRateField; }
  bool codeBookFlag() const { return codeBookFlagField; }
  uint32_t statusWord() const { return statusField; }
  // Coefficient words per frame record: 16, or half the stage count.
  unsigned coefficientWords() const { return codeBookFlagField ? codes.stageCount() / 2u : 16u; }

  anAIEInventoryTable table;
  aCodeTable codes;

 private:
  // Ready when the tables fit together; the gender comes from Name.
  static std::unique_ptr<aCatAIEInventory> finish(std::unique_ptr<aCatAIEInventory> Inventory, const aString& Name);

  uint16_t samplingRateField = 0;
  bool codeBookFlagField = false;
  uint32_t statusField = 0;
};

// The gender a file name encodes: the tenth character of its file part, 'f'
// female, anything else male; a file part under ten characters is male.
aVoiceGender GenderOfInventoryName(const aString& Path);
// The same name for the other gender ('m' or 'f' at the tenth character of
// the file part); false for another gender or a file part under ten
// characters.
bool InventoryNameForGender(const aString& Path, aVoiceGender Gender, aString& Result);

// True when the file opens for input; an empty name counts as readable.
bool isReadableFile(const aString& Path);

// A data block's binding to the shared inventory of a pair of names.
class aCatAIEInventoryResource {
 public:
  static const aString& resourceType();

  aCatAIEInventoryResource() = default;
  aCatAIEInventoryResource(const aCatAIEInventoryResource&) = delete;
  aCatAIEInventoryResource& operator=(const aCatAIEInventoryResource&) = delete;

  // True when the binding now refers to a ready shared inventory; a failed
  // binding keeps the inventory bound before.
  bool bind(const anInventoryFileNames& Names);
  // Binds to the inventory (and code book) of the other gender; false when
  // the gender is unknown, the files are unreadable or the binding fails.
  bool changeGender(aVoiceGender Gender);

  aCatAIEInventory* inventory() const { return inventoryField; }
  const aString& key() const { return keyField; }
  const anInventoryFileNames& names() const { return namesField; }

 private:
  std::unique_ptr<aReadOnlySharedResource> handleField;
  aCatAIEInventory* inventoryField = nullptr;
  aString keyField;
  anInventoryFileNames namesField;
};
