// Trimming an expanded machine: Tarjan's strongly connected components over
// the arc block, without recursion (chains are as deep as they are long).
#include "fsmexpanded.h"

#include <cmath>
#include <cstdlib>
#include <new>

#include "fsm/fsmbasic.h"
#include "region/vmpages.h"

namespace fsmexpanded {

namespace {

constexpr uint8_t onStack = 1;
constexpr uint8_t reachesFinal = 2;

struct Frame {
  int32_t state;
  int64_t next;  // its next arc in the block
};

}  // namespace

anExpansion::~anExpansion() { vmpages::giveBlock(arcs); }

bool anExpansion::Add(const FSMArc& arc) {
  if (count == capacity) {
    size_t bytes = static_cast<size_t>(capacity < 1024 ? 1024 : capacity * 2) * sizeof(FSMArc);
    auto* larger = static_cast<FSMArc*>(arcs == nullptr ? vmpages::takeBlock(bytes) : vmpages::growBlock(arcs, bytes));
    if (larger == nullptr) return false;
    arcs = larger;
    capacity = static_cast<int64_t>(bytes / sizeof(FSMArc));
  }
  arcs[count++] = arc;
  backward = backward || arc.nextstate < States();
  return true;
}

bool anExpansion::EndState(float final) {
  try {
    ends.push_back(count);
    finals.push_back(final);
  } catch (const std::bad_alloc&) {
    return false;
  }
  return true;
}

// markUseful when every arc leads to its own state or a later one (chains,
// trees): one pass forward marks the states reached, one pass back those
// that reach a final state, in the numbers' array itself.
void anExpansion::markUsefulForward(int32_t Start, std::vector<int32_t>& number) {
  constexpr int32_t reached = 1, useful = 2;
  const auto n = static_cast<size_t>(States());
  number[static_cast<size_t>(Start)] = reached;
  for (size_t s = static_cast<size_t>(Start); s < n; ++s) {
    if (number[s] == 0) continue;
    for (int64_t a = begin(static_cast<int32_t>(s)); a < ends[s]; ++a)
      number[static_cast<size_t>(arcs[a].nextstate)] = reached;
  }
  for (size_t s = n; s-- > 0;) {
    if (number[s] == 0) continue;
    bool reaches = std::isfinite(finals[s]);
    for (int64_t a = begin(static_cast<int32_t>(s)); !reaches && a < ends[s]; ++a)
      reaches = number[static_cast<size_t>(arcs[a].nextstate)] == useful;
    if (reaches) number[s] = useful;
  }
  int32_t kept = 0;
  for (size_t s = 0; s < n; ++s) number[s] = number[s] == useful ? kept++ : -1;
}

// Leaves in number each state's new number (-1: dropped), in the order of
// the states' own; false when storage is refused.
bool anExpansion::markUseful(int32_t Start, std::vector<int32_t>& number) {
  const auto n = static_cast<size_t>(States());
  if (!backward) {
    try {
      number.assign(n, 0);
    } catch (const std::bad_alloc&) {
      return false;
    }
    markUsefulForward(Start, number);
    return true;
  }
  std::vector<int32_t>& order = number;  // the preorder numbers until the end
  std::vector<int32_t> low;
  std::vector<uint8_t> flags;
  std::vector<int32_t> component;
  std::vector<Frame> frames;
  try {
    order.assign(n, -1);
    low.assign(n, 0);
    flags.assign(n, 0);
    int32_t counter = 0;
    const auto visit = [&](int32_t s) {
      order[static_cast<size_t>(s)] = low[static_cast<size_t>(s)] = counter++;
      flags[static_cast<size_t>(s)] = onStack | (std::isfinite(finals[static_cast<size_t>(s)]) ? reachesFinal : 0);
      component.push_back(s);
      frames.push_back(Frame{s, begin(s)});
    };
    visit(Start);
    while (!frames.empty()) {
      Frame& frame = frames.back();
      const int32_t v = frame.state;
      const auto vi = static_cast<size_t>(v);
      if (frame.next < ends[vi]) {
        const int32_t t = arcs[frame.next++].nextstate;
        const auto ti = static_cast<size_t>(t);
        if (order[ti] < 0) {
          visit(t);
          continue;
        }
        if ((flags[ti] & onStack) != 0 && order[ti] < low[vi]) low[vi] = order[ti];
        flags[vi] |= flags[ti] & reachesFinal;
        continue;
      }
      frames.pop_back();
      if (low[vi] == order[vi]) {
        // v and the states above it on the stack form one component.
        size_t first = component.size();
        uint8_t any = 0;
        do {
          --first;
          any |= flags[static_cast<size_t>(component[first])] & reachesFinal;
        } while (component[first] != v);
        for (size_t k = first; k < component.size(); ++k)
          flags[static_cast<size_t>(component[k])] = any;
        component.resize(first);
      }
      if (!frames.empty()) {
        const auto p = static_cast<size_t>(frames.back().state);
        if (low[vi] < low[p]) low[p] = low[vi];
        flags[p] |= flags[vi] & reachesFinal;
      }
    }
  } catch (const std::bad_alloc&) {
    return false;
  }
  int32_t kept = 0;
  for (size_t s = 0; s < n; ++s) number[s] = order[s] >= 0 && (flags[s] & reachesFinal) != 0 ? kept++ : -1;
  return true;
}

FSM* anExpansion::Trimmed(int32_t Start, int32_t Type, int32_t (*Label)(void*, int32_t), void* LabelData,
                          FSMStatus* status) {
  std::vector<int32_t> number;
  if (!markUseful(Start, number)) {
    FSMSetError(status, 9, "FSMConnect: Can't initialize");
    return nullptr;
  }
  FSM* result = FSMNew(Type, &FSMBasicClass, status);
  if (result == nullptr) return nullptr;
  const int32_t n = States();
  int32_t kept = 0;
  for (int32_t s = 0; s < n; ++s) kept += number[static_cast<size_t>(s)] >= 0;
  if (kept == 0) return result;
  result->cls->addstates(result, kept, status);
  result->cls->setstart(result, number[static_cast<size_t>(Start)], status);
  // The kept arcs move down in the block, which the machine then takes over;
  // a kept state's new number and its arcs' place are never above its old
  // ones, so ends is rewritten in place too.
  int64_t used = 0, from = 0;
  for (int32_t s = 0; s < n; ++s) {
    const auto si = static_cast<size_t>(s);
    const int64_t end = ends[si];
    const int32_t to = number[si];
    if (to >= 0) {
      result->cls->setfinal(result, to, finals[si], status);
      if (Label != nullptr) result->cls->setstatelabel(result, to, Label(LabelData, s), status);
      for (int64_t a = from; a < end; ++a) {
        const int32_t target = number[static_cast<size_t>(arcs[a].nextstate)];
        if (target < 0) continue;
        arcs[used] = arcs[a];
        arcs[used++].nextstate = target;
      }
      ends[static_cast<size_t>(to)] = used;
    }
    from = end;
  }
  FSMBasicTakeArcBlock(result, used > 0 ? arcs : nullptr, ends.data());
  if (used > 0) arcs = nullptr;  // the machine's now
  count = capacity = 0;
  ends.clear();
  finals.clear();
  return result;
}

}  // namespace fsmexpanded
