// Trimming an expanded machine: Tarjan's strongly connected components over
// the arc block, without recursion (chains are as deep as they are long).
#include "fsmexpanded.h"

#include <cmath>
#include <cstdlib>
#include <new>

#include "fsm/fsmbasic.h"

namespace fsmexpanded {

namespace {

constexpr uint8_t onStack = 1;
constexpr uint8_t reachesFinal = 2;

struct Frame {
  int32_t state;
  int64_t next;  // its next arc in the block
};

}  // namespace

anExpansion::~anExpansion() { std::free(arcs); }

bool anExpansion::Add(const FSMArc& arc) {
  if (count == capacity) {
    const int64_t grown = capacity < 1024 ? 1024 : capacity * 2;
    void* larger = std::realloc(arcs, static_cast<size_t>(grown) * sizeof(FSMArc));
    if (larger == nullptr) return false;
    arcs = static_cast<FSMArc*>(larger);
    capacity = grown;
  }
  arcs[count++] = arc;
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

// Leaves in order each state's new number (-1: dropped) and in low the
// reached states by preorder number; false when storage is refused.
bool anExpansion::markUseful(int32_t Start, std::vector<int32_t>& order, std::vector<int32_t>& low) {
  const auto n = static_cast<size_t>(States());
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
    // low becomes the states by preorder number, order the new numbers.
    for (size_t s = 0; s < n; ++s)
      if (order[s] >= 0) low[static_cast<size_t>(order[s])] = static_cast<int32_t>(s);
    int32_t kept = 0;
    const auto reached = static_cast<size_t>(counter);
    for (size_t i = 0; i < reached; ++i) {
      const auto s = static_cast<size_t>(low[i]);
      order[s] = (flags[s] & reachesFinal) != 0 ? kept++ : -1;
    }
    low.resize(reached);
  } catch (const std::bad_alloc&) {
    return false;
  }
  return true;
}

FSM* anExpansion::Trimmed(int32_t Start, int32_t Type, int32_t (*Label)(void*, int32_t), void* LabelData,
                          FSMStatus* status) {
  std::vector<int32_t> number, byPreorder;
  if (!markUseful(Start, number, byPreorder)) {
    FSMSetError(status, 9, "FSMConnect: Can't initialize");
    return nullptr;
  }
  FSM* result = FSMNew(Type, &FSMBasicClass, status);
  if (result == nullptr) return nullptr;
  int32_t kept = 0;
  for (int32_t s : byPreorder)
    if (number[static_cast<size_t>(s)] >= 0) ++kept;
  if (kept == 0) return result;
  result->cls->addstates(result, kept, status);
  result->cls->setstart(result, 0, status);
  // The kept arcs of all states in one block the machine takes over, sized
  // for every arc and fitted after (the pages never written are never touched).
  auto* block = static_cast<FSMArc*>(std::malloc(static_cast<size_t>(count > 0 ? count : 1) * sizeof(FSMArc)));
  std::vector<int64_t> offsets;
  try {
    offsets.resize(static_cast<size_t>(kept) + 1);
  } catch (const std::bad_alloc&) {
    std::free(block);
    block = nullptr;
  }
  if (block == nullptr) {
    result->cls->free(result, status);
    FSMSetError(status, 9, "FSMConnect: Can't initialize");
    return nullptr;
  }
  int64_t used = 0;
  for (int32_t s : byPreorder) {
    const auto si = static_cast<size_t>(s);
    const int32_t to = number[si];
    if (to < 0) continue;
    result->cls->setfinal(result, to, finals[si], status);
    if (Label != nullptr) result->cls->setstatelabel(result, to, Label(LabelData, s), status);
    offsets[static_cast<size_t>(to)] = used;
    for (int64_t a = begin(s); a < ends[si]; ++a) {
      const int32_t target = number[static_cast<size_t>(arcs[a].nextstate)];
      if (target < 0) continue;
      block[used] = arcs[a];
      block[used++].nextstate = target;
    }
  }
  offsets[static_cast<size_t>(kept)] = used;
  if (used < count && used > 0) {
    void* fitted = std::realloc(block, static_cast<size_t>(used) * sizeof(FSMArc));
    if (fitted != nullptr) block = static_cast<FSMArc*>(fitted);
  }
  FSMBasicTakeArcBlock(result, block, offsets.data());
  return result;
}

}  // namespace fsmexpanded
