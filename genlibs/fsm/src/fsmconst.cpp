// The "const" and "proto const indexed" classes.
#include "fsm/fsmconst.h"

#include <cstdlib>
#include <cstring>
#include <string>

#include "cppbase/exception.h"
#include "fsm/fsmbasic.h"
#include "fsm/fsmprops.h"
#include "fsm/fsmstates.h"
#include "fsmdefaults.h"
#include "fsmfileio.h"

namespace {

// Keeps a machine in two flat tables, one of states and one holding the arcs of all states back to
// back, each state naming its slice by first and numarcs. constRead loads the tables from a file
// and constCopy builds them from a machine of another class; both end in FSMAlloc, after which the
// small accessors index the tables directly without range checks. The number of states and arcs is
// fixed from then on. Properties are worked out on demand through FSMStoredProps and kept beside
// the tables.
struct ConstState {
  int32_t label;
  float final;
  int32_t numarcs;
  int32_t first;
};
// constRead and the storage messages use 16 as the record size, so a field added here has to be
// matched there and in constWrite.
static_assert(sizeof(ConstState) == 16);

struct Const {
  int32_t start;
  int32_t numstates;
  int32_t numarcs;
  ConstState* states;
  FSMArc* arcs;
  int32_t owner;  // -1: the machine owns its tables
  // props and mask are read together. A nonzero mask means props holds a valid answer; both zero
  // means nothing is known yet; a nonzero props under a zero mask means the computation is
  // running.
  int32_t props;
  int32_t mask;
};

Const* constOf(FSM* fsm) { return static_cast<Const*>(fsm->data); }

[[noreturn]] void refused(uint16_t number, const char* text, uint64_t bytes) {
  anException(storageError, aMessage(number, fatalErrorSeverity, text, TTS_HERE, std::to_string(bytes))).raise();
}

void* obtain(uint64_t bytes, uint16_t number, const char* text) {
  void* memory = std::calloc(1, bytes);
  if (memory == nullptr) refused(number, text, bytes);
  return memory;
}

// Frees the record in every case, but the tables only when the machine owns them. The FSM around
// the record is left to the caller, as constFree shows.
void releaseTables(Const* c) {
  if (c->owner < 0) {
    if (c->numstates != 0) std::free(c->states);
    if (c->numarcs != 0) std::free(c->arcs);
  }
  std::free(c);
}

int32_t constNumStates(FSM* fsm, FSMStatus*) { return constOf(fsm)->numstates; }
int32_t constStart(FSM* fsm, FSMStatus*) { return constOf(fsm)->start; }
double constFinal(FSM* fsm, int32_t state, FSMStatus*) { return constOf(fsm)->states[state].final; }
int32_t constStateLabel(FSM* fsm, int32_t state, FSMStatus*) { return constOf(fsm)->states[state].label; }
int32_t constNumArcs(FSM* fsm, int32_t state, FSMStatus*) { return constOf(fsm)->states[state].numarcs; }

int32_t constArcs(FSM* fsm, int32_t state, const FSMArc** arcs, FSMStatus*) {
  const Const* c = constOf(fsm);
  const ConstState& s = c->states[state];
  *arcs = s.numarcs > 0 ? c->arcs + s.first : nullptr;
  return s.numarcs;
}

// The iterator points straight into the arc table and owns nothing, so it is valid only while the
// machine lives. A state without arcs gets null pointers throughout.
FSMArcIterator constArcsOpen(FSM* fsm, int32_t state, FSMStatus* status) {
  const FSMArc* arcs = nullptr;
  const int32_t count = constArcs(fsm, state, &arcs, status);
  FSMArcIterator it{nullptr, nullptr, nullptr, nullptr, &FSMConstArcsClass};
  if (count > 0) {
    it.first = it.next = arcs;
    it.limit = arcs + count;
  }
  return it;
}

uint32_t constProps(FSM* fsm, uint32_t* known, FSMStatus* status) {
  Const* c = constOf(fsm);
  return FSMStoredProps(fsm, c->props, c->mask, known, status);
}

void constFree(FSM* fsm, FSMStatus*) {
  releaseTables(constOf(fsm));
  std::free(fsm);
}

void constSetArcs(FSM* fsm, int32_t state, const FSMArc* arcs, int32_t count, FSMStatus* status) {
  Const* c = constOf(fsm);
  ConstState& s = c->states[state];
  // The next state's arcs follow directly after this slice, so a longer list would overwrite them
  // and only an equal count can be stored.
  if (count != s.numarcs) {
    FSMSetError(status, 7, "const_setarcs: Can't set arcs to different length");
    return;
  }
  if (c->owner >= 0) {
    FSMSetError(status, 10, "const_setarcs: Can't set arcs on r/o mmap'ed file");
    return;
  }
  // The new arcs may come from this same table, hence memmove, which allows overlap. A caller that
  // edited the slice in place passes its own address and needs no move, but still has the
  // properties reset below.
  if (count > 0 && arcs != c->arcs + s.first)
    std::memmove(c->arcs + s.first, arcs, static_cast<size_t>(count) * sizeof(FSMArc));
  c->props = 0;
  c->mask = 0;
}

FSM* constRead(std::FILE* file, const FSMClass* cls, FSMStatus* status) {
  using namespace fsmfile;
  aBudget budget(file);
  auto* c = static_cast<Const*>(
      obtain(sizeof(Const), 23203, "[fsmconst.const_read]  An attempt to obtain %(1) bytes of storage for cnst failed."));
  c->owner = -1;
  int32_t type = 0;
  // Usable at any step after the record exists: obtain returns zeroed storage, so a table not yet
  // allocated is a null pointer, which free ignores.
  const auto bad = [&]() -> FSM* {
    releaseTables(c);
    return nullptr;
  };
  if (!budget.take(6, 4) || !readInt(file, type) || !readInt(file, c->numstates) || !readInt(file, c->start) ||
      !readInt(file, c->numarcs) || !readInt(file, c->props) || !readInt(file, c->mask))
    return bad();
  const int32_t n = c->numstates, a = c->numarcs;
  // Checked before sizing anything: the tables must be in the file.
  // Not verified after loading: the start must be a state (or none).
  if (n < 0 || a < 0 || c->start < -1 || c->start >= n || !budget.take(n, 16) || !budget.take(a, 16)) {
    c->numstates = c->numarcs = 0;
    return bad();
  }
  if (n != 0)
    c->states = static_cast<ConstState*>(obtain(
        static_cast<uint64_t>(n) * 16, 23201, "[fsmconst.const_read2]  An attempt to obtain %(1) bytes of storage for states failed."));
  if (a > 0) {
    c->arcs = static_cast<FSMArc*>(std::calloc(static_cast<size_t>(a), sizeof(FSMArc)));
    if (c->arcs == nullptr) {
      // refused does not return, so all that has been allocated is released before the call.
      std::free(c->states);
      c->numstates = c->numarcs = 0;
      std::free(c);
      refused(23202, "[fsmconst.const_read2]  An attempt to obtain %(1) bytes of storage for arcs failed.",
              static_cast<uint64_t>(a) * 16);
    }
  }
  for (int32_t i = 0; i < n; ++i) {
    ConstState& s = c->states[i];
    if (!readInt(file, s.label) || !readFloat(file, s.final) || !readInt(file, s.numarcs) || !readInt(file, s.first))
      return bad();
    // The slice must lie inside the arc table. With a = 10 and numarcs = 4, first may be at most
    // 6. Subtracting from a, rather than adding first and numarcs, keeps large values read from
    // the file from overflowing.
    if (s.numarcs < 0 || s.first < 0 || (s.numarcs > 0 && s.first > a - s.numarcs)) return bad();
  }
  if (a > 0 && !readArcs(file, c->arcs, a)) return bad();
  // Code that follows an arc uses nextstate as an index into the state table, so one target out of
  // range rejects the whole file.
  for (int32_t i = 0; i < a; ++i)
    if (c->arcs[i].nextstate < 0 || c->arcs[i].nextstate >= n) return bad();
  FSM* fsm = FSMAlloc(c, type, cls, status);
  if (fsm == nullptr) return bad();
  return fsm;
}

// The order of the words is the one constRead expects: six header words, the states, then the
// arcs. The two must change together.
void constWrite(std::FILE* file, FSM* fsm, FSMStatus* status) {
  using namespace fsmfile;
  const Const* c = constOf(fsm);
  uint32_t mask = 0;
  // Asking through the class may run the full property test first, so a machine whose properties
  // were unknown is written with them filled in.
  const uint32_t props = fsm->cls->props(fsm, &mask, status);
  writeWord(file, static_cast<uint32_t>(fsm->type));
  writeWord(file, static_cast<uint32_t>(c->numstates));
  writeWord(file, static_cast<uint32_t>(c->start));
  writeWord(file, static_cast<uint32_t>(c->numarcs));
  writeWord(file, props);
  writeWord(file, mask);
  for (int32_t i = 0; i < c->numstates; ++i) {
    const ConstState& s = c->states[i];
    writeWord(file, static_cast<uint32_t>(s.label));
    writeFloat(file, s.final);
    writeWord(file, static_cast<uint32_t>(s.numarcs));
    writeWord(file, static_cast<uint32_t>(s.first));
  }
  if (c->numarcs > 0) writeArcs(file, c->arcs, c->numarcs);
}

// Works in two passes: the first walks the source's states to count states and arcs, the second
// fills tables of exactly that size. The second pass asks for states 0 to n - 1, so the source
// must number its states without gaps.
FSM* constCopy(FSM* source, const FSMClass* cls, FSMStatus* status) {
  auto* c = static_cast<Const*>(
      obtain(sizeof(Const), 23204, "[fsmconst.const_copy]  An attempt to obtain %(1) bytes of storage for cnst failed."));
  c->owner = -1;
  const bool countsArcs = FSMClassCapabilities(source->cls, FSMHasNumArcs) != 0;
  FSMStates states;
  if (FSMStatesOpen(source, &states, status) == nullptr) {
    std::free(c);
    return nullptr;
  }
  c->start = source->cls->start(source, status);
  int64_t n = 0, a = 0;
  for (int32_t s = FSMStatesNext(&states, status); s != -1; s = FSMStatesNext(&states, status)) {
    ++n;
    const FSMArc* arcs = nullptr;
    a += countsArcs ? source->cls->numarcs(source, s, status) : source->cls->arcs(source, s, &arcs, status);
  }
  FSMStatesClose(&states, status);
  // The counts are summed in 64 bits so that a total beyond the 32-bit fields is caught here
  // instead of wrapping.
  if (n > INT32_MAX || a > INT32_MAX) {
    std::free(c);
    refused(23206, "[fsmconst.const_copy]  An attempt to obtain %(1) bytes of storage for arcs failed.",
            static_cast<uint64_t>(a) * 16);
  }
  if (n != 0) {
    c->states = static_cast<ConstState*>(std::calloc(static_cast<size_t>(n), sizeof(ConstState)));
    if (c->states == nullptr) {
      std::free(c);
      refused(23205, "[fsmconst.const_copy]  An attempt to obtain %(1) bytes of storage for states failed.",
              static_cast<uint64_t>(n) * 16);
    }
  }
  if (a != 0) {
    c->arcs = static_cast<FSMArc*>(std::calloc(static_cast<size_t>(a), sizeof(FSMArc)));
    if (c->arcs == nullptr) {
      std::free(c->states);
      std::free(c);
      refused(23206, "[fsmconst.const_copy]  An attempt to obtain %(1) bytes of storage for arcs failed.",
              static_cast<uint64_t>(a) * 16);
    }
  }
  c->numstates = static_cast<int32_t>(n);
  int32_t total = 0;
  for (int32_t s = 0; s < c->numstates; ++s) {
    ConstState& state = c->states[s];
    state.label = source->cls->statelabel(source, s, status);
    state.final = static_cast<float>(source->cls->final(source, s, status));
    const FSMArc* arcs = nullptr;
    int32_t k = source->cls->arcs(source, s, &arcs, status);
    if (k > a - total) k = static_cast<int32_t>(a - total);  // a source whose counts disagree
    state.numarcs = k;
    // Slices are laid out in state order: states with 2, 0 and 3 arcs get first 0, 2 and 2, and
    // total ends at 5.
    state.first = total;
    if (k > 0) std::memcpy(c->arcs + total, arcs, static_cast<size_t>(k) * sizeof(FSMArc));
    total += k;
  }
  c->numarcs = static_cast<int32_t>(a);
  FSM* fsm = FSMAlloc(c, source->type, cls, status);
  if (fsm == nullptr) {
    releaseTables(c);
    return nullptr;
  }
  // The mask is still zero, so FSMStoredProps sees a computation under way and the test has to
  // work from the tables. Setting the mask afterwards is what makes the result count as known.
  c->props = -1;  // the props method answers nothing while FSMTest runs
  c->props = static_cast<int32_t>(FSMTest(fsm, 0xFFFF, status));
  c->mask = 0xFFFF;
  return fsm;
}

constexpr FSMClass constClass(const char* name, uint32_t capabilities, bool rewritable) {
  FSMClass c = FSMClassWithDefaults(name, capabilities);
  c.numstates = constNumStates;
  c.start = constStart;
  c.final = constFinal;
  c.statelabel = constStateLabel;
  c.numarcs = constNumArcs;
  c.arcs = constArcs;
  c.arcsopen = constArcsOpen;
  c.free = constFree;
  c.props = constProps;
  // Without this the slot keeps the library's default, so a plain const machine never reaches
  // constSetArcs.
  if (rewritable) c.setarcs = constSetArcs;
  c.copy = constCopy;
  c.read = constRead;
  c.write = constWrite;
  return c;
}

// Turns bit positions into a word: 0, 1 and 4 give 1 + 2 + 16 = 19.
constexpr uint32_t bits(std::initializer_list<int> list) {
  uint32_t word = 0;
  for (int b : list) word |= 1u << b;
  return word;
}

}  // namespace

const FSMArcIteratorClass FSMConstArcsClass = {
    "const arcs", FSMBufferedNext, FSMNoIteratorAction, FSMNoIteratorAction, FSMNoSeekPos, FSMDefaultSeekEps,
    FSMDefaultSeekNonEps, FSMDefaultSeekLabel};

constexpr FSMClass FSMConstClass = constClass("const", bits({0, 1, 4, 5, 14, 15, 16, 17, 22, 26}), false);
// Differs from the class above by its name, bits 12 and 23, and the setarcs method.
constexpr FSMClass FSMProtoConstIndexedClass =
    constClass("proto const indexed", bits({0, 1, 4, 5, 12, 14, 15, 16, 17, 22, 23, 26}), true);

// word and mask belong to the caller's machine and serve as its cache. FSMTest may ask the machine
// for its properties again; word is set to -1 first so that this inner call returns 0 at once,
// leaving known untouched, instead of recursing without end.
uint32_t FSMStoredProps(FSM* fsm, int32_t& word, int32_t& mask, uint32_t* known, FSMStatus* status) {
  if (mask != 0) {
    *known = static_cast<uint32_t>(mask);
    return static_cast<uint32_t>(word);
  }
  if (word != 0) return 0;  // being computed
  word = -1;
  const uint32_t computed = FSMTest(fsm, 0xFFFF, status);
  word = static_cast<int32_t>(computed);
  mask = 0xFFFF;
  *known = 0xFFFF;
  return computed;
}
