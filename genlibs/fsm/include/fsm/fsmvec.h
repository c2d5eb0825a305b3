// Machine vectors: a plain pointer to element 0, preceded in the same
// allocation by a 16-byte header. Callers index the elements directly; only
// creation, growth and release go through these calls. Failures throw.
#pragma once
#include <cstdint>

struct FSMStatus;

struct FSMVecHeader {
  int32_t capacity;
  int32_t elementSize;
  int32_t templateIndex;  // 0: no initial element; else the slot holding it
  int32_t unused;
};

void* FSMVecCreate(int32_t count, int32_t elementSize, const void* initial, FSMStatus* status);
void* FSMVecExtend(void** vector, int32_t count, FSMStatus* status);
void FSMVecFree(void* vector);

inline const FSMVecHeader* FSMVecHeaderOf(const void* vector) {
  return reinterpret_cast<const FSMVecHeader*>(static_cast<const char*>(vector) - sizeof(FSMVecHeader));
}
inline int32_t FSMVecCapacity(const void* vector) { return FSMVecHeaderOf(vector)->capacity; }

// Typed forms for the library's own callers.
template <typename T>
T* FSMVecCreateOf(int32_t count, const T* initial, FSMStatus* status) {
  return static_cast<T*>(FSMVecCreate(count, static_cast<int32_t>(sizeof(T)), initial, status));
}
template <typename T>
T* FSMVecExtendOf(T*& vector, int32_t count, FSMStatus* status) {
  void* raw = vector;
  vector = static_cast<T*>(FSMVecExtend(&raw, count, status));
  return vector;
}
