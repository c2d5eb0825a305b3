// Best path: Dijkstra's search until no queued node can beat the best
// complete path, then the chain of the cheapest final node as a new
// single-path machine.
#include <cmath>
#include <limits>
#include <new>
#include <vector>

#include "fsm/fsmalgorithms.h"
#include "fsm/fsmbasic.h"
#include "fsm/fsmprops.h"
#include "fsm/fsmvec.h"
#include "fsm/vmalloc.h"

namespace {

constexpr float infinity = std::numeric_limits<float>::infinity();

struct Node {
  int32_t state;
  float cost;
  FSMArc arc;  // the arc the best path enters by
  Node* predecessor;
  int32_t place;  // in the queue's heap, or -1 when not queued
  bool expanded;
};

// The cheapest node first, the lowest address among equal costs.
bool cheaperNode(const Node* x, const Node* y) {
  if (x->cost != y->cost) return x->cost < y->cost;
  return reinterpret_cast<uintptr_t>(x) < reinterpret_cast<uintptr_t>(y);
}

// The search queue: a binary heap of nodes that know their place in it, so
// that an improved node moves up without a search.
class aNodeQueue {
 public:
  Node* first() const { return heap.empty() ? nullptr : heap.front(); }
  void insert(Node* node) {
    heap.push_back(node);
    up(node, static_cast<int32_t>(heap.size()) - 1);
  }
  void improved(Node* node) { up(node, node->place); }
  void removeFirst() {
    Node* top = heap.front();
    top->place = -1;
    Node* last = heap.back();
    heap.pop_back();
    if (last != top) down(last, 0);
  }
  void clear() {
    for (Node* node : heap) node->place = -1;
    heap.clear();
  }

 private:
  void up(Node* node, int32_t at) {
    while (at > 0) {
      const int32_t parent = (at - 1) / 2;
      if (!cheaperNode(node, heap[parent])) break;
      put(heap[parent], at);
      at = parent;
    }
    put(node, at);
  }
  void down(Node* node, int32_t at) {
    const auto n = static_cast<int32_t>(heap.size());
    for (;;) {
      int32_t child = 2 * at + 1;
      if (child >= n) break;
      if (child + 1 < n && cheaperNode(heap[child + 1], heap[child])) ++child;
      if (!cheaperNode(heap[child], node)) break;
      put(heap[child], at);
      at = child;
    }
    put(node, at);
  }
  void put(Node* node, int32_t at) {
    heap[static_cast<size_t>(at)] = node;
    node->place = at;
  }
  std::vector<Node*> heap;
};

class aSearch {
 public:
  explicit aSearch(FSMStatus* status) : status(status) {}
  ~aSearch() {
    queue.clear();
    FSMVecFree(nodes);
    if (region != nullptr) VMPoolClose(region);
  }
  aSearch(const aSearch&) = delete;
  aSearch& operator=(const aSearch&) = delete;

  bool open() {
    region = VMPoolOpen(VMPageDiscipline, VMFixedBlocks, 0);
    if (region == nullptr) return fail("FSMBestPath: Can't open VM pool");
    Node* none = nullptr;
    try {
      nodes = FSMVecCreateOf<Node*>(8, &none, status);
    } catch (...) {
      return fail("FSMBestPath: Can't create search node vector");
    }
    return true;
  }

  Node* newNode(int32_t state, float cost) {
    auto* node = static_cast<Node*>(VMAlloc(region, sizeof(Node)));
    if (node == nullptr) return nullptr;
    *node = Node{state, cost, FSMArc{0, 0, 0.0f, state}, nullptr, -1, false};
    if (state >= FSMVecCapacity(nodes)) FSMVecExtendOf(nodes, state + 1, status);
    nodes[state] = node;
    return node;
  }

  bool enqueue(Node* node) {
    try {
      queue.insert(node);
    } catch (const std::bad_alloc&) {
      return fail("FSMBestPath: Can't queue search node");
    }
    return true;
  }

  Node* node(int32_t state) const { return state < FSMVecCapacity(nodes) ? nodes[state] : nullptr; }

  // Whether a state the search did not expand has a negative cost.
  bool restIsNegative(FSM* fsm) {
    const int32_t n = fsm->cls->numstates(fsm, status);
    for (int32_t s = 0; s < n; ++s) {
      const Node* known = node(s);
      if (known != nullptr && known->expanded) continue;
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

  // The cheapest final node, or null. With CheckCosts a negative (or not a
  // number) cost met stops the search and sets negative.
  Node* run(FSM* fsm, int32_t start, bool CheckCosts, bool& ok) {
    ok = false;
    Node* first = newNode(start, 0.0f);
    if (first == nullptr) {
      fail("FSMBestPath: Can't create search node");
      return nullptr;
    }
    if (!enqueue(first)) return nullptr;
    Node* best = nullptr;
    float bestTotal = infinity;
    while (Node* current = queue.first()) {
      // Costs only grow along a path, so once the cheapest queued node costs
      // as much as the best complete path, nothing left can beat that path
      // or change a node on it.
      if (!(current->cost < bestTotal)) break;
      queue.removeFirst();
      current->expanded = true;
      const double final = fsm->cls->final(fsm, current->state, status);
      if (CheckCosts && (final < 0 || std::isnan(final))) {
        negative = true;
        ok = true;
        return nullptr;
      }
      if (std::isfinite(final)) {
        const float total = static_cast<float>(final) + current->cost;
        if (total < bestTotal) {
          bestTotal = total;
          best = current;
        }
      }
      const FSMArc* arcs = nullptr;
      const int32_t count = fsm->cls->arcs(fsm, current->state, &arcs, status);
      for (int32_t a = 0; a < count; ++a) {
        const FSMArc arc = arcs[a];
        if (CheckCosts && !(arc.cost >= 0)) {
          negative = true;
          ok = true;
          return nullptr;
        }
        const float cost = arc.cost + current->cost;
        Node* next = node(arc.nextstate);
        const bool fresh = next == nullptr;
        if (fresh && (next = newNode(arc.nextstate, infinity)) == nullptr) {
          fail("FSMBestPath: Can't create search node");
          return nullptr;
        }
        if (!(next->cost > cost)) continue;
        if (next->place >= 0) {
          next->cost = cost;
          next->arc = arc;
          next->predecessor = current;
          queue.improved(next);
        } else {
          next->cost = cost;
          next->arc = arc;
          next->predecessor = current;
          if (!enqueue(next)) return nullptr;
        }
      }
    }
    ok = true;
    return best;
  }

 private:
  bool fail(const char* text) {
    FSMSetError(status, 9, text);
    return false;
  }

  FSMStatus* status;
  aNodeQueue queue;
  VMPool* region = nullptr;
  Node** nodes = nullptr;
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
  if (!search.open()) return nullptr;
  bool ok = false;
  Node* best = search.run(fsm, start, checkDuringSearch, ok);
  if (!ok) return nullptr;
  if (checkDuringSearch && (search.negative || search.restIsNegative(fsm))) {
    FSMSetError(status, 6, "FSM must be non-negative -- FSMBestPath");
    return nullptr;
  }
  FSM* result = FSMNew(fsm->type, &FSMBasicClass, status);
  if (result == nullptr || best == nullptr) return result;
  int32_t n = 0;
  for (Node* node = best; node != nullptr; node = node->predecessor) ++n;
  result->cls->addstates(result, n, status);
  int32_t k = n - 1;
  result->cls->setfinal(result, k, static_cast<float>(fsm->cls->final(fsm, best->state, status)), status);
  for (Node* node = best; node != nullptr; node = node->predecessor, --k) {
    result->cls->setstatelabel(result, k, fsm->cls->statelabel(fsm, node->state, status), status);
    if (k > 0) {
      const FSMArc arc{node->arc.ilabel, node->arc.olabel, node->arc.cost, k};
      result->cls->addarcs(result, k - 1, &arc, 1, status);
    }
  }
  return result;
}
