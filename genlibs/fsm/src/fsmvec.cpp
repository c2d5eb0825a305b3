/*
 * Allocates growable arrays whose bookkeeping sits in a header just before element 0, so callers
 * hold a plain element pointer and extending or freeing steps back from it to the header. A vector
 * created with an initial value keeps one extra slot past its capacity as a template, from which
 * growth fills new elements. Growth may move the block, so older pointers are stale afterwards.
 * Failures to get storage are raised as exceptions rather than returned.
 */
#include "fsm/fsmvec.h"

#include <cstdlib>
#include <cstring>
#include <string>

#include "cppbase/exception.h"
#include "cppbase/images.h"

namespace {

constexpr uint64_t headerSize = sizeof(FSMVecHeader);

FSMVecHeader* headerOf(void* vector) {
  return reinterpret_cast<FSMVecHeader*>(static_cast<char*>(vector) - headerSize);
}
char* slot(FSMVecHeader* header, int64_t index) {
  return reinterpret_cast<char*>(header) + headerSize + index * header->elementSize;
}

}  // namespace

void* FSMVecCreate(int32_t count, int32_t elementSize, const void* initial, FSMStatus*) {
  if (count == 0)
    anException(zeroError, aMessage(23901, fatalErrorSeverity,
                                    "[fsmvec.FSMVecCreate]  The value of count is zero; it must be positive.",
                                    TTS_HERE)).raise();
  if (elementSize == 0)
    anException(zeroError, aMessage(23902, fatalErrorSeverity,
                                    "[fsmvec.FSMVecCreate]  The value of entrysz is zero; it must be positive.",
                                    TTS_HERE)).raise();
  // Counted in 64 bits so that the size check below sees the true total: 8 elements of 4 bytes
  // with an initial value take 9 slots, 36 bytes plus the header.
  const uint64_t slots = static_cast<uint64_t>(static_cast<uint32_t>(count)) + (initial != nullptr ? 1 : 0);
  const uint64_t bytes = slots * static_cast<uint32_t>(elementSize) + headerSize;
  // Negative arguments and oversized totals take the same path as a failed malloc.
  void* memory = (count < 0 || elementSize < 0 || bytes > UINT32_MAX) ? nullptr : std::malloc(bytes);
  if (memory == nullptr)
    anException(storageError,
                aMessage(23903, fatalErrorSeverity,
                         "[fsmvec.FSMVecCreate]  An attempt to obtain %(1) bytes of storage failed; count is %(2); "
                         "entrysz is %(3); init is %(4).",
                         TTS_HERE, std::to_string(bytes), UnsignedImage(static_cast<uint32_t>(count)),
                         UnsignedImage(static_cast<uint32_t>(elementSize)), AddressImage(initial)))
        .raise();
  auto* header = static_cast<FSMVecHeader*>(memory);
  header->capacity = count;
  header->elementSize = elementSize;
  // Zero can mean no template because a count of zero was refused above.
  header->templateIndex = initial != nullptr ? count : 0;
  header->unused = 0;
  if (initial != nullptr)
    for (int64_t i = 0; i <= count; ++i) std::memcpy(slot(header, i), initial, static_cast<size_t>(elementSize));
  return slot(header, 0);
}

void* FSMVecExtend(void** vector, int32_t count, FSMStatus*) {
  FSMVecHeader* header = headerOf(*vector);
  const int32_t oldCapacity = header->capacity;
  if (count <= oldCapacity) return *vector;
  // Doubling until count fits means that asking for 20 with 8 in hand gives 32.
  uint64_t capacity = static_cast<uint64_t>(oldCapacity);
  while (capacity < static_cast<uint64_t>(count)) capacity *= 2;
  const bool hasTemplate = header->templateIndex != 0;
  const uint64_t bytes = (capacity + (hasTemplate ? 1 : 0)) * static_cast<uint32_t>(header->elementSize) + headerSize;
  // On failure realloc leaves the old block alone, and *vector has not been changed yet.
  void* memory = (capacity > INT32_MAX || bytes > UINT32_MAX) ? nullptr : std::realloc(header, bytes);
  if (memory == nullptr)
    anException(storageError,
                aMessage(23904, fatalErrorSeverity,
                         "[fsmvec.FSMVecExtend]  An attempt to obtain %(1) bytes of storage failed; oldcount is %(2); "
                         "count is %(3); entrysz is %(4); init_index is %(5).",
                         TTS_HERE, std::to_string(bytes), UnsignedImage(static_cast<uint32_t>(oldCapacity)),
                         UnsignedImage(static_cast<uint32_t>(capacity)), UnsignedImage(static_cast<uint32_t>(header->elementSize)),
                         UnsignedImage(static_cast<uint32_t>(header->templateIndex))))
        .raise();
  header = static_cast<FSMVecHeader*>(memory);
  header->capacity = static_cast<int32_t>(capacity);
  if (hasTemplate) {
    header->templateIndex = header->capacity;
    // The old template slot becomes an ordinary element that already holds the initial value.
    // Growing from 8 to 16, slot 8 is the source and slots 9 to 16 are filled, 16 being the new
    // template.
    const char* initial = slot(header, oldCapacity);
    for (int64_t i = oldCapacity + 1; i <= header->capacity; ++i)
      std::memcpy(slot(header, i), initial, static_cast<size_t>(header->elementSize));
  }
  *vector = slot(header, 0);
  return *vector;
}

void FSMVecFree(void* vector) {
  if (vector != nullptr) std::free(headerOf(vector));
}
