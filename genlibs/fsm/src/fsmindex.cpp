// The indexed, epsilon and grouped classes: a wrapper over a "basic" or
// "const" machine that keeps each state's arcs in a searchable order and
// counts its epsilon arcs on the indexed side.
#include "fsm/fsmindex.h"

#include <algorithm>
#include <cstdlib>
#include <vector>

#include "fsm/fsmbasic.h"
#include "fsm/fsmconst.h"
#include "fsm/fsmsearch.h"
#include "fsm/fsmvec.h"
#include "fsmdefaults.h"

namespace {

// What the wrapper's data points to. The wrapped machine holds the arcs themselves; this adds the
// cached epsilon counts and the iterators and rearranging routine that set the classes apart. Its
// vector member needs construction and destruction, hence new and delete rather than calloc and
// free.
struct Index {
  // Owned: ixFree frees it together with the wrapper.
  FSM* wrapped;
  int32_t* epsilons;  // machine vector of per-state counts, -1 until known
  const FSMArcIteratorClass* iterators;
  FSMRearrange rearrange;
  int32_t side;  // 0 input (or both), 1 output
  std::vector<FSMArc> work;  // the rearranging routines' scratch
};

Index* indexOf(FSM* fsm) { return static_cast<Index*>(fsm->data); }
FSM* wrappedOf(FSM* fsm) { return indexOf(fsm)->wrapped; }

int32_t labelOn(const FSMArc& arc, int32_t side) { return side == 0 ? arc.ilabel : arc.olabel; }

int32_t countEpsilons(const FSMArc* arcs, int32_t count, int32_t side) {
  int32_t n = 0;
  for (int32_t i = 0; i < count; ++i)
    if (labelOn(arcs[i], side) == 0) ++n;
  return n;
}

// The state's epsilon count on the indexed side, counted on first request.
int32_t epsilonsOf(FSM* fsm, int32_t state, FSMStatus* status) {
  Index* x = indexOf(fsm);
  if (state >= FSMVecCapacity(x->epsilons)) FSMVecExtendOf(x->epsilons, state + 1, status);
  // A count stays cached until the state is rearranged or its entry is set back to -1.
  if (x->epsilons[state] < 0) {
    const FSMArc* arcs = nullptr;
    const int32_t count = x->wrapped->cls->arcs(x->wrapped, state, &arcs, status);
    x->epsilons[state] = countEpsilons(arcs, count, x->side);
  }
  return x->epsilons[state];
}

// Rearranges the wrapped machine's arcs of a state and recounts them.
void rearrangeState(FSM* fsm, int32_t state, FSMStatus* status) {
  Index* x = indexOf(fsm);
  FSM* w = x->wrapped;
  const FSMArc* arcs = nullptr;
  const int32_t count = w->cls->arcs(w, state, &arcs, status);
  if (count > 0) {
    // The arcs belong to the wrapped machine and are const here, so the routine reorders a copy
    // and setarcs puts it back.
    x->work.assign(arcs, arcs + count);
    x->rearrange(x->work.data(), count, x->side, nullptr);
    w->cls->setarcs(w, state, x->work.data(), count, status);
  }
  if (state >= FSMVecCapacity(x->epsilons)) FSMVecExtendOf(x->epsilons, state + 1, status);
  // setarcs may have moved the arcs, so the earlier pointer is not used for the recount.
  w->cls->arcs(w, state, &arcs, status);
  x->epsilons[state] = countEpsilons(arcs, count, x->side);
}

// ---- forwarded methods ----
int32_t ixNumStates(FSM* f, FSMStatus* s) { return wrappedOf(f)->cls->numstates(wrappedOf(f), s); }
int32_t ixStart(FSM* f, FSMStatus* s) { return wrappedOf(f)->cls->start(wrappedOf(f), s); }
double ixFinal(FSM* f, int32_t q, FSMStatus* s) { return wrappedOf(f)->cls->final(wrappedOf(f), q, s); }
int32_t ixStateLabel(FSM* f, int32_t q, FSMStatus* s) { return wrappedOf(f)->cls->statelabel(wrappedOf(f), q, s); }
int32_t ixNumArcs(FSM* f, int32_t q, FSMStatus* s) { return wrappedOf(f)->cls->numarcs(wrappedOf(f), q, s); }
int32_t ixArcs(FSM* f, int32_t q, const FSMArc** a, FSMStatus* s) {
  return wrappedOf(f)->cls->arcs(wrappedOf(f), q, a, s);
}
uint32_t ixProps(FSM* f, uint32_t* known, FSMStatus* s) { return wrappedOf(f)->cls->props(wrappedOf(f), known, s); }
// The wrapper has a type of its own, copied from the wrapped machine when it was made, so both are
// changed together.
void ixSetType(FSM* f, int32_t type, FSMStatus* s) {
  wrappedOf(f)->cls->settype(wrappedOf(f), type, s);
  f->type = type;
}
void ixSetStart(FSM* f, int32_t q, FSMStatus* s) { wrappedOf(f)->cls->setstart(wrappedOf(f), q, s); }
void ixSetFinal(FSM* f, int32_t q, float c, FSMStatus* s) { wrappedOf(f)->cls->setfinal(wrappedOf(f), q, c, s); }
void ixSetStateLabel(FSM* f, int32_t q, int32_t l, FSMStatus* s) {
  wrappedOf(f)->cls->setstatelabel(wrappedOf(f), q, l, s);
}
void ixWrite(std::FILE* file, FSM* f, FSMStatus* s) { wrappedOf(f)->cls->write(file, wrappedOf(f), s); }
int32_t ixNumEpsilons(FSM* f, int32_t q, FSMStatus* s) { return epsilonsOf(f, q, s); }

// Relies on the state's epsilon arcs standing first, as the rearranging routines leave them: the
// count alone then tells where the others begin. With 5 arcs of which 2 are epsilons, aux points
// at the third.
FSMArcIterator ixArcsOpen(FSM* fsm, int32_t state, FSMStatus* status) {
  const FSMArc* arcs = nullptr;
  const int32_t count = ixArcs(fsm, state, &arcs, status);
  const int32_t epsilons = epsilonsOf(fsm, state, status);
  // For a state without arcs first stays null, which the seek routines test before anything else.
  FSMArcIterator it{nullptr, nullptr, nullptr, nullptr, indexOf(fsm)->iterators};
  if (count > 0) {
    it.first = it.next = arcs;
    it.limit = arcs + count;
  }
  // aux marks the end of the leading epsilon arcs.
  it.aux = const_cast<FSMArc*>(arcs + (count > 0 ? epsilons : 0));
  return it;
}

int32_t ixAddStates(FSM* fsm, int32_t count, FSMStatus* status) {
  Index* x = indexOf(fsm);
  const int32_t first = x->wrapped->cls->addstates(x->wrapped, count, status);
  const int32_t n = x->wrapped->cls->numstates(x->wrapped, status);
  if (n > FSMVecCapacity(x->epsilons)) FSMVecExtendOf(x->epsilons, n, status);
  // Only the new entries are marked unknown. If addstates returns 3 and the machine then has 5
  // states, entries 3 and 4 are set to -1; a negative return makes the loop empty.
  for (int32_t i = first < 0 ? n : first; i < n; ++i) x->epsilons[i] = -1;
  return first;
}

// Deleting states also removes the arcs into them, so every kept state's
// epsilon count is recounted on its next request.
void ixDeleteStates(FSM* fsm, const int32_t* states, int32_t count, FSMStatus* status) {
  Index* x = indexOf(fsm);
  x->wrapped->cls->deletestates(x->wrapped, states, count, status);
  // Runs over the whole capacity, so entries past the remaining states are reset as well and
  // cannot show an old count later.
  for (int32_t i = 0; i < FSMVecCapacity(x->epsilons); ++i) x->epsilons[i] = -1;
}

// The wrapped machine takes the arcs in the caller's order first; rearrangeState then restores the
// order the iterators depend on and replaces the cached count.
void ixSetArcs(FSM* fsm, int32_t state, const FSMArc* arcs, int32_t count, FSMStatus* status) {
  FSM* w = wrappedOf(fsm);
  w->cls->setarcs(w, state, arcs, count, status);
  rearrangeState(fsm, state, status);
}

// The wrapped machine and the counts are reached through the index, so they go before it does.
void ixFree(FSM* fsm, FSMStatus* status) {
  Index* x = indexOf(fsm);
  FSMFree(x->wrapped, status);
  FSMVecFree(x->epsilons);
  delete x;
  std::free(fsm);
}

// ---- iterators ----
int32_t seekEps(FSMArcIterator* it, FSMStatus*) {
  // aux equal to first means that there are no leading epsilon arcs.
  if (it->first == nullptr || static_cast<const FSMArc*>(it->aux) == it->first) return 0;
  it->next = it->first;
  return 1;
}

int32_t seekNonEps(FSMArcIterator* it, FSMStatus*) {
  const auto* end = static_cast<const FSMArc*>(it->aux);
  // With aux at the limit, all arcs are epsilons and there is nothing to seek to.
  if (it->first == nullptr || end >= it->limit) return 0;
  it->next = end;
  return 1;
}

// Needs the arcs in ascending order of their labels on Side. It stops at the first arc with the
// label, so stepping on from there meets its duplicates in turn.
template <int32_t Side>
int32_t seekLabel(FSMArcIterator* it, int32_t label, FSMStatus*) {
  if (label == -1 || it->first == nullptr) return 0;
  // Arcs whose labels run one apart (letters, phones) are found by position.
  const int64_t guess = static_cast<int64_t>(label) - labelOn(*it->first, Side);
  // The arc before the guess must differ, or the guess is not the label's first arc. With labels
  // 5, 7, 7 a search for 7 guesses position 2, finds 7 at position 1 too, and leaves it to the
  // binary search. The guess is 64 bits wide so that the subtraction cannot overflow.
  if (guess >= 0 && guess < it->limit - it->first && labelOn(it->first[guess], Side) == label &&
      (guess == 0 || labelOn(it->first[guess - 1], Side) != label)) {
    it->next = it->first + guess;
    return 1;
  }
  const FSMArc* found = std::lower_bound(it->first, it->limit, label,
                                         [](const FSMArc& arc, int32_t l) { return labelOn(arc, Side) < l; });
  if (found == it->limit || labelOn(*found, Side) != label) return 0;
  it->next = found;
  return 1;
}

// ---- rearranging ----
void epsilonFirst(FSMArc* arcs, int32_t count, int32_t side, void*) {
  // Stable, so arcs keep their given order within each part: labels 4, 0, 7, 0 become 0, 0, 4, 7.
  std::stable_partition(arcs, arcs + count, [side](const FSMArc& arc) { return labelOn(arc, side) == 0; });
}

void sorted(FSMArc* arcs, int32_t count, int32_t side, void*) {
  std::sort(arcs, arcs + count, [side](const FSMArc& a, const FSMArc& b) {
    return (side == 0 ? FSMCompareInputFirst(&a, &b) : FSMCompareOutputFirst(&a, &b)) < 0;
  });
}

// Label 0 first, then each other label in the order its last arc stands
// counted from the end of the list; within a label the latest arc first.
void grouped(FSMArc* arcs, int32_t count, int32_t side, void*) {
  // For labels 5, 0, 3, 5, 3 the last 5 is at index 3 and the last 3 at index 4, giving keys 2 and
  // 1, with -1 for label 0. Sorting by key and then by latest index takes arcs 1, 4, 2, 3, 0, so
  // the labels become 0, 3, 3, 5, 5.
  std::vector<std::pair<int32_t, int32_t>> byLabel(static_cast<size_t>(count));  // (label, index)
  for (int32_t i = 0; i < count; ++i) byLabel[static_cast<size_t>(i)] = {labelOn(arcs[i], side), i};
  // Sorting the pairs also puts the indexes of a label in ascending order, so the last pair of a
  // run holds its last arc.
  std::sort(byLabel.begin(), byLabel.end());
  // key of each arc: -1 for label 0, else count - (index of its label's last arc)
  std::vector<std::pair<int32_t, int32_t>> keyed(static_cast<size_t>(count));  // (key, -index)
  for (size_t run = 0; run < byLabel.size();) {
    size_t end = run;
    while (end < byLabel.size() && byLabel[end].first == byLabel[run].first) ++end;
    // An index is at most count - 1, so other labels get keys of at least 1 and stay behind label
    // 0. Two labels never share a last arc, so their keys differ and the groups do not mix.
    const int32_t key = byLabel[run].first == 0 ? -1 : count - byLabel[end - 1].second;
    for (size_t j = run; j < end; ++j) keyed[j] = {key, -byLabel[j].second};
    run = end;
  }
  std::sort(keyed.begin(), keyed.end());
  // The arcs are overwritten in place below, so they are read from a copy.
  const std::vector<FSMArc> original(arcs, arcs + count);
  for (int32_t i = 0; i < count; ++i) arcs[i] = original[static_cast<size_t>(-keyed[static_cast<size_t>(i)].second)];
}

}  // namespace

// Takes ownership of fsm: each failure path frees it, and on success it belongs to the returned
// wrapper. wrapped is only tested for null, which means that the arcs are to be left in the order
// they have.
FSM* make_index(FSM* fsm, const FSMClass* cls, const FSMClass* wrapped, const FSMArcIteratorClass* iterators,
                FSMRearrange rearrange, FSMStatus* status) {
  const bool both = (cls->capabilities & FSMSeeksInput) != 0 && (cls->capabilities & FSMSeeksOutput) != 0;
  auto* x = new (std::nothrow) Index{fsm, nullptr, iterators, rearrange, 0, {}};
  if (x == nullptr) {
    FSMSetError(status, 9, "make_index: Can't allocate index");
    FSMFree(fsm, status);
    return nullptr;
  }
  // Classes that seek on both sides use the input side, which serves for both because they accept
  // only acceptors.
  x->side = (cls->capabilities & FSMSeeksInput) != 0 ? 0 : 1;
  // A state's arcs are kept in one order only, and a transducer's input and output labels could
  // each need a different one.
  if (both && fsm->type == FSMTrans) {
    FSMSetErrorf(status, 7, "make_index: FSM must be an acceptor for class \"%s\"", cls->name);
    delete x;
    FSMFree(fsm, status);
    return nullptr;
  }
  const int32_t n = fsm->cls->numstates(fsm, status);
  const int32_t unknown = -1;
  try {
    // Entries start at -1, so a count is made when it is first asked for; there is room for at
    // least 8 states.
    x->epsilons = FSMVecCreateOf<int32_t>(n > 8 ? n : 8, &unknown, status);
  } catch (...) {
    FSMSetErrorf(status, 7, "make_index: Can't initialize %ld states", static_cast<long>(n));
    delete x;
    FSMFree(fsm, status);
    return nullptr;
  }
  FSM* index = FSMAlloc(x, fsm->type, cls, status);
  if (index == nullptr) {
    FSMVecFree(x->epsilons);
    delete x;
    FSMFree(fsm, status);
    return nullptr;
  }
  // Done last, because rearrangeState reaches the wrapped machine and the counts through the
  // finished wrapper. It also fills in the epsilon count of each state.
  if (wrapped != nullptr)
    for (int32_t s = 0; s < n; ++s) rearrangeState(index, s, status);
  return index;
}

const FSMArcIteratorClass FSMInputIndexedArcsClass = {
    "input indexed arcs", FSMBufferedNext, FSMNoIteratorAction, FSMNoIteratorAction, FSMNoSeekPos, seekEps,
    seekNonEps, seekLabel<0>};
const FSMArcIteratorClass FSMOutputIndexedArcsClass = {
    "output indexed arcs", FSMBufferedNext, FSMNoIteratorAction, FSMNoIteratorAction, FSMNoSeekPos, seekEps,
    seekNonEps, seekLabel<1>};
// Used where arcs are not sorted by label, so seekLabel's binary search would not work; the
// epsilon seeks still do, as they need only the leading epsilons.
const FSMArcIteratorClass FSMUnindexedArcsClass = {
    "unindexed arcs", FSMBufferedNext, FSMNoIteratorAction, FSMNoIteratorAction, FSMNoSeekPos, seekEps,
    seekNonEps, FSMDefaultSeekLabel};

namespace {

enum Sides { input, output, both };
enum Kind { indexedKind, epsilonKind, groupedKind };

// Sets one bit for each listed position: {0, 2} gives 5.
constexpr uint32_t bitsOf(std::initializer_list<int> list) {
  uint32_t word = 0;
  for (int b : list) word |= 1u << b;
  return word;
}

// The capability words as the classes declare them.
constexpr uint32_t capabilitiesFor(Kind kind, Sides sides, bool onConst) {
  // The kind plays no part here, since the classes over the const machine are all of the indexed
  // kind.
  if (onConst) {
    switch (sides) {
      case both: return bitsOf({0, 1, 2, 3, 4, 5, 14, 15, 16, 17, 18, 19, 20, 21, 22, 23, 26});
      case input: return bitsOf({0, 1, 2, 4, 5, 14, 15, 16, 17, 18, 19, 20, 22, 23, 26});
      default: return bitsOf({0, 1, 3, 4, 5, 14, 15, 16, 17, 18, 19, 21, 22, 23, 26});
    }
  }
  // In each group the input word is the both-sided one without bits 3 and 21, and the output word
  // the one without bits 2 and 20. A change to one word has to keep its sides right, because
  // make_index and sidesOf read them back from it.
  if (kind == indexedKind) {
    switch (sides) {
      case both: return bitsOf({0, 1, 2, 3, 4, 6, 7, 8, 9, 10, 11, 12, 14, 15, 16, 17, 18, 19, 20, 21, 22, 23, 25, 26});
      case input: return bitsOf({0, 1, 2, 4, 6, 7, 8, 9, 10, 11, 12, 14, 15, 16, 17, 18, 19, 20, 22, 23, 25, 26});
      default: return bitsOf({0, 1, 3, 4, 6, 7, 8, 9, 10, 11, 12, 14, 15, 16, 17, 18, 19, 21, 22, 23, 25, 26});
    }
  }
  // Epsilon and grouped classes share these words, which differ from the indexed ones only in
  // lacking bit 19.
  switch (sides) {
    case both: return bitsOf({0, 1, 2, 3, 4, 6, 7, 8, 9, 10, 11, 12, 14, 15, 16, 17, 18, 20, 21, 22, 23, 25, 26});
    case input: return bitsOf({0, 1, 2, 4, 6, 7, 8, 9, 10, 11, 12, 14, 15, 16, 17, 18, 20, 22, 23, 25, 26});
    default: return bitsOf({0, 1, 3, 4, 6, 7, 8, 9, 10, 11, 12, 14, 15, 16, 17, 18, 21, 22, 23, 25, 26});
  }
}

// Declared ahead because indexClass takes their addresses, while their definitions come after it.
template <const FSMClass* Self, Kind K, bool OnConst>
FSM* ixCopy(FSM* source, const FSMClass* cls, FSMStatus* status);
template <const FSMClass* Self, Kind K, bool OnConst>
FSM* ixRead(std::FILE* file, const FSMClass* cls, FSMStatus* status);

constexpr FSMRearrange rearrangerFor(Kind kind) {
  return kind == indexedKind ? sorted : kind == epsilonKind ? epsilonFirst : grouped;
}

constexpr const FSMArcIteratorClass* iteratorsFor(Kind kind, Sides sides) {
  // Epsilon and grouped orders do not ascend by label, so a label cannot be found by halving the
  // list.
  if (kind != indexedKind) return &FSMUnindexedArcsClass;
  // Both-sided classes take the input iterators, matching the side make_index chooses for them.
  return sides == output ? &FSMOutputIndexedArcsClass : &FSMInputIndexedArcsClass;
}

// Builds a class table at compile time. Self is the address of the table being defined, handed on
// to copy and read so that they produce machines of that same class.
template <const FSMClass* Self, Kind K, Sides S, bool OnConst>
constexpr FSMClass indexClass(const char* name) {
  FSMClass c = FSMClassWithDefaults(name, capabilitiesFor(K, S, OnConst));
  c.numstates = ixNumStates;
  c.start = ixStart;
  c.final = ixFinal;
  c.statelabel = ixStateLabel;
  c.numarcs = ixNumArcs;
  // Only an indexed side gets the cached count; the other side keeps the default method, since the
  // index counts a single side.
  if (S != output) c.numinputeps = ixNumEpsilons;
  if (S != input) c.numoutputeps = ixNumEpsilons;
  c.arcs = ixArcs;
  c.arcsopen = ixArcsOpen;
  c.free = ixFree;
  c.copy = ixCopy<Self, K, OnConst>;
  c.read = ixRead<Self, K, OnConst>;
  c.write = ixWrite;
  // The const classes get props but none of the changing methods, which stay as the defaults set
  // them.
  if (OnConst) {
    c.props = ixProps;
  } else {
    c.settype = ixSetType;
    c.setstart = ixSetStart;
    c.setfinal = ixSetFinal;
    c.setstatelabel = ixSetStateLabel;
    c.addstates = ixAddStates;
    c.deletestates = ixDeleteStates;
    c.setarcs = ixSetArcs;
  }
  return c;
}

constexpr Sides sidesOf(const FSMClass* cls) {
  const bool in = (cls->capabilities & FSMSeeksInput) != 0, out = (cls->capabilities & FSMSeeksOutput) != 0;
  return in && out ? both : out ? output : input;
}

// Copies into the inner class first and then wraps that copy, so the source itself is never
// rearranged. Passing inner on to make_index asks for the new machine's arcs to be put in order.
template <const FSMClass* Self, Kind K, bool OnConst>
FSM* ixCopy(FSM* source, const FSMClass*, FSMStatus* status) {
  const FSMClass* inner = OnConst ? &FSMProtoConstIndexedClass : &FSMBasicClass;
  FSM* copy = inner->copy(source, inner, status);
  if (copy == nullptr) return nullptr;
  return make_index(copy, Self, inner, iteratorsFor(K, sidesOf(Self)), rearrangerFor(K), status);
}

// ixWrite stores just the wrapped machine, so reading is the inner class's read followed by a new
// wrapper.
template <const FSMClass* Self, Kind K, bool OnConst>
FSM* ixRead(std::FILE* file, const FSMClass*, FSMStatus* status) {
  const FSMClass* inner = OnConst ? &FSMProtoConstIndexedClass : &FSMBasicClass;
  FSM* read = inner->read(file, inner, status);
  if (read == nullptr) return nullptr;
  // The null class leaves the arcs in the order the file has them, and epsilon counts are made on
  // first request.
  return make_index(read, Self, nullptr, iteratorsFor(K, sidesOf(Self)), rearrangerFor(K), status);
}

}  // namespace

// A class's own address can be used in its initializer, as only the address is needed there; its
// capabilities are read later, when a copy or read runs.
constexpr FSMClass FSMIndexedClass = indexClass<&FSMIndexedClass, indexedKind, both, false>("indexed");
constexpr FSMClass FSMInputIndexedClass = indexClass<&FSMInputIndexedClass, indexedKind, input, false>("input indexed");
constexpr FSMClass FSMOutputIndexedClass =
    indexClass<&FSMOutputIndexedClass, indexedKind, output, false>("output indexed");
constexpr FSMClass FSMConstIndexedClass = indexClass<&FSMConstIndexedClass, indexedKind, both, true>("const indexed");
constexpr FSMClass FSMConstInputIndexedClass =
    indexClass<&FSMConstInputIndexedClass, indexedKind, input, true>("const input indexed");
constexpr FSMClass FSMConstOutputIndexedClass =
    indexClass<&FSMConstOutputIndexedClass, indexedKind, output, true>("const output indexed");
constexpr FSMClass FSMEpsilonClass = indexClass<&FSMEpsilonClass, epsilonKind, both, false>("epsilon");
constexpr FSMClass FSMInputEpsilonClass = indexClass<&FSMInputEpsilonClass, epsilonKind, input, false>("input epsilon");
constexpr FSMClass FSMOutputEpsilonClass =
    indexClass<&FSMOutputEpsilonClass, epsilonKind, output, false>("output epsilon");
// The grouped classes differ from the epsilon ones in name and rearranging routine only;
// capabilities and iterators are the same.
constexpr FSMClass FSMGroupedClass = indexClass<&FSMGroupedClass, groupedKind, both, false>("grouped");
constexpr FSMClass FSMInputGroupedClass = indexClass<&FSMInputGroupedClass, groupedKind, input, false>("input grouped");
constexpr FSMClass FSMOutputGroupedClass =
    indexClass<&FSMOutputGroupedClass, groupedKind, output, false>("output grouped");
