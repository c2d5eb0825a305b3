#include "cdt_wrap.h"

#include <cstdlib>
#include <cstring>

namespace fsmcdt {

namespace {

// The record follows its link at an offset that keeps it 16-byte aligned.
constexpr size_t linkBytes = (sizeof(Dtlink_t) + 15) / 16 * 16;

}  // namespace

aRecordStack::aRecordStack(size_t recordSize)
    : discipline{}, dictionary(nullptr), recordSize(recordSize), slotSize(linkBytes + (recordSize + 15) / 16 * 16) {
  discipline.cdt.key = 0;
  discipline.cdt.size = 0;
  discipline.cdt.link = 0;  // each element begins with its link
  discipline.cdt.makef = makeRecord;
  discipline.cdt.freef = freeRecord;
  discipline.stack = this;
  dictionary = dtopen(&discipline.cdt, Dtstack);
}

aRecordStack::~aRecordStack() {
  if (dictionary != nullptr) dtclose(dictionary);
  while (chunks != nullptr) {
    void** before = static_cast<void**>(*chunks);
    std::free(chunks);
    chunks = before;
  }
}

void* aRecordStack::takeSlot() {
  if (freeSlots != nullptr) {
    void* slot = freeSlots;
    freeSlots = *static_cast<void**>(slot);
    return slot;
  }
  if (slotsLeft == 0) {
    void* chunk = std::malloc(linkBytes + chunkSlots * slotSize);
    if (chunk == nullptr) return nullptr;
    *static_cast<void**>(chunk) = chunks;
    chunks = static_cast<void**>(chunk);
    nextSlot = static_cast<char*>(chunk) + linkBytes;
    slotsLeft = chunkSlots;
    if (chunkSlots < 65536) chunkSlots *= 2;
  }
  void* slot = nextSlot;
  nextSlot += slotSize;
  --slotsLeft;
  return slot;
}

void* aRecordStack::makeRecord(Dt_t*, void* record, Dtdisc_t* cdt) {
  aRecordStack* stack = reinterpret_cast<aDiscipline*>(cdt)->stack;
  char* slot = static_cast<char*>(stack->takeSlot());
  if (slot != nullptr) std::memcpy(slot + linkBytes, record, stack->recordSize);
  return slot;
}

void aRecordStack::freeRecord(Dt_t*, void* slot, Dtdisc_t* cdt) {
  aRecordStack* stack = reinterpret_cast<aDiscipline*>(cdt)->stack;
  *static_cast<void**>(slot) = stack->freeSlots;
  stack->freeSlots = slot;
}

bool aRecordStack::push(const void* record) {
  return dtinsert(dictionary, const_cast<void*>(record)) != nullptr;
}

void* aRecordStack::top() const {
  void* slot = dtfirst(dictionary);
  return slot == nullptr ? nullptr : static_cast<char*>(slot) + linkBytes;
}

void aRecordStack::pop() {
  void* slot = dtfirst(dictionary);
  if (slot != nullptr) dtdelete(dictionary, slot);
}

}  // namespace fsmcdt

#include "fsm/vmalloc.h"

namespace fsmcdt {

aRecordDictionary::aRecordDictionary(size_t recordSize, bool copy, aComparison compare, aHash hash)
    : discipline{}, recordSize(recordSize), compare(compare), hash(hash), region(nullptr), dictionary(nullptr) {
  discipline.owner = this;
  discipline.cdt.key = 0;
  discipline.cdt.size = 0;   // the record itself is the key, compared by comparf
  discipline.cdt.link = 0;   // the record begins with its link
  discipline.cdt.makef = copy ? makeRecord : nullptr;
  discipline.cdt.freef = copy ? freeRecord : nullptr;
  discipline.cdt.comparf = compareRecords;
  discipline.cdt.hashf = hash != nullptr ? hashRecord : nullptr;
  region = VMPoolOpen(VMPageDiscipline, VMFixedBlocks, 0);
  if (region != nullptr) dictionary = dtopen(&discipline.cdt, hash != nullptr ? Dtset : Dtobag);
}

aRecordDictionary::~aRecordDictionary() {
  if (dictionary != nullptr) dtclose(dictionary);
  if (region != nullptr) VMPoolClose(region);
}

void* aRecordDictionary::makeRecord(Dt_t*, void* record, Dtdisc_t* cdt) {
  aRecordDictionary* self = reinterpret_cast<aDiscipline*>(cdt)->owner;
  void* copy = VMAlloc(self->region, self->recordSize);
  if (copy != nullptr) std::memcpy(copy, record, self->recordSize);
  return copy;
}

void aRecordDictionary::freeRecord(Dt_t*, void* record, Dtdisc_t* cdt) {
  VMFree(reinterpret_cast<aDiscipline*>(cdt)->owner->region, record);
}

int aRecordDictionary::compareRecords(Dt_t*, void* a, void* b, Dtdisc_t* cdt) {
  return reinterpret_cast<aDiscipline*>(cdt)->owner->compare(a, b);
}

unsigned aRecordDictionary::hashRecord(Dt_t*, void* record, Dtdisc_t* cdt) {
  return reinterpret_cast<aDiscipline*>(cdt)->owner->hash(record);
}

}  // namespace fsmcdt
