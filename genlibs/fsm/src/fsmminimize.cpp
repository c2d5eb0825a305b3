// Minimization of costless deterministic acceptors: partition refinement
// (Hopcroft, queueing the smaller part) on the reversed machine, or for an
// acyclic one a merge of equal states height by height.
#include <algorithm>
#include <cmath>
#include <vector>

#include "fsm/fsmalgorithms.h"
#include "fsm/fsmbasic.h"
#include "fsm/fsmprops.h"
#include "fsm/fsmsearch.h"

namespace {

// Stores Arcs as State's arcs in an array of exactly their number (setting
// them over a full array of the same size would double it).
void storeArcs(FSM* fsm, int32_t state, const std::vector<FSMArc>& arcs, FSMStatus* status) {
  fsm->cls->setarcs(fsm, state, nullptr, 0, status);
  if (!arcs.empty()) fsm->cls->setarcs(fsm, state, arcs.data(), static_cast<int32_t>(arcs.size()), status);
}

// Rewrites the arcs of the states that stand for themselves and the start
// through the map; deletes states mapped to -1. States mapped to another
// state are left as they are, unreachable, for trimming.
void mergeByMap(FSM* fsm, const std::vector<int32_t>& map, FSMStatus* status) {
  const auto n = static_cast<int32_t>(map.size());
  std::vector<FSMArc> kept;
  for (int32_t s = 0; s < n; ++s) {
    if (map[static_cast<size_t>(s)] != s) continue;
    const FSMArc* arcs = nullptr;
    const int32_t count = fsm->cls->arcs(fsm, s, &arcs, status);
    kept.clear();
    bool changed = false;
    for (int32_t a = 0; a < count; ++a) {
      const int32_t to = map[static_cast<size_t>(arcs[a].nextstate)];
      changed = changed || to != arcs[a].nextstate;
      if (to < 0) continue;
      kept.push_back(arcs[a]);
      kept.back().nextstate = to;
    }
    if (changed) storeArcs(fsm, s, kept, status);
  }
  const int32_t start = fsm->cls->start(fsm, status);
  if (start >= 0 && start < n) fsm->cls->setstart(fsm, map[static_cast<size_t>(start)], status);
  std::vector<int32_t> gone;
  for (int32_t s = 0; s < n; ++s)
    if (map[static_cast<size_t>(s)] < 0) gone.push_back(s);
  if (!gone.empty()) fsm->cls->deletestates(fsm, gone.data(), static_cast<int32_t>(gone.size()), status);
}

// The coarsest partition of a deterministic acceptor's states that respects
// finality and transitions; block of each state.
std::vector<int32_t> refine(FSM* fsm, int32_t n, FSMStatus* status) {
  // Reversed arcs, by label: (label, target) -> sources.
  struct Back {
    int32_t label, to, from;
  };
  std::vector<Back> back;
  for (int32_t s = 0; s < n; ++s) {
    const FSMArc* arcs = nullptr;
    const int32_t count = fsm->cls->arcs(fsm, s, &arcs, status);
    for (int32_t a = 0; a < count; ++a) back.push_back({arcs[a].ilabel, arcs[a].nextstate, s});
  }
  std::sort(back.begin(), back.end(),
            [](const Back& x, const Back& y) { return x.to != y.to ? x.to < y.to : x.label < y.label; });
  std::vector<size_t> firstBack(static_cast<size_t>(n) + 1, back.size());
  for (size_t i = back.size(); i-- > 0;) firstBack[static_cast<size_t>(back[i].to)] = i;
  for (int32_t s = n - 1; s >= 0; --s)
    if (firstBack[static_cast<size_t>(s)] > firstBack[static_cast<size_t>(s) + 1])
      firstBack[static_cast<size_t>(s)] = firstBack[static_cast<size_t>(s) + 1];

  // Initial partition by finality, number of arcs and the label of each
  // arc: states of one block then have the same labels, which Hopcroft's
  // rule needs on a machine without a sink state.
  std::vector<std::vector<int32_t>> keys(static_cast<size_t>(n));
  for (int32_t s = 0; s < n; ++s) {
    std::vector<int32_t>& key = keys[static_cast<size_t>(s)];
    key.push_back(std::isfinite(fsm->cls->final(fsm, s, status)) ? 1 : 0);
    const FSMArc* arcs = nullptr;
    const int32_t count = fsm->cls->arcs(fsm, s, &arcs, status);
    key.push_back(count);
    for (int32_t a = 0; a < count; ++a) key.push_back(arcs[a].ilabel);
  }
  std::vector<int32_t> order(static_cast<size_t>(n));
  for (int32_t s = 0; s < n; ++s) order[static_cast<size_t>(s)] = s;
  std::stable_sort(order.begin(), order.end(),
                   [&](int32_t x, int32_t y) { return keys[static_cast<size_t>(x)] < keys[static_cast<size_t>(y)]; });
  std::vector<int32_t> block(static_cast<size_t>(n));
  std::vector<std::vector<int32_t>> members;
  for (size_t i = 0; i < order.size(); ++i) {
    if (i == 0 || keys[static_cast<size_t>(order[i])] != keys[static_cast<size_t>(order[i - 1])]) members.emplace_back();
    members.back().push_back(order[i]);
    block[static_cast<size_t>(order[i])] = static_cast<int32_t>(members.size()) - 1;
  }
  std::vector<int32_t> work;
  std::vector<char> inWork(members.size(), 1);
  for (size_t b = 0; b < members.size(); ++b) work.push_back(static_cast<int32_t>(b));
  std::vector<std::pair<int32_t, int32_t>> preds;  // (label, source)
  std::vector<int32_t> marks, touched;
  std::vector<char> marked(static_cast<size_t>(n), 0);
  while (!work.empty()) {
    const int32_t splitter = work.back();
    work.pop_back();
    inWork[static_cast<size_t>(splitter)] = 0;
    preds.clear();
    for (int32_t t : members[static_cast<size_t>(splitter)])
      for (size_t i = firstBack[static_cast<size_t>(t)]; i < firstBack[static_cast<size_t>(t) + 1]; ++i)
        preds.emplace_back(back[i].label, back[i].from);
    std::sort(preds.begin(), preds.end());
    for (size_t g = 0; g < preds.size();) {
      size_t end = g;
      touched.clear();
      marks.clear();
      while (end < preds.size() && preds[end].first == preds[g].first) {
        const int32_t s = preds[end++].second;
        if (marked[static_cast<size_t>(s)]) continue;
        marked[static_cast<size_t>(s)] = 1;
        marks.push_back(s);
      }
      // Split every block that holds marked and unmarked states.
      std::sort(marks.begin(), marks.end(), [&](int32_t x, int32_t y) {
        return block[static_cast<size_t>(x)] < block[static_cast<size_t>(y)];
      });
      for (size_t m = 0; m < marks.size();) {
        const int32_t b = block[static_cast<size_t>(marks[m])];
        size_t e = m;
        while (e < marks.size() && block[static_cast<size_t>(marks[e])] == b) ++e;
        std::vector<int32_t>& old = members[static_cast<size_t>(b)];
        if (e - m < old.size()) {
          const auto fresh = static_cast<int32_t>(members.size());
          std::vector<int32_t> split(marks.begin() + static_cast<long>(m), marks.begin() + static_cast<long>(e));
          old.erase(std::remove_if(old.begin(), old.end(), [&](int32_t s) { return marked[static_cast<size_t>(s)]; }),
                    old.end());
          for (int32_t s : split) block[static_cast<size_t>(s)] = fresh;
          const size_t splitSize = split.size();
          members.push_back(std::move(split));
          inWork.push_back(0);
          // Hopcroft: the new part always when the old one waits, else the smaller.
          const int32_t queued =
              inWork[static_cast<size_t>(b)] || splitSize <= members[static_cast<size_t>(b)].size() ? fresh : b;
          if (!inWork[static_cast<size_t>(queued)]) {
            inWork[static_cast<size_t>(queued)] = 1;
            work.push_back(queued);
          }
        }
        m = e;
      }
      for (int32_t s : marks) marked[static_cast<size_t>(s)] = 0;
      g = end;
    }
  }
  return block;
}

// Merges the states of each block (-1: states to delete) into its first
// member, which takes the least state label of the block.
FSM* mergeBlocks(FSM* fsm, const std::vector<int32_t>& block, FSMStatus* status) {
  const auto n = static_cast<int32_t>(block.size());
  std::vector<int32_t> representative(static_cast<size_t>(n), -1), map(static_cast<size_t>(n));
  // State 0 keeps its number; the first member met represents each block.
  for (int32_t s = 0; s < n; ++s) {
    const int32_t b = block[static_cast<size_t>(s)];
    if (b < 0) {
      map[static_cast<size_t>(s)] = -1;
      continue;
    }
    int32_t& rep = representative[static_cast<size_t>(b)];
    if (rep < 0) rep = s;
    map[static_cast<size_t>(s)] = rep;
    const int32_t label = fsm->cls->statelabel(fsm, s, status);
    if (label < fsm->cls->statelabel(fsm, rep, status)) fsm->cls->setstatelabel(fsm, rep, label, status);
  }
  mergeByMap(fsm, map, status);
  return fsm;
}

// Heights of the states reached from Start: the most arcs from the state to
// a final state, -1 for a state that reaches none. False on a cycle.
bool heightsOf(FSM* fsm, int32_t start, std::vector<int32_t>& height, FSMStatus* status) {
  constexpr int32_t unseen = -3, open = -2;
  struct Frame {
    int32_t state, next, height;
  };
  std::vector<Frame> stack;
  const auto enter = [&](int32_t s) {
    height[static_cast<size_t>(s)] = open;
    stack.push_back({s, 0, std::isfinite(fsm->cls->final(fsm, s, status)) ? 0 : -1});
  };
  std::fill(height.begin(), height.end(), unseen);
  enter(start);
  while (!stack.empty()) {
    Frame& top = stack.back();
    const FSMArc* arcs = nullptr;
    const int32_t count = fsm->cls->arcs(fsm, top.state, &arcs, status);
    if (top.next == count) {
      const Frame done = top;
      stack.pop_back();
      height[static_cast<size_t>(done.state)] = done.height;
      if (!stack.empty() && done.height >= 0) stack.back().height = std::max(stack.back().height, done.height + 1);
      continue;
    }
    const int32_t to = arcs[top.next++].nextstate;
    const int32_t h = height[static_cast<size_t>(to)];
    if (h == open) return false;
    if (h == unseen)
      enter(to);
    else if (h >= 0)
      top.height = std::max(top.height, h + 1);
  }
  return true;
}

// Whether state x's arcs and finality come before y's, targets read through
// the blocks of lower heights; equal ones are equivalent.
int compareSignatures(FSM* fsm, int32_t x, int32_t y, const std::vector<int32_t>& block,
                      const std::vector<int32_t>& height, FSMStatus* status) {
  const bool fx = std::isfinite(fsm->cls->final(fsm, x, status));
  const bool fy = std::isfinite(fsm->cls->final(fsm, y, status));
  if (fx != fy) return fx ? 1 : -1;
  const FSMArc* ax = nullptr;
  const FSMArc* ay = nullptr;
  const int32_t nx = fsm->cls->arcs(fsm, x, &ax, status);
  const int32_t ny = fsm->cls->arcs(fsm, y, &ay, status);
  // Arcs to states that reach no final state do not count.
  const auto live = [&height](const FSMArc& a) { return height[static_cast<size_t>(a.nextstate)] >= 0; };
  int32_t i = 0, j = 0;
  for (;;) {
    while (i < nx && !live(ax[i])) ++i;
    while (j < ny && !live(ay[j])) ++j;
    if (i == nx || j == ny) return (i == nx) == (j == ny) ? 0 : i == nx ? -1 : 1;
    if (ax[i].ilabel != ay[j].ilabel) return ax[i].ilabel < ay[j].ilabel ? -1 : 1;
    const int32_t bx = block[static_cast<size_t>(ax[i].nextstate)], by = block[static_cast<size_t>(ay[j].nextstate)];
    if (bx != by) return bx < by ? -1 : 1;
    ++i;
    ++j;
  }
}

// The blocks of an acyclic deterministic acceptor: height by height from the
// final states up, states of one height with equal signatures share a block
// (numbered by its least state); -1 for states that are not kept.
std::vector<int32_t> acyclicBlocks(FSM* fsm, int32_t n, int32_t start, const std::vector<int32_t>& height,
                                   FSMStatus* status) {
  std::vector<int32_t> block(static_cast<size_t>(n), -1);
  if (start < 0 || height[static_cast<size_t>(start)] < 0) return block;
  const int32_t top = height[static_cast<size_t>(start)];
  // States listed by height, each height's in state order.
  std::vector<int32_t> first(static_cast<size_t>(top) + 2, 0), listed;
  for (int32_t s = 0; s < n; ++s)
    if (height[static_cast<size_t>(s)] >= 0) ++first[static_cast<size_t>(height[static_cast<size_t>(s)]) + 1];
  for (size_t h = 1; h < first.size(); ++h) first[h] += first[h - 1];
  listed.resize(static_cast<size_t>(first.back()));
  std::vector<int32_t> fill(first.begin(), first.end() - 1);
  for (int32_t s = 0; s < n; ++s) {
    const int32_t h = height[static_cast<size_t>(s)];
    if (h >= 0) listed[static_cast<size_t>(fill[static_cast<size_t>(h)]++)] = s;
  }
  for (int32_t h = 0; h <= top; ++h) {
    const auto begin = listed.begin() + first[static_cast<size_t>(h)];
    const auto end = listed.begin() + first[static_cast<size_t>(h) + 1];
    std::sort(begin, end, [&](int32_t x, int32_t y) {
      const int order = compareSignatures(fsm, x, y, block, height, status);
      return order != 0 ? order < 0 : x < y;
    });
    for (auto it = begin; it != end; ++it) {
      const bool same = it != begin && compareSignatures(fsm, *(it - 1), *it, block, height, status) == 0;
      block[static_cast<size_t>(*it)] = same ? block[static_cast<size_t>(*(it - 1))] : *it;
    }
  }
  return block;
}

}  // namespace

FSM* fsmminimize(FSM* fsm, FSMStatus* status) {
  const int32_t n = fsm->cls->numstates(fsm, status);
  if (n == 0) return fsm;
  return mergeBlocks(fsm, refine(fsm, n, status), status);
}

// Acyclic machines: states merged height by height (states of equal right
// languages have equal heights); cycles are refused and a start that reaches
// no final state leaves an empty acceptor.
FSM* fsmacycmin(FSM* fsm, FSMStatus* status) {
  const int32_t n = fsm->cls->numstates(fsm, status);
  const int32_t start = fsm->cls->start(fsm, status);
  std::vector<int32_t> height(static_cast<size_t>(n), -1);
  if (start >= 0 && start < n && !heightsOf(fsm, start, height, status)) {
    FSMSetError(status, 7, "fsmacycmin: FSM has cycles");
    return nullptr;
  }
  return mergeBlocks(fsm, acyclicBlocks(fsm, n, start, height, status), status);
}

FSM* FSMMinimize(FSM* fsm, int32_t mode, FSMStatus* status) {
  FSM* work = mode == 1 ? FSMConvert(fsm, &FSMBasicClass, status) : FSMBasicClass.copy(fsm, &FSMBasicClass, status);
  if (work == nullptr) return nullptr;
  const uint32_t needed = FSMCostless | FSMDeterministic;
  const uint32_t found = FSMTest(work, needed | FSMAcyclic | FSMInputSorted, status);
  if (work->type != FSMAccep || (found & needed) != needed) {
    FSMSetError(status, 7, "FSM must be a costless, deterministic acceptor -- FSMMinimize");
    if (mode != 1) FSMFree(work, status);
    return nullptr;
  }
  FSMMergeDuplicateArcs(work, status);
  FSM* result;
  if (found & FSMAcyclic) {
    work = FSMConnect(work, 1, status);  // states that reach no final state go first
    result = work != nullptr ? fsmacycmin(work, status) : nullptr;
  } else {
    work = FSMConnect(work, 1, status);
    result = work != nullptr ? fsmminimize(work, status) : nullptr;
  }
  if (result == nullptr) {
    FSMFree(work, status);
    return nullptr;
  }
  return FSMConnect(result, 1, status);
}
