// Best path: Dijkstra's search until no queued node can beat the best
// complete path, then the chain of the cheapest final node as a new
// single-path machine.
#include <cmath>
#include <limits>

#include "cdt_wrap.h"
#include "fsm/fsmalgorithms.h"
#include "fsm/fsmbasic.h"
#include "fsm/fsmprops.h"
#include "fsm/fsmvec.h"
#include "fsm/vmalloc.h"

namespace {

constexpr float infinity = std::numeric_limits<float>::infinity();

struct Node {
  Dtlink_t link;  // first: the queue's link
  int32_t state;
  float cost;
  FSMArc arc;  // the arc the best path enters by
  Node* predecessor;
  bool queued;
};

// Descending cost, then descending address: the queue's last node is the
// cheapest, the lowest address among equal costs.
int compareNodes(const void* a, const void* b) {
  const auto* x = static_cast<const Node*>(a);
  const auto* y = static_cast<const Node*>(b);
  if (x->cost > y->cost) return -1;
  if (x->cost < y->cost) return 1;
  if (x == y) return 0;
  return reinterpret_cast<uintptr_t>(x) > reinterpret_cast<uintptr_t>(y) ? -1 : 1;
}

class aSearch {
 public:
  explicit aSearch(FSMStatus* status) : status(status), queue(sizeof(Node), false, compareNodes) {}
  ~aSearch() {
    while (void* node = queue.last()) queue.remove(node);
    FSMVecFree(nodes);
    if (region != nullptr) VMPoolClose(region);
  }
  aSearch(const aSearch&) = delete;
  aSearch& operator=(const aSearch&) = delete;

  bool open() {
    region = VMPoolOpen(VMPageDiscipline, VMFixedBlocks, 0);
    if (region == nullptr) return fail("FSMBestPath: Can't open VM pool");
    if (!queue.isOpen()) return fail("FSMBestPath: Can't create search queue");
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
    *node = Node{{}, state, cost, FSMArc{0, 0, 0.0f, state}, nullptr, false};
    if (state >= FSMVecCapacity(nodes)) FSMVecExtendOf(nodes, state + 1, status);
    nodes[state] = node;
    return node;
  }

  bool enqueue(Node* node) {
    if (queue.insert(node) == nullptr) return fail("FSMBestPath: Can't queue search node");
    node->queued = true;
    return true;
  }

  Node* node(int32_t state) const { return state < FSMVecCapacity(nodes) ? nodes[state] : nullptr; }

  // The cheapest final node, or null.
  Node* run(FSM* fsm, int32_t start, bool& ok) {
    ok = false;
    Node* first = newNode(start, 0.0f);
    if (first == nullptr) {
      fail("FSMBestPath: Can't create search node");
      return nullptr;
    }
    if (!enqueue(first)) return nullptr;
    Node* best = nullptr;
    float bestTotal = infinity;
    while (auto* current = static_cast<Node*>(queue.last())) {
      // Costs only grow along a path, so once the cheapest queued node costs
      // as much as the best complete path, nothing left can beat that path
      // or change a node on it.
      if (!(current->cost < bestTotal)) break;
      queue.remove(current);
      current->queued = false;
      const double final = fsm->cls->final(fsm, current->state, status);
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
        const float cost = arc.cost + current->cost;
        Node* next = node(arc.nextstate);
        const bool fresh = next == nullptr;
        if (fresh && (next = newNode(arc.nextstate, infinity)) == nullptr) {
          fail("FSMBestPath: Can't create search node");
          return nullptr;
        }
        if (!(next->cost > cost)) continue;
        if (next->queued) {
          queue.search(next);  // current element, so that renew finds it
          next->cost = cost;
          next->arc = arc;
          next->predecessor = current;
          queue.renew(next);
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
  fsmcdt::aRecordDictionary queue;
  VMPool* region = nullptr;
  Node** nodes = nullptr;
};

}  // namespace

FSM* FSMBestPath(FSM* fsm, FSMStatus* status) {
  const int32_t start = fsm->cls->start(fsm, status);
  if (start < 0) return FSMNew(fsm->type, &FSMBasicClass, status);
  if (FSMTest(fsm, FSMNonNegative, status) == 0) {
    FSMSetError(status, 6, "FSM must be non-negative -- FSMBestPath");
    return nullptr;
  }
  aSearch search(status);
  if (!search.open()) return nullptr;
  bool ok = false;
  Node* best = search.run(fsm, start, ok);
  if (!ok) return nullptr;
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
