/*
 * Binds one CDT dictionary to one fixed-block region: the constructor fills the discipline and
 * opens both, and CDT then calls back the static functions, which find their object again through
 * the discipline pointer. In copy mode the region supplies and takes back the records.
 */
#include "cdt_wrap.h"

#include <cstring>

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
  // Without a region no dictionary is opened, so isOpen answers false after either failure.
  if (region != nullptr) dictionary = dtopen(&discipline.cdt, hash != nullptr ? Dtset : Dtobag);
}

aRecordDictionary::~aRecordDictionary() {
  // Closing the dictionary first matters in copy mode, because CDT then hands its records to
  // freeRecord, which still needs the region.
  if (dictionary != nullptr) dtclose(dictionary);
  if (region != nullptr) VMPoolClose(region);
}

void* aRecordDictionary::makeRecord(Dt_t*, void* record, Dtdisc_t* cdt) {
  // The cast holds only while cdt stays the first member of aDiscipline.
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
