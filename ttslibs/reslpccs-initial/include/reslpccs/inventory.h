#pragma once
// The residual-LPC acoustic inventory: the same mapped inventory file and
// optional code book as concatenation, plus the header values the residual
// synthesizer needs. One object per file pair is shared read-only by every
// channel, recorded under a resource type of its own so that it never meets
// the concatenation module's object of the same files.

#include <cstdint>
#include <istream>
#include <memory>

#include "cataie/inventory.h"
#include "cppbase/astring.h"
#include "cppbase/shared_resource.h"

class aResLPCAIEInventoryTable : public anAIEInventoryTable {
 public:
  using anAIEInventoryTable::anAIEInventoryTable;
};

class aResLPCCodeTable : public aCodeTable {
 public:
  // An empty name counts as a loaded book without stages; a file that does
  // not open leaves the table empty and not loaded.
  explicit aResLPCCodeTable(const aString& FileName);
  // A book read from the stream to its end; none (loaded, without stages)
  // when there is no stream.
  explicit aResLPCCodeTable(std::istream* Stream);
  // Reads a code book from the stream's current position to its end.
  void read(std::istream& Stream);
};

class aResLPCAIEInventory {
 public:
  // Status bits.
  static constexpr uint32_t builtStatus = 2;
  static constexpr uint32_t codeBookNotLoadedStatus = 8;

  explicit aResLPCAIEInventory(const anInventoryFileNames& Names);
  // An image already in memory (not owned) and a book read from a stream.
  aResLPCAIEInventory(const uint8_t* Image, uint32_t Size, std::istream* CodeBook);

  // The inventory is loaded and carries the code-book version text.
  bool isCodedInventory() const;
  // Both tables back to {Member, empty} with their names cleared, header
  // values and coded flag zeroed.
  void resetTables();

  uint32_t headerWord() const { return headerWordField; }
  uint16_t headerParameter() const { return headerParameterField; }
  float floatParameter() const { return floatParameterField; }
  bool coded() const { return codedField; }
  uint32_t statusWord() const { return statusField; }

  aResLPCAIEInventoryTable table;
  aResLPCCodeTable codes;

 private:
  friend std::unique_ptr<aResLPCAIEInventory> buildResLPCInventory(const anInventoryFileNames& Names);
// The same over an image in memory (not owned, kept alive by the caller) and
// a code book read from the stream (null: none). Nothing is shared by name,
// so a process may build any number of them.
std::unique_ptr<aResLPCAIEInventory> buildResLPCInventoryFromImage(const uint8_t* Image, uint32_t Size,
                                                                   std::istream* CodeBook);
  friend std::unique_ptr<aResLPCAIEInventory> buildResLPCInventoryFromImage(const uint8_t* Image, uint32_t Size,
                                                                            std::istream* CodeBook);
  static std::unique_ptr<aResLPCAIEInventory> finish(std::unique_ptr<aResLPCAIEInventory> Inventory, bool HasCodeBook);
  // The 32-bit word at Offset in the inventory's order; 0 beyond the file.
  uint32_t fileWord(uint32_t Offset) const;

  uint32_t headerWordField = 0;
  uint16_t headerParameterField = 0;
  float floatParameterField = 0;
  bool codedField = false;
  uint32_t statusField = 0;
};

// A built inventory, or null when the inventory does not load or a coded
// inventory lacks its code book.
std::unique_ptr<aResLPCAIEInventory> buildResLPCInventory(const anInventoryFileNames& Names);
// The same over an image in memory (not owned, kept alive by the caller) and
// a code book read from the stream (null: none). Nothing is shared by name,
// so a process may build any number of them.
std::unique_ptr<aResLPCAIEInventory> buildResLPCInventoryFromImage(const uint8_t* Image, uint32_t Size,
                                                                   std::istream* CodeBook);
// The key the object is shared under (the absolute paths; empty when they
// cannot be formed).
aString resLPCResourceKey(const anInventoryFileNames& Names);
const aString& ResLPCInventoryResourceType();

// A data block's binding to the shared residual-LPC inventory.
class aResLPCInventoryBinding {
 public:
  // Coefficient counts the synthesizer handles (even, 4 to 64).
  static constexpr uint16_t fewestCoefficients = 4;
  static constexpr uint16_t mostCoefficients = 64;

  aResLPCInventoryBinding() = default;
  aResLPCInventoryBinding(const aResLPCInventoryBinding&) = delete;
  aResLPCInventoryBinding& operator=(const aResLPCInventoryBinding&) = delete;

  // True when the binding refers to a built inventory whose coefficient
  // count the synthesizer can use; a failed binding keeps the one before.
  bool bind(const anInventoryFileNames& Names);
  // The last bind failed on a coded ("04.94CS") inventory: its header holds
  // the version text where the coefficient count and the scale belong, and
  // the synthesizer reads coefficients, not code-book codes.
  bool refusedCoded() const { return refusedCodedField; }

  const aResLPCAIEInventory* inventory() const { return inventoryField; }
  const aString& key() const { return keyField; }
  const anInventoryFileNames& names() const { return namesField; }

 private:
  std::unique_ptr<aReadOnlySharedResource> handleField;
  const aResLPCAIEInventory* inventoryField = nullptr;
  aString keyField;
  anInventoryFileNames namesField;
  bool refusedCodedField = false;
};
