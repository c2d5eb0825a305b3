#include "cdt_wrap.h"

#include <cstdlib>
#include <cstring>

namespace fsmcdt {

aRecordStack::aRecordStack(size_t recordSize) : discipline{}, dictionary(nullptr) {
  discipline.cdt.key = 0;
  discipline.cdt.size = 0;
  discipline.cdt.link = -1;  // CDT holds each record in a link of its own
  discipline.cdt.makef = makeRecord;
  discipline.cdt.freef = freeRecord;
  discipline.recordSize = recordSize;
  dictionary = dtopen(&discipline.cdt, Dtstack);
}

aRecordStack::~aRecordStack() {
  if (dictionary != nullptr) dtclose(dictionary);
}

void* aRecordStack::makeRecord(Dt_t*, void* record, Dtdisc_t* cdt) {
  const size_t size = reinterpret_cast<aDiscipline*>(cdt)->recordSize;
  void* copy = std::malloc(size);
  if (copy != nullptr) std::memcpy(copy, record, size);
  return copy;
}

void aRecordStack::freeRecord(Dt_t*, void* record, Dtdisc_t*) { std::free(record); }

bool aRecordStack::push(const void* record) {
  return dtinsert(dictionary, const_cast<void*>(record)) != nullptr;
}

void* aRecordStack::top() const { return dtfirst(dictionary); }

void aRecordStack::pop() {
  void* record = dtfirst(dictionary);
  if (record != nullptr) dtdelete(dictionary, record);
}

}  // namespace fsmcdt
