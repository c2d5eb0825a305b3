// Best path: Dijkstra's search until no queued state can beat the best
// complete path, then the chain of the cheapest final state as a new
// single-path machine. Among states of equal cost the one found first is
// expanded first, and a state keeps the first predecessor that reached its
// cost: the path returned among equally cheap ones depends on the machine
// alone.
#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <new>
#include <vector>

#include "fsm/fsmalgorithms.h"
#include "fsm/fsmbasic.h"
#include "fsm/fsmprops.h"

namespace {

constexpr float infinity = std::numeric_limits<float>::infinity();

// What the search knows of a state. All zero: not found yet.
struct aMark {
  float cost;
  int32_t found;  // the order in which the state was found, from 1; negated once expanded
  int32_t from;   // the predecessor on the best path known
  int32_t arc;    // the index of the arc from it
};

// The marks of states by number, cleared a chunk at a time on first use:
// a search that stops early touches little of a large machine's array,
// and the array's memory can come warm from the allocator.
class aMarks {
 public:
  aMarks() = default;
  ~aMarks() {
    std::free(marks);
    std::free(cleared);
  }
  aMarks(const aMarks&) = delete;
  aMarks& operator=(const aMarks&) = delete;

  int64_t capacity() const { return count; }
  // Room for states below Count; false when memory runs out.
  bool reserve(int32_t Count) {
    if (Count <= count) return true;
    int64_t size = std::max<int64_t>(Count, count * 2);
    size = (size + chunk - 1) / chunk * chunk;
    const size_t words = static_cast<size_t>((size / chunk + 63) / 64);
    auto* grown = static_cast<aMark*>(std::malloc(static_cast<size_t>(size) * sizeof(aMark)));
    auto* bits = static_cast<uint64_t*>(std::calloc(words, sizeof(uint64_t)));
    if (grown == nullptr || bits == nullptr) {
      std::free(grown);
      std::free(bits);
      return false;
    }
    if (marks != nullptr) {
      std::memcpy(grown, marks, static_cast<size_t>(count) * sizeof(aMark));
      std::memcpy(bits, cleared, static_cast<size_t>((count / chunk + 63) / 64) * sizeof(uint64_t));
    }
    std::free(marks);
    std::free(cleared);
    marks = grown;
    cleared = bits;
    count = size;
    return true;
  }
  // A state's mark (below the capacity), all zero if it was never found.
  aMark& operator[](int32_t state) {
    const auto c = static_cast<uint32_t>(state) / chunk;
    if ((cleared[c / 64] >> (c % 64) & 1) == 0) {
      std::memset(marks + size_t{c} * chunk, 0, chunk * sizeof(aMark));
      cleared[c / 64] |= uint64_t{1} << (c % 64);
    }
    return marks[state];
  }
  // The mark of a state already found.
  const aMark& found(int32_t state) const { return marks[state]; }
  // Whether a state was expanded, without clearing its chunk.
  bool expanded(int32_t state) const {
    if (state >= count) return false;
    const auto c = static_cast<uint32_t>(state) / chunk;
    return (cleared[c / 64] >> (c % 64) & 1) != 0 && marks[state].found < 0;
  }

 private:
  static constexpr int32_t chunk = 256;  // marks: 4 KB
  aMark* marks = nullptr;
  uint64_t* cleared = nullptr;  // a bit per chunk
  int64_t count = 0;
};

// A queued state with the cost and order it was queued at; stale once the
// state is expanded or reached more cheaply (it is then queued again).
struct anEntry {
  float cost;
  int32_t found;
  int32_t state;
};

// The bits of a cost that is not negative order as the cost (and it is
// never -0: the start costs +0, and +0 + -0 is +0).
uint32_t bitsOf(float cost) {
  uint32_t bits = 0;
  std::memcpy(&bits, &cost, sizeof bits);
  return bits;
}

bool before(const anEntry& x, const anEntry& y) { return x.cost < y.cost || (x.cost == y.cost && x.found < y.found); }

// The search queue, in the order of cost and then of finding. A state
// queued when first found comes after every state found before it, so
// those entries go to a radix heap on the cost alone that keeps entries of
// equal cost in the order they came: buckets by the highest bit in which
// the cost differs from the last taken, an entry moving only a few times
// and never by comparisons. The rest (states reached again more cheaply,
// or below the last cost taken) go to a binary heap. Stale entries are
// dropped when they come first.
class aQueue {
 public:
  void push(const anEntry& entry, bool justFound) {
    const uint32_t bits = bitsOf(entry.cost);
    if (justFound && bits >= last) {
      const int bucket = bucketOf(bits);
      buckets[bucket].push_back(entry);
      filled |= 1u << bucket;
      return;
    }
    others.push_back(entry);
    std::push_heap(others.begin(), others.end(), later);
  }
  // The first live entry, or null.
  const anEntry* first(const aMarks& marks) {
    for (;;) {
      while (!others.empty() && stale(others.front(), marks)) popOther();
      while (head < buckets[0].size() && stale(buckets[0][head], marks)) ++head;
      if (head == buckets[0].size()) {
        buckets[0].clear();
        head = 0;
        filled &= ~1u;
        if (filled != 0) {
          refill(__builtin_ctz(filled));
          continue;
        }
        return others.empty() ? nullptr : &others.front();
      }
      const anEntry* radix = &buckets[0][head];
      return others.empty() || before(*radix, others.front()) ? radix : &others.front();
    }
  }
  // Removes the entry first() returned.
  void removeFirst(const anEntry* entry) {
    if (head < buckets[0].size() && entry == &buckets[0][head])
      ++head;
    else
      popOther();
  }

 private:
  static bool stale(const anEntry& entry, const aMarks& marks) {
    const aMark& mark = marks.found(entry.state);
    return mark.found < 0 || mark.cost != entry.cost;
  }
  static bool later(const anEntry& x, const anEntry& y) { return before(y, x); }
  void popOther() {
    std::pop_heap(others.begin(), others.end(), later);
    others.pop_back();
  }
  int bucketOf(uint32_t bits) const { return bits == last ? 0 : 32 - __builtin_clz(bits ^ last); }
  // Takes the least cost of a bucket as the last and spreads the bucket's
  // entries, in their order, over the buckets below it (stale ones too:
  // looking them up would cost more than carrying them).
  void refill(int from) {
    std::vector<anEntry>& source = buckets[from];
    uint32_t least = bitsOf(source.front().cost);
    for (const anEntry& entry : source) least = std::min(least, bitsOf(entry.cost));
    filled &= ~(1u << from);
    last = least;
    for (const anEntry& entry : source) {
      const int bucket = bucketOf(bitsOf(entry.cost));
      buckets[bucket].push_back(entry);
      filled |= 1u << bucket;
    }
    source.clear();
  }

  // Bucket 0 holds the entries of the last cost taken, from head on; bucket
  // b, the costs whose highest bit differing from it is bit b - 1 (a cost's
  // bits stay below bit 31).
  std::vector<anEntry> buckets[32];
  size_t head = 0;
  uint32_t filled = 0;  // bit b: bucket b may hold entries
  uint32_t last = 0;
  std::vector<anEntry> others;
};

class aSearch {
 public:
  explicit aSearch(FSMStatus* status) : status(status) {}
  ~aSearch() = default;
  aSearch(const aSearch&) = delete;
  aSearch& operator=(const aSearch&) = delete;

  bool reserve(int32_t count) { return marks.reserve(count) || fail("FSMBestPath: Can't create search node"); }

  const aMark& mark(int32_t state) const { return marks.found(state); }

  // Whether a state the search did not expand has a negative cost.
  bool restIsNegative(FSM* fsm) {
    const int32_t n = fsm->cls->numstates(fsm, status);
    for (int32_t s = 0; s < n; ++s) {
      if (marks.expanded(s)) continue;
      const double final = fsm->cls->final(fsm, s, status);
      if (final < 0 || std::isnan(final)) return true;
      const FSMArc* arcs = nullptr;
      const int32_t count = fsm->cls->arcs(fsm, s, &arcs, status);
      for (int32_t a = 0; a < count; ++a)
        if (!(arcs[a].cost >= 0)) return true;
    }
    return false;
  }

  bool negative = false;

  // The cheapest final state, or -1. With CheckCosts a negative (or not a
  // number) cost met stops the search and sets negative.
  int32_t run(FSM* fsm, int32_t start, bool CheckCosts, bool& ok) {
    ok = false;
    if (!reserve(start + 1)) return -1;
    int32_t found = 1;
    marks[start] = aMark{0.0f, found, -1, -1};
    if (!enqueue({0.0f, found, start}, true)) return -1;
    int32_t best = -1;
    float bestTotal = infinity;
    while (const anEntry* first = queue.first(marks)) {
      // Costs only grow along a path, so once the cheapest queued state costs
      // as much as the best complete path, nothing left can beat that path
      // or change a state on it.
      if (!(first->cost < bestTotal)) break;
      const int32_t state = first->state;
      const float reached = first->cost;
      queue.removeFirst(first);
      marks[state].found = -marks[state].found;
      const double final = fsm->cls->final(fsm, state, status);
      if (CheckCosts && (final < 0 || std::isnan(final))) {
        negative = true;
        ok = true;
        return -1;
      }
      if (std::isfinite(final)) {
        const float total = static_cast<float>(final) + reached;
        if (total < bestTotal) {
          bestTotal = total;
          best = state;
        }
      }
      const FSMArc* arcs = nullptr;
      const int32_t count = fsm->cls->arcs(fsm, state, &arcs, status);
      for (int32_t a = 0; a < count; ++a) {
        const FSMArc& arc = arcs[a];
        if (CheckCosts && !(arc.cost >= 0)) {
          negative = true;
          ok = true;
          return -1;
        }
        const float cost = arc.cost + reached;
        if (arc.nextstate >= marks.capacity() && !reserve(arc.nextstate + 1)) return -1;
        aMark& next = marks[arc.nextstate];
        const bool justFound = next.found == 0;
        if (justFound) next = aMark{infinity, ++found, -1, -1};
        if (!(next.cost > cost)) continue;
        if (next.found < 0) next.found = -next.found;  // expanded too early: queued again
        next.cost = cost;
        next.from = state;
        next.arc = a;
        if (!enqueue({cost, next.found, arc.nextstate}, justFound)) return -1;
      }
    }
    ok = true;
    return best;
  }

 private:
  bool enqueue(const anEntry& entry, bool justFound) {
    try {
      queue.push(entry, justFound);
    } catch (const std::bad_alloc&) {
      return fail("FSMBestPath: Can't queue search node");
    }
    return true;
  }

  bool fail(const char* text) {
    FSMSetError(status, 9, text);
    return false;
  }

  FSMStatus* status;
  aQueue queue;
  aMarks marks;
};

}  // namespace

FSM* FSMBestPath(FSM* fsm, FSMStatus* status) {
  const int32_t start = fsm->cls->start(fsm, status);
  if (start < 0) return FSMNew(fsm->type, &FSMBasicClass, status);
  // With a state count the costs are checked as the search reads them, and
  // after it in the states it did not expand: one pass over the arcs, not two.
  const bool checkDuringSearch = FSMClassCapabilities(fsm->cls, FSMHasNumStates) != 0;
  if (!checkDuringSearch && FSMTest(fsm, FSMNonNegative, status) == 0) {
    FSMSetError(status, 6, "FSM must be non-negative -- FSMBestPath");
    return nullptr;
  }
  aSearch search(status);
  if (checkDuringSearch && !search.reserve(fsm->cls->numstates(fsm, status))) return nullptr;
  bool ok = false;
  const int32_t best = search.run(fsm, start, checkDuringSearch, ok);
  if (!ok) return nullptr;
  if (checkDuringSearch && (search.negative || search.restIsNegative(fsm))) {
    FSMSetError(status, 6, "FSM must be non-negative -- FSMBestPath");
    return nullptr;
  }
  FSM* result = FSMNew(fsm->type, &FSMBasicClass, status);
  if (result == nullptr || best < 0) return result;
  int32_t n = 0;
  for (int32_t state = best; state >= 0; state = search.mark(state).from) ++n;
  result->cls->addstates(result, n, status);
  int32_t k = n - 1;
  result->cls->setfinal(result, k, static_cast<float>(fsm->cls->final(fsm, best, status)), status);
  for (int32_t state = best; state >= 0; --k) {
    const aMark& mark = search.mark(state);
    result->cls->setstatelabel(result, k, fsm->cls->statelabel(fsm, state, status), status);
    if (k > 0) {
      const FSMArc* arcs = nullptr;
      fsm->cls->arcs(fsm, mark.from, &arcs, status);
      const FSMArc& arc = arcs[mark.arc];
      const FSMArc step{arc.ilabel, arc.olabel, arc.cost, k};
      result->cls->addarcs(result, k - 1, &step, 1, status);
    }
    state = mark.from;
  }
  return result;
}
