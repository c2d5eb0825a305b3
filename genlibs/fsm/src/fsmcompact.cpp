// Compaction: fold each arc's labels and cost, and the final costs, into one
// label of a costless acceptor, determinize and minimize it, unfold again.
#include <cmath>
#include <limits>
#include <vector>

#include "cdt_wrap.h"
#include "fsm/fsmalgorithms.h"
#include "fsm/fsmbasic.h"
#include "fsm/fsmprops.h"
#include "fsm/fsmsearch.h"
#include "fsm/fsmvec.h"

namespace {

constexpr float infinity = std::numeric_limits<float>::infinity();

struct PairItem {
  Dtlink_t link;  // first: the set's link
  int32_t ilabel, olabel;
  float cost;
  int32_t code;
};

// 10000 x cost truncated; a value outside 32 bits or not a number maps to
// one fixed value instead of an undefined conversion.
unsigned hashPair(const void* record) {
  const auto* p = static_cast<const PairItem*>(record);
  const double scaled = 10000.0 * static_cast<double>(p->cost);
  const int32_t costPart = std::isfinite(scaled) && std::fabs(scaled) < 2147483647.0
                               ? static_cast<int32_t>(scaled)
                               : static_cast<int32_t>(0x7FFFFFFF);
  return static_cast<unsigned>(p->ilabel) + static_cast<unsigned>(p->olabel) + static_cast<unsigned>(costPart);
}

int comparePairs(const void* a, const void* b) {
  const auto* x = static_cast<const PairItem*>(a);
  const auto* y = static_cast<const PairItem*>(b);
  if (x->ilabel != y->ilabel) return x->ilabel < y->ilabel ? -1 : 1;
  if (x->olabel != y->olabel) return x->olabel < y->olabel ? -1 : 1;
  if (x->cost == y->cost || (std::isnan(x->cost) && std::isnan(y->cost))) return 0;
  return x->cost < y->cost ? -1 : 1;
}

}  // namespace

FSM* fsmencode(FSM* fsm, uint32_t properties, FSMArc** table, int32_t* count, FSMStatus* status) {
  *table = nullptr;
  *count = 0;
  if (fsm->type == FSMAccep && FSMTest(fsm, properties, status) == properties) return fsm;
  fsmcdt::aRecordDictionary set(sizeof(PairItem), true, comparePairs, hashPair);
  if (!set.isOpen()) {
    FSMSetError(status, 9, "fsmencode: Can't make hash table");
    return nullptr;
  }
  const FSMArc epsilon{0, 0, 0.0f, 0};
  FSMArc* codes = nullptr;
  try {
    codes = FSMVecCreateOf<FSMArc>(8, nullptr, status);
  } catch (...) {
    FSMSetErrorf(status, 9, "fsmencode: Can't make arc vector[%ld]", 8L);
    return nullptr;
  }
  codes[0] = epsilon;
  PairItem epsilonItem{{}, 0, 0, 0.0f, 0};
  if (set.insert(&epsilonItem) == nullptr) {
    FSMVecFree(codes);
    FSMSetError(status, 9, "fsmencode: Can't make hash table");
    return nullptr;
  }
  int32_t next = 1;
  const int32_t n = fsm->cls->numstates(fsm, status);
  const int32_t added = fsm->cls->addstates(fsm, 1, status);
  fsm->cls->setfinal(fsm, added, 0.0f, status);
  for (int32_t s = 0; s < n; ++s) {
    const double final = fsm->cls->final(fsm, s, status);
    if (!std::isfinite(final)) continue;
    fsm->cls->setfinal(fsm, s, infinity, status);
    const FSMArc marker{-1, -1, static_cast<float>(final), added};
    fsm->cls->addarcs(fsm, s, &marker, 1, status);
  }
  std::vector<FSMArc> encoded;
  for (int32_t s = 0; s <= n; ++s) {
    const FSMArc* arcs = nullptr;
    const int32_t k = fsm->cls->arcs(fsm, s, &arcs, status);
    encoded.assign(arcs, arcs + k);
    for (FSMArc& arc : encoded) {
      PairItem key{{}, arc.ilabel, arc.olabel, arc.cost, 0};
      int32_t code;
      if (const auto* found = static_cast<const PairItem*>(set.search(&key))) {
        code = found->code;
      } else {
        code = next++;
        key.code = code;
        if (set.insert(&key) == nullptr) {
          FSMVecFree(codes);
          FSMSetError(status, 9, "fsmencode: Can't make hash table");
          return nullptr;
        }
        if (code >= FSMVecCapacity(codes)) FSMVecExtendOf(codes, code + 1, status);
        codes[code] = FSMArc{arc.ilabel, arc.olabel, arc.cost, 0};
      }
      arc = FSMArc{code, code, 0.0f, arc.nextstate};
    }
    if (k > 0) fsm->cls->setarcs(fsm, s, encoded.data(), k, status);
  }
  *table = codes;
  *count = next;
  fsm->cls->settype(fsm, FSMAccep, status);
  return fsm;
}

FSM* FSMCompact(FSM* fsm, int32_t mode, FSMStatus* status) {
  FSM* work = mode == 1 ? FSMConvert(fsm, &FSMBasicClass, status) : FSMBasicClass.copy(fsm, &FSMBasicClass, status);
  if (work == nullptr) return nullptr;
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
        if (entry.ilabel == -1 && entry.olabel == -1) {
          const float final = static_cast<float>(work->cls->final(work, s, status));
          if (entry.cost < final) work->cls->setfinal(work, s, entry.cost, status);
          added = arcs[a].nextstate;
          continue;
        }
        decoded.push_back(FSMArc{entry.ilabel, entry.olabel, entry.cost, arcs[a].nextstate});
      }
      work->cls->setarcs(work, s, decoded.data(), static_cast<int32_t>(decoded.size()), status);
    }
    FSMVecFree(table);
    if (added >= 0) work->cls->deletestates(work, &added, 1, status);
  }
  FSMMergeDuplicateArcs(work, status);
  return work;
}

FSM* FSMZeroCosts(FSM* fsm, FSMStatus* status) {
  const int32_t n = fsm->cls->numstates(fsm, status);
  std::vector<FSMArc> arcs;
  for (int32_t s = 0; s < n; ++s) {
    if (std::isfinite(fsm->cls->final(fsm, s, status))) fsm->cls->setfinal(fsm, s, 0.0f, status);
    const FSMArc* list = nullptr;
    const int32_t k = fsm->cls->arcs(fsm, s, &list, status);
    arcs.assign(list, list + k);
    for (FSMArc& arc : arcs) arc.cost = 0.0f;
    if (k > 0) fsm->cls->setarcs(fsm, s, arcs.data(), k, status);
  }
  return fsm;
}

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
