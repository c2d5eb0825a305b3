// The tagger's string-keyed open hash tables with linear probing, and the
// positional hash code that indexes the compacted lexicon. Tables are built
// once, then only read.
#pragma once

#include <cstdint>

struct Hashtable {
  const char *name;    // "Hashtable"
  uint32_t size;       // slots
  const char **slots;  // null: empty
};

// A value (a number or the address of a text) at the slot index of its key.
struct Hashtable_with_values {
  const char *name;    // "Hashtable_with_values"
  Hashtable *keys;
  intptr_t *values;
};

// The slot where the search for Key starts, in a table of Size slots.
uint32_t StringKeySlot(const char *Key, uint32_t Size);

// The first listed size not below N; N above 45490273 throws 37701.
uint32_t choose_new_size(uint32_t N);
Hashtable *make_Hashtable(uint32_t N);
Hashtable_with_values *make_Hashtable_with_values(uint32_t N);

// The slot holding Key, or the empty slot where it goes: 37702 for a null
// key, 37703 when every slot holds another key.
const char **gethash_key_ptr(const char *Key, Hashtable *Table);
// Stores a heap copy of an absent key; the slot either way.
const char **puthash(const char *Key, Hashtable *Table);
// As puthash, storing Key itself.
const char **puthash_key(const char *Key, Hashtable *Table);
// puthash on the keys, then Value at the slot's index (the last put wins).
void puthash_with_value(intptr_t Value, const char *Key, Hashtable_with_values *Table);
// As puthash_with_value through puthash_key: Key must outlive the table.
void puthash_key_with_value(intptr_t Value, const char *Key, Hashtable_with_values *Table);
// The stored key equal to Key, or null (a null table holds nothing).
const char *gethash(const char *Key, const Hashtable *Table);
// The key's value (0 when absent), or the address of it (null when absent).
intptr_t gethash_value(const char *Key, const Hashtable_with_values *Table);
const intptr_t *gethash_value_ptr(const char *Key, const Hashtable_with_values *Table);

// A table of Count x 3 / 2 entries holding the words themselves, up to a
// null entry; list_to_hash takes a null-terminated list.
Hashtable *array_to_hash(const char *const *Words, uint32_t Count);
Hashtable *list_to_hash(const char *const *Words);

// Null tables are ignored; FreeKeys frees every key first.
void free_Hashtable(Hashtable *Table, bool FreeKeys);
void free_Hashtable_with_values(Hashtable_with_values *Table, bool FreeKeys = true);

// The text's first 64 characters read as a number in base 4096, reduced
// by two primes; 0x0FFFFFFF when one of them has no 6-bit code.
constexpr int32_t invalidHashCode = 0x0FFFFFFF;
int32_t hash_code(const char *Text);
