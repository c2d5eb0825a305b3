// Determinization of costless acceptors by subset construction.
#include <algorithm>
#include <cmath>
#include <memory>
#include <vector>

#include "cdt_wrap.h"
#include "fsm/fsmalgorithms.h"
#include "fsm/fsmbasic.h"
#include "fsm/fsmprops.h"
#include "fsm/fsmsearch.h"

namespace {

// Builds a deterministic acceptor whose states stand for sets of input states. FSMDeterminize
// checks the input and prepares it, determinize creates the result, and aSubsetConstruction works
// through a queue of subsets: it gathers the arcs leaving a subset, groups them by label, closes
// each group's targets over label-0 arcs, and looks the set up in a dictionary. A set not met
// before gets a new state and joins the queue, so the work ends when no new set turns up. Subsets
// are compared as sorted arrays, which close guarantees.
struct Subset {
  Dtlink_t link;  // first: the hash set's link
  const int32_t* members;
  int32_t length;
  int32_t state;
};

// The order of members affects the value, so equal sets hash alike only because they are sorted.
// For {1, 3}: h starts at 2, becomes 1 ^ 4 = 5, then 3 ^ 10 = 9. Overflow wraps harmlessly in
// unsigned arithmetic.
unsigned hashSubset(const void* record) {
  const auto* s = static_cast<const Subset*>(record);
  unsigned h = static_cast<unsigned>(s->length);
  for (int32_t i = 0; i < s->length; ++i) h = static_cast<unsigned>(s->members[i]) ^ (2 * h);
  return h;
}

// Orders by the first differing member, and a prefix comes before the longer set: {1, 2} is below
// {1, 2, 5}, while {1, 4} is above it.
int compareSubsets(const void* a, const void* b) {
  const auto* x = static_cast<const Subset*>(a);
  const auto* y = static_cast<const Subset*>(b);
  for (int32_t i = 0; i < x->length && i < y->length; ++i)
    if (x->members[i] != y->members[i]) return x->members[i] < y->members[i] ? -1 : 1;
  return x->length == y->length ? 0 : x->length < y->length ? -1 : 1;
}

// Member arrays live in large chunks.
class aMemberStore {
 public:
  explicit aMemberStore(int32_t states) : chunkSize(std::max<int32_t>(1000, states)) {}
  const int32_t* keep(const std::vector<int32_t>& members) {
    const auto length = static_cast<int32_t>(members.size());
    // A chunk is never resized, so pointers handed out stay valid as long as the store. With 1000
    // places and 990 used, a set of 20 opens a new chunk and the last 10 places stay empty.
    if (chunks.empty() || used + length > chunkSize) {
      chunks.push_back(std::make_unique<int32_t[]>(static_cast<size_t>(std::max(chunkSize, length))));
      used = 0;
    }
    int32_t* at = chunks.back().get() + used;
    std::copy(members.begin(), members.end(), at);
    used += length;
    return at;
  }

 private:
  int32_t chunkSize;
  int32_t used = 0;
  std::vector<std::unique_ptr<int32_t[]>> chunks;
};

class aSubsetConstruction {
 public:
  aSubsetConstruction(FSM* fsm, FSM* result, FSMStatus* status)
      : fsm(fsm), result(result), status(status), store(fsm->cls->numstates(fsm, status)),
        subsets(sizeof(Subset), true, compareSubsets, hashSubset) {}

  bool run() {
    if (!subsets.isOpen()) {
      FSMSetError(status, 9, "determinize: Can't initialize");
      return false;
    }
    std::vector<int32_t> members = {fsm->cls->start(fsm, status)};
    close(members);
    if (findOrAdd(members) < 0) return false;
    std::vector<FSMArc> moves, out;
    for (size_t next = 0; next < queue.size(); ++next) {
      // A copy, because findOrAdd appends to the queue and may move its elements while this subset
      // is still being read.
      const Subset current = queue[next];
      moves.clear();
      for (int32_t i = 0; i < current.length; ++i) {
        const FSMArc* arcs = nullptr;
        const int32_t count = fsm->cls->arcs(fsm, current.members[i], &arcs, status);
        for (int32_t a = 0; a < count; ++a)
          if (arcs[a].ilabel != 0 && std::isfinite(arcs[a].cost)) moves.push_back(arcs[a]);
      }
      // Sorting brings equal labels together and, within a label, equal targets. Arcs 5 to 3, 7 to
      // 2, 5 to 1 and 5 to 3 become the groups {1, 3} for label 5 and {2} for label 7; the repeat
      // of 3 is caught by comparing with the last member alone.
      std::sort(moves.begin(), moves.end(), [](const FSMArc& a, const FSMArc& b) {
        return a.ilabel != b.ilabel ? a.ilabel < b.ilabel : a.nextstate < b.nextstate;
      });
      out.clear();
      for (size_t g = 0; g < moves.size();) {
        size_t end = g;
        members.clear();
        while (end < moves.size() && moves[end].ilabel == moves[g].ilabel) {
          if (members.empty() || members.back() != moves[end].nextstate) members.push_back(moves[end].nextstate);
          ++end;
        }
        close(members);
        const int32_t target = findOrAdd(members);
        if (target < 0) return false;
        // One arc for each label, at cost 0 and in rising label order, is what makes the result
        // deterministic.
        out.push_back(FSMArc{moves[g].ilabel, moves[g].ilabel, 0.0f, target});
        g = end;
      }
      if (!out.empty()) result->cls->setarcs(result, current.state, out.data(), static_cast<int32_t>(out.size()), status);
    }
    return true;
  }

 private:
  // Adds the targets of label-0 arcs until none is new; sorted.
  void close(std::vector<int32_t>& members) {
    marked.resize(static_cast<size_t>(fsm->cls->numstates(fsm, status)), 0);
    for (int32_t m : members) marked[static_cast<size_t>(m)] = 1;
    // members serves as the work list too: states appended in the loop are visited by it later, so
    // chains of label-0 arcs are followed to their end. An index is used because appending may
    // move the vector.
    for (size_t i = 0; i < members.size(); ++i) {
      const FSMArc* arcs = nullptr;
      const int32_t count = fsm->cls->arcs(fsm, members[i], &arcs, status);
      for (int32_t a = 0; a < count; ++a)
        if (arcs[a].ilabel == 0 && std::isfinite(arcs[a].cost) && !marked[static_cast<size_t>(arcs[a].nextstate)]) {
          marked[static_cast<size_t>(arcs[a].nextstate)] = 1;
          members.push_back(arcs[a].nextstate);
        }
    }
    // Clears just the entries that were set, so marked is all zero for the next call without a
    // sweep over every state of the machine.
    for (int32_t m : members) marked[static_cast<size_t>(m)] = 0;
    std::sort(members.begin(), members.end());
  }

  // Returns the state standing for the set, creating it if needed, or -1 when the dictionary can't
  // take it. members must be closed and sorted.
  int32_t findOrAdd(const std::vector<int32_t>& members) {
    Subset key{{}, members.data(), static_cast<int32_t>(members.size()), -1};
    if (auto* found = static_cast<Subset*>(subsets.search(&key))) return found->state;
    // The search could use the caller's vector, but run reuses that vector for the next group, so
    // a key that stays needs an array of its own.
    key.members = store.keep(members);
    key.state = result->cls->addstates(result, 1, status);
    int32_t label = 0;
    bool final = false;
    for (size_t i = 0; i < members.size(); ++i) {
      const int32_t l = fsm->cls->statelabel(fsm, members[i], status);
      // The new state takes the smallest label among its members, so labels 4, 2 and 9 give 2, and
      // it is final as soon as one member is.
      if (i == 0 || l < label) label = l;
      final = final || std::isfinite(fsm->cls->final(fsm, members[i], status));
    }
    result->cls->setstatelabel(result, key.state, label, status);
    if (final) result->cls->setfinal(result, key.state, 0.0f, status);
    if (subsets.insert(&key) == nullptr) {
      FSMSetError(status, 9, "determinize: Can't add subset");
      return -1;
    }
    queue.push_back(key);
    return key.state;
  }

  FSM* fsm;
  FSM* result;
  FSMStatus* status;
  aMemberStore store;
  fsmcdt::aRecordDictionary subsets;
  std::vector<Subset> queue;
  std::vector<char> marked;  // members of the subset being closed
};

}  // namespace

FSM* determinize(FSM* fsm, FSMStatus* status) {
  FSM* result = FSMNew(FSMAccep, &FSMBasicClass, status);
  // A machine with no states or no start gives the empty result rather than an error; null here
  // means that the result could not be created.
  if (result == nullptr || fsm->cls->numstates(fsm, status) == 0 || fsm->cls->start(fsm, status) < 0) return result;
  aSubsetConstruction construction(fsm, result, status);
  if (!construction.run()) {
    FSMFree(result, status);
    return nullptr;
  }
  return result;
}

FSM* FSMDeterminize(FSM* fsm, int32_t mode, FSMStatus* status) {
  if (fsm->type != FSMAccep) {
    FSMSetError(status, 7, "FSM must be an acceptor -- FSMDeterminize");
    return nullptr;
  }
  // The construction passes over arcs of infinite cost and repeats of an
  // arc itself, so a basic machine is read as it is rather than copied and
  // merged first.
  if (mode != 1 && fsm->cls == &FSMBasicClass) {
    if (FSMTest(fsm, FSMCostless, status) == 0) {
      FSMSetError(status, 7, "FSM must be costless -- FSMDeterminize");
      return nullptr;
    }
    FSM* result = determinize(fsm, status);
    if (result != nullptr) FSMMergeDuplicateArcs(result, status);
    return result;
  }
  // work gets rewritten by the merge below, so outside mode 1 it is a separate copy. It is freed
  // once the result has been built, whether or not that succeeded.
  FSM* work = mode == 1 ? FSMConvert(fsm, &FSMBasicClass, status) : FSMBasicClass.copy(fsm, &FSMBasicClass, status);
  if (work == nullptr) return nullptr;
  if (FSMTest(work, FSMCostless, status) == 0) {
    FSMSetError(status, 7, "FSM must be costless -- FSMDeterminize");
    if (mode != 1) FSMFree(work, status);
    return nullptr;
  }
  FSMMergeDuplicateArcs(work, status);
  FSM* result = determinize(work, status);
  FSMFree(work, status);
  if (result != nullptr) FSMMergeDuplicateArcs(result, status);
  return result;
}

// Sorts each state's arcs, folds those that compare equal into one with the lowest cost, and drops
// arcs of infinite cost. Two equal arcs at 2.0 and 0.5 leave one at 0.5. A state whose arcs are
// all infinite ends up with none.
void FSMMergeDuplicateArcs(FSM* fsm, FSMStatus* status) {
  std::vector<FSMArc> kept;
  const int32_t n = fsm->cls->numstates(fsm, status);
  const auto before = [](const FSMArc& a, const FSMArc& b) { return FSMCompareInputFirst(&a, &b) < 0; };
  for (int32_t s = 0; s < n; ++s) {
    const FSMArc* arcs = nullptr;
    const int32_t count = fsm->cls->arcs(fsm, s, &arcs, status);
    if (count == 0) continue;
    kept.assign(arcs, arcs + count);
    const bool sorted = std::is_sorted(kept.begin(), kept.end(), before);
    if (!sorted) std::sort(kept.begin(), kept.end(), before);
    size_t out = 0;
    for (size_t i = 0; i < kept.size(); ++i) {
      if (out > 0 && FSMCompareInputFirst(&kept[out - 1], &kept[i]) == 0) {
        kept[out - 1].cost = std::min(kept[out - 1].cost, kept[i].cost);
      } else if (std::isfinite(kept[i].cost)) {
        // Compacts in place: out never runs ahead of i, so no arc is overwritten before it has
        // been read.
        kept[out++] = kept[i];
      }
    }
    // Arcs already in order and distinct stay in their own array (a basic
    // state's set again from it, which only trims its spare room); others are
    // stored anew in an array of exactly their number, not one doubled for them.
    if (sorted && out == kept.size()) {
      if (fsm->cls == &FSMBasicClass) fsm->cls->setarcs(fsm, s, arcs, count, status);
      continue;
    }
    fsm->cls->setarcs(fsm, s, nullptr, 0, status);
    if (out > 0) fsm->cls->setarcs(fsm, s, kept.data(), static_cast<int32_t>(out), status);
  }
}
