// Compaction: fold each arc's labels and cost, and the final costs, into one
// label of a costless acceptor, determinize and minimize it, unfold again.
#include <cmath>
#include <limits>
#include <new>
#include <vector>

#include "fsm/fsmalgorithms.h"
#include "fsm/fsmbasic.h"
#include "fsm/fsmprops.h"
#include "fsm/fsmsearch.h"
#include "fsm/fsmvec.h"

namespace {

// Lets a machine with outputs and costs be reduced as if each distinct arc triple were a single
// symbol. fsmencode numbers the triples through aPairCodes and hands back the table of codes;
// FSMCompact runs the reduction on the codes and maps them back through that table, which it must
// free. A null table means the machine needed no encoding, and decoding is then skipped.
// FSMZeroCosts and FSMHasLabel are separate passes over the states.
constexpr float infinity = std::numeric_limits<float>::infinity();

// 10000 x cost truncated; a value outside 32 bits or not a number maps to
// one fixed value instead of an undefined conversion.
int32_t CostPart(float cost) {
  const double scaled = 10000.0 * static_cast<double>(cost);
  // Feeds the hash only, while SamePair decides equality: costs 0.00001 and 0.00002 both give 0
  // and merely share a probe run. Every NaN must give the same value, since SamePair takes NaNs as
  // equal.
  return std::isfinite(scaled) && std::fabs(scaled) < 2147483647.0 ? static_cast<int32_t>(scaled)
                                                                   : static_cast<int32_t>(0x7FFFFFFF);
}

// Ignores nextstate, so arcs to different states share a code. Without the NaN case a NaN cost
// would never be found again, and each such arc would get a new code.
bool SamePair(const FSMArc& x, const FSMArc& y) {
  return x.ilabel == y.ilabel && x.olabel == y.olabel &&
         (x.cost == y.cost || (std::isnan(x.cost) && std::isnan(y.cost)));
}

// The codes of (input, output, cost) triples, numbered as first met: an
// open-addressed table of code numbers over the code vector, which keeps the
// triples themselves (no record per code).
class aPairCodes {
 public:
  explicit aPairCodes(FSMArc*& codes) : codes(codes), slots(1024, -1) {}

  // The code of Pair, or -1 when it is new (then Next is its place).
  int32_t find(const FSMArc& pair, size_t& at) const {
    // The mask works as a modulus because the size stays a power of two, and the probe ends
    // because add keeps at least half the slots empty.
    for (at = hashOf(pair) & (slots.size() - 1);; at = (at + 1) & (slots.size() - 1)) {
      const int32_t code = slots[at];
      if (code < 0 || SamePair(codes[code], pair)) return code;
    }
  }
  // The slot must come from a find of the same triple with no add in between, as growing moves the
  // slots. codes[code] must be filled in first, because grow hashes it again. With 1024 slots, the
  // 513th code doubles the table.
  void add(int32_t code, size_t at) {
    slots[at] = code;
    if (++used * 2 > slots.size()) grow();
  }

 private:
  static size_t hashOf(const FSMArc& pair) {
    uint64_t h = static_cast<uint32_t>(pair.ilabel);
    h = h * 0x9E3779B97F4A7C15ull + static_cast<uint32_t>(pair.olabel);
    h = h * 0x9E3779B97F4A7C15ull + static_cast<uint32_t>(CostPart(pair.cost));
    return static_cast<size_t>((h * 0x9E3779B97F4A7C15ull) >> 20);
  }
  void grow() {
    std::vector<int32_t> old(slots.size() * 2, -1);
    old.swap(slots);
    for (const int32_t code : old) {
      if (code < 0) continue;
      // The codes stand for distinct triples, so the first empty slot will do and nothing is
      // compared.
      size_t at = hashOf(codes[code]) & (slots.size() - 1);
      while (slots[at] >= 0) at = (at + 1) & (slots.size() - 1);
      slots[at] = code;
    }
  }

  // A reference to the caller's pointer, so that probes still read the right vector after
  // fsmencode has extended it.
  FSMArc*& codes;
  std::vector<int32_t> slots;
  size_t used = 0;
};

}  // namespace

FSM* fsmencode(FSM* fsm, uint32_t properties, FSMArc** table, int32_t* count, FSMStatus* status) {
  *table = nullptr;
  *count = 0;
  if (fsm->type == FSMAccep && FSMTest(fsm, properties, status) == properties) return fsm;
  FSMArc* codes = nullptr;
  try {
    codes = FSMVecCreateOf<FSMArc>(8, nullptr, status);
  } catch (...) {
    FSMSetErrorf(status, 9, "fsmencode: Can't make arc vector[%ld]", 8L);
    return nullptr;
  }
  // Code 0 is kept for the costless empty arc, so it stays label 0 once encoded. An empty arc with
  // cost 2 gets a nonzero code and counts as an ordinary symbol.
  codes[0] = FSMArc{0, 0, 0.0f, 0};
  int32_t next = 1;
  try {
    aPairCodes set(codes);
    size_t at = 0;
    set.find(codes[0], at);
    set.add(0, at);
    const int32_t n = fsm->cls->numstates(fsm, status);
    const int32_t added = fsm->cls->addstates(fsm, 1, status);
    fsm->cls->setfinal(fsm, added, 0.0f, status);
    for (int32_t s = 0; s < n; ++s) {
      const double final = fsm->cls->final(fsm, s, status);
      if (!std::isfinite(final)) continue;
      fsm->cls->setfinal(fsm, s, infinity, status);
      // A final cost of 1.5 becomes an arc -1:-1 with cost 1.5 to the added state, the only final
      // one left. Final costs thus get codes too, and states that differ in them stay apart.
      const FSMArc marker{-1, -1, static_cast<float>(final), added};
      fsm->cls->addarcs(fsm, s, &marker, 1, status);
    }
    std::vector<FSMArc> encoded;
    for (int32_t s = 0; s <= n; ++s) {
      const FSMArc* arcs = nullptr;
      const int32_t k = fsm->cls->arcs(fsm, s, &arcs, status);
      // Works on a copy, because arcs points at a list the machine handed out and setarcs below
      // replaces it.
      encoded.assign(arcs, arcs + k);
      for (FSMArc& arc : encoded) {
        const FSMArc pair{arc.ilabel, arc.olabel, arc.cost, 0};
        int32_t code = set.find(pair, at);
        if (code < 0) {
          code = next++;
          if (code >= FSMVecCapacity(codes)) FSMVecExtendOf(codes, code + 1, status);
          codes[code] = pair;
          set.add(code, at);
        }
        arc = FSMArc{code, code, 0.0f, arc.nextstate};
      }
      if (k > 0) fsm->cls->setarcs(fsm, s, encoded.data(), k, status);
    }
  } catch (const std::bad_alloc&) {
    FSMVecFree(codes);
    FSMSetError(status, 9, "fsmencode: Can't make hash table");
    return nullptr;
  }
  *table = codes;
  *count = next;
  fsm->cls->settype(fsm, FSMAccep, status);
  return fsm;
}

FSM* FSMCompact(FSM* fsm, int32_t mode, FSMStatus* status) {
  FSM* work = mode == 1 ? FSMConvert(fsm, &FSMBasicClass, status) : FSMBasicClass.copy(fsm, &FSMBasicClass, status);
  if (work == nullptr) return nullptr;
  // Kept because fsmencode may turn the machine into an acceptor; the type is put back before arcs
  // with differing labels are stored.
  const int32_t type = work->type;
  FSMArc* table = nullptr;
  int32_t codes = 0;
  if (fsmencode(work, FSMCostless, &table, &codes, status) == nullptr) {
    FSMFree(work, status);
    return nullptr;
  }
  const uint32_t deterministic = FSMDeterministic | FSMNoInputEpsilons;
  if (FSMTest(work, deterministic, status) != deterministic) work = FSMDeterminize(work, 1, status);
  if (work != nullptr) work = FSMMinimize(work, 1, status);
  if (work == nullptr) {
    FSMVecFree(table);
    return nullptr;
  }
  work->cls->settype(work, type, status);
  if (table != nullptr) {
    const int32_t n = work->cls->numstates(work, status);
    int32_t added = -1;
    std::vector<FSMArc> decoded;
    for (int32_t s = 0; s < n; ++s) {
      const FSMArc* arcs = nullptr;
      const int32_t k = work->cls->arcs(work, s, &arcs, status);
      decoded.clear();
      for (int32_t a = 0; a < k; ++a) {
        const FSMArc& entry = table[arcs[a].ilabel];
        // The pair -1:-1 marks a folded final cost, so the machine's own arcs must not carry it.
        if (entry.ilabel == -1 && entry.olabel == -1) {
          const float final = static_cast<float>(work->cls->final(work, s, status));
          // Encoding left the state's final cost infinite, so the first marker sets it and later
          // ones can only lower it: markers of 2 and 0.5 leave 0.5.
          if (entry.cost < final) work->cls->setfinal(work, s, entry.cost, status);
          added = arcs[a].nextstate;
          continue;
        }
        decoded.push_back(FSMArc{entry.ilabel, entry.olabel, entry.cost, arcs[a].nextstate});
      }
      // Stored even when empty, unlike in fsmencode: a state whose only arc was a marker must lose
      // it.
      work->cls->setarcs(work, s, decoded.data(), static_cast<int32_t>(decoded.size()), status);
    }
    FSMVecFree(table);
    // Deleted after the loop, which relies on n and the state numbers staying as they were.
    if (added >= 0) work->cls->deletestates(work, &added, 1, status);
  }
  // Codes that differ only in cost, such as 3:4 with 0.5 and 3:4 with 1, unfold into arcs with
  // equal labels that may lead to the same state.
  FSMMergeDuplicateArcs(work, status);
  return work;
}

FSM* FSMZeroCosts(FSM* fsm, FSMStatus* status) {
  const int32_t n = fsm->cls->numstates(fsm, status);
  std::vector<FSMArc> arcs;
  for (int32_t s = 0; s < n; ++s) {
    // An infinite final cost is left alone, as setting it to 0 would make the state final.
    if (std::isfinite(fsm->cls->final(fsm, s, status))) fsm->cls->setfinal(fsm, s, 0.0f, status);
    const FSMArc* list = nullptr;
    const int32_t k = fsm->cls->arcs(fsm, s, &list, status);
    arcs.assign(list, list + k);
    for (FSMArc& arc : arcs) arc.cost = 0.0f;
    if (k > 0) fsm->cls->setarcs(fsm, s, arcs.data(), k, status);
  }
  return fsm;
}

// Returns 0 as soon as an arc carries the label on the chosen side and 1 when none does, so a
// caller must not read the result as a truth value.
int32_t FSMHasLabel(FSM* fsm, int32_t label, int32_t inputSide, FSMStatus* status) {
  const int32_t n = fsm->cls->numstates(fsm, status);
  for (int32_t s = 0; s < n; ++s) {
    const FSMArc* arcs = nullptr;
    const int32_t k = fsm->cls->arcs(fsm, s, &arcs, status);
    for (int32_t a = 0; a < k; ++a)
      if ((inputSide ? arcs[a].ilabel : arcs[a].olabel) == label) return 0;
  }
  return 1;
}
