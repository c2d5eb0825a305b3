// Label sets and label files.
#include "fsm/fsmlabels.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <new>
#include <vector>

#include "cdt_wrap.h"
#include "cppbase/exception.h"
#include "cppbase/images.h"
#include "cppbase/paths.h"
#include "fsm/fsmbasic.h"

// Keeps the two-way mapping between label texts and numbers. An FSMLabelSet owns two cdt hash
// tables, one keyed by number and one by text, plus an array of its nonzero numbers. BuildLabelSet
// must come first and FreeLabelSet last; in between, the store functions search a table before
// they insert, so each key has one record. LabelSetAcceptor turns the number array into a cached
// acceptor that the set owns as well. Failed allocations in the build and store functions raise
// storageError. FSMDumpObject stands apart and prints a machine to stderr.
static_assert(sizeof(Dtlink_t) == 2 * sizeof(void*));

namespace {

// Compares instead of subtracting, as x - y overflows for labels such as -2147483648 and 1. Both
// arguments are whole records, because the discipline leaves the key offset and size at zero.
int compareLabels(Dt_t*, void* a, void* b, Dtdisc_t*) {
  const int32_t x = static_cast<FSMLabelToString*>(a)->label, y = static_cast<FSMLabelToString*>(b)->label;
  return x < y ? -1 : x > y ? 1 : 0;
}
unsigned hashLabel(Dt_t*, void* record, Dtdisc_t*) { return static_cast<unsigned>(static_cast<FSMLabelToString*>(record)->label); }
// cdt calls this for each record when the table is closed. StoreLabelToString also calls it
// directly for a record that never got into the table, whose text may still be null.
void freeLabel(Dt_t*, void* record, Dtdisc_t*) {
  auto* r = static_cast<FSMLabelToString*>(record);
  std::free(r->text);
  std::free(r);
}

// Compares byte by byte, so case counts. The hash table needs only equality from it, not the
// order.
int compareTexts(Dt_t*, void* a, void* b, Dtdisc_t*) {
  const auto* x = reinterpret_cast<const unsigned char*>(static_cast<FSMStringToLabel*>(a)->text);
  const auto* y = reinterpret_cast<const unsigned char*>(static_cast<FSMStringToLabel*>(b)->text);
  return std::strcmp(reinterpret_cast<const char*>(x), reinterpret_cast<const char*>(y));
}
unsigned hashText(Dt_t*, void* record, Dtdisc_t*) {
  // A negative length makes dtstrhash run up to the terminating NUL.
  return dtstrhash(0, static_cast<FSMStringToLabel*>(record)->text, -1);
}
void freeText(Dt_t*, void* record, Dtdisc_t*) {
  auto* r = static_cast<FSMStringToLabel*>(record);
  std::free(r->text);
  std::free(r->labels);
  std::free(r);
}

// Never returns, so callers carry on after a null check without an else branch. Whatever they
// alone still own must be freed before the call.
[[noreturn]] void fail(uint16_t number, const char* text, const std::string& a = {}, const std::string& b = {},
                       const std::string& c = {}, const std::string& d = {}) {
  anException(storageError, aMessage(number, fatalErrorSeverity, text, TTS_HERE, a, b, c, d)).raise();
}

void post(aMessageList& messages, uint16_t number, aMessageSeverity severity, const char* text,
          const std::string& a = {}, const std::string& b = {}, const std::string& c = {}, const std::string& d = {},
          const std::string& e = {}) {
  messages.addMessage(aMessage(number, severity, text, TTS_HERE, a, b, c, d, e));
}

std::string image(uint64_t value) { return std::to_string(value); }

}  // namespace

// cdt keeps a pointer to each discipline, so the disciplines live beside the tables and must
// neither move nor go away while these are open.
struct FSMLabelSetDictionaries {
  Dtdisc_t labelDiscipline{};
  Dtdisc_t textDiscipline{};
  Dt_t* byLabel = nullptr;
  Dt_t* byText = nullptr;
};

// Writes *out only when everything is allocated; a failure frees the partial set and raises. An
// older set in *out is not freed, and name must not be null.
void BuildLabelSet(FSMLabelSet** out, const char* name, FSMStatus*) {
  // Zeroed memory makes the pointers null and the count 0, which lets FreeLabelSet take the set
  // down at any stage of the build.
  auto* set = static_cast<FSMLabelSet*>(std::calloc(1, sizeof(FSMLabelSet)));
  if (set == nullptr)
    fail(23603, "[BuildLabelSet]  Allocation of label set failed; size requested is %(1) bytes.",
         image(sizeof(FSMLabelSet)));
  const size_t length = std::strlen(name) + 1;
  set->name = static_cast<char*>(std::malloc(length));
  if (set->name == nullptr) {
    FreeLabelSet(&set, nullptr);
    fail(23604, "[BuildLabelSet]  Allocation of name \"%(1)\" failed; size requested is %(2) bytes.", name,
         image(length));
  }
  std::memcpy(set->name, name, length);
  auto* d = new (std::nothrow) FSMLabelSetDictionaries;
  set->dictionaries = d;
  // A failure here is not raised at once; one check below covers it together with the tables and
  // the array.
  if (d != nullptr) {
    // Offset 0 means that cdt keeps its link at the start of each record, so the record types must
    // begin with one.
    d->labelDiscipline.link = 0;
    d->labelDiscipline.freef = freeLabel;
    d->labelDiscipline.comparf = compareLabels;
    d->labelDiscipline.hashf = hashLabel;
    d->textDiscipline.link = 0;
    d->textDiscipline.freef = freeText;
    d->textDiscipline.comparf = compareTexts;
    d->textDiscipline.hashf = hashText;
    // Dtset gives an unordered hash table with unique keys; an order of the numbers exists only in
    // set->labels.
    d->byLabel = dtopen(&d->labelDiscipline, Dtset);
    d->byText = dtopen(&d->textDiscipline, Dtset);
  }
  set->labels = static_cast<int32_t*>(std::malloc(300 * sizeof(int32_t)));
  if (d == nullptr || d->byLabel == nullptr || d->byText == nullptr || set->labels == nullptr) {
    FreeLabelSet(&set, nullptr);
    fail(23605, "[BuildLabelSet]  Allocation of Labels failed; size requested is %(1) bytes.",
         image(300 * sizeof(int32_t)));
  }
  set->capacity = 300;
  *out = set;
}

// Searches with a stack record in which only the text is filled, since hashing and comparing read
// nothing else. Returns null for an unknown text; a record that is found still belongs to the set.
FSMStringToLabel* LookUpStringLabel(const char* text, const FSMLabelSet* set) {
  FSMStringToLabel key{};
  key.text = const_cast<char*>(text);
  return static_cast<FSMStringToLabel*>(dtsearch(set->dictionaries->byText, &key));
}

// Null for an unknown number. Label 0 can be found here although set->labels leaves it out.
FSMLabelToString* LookUpLabelString(int32_t label, const FSMLabelSet* set) {
  FSMLabelToString key{};
  key.label = label;
  return static_cast<FSMLabelToString*>(dtsearch(set->dictionaries->byLabel, &key));
}

void StoreStringToLabel(const char* text, int32_t label, FSMLabelSet* set, uint32_t flags, uint32_t* lineCounter,
                        aMessageList& messages) {
  const uint32_t line = lineCounter != nullptr ? *lineCounter : 0;
  if (FSMStringToLabel* record = LookUpStringLabel(text, set)) {
    if (flags & (FSMLabelProgress | FSMLabelProgressToo))
      post(messages, 23606, informationSeverity, "[StoreStringToLabel]  In line %(1), label %(2) is a duplicate entry for \"%(3)\".",
           UnsignedImage(line), UnsignedImage(static_cast<uint32_t>(label)), text);
    // Grows in steps of 25, so the 26th number of a text makes room for 50. The result of realloc
    // is held apart so that the record keeps its old array when growth fails.
    if (record->count == record->capacity) {
      void* grown = std::realloc(record->labels, (static_cast<size_t>(record->capacity) + 25) * sizeof(int32_t));
      if (grown == nullptr)
        fail(23607, "[StoreStringToLabel]  Re-allocation of val -> labels failed; line is %(1).", UnsignedImage(line));
      record->labels = static_cast<int32_t*>(grown);
      record->capacity += 25;
    }
    record->labels[record->count++] = label;
    return;
  }
  auto* record = static_cast<FSMStringToLabel*>(std::calloc(1, sizeof(FSMStringToLabel)));
  const size_t length = std::strlen(text) + 1;
  if (record != nullptr) {
    record->text = static_cast<char*>(std::malloc(length));
    record->labels = static_cast<int32_t*>(std::malloc(25 * sizeof(int32_t)));
  }
  // calloc left the fields null, so freeText can clean up whichever allocation failed.
  if (record == nullptr || record->text == nullptr || record->labels == nullptr) {
    if (record != nullptr) freeText(nullptr, record, nullptr);
    fail(23608, "[StoreStringToLabel]  Allocation of Label structure failed; size requested is %(1) bytes.",
         image(sizeof(FSMStringToLabel)));
  }
  std::memcpy(record->text, text, length);
  record->capacity = 25;
  record->count = 1;
  record->labels[0] = label;
  // The insert comes last, when the record is complete. Until it succeeds the table does not own
  // the record, which is why it is freed by hand.
  if (dtinsert(set->dictionaries->byText, record) == nullptr) {
    freeText(nullptr, record, nullptr);
    fail(23602, "[StringToLabelMakef]  Allocation of StringToLabel structure failed; size requested is %(1) bytes.",
         image(sizeof(FSMStringToLabel)));
  }
}

// The first text stored for a number wins. After "a 5" and "b 5" the number 5 still gives "a",
// though both texts lead to 5 through the other table. The early return also keeps repeats out of
// set->labels.
void StoreLabelToString(int32_t label, const char* text, FSMLabelSet* set, aMessageList& messages) {
  if (const FSMLabelToString* known = LookUpLabelString(label, set)) {
    post(messages, 23609, warningSeverity,
         "[StoreLabelToString]  Label %(1) is already assigned to \"%(2)\"; it has not been re-assigned to \"%(3)\".",
         UnsignedImage(static_cast<uint32_t>(label)), known->text, text);
    return;
  }
  auto* record = static_cast<FSMLabelToString*>(std::calloc(1, sizeof(FSMLabelToString)));
  const size_t length = std::strlen(text) + 1;
  if (record != nullptr) {
    record->label = label;
    record->text = static_cast<char*>(std::malloc(length));
    if (record->text != nullptr) std::memcpy(record->text, text, length);
  }
  // Evaluated left to right, so dtinsert sees only a complete record.
  if (record == nullptr || record->text == nullptr || dtinsert(set->dictionaries->byLabel, record) == nullptr) {
    if (record != nullptr) freeLabel(nullptr, record, nullptr);
    fail(23601, "[LabelToStringMakef]  Allocation of LabelToString structure failed; size requested is %(1) bytes.",
         image(sizeof(FSMLabelToString)));
  }
  // 0 is epsilon: it can be looked up but is not in the array, so it is not counted and gets no
  // arc in the acceptor.
  if (label == 0) return;
  // The 301st number grows the array from 300 to 600 entries.
  if (set->count == set->capacity) {
    void* grown = std::realloc(set->labels, (static_cast<size_t>(set->capacity) + 300) * sizeof(int32_t));
    if (grown == nullptr)
      fail(23610, "[StoreLabelToString]  (Re)allocation of LSet -> Labels failed; size requested is %(1) bytes.",
           image((static_cast<size_t>(set->capacity) + 300) * sizeof(int32_t)));
    set->labels = static_cast<int32_t*>(grown);
    set->capacity += 300;
  }
  set->labels[set->count++] = label;
}

// Builds the machine on first use and returns the same one afterwards, so labels stored later do
// not appear in it. The set keeps ownership and callers must not free it.
FSM* LabelSetAcceptor(FSMLabelSet* set, FSMStatus* status) {
  if (set->acceptor != nullptr) return set->acceptor;
  FSM* fsm = FSMNew(FSMAccep, &FSMBasicClass, status);
  if (fsm == nullptr) return nullptr;
  fsm->cls->addstates(fsm, 1, status);
  fsm->cls->setfinal(fsm, 0, 0.0f, status);
  std::vector<FSMArc> loops;
  loops.reserve(static_cast<size_t>(set->count));
  // One loop on state 0 for each number, at no cost and with the same label on both sides: 1, 2
  // and 5 give the arcs 1:1, 2:2 and 5:5.
  for (int32_t i = 0; i < set->count; ++i) loops.push_back(FSMArc{set->labels[i], set->labels[i], 0.0f, 0});
  if (!loops.empty()) fsm->cls->setarcs(fsm, 0, loops.data(), static_cast<int32_t>(loops.size()), status);
  set->acceptor = fsm;
  return fsm;
}

// Accepts a half-built set, and clears the caller's pointer so that a second call does nothing.
void FreeLabelSet(FSMLabelSet** set, FSMStatus* status) {
  if (set == nullptr || *set == nullptr) return;
  FSMLabelSet* s = *set;
  std::free(s->name);
  if (s->dictionaries != nullptr) {
    // Closing a table frees its records through the discipline, so both must be closed before the
    // structure that holds the disciplines is deleted.
    if (s->dictionaries->byLabel != nullptr) dtclose(s->dictionaries->byLabel);
    if (s->dictionaries->byText != nullptr) dtclose(s->dictionaries->byText);
    delete s->dictionaries;
  }
  std::free(s->labels);
  if (s->acceptor != nullptr) {
    // Used when the caller passes no status. Its message is freed here because nobody else can
    // reach it; with a caller's status it stays null.
    FSMStatus own{nullptr, 0, 0};
    FSMFree(s->acceptor, status != nullptr ? status : &own);
    std::free(own.message);
  }
  std::free(s);
  *set = nullptr;
}

// Collects the whole text first and writes it with one call. Leaving the addresses out makes dumps
// from different runs comparable.
void FSMDumpObject(const char* where, const char* name, FSM* fsm, bool withAddresses, FSMStatus* status) {
  std::string out;
  if (fsm == nullptr) {
    out = std::string("[") + where + "]  " + name + " is NULL.\n";
  } else {
    const auto at = [&](const void* address) { return withAddresses ? " at " + AddressImage(address) : std::string(); };
    out = std::string("[") + where + "] " + name + at(fsm) + " = {\n";
    out += "   data" + at(fsm->data) + " = [all fields omitted],\n";
    if (fsm->type == FSMAccep)
      out += "   type = FSMAccep,\n";
    else if (fsm->type == FSMTrans)
      out += "   type = FSMTrans,\n";
    else
      out += "   type = " + std::to_string(fsm->type) + " = [unknown],\n";
    out += "   clas" + at(fsm->cls) + " = {\n";
    out += std::string("       name = ") + (fsm->cls->name != nullptr ? fsm->cls->name : "[NULL]") + ",\n";
    // Classes without this capability are not asked and show 0, which then does not mean an empty
    // machine.
    const int32_t states = FSMClassCapabilities(fsm->cls, FSMHasNumStates) ? fsm->cls->numstates(fsm, status) : 0;
    out += "       numstates = " + std::to_string(states) + ",\n";
    out += "       start = " + std::to_string(fsm->cls->start(fsm, status)) + ",\n";
    out += "       [other fields omitted]\n";
    out += "   } // end clas\n";
    out += std::string("} // end ") + name + "\n";
  }
  std::fputs(out.c_str(), stderr);
  std::fflush(stderr);
}
