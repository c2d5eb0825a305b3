// The one place that includes CDT.
#pragma once
#include <cstddef>
#include <cstring>

struct VMPool;

extern "C" {
#include <graphviz/cdt.h>
}

namespace fsmcdt {

// A CDT dictionary (ordered bag or hash set) of records that begin with
// their Dtlink_t. With copy set, insert copies the record into a block of
// the run's fixed-block region, so no record is allocated from the general
// heap; otherwise the caller's record itself is inserted.
class aRecordDictionary {
 public:
  using aComparison = int (*)(const void* a, const void* b);
  using aHash = unsigned (*)(const void* record);
  // hash null: an ordered bag; else a hash set.
  aRecordDictionary(size_t recordSize, bool copy, aComparison compare, aHash hash = nullptr);
  ~aRecordDictionary();
  aRecordDictionary(const aRecordDictionary&) = delete;
  aRecordDictionary& operator=(const aRecordDictionary&) = delete;

  bool isOpen() const { return dictionary != nullptr && region != nullptr; }
  // The record in the dictionary (a copy or the record itself); null when
  // the copy could not be made.
  void* insert(const void* record) { return dtinsert(dictionary, const_cast<void*>(record)); }
  void* search(const void* key) const { return dtsearch(dictionary, const_cast<void*>(key)); }
  void* first() const { return dtfirst(dictionary); }
  void* last() const { return dtlast(dictionary); }
  void* next(void* record) const { return dtnext(dictionary, record); }
  void remove(void* record) { dtdelete(dictionary, record); }
  // Repositions a record whose key changed after search made it current.
  void renew(void* record) { dtrenew(dictionary, record); }

 private:
  static void* makeRecord(Dt_t*, void* record, Dtdisc_t* discipline);
  static void freeRecord(Dt_t*, void* record, Dtdisc_t* discipline);
  static int compareRecords(Dt_t*, void* a, void* b, Dtdisc_t* discipline);
  static unsigned hashRecord(Dt_t*, void* record, Dtdisc_t* discipline);

  struct aDiscipline {
    Dtdisc_t cdt;  // first: CDT hands this back to the callbacks
    aRecordDictionary* owner;
  } discipline;
  size_t recordSize;
  aComparison compare;
  aHash hash;
  ::VMPool* region;
  Dt_t* dictionary;
};

}  // namespace fsmcdt
