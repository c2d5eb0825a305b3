// Depth-first search, over arc iterators or over arc lists.
#include <algorithm>
#include <limits>
#include <new>
#include <vector>

#include "fsm/fsmsearch.h"
#include "fsm/fsmvec.h"

namespace {

// Walks a machine depth first without recursion, keeping a Frame on an explicit stack for each
// state still open, and reports each step to a visitor. A state is white until entered, grey while
// its frame is on the stack and black once its arcs are used up; the colour of an arc's target
// picks the event. Arcs come from iterators or from arc lists, as the class allows, and nextArc
// hides the difference from searchTree. After the start's tree, run goes on with further white
// states as new roots.
enum : unsigned char { white = 0, black = 2, grey = 3 };

struct Frame {
  FSMArc entering;  // the arc by which the state was entered
  int32_t source;   // the state it was entered from, -1 for a root
  int32_t position; // next arc of the list (arc-list form)
  FSMArcIterator it;
};

class aSearch {
 public:
  aSearch(FSM* fsm, FSMVisitor visitor, void* data, FSMStatus* status, bool iterators)
      : fsm(fsm), visitor(visitor), data(data), status(status), iterators(iterators) {}
  // Frames remain here only after an early stop or a failed push; their iterators are still open.
  ~aSearch() {
    if (iterators)
      for (Frame& frame : stack) FSMArcClose(&frame.it, status);
    FSMVecFree(colours);
  }
  aSearch(const aSearch&) = delete;
  aSearch& operator=(const aSearch&) = delete;

  // Returns the state bound after a full search or one the visitor stopped, and 0 when there is no
  // start or storage ran out.
  int32_t run() {
    const char* failure = iterators ? "dfs_arcsopen: Can't initialize" : "dfs_general: Can't initialize";
    const int32_t start = fsm->cls->start(fsm, status);
    if (start < 0) return 0;
    counts = FSMClassCapabilities(fsm->cls, FSMHasNumStates) != 0;
    bound = counts ? fsm->cls->numstates(fsm, status) : start + 1;
    const unsigned char initial = white;
    try {
      colours = FSMVecCreateOf<unsigned char>(counts && bound > 0 ? bound : 8, &initial, status);
    } catch (...) {
      colours = nullptr;
    }
    if (colours == nullptr) {
      FSMSetError(status, 9, failure);
      return 0;
    }
    int32_t root = start;
    for (;;) {
      if (!searchTree(root)) return stopped ? bound : 0;
      root = nextRoot(root);
      if (root < 0) return bound;
    }
  }

 private:
  Frame* top() { return stack.empty() ? nullptr : &stack.back(); }

  unsigned char& colour(int32_t state) {
    if (state >= FSMVecCapacity(colours)) FSMVecExtendOf(colours, state + 1, status);
    return colours[state];
  }
  // A machine that can't count its states has its bound raised by the highest state met: start 3
  // gives 4, and an arc to 9 makes it 10. The last test keeps state + 1 from overflowing.
  void met(int32_t state) {
    if (!counts && state >= bound && state < std::numeric_limits<int32_t>::max()) bound = state + 1;
  }

  int32_t nextRoot(int32_t from) {
    for (int32_t s = from; s < bound; ++s)
      if (colour(s) == white) return s;
    return -1;
  }

  // false: stopped by the visitor, or a frame could not be pushed.
  bool expand(const FSMArc& arc, int32_t source) {
    const int32_t state = arc.nextstate;
    colour(state) = grey;
    Frame frame{arc, source, 0, FSMEmptyArcIterator()};
    if (iterators) frame.it = fsm->cls->arcsopen(fsm, state, status);
    try {
      stack.push_back(frame);
    } catch (const std::bad_alloc&) {
      // The frame never reached the stack, so the destructor would not close this iterator.
      if (iterators) FSMArcClose(&frame.it, status);
      FSMSetError(status, 9, iterators ? "dfs_arcsopen: Can't push stack" : "dfs_general: Can't push stack");
      return false;
    }
    return true;
  }

  const FSMArc* nextArc(Frame* frame) {
    if (iterators) {
      const FSMArc* arc = FSMArcNext(&frame->it, status);
      return arc == &FSMEndOfArcs ? nullptr : arc;
    }
    const FSMArc* arcs = nullptr;
    // Asked anew for every arc, because the array from the previous call may have changed while
    // other states were searched.
    const int32_t count = fsm->cls->arcs(fsm, frame->entering.nextstate, &arcs, status);
    if (frame->position >= count) return nullptr;
    // Copy: a lazy machine's array changes with the next state asked for.
    current = arcs[frame->position++];
    return &current;
  }

  bool searchTree(int32_t root) {
    const FSMArc pseudo{0, 0, 0.0f, root};
    met(root);
    const int32_t answer = visitor(FSMVisitWhite, -1, &pseudo, data, status);
    if (answer == 0) return stop();
    if (answer == 2) return true;
    if (!expand(pseudo, -1)) return false;
    // The top is fetched anew on each round, since a push in expand may move the frames. With arcs
    // 0 to 1, 1 to 0 and again 0 to 1, the visitor sees white 0, white 1, grey 0, finish 1, black
    // 1, finish 0.
    while (Frame* frame = top()) {
      const int32_t state = frame->entering.nextstate;
      if (const FSMArc* arc = nextArc(frame)) {
        const FSMArc taken = *arc;
        met(taken.nextstate);
        const unsigned char c = colour(taken.nextstate);
        if (c == white) {
          const int32_t r = visitor(FSMVisitWhite, state, &taken, data, status);
          if (r == 0) return stop();
          // An answer of 2 passes over the state but leaves it white, so another arc to it asks
          // the visitor again.
          if (r != 2 && !expand(taken, state)) return false;
        } else if (visitor(c == grey ? FSMVisitGrey : FSMVisitBlack, state, &taken, data, status) == 0) {
          return stop();
        }
        continue;
      }
      if (iterators) FSMArcClose(&frame->it, status);
      colour(state) = black;
      // The frame is copied and popped before the visitor runs, so a stop at this event does not
      // make the destructor close the same iterator twice.
      const Frame done = *frame;
      stack.pop_back();
      if (visitor(FSMVisitFinish, done.source, &done.entering, data, status) == 0) return stop();
    }
    return true;
  }

  // Tells a stop by the visitor from a failed push, as searchTree returns false for both and run
  // must choose between the bound and 0.
  bool stop() {
    stopped = true;
    return false;
  }

  FSM* fsm;
  FSMVisitor visitor;
  void* data;
  FSMStatus* status;
  bool iterators;
  bool counts = false;
  bool stopped = false;
  int32_t bound = 0;
  unsigned char* colours = nullptr;
  FSMArc current{};
  std::vector<Frame> stack;  // grows by doubling: no allocation per state
};

}  // namespace

int32_t FSMDepthFirstSearch(FSM* fsm, FSMVisitor visitor, void* data, FSMStatus* status) {
  const bool iterators = FSMClassCapabilities(fsm->cls, FSMHasArcsOpen) != 0;
  aSearch search(fsm, visitor, data, status, iterators);
  return search.run();
}
