// Cached machines.
#include "fsm/fsmcache.h"

#include <cmath>
#include <cstdlib>
#include <new>
#include <vector>

#include "fsm/vmalloc.h"
#include "fsmdefaults.h"

namespace {

// Puts a cache before a source machine: start, final costs, labels and arcs are fetched on first
// request, written to a store machine and answered from there afterwards. A bounded cache also
// counts references to states whose arcs are in use and lists those released, and collect empties
// some of them when too many arcs are held. Functions that hand out arcs therefore fetch them,
// take a reference and only then collect, so that the arcs just asked for survive. Each cache
// carries its own class table, fitted to what its store can do.
enum : uint8_t { finalCached = 1, labelCached = 2, arcsCached = 4, listed = 8, releasedAgain = 16 };
// A count that reaches this value is no longer exact, so it is never lowered again and the state's
// arcs stay for the life of the cache.
constexpr uint16_t heldForGood = 65535;

struct Entry {
  int32_t link = -1;  // next on the released list
  uint16_t refs = 0;
  uint8_t flags = 0;
};

struct Cache {
  FSM* source;
  FSM* store;
  std::vector<Entry> entries;
  int32_t storeStates = 0;
  bool startCached = false;
  // The state whose arcs cacheArcs handed out last in a bounded cache. It holds one reference
  // until the next such call.
  int32_t lastHanded = -1;
  // Arcs now in the store, whether in use or not.
  int64_t total = 0;
  // The part of total that belongs to listed states without references. Arcs fetched but never
  // referenced are not in it.
  int64_t reclaimable = 0;
  int32_t size;
  int64_t threshold;
  int32_t releasedHead = -1;
  int32_t collections = 0;
  VMPool* region = nullptr;  // iterator records of a bounded cache
  // The machine points at this table, so it must live as long as the machine does.
  FSMClass cls;
  FSMArcIteratorClass iterators;
  bool bounded() const { return size != FSMUnboundedCache; }
};

Cache* cacheOf(FSM* fsm) { return static_cast<Cache*>(fsm->data); }

// Grows the store and the entries together, so both know the same states: with 3 states, asking
// for 7 adds 5. Growth may move the entries, so a reference lasts only until a call with a higher
// state number.
Entry& entryOf(Cache* c, int32_t state, FSMStatus* status) {
  if (state >= c->storeStates) {
    c->store->cls->addstates(c->store, state - c->storeStates + 1, status);
    c->storeStates = state + 1;
    c->entries.resize(static_cast<size_t>(c->storeStates));
  }
  return c->entries[static_cast<size_t>(state)];
}

int32_t cachedCount(Cache* c, int32_t state, FSMStatus* status) {
  const FSMArc* arcs = nullptr;
  return c->store->cls->arcs(c->store, state, &arcs, status);
}

// true when the state's arcs were fetched now.
bool ensureArcs(Cache* c, int32_t state, FSMStatus* status) {
  Entry& e = entryOf(c, state, status);
  if (e.flags & arcsCached) return false;
  const FSMArc* arcs = nullptr;
  const int32_t count = c->source->cls->arcs(c->source, state, &arcs, status);
  c->store->cls->setarcs(c->store, state, arcs, count, status);
  // Flag and total change only after the store has taken the arcs. If it raises an exception, the
  // state still counts as not fetched.
  e.flags |= arcsCached;
  c->total += count;
  return true;
}

// The state stays on the released list even though it is held again; collect takes it off later,
// which saves a search here.
void takeReference(Cache* c, int32_t state, FSMStatus* status) {
  Entry& e = entryOf(c, state, status);
  // Only a listed state's arcs were counted as reclaimable when it was released.
  if (e.refs == 0 && (e.flags & arcsCached) && (e.flags & listed)) c->reclaimable -= cachedCount(c, state, status);
  if (e.refs < heldForGood) ++e.refs;
}

void dropReference(Cache* c, int32_t state, FSMStatus* status) {
  Entry& e = entryOf(c, state, status);
  if (e.refs == 0 || e.refs == heldForGood) return;  // a count that reached the top stays
  if (--e.refs != 0 || !(e.flags & arcsCached)) return;
  c->reclaimable += cachedCount(c, state, status);
  if (e.flags & listed) {
    // The state was held and released again while still listed. It is marked rather than listed
    // twice, and the mark spares it in the next collection.
    e.flags |= releasedAgain;
  } else {
    e.flags |= listed;
    e.link = c->releasedHead;
    c->releasedHead = state;
  }
}

// Runs only when the store holds more than size arcs and enough of them can be freed to be worth a
// pass. Nothing in the loop may call entryOf, since link can point into the entries.
void collect(Cache* c, FSMStatus* status) {
  if (c->total <= c->size || c->reclaimable < c->threshold) return;
  // The number of reclaimable arcs that may remain. With size 100, threshold 34, total 110 and
  // reclaimable 60 it is 16: at least 44 arcs go, and total falls to 66 or less, which is size
  // minus threshold.
  int64_t target = static_cast<int64_t>(c->size) + c->reclaimable - c->threshold - c->total;
  if (target < 0) target = 0;
  int32_t* link = &c->releasedHead;
  while (*link != -1) {
    const int32_t state = *link;
    Entry& e = c->entries[static_cast<size_t>(state)];
    if (e.refs > 0) {
      *link = e.link;  // held again: off the list
      e.flags &= static_cast<uint8_t>(~(listed | releasedAgain));
    } else if (e.flags & releasedAgain) {
      e.flags &= static_cast<uint8_t>(~releasedAgain);
      link = &e.link;
    } else if (c->reclaimable > target) {
      // The count must be read before the arcs are dropped, or both sums would go wrong. Final
      // cost and label stay cached.
      const int32_t count = cachedCount(c, state, status);
      c->store->cls->setarcs(c->store, state, nullptr, 0, status);
      e.flags &= static_cast<uint8_t>(~(arcsCached | listed));
      c->total -= count;
      c->reclaimable -= count;
      *link = e.link;
    } else {
      break;
    }
  }
  // Entries not reached lose their mark too, so being spared lasts for one collection only.
  for (int32_t s = *link; s != -1; s = c->entries[static_cast<size_t>(s)].link)
    c->entries[static_cast<size_t>(s)].flags &= static_cast<uint8_t>(~releasedAgain);
  ++c->collections;
}

int32_t cacheStart(FSM* fsm, FSMStatus* status) {
  Cache* c = cacheOf(fsm);
  if (!c->startCached) {
    const int32_t start = c->source->cls->start(c->source, status);
    // The state must exist in the store first. Adding states can itself set a start, as the basic
    // class does, so the real one is written afterwards.
    if (start >= 0) entryOf(c, start, status);
    c->store->cls->setstart(c->store, start, status);
    c->startCached = true;
  }
  return c->store->cls->start(c->store, status);
}

double cacheFinal(FSM* fsm, int32_t state, FSMStatus* status) {
  Cache* c = cacheOf(fsm);
  Entry& e = entryOf(c, state, status);
  // A flag tells whether the cost was fetched, because every value, infinity included, can be a
  // real answer.
  if (!(e.flags & finalCached)) {
    c->store->cls->setfinal(c->store, state, static_cast<float>(c->source->cls->final(c->source, state, status)),
                            status);
    e.flags |= finalCached;
  }
  return c->store->cls->final(c->store, state, status);
}

int32_t cacheStateLabel(FSM* fsm, int32_t state, FSMStatus* status) {
  Cache* c = cacheOf(fsm);
  Entry& e = entryOf(c, state, status);
  if (!(e.flags & labelCached)) {
    c->store->cls->setstatelabel(c->store, state, c->source->cls->statelabel(c->source, state, status), status);
    e.flags |= labelCached;
  }
  return c->store->cls->statelabel(c->store, state, status);
}

int32_t cacheNumArcs(FSM* fsm, int32_t state, FSMStatus* status) {
  Cache* c = cacheOf(fsm);
  // No reference is needed: a state fetched just now is not on the released list, so collect
  // cannot empty it before its arcs are counted.
  if (ensureArcs(c, state, status) && c->bounded()) collect(c, status);
  return cachedCount(c, state, status);
}

int32_t cacheNumInputEps(FSM* fsm, int32_t state, FSMStatus* status) {
  Cache* c = cacheOf(fsm);
  if (ensureArcs(c, state, status) && c->bounded()) collect(c, status);
  return c->store->cls->numinputeps(c->store, state, status);
}

int32_t cacheNumOutputEps(FSM* fsm, int32_t state, FSMStatus* status) {
  Cache* c = cacheOf(fsm);
  if (ensureArcs(c, state, status) && c->bounded()) collect(c, status);
  return c->store->cls->numoutputeps(c->store, state, status);
}

int32_t cacheArcs(FSM* fsm, int32_t state, const FSMArc** arcs, FSMStatus* status) {
  Cache* c = cacheOf(fsm);
  const bool fetched = ensureArcs(c, state, status);
  if (c->bounded()) {
    // The new reference comes before the old one is dropped. When the same state is asked for
    // twice in a row, its count goes from 1 to 2 and back, never touching zero.
    takeReference(c, state, status);
    if (c->lastHanded != -1) dropReference(c, c->lastHanded, status);
    c->lastHanded = state;
    if (fetched) collect(c, status);
  }
  return c->store->cls->arcs(c->store, state, arcs, status);
}

// The bounded cache's iterator: the store's, mirrored, holding a reference.
struct Forward {
  FSMArcIterator inner;
  int32_t state;
  Cache* cache;
};

Forward* forwardOf(FSMArcIterator* it) { return static_cast<Forward*>(it->aux); }
// The outer iterator's next is the position that counts. It is copied in before an operation that
// starts from it and copied back afterwards.
void toInner(FSMArcIterator* it) { forwardOf(it)->inner.next = it->next; }
void fromInner(FSMArcIterator* it) { it->next = forwardOf(it)->inner.next; }

const FSMArc* forwardNext(FSMArcIterator* it, FSMStatus* status) {
  toInner(it);
  const FSMArc* arc = FSMArcNext(&forwardOf(it)->inner, status);
  fromInner(it);
  return arc;
}
// The old position does not matter here, so nothing is copied in.
void forwardRewind(FSMArcIterator* it, FSMStatus* status) {
  FSMArcRewind(&forwardOf(it)->inner, status);
  fromInner(it);
}
void forwardSeekPos(FSMArcIterator* it, int32_t index, FSMStatus* status) {
  FSMArcSeekPos(&forwardOf(it)->inner, index, status);
  fromInner(it);
}
int32_t forwardSeekEps(FSMArcIterator* it, FSMStatus* status) {
  toInner(it);
  const int32_t found = FSMArcSeekEps(&forwardOf(it)->inner, status);
  fromInner(it);
  return found;
}
int32_t forwardSeekNonEps(FSMArcIterator* it, FSMStatus* status) {
  toInner(it);
  const int32_t found = FSMArcSeekNonEps(&forwardOf(it)->inner, status);
  fromInner(it);
  return found;
}
int32_t forwardSeekLabel(FSMArcIterator* it, int32_t label, FSMStatus* status) {
  toInner(it);
  const int32_t found = FSMArcSeekLabel(&forwardOf(it)->inner, label, status);
  fromInner(it);
  return found;
}
// The record is freed last because the cache and state are read from it. Closing does not collect;
// the released arcs wait for a later fetch.
void forwardClose(FSMArcIterator* it, FSMStatus* status) {
  Forward* f = forwardOf(it);
  FSMArcClose(&f->inner, status);
  dropReference(f->cache, f->state, status);
  VMFree(f->cache->region, f);
}

FSMArcIterator cacheArcsOpen(FSM* fsm, int32_t state, FSMStatus* status) {
  Cache* c = cacheOf(fsm);
  const bool fetched = ensureArcs(c, state, status);
  // An unbounded cache never drops arcs, so the store's own iterator serves without a wrapper or a
  // reference.
  if (!c->bounded()) return c->store->cls->arcsopen(c->store, state, status);
  // Allocated before the reference is taken, so a failure leaves no count that nobody would drop.
  auto* f = static_cast<Forward*>(VMAlloc(c->region, sizeof(Forward)));
  if (f == nullptr) {
    FSMSetError(status, 9, "FSMCache: Can't open iterator");
    return FSMEmptyArcIterator();
  }
  takeReference(c, state, status);
  if (fetched) collect(c, status);
  f->inner = c->store->cls->arcsopen(c->store, state, status);
  f->state = state;
  f->cache = c;
  return FSMArcIterator{f->inner.first, f->inner.next, f->inner.limit, f, &c->iterators};
}

// The source is not freed and stays with the caller. The class table goes with the cache, so the
// machine must not be used through it after the delete.
void cacheFree(FSM* fsm, FSMStatus* status) {
  Cache* c = cacheOf(fsm);
  FSMFree(c->store, status);
  if (c->region != nullptr) VMPoolClose(c->region);
  delete c;
  std::free(fsm);
}

constexpr FSMClass cacheTemplate = [] {
  FSMClass c = FSMClassWithDefaults("cache", (1u << 1) | FSMCapabilitiesComplete);
  c.start = cacheStart;
  c.final = cacheFinal;
  c.statelabel = cacheStateLabel;
  c.numarcs = cacheNumArcs;
  c.arcs = cacheArcs;
  c.free = cacheFree;
  return c;
}();

}  // namespace

FSM* FSMCache(FSM* source, const FSMClass* storeClass, int32_t size, FSMStatus* status) {
  if (size < 0) {
    FSMSetErrorf(status, 7, "bad cache size, %d -- FSMCache", size);
    return nullptr;
  }
  auto* c = new (std::nothrow) Cache{};
  if (c == nullptr) {
    FSMSetError(status, 9, "FSMCache: Can't open cache");
    return nullptr;
  }
  c->source = source;
  c->size = size;
  // About a third of the size, and at least 1: size 10 gives 4.3, cut to 4.
  c->threshold = static_cast<int64_t>(std::trunc(0.33 * size + 1));
  c->store = FSMNew(source->type, storeClass, status);
  if (c->bounded() && c->store != nullptr) c->region = VMPoolOpen(VMPageDiscipline, VMFixedBlocks, 0);
  if (c->store == nullptr || (c->bounded() && c->region == nullptr)) {
    FSMFree(c->store, status);
    delete c;
    FSMSetError(status, 9, "FSMCache: Can't open cache area");
    return nullptr;
  }
  const uint32_t store = storeClass->capabilities;
  c->cls = cacheTemplate;
  // Functions the store lacks keep the template's defaults, so the cache offers only what its
  // store can answer.
  if (store & FSMHasNumInputEps) c->cls.numinputeps = cacheNumInputEps;
  if (store & FSMHasNumOutputEps) c->cls.numoutputeps = cacheNumOutputEps;
  if (store & FSMHasArcsOpen) c->cls.arcsopen = cacheArcsOpen;
  c->cls.capabilities |= store & (FSMHasArcsOpen | 0x3E0000u | 0x800000u);
  if (!c->bounded()) c->cls.capabilities |= store & 0x400000u;
  c->iterators = FSMArcIteratorClass{"cache arcs", forwardNext, forwardClose, forwardRewind, forwardSeekPos,
                                     (store & FSMSeekEpsWorks) ? forwardSeekEps : FSMDefaultSeekEps,
                                     (store & FSMSeekEpsWorks) ? forwardSeekNonEps : FSMDefaultSeekNonEps,
                                     (store & FSMIndexed) ? forwardSeekLabel : FSMDefaultSeekLabel};
  // Without a machine there is nothing to hand to cacheFree, so on failure the store, the region
  // and the cache are released one by one.
  FSM* fsm = FSMAlloc(c, source->type, &c->cls, status);
  if (fsm == nullptr) {
    FSMFree(c->store, status);
    if (c->region != nullptr) VMPoolClose(c->region);
    delete c;
  }
  return fsm;
}

// Counts the passes of collect that got beyond its size and threshold tests. The machine must come
// from FSMCache, since its data is cast unchecked.
int32_t FSMCacheCollections(FSM* cached) { return cacheOf(cached)->collections; }
