// The editable "basic" class.
#include "fsm/fsmbasic.h"

#include <cassert>
#include <cstdlib>
#include <cstring>
#include <limits>

#include "cppbase/exception.h"
#include "cppbase/images.h"
#include "fsm/fsmstates.h"
#include "fsmfileio.h"
#include "region/vmpages.h"

namespace {

// Keeps a machine in memory as an array of state records and supplies the functions that read,
// edit, copy, save and free it, gathered in the table FSMBasicClass. The functions reach the data
// through the machine's data pointer. A state's arcs sit either in an array the state owns or in
// one block shared by the whole machine, and the sign of its capacity tells which, so code that
// frees or grows arcs tests it first. Edits that run out of memory raise an exception; copying and
// reading catch it, free the half-built machine and pass it on.
struct BasicState {
  int32_t label;
  float final;
  int32_t numarcs;
  int32_t capacity;  // 0: no arc array; -1: arcs in the machine's shared block
  FSMArc* arcs;
};

// States are numbered 0 to numstates - 1 without gaps. All zero is a valid empty machine except
// for start, which must be -1 when there is none.
struct Basic {
  int32_t start;
  int32_t numstates;
  int32_t capacity;  // 0: no state array
  BasicState* states;
  FSMArc* block;  // the arcs of a bulk copy, one allocation for all its states
};

// An infinite final cost marks a state that is not final, so finality needs no flag of its own.
constexpr float notFinal = std::numeric_limits<float>::infinity();

Basic* basicOf(FSM* fsm) { return static_cast<Basic*>(fsm->data); }
// The range is only asserted, so callers must pass an existing state. The reference points into
// the state array and dies when basicAddStates moves it.
BasicState& stateOf(FSM* fsm, int32_t state) {
  Basic* basic = basicOf(fsm);
  assert(state >= 0 && state < basic->numstates);
  return basic->states[state];
}

// Does not return, which is why callers use the pointer after their null test without another
// check. Bytes are printed in full, while the counts are cut to 32 bits.
[[noreturn]] void storageRefused(uint16_t number, const char* text, uint64_t bytes, int64_t count, int64_t have = 0,
                                 int64_t asked = 0) {
  anException(storageError,
              aMessage(number, fatalErrorSeverity, text, TTS_HERE, std::to_string(bytes),
                       UnsignedImage(static_cast<uint32_t>(count)), UnsignedImage(static_cast<uint32_t>(have)),
                       UnsignedImage(static_cast<uint32_t>(asked))))
      .raise();
}

int32_t basicNumStates(FSM* fsm, FSMStatus*) { return basicOf(fsm)->numstates; }
int32_t basicStart(FSM* fsm, FSMStatus*) { return basicOf(fsm)->start; }
double basicFinal(FSM* fsm, int32_t state, FSMStatus*) { return stateOf(fsm, state).final; }
int32_t basicStateLabel(FSM* fsm, int32_t state, FSMStatus*) { return stateOf(fsm, state).label; }
int32_t basicNumArcs(FSM* fsm, int32_t state, FSMStatus*) { return stateOf(fsm, state).numarcs; }

// Hands out the state's own array, not a copy. The pointer holds until the state's arcs are next
// changed, and the returned count, not the pointer, tells whether there are arcs.
int32_t basicArcs(FSM* fsm, int32_t state, const FSMArc** arcs, FSMStatus*) {
  const BasicState& s = stateOf(fsm, state);
  *arcs = s.arcs;
  return s.numarcs;
}

// A state without arcs gives null for first, next and limit alike, so a walk from next to limit
// ends at once.
FSMArcIterator basicArcsOpen(FSM* fsm, int32_t state, FSMStatus*) {
  const BasicState& s = stateOf(fsm, state);
  FSMArcIterator it{nullptr, nullptr, nullptr, nullptr, &FSMBasicArcsClass};
  if (s.numarcs > 0) {
    it.first = it.next = s.arcs;
    it.limit = s.arcs + s.numarcs;
  }
  return it;
}

void basicFree(FSM* fsm, FSMStatus*) {
  Basic* basic = basicOf(fsm);
  if (basic->capacity != 0) {
    // Only arcs with a positive capacity were allocated singly. Those marked -1 lie inside the
    // shared block, and freeing them here would pass free an address it never gave out.
    for (int32_t i = 0; i < basic->numstates; ++i)
      if (basic->states[i].capacity > 0) std::free(basic->states[i].arcs);
    std::free(basic->states);
  }
  vmpages::giveBlock(basic->block);
  std::free(basic);
  std::free(fsm);
}

void basicSetStart(FSM* fsm, int32_t state, FSMStatus*) { basicOf(fsm)->start = state; }
void basicSetFinal(FSM* fsm, int32_t state, float cost, FSMStatus*) { stateOf(fsm, state).final = cost; }
void basicSetStateLabel(FSM* fsm, int32_t state, int32_t label, FSMStatus*) { stateOf(fsm, state).label = label; }

// Returns the number of the first new state, or -1 if none was asked for. With 3 states, adding 2
// returns 3 and makes states 3 and 4.
int32_t basicAddStates(FSM* fsm, int32_t count, FSMStatus*) {
  if (count <= 0) return -1;
  Basic* basic = basicOf(fsm);
  const int32_t first = basic->numstates;
  const int64_t wanted = static_cast<int64_t>(first) + count;
  if (basic->capacity == 0) {
    const int32_t capacity = count > 1 ? count : 1;
    const uint64_t bytes = static_cast<uint64_t>(capacity) * sizeof(BasicState);
    auto* states = static_cast<BasicState*>(std::malloc(bytes));
    if (states == nullptr)
      storageRefused(23001, "[fsmbasic.basic_addstates]  An attempt to obtain %(1) bytes of storage for %(2) states failed.",
                     bytes, capacity);
    basic->states = states;
    basic->capacity = capacity;
    // The first states added make state 0 the start if none was set. Code that needs another
    // start, or none, must set it after adding states, as basicCopy and basicRead do.
    if (basic->start == -1) basic->start = 0;
  } else if (wanted >= basic->capacity) {
    // The array grows as soon as it would be full. With capacity 4 and 3 states, adding 1 wants 4
    // and doubles to 8; adding 10 wants 13, more than 8, so the capacity becomes 13.
    int64_t capacity = static_cast<int64_t>(basic->capacity) * 2;
    if (wanted > capacity) capacity = wanted;
    const uint64_t bytes = static_cast<uint64_t>(capacity) * sizeof(BasicState);
    // A capacity that does not fit the 32-bit field counts as a failed allocation. The result goes
    // to a local first, so that on failure the machine still holds its old array and can be freed.
    void* states = capacity > std::numeric_limits<int32_t>::max() ? nullptr : std::realloc(basic->states, bytes);
    if (states == nullptr)
      storageRefused(23002,
                     "[fsmbasic.basic_addstates]  An attempt to obtain %(1) bytes of storage for %(2) states failed; "
                     "basic -> nstates is %(3) and ns is %(4).",
                     bytes, capacity, first, count);
    basic->states = static_cast<BasicState*>(states);
    basic->capacity = static_cast<int32_t>(capacity);
  }
  for (int32_t i = first; i < wanted; ++i) basic->states[i] = BasicState{0, notFinal, 0, 0, nullptr};
  basic->numstates = static_cast<int32_t>(wanted);
  return first;
}

// Removes states and renumbers the rest without gaps, keeping their order. The map gives each old
// number its new one, or -1 if deleted: deleting state 1 of 4 gives 0, -1, 1, 2.
void basicDeleteStates(FSM* fsm, const int32_t* states, int32_t count, FSMStatus*) {
  Basic* basic = basicOf(fsm);
  const int32_t n = basic->numstates;
  if (n == 0 || count <= 0) return;
  const uint64_t bytes = static_cast<uint64_t>(n) * sizeof(int32_t);
  auto* map = static_cast<int32_t*>(std::calloc(static_cast<size_t>(n), sizeof(int32_t)));
  if (map == nullptr)
    storageRefused(23003, "[fsmbasic.basic_deletestates]  An attempt to obtain %(1) bytes of storage for %(2) states failed.",
                   bytes, n);
  // Numbers out of range are ignored, and a number listed twice just sets the same mark again.
  for (int32_t i = 0; i < count; ++i)
    if (states[i] >= 0 && states[i] < n) map[states[i]] = -1;
  int32_t kept = 0;
  for (int32_t i = 0; i < n; ++i) {
    if (map[i] == -1) {
      if (basic->states[i].capacity > 0) std::free(basic->states[i].arcs);
    } else {
      // Moving records down in place is sound because kept never exceeds i, so no record is
      // overwritten before it has been looked at.
      basic->states[kept] = basic->states[i];
      map[i] = kept++;
    }
  }
  basic->numstates = kept;
  // A deleted start becomes -1, leaving the machine without one.
  if (basic->start >= 0 && basic->start < n) basic->start = map[basic->start];
  // This needs a pass of its own after the map is complete, since an arc may lead to a state with
  // a higher number. Arcs to deleted states are dropped and the others closed up within the
  // state's own range, which works in the shared block too.
  for (int32_t i = 0; i < kept; ++i) {
    BasicState& s = basic->states[i];
    int32_t arcsKept = 0;
    for (int32_t a = 0; a < s.numarcs; ++a) {
      const int32_t target = s.arcs[a].nextstate;
      if (target < 0 || target >= n || map[target] == -1) continue;
      s.arcs[arcsKept] = s.arcs[a];
      s.arcs[arcsKept++].nextstate = map[target];
    }
    s.numarcs = arcsKept;
  }
  std::free(map);
}

// Appends arcs and returns the index of the first one added, or -1 if count is not positive.
int32_t basicAddArcs(FSM* fsm, int32_t state, const FSMArc* arcs, int32_t count, FSMStatus*) {
  if (count <= 0) return -1;
  BasicState& s = stateOf(fsm, state);
  const int32_t first = s.numarcs;
  const int64_t wanted = static_cast<int64_t>(first) + count;
  if (s.capacity <= 0) {
    // A state whose arcs sit in the shared block takes an array of its own.
    const int64_t least = wanted > 1 ? wanted : 1;
    // Zero stands for a count too large for 32 bits and leads to the refusal below. Otherwise the
    // first array is exactly as large as needed.
    const int32_t capacity = least > std::numeric_limits<int32_t>::max() ? 0 : static_cast<int32_t>(least);
    const uint64_t bytes = static_cast<uint64_t>(capacity) * sizeof(FSMArc);
    auto* array = capacity == 0 ? nullptr : static_cast<FSMArc*>(std::malloc(bytes));
    if (array == nullptr)
      storageRefused(23004, "[fsmbasic.basic_addarcs]  An attempt to obtain %(1) bytes of storage for %(2) arcs failed.",
                     bytes, capacity);
    // Brings over the arcs the state had in the shared block. The block itself is not freed,
    // because other states may still point into it.
    if (first > 0) std::memcpy(array, s.arcs, static_cast<size_t>(first) * sizeof(FSMArc));
    s.arcs = array;
    s.capacity = capacity;
  } else if (wanted >= s.capacity) {
    // Arcs added one at a time give capacities 1, 2, 4 and 8, the last already at the fourth arc,
    // because an array that would be just full grows too.
    int64_t capacity = static_cast<int64_t>(s.capacity) * 2;
    if (wanted > capacity) capacity = wanted;
    const uint64_t bytes = static_cast<uint64_t>(capacity) * sizeof(FSMArc);
    void* array = capacity > std::numeric_limits<int32_t>::max() ? nullptr : std::realloc(s.arcs, bytes);
    if (array == nullptr)
      storageRefused(23005,
                     "[fsmbasic.basic_addarcs]  An attempt to obtain %(1) bytes of storage for %(2) arcs failed; "
                     "state -> narcs is %(3) and na is %(4).",
                     bytes, capacity, first, count);
    s.arcs = static_cast<FSMArc*>(array);
    s.capacity = static_cast<int32_t>(capacity);
  }
  // memmove: the arcs may come from this state's own array.
  std::memmove(s.arcs + first, arcs, static_cast<size_t>(count) * sizeof(FSMArc));
  s.numarcs = static_cast<int32_t>(wanted);
  return first;
}

// Replaces all arcs of a state. With none to set, the state returns to having no array but keeps
// its label and final cost.
void basicSetArcs(FSM* fsm, int32_t state, const FSMArc* arcs, int32_t count, FSMStatus* status) {
  BasicState& s = stateOf(fsm, state);
  if (count <= 0) {
    if (s.capacity > 0) std::free(s.arcs);
    s = BasicState{s.label, s.final, 0, 0, nullptr};
    return;
  }
  // The caller passed back the state's own array, perhaps edited in place, so only the count
  // changes. It must not exceed the arcs that are there. Arcs in the shared block are handled
  // alike.
  if (s.capacity != 0 && arcs == s.arcs) {
    s.numarcs = count;
  } else {
    // With the count at zero, basicAddArcs writes from the front and reuses the array if it has
    // room. It leaves the state array alone, so the reference s stays good.
    s.numarcs = 0;
    basicAddArcs(fsm, state, arcs, count, status);
  }
  // Gives memory back when less than half is used: capacity 8 with 3 arcs shrinks to 3, with 4
  // arcs it stays. The count is above zero here, so realloc is never asked for zero bytes.
  if (s.capacity > 2 * s.numarcs && s.capacity > 1) {  // never a state in the shared block
    const uint64_t bytes = static_cast<uint64_t>(s.numarcs) * sizeof(FSMArc);
    void* array = std::realloc(s.arcs, bytes);
    if (array == nullptr)
      storageRefused(23006, "[fsmbasic.basic_setarcs]  An attempt to obtain %(1) bytes of storage for %(2) arcs failed.",
                     bytes, s.numarcs);
    s.arcs = static_cast<FSMArc*>(array);
    s.capacity = s.numarcs;
  }
}

// Reads the source only through its class table, so a machine of another class can be turned into
// one with this storage.
FSM* basicCopy(FSM* source, const FSMClass* cls, FSMStatus* status) {
  auto* basic = static_cast<Basic*>(std::calloc(1, sizeof(Basic)));
  if (basic == nullptr) {
    FSMSetError(status, 9, "basic_copy: Can't allocate Basic");
    return nullptr;
  }
  basic->start = -1;
  FSM* fsm = FSMAlloc(basic, source->type, cls, status);
  if (fsm == nullptr) {
    std::free(basic);
    FSMSetError(status, 9, "basic_copy: Can't allocate new FSM");
    return nullptr;
  }
  FSMStates states;
  if (FSMStatesOpen(source, &states, status) == nullptr) {
    fsm->cls->free(fsm, status);
    return nullptr;
  }
  try {
    for (int32_t s = FSMStatesNext(&states, status); s != -1; s = FSMStatesNext(&states, status)) {
      // State numbers may skip. With 2 states present and s at 5, four are added; the states
      // skipped over stay non-final and without arcs unless they turn up later.
      if (s >= basic->numstates) basicAddStates(fsm, s - basic->numstates + 1, status);
      basicSetFinal(fsm, s, static_cast<float>(source->cls->final(source, s, status)), status);
      basicSetStateLabel(fsm, s, source->cls->statelabel(source, s, status), status);
      const FSMArc* arcs = nullptr;
      // The arcs are stored before the source is asked for another state's, because a bounded
      // cache as source holds on only to the arcs it handed out last.
      const int32_t count = source->cls->arcs(source, s, &arcs, status);
      basicSetArcs(fsm, s, arcs, count, status);
    }
  } catch (...) {
    FSMStatesClose(&states, status);
    fsm->cls->free(fsm, status);
    throw;
  }
  FSMStatesClose(&states, status);
  // Set last, because adding the first states has already made 0 the start.
  basic->start = source->cls->start(source, status);
  return fsm;
}

// Reads the body that follows the 8-byte header.
FSM* basicRead(std::FILE* file, const FSMClass* cls, FSMStatus* status) {
  using namespace fsmfile;
  aBudget budget(file);
  int32_t type = 0, n = 0, start = -1;
  if (!budget.take(3, 4) || !readInt(file, type)) {
    FSMSetError(status, 1, "basic_read: Incomplete input file");
    return nullptr;
  }
  FSM* fsm = FSMNew(type, cls, status);
  if (fsm == nullptr) return nullptr;
  // Used when the file ends too soon: it frees the partly built machine before reporting the
  // error.
  const auto incomplete = [&]() -> FSM* {
    fsm->cls->free(fsm, status);
    FSMSetError(status, 1, "basic_read: Incomplete input file");
    return nullptr;
  };
  // Every state record takes at least 12 bytes and every arc 16.
  if (!readInt(file, n) || !readInt(file, start) || !budget.take(n, 12)) return incomplete();
  FSMArc* buffer = nullptr;
  int32_t capacity = 0;
  int32_t i = 0;
  try {
    if (n > 0) {
      basicAddStates(fsm, n, status);
      buffer = static_cast<FSMArc*>(std::malloc(sizeof(FSMArc)));
      if (buffer == nullptr) {
        fsm->cls->free(fsm, status);
        FSMSetErrorf(status, 9, "basic_read: Can't allocate %ld arcs", 1L);
        return nullptr;
      }
      capacity = 1;
    }
    // Every break leaves i below n, and the test after the loop takes that as an incomplete file.
    for (; i < n; ++i) {
      int32_t label = 0, k = 0;
      float final = 0;
      if (!readInt(file, label)) break;
      basicSetStateLabel(fsm, i, label, status);
      if (!readFloat(file, final)) break;
      basicSetFinal(fsm, i, final, status);
      if (!readInt(file, k) || !budget.take(k, 16)) break;
      if (k == 0) continue;
      if (k > capacity) {
        // The buffer serves all states and only grows. From capacity 4, a state with 6 arcs
        // doubles it to 8, while one with 9 takes exactly 9.
        const int32_t grown = capacity > k / 2 ? capacity * 2 : k;
        void* larger = std::realloc(buffer, static_cast<size_t>(grown) * sizeof(FSMArc));
        if (larger == nullptr) {
          std::free(buffer);
          fsm->cls->free(fsm, status);
          FSMSetErrorf(status, 9, "basic_read: Can't allocate %ld arcs", static_cast<long>(grown));
          return nullptr;
        }
        buffer = static_cast<FSMArc*>(larger);
        capacity = grown;
      }
      if (!readArcs(file, buffer, k)) break;
      basicAddArcs(fsm, i, buffer, k, status);
    }
  } catch (...) {
    // The buffer belongs to this function, not to the machine, so it is freed separately. It may
    // still be null here, which free accepts.
    std::free(buffer);
    fsm->cls->free(fsm, status);
    throw;
  }
  std::free(buffer);
  if (i < n) return incomplete();
  basicSetStart(fsm, start, status);
  return fsm;
}

// The order of the fields must match basicRead: type, state count and start, then for each state
// its label, final cost, arc count and arcs.
void basicWrite(std::FILE* file, FSM* fsm, FSMStatus* status) {
  using namespace fsmfile;
  const int32_t n = FSMNumStates(fsm, status);
  writeWord(file, static_cast<uint32_t>(fsm->type));
  writeWord(file, static_cast<uint32_t>(n));
  writeWord(file, static_cast<uint32_t>(fsm->cls->start(fsm, status)));
  for (int32_t i = 0; i < n; ++i) {
    writeWord(file, static_cast<uint32_t>(fsm->cls->statelabel(fsm, i, status)));
    writeFloat(file, static_cast<float>(fsm->cls->final(fsm, i, status)));
    const FSMArc* arcs = nullptr;
    const int32_t count = fsm->cls->arcs(fsm, i, &arcs, status);
    writeWord(file, static_cast<uint32_t>(count));
    if (count > 0) writeArcs(file, arcs, count);
  }
}

}  // namespace

// Points the states at their arcs in one block, which the machine then owns and basicFree gives
// back. Each entry of ends is the index just past a state's last arc: ends of 2, 2, 5 give state 0
// arcs 0 and 1, state 1 none, and state 2 arcs 2 to 4. There must be one entry per state, never
// decreasing.
void FSMBasicTakeArcBlock(FSM* fsm, FSMArc* block, const int64_t* ends) {
  Basic* basic = basicOf(fsm);
  int64_t first = 0;
  for (int32_t i = 0; i < basic->numstates; ++i) {
    const int64_t count = ends[i] - first;
    if (count > 0) {
      BasicState& s = basic->states[i];
      if (s.capacity > 0) std::free(s.arcs);
      s.arcs = block + first;
      s.numarcs = static_cast<int32_t>(count);
      // Keeps basicFree and basicSetArcs from freeing these arcs singly, and makes basicAddArcs
      // copy them out before adding.
      s.capacity = -1;
    }
    first = ends[i];
  }
  vmpages::giveBlock(basic->block);
  basic->block = block;
}

// Closing needs no action because basicArcsOpen allocates nothing; it only points at the state's
// arcs.
const FSMArcIteratorClass FSMBasicArcsClass = {
    "basic arcs", FSMBufferedNext, FSMNoIteratorAction, FSMNoIteratorAction, FSMNoSeekPos, FSMDefaultSeekEps,
    FSMDefaultSeekNonEps, FSMDefaultSeekLabel};

// Entries go by position, and some neighbours, such as basicNumStates and basicStart, have the
// same signature, so the compiler would not notice a swap. The capability bits at the end must
// change along with the functions.
const FSMClass FSMBasicClass = {
    "basic",
    basicNumStates,
    basicStart,
    basicFinal,
    basicStateLabel,
    basicNumArcs,
    FSMDefaultNumInputEps,
    FSMDefaultNumOutputEps,
    basicArcs,
    basicArcsOpen,
    basicFree,
    FSMDefaultProps,
    FSMStoreType,
    basicSetStart,
    basicSetFinal,
    basicSetStateLabel,
    basicAddStates,
    basicDeleteStates,
    basicSetArcs,
    basicAddArcs,
    basicCopy,
    basicRead,
    basicWrite,
    // numstates, numarcs, arcsopen, settype .. write, seekpos, 22, 23, complete
    0x1u | 0x2u | 0x10u | 0x1FFC0u | FSMSeekPosWorks | (1u << 22) | (1u << 23) | FSMCapabilitiesComplete,
};
