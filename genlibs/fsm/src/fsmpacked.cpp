// The "packed" class.
#include "fsm/fsmpacked.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <limits>

#include "fsm/fsmconst.h"
#include "fsm/fsmprops.h"
#include "fsm/fsmstates.h"
#include "fsm/vmalloc.h"
#include "fsmdefaults.h"
#include "fsmfileio.h"

namespace {

// The cost that code 1 stands for; it takes no bytes in a record.
constexpr float infinity = std::numeric_limits<float>::infinity();

// The record of state s fills bytes offsets[s] up to offsets[s + 1]: a 2-byte header, the final
// cost, the state label, then arcs of equal size. The struct is zeroed when allocated, so release
// can take it down at any stage of building.
struct Packed {
  FSMArcBuffer buffer;  // first: the default arcs method needs it
  int32_t start;
  int32_t numstates;
  int32_t size;           // S
  unsigned char* bytes;   // the records
  int32_t* offsets;       // N + 1 entries
  int32_t owner;          // -1: the machine owns bytes and offsets
  // Two-byte costs are stored as thousandths above this value, so it must not exceed the lowest
  // cost in the machine.
  float base;
  int32_t props;
  int32_t mask;
  // Stays null for a machine without states, which has no state to open an iterator on.
  VMPool* region;  // iterator records
};

Packed* packedOf(FSM* fsm) { return static_cast<Packed*>(fsm->data); }

// Turns a 2-bit code into a byte count: 0, 1, 2 and 3 become 0, 1, 2 and 4.
int widthOf(int code) { return code == 3 ? 4 : code; }
// Codes 0 and 1 take no bytes because the code itself gives the cost, zero or infinity.
int costBytes(int code) { return code == 2 ? 2 : code == 3 ? 4 : 0; }

// Reads the low byte first, one byte at a time, so fields need no alignment and do not depend on
// the host's byte order. Bytes 0x2C 0x01 give 300; width 0 gives 0.
uint32_t readField(const unsigned char* at, int width) {
  uint32_t value = 0;
  for (int i = 0; i < width; ++i) value |= static_cast<uint32_t>(at[i]) << (8 * i);
  return value;
}

// With base 1.5, a two-byte field of 250 reads as 1.75. Code 3 holds the bits of the float itself
// and ignores the base.
float readCost(const unsigned char* at, int code, float base) {
  switch (code) {
    case 0:
      return 0.0f;
    case 1:
      return infinity;
    case 2:
      return static_cast<float>(static_cast<double>(base) + readField(at, 2) * 0.001);
    default: {
      const uint32_t word = readField(at, 4);
      float cost;
      std::memcpy(&cost, &word, 4);
      return cost;
    }
  }
}

// A decoded state header.
struct Record {
  const unsigned char* at;  // the header
  int finalCode, labelWidth, inputWidth, outputWidth, costCode, nextWidth;
  int arcSize;
  int32_t numarcs;
  const unsigned char* firstArc;
};

// The header packs six 2-bit codes from the lowest bit up: final cost, label, input, output, arc
// cost, next state. The state is not range-checked, so callers must pass one below numstates.
Record decode(const Packed* p, int32_t state) {
  Record r{};
  const int32_t begin = p->offsets[state];
  const int32_t end = p->offsets[state + 1];
  r.at = p->bytes + begin;
  const uint32_t header = readField(r.at, 2);
  r.finalCode = header & 3;
  r.labelWidth = widthOf((header >> 2) & 3);
  r.inputWidth = widthOf((header >> 4) & 3);
  r.outputWidth = widthOf((header >> 6) & 3);
  r.costCode = (header >> 8) & 3;
  r.nextWidth = widthOf((header >> 10) & 3);
  r.arcSize = r.inputWidth + r.outputWidth + costBytes(r.costCode) + r.nextWidth;
  const int32_t fixed = 2 + costBytes(r.finalCode) + r.labelWidth;
  r.firstArc = r.at + fixed;
  // The arc count is not stored but follows from the record length. A 16-byte record with a
  // two-byte final cost and no label has 4 fixed bytes; with 4-byte arcs the other 12 make 3 arcs.
  // The test avoids dividing by zero when the arc fields all have width 0.
  r.numarcs = r.arcSize > 0 ? (end - begin - fixed) / r.arcSize : 0;
  return r;
}

int32_t packedNumStates(FSM* fsm, FSMStatus*) { return packedOf(fsm)->numstates; }
int32_t packedStart(FSM* fsm, FSMStatus*) { return packedOf(fsm)->start; }
double packedFinal(FSM* fsm, int32_t state, FSMStatus*) {
  const Packed* p = packedOf(fsm);
  const Record r = decode(p, state);
  return readCost(r.at + 2, r.finalCode, p->base);
}
// The label sits behind the final cost, so its position depends on how many bytes that cost takes.
int32_t packedStateLabel(FSM* fsm, int32_t state, FSMStatus*) {
  const Record r = decode(packedOf(fsm), state);
  return static_cast<int32_t>(readField(r.at + 2 + costBytes(r.finalCode), r.labelWidth));
}
int32_t packedNumArcs(FSM* fsm, int32_t state, FSMStatus*) { return decode(packedOf(fsm), state).numarcs; }

// Holds the widths from one decode, so next need not read the header again.
struct PackedArcs {
  const unsigned char* first;
  const unsigned char* current;
  const unsigned char* end;
  int inputWidth, outputWidth, costCode, nextWidth, arcSize;
  float base;
  bool transducer;
  // Overwritten by each packedNext call, so a returned arc must be copied if it is needed longer.
  FSMArc arc;
  Packed* packed;
};

// Fields are read in the order encode writes them, and current moves on by exactly one arc.
const FSMArc* packedNext(FSMArcIterator* it, FSMStatus*) {
  auto* a = static_cast<PackedArcs*>(it->aux);
  if (a->current >= a->end) return &FSMEndOfArcs;
  const unsigned char* at = a->current;
  a->arc.ilabel = static_cast<int32_t>(readField(at, a->inputWidth));
  at += a->inputWidth;
  a->arc.olabel = static_cast<int32_t>(readField(at, a->outputWidth));
  at += a->outputWidth;
  a->arc.cost = readCost(at, a->costCode, a->base);
  at += costBytes(a->costCode);
  a->arc.nextstate = static_cast<int32_t>(readField(at, a->nextWidth));
  a->current = at + a->nextWidth;
  // Acceptor arcs store no output label, so the field read as 0 above; the input label takes its
  // place.
  if (!a->transducer) a->arc.olabel = a->arc.ilabel;
  return &a->arc;
}
void packedRewind(FSMArcIterator* it, FSMStatus*) {
  auto* a = static_cast<PackedArcs*>(it->aux);
  a->current = a->first;
}
// Arcs of one state have equal size, so a position is reached by multiplication. The index is not
// checked; one equal to the arc count lands on the end, and next then returns the end marker.
void packedSeekPos(FSMArcIterator* it, int32_t index, FSMStatus*) {
  auto* a = static_cast<PackedArcs*>(it->aux);
  a->current = a->first + static_cast<ptrdiff_t>(index) * a->arcSize;
}
// Finds the region through the machine's data, so iterators must be closed before the machine is
// freed.
void packedClose(FSMArcIterator* it, FSMStatus*) {
  auto* a = static_cast<PackedArcs*>(it->aux);
  VMFree(a->packed->region, a);
}

// Decodes the header once and copies what next needs into a record from the machine's region. If
// that allocation fails, the caller gets the error and an empty iterator that can still be used.
FSMArcIterator packedArcsOpen(FSM* fsm, int32_t state, FSMStatus* status) {
  Packed* p = packedOf(fsm);
  const Record r = decode(p, state);
  auto* a = static_cast<PackedArcs*>(VMAlloc(p->region, sizeof(PackedArcs)));
  if (a == nullptr) {
    FSMSetError(status, 9, "packed_arcsopen: Can't allocate iterator");
    return FSMEmptyArcIterator();
  }
  *a = PackedArcs{r.firstArc, r.firstArc, r.firstArc + static_cast<ptrdiff_t>(r.numarcs) * r.arcSize,
                  r.inputWidth, r.outputWidth, r.costCode, r.nextWidth, r.arcSize, p->base,
                  fsm->type == FSMTrans, FSMArc{}, p};
  return FSMArcIterator{nullptr, nullptr, nullptr, a, &FSMPackedArcsClass};
}

uint32_t packedProps(FSM* fsm, uint32_t* known, FSMStatus* status) {
  Packed* p = packedOf(fsm);
  return FSMStoredProps(fsm, p->props, p->mask, known, status);
}

// Also cleans up half-built machines. The arrays are freed only when owner is negative and
// numstates is not 0, so builders set both before allocating; an array not reached yet is still
// null, which std::free accepts.
void release(Packed* p) {
  if (p->owner < 0 && p->numstates != 0) {
    std::free(p->offsets);
    std::free(p->bytes);
  }
  FSMArcBufferFree(&p->buffer);
  if (p->region != nullptr) VMPoolClose(p->region);
  std::free(p);
}

void packedFree(FSM* fsm, FSMStatus*) {
  release(packedOf(fsm));
  std::free(fsm);
}

// ---- encoding ----
int widthCode(uint32_t v) { return v == 0 ? 0 : v <= 255 ? 1 : v <= 65535 ? 2 : 3; }

// Moves the caller's pointer past the bytes written; width 0 writes nothing. The byte order
// matches readField.
void putField(unsigned char*& at, uint32_t value, int width) {
  for (int i = 0; i < width; ++i) *at++ = static_cast<unsigned char>(value >> (8 * i));
}

void putCost(unsigned char*& at, float cost, int code, float base) {
  if (code == 2) {
    // Digits below a thousandth are dropped: with base 1.5, a cost of 1.7509 is stored as 250 and
    // reads back as 1.75. The base is no higher than the cost, which keeps the difference from
    // going negative.
    putField(at, static_cast<uint32_t>(std::trunc((static_cast<double>(cost) - base) * 1000.0)), 2);
  } else if (code == 3) {
    uint32_t word;
    std::memcpy(&word, &cost, 4);
    putField(at, word, 4);
  }
}

int costCodeFor(float cost, float base) {
  if (cost == 0.0f) return 0;
  if (cost == infinity) return 1;
  // Two bytes hold at most 65535 thousandths, so a gap of 65.536 or more needs the full float.
  return static_cast<double>(cost) - base >= 65.536 ? 3 : 2;
}

// Encodes one state record at out; returns its length.
int32_t encode(unsigned char* out, float final, int32_t label, const FSMArc* arcs, int32_t m, bool transducer,
               float base) {
  // maxNext starts at 1 so that the next-state field has at least one byte. Otherwise unlabelled
  // zero-cost arcs to state 0 would take no space, and decode could not count them.
  uint32_t maxInput = 0, maxOutput = 0, maxNext = 1;
  float least = infinity, largest = base;
  for (int32_t i = 0; i < m; ++i) {
    // The cast makes a negative label a large number, so -1 gets four bytes and reads back
    // unchanged.
    maxInput = std::max(maxInput, static_cast<uint32_t>(arcs[i].ilabel));
    maxOutput = std::max(maxOutput, static_cast<uint32_t>(arcs[i].olabel));
    maxNext = std::max(maxNext, static_cast<uint32_t>(arcs[i].nextstate));
    least = std::min(least, arcs[i].cost);
    largest = std::max(largest, arcs[i].cost);
  }
  const int finalCode = costCodeFor(final, base);
  const int labelCode = widthCode(static_cast<uint32_t>(label));
  const int inputCode = widthCode(maxInput);
  const int outputCode = transducer ? widthCode(maxOutput) : 0;
  const int nextCode = widthCode(maxNext);
  int arcCostCode;
  // One cost code serves all arcs of the state, which keeps them equal in size. Costs 0 and 1.2
  // with base 0 both take two bytes; a mix of finite and infinite costs needs full floats.
  if (m == 0 || (least == 0.0f && largest == 0.0f))
    arcCostCode = 0;
  else if (least == infinity && largest == infinity)
    arcCostCode = 1;
  else
    arcCostCode = static_cast<double>(largest) - base >= 65.536 ? 3 : 2;
  unsigned char* at = out;
  // Must mirror the shifts in decode. Final code 1, input code 1, cost code 2 and next code 1 give
  // 1 + 16 + 512 + 1024 = 1553. The top four bits stay zero, which soundRecords checks.
  putField(at, static_cast<uint32_t>(finalCode | labelCode << 2 | inputCode << 4 | outputCode << 6 |
                                     arcCostCode << 8 | nextCode << 10),
           2);
  putCost(at, final, finalCode, base);
  putField(at, static_cast<uint32_t>(label), widthOf(labelCode));
  for (int32_t i = 0; i < m; ++i) {
    putField(at, static_cast<uint32_t>(arcs[i].ilabel), widthOf(inputCode));
    putField(at, static_cast<uint32_t>(arcs[i].olabel), widthOf(outputCode));
    putCost(at, arcs[i].cost, arcCostCode, base);
    putField(at, static_cast<uint32_t>(arcs[i].nextstate), widthOf(nextCode));
  }
  return static_cast<int32_t>(at - out);
}

Packed* newPacked(FSMStatus* status, const char* text) {
  auto* p = static_cast<Packed*>(std::calloc(1, sizeof(Packed)));
  if (p == nullptr) FSMSetError(status, 9, text);
  return p;
}

// Takes over p: on failure it is released here, so callers just pass the null on. FSMAlloc does
// not free its data argument, hence the release after it.
FSM* finish(Packed* p, int32_t type, const FSMClass* cls, FSMStatus* status, const char* areaText) {
  if (p->numstates > 0) {
    p->region = VMPoolOpen(VMPageDiscipline, VMFixedBlocks, 0);
    if (p->region == nullptr) {
      FSMSetError(status, 9, areaText);
      release(p);
      return nullptr;
    }
  }
  p->owner = -1;
  FSMArcBufferInit(&p->buffer, status);
  FSM* fsm = FSMAlloc(p, type, cls, status);
  if (fsm == nullptr) release(p);
  return fsm;
}

// Reads the source through its class methods, so it does not depend on how the source stores its
// states. Two passes are needed: the base comes from the lowest cost in the whole machine and must
// be known before the first record is encoded.
FSM* packedCopy(FSM* source, const FSMClass* cls, FSMStatus* status) {
  Packed* p = newPacked(status, "packed_copy: Can't allocate new packed");
  if (p == nullptr) return nullptr;
  p->owner = -1;
  p->start = source->cls->start(source, status);
  const int32_t n = FSMNumStates(source, status);
  const bool transducer = source->type == FSMTrans;
  const auto refused = [&](const char* format, long value) -> FSM* {
    release(p);
    FSMSetErrorf(status, 9, format, value);
    return nullptr;
  };
  if (n > 0) {
    p->numstates = n;
    p->offsets = static_cast<int32_t*>(std::malloc((static_cast<size_t>(n) + 1) * sizeof(int32_t)));
    if (p->offsets == nullptr) return refused("packed_copy: Can't allocate %ld pos", static_cast<long>(n) + 1);
    size_t capacity = 1;
    p->bytes = static_cast<unsigned char*>(std::malloc(capacity));
    if (p->bytes == nullptr) return refused("packed_copy: Can't allocate %ld states", 1L);
    p->offsets[0] = 0;
    float least = infinity;
    for (int32_t s = 0; s < n; ++s) {
      least = std::min(least, static_cast<float>(source->cls->final(source, s, status)));
      const FSMArc* arcs = nullptr;
      const int32_t m = source->cls->arcs(source, s, &arcs, status);
      for (int32_t i = 0; i < m; ++i) least = std::min(least, arcs[i].cost);
    }
    p->base = FSMPackedBaseCost(least);
    for (int32_t s = 0; s < n; ++s) {
      const FSMArc* arcs = nullptr;
      const int32_t m = source->cls->arcs(source, s, &arcs, status);
      // Upper bound for one record: 2 header bytes, 4 for the final cost and 4 for the label make
      // 10, and four 4-byte fields make 16 per arc. With 2 arcs at offset 0 that is 42, so the
      // capacity doubles up to 64.
      const size_t needed = static_cast<size_t>(p->offsets[s]) + 16 * static_cast<size_t>(m) + 10;
      if (needed > capacity) {
        while (capacity < needed) capacity *= 2;
        // Offsets are 32-bit, so a capacity beyond INT32_MAX is refused. The result goes to a
        // separate pointer because a failed realloc leaves the old block in place, and release
        // must still free it.
        void* larger = capacity > INT32_MAX ? nullptr : std::realloc(p->bytes, capacity);
        if (larger == nullptr) return refused("packed_copy: Can't allocate %ld states", static_cast<long>(capacity));
        p->bytes = static_cast<unsigned char*>(larger);
      }
      // The write position is computed from p->bytes after the growth step, since realloc may have
      // moved the block.
      p->offsets[s + 1] =
          p->offsets[s] + encode(p->bytes + p->offsets[s], static_cast<float>(source->cls->final(source, s, status)),
                                 source->cls->statelabel(source, s, status), arcs, m, transducer, p->base);
    }
    p->size = p->offsets[n];
  }
  FSM* fsm = finish(p, source->type, cls, status, "packed_copy: Can't open packed area");
  if (fsm == nullptr) return nullptr;
  p->props = -1;  // the props method answers nothing while FSMTest runs
  p->props = static_cast<int32_t>(FSMTest(fsm, 0xFFFF, status));
  // Raised after the test has stored its result; until then the mask is 0 from the zeroed
  // allocation.
  p->mask = 0xFFFF;
  return fsm;
}

// A record is sound when its fields fit it and its arcs are whole and lead
// to states of the machine.
bool soundRecords(const Packed* p) {
  for (int32_t s = 0; s < p->numstates; ++s) {
    const int32_t begin = p->offsets[s], end = p->offsets[s + 1];
    // Comes before decode, which reads two header bytes and would otherwise run outside the buffer
    // on bad offsets.
    if (begin < 0 || end < begin || end > p->size || end - begin < 2) return false;
    const Record r = decode(p, s);
    const int32_t fixed = 2 + costBytes(r.finalCode) + r.labelWidth;
    if (fixed > end - begin || (readField(r.at, 2) >> 12) != 0) return false;
    const int32_t arcBytes = end - begin - fixed;
    if (arcBytes == 0) continue;
    // Bytes left over with an arc size of 0 cannot be arcs, and testing that first avoids a
    // remainder by zero.
    if (r.arcSize == 0 || arcBytes % r.arcSize != 0) return false;
    for (int32_t i = 0; i < r.numarcs; ++i) {
      // The next state is the last field of an arc, so it is found by stepping back from the arc's
      // end.
      const unsigned char* next = r.firstArc + static_cast<ptrdiff_t>(i) * r.arcSize + r.arcSize - r.nextWidth;
      if (readField(next, r.nextWidth) >= static_cast<uint32_t>(p->numstates)) return false;
    }
  }
  return true;
}

// Loads what packedWrite stores: seven 4-byte values, then, if there are states, the offsets and
// the records. A short or malformed file gives null with no error text from here; failed
// allocations do set the status.
FSM* packedRead(std::FILE* file, const FSMClass* cls, FSMStatus* status) {
  using namespace fsmfile;
  aBudget budget(file);
  Packed* p = newPacked(status, "packed_read: Can't allocated Packed");
  if (p == nullptr) return nullptr;
  p->owner = -1;
  int32_t type = 0, n = 0;
  const auto bad = [&]() -> FSM* {
    release(p);
    return nullptr;
  };
  if (!budget.take(7, 4) || !readInt(file, type) || !readInt(file, n) || !readInt(file, p->start) ||
      !readInt(file, p->size) || !readFloat(file, p->base) || !readInt(file, p->props) || !readInt(file, p->mask))
    return bad();
  // Not verified after loading: the start must be a state (or none).
  if (n < 0 || p->start < -1 || p->start >= n) return bad();
  // The sizes come from the file, so they are claimed from the budget before memory is allocated
  // for them.
  if (n > 0 && (!budget.take(static_cast<int64_t>(n) + 1, 4) || !budget.take(p->size, 1))) return bad();
  if (n > 0) {
    // Set before the allocations, because release skips the arrays while numstates is 0.
    p->numstates = n;
    p->offsets = static_cast<int32_t*>(std::malloc((static_cast<size_t>(n) + 1) * sizeof(int32_t)));
    if (p->offsets == nullptr) {
      FSMSetErrorf(status, 9, "packed_read2: Can't allocate %ld pos", static_cast<long>(n) + 1);
      return bad();
    }
    for (int32_t i = 0; i <= n; ++i)
      if (!readInt(file, p->offsets[i])) return bad();
    // The extra byte keeps a size of 0 from becoming malloc(0), which may return null and look
    // like a failure.
    p->bytes = static_cast<unsigned char*>(std::malloc(static_cast<size_t>(p->size) + 1));
    if (p->bytes == nullptr) {
      FSMSetErrorf(status, 9, "packed_read2: Can't allocate %ld states", static_cast<long>(p->size));
      return bad();
    }
    if (fread_unlocked(p->bytes, 1, static_cast<size_t>(p->size), file) != static_cast<size_t>(p->size)) return bad();
    // The first offset, the last offset and the per-record checks together make the records cover
    // the byte block without gaps or overlap. Later calls to decode rely on this.
    if (p->offsets[0] != 0 || p->offsets[n] != p->size || !soundRecords(p)) return bad();
  }
  return finish(p, type, cls, status, "packed_read: Can't open packed area");
}

// The order of the fields must match packedRead. A machine without states ends after the seven
// header values, where the reader stops too.
void packedWrite(std::FILE* file, FSM* fsm, FSMStatus* status) {
  using namespace fsmfile;
  const Packed* p = packedOf(fsm);
  uint32_t mask = 0;
  // Called before the writes because it also fills in the mask, which is written right after the
  // properties.
  const uint32_t props = fsm->cls->props(fsm, &mask, status);
  writeWord(file, static_cast<uint32_t>(fsm->type));
  writeWord(file, static_cast<uint32_t>(fsm->cls->numstates(fsm, status)));
  writeWord(file, static_cast<uint32_t>(fsm->cls->start(fsm, status)));
  writeWord(file, static_cast<uint32_t>(p->size));
  writeFloat(file, p->base);
  writeWord(file, props);
  writeWord(file, mask);
  if (p->numstates > 0) {
    for (int32_t i = 0; i <= p->numstates; ++i) writeWord(file, static_cast<uint32_t>(p->offsets[i]));
    std::fwrite(p->bytes, 1, static_cast<size_t>(p->size), file);
  }
}

}  // namespace

// Rounds down to a thousandth so that offsets from the base are not negative: 1.2345 gives 1.234.
// Below zero, truncation would round up, hence the added 1, and -0.5 gives -0.501. Values outside
// both ranges, infinity included, come back unchanged.
float FSMPackedBaseCost(float least) {
  const double x = least;
  if (x >= 0 && x < 2147.483) return static_cast<float>(std::trunc(1000.0 * x) * 0.001);
  if (x < 0 && -x < 2147.482) return static_cast<float>(-(std::trunc(1000.0 * -x) + 1) * 0.001);
  return least;
}

// Position seeks work directly on equal-sized arcs; epsilon and label seeks are left to the stubs,
// which report an error.
const FSMArcIteratorClass FSMPackedArcsClass = {
    "packed arcs", packedNext, packedClose, packedRewind, packedSeekPos, FSMDefaultSeekEps, FSMDefaultSeekNonEps,
    FSMDefaultSeekLabel};

constexpr FSMClass FSMPackedClass = [] {
  // The word is marked complete, so FSMClassCapabilities does not look at the slots: a method
  // added below also needs its bit here. Bits 0 to 16 follow the order of that function's list;
  // bit 17 has no entry there.
  FSMClass c = FSMClassWithDefaults("packed", (1u << 0) | (1u << 1) | (1u << 4) | (1u << 5) | (1u << 14) |
                                                  (1u << 15) | (1u << 16) | (1u << 17) | FSMCapabilitiesComplete);
  c.numstates = packedNumStates;
  c.start = packedStart;
  c.final = packedFinal;
  c.statelabel = packedStateLabel;
  c.numarcs = packedNumArcs;
  // Relies on the arc buffer being the first member of Packed.
  c.arcs = FSMDefaultArcs;
  c.arcsopen = packedArcsOpen;
  c.free = packedFree;
  c.props = packedProps;
  c.copy = packedCopy;
  c.read = packedRead;
  c.write = packedWrite;
  return c;
}();
