/*
 * Implements string hash tables with open addressing: a key hashes to a slot and moves on through
 * the following ones until it meets itself or an empty slot. Inserts and lookups share FindSlot,
 * and the tables with values keep a second array in which a value has the same index as its key. A
 * table keeps the size it was made with, so the caller has to plan for the number of keys. Keys
 * are either copied in or borrowed, and the free functions rely on being told which.
 */
#include "engfe/tagging/string_hash_table.h"

#include <algorithm>
#include <cstring>
#include <iterator>
#include <new>
#include <string>

#include "cppbase/exception.h"
#include "cppbase/images.h"

namespace {

constexpr uint32_t TableSizes[] = {
    17, 31, 67, 73, 83, 97, 113, 131, 149, 163, 179, 193, 223, 239, 251, 277, 307, 337, 367, 401, 439, 
    479, 521, 569, 613, 617, 673, 733, 797, 877, 953, 1009, 1039, 1113, 1129, 1229, 1361, 1481, 1607, 
    1747, 1901, 2063, 2239, 2437, 2647, 2879, 3137, 3407, 3697, 4013, 4357, 4729, 5147, 5591, 6067, 
    6599, 7159, 7789, 8461, 9181, 9967, 10831, 11777, 12781, 13873, 15053, 16333, 17729, 19237, 20873, 
    22651, 24593, 26683, 28961, 31469, 34147, 37049, 40213, 43633, 47351, 51383, 55763, 60509, 65657, 
    71237, 77317, 83891, 91033, 98773, 107171, 116293, 126199, 136943, 148609, 161263, 174989, 189877, 
    206021, 223543, 242551, 263167, 285539, 309811, 336151, 364739, 395741, 429389, 465887, 505493, 
    548459, 595081, 645683, 700571, 760129, 824741, 894869, 970939, 1053487, 1143047, 1240207, 1345627, 
    1460021, 1584127, 1718789, 1864897, 2023421, 2195411, 2382073, 2584559, 2804251, 3042629, 3301267, 
    3581881, 3886343, 4216691, 4575133, 4964041, 5385997, 5843809, 6340567, 6879533, 7464293, 8098763, 
    8787157, 9534071, 10344473, 11223781, 12177811, 13212929, 14336027, 15554593, 16876751, 18311281, 
    19867741, 21556517, 23388823, 25376881, 27533917, 29874331, 32413663, 34177489, 37595267, 41354791, 
    45490273};

// The trailing () zero-fills the array, and the tables depend on it, since a null slot means
// empty. A Count of 0 still allocates one element.
template <typename T> T *AllocateArray(uint32_t Count, uint16_t Number, const char *Text, std::string Insert1) {
  T *array = new (std::nothrow) T[Count == 0 ? 1 : Count]();
  if (array == nullptr)
    anException(allocationError, aMessage(Number, fatalErrorSeverity, Text, TTS_HERE, std::move(Insert1), "4")).raise();
  return array;
}

template <typename T> T *AllocateRecord(uint16_t Number, const char *Text) {
  T *record = new (std::nothrow) T{};
  if (record == nullptr)
    anException(allocationError, aMessage(Number, fatalErrorSeverity, Text, TTS_HERE, UnsignedImage(sizeof(T)))).raise();
  return record;
}

// The slot search; null when every slot holds another key.
const char **FindSlot(const char *Key, const Hashtable *Table) {
  if (Key == nullptr)
    anException(NULLError, aMessage(37702, fatalErrorSeverity, "[enghasht.gethash_key_ptr]  string is NULL.", TTS_HERE))
        .raise();
  uint32_t slot = StringKeySlot(Key, Table->size);
  // Bounding the loop by the size ends the search in a full table. The walk wraps: in a table of
  // 17 a key that starts at slot 16 goes on to slot 0. Stopping at the first null slot works only
  // while no key is ever taken out, as a hole would hide the keys placed beyond it.
  for (uint32_t examined = 0; examined < Table->size; ++examined) {
    const char *held = Table->slots[slot];
    if (held == nullptr || std::strcmp(held, Key) == 0) return &Table->slots[slot];
    if (++slot == Table->size) slot = 0;
  }
  return nullptr;
}

} // namespace

// Size must not be zero. Bytes are read as unsigned char so that those above 127 aren't
// sign-extended before the xor, and the multiplication is meant to wrap at 32 bits.
uint32_t StringKeySlot(const char *Key, uint32_t Size) {
  // Every character counts (FNV-1a): a shift-and-xor kept only the last few,
  // and keys sharing a long tail made long probe runs.
  uint32_t h = 2166136261u;
  for (const unsigned char *c = reinterpret_cast<const unsigned char *>(Key); *c != 0; ++c) h = (h ^ *c) * 16777619u;
  return h % Size;
}

// Gives the smallest listed size that is at least N: 100 gives 113, 0 gives 17, and 113 gives 113
// itself. The binary search needs TableSizes in ascending order. A request above the last entry
// raises rangeError.
uint32_t choose_new_size(uint32_t N) {
  const uint32_t *size = std::lower_bound(std::begin(TableSizes), std::end(TableSizes), N);
  if (size == std::end(TableSizes))
    anException(rangeError,
                aMessage(37701, fatalErrorSeverity,
                         "[enghasht.choose_new_size]  A request was made to create a table with %(1) entries, but this exceeds the maximum of %(2) entries.",
                         TTS_HERE, UnsignedImage(N), UnsignedImage(std::end(TableSizes)[-1])))
        .raise();
  return *size;
}

Hashtable *make_Hashtable(uint32_t N) {
  const uint32_t size = choose_new_size(N);
  Hashtable *table = AllocateRecord<Hashtable>(37705, "[enghasht.make_Hashtable]  A request for %(1) byte(s) of heap space failed.");
  try {
    table->slots = AllocateArray<const char *>(size, 37706,
                                               "[enghasht.make_Hashtable]  A request for %(1) elements of size %(2) failed.",
                                               UnsignedImage(size));
  } catch (...) {
    delete table;
    throw;
  }
  table->name = "Hashtable";
  table->size = size;
  return table;
}

Hashtable_with_values *make_Hashtable_with_values(uint32_t N) {
  Hashtable_with_values *table = AllocateRecord<Hashtable_with_values>(
      37707, "[enghasht.make_Hashtable_with_values]  A request for %(1) byte(s) of heap space failed.");
  try {
    table->keys = make_Hashtable(N);
    table->values = AllocateArray<intptr_t>(table->keys->size, 37708,
                                            "[enghasht.make_Hashtable_with_values]  A request %(1) elements of size %(2) failed.",
                                            UnsignedImage(N));
  } catch (...) {
    // The keys link is still null if make_Hashtable raised, since the record starts zero-filled,
    // and free_Hashtable accepts null. No key has been stored yet, hence false.
    free_Hashtable(table->keys, false);
    delete table;
    throw;
  }
  table->name = "Hashtable_with_values";
  return table;
}

// Returns the slot that holds Key or the empty one where it belongs, so the caller has to look at
// *slot to tell which. A full table raises only for a key it lacks.
const char **gethash_key_ptr(const char *Key, Hashtable *Table) {
  const char **slot = FindSlot(Key, Table);
  if (slot == nullptr)
    anException(capacityError, aMessage(37703, fatalErrorSeverity, "[enghasht.gethash_key_ptr]  The table at %(1) is full.",
                                        TTS_HERE, AddressImage(Table)))
        .raise();
  return slot;
}

// Stores a heap copy, so the caller may change or free its own string afterwards. A key already
// present keeps its first copy. The slot is set only once the copy is complete, so a failed
// allocation leaves the table as it was.
const char **puthash(const char *Key, Hashtable *Table) {
  const char **slot = gethash_key_ptr(Key, Table);
  if (*slot == nullptr) {
    const size_t length = std::strlen(Key);
    char *copy = AllocateArray<char>(static_cast<uint32_t>(length + 1), 37709,
                                     "[enghasht.puthash]  A request for %(1) byte(s) of heap space failed.",
                                     UnsignedImage(static_cast<uint32_t>(length + 1)));
    std::memcpy(copy, Key, length + 1);
    *slot = copy;
  }
  return slot;
}

// Stores the pointer itself, so the string must stay alive and unchanged as long as the table is
// used.
const char **puthash_key(const char *Key, Hashtable *Table) {
  const char **slot = gethash_key_ptr(Key, Table);
  if (*slot == nullptr) *slot = Key;
  return slot;
}

void puthash_with_value(intptr_t Value, const char *Key, Hashtable_with_values *Table) {
  const char **slot = puthash(Key, Table->keys);
  // The distance from the start of slots is the slot index, which also selects the value. A key
  // already present gets its value replaced.
  Table->values[slot - Table->keys->slots] = Value;
}

void puthash_key_with_value(intptr_t Value, const char *Key, Hashtable_with_values *Table) {
  const char **slot = puthash_key(Key, Table->keys);
  Table->values[slot - Table->keys->slots] = Value;
}

// A missing key and a null table both give null, but a null Key with a table raises in FindSlot.
// The result is the stored pointer, not the argument.
const char *gethash(const char *Key, const Hashtable *Table) {
  if (Table == nullptr) return nullptr;
  const char **slot = FindSlot(Key, Table);
  return slot == nullptr ? nullptr : *slot;
}

const intptr_t *gethash_value_ptr(const char *Key, const Hashtable_with_values *Table) {
  const char **slot = FindSlot(Key, Table->keys);
  if (slot == nullptr || *slot == nullptr) return nullptr;
  return &Table->values[slot - Table->keys->slots];
}

// Returns 0 for a missing key as well as for a stored 0; gethash_value_ptr tells the two apart.
intptr_t gethash_value(const char *Key, const Hashtable_with_values *Table) {
  const intptr_t *value = gethash_value_ptr(Key, Table);
  return value == nullptr ? 0 : *value;
}

Hashtable *array_to_hash(const char *const *Words, uint32_t Count) {
  // Asking for half as many slots again as words keeps probe runs short: 100 words ask for 150 and
  // get 163.
  Hashtable *table = make_Hashtable(static_cast<uint32_t>(uint64_t{Count} * 3 / 2));
  try {
    for (uint32_t i = 0; i < Count && Words[i] != nullptr; ++i) puthash_key(Words[i], table);
  } catch (...) {
    free_Hashtable(table, false);
    throw;
  }
  return table;
}

Hashtable *list_to_hash(const char *const *Words) {
  uint32_t count = 0;
  while (Words[count] != nullptr) ++count;
  return array_to_hash(Words, count);
}

// FreeKeys may be true only if the stored keys are new[] arrays that belong to the table, as
// puthash makes them; borrowed keys need false. Empty slots are null, which delete[] ignores.
void free_Hashtable(Hashtable *Table, bool FreeKeys) {
  if (Table == nullptr) return;
  if (FreeKeys)
    for (uint32_t i = 0; i < Table->size; ++i) delete[] Table->slots[i];
  delete[] Table->slots;
  delete Table;
}

void free_Hashtable_with_values(Hashtable_with_values *Table, bool FreeKeys) {
  if (Table == nullptr) return;
  free_Hashtable(Table->keys, FreeKeys);
  delete[] Table->values;
  delete Table;
}
