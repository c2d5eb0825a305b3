// Building and searching symbol maps.
#include "ovfsl/symbol_map.h"

#include <cstring>
#include <iostream>

#include "cppbase/images.h"
#include "cppbase/utilities.h"
#include "symbol_map_failures.h"

namespace {

// Keeps a two-way mapping between symbols and numbers. addMapping checks its input, hashes the
// symbol, links a new entry at the head of its hash chain and, for a number not yet present,
// inserts it into a value table sorted by number. symbolValue searches the hash chains; symbol
// searches the value table through findValue. Entries and copied texts live in chains of blocks
// that stay in place while newer blocks are added, so pointers to them survive growth. Storage
// comes from create, or from ensureStorage on first use. After freeze, addMapping and appendSymbol
// raise instead of changing the map.
bool IsGraphic(unsigned char Byte) { return Byte > 0x20 && Byte != 0x7F; }

// Blocks of both kinds grow as 10 * 2^k + 2 entries, k the blocks behind the newest.
std::uint32_t GrowthEntries(std::uint32_t BlocksBehind) {
  // The shift stops at 28 because 10 * 2^28 + 2 = 2684354562 still fits in 32 bits and 10 * 2^29
  // does not. With 0, 1 and 2 blocks behind, the sizes are 12, 22 and 42.
  std::uint64_t size = (std::uint64_t(10) << (BlocksBehind < 28 ? BlocksBehind : 28)) + 2;
  return static_cast<std::uint32_t>(size);
}

// std::endl flushes each line, so a trace is already out if the next step fails.
void Trace(const std::string &Line) { std::cerr << Line << std::endl; }

} // namespace

// An object without storage skips destroy and so its trace line as well. Going through destroy
// unlinks the block chains one by one instead of letting nested destructors recurse.
template <typename V> aSymbolMapOf<V>::~aSymbolMapOf() {
  if (hashTableField || symbolMapBlockField || symbolTextBlockField) destroy();
}

// Folds the symbol four bytes at a time, big-endian, by XOR of each word rotated left by one bit,
// then mixes in the remaining one to three bytes together with the length. For "abcd" the word
// 0x61626364 rotates to 0xC2C4C6C8, and XOR with the length 4 gives 0xC2C4C6CC. Swapping whole
// words does not change the result, so "abcdefgh" and "efghabcd" collide; callers must compare the
// text as well as the code.
template <typename V> std::uint32_t aSymbolMapOf<V>::hash(const char *Symbol) const {
  const auto *bytes = reinterpret_cast<const unsigned char *>(Symbol);
  const std::uint32_t n = static_cast<std::uint32_t>(std::strlen(Symbol));
  std::uint32_t h = 0;
  std::uint32_t i = 0;
  for (; n - i >= 4; i += 4) {
    std::uint32_t w = (std::uint32_t(bytes[i]) << 24) | (std::uint32_t(bytes[i + 1]) << 16) |
                      (std::uint32_t(bytes[i + 2]) << 8) | bytes[i + 3];
    h ^= (w << 1) | (w >> 31);
  }
  // With no bytes left over, the length alone is mixed in. Otherwise the leftover bytes sit above
  // it: "ab" gives 0x00616202.
  std::uint32_t t = n;
  switch (n - i) {
  case 3: t = (std::uint32_t(bytes[i]) << 24) | (std::uint32_t(bytes[i + 1]) << 16) | (std::uint32_t(bytes[i + 2]) << 8) | n; break;
  case 2: t = (std::uint32_t(bytes[i]) << 16) | (std::uint32_t(bytes[i + 1]) << 8) | n; break;
  case 1: t = (std::uint32_t(bytes[i]) << 8) | n; break;
  default: break;
  }
  const std::uint32_t code = t ^ h;
  if (debugField)
    Trace("[hash] Symbol \"" + std::string(Symbol) + "\" hashes to " + HexadecimalImage(code, 8, true) + ".");
  return code;
}

// Allocates everything into locals first and moves it into the fields only after the last
// allocation has succeeded, so the fields never hold half of a new storage set. The bucket count
// is fixed here; addMapping enlarges the value table and the blocks but does not rehash.
template <typename V> void aSymbolMapOf<V>::create(std::uint32_t MappingEstimate, std::uint32_t TextSize) {
  if (MappingEstimate == 0) RaiseSymbolMapError(zeroError, 14027, "[create] Mappings must be positive.");
  if (TextSize == 0) RaiseSymbolMapError(zeroError, 14028, "[create] TextSize must be positive.");
  const std::uint32_t buckets = NextPrimeSize(MappingEstimate);
  if (debugField)
    Trace("[create] Entered with Mappings = " + UnsignedImage(MappingEstimate) + "; TextSize = " +
          UnsignedImage(TextSize) + "; hashBuckets = " + UnsignedImage(buckets) + ".");
  std::unique_ptr<aSymbolMapEntry *[]> hashTable;
  std::unique_ptr<aSymbolValueTableEntry[]> valueTable;
  std::unique_ptr<aSymbolMapBlock> mapBlock;
  std::unique_ptr<aSymbolTextBlock> textBlock;
  try {
    // The trailing parentheses set every bucket to null. Chain walks stop at null, so an unset
    // bucket would send them to a wild pointer.
    hashTable.reset(new aSymbolMapEntry *[buckets]());
    // Entries past the used ones are never read, only written as values come:
    // left unwritten, the part the estimate overshoots costs no memory.
    valueTable.reset(new aSymbolValueTableEntry[MappingEstimate]);
    mapBlock.reset(new aSymbolMapBlock{nullptr, MappingEstimate, 0, nullptr});
    mapBlock->mapEntryBlock.reset(new aSymbolMapEntry[MappingEstimate]);
    const std::uint32_t textBytes = RoundUpToMultiple(TextSize, 4);
    textBlock.reset(new aSymbolTextBlock{nullptr, textBytes, 0, nullptr});
    textBlock->textBlock.reset(new char[textBytes]);
  } catch (...) {
    // Allocation runs in the order hash table, value table, map block, its entries, text block,
    // its bytes, so the NULLs in this trace show how far it got. The two inner arrays need the
    // guard because their owning block may not exist yet.
    if (debugField) {
      Trace("[create] In catch block:  hashTable = " + AddressImage(hashTable.get()) + "; mapEntryBlock = " +
            AddressImage(mapBlock ? mapBlock->mapEntryBlock.get() : nullptr) + "; symbolMapBlock = " +
            AddressImage(mapBlock.get()) + "; textBlock = " +
            AddressImage(textBlock ? textBlock->textBlock.get() : nullptr) + "; symbolTextBlock = " +
            AddressImage(textBlock.get()) + "; symbolValueTable = " + AddressImage(valueTable.get()) + ".");
    }
    // Leaves the object without storage, which lets ensureStorage call create again later. The
    // locals free whatever was allocated when the exception leaves this function.
    estimatedMappingCountField = 0;
    hashBucketsField = 0;
    hashTableField.reset();
    symbolValueTableField.reset();
    pathField = nullptr;
    storeSymbolsField = false;
    symbolMapBlockField.reset();
    symbolTextBlockField.reset();
    if (debugField) {
      std::cerr << "[create] At exit from catch block; ";
      print(std::cerr, "   ", true);
      std::cerr.flush();
    }
    throw;
  }
  estimatedMappingCountField = MappingEstimate;
  hashBucketsField = buckets;
  hashTableField = std::move(hashTable);
  symbolValueTableField = std::move(valueTable);
  symbolMapBlockField = std::move(mapBlock);
  symbolTextBlockField = std::move(textBlock);
  if (debugField) {
    std::cerr << "[create] Completed successfully;" << '\n';
    print(std::cerr, "   ", true);
    std::cerr.flush();
  }
}

// Gives the index of Value in the sorted value table, or, when Found is false, the index where it
// has to be inserted to keep the order. Exit tells which side the binary search ended on: 1 above
// the last probe, 2 below it, 0 if no search failed.
template <typename V> std::uint32_t aSymbolMapOf<V>::findValue(V Value, bool &Found, int &Exit) const {
  Found = false;
  Exit = 0;
  const std::uint32_t count = symbolValueMappingCountField;
  // The count is tested first because largestSymbolValueField holds NotAValue, not a real number,
  // while the table is empty. A value above the largest belongs at the end, so ascending input
  // skips the search.
  if (count == 0 || Value > largestSymbolValueField) return count;
  // Contiguous means the sorted, distinct values are exactly 0 to count - 1, so each value is its
  // own index.
  if (hasContiguousValuesField) {
    Found = true;
    return Value;
  }
  std::uint32_t lo = 0;
  std::uint32_t hi = count - 1;
  // With values 0, 2, 5, 9, looking for 3 probes index 1, then index 2, and ends with Exit 2 and
  // position 2. Looking for 1 probes index 1, then index 0, and ends with Exit 1 and position 1.
  for (;;) {
    const std::uint32_t mid = lo + (hi - lo) / 2;
    const V entry = symbolValueTableField[mid].symbolValue;
    if (Value > entry) {
      if (mid >= hi) {
        Exit = 1;
        return mid + 1;
      }
      lo = mid + 1;
    } else if (Value < entry) {
      // Leaving here before hi is lowered also keeps mid - 1 from wrapping below zero when mid is
      // 0.
      if (mid <= lo) {
        Exit = 2;
        return mid;
      }
      hi = mid - 1;
    } else {
      Found = true;
      return mid;
    }
  }
}

// A map used without create gets a small first storage.
template <typename V> void aSymbolMapOf<V>::ensureStorage() {
  if (!hashTableField) create(20, 112);
}

// Puts a new, larger block in front of the chain. It needs an existing block, which ensureStorage
// provides. After the block made by create, the sizes run 12, 22, 42 and so on.
template <typename V> void aSymbolMapOf<V>::addMapBlock() {
  std::uint32_t behind = 0;
  for (const aSymbolMapBlock *b = symbolMapBlockField->previousBlock.get(); b; b = b->previousBlock.get()) ++behind;
  const std::uint32_t size = GrowthEntries(behind);
  auto block = std::make_unique<aSymbolMapBlock>();
  block->size = size;
  block->firstUnusedEntry = 0;
  block->mapEntryBlock.reset(new aSymbolMapEntry[size]);
  // The new block must take over the old chain before the field is overwritten, or the older
  // entries would be freed while both tables still point to them.
  block->previousBlock = std::move(symbolMapBlockField);
  symbolMapBlockField = std::move(block);
}

// Adds one mapping. A symbol may occur only once, even with the same number, but several symbols
// may share a number. LineNumber 0 means that no source line is known. The input checks come
// before ensureStorage, so a call they reject allocates nothing.
template <typename V> void aSymbolMapOf<V>::addMapping(const char *Symbol, V Value, std::uint32_t LineNumber) {
  if (isFrozenField)
    RaiseSymbolMapError(mutabilityError, 14015,
                        "[addMapping] This finite state machine symbol map object is frozen and cannot therefore be "
                        "modified by adding a new symbol/number mapping to it.");
  if (Symbol == nullptr) RaiseSymbolMapError(NULLError, 14016, "[addMapping] Symbol is NULL.");
  if (*Symbol == '\0') RaiseSymbolMapError(emptyStringError, 14017, "[addMapping] Symbol is the empty string.");
  // Bytes 0x80 to 0xFF count as graphic, so symbols in UTF-8 pass. The index in the message counts
  // bytes from 0.
  for (std::uint32_t i = 0; Symbol[i] != '\0'; ++i)
    if (!IsGraphic(static_cast<unsigned char>(Symbol[i])))
      RaiseSymbolMapError(formatError, 14018,
                          "[addMapping] Symbol[%(1)] is the character %(2); only FSM graphic characters, i.e., "
                          "those which are neither FSM control characters nor the space character, are allowed "
                          "in a symbol.",
                          UnsignedImage(i), CharacterImage(Symbol[i], true));
  if (Value > maximumValue)
    RaiseSymbolMapError(valueError, 14019,
                        "[addMapping] The symbol value %(1) is greater than %(2), the maximum value allowed for "
                        "this kind of a symbol file.",
                        UnsignedImage(Value), UnsignedImage(maximumValue));
  // The rule holds in one direction only: "Eps" must map to 0, but other symbols may map to 0 too.
  // freeze relies on this when it adds "Eps" itself.
  if (Value != 0 && std::strcmp(Symbol, "Eps") == 0)
    RaiseSymbolMapError(valueError, 14020,
                        "[addMapping] Symbol is \"Eps\", but Number is %(1).  The reserved symbol \"Eps\" may "
                        "only be mapped to FSMEpsilon (%(2)).",
                        UnsignedImage(Value), "0");
  // Must come before the bucket is computed, since hashBucketsField is 0 without storage and the
  // modulo would divide by zero.
  ensureStorage();
  if (debugField)
    Trace("[addMapping] Entered with Symbol = \"" + std::string(Symbol) + "\"; Number = " + UnsignedImage(Value) +
          "; Line = " + UnsignedImage(LineNumber) + ".");
  const std::uint32_t code = hash(Symbol);
  const std::uint32_t bucket = code % hashBucketsField;
  // Comparing the stored codes first spares most string comparisons; the strcmp is still needed
  // because different symbols can share a code.
  for (const aSymbolMapEntry *e = hashTableField[bucket]; e; e = e->hashChain) {
    if (e->hashCode != code || std::strcmp(e->symbol, Symbol) != 0) continue;
    if (e->lineNumber == 0)
      RaiseSymbolMapError(duplicateEntryError, 14021,
                          "[addMapping] Symbol \"%(1)\" was previously mapped to symbol value %(2).  A symbol must "
                          "not be mapped to multiple symbol values.",
                          e->symbol, UnsignedImage(e->symbolValue));
    if (pathField == nullptr)
      RaiseSymbolMapError(duplicateEntryError, 14022,
                          "[addMapping] Symbol \"%(1)\" was previously mapped in line %(2) to symbol value %(3).  "
                          "A symbol must not be mapped to multiple symbol values.",
                          e->symbol, UnsignedImage(e->lineNumber), UnsignedImage(e->symbolValue));
    RaiseSymbolMapError(duplicateEntryError, 14023,
                        "[addMapping] Symbol \"%(1)\" was previously mapped in line %(2) of symbol file \"%(3)\" to "
                        "symbol value %(4).  A symbol must not be mapped to multiple symbol values.",
                        e->symbol, UnsignedImage(e->lineNumber), pathField, UnsignedImage(e->symbolValue));
  }
  if (symbolMapBlockField->firstUnusedEntry >= symbolMapBlockField->size) addMapBlock();
  bool found = false;
  int exit = 0;
  // The position stays right if the table grows below, because growing copies the entries in the
  // same order. Exit is not needed here.
  const std::uint32_t position = findValue(Value, found, exit);
  // Only a new number takes up a slot in the value table, so a further symbol for a known number
  // never makes it grow. After create(20, 112), the 21st distinct number first adds a second map
  // block, so behind is 1 and the capacity becomes 20 + 22 = 42.
  if (!found && symbolValueMappingCountField == estimatedMappingCountField) {
    std::uint32_t behind = 0;
    for (const aSymbolMapBlock *b = symbolMapBlockField->previousBlock.get(); b; b = b->previousBlock.get()) ++behind;
    const std::uint64_t grown = std::uint64_t(estimatedMappingCountField) + GrowthEntries(behind);
    const std::uint32_t capacity = grown > 0xFFFFFFFFu ? 0xFFFFFFFFu : static_cast<std::uint32_t>(grown);
    std::unique_ptr<aSymbolValueTableEntry[]> table(new aSymbolValueTableEntry[capacity]);
    for (std::uint32_t i = 0; i < symbolValueMappingCountField; ++i) table[i] = symbolValueTableField[i];
    symbolValueTableField = std::move(table);
    estimatedMappingCountField = capacity;
  }
  // Without storeSymbolsField the map keeps the caller's pointer, so that text must stay alive and
  // unchanged as long as the map uses it. The copy is made before an entry is taken, so a failure
  // in appendSymbol leaves the tables and counts as they were.
  const char *text = storeSymbolsField ? appendSymbol(Symbol) : Symbol;
  aSymbolMapEntry &entry = symbolMapBlockField->mapEntryBlock[symbolMapBlockField->firstUnusedEntry++];
  // The new entry becomes the head of its hash chain, with the former head behind it.
  entry = {hashTableField[bucket], nullptr, code, text, Value, LineNumber};
  hashTableField[bucket] = &entry;
  ++symbolMappingCountField;
  if (!found) {
    // Moves entries up from the end so that none is overwritten before it is copied. Inserting 3
    // into 0, 2, 5, 9 at position 2 moves 9 to index 4, then 5 to index 3.
    for (std::uint32_t i = symbolValueMappingCountField; i > position; --i)
      symbolValueTableField[i] = symbolValueTableField[i - 1];
    symbolValueTableField[position] = {Value, &entry};
    ++symbolValueMappingCountField;
    // The first number is taken whatever the comparison says, because the field still holds the
    // NotAValue marker then.
    if (largestSymbolValueField == NotAValue || Value > largestSymbolValueField) largestSymbolValueField = Value;
    // Distinct values whose largest is count - 1 must be 0 to count - 1. The values 0, 1, 3 fail
    // with 4 against 3, and adding 2 later makes the map contiguous again. The 64-bit sum keeps
    // the + 1 from wrapping.
    hasContiguousValuesField = std::uint64_t(largestSymbolValueField) + 1 == symbolValueMappingCountField;
  } else {
    aSymbolMapEntry *first = symbolValueTableField[position].entry;
    if (debugField) {
      std::string line = "[addMapping] Number " + UnsignedImage(Value) + " was previously mapped to symbol \"" +
                         first->symbol + "\"";
      if (first->lineNumber != 0) {
        line += " in line " + UnsignedImage(first->lineNumber);
        if (pathField != nullptr) line += " of symbol file \"" + std::string(pathField) + "\"";
      }
      Trace(line + ".");
    }
    // Appending at the end keeps the first symbol mapped to a number in the value table, so symbol
    // goes on returning that one. The walk takes as many steps as there are symbols sharing the
    // number.
    aSymbolMapEntry *last = first;
    while (last->valueChain) last = last->valueChain;
    last->valueChain = &entry;
  }
  if (debugField)
    Trace("[addMapping] Ended for Symbol = \"" + std::string(Symbol) + "\"; hashBucket = " + UnsignedImage(bucket) +
          "; duplicate = " + BoolImage(found) + "; symbolMappingCountField = " +
          UnsignedImage(symbolMappingCountField) + ".");
}

// Copies Symbol with its terminator into the newest text block and returns the copy, which the map
// owns. The address stays valid when more blocks are added and ends with destroy.
template <typename V> const char *aSymbolMapOf<V>::appendSymbol(const char *Symbol) {
  if (Symbol == nullptr) RaiseSymbolMapError(NULLError, 14024, "[appendSymbol] Symbol is NULL");
  if (*Symbol == '\0') RaiseSymbolMapError(emptyStringError, 14025, "[appendSymbol] Symbol is the empty string.");
  if (isFrozenField)
    RaiseSymbolMapError(mutabilityError, 14026,
                        "[appendSymbol] This FSM symbol map object is frozen and cannot therefore be modified by "
                        "appending a new symbol to it.");
  ensureStorage();
  const std::size_t needed = std::strlen(Symbol) + 1;
  aSymbolTextBlock *block = symbolTextBlockField.get();
  // Only the newest block is tried. When a symbol does not fit, the rest of that block stays
  // unused and a new block is started.
  if (block->size - block->firstUnusedByte < needed) {
    std::uint32_t behind = 0;
    for (const aSymbolTextBlock *b = block->previousBlock.get(); b; b = b->previousBlock.get()) ++behind;
    // The steps are 110, 210, 410 bytes and so on before rounding, which makes the first one 112.
    // The product is taken in 64 bits because later steps pass the 32-bit range.
    std::uint64_t size = std::uint64_t(GrowthEntries(behind) - 1) * 10;
    // A symbol longer than the growth step still goes whole into one block.
    if (size < needed) size = needed;
    // 0xFFFFFFF0 is itself a multiple of 4, so any size up to it can be rounded up without leaving
    // 32 bits.
    if (size > 0xFFFFFFF0u)
      RaiseSymbolMapError(overflowError, 18202,
                          "An overflow occurred while rounding %(1) to the next multiple of %(2).",
                          std::to_string(size), "4");
    const std::uint32_t bytes = RoundUpToMultiple(static_cast<std::uint32_t>(size), 4);
    auto added = std::make_unique<aSymbolTextBlock>();
    added->size = bytes;
    added->firstUnusedByte = 0;
    added->textBlock.reset(new char[bytes]);
    added->previousBlock = std::move(symbolTextBlockField);
    symbolTextBlockField = std::move(added);
    block = symbolTextBlockField.get();
  }
  char *copy = block->textBlock.get() + block->firstUnusedByte;
  std::memcpy(copy, Symbol, needed);
  block->firstUnusedByte += static_cast<std::uint32_t>(needed);
  return copy;
}

// Closes the map to further mappings and returns the mapping count. A second call changes nothing
// and returns the same count.
template <typename V> std::uint32_t aSymbolMapOf<V>::freeze() {
  if (isFrozenField) return symbolMappingCountField;
  if (symbolMappingCountField == 0)
    RaiseSymbolMapError(operationError, 14029,
                        "[freeze] This symbol map has no symbol/number mappings and cannot therefore be frozen.");
  // Ensures that 0 has a symbol. This has to precede setting isFrozenField, or addMapping would
  // refuse. It cannot meet a duplicate, since addMapping lets "Eps" map to nothing but 0.
  if (symbol(0) == nullptr) addMapping("Eps", 0, 0);
  isFrozenField = true;
  storeSymbolsField = true;
  return symbolMappingCountField;
}

// Returns the first symbol that was mapped to Value, or null if there is none. The text belongs to
// the map or to whoever passed it in, so the caller must not free it.
template <typename V> const char *aSymbolMapOf<V>::symbol(V Value) const {
  if (debugField) Trace("[symbol] Entered with Number = " + UnsignedImage(Value) + ".");
  // This test and the next repeat those in findValue so that each case gets its own trace line.
  // Past them, a failed search has always set Exit to 1 or 2.
  if (symbolValueMappingCountField == 0) {
    if (debugField) Trace("[symbol] Returned NULL [empty symbol map object].");
    return nullptr;
  }
  if (Value > largestSymbolValueField) {
    if (debugField)
      Trace("[symbol] Returned NULL [Number > largest symbol value in symbol map object (" +
            UnsignedImage(largestSymbolValueField) + ")].");
    return nullptr;
  }
  bool found = false;
  int exit = 0;
  const std::uint32_t position = findValue(Value, found, exit);
  if (!found) {
    if (debugField)
      Trace(exit == 1 ? "[symbol] Returned NULL [binary search failed (mid >= high)]."
                      : "[symbol] Returned NULL [binary search failed (mid <= low)].");
    return nullptr;
  }
  const char *text = symbolValueTableField[position].entry->symbol;
  if (debugField)
    Trace("[symbol] Returned \"" + std::string(text) +
          (hasContiguousValuesField ? "\" [direct look-up]." : "\" [found using binary search]."));
  return text;
}

// Looks the symbol up by hash and returns NotAValue if it is absent; only a null or empty Symbol
// raises.
template <typename V> V aSymbolMapOf<V>::symbolValue(const char *Symbol) const {
  if (Symbol == nullptr) RaiseSymbolMapError(NULLError, 14033, "[symbolValue] Symbol is NULL.");
  if (*Symbol == '\0') RaiseSymbolMapError(emptyStringError, 14034, "[symbolValue] Symbol is the empty string.");
  if (debugField) Trace("[symbolValue] Entered with Symbol = \"" + std::string(Symbol) + "\".");
  // Also protects the modulo below, since a map that never got storage has no buckets.
  if (symbolMappingCountField == 0) {
    if (debugField) Trace("[symbolValue] Returned NotAValue [empty symbol map object].");
    return NotAValue;
  }
  const std::uint32_t code = hash(Symbol);
  const std::uint32_t bucket = code % hashBucketsField;
  V value = NotAValue;
  for (const aSymbolMapEntry *e = hashTableField[bucket]; e; e = e->hashChain)
    if (e->hashCode == code && std::strcmp(e->symbol, Symbol) == 0) {
      value = e->symbolValue;
      break;
    }
  if (debugField)
    Trace(std::string("[symbolValue] Returned ") +
          (value == NotAValue ? std::string("NotAValue [not found]") : UnsignedImage(value)) + "; hash bucket is " +
          UnsignedImage(bucket) + "; hash code is " + HexadecimalImage(code, 8, true) + ".");
  return value;
}

// The table is sorted, so its first entry is the least value. HasGaps counts from 0, not from
// Least: the values 5, 6, 7 have no hole among them, yet 7 + 1 differs from 3 and HasGaps is true.
template <typename V> void aSymbolMapOf<V>::symbolValueRange(V &Least, V &Largest, bool &HasGaps) const {
  if (symbolValueMappingCountField == 0)
    RaiseSymbolMapError(operationError, 14035,
                        "[symbolValueRange] This symbol map has no symbol/number mappings, so the symbolValueRange "
                        "operation can not validly be applied to it.");
  Least = symbolValueTableField[0].symbolValue;
  Largest = largestSymbolValueField;
  HasGaps = !hasContiguousValuesField;
}

// Raises on an empty map instead of handing out the NotAValue marker as if it were a number.
template <typename V> V aSymbolMapOf<V>::largestSymbolValue() const {
  if (symbolValueMappingCountField == 0)
    RaiseSymbolMapError(operationError, 14032,
                        "[largestSymbolValue] This symbol map has no symbol/number mappings, so the "
                        "largestSymbolValue operation can not validly be applied to it.");
  return largestSymbolValueField;
}

// Each step detaches the older blocks before the newest is deleted, so one block goes at a time.
// Counts and flags are left to destroy.
template <typename V> void aSymbolMapOf<V>::freeStorage() {
  // Chains are short (sizes double), but unlink iteratively all the same.
  while (symbolMapBlockField) symbolMapBlockField = std::move(symbolMapBlockField->previousBlock);
  while (symbolTextBlockField) symbolTextBlockField = std::move(symbolTextBlockField->previousBlock);
  hashTableField.reset();
  symbolValueTableField.reset();
}

// Frees the storage and puts the fields back to the empty state, frozen flag included, so the
// object can be filled again; ensureStorage then creates new storage. Pointers returned by symbol
// into copied text are dead afterwards. debugField keeps its setting.
template <typename V> void aSymbolMapOf<V>::destroy() {
  freeStorage();
  estimatedMappingCountField = 0;
  hasContiguousValuesField = true;
  hashBucketsField = 0;
  isFrozenField = false;
  largestSymbolValueField = NotAValue;
  pathField = nullptr;
  storeSymbolsField = false;
  symbolMappingCountField = 0;
  symbolValueMappingCountField = 0;
  if (debugField) Trace("[destroy] Completed successfully.");
}

// The member bodies are in this source file, so other files can link only against the types
// instantiated here. Members defined in symbol_map_print.cpp are instantiated there.
template class aSymbolMapOf<std::uint16_t>;
template class aSymbolMapOf<std::uint32_t>;
