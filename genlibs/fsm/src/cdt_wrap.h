// The one place that includes CDT. Stacks of fixed-size records copied in
// on push, as the searches keep them.
#pragma once
#include <cstddef>

extern "C" {
#include <graphviz/cdt.h>
}

namespace fsmcdt {

// A stack whose elements are copies of records of one size. push returns
// false when the copy cannot be made; top gives null on an empty stack.
class aRecordStack {
 public:
  explicit aRecordStack(size_t recordSize);
  ~aRecordStack();
  aRecordStack(const aRecordStack&) = delete;
  aRecordStack& operator=(const aRecordStack&) = delete;

  bool isOpen() const { return dictionary != nullptr; }
  bool push(const void* record);
  void* top() const;
  void pop();

 private:
  static void* makeRecord(Dt_t*, void* record, Dtdisc_t* discipline);
  static void freeRecord(Dt_t*, void* record, Dtdisc_t* discipline);

  struct aDiscipline {
    Dtdisc_t cdt;  // first: CDT hands this back to the callbacks
    size_t recordSize;
  } discipline;
  Dt_t* dictionary;
};

}  // namespace fsmcdt
