// Lazy composition with the three-state epsilon filter: filter 0 after the
// first side moved alone on an empty output, 1 after the second moved alone
// on an empty input, 2 after both moved. After 0 the second may not move
// alone; after 1 the first may neither move alone nor with the second on
// empty labels; only from 2 do the two sides' empty labels meet.
#include <cmath>
#include <cstdlib>
#include <new>

#include "fsm/fsmalgorithms.h"
#include "fsm/fsmbasic.h"
#include "fsm/fsmcache.h"
#include "fsm/fsmindex.h"
#include "fsm/fsmprops.h"
#include "fsm/fsmvec.h"
#include "fsm/vmalloc.h"
#include "fsmdefaults.h"
#include "fsmexpanded.h"
#include "region/vmpages.h"

namespace {

constexpr uint32_t topBit = 0x80000000u;

struct Pair {
  uint32_t first;
  uint32_t second;
};

// A slot of the open-addressed table of composed states: the pair itself, so
// a probe reads one slot and not the pairs' vector.
struct Slot {
  Pair pair;
  int32_t statePlusOne;  // 0: empty, so a fresh zeroed block is an empty table
};

constexpr int firstSlotBits = 4;

struct Compose {
  FSMArcBuffer buffer;  // first: the default arcs method needs it
  FSM* operand[2];
  Slot* slots = nullptr;
  int slotBits = 0;      // the table holds 2^slotBits slots
  Pair* pairs = nullptr;  // machine vector, by composed state
  int32_t numStates = 0;
  VMPool* iteratorRegion = nullptr;
  int32_t mode = 0;
  FSM* wrappers[2] = {nullptr, nullptr};
  int32_t wrapperCount = 0;
  uint32_t capabilities[2] = {0, 0};
  bool refused = false;  // a state could not be stored
};

const FSMArc stayArc = {0, 0, 0.0f, 0};

Compose* composeOf(FSM* fsm) { return static_cast<Compose*>(fsm->data); }

// The slot a pair's probe starts at: eight pairs whose first states run on
// (a chain's, a tree's) share a run of slots, found with one cache miss
// instead of eight; the run's place comes from the top bits of a
// multiplicative hash of the rest of both words (the filter state's bit
// too). Doubling the table keeps the slots' order, so it places the states
// again in one sweep.
uint64_t homeOf(const Pair& pair, int bits) {
  const uint64_t key = (static_cast<uint64_t>(pair.first >> 3) << 32 | pair.second) * 0x9E3779B97F4A7C15ull;
  return (key >> (64 - (bits - 3))) << 3 | (pair.first & 7);
}

// A zeroed table of 2^bits slots; a large one mapped on its own (it is
// probed at random: large pages spare the address caches).
Slot* newSlots(int bits) {
  const size_t bytes = (size_t{1} << bits) * sizeof(Slot);
  if (bytes >= vmpages::largeBytes) return static_cast<Slot*>(vmpages::takeLarge(bytes));
  return static_cast<Slot*>(std::calloc(size_t{1} << bits, sizeof(Slot)));
}

void freeSlots(Slot* slots, int bits) {
  const size_t bytes = (size_t{1} << bits) * sizeof(Slot);
  if (bytes >= vmpages::largeBytes)
    vmpages::giveLarge(slots, bytes);
  else
    std::free(slots);
}

bool hashcreate(Compose* c) {
  c->slotBits = firstSlotBits;
  c->slots = newSlots(c->slotBits);
  return c->slots != nullptr;
}

// Doubles the table, the states placed again from their pairs.
bool rehash(Compose* c) {
  const int bits = c->slotBits + 1;
  const uint64_t mask = (uint64_t{1} << bits) - 1;
  Slot* slots = newSlots(bits);
  if (slots == nullptr) return false;
  const size_t old = size_t{1} << c->slotBits;
  for (size_t i = 0; i < old; ++i) {
    const Slot& slot = c->slots[i];
    if (slot.statePlusOne == 0) continue;
    uint64_t k = homeOf(slot.pair, bits);
    while (slots[k].statePlusOne != 0) k = (k + 1) & mask;
    slots[k] = slot;
  }
  freeSlots(c->slots, c->slotBits);
  c->slots = slots;
  c->slotBits = bits;
  return true;
}

Pair encode(int32_t first, int32_t second, int32_t filter) {
  Pair pair{static_cast<uint32_t>(first) & ~topBit, static_cast<uint32_t>(second) & ~topBit};
  if (filter == 0) pair.first |= topBit;
  if (filter == 1) pair.second |= topBit;
  return pair;
}

// The number of a composed state, added when new; -1 when storage is refused.
int32_t findOrAdd(Compose* c, int32_t first, int32_t second, int32_t filter, FSMStatus* status) {
  const Pair pair = encode(first, second, filter);
  uint64_t mask = (uint64_t{1} << c->slotBits) - 1;
  uint64_t k = homeOf(pair, c->slotBits);
  for (;; k = (k + 1) & mask) {
    const Slot& slot = c->slots[k];
    if (slot.statePlusOne == 0) break;
    if (slot.pair.first == pair.first && slot.pair.second == pair.second) return slot.statePlusOne - 1;
  }
  // Kept at most two thirds full: linear probes stay short.
  if (3 * static_cast<uint64_t>(c->numStates + 1) > 2 * (mask + 1)) {
    if (!rehash(c)) return -1;
    mask = (uint64_t{1} << c->slotBits) - 1;
    for (k = homeOf(pair, c->slotBits); c->slots[k].statePlusOne != 0; k = (k + 1) & mask) {
    }
  }
  const int32_t state = c->numStates;
  if (state >= FSMVecCapacity(c->pairs)) FSMVecExtendOf(c->pairs, state + 1, status);
  ++c->numStates;
  c->pairs[state] = pair;
  c->slots[k] = Slot{pair, state + 1};
  return state;
}

void decode(const Pair& pair, int32_t& first, int32_t& second, int32_t& filter) {
  first = static_cast<int32_t>(pair.first & ~topBit);
  second = static_cast<int32_t>(pair.second & ~topBit);
  filter = (pair.first & topBit) ? 0 : (pair.second & topBit) ? 1 : 2;
}

// The label an operand's arc must match on: the first operand's output, the second's input.
int32_t matchOf(int side, const FSMArc* arc) { return side == 0 ? arc->olabel : arc->ilabel; }

struct ComposeArcs {
  Compose* compose;
  const FSMArc* pending;  // the driving arc waiting for more partners
  FSMArcIterator it[2];
  FSMArc out;
  int32_t state[2];
  int32_t filter;
  int driving;
  bool dead[2];
  bool noEpsilons[2];
};

ComposeArcs* auxOf(FSMArcIterator* it) { return static_cast<ComposeArcs*>(it->aux); }

void startPending(ComposeArcs* a, FSMStatus* status) {
  a->pending = nullptr;
  const int other = 1 - a->driving;
  if (a->filter != a->driving && !a->dead[a->driving] && FSMArcSeekLabel(&a->it[other], 0, status) != 0)
    a->pending = &stayArc;
}

const FSMArc* emit(ComposeArcs* a, const FSMArc* firstArc, const FSMArc* secondArc, FSMStatus* status) {
  const bool firstStayed = firstArc == &stayArc;
  const bool secondStayed = secondArc == &stayArc;
  int32_t filter = 2;
  if (firstStayed && !a->noEpsilons[0]) filter = 1;
  if (secondStayed && !a->noEpsilons[1]) filter = 0;
  const int32_t next1 = firstStayed ? a->state[0] : firstArc->nextstate;
  const int32_t next2 = secondStayed ? a->state[1] : secondArc->nextstate;
  const int32_t next = findOrAdd(a->compose, next1, next2, filter, status);
  if (next < 0) {
    a->compose->refused = true;
    FSMSetError(status, 9, "FSMCompose: Can't add state");
    return &FSMEndOfArcs;
  }
  a->out = FSMArc{firstArc->ilabel, secondArc->olabel, firstArc->cost + secondArc->cost, next};
  return &a->out;
}

const FSMArc* pairUp(ComposeArcs* a, const FSMArc* drivingArc, const FSMArc* otherArc, FSMStatus* status) {
  return a->driving == 0 ? emit(a, drivingArc, otherArc, status) : emit(a, otherArc, drivingArc, status);
}

const FSMArc* nextArc(ComposeArcs* a, FSMStatus* status) {
  const int d = a->driving, o = 1 - d;
  for (;;) {
    if (a->pending != nullptr) {
      const FSMArc* other = FSMArcNext(&a->it[o], status);
      if (other != &FSMEndOfArcs && matchOf(o, other) == matchOf(d, a->pending))
        return pairUp(a, a->pending, other, status);
      a->pending = nullptr;
    }
    const FSMArc* arc = FSMArcNext(&a->it[d], status);
    if (arc == &FSMEndOfArcs) return &FSMEndOfArcs;
    const int32_t label = matchOf(d, arc);
    if (label != 0) {
      if (FSMArcSeekLabel(&a->it[o], label, status) == 0) continue;
      a->pending = arc;
      continue;  // the pending loop pairs it with the first arc found
    }
    if (a->filter == o) continue;  // the driving side's empty moves are barred
    // From 2 the arc waits for the other side's empty arcs too.
    if (a->filter == 2 && FSMArcSeekLabel(&a->it[o], 0, status) != 0) a->pending = arc;
    if (!a->dead[o]) return pairUp(a, arc, &stayArc, status);
  }
}

const FSMArc* composeNext(FSMArcIterator* it, FSMStatus* status) { return nextArc(auxOf(it), status); }

void composeRewind(FSMArcIterator* it, FSMStatus* status) {
  ComposeArcs* a = auxOf(it);
  FSMArcRewind(&a->it[0], status);
  FSMArcRewind(&a->it[1], status);
  startPending(a, status);
}

void composeClose(FSMArcIterator* it, FSMStatus* status) {
  ComposeArcs* a = auxOf(it);
  FSMArcClose(&a->it[0], status);
  FSMArcClose(&a->it[1], status);
  VMFree(a->compose->iteratorRegion, a);
}

const FSMArcIteratorClass composeArcsClass = {"compose arcs",    composeNext,          composeClose,
                                              composeRewind,     FSMDefaultSeekPos,    FSMDefaultSeekEps,
                                              FSMDefaultSeekNonEps, FSMDefaultSeekLabel};

// The arcs of a composed state, through a.
void openArcs(Compose* c, int32_t state, ComposeArcs* a, FSMStatus* status) {
  a->compose = c;
  decode(c->pairs[state], a->state[0], a->state[1], a->filter);
  for (int side = 0; side < 2; ++side) {
    FSM* op = c->operand[side];
    const uint32_t needs = FSMHasNumArcs | (side == 0 ? FSMHasNumOutputEps : FSMHasNumInputEps);
    a->dead[side] = a->noEpsilons[side] = false;
    if ((c->capabilities[side] & needs) == needs) {
      const int32_t arcs = op->cls->numarcs(op, a->state[side], status);
      const int32_t eps = side == 0 ? op->cls->numoutputeps(op, a->state[side], status)
                                    : op->cls->numinputeps(op, a->state[side], status);
      a->dead[side] = eps == arcs && !std::isfinite(op->cls->final(op, a->state[side], status));
      a->noEpsilons[side] = eps == 0;
    }
  }
  if (c->mode == 2) {
    FSM* f = c->operand[0];
    FSM* s = c->operand[1];
    a->driving = s->cls->numarcs(s, a->state[1], status) <= f->cls->numarcs(f, a->state[0], status) ? 1 : 0;
  } else {
    a->driving = c->mode;
  }
  for (int side = 0; side < 2; ++side)
    a->it[side] = c->operand[side]->cls->arcsopen(c->operand[side], a->state[side], status);
  startPending(a, status);
}

FSMArcIterator composeArcsOpen(FSM* fsm, int32_t state, FSMStatus* status) {
  Compose* c = composeOf(fsm);
  auto* a = static_cast<ComposeArcs*>(VMAlloc(c->iteratorRegion, sizeof(ComposeArcs)));
  if (a == nullptr) {
    FSMSetError(status, 9, "FSMCompose: Can't open arc iterator");
    return FSMEmptyArcIterator();
  }
  openArcs(c, state, a, status);
  return FSMArcIterator{nullptr, nullptr, nullptr, a, &composeArcsClass};
}

int32_t composeStart(FSM* fsm, FSMStatus* status) {
  Compose* c = composeOf(fsm);
  const int32_t first = c->operand[0]->cls->start(c->operand[0], status);
  const int32_t second = c->operand[1]->cls->start(c->operand[1], status);
  return findOrAdd(c, first, second, 2, status);
}

double composeFinal(FSM* fsm, int32_t state, FSMStatus* status) {
  Compose* c = composeOf(fsm);
  int32_t first, second, filter;
  decode(c->pairs[state], first, second, filter);
  return static_cast<float>(c->operand[0]->cls->final(c->operand[0], first, status)) +
         static_cast<float>(c->operand[1]->cls->final(c->operand[1], second, status));
}

int32_t composeStateLabel(FSM* fsm, int32_t state, FSMStatus* status) {
  Compose* c = composeOf(fsm);
  int32_t first, second, filter;
  decode(c->pairs[state], first, second, filter);
  return c->operand[0]->cls->statelabel(c->operand[0], first, status);
}

void release(Compose* c, FSMStatus* status) {
  if (c->slots != nullptr) freeSlots(c->slots, c->slotBits);
  FSMVecFree(c->pairs);
  if (c->iteratorRegion != nullptr) VMPoolClose(c->iteratorRegion);
  FSMArcBufferFree(&c->buffer);
  for (int i = 0; i < c->wrapperCount; ++i) FSMFree(c->wrappers[i], status);
  delete c;
}

void composeFree(FSM* fsm, FSMStatus* status) {
  release(composeOf(fsm), status);
  std::free(fsm);
}

constexpr FSMClass composeClass = [] {
  FSMClass c = FSMClassWithDefaults("compose", FSMHasArcsOpen | FSMHasSetType | FSMCapabilitiesComplete);
  c.start = composeStart;
  c.final = composeFinal;
  c.statelabel = composeStateLabel;
  c.arcs = FSMDefaultArcs;
  c.arcsopen = composeArcsOpen;
  c.free = composeFree;
  c.settype = FSMStoreType;
  return c;
}();

bool indexedOn(uint32_t capabilities, uint32_t side) {
  return (capabilities & FSMIndexed) != 0 && (capabilities & side) != 0;
}

int32_t drivingMode(FSM* second, uint32_t c1, uint32_t c2) {
  const bool firstOut = indexedOn(c1, FSMSeeksOutput), secondIn = indexedOn(c2, FSMSeeksInput);
  const bool iter1 = (c1 & FSMHasArcsOpen) != 0, iter2 = (c2 & FSMHasArcsOpen) != 0;
  if (second->cls == &FSMComplementClass) return 0;
  if (firstOut && secondIn && (c1 & FSMHasNumArcs) && (c2 & FSMHasNumArcs) && iter1 && iter2) return 2;
  if (iter1 && secondIn) return 0;
  if (iter2 && firstOut) return 1;
  if (!secondIn && firstOut) return 1;
  if (!secondIn && !iter1 && iter2) return 1;
  return 0;
}

// The lazy composition, or null.
FSM* makeComposition(FSM* first, FSM* second, FSMStatus* status) {
  auto* c = new (std::nothrow) Compose{};
  if (c == nullptr) {
    FSMSetError(status, 9, "FSMCompose: Can't allocate Comp");
    return nullptr;
  }
  c->operand[0] = first;
  c->operand[1] = second;
  bool ok = hashcreate(c);
  if (ok) {
    try {
      c->pairs = FSMVecCreateOf<Pair>(8, nullptr, status);
      FSMArcBufferInit(&c->buffer, status);
    } catch (...) {
      ok = false;
    }
  }
  if (ok) c->iteratorRegion = VMPoolOpen(VMPageDiscipline, VMFixedBlocks, 0);
  if (!ok || c->iteratorRegion == nullptr) {
    FSMSetError(status, 9, "FSMCompose: Can't initialize");
    release(c, status);
    return nullptr;
  }
  c->capabilities[0] = FSMClassCapabilities(first->cls, 0xFFFFFFFF);
  c->capabilities[1] = FSMClassCapabilities(second->cls, 0xFFFFFFFF);
  c->mode = drivingMode(second, c->capabilities[0], c->capabilities[1]);
  const auto wrap = [&](int side, const FSMClass* store) {
    FSM* cached = FSMCache(c->operand[side], store, FSMUnboundedCache, status);
    if (cached == nullptr) return false;
    c->wrappers[c->wrapperCount++] = cached;
    c->operand[side] = cached;
    c->capabilities[side] = FSMClassCapabilities(cached->cls, 0xFFFFFFFF);
    return true;
  };
  if (c->mode == 0) {
    if (!(c->capabilities[0] & FSMHasArcsOpen)) ok = wrap(0, &FSMBasicClass);
    if (ok && !indexedOn(c->capabilities[1], FSMSeeksInput)) ok = wrap(1, &FSMInputIndexedClass);
  } else if (c->mode == 1) {
    if (!indexedOn(c->capabilities[0], FSMSeeksOutput)) ok = wrap(0, &FSMOutputIndexedClass);
    if (ok && !(c->capabilities[1] & FSMHasArcsOpen)) ok = wrap(1, &FSMBasicClass);
  }
  FSM* fsm = ok ? FSMAlloc(c, FSMTrans, &composeClass, status) : nullptr;
  if (fsm == nullptr) release(c, status);
  return fsm;
}

struct LabelSource {
  FSM* lazy;
  FSMStatus* status;
};

int32_t labelOf(void* data, int32_t state) {
  auto* source = static_cast<LabelSource*>(data);
  return composeStateLabel(source->lazy, state, source->status);
}

// The trimmed composition: each composed state's arcs computed once, in the
// order of the states' numbers, then the useful ones copied.
FSM* expandAndTrim(FSM* lazy, FSMStatus* status) {
  Compose* c = composeOf(lazy);
  fsmexpanded::anExpansion expansion;
  const int32_t start = composeStart(lazy, status);
  bool ok = start >= 0;
  ComposeArcs a;
  for (int32_t s = 0; ok && s < c->numStates; ++s) {
    openArcs(c, s, &a, status);
    for (const FSMArc* arc; ok && (arc = nextArc(&a, status)) != &FSMEndOfArcs;) ok = expansion.Add(*arc);
    FSMArcClose(&a.it[0], status);
    FSMArcClose(&a.it[1], status);
    ok = ok && !c->refused && expansion.EndState(static_cast<float>(composeFinal(lazy, s, status)));
  }
  if (!ok) {
    if (!c->refused) FSMSetError(status, 9, "FSMCompose: Can't store arcs");
    return nullptr;
  }
  // The pairs' table is no longer asked: its memory goes before the copy's comes.
  freeSlots(c->slots, c->slotBits);
  c->slots = nullptr;
  LabelSource source{lazy, status};
  return expansion.Trimmed(start, lazy->type, labelOf, &source, status);
}

}  // namespace

FSM* FSMCompose(FSM* first, FSM* second, int32_t mode, FSMStatus* status) {
  FSM* lazy;
  if (first->cls->start(first, status) < 0 || second->cls->start(second, status) < 0)
    lazy = FSMNew(FSMTrans, &FSMBasicClass, status);
  else
    lazy = makeComposition(first, second, status);
  if (lazy == nullptr || mode == 2) return lazy;
  FSM* result = lazy->cls == &composeClass ? expandAndTrim(lazy, status) : FSMConnect(lazy, 0, status);
  FSMFree(lazy, status);
  if (mode == 1) {
    if (first != second) FSMFree(first, status);
    FSMFree(second, status);
  }
  return result;
}
