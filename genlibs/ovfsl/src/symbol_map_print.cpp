// The symbol map's debug dump.
#include <functional>
#include <ostream>

#include "cppbase/images.h"
#include "ovfsl/symbol_map.h"

namespace {

// Whether Address lies in [First, First + Count).
template <typename T> bool Within(const T *Address, const T *First, std::uint32_t Count) {
  // std::less and std::less_equal give a total order even for pointers into different arrays,
  // where the built-in operators promise nothing. That matters here because Address is tested
  // against blocks it may not belong to.
  std::less_equal<const T *> le;
  std::less<const T *> lt;
  return le(First, Address) && lt(Address, First + Count);
}

} // namespace

// Writes an entry's address as block[index], with block 0 the newest, the same numbering that
// printDetails uses. The numbers are relative: after one more block is added, the entry shown as
// 0[3] is shown as 1[3]. An address outside all blocks gives "?[?]".
template <typename V> std::string aSymbolMapOf<V>::entryReference(const aSymbolMapEntry *Entry) const {
  if (Entry == nullptr) return "NULL";
  std::uint32_t k = 0;
  for (const aSymbolMapBlock *b = symbolMapBlockField.get(); b; b = b->previousBlock.get(), ++k)
    if (Within<aSymbolMapEntry>(Entry, b->mapEntryBlock.get(), b->size))
      return UnsignedImage(k) + "[" + UnsignedImage(static_cast<std::uint32_t>(Entry - b->mapEntryBlock.get())) + "]";
  return "?[?]";
}

// Works like entryReference, but with byte offsets into the text blocks. "?[?]" is normal for a
// symbol added while storeSymbolsField was off, because its text lies in the caller's memory.
template <typename V> std::string aSymbolMapOf<V>::textReference(const char *Text) const {
  if (Text == nullptr) return "NULL";
  std::uint32_t k = 0;
  for (const aSymbolTextBlock *b = symbolTextBlockField.get(); b; b = b->previousBlock.get(), ++k)
    if (Within<char>(Text, b->textBlock.get(), b->size))
      return UnsignedImage(k) + "[" + UnsignedImage(static_cast<std::uint32_t>(Text - b->textBlock.get())) + "]";
  return "?[?]";
}

// Writes the fields, then the value table, then the details if asked for, each line behind
// Indentation, and returns the number of mappings. Absent storage is reported as NULL, so create
// can call it after a failed allocation. It does not flush Out; create does that itself.
template <typename V>
std::uint32_t aSymbolMapOf<V>::print(std::ostream &Out, const std::string &Indentation, bool Details) const {
  const std::string &I = Indentation;
  Out << I << "FSM symbol map object {\n";
  Out << I << "   debugField is " << BoolImage(debugField) << ";\n";
  Out << I << "   estimatedMappingCountField is " << estimatedMappingCountField << ";\n";
  Out << I << "   hasContiguousValuesField is " << BoolImage(hasContiguousValuesField) << ";\n";
  Out << I << "   hashBucketsField is " << hashBucketsField << ";\n";
  if (hashTableField)
    Out << I << "   hashTableField points to an array with bounds 0 .. " << hashBucketsField - 1 << ";\n";
  else
    Out << I << "   hashTableField is NULL;\n";
  Out << I << "   isFrozenField is " << BoolImage(isFrozenField) << ";\n";
  Out << I << "   largestSymbolValueField is " << UnsignedImage(largestSymbolValueField) << ";\n";
  if (pathField)
    Out << I << "   pathField points to the string \"" << pathField << "\";\n";
  else
    Out << I << "   pathField is NULL;\n";
  Out << I << "   storeSymbolsField is " << BoolImage(storeSymbolsField) << ";\n";
  Out << I << "   symbolMapBlockField is " << (symbolMapBlockField ? "NON-NULL" : "NULL") << ";\n";
  Out << I << "   symbolMappingCountField is " << symbolMappingCountField << ";\n";
  Out << I << "   symbolTextBlockField is " << (symbolTextBlockField ? "NON-NULL" : "NULL") << ";\n";
  Out << I << "   symbolValueMappingCountField is " << symbolValueMappingCountField << ";\n";
  // create refuses an estimate of 0, so the upper bound cannot wrap when there is a table.
  if (symbolValueTableField)
    Out << I << "   symbolValueTableField points to an array with bounds 0 .. " << estimatedMappingCountField - 1
        << ";\n";
  else
    Out << I << "   symbolValueTableField is NULL;\n";

  Out << I << "   symbol value table information {\n";
  if (symbolValueMappingCountField == 0) {
    Out << I << "      // there are no active entries\n";
  } else {
    Out << I << "      // active entries\n";
    // The lines come in ascending order of number and show one symbol for each, the first one
    // mapped. Further symbols for the same number appear only in the detailed dump, through
    // valueChain.
    for (std::uint32_t i = 0; i < symbolValueMappingCountField; ++i) {
      const aSymbolValueTableEntry &e = symbolValueTableField[i];
      Out << I << "      [" << i << "] = { \"" << e.entry->symbol << "\" <=> " << UnsignedImage(e.symbolValue);
      if (Details)
        Out << ":  symbolValue is " << UnsignedImage(e.symbolValue) << "; symbol is " << entryReference(e.entry);
      Out << " }\n";
    }
  }
  // Capacity less used slots: a table made for 20 mappings that holds 3 distinct numbers has 17
  // unused.
  const std::uint32_t unused = estimatedMappingCountField - symbolValueMappingCountField;
  if (unused == 0)
    Out << I << "      // there are no unused symbol value table entries\n";
  else if (unused == 1)
    Out << I << "      // there is one unused symbol value table entry\n";
  else
    Out << I << "      // there are " << unused << " unused symbol value table entries\n";
  Out << I << "   } // end symbol value table information\n";
  if (Details) printDetails(Out, I);
  Out << I << "} // end FSM symbol map object\n";
  return symbolMappingCountField;
}

// Dumps the hash table, the map blocks and the text blocks, and ends with statistics. The sections
// must stay in this order, because the tallies printed at the end are gathered while the earlier
// ones are written.
template <typename V> void aSymbolMapOf<V>::printDetails(std::ostream &Out, const std::string &I) const {
  std::uint32_t emptyBuckets = 0;
  std::uint32_t usedBuckets = 0;
  std::uint32_t largestBucket = 0;
  Out << I << "   hash table information {\n";
  if (!hashTableField) {
    Out << I << "      // there is no hash table\n";
  } else {
    std::uint32_t i = 0;
    // A while loop, since one pass may skip a whole run of empty buckets.
    while (i < hashBucketsField) {
      if (hashTableField[i] == nullptr) {
        // Finds the last bucket of the empty run so that it takes a single line. If buckets 4 to 6
        // are empty and 7 is used, j ends at 6, the tally grows by 3 and the scan goes on at 7.
        std::uint32_t j = i;
        while (j + 1 < hashBucketsField && hashTableField[j + 1] == nullptr) ++j;
        emptyBuckets += j - i + 1;
        if (i == j)
          Out << I << "      hash bucket " << i << " is empty { }\n";
        else
          Out << I << "      hash buckets " << i << " .. " << j << " are empty { }\n";
        i = j + 1;
        continue;
      }
      std::uint32_t n = 0;
      std::string references;
      // The references run from the newest mapping to the oldest, since addMapping links new
      // entries at the head.
      for (const aSymbolMapEntry *e = hashTableField[i]; e; e = e->hashChain, ++n)
        references += (n ? ", " : "") + entryReference(e);
      ++usedBuckets;
      if (n > largestBucket) largestBucket = n;
      if (n == 1)
        Out << I << "      hash bucket " << i << " has one entry { " << references << " }\n";
      else
        Out << I << "      hash bucket " << i << " has " << n << " entries { " << references << " }\n";
      ++i;
    }
  }
  Out << I << "   } // end hash table information {\n";

  Out << I << "   symbol map information {\n";
  std::uint32_t mapBlocks = 0;
  if (!symbolMapBlockField) Out << I << "      // there are no symbol map blocks\n";
  // Walks from the newest block to the oldest, so block k has k + 1 as its previousBlock, and the
  // numbers agree with those from entryReference.
  for (const aSymbolMapBlock *b = symbolMapBlockField.get(); b; b = b->previousBlock.get(), ++mapBlocks) {
    const std::uint32_t k = mapBlocks;
    Out << I << "      symbol map block " << k << " {\n";
    Out << I << "         previousBlock is " << (b->previousBlock ? UnsignedImage(k + 1) : "NULL") << ";\n";
    Out << I << "         size is " << b->size << ";\n";
    Out << I << "         firstUnusedEntry is " << b->firstUnusedEntry << ";\n";
    Out << I << "         mapEntryBlock is " << k << "[0];\n";
    Out << I << "      } // end symbol map block " << k << "\n";
    // Stops at firstUnusedEntry because addMapping has filled only the entries below it; the
    // symbol pointers beyond must not be read.
    for (std::uint32_t i = 0; i < b->firstUnusedEntry; ++i) {
      const aSymbolMapEntry &e = b->mapEntryBlock[i];
      // The bucket is worked out again from the stored code, just as addMapping chose it. The test
      // keeps the modulo from dividing by zero when there are no buckets.
      Out << I << "      symbol map entry " << k << "[" << i << "] { // in hash bucket "
          << (hashBucketsField ? e.hashCode % hashBucketsField : 0) << "\n";
      Out << I << "         hashChain is " << entryReference(e.hashChain) << ";\n";
      Out << I << "         valueChain is " << entryReference(e.valueChain) << ";\n";
      Out << I << "         hashCode is " << HexadecimalImage(e.hashCode, 8, true) << ";\n";
      Out << I << "         symbol is " << textReference(e.symbol) << " (\"" << e.symbol << "\");\n";
      Out << I << "         symbolValue is " << UnsignedImage(e.symbolValue) << ";\n";
      Out << I << "         lineNumber is " << e.lineNumber << ";\n";
      Out << I << "      } // end symbol map entry " << k << "[" << i << "]\n";
    }
  }
  Out << I << "   } // end symbol map information {\n";

  Out << I << "   symbol text information {\n";
  std::uint32_t textBlocks = 0;
  // Summed in 64 bits, as several blocks with 32-bit sizes can together pass the 32-bit range.
  std::uint64_t textAllocated = 0;
  std::uint64_t textUsed = 0;
  if (!symbolTextBlockField) Out << I << "      // there are no symbol text blocks\n";
  for (const aSymbolTextBlock *b = symbolTextBlockField.get(); b; b = b->previousBlock.get(), ++textBlocks) {
    const std::uint32_t k = textBlocks;
    textAllocated += b->size;
    // Includes the terminator of each symbol, but not the tails left over in older blocks when a
    // symbol did not fit.
    textUsed += b->firstUnusedByte;
    Out << I << "      symbol text block " << k << " {\n";
    Out << I << "         previousBlock is " << (b->previousBlock ? UnsignedImage(k + 1) : "NULL") << ";\n";
    Out << I << "         size is " << b->size << ";\n";
    Out << I << "         firstUnusedByte is " << b->firstUnusedByte << ";\n";
    Out << I << "         textBlock is " << k << "[0];\n";
    Out << I << "      } // end symbol text block " << k << "\n";
    // Prints ten bytes to a line, terminators included. With 23 bytes used, the lines cover 0 ..
    // 9, 10 .. 19 and 20 .. 22.
    for (std::uint32_t first = 0; first < b->firstUnusedByte; first += 10) {
      const std::uint32_t last = first + 10 < b->firstUnusedByte ? first + 9 : b->firstUnusedByte - 1;
      Out << I << "      text " << k << "[" << first << " .. " << last << "] = { ";
      for (std::uint32_t j = first; j <= last; ++j) Out << (j > first ? ", " : "") << CharacterImage(b->textBlock[j]);
      Out << " }\n";
    }
  }
  Out << I << "   } // end symbol text information {\n";

  Out << I << "   statistics {\n";
  Out << I << "      there are " << hashBucketsField << " hash buckets, of which "
      << (emptyBuckets == 1 ? std::string("one is") : UnsignedImage(emptyBuckets) + " are") << " empty;\n";
  // The average counts only buckets that hold something: 6 mappings in 4 used buckets give 1.5.
  // Without a used bucket the line is left out, which also avoids dividing by zero.
  if (usedBuckets != 0)
    Out << I << "      the average used hash bucket size is "
        << static_cast<double>(symbolMappingCountField) / usedBuckets << ";\n";
  Out << I << "      the maximum hash bucket size is " << largestBucket << ";\n";
  Out << I << "      the number of unused symbol value table map entries is "
      << estimatedMappingCountField - symbolValueMappingCountField << ";\n";
  // The newest block is enough, because addMapping starts another one only when that block is
  // full, so the older ones have no free entries.
  Out << I << "      the number of unused symbol table map entries is "
      << (symbolMapBlockField ? symbolMapBlockField->size - symbolMapBlockField->firstUnusedEntry : 0) << ";\n";
  Out << I << "      the number of symbol map blocks allocated is " << mapBlocks << ";\n";
  Out << I << "      the number of symbol text blocks allocated is " << textBlocks << ";\n";
  Out << I << "      the amount of text space allocated is " << textAllocated << ";\n";
  Out << I << "      the amount of text space used in bytes is " << textUsed << ";\n";
  Out << I << "   } // end statistics\n";
}

// The class instantiation in symbol_map.cpp cannot see the bodies defined here, so each of these
// members is instantiated by name. A new member defined in this file needs a line here, and a new
// value type has to be added in both files.
#define INSTANTIATE(V)                                                                                          \
  template std::string aSymbolMapOf<V>::entryReference(const aSymbolMapEntry *) const;                            \
  template std::string aSymbolMapOf<V>::textReference(const char *) const;                                        \
  template std::uint32_t aSymbolMapOf<V>::print(std::ostream &, const std::string &, bool) const;                 \
  template void aSymbolMapOf<V>::printDetails(std::ostream &, const std::string &) const;
INSTANTIATE(std::uint16_t)
INSTANTIATE(std::uint32_t)
