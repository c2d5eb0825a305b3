// The older per-state "fsm1" class: no final weights, only a final bit;
// a copy carries other final costs on epsilon arcs into one added state.
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <limits>

#include "fsm/fsmconst.h"
#include "fsm/fsmstates.h"
#include "fsmdefaults.h"
#include "fsmfileio.h"

namespace {

constexpr uint32_t finalBit = 0x80000000u;
constexpr uint32_t transducerBit = 0x10u;

// One state in memory. word, carried and numarcs are the 16 bytes that open its record in a file;
// carried is only kept from read to write, and a copy leaves it zero.
struct Fsm1State {
  uint32_t word;  // bit 31 final, bits 0 to 30 the label
  uint32_t carried[2];
  int32_t numarcs;
  // Arcs allocated; 0 means the state owns no block, which release relies on.
  int32_t capacity;
  FSMArc* arcs;
};

struct Fsm1 {
  uint32_t flags;
  int32_t numstates;
  // Records allocated in states; after a copy this can be one more than numstates.
  int32_t capacity;
  int32_t start;
  Fsm1State* states;
  FSMArc* buffer;  // arcs converted for the arcs method
  int32_t bufferCapacity;
};

Fsm1* fsm1Of(FSM* fsm) { return static_cast<Fsm1*>(fsm->data); }

// Works on a half-built machine too: the records come from calloc, so a state not yet filled has
// capacity 0 and is skipped. The loop runs to capacity because numstates is set only at the end of
// a read or copy.
void release(Fsm1* f) {
  if (f->capacity != 0) {
    for (int32_t i = 0; i < f->capacity; ++i)
      if (f->states[i].capacity != 0) std::free(f->states[i].arcs);
    std::free(f->states);
  }
  if (f->bufferCapacity != 0) std::free(f->buffer);
  std::free(f);
}

int32_t fsm1NumStates(FSM* fsm, FSMStatus*) { return fsm1Of(fsm)->numstates; }
int32_t fsm1Start(FSM* fsm, FSMStatus*) { return fsm1Of(fsm)->start; }
double fsm1Final(FSM* fsm, int32_t state, FSMStatus*) {
  return (fsm1Of(fsm)->states[state].word & finalBit) != 0 ? 0.0 : std::numeric_limits<double>::infinity();
}
int32_t fsm1StateLabel(FSM* fsm, int32_t state, FSMStatus*) {
  return static_cast<int32_t>(fsm1Of(fsm)->states[state].word & ~finalBit);
}

// Arcs are handed out through the machine's single buffer, so a result lasts only until a later
// call overwrites it. An acceptor's olabel is filled from ilabel here, since a copy stores it as
// 0.
int32_t fsm1Arcs(FSM* fsm, int32_t state, const FSMArc** arcs, FSMStatus*) {
  Fsm1* f = fsm1Of(fsm);
  const Fsm1State& s = f->states[state];
  const bool transducer = fsm->type == FSMTrans;
  for (int32_t i = 0; i < s.numarcs; ++i) {
    f->buffer[i] = s.arcs[i];
    if (!transducer) f->buffer[i].olabel = s.arcs[i].ilabel;
  }
  *arcs = f->buffer;
  return s.numarcs;
}

void fsm1Free(FSM* fsm, FSMStatus*) {
  release(fsm1Of(fsm));
  std::free(fsm);
}

Fsm1* newFsm1(FSMStatus* status, const char* text) {
  auto* f = static_cast<Fsm1*>(std::calloc(1, sizeof(Fsm1)));
  if (f == nullptr) FSMSetError(status, 9, text);
  return f;
}

// Sized once for the state with the most arcs, so fsm1Arcs can fill it without growing it. A
// machine without arcs keeps a null buffer.
bool allocateBuffer(Fsm1* f, int32_t largest) {
  if (largest == 0) return true;
  f->buffer = static_cast<FSMArc*>(std::malloc(static_cast<size_t>(largest) * sizeof(FSMArc)));
  if (f->buffer == nullptr) return false;
  f->bufferCapacity = largest;
  return true;
}

FSM* fsm1Read(std::FILE* file, const FSMClass* cls, FSMStatus* status) {
  using namespace fsmfile;
  // Made before the header is read, so the header's 12 bytes are taken from it as well.
  aBudget budget(file);
  Fsm1* f = newFsm1(status, "fsm1_read: Can't allocate fsm1");
  if (f == nullptr) return nullptr;
  // Frees whatever was read so far and, unlike refused, leaves the status as it is.
  const auto bad = [&]() -> FSM* {
    release(f);
    return nullptr;
  };
  const auto refused = [&]() -> FSM* {
    release(f);
    FSMSetError(status, 9, "fsm1_read: Can't allocate fsm1 states");
    return nullptr;
  };
  // The count is checked before the records are allocated: with 160 bytes left after the header of
  // a seekable file, 10 states pass and 11 are refused. A negative count is refused too.
  int32_t n = 0;
  if (!budget.take(3, 4) || !readWord(file, f->flags) || !readInt(file, n) || !readInt(file, f->start)) return bad();
  // A state record takes at least 16 bytes.
  if (!budget.take(n, 16)) return bad();
  int32_t largest = 0;
  if (n > 0) {
    f->states = static_cast<Fsm1State*>(std::calloc(static_cast<size_t>(n), sizeof(Fsm1State)));
    if (f->states == nullptr) return refused();
    f->capacity = n;
  }
  for (int32_t i = 0; i < n; ++i) {
    Fsm1State& s = f->states[i];
    if (!readWord(file, s.word) || !readWord(file, s.carried[0]) || !readWord(file, s.carried[1]) ||
        !readInt(file, s.numarcs) || !budget.take(s.numarcs, 16))
      return bad();
    if (s.numarcs > 0) {
      s.arcs = static_cast<FSMArc*>(std::malloc(static_cast<size_t>(s.numarcs) * sizeof(FSMArc)));
      if (s.arcs == nullptr) return refused();
      // Set only once the block exists, so release frees exactly what was allocated.
      s.capacity = s.numarcs;
      if (!readArcs(file, s.arcs, s.numarcs)) return bad();
      // Targets are compared with n, not with the states read so far, because an arc may lead to a
      // later state.
      for (int32_t a = 0; a < s.numarcs; ++a)
        if (s.arcs[a].nextstate < 0 || s.arcs[a].nextstate >= n) return bad();
    }
    if (s.numarcs > largest) largest = s.numarcs;
  }
  f->numstates = n;
  if (!allocateBuffer(f, largest)) return refused();
  FSM* fsm = FSMAlloc(f, (f->flags & transducerBit) != 0 ? FSMTrans : FSMAccep, cls, status);
  return fsm != nullptr ? fsm : bad();
}

void fsm1Write(std::FILE* file, FSM* fsm, FSMStatus*) {
  using namespace fsmfile;
  Fsm1* f = fsm1Of(fsm);
  // The type decides the bit at the moment of writing, since fsm1Read derives the machine's type
  // from it alone.
  if (fsm->type == FSMTrans)
    f->flags |= transducerBit;
  else
    f->flags &= ~transducerBit;
  writeWord(file, f->flags);
  writeWord(file, static_cast<uint32_t>(f->numstates));
  writeWord(file, static_cast<uint32_t>(f->start));
  for (int32_t i = 0; i < f->numstates; ++i) {
    const Fsm1State& s = f->states[i];
    writeWord(file, s.word);
    writeWord(file, s.carried[0]);
    writeWord(file, s.carried[1]);
    writeWord(file, static_cast<uint32_t>(s.numarcs));
    writeArcs(file, s.arcs, s.numarcs);
  }
}

// Reads the source through its class methods. A final cost of 0 becomes the final bit, and another
// finite cost becomes an epsilon arc into state n. With 4 states and a final cost of 2.5 on state
// 1, that state gains an arc of cost 2.5 to state 4, and the copy has 5 states.
FSM* fsm1Copy(FSM* source, const FSMClass* cls, FSMStatus* status) {
  Fsm1* f = newFsm1(status, "fsm1_copy: Can't allocate fsm1");
  if (f == nullptr) return nullptr;
  const auto refused = [&]() -> FSM* {
    release(f);
    FSMSetError(status, 9, "fsm1_copy: Can't allocate fsm1 states");
    return nullptr;
  };
  f->flags = finalBit;
  f->start = source->cls->start(source, status);
  const int32_t n = FSMNumStates(source, status);
  if (n > 0) {
    // The extra record is for the added final state; calloc leaves it without arcs.
    f->states = static_cast<Fsm1State*>(std::calloc(static_cast<size_t>(n) + 1, sizeof(Fsm1State)));
    if (f->states == nullptr) return refused();
    f->capacity = n + 1;
  }
  const bool transducer = source->type == FSMTrans;
  bool addedFinal = false;
  int32_t largest = 0;
  for (int32_t i = 0; i < n; ++i) {
    Fsm1State& s = f->states[i];
    const FSMArc* arcs = nullptr;
    const int32_t k = source->cls->arcs(source, i, &arcs, status);
    s.word = static_cast<uint32_t>(source->cls->statelabel(source, i, status)) & ~finalBit;
    const float c = static_cast<float>(source->cls->final(source, i, status));
    const bool extra = std::isfinite(c) && c != 0.0f;
    if (c == 0.0f) s.word |= finalBit;
    // Every such state leads to the same added state, so it is marked final once.
    if (extra && !addedFinal) {
      f->states[n].word = finalBit;
      addedFinal = true;
    }
    const int32_t count = k + (extra ? 1 : 0);
    if (count > 0) {
      s.arcs = static_cast<FSMArc*>(std::malloc(static_cast<size_t>(count) * sizeof(FSMArc)));
      if (s.arcs == nullptr) return refused();
      s.capacity = count;
      for (int32_t a = 0; a < k; ++a) {
        s.arcs[a] = arcs[a];
        if (!transducer) s.arcs[a].olabel = 0;
      }
      if (extra) s.arcs[k] = FSMArc{0, 0, c, n};
    }
    s.numarcs = count;
    if (count > largest) largest = count;
  }
  // The extra record counts as a state only when some arc leads to it.
  f->numstates = addedFinal ? n + 1 : n;
  if (!allocateBuffer(f, largest)) return refused();
  FSM* fsm = FSMAlloc(f, source->type, cls, status);
  if (fsm == nullptr) release(f);
  return fsm;
}

}  // namespace

constexpr FSMClass FSMFsm1Class = [] {
  FSMClass c = FSMClassWithDefaults("fsm1", (1u << 0) | (1u << 5) | (1u << 14) | (1u << 15) | (1u << 16) |
                                                FSMCapabilitiesComplete);
  c.numstates = fsm1NumStates;
  c.start = fsm1Start;
  c.final = fsm1Final;
  c.statelabel = fsm1StateLabel;
  c.arcs = fsm1Arcs;
  c.free = fsm1Free;
  c.copy = fsm1Copy;
  c.read = fsm1Read;
  c.write = fsm1Write;
  return c;
}();
