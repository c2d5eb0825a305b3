// The row-indexed class "RiFsm" and FSMSuperLoad.
#include "fsm/cfsmrind.h"

#include <atomic>
#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <memory>
#include <string>

#include "cppbase/data_file.h"
#include "cppbase/exception.h"
#include "cppbase/images.h"
#include "fsm/fsmload.h"
#include "fsmdefaults.h"
#include "rifsm_record.h"

namespace {

// Serves a row-indexed machine through the general FSM operation table. riRead fills a record from
// the file and checks its tables once; riArcsOpen later unpacks the arcs of a state into an FSMArc
// list when they are asked for. That list may belong to the arc cache, the per-thread array, the
// record's single loose slot or the open iterator, and the freeing code depends on which.
// FSMSuperLoad chooses between this class and FSMLoad by the file's signature, then attaches a
// cache or a per-thread array. recordOf casts without a check, so callers must already know the
// machine is of this class.
RiFsmRecord* recordOf(FSM* fsm) { return static_cast<RiFsmRecord*>(fsm->data); }

[[noreturn]] void fail(anExceptionKind kind, uint16_t number, const char* text, const std::string& a = {},
                       const std::string& b = {}, const std::string& c = {}) {
  anException(kind, aMessage(number, fatalErrorSeverity, text, TTS_HERE, a, b, c)).raise();
}

[[noreturn]] void notWritten(uint16_t number, const char* text) { fail(unimplementedError, number, text); }

[[noreturn]] void damagedArc(int32_t state, int32_t arc, const char* what) {
  fail(dataError, 22819,
       "[cfsmrind.RiFSMReconstructArc]  Arc %(1) of state %(2) of the row-indexed FSM is damaged: its %(3) is out of "
       "range.",
       UnsignedImage(static_cast<uint32_t>(arc)), UnsignedImage(static_cast<uint32_t>(state)), what);
}

// Also works on a half-read record, since riRead starts from zeroed memory and each release
// accepts null. The cache and the per-thread array come from new and the other blocks from the C
// allocator, so the two kinds of release must not be mixed.
void releaseRecord(RiFsmRecord* r) {
  DSVecFree(r->costs);
  DSVecFree(r->pairs);
  DSBitVecFree(r->finals);
  RiMATFree(r->matrix);
  DSPtVecFree(r->inputEpsilons);
  DSPtVecFree(r->outputEpsilons);
  delete r->cache;
  delete r->perThread;
  std::free(r->looseList);
  std::free(r);
}

// Unpacks the arcs of a state into a new list of count arcs.
FSMArc* unpack(RiFsmRecord* r, int32_t state, int32_t count) {
  if (r->flags() & RiFsmRho)
    notWritten(22803, "[cfsmrind.arcsOpenAux]  This is is also a Rho machine.  Write code in arcsOpenAux ().");
  auto* list = static_cast<FSMArc*>(std::malloc(static_cast<size_t>(count) * sizeof(FSMArc)));
  if (list == nullptr)
    fail(storageError, 22804, "[cfsmrind.arcsOpenAux]  An attempt to obtain %(1) bytes of storage failed.",
         std::to_string(static_cast<uint64_t>(count) * sizeof(FSMArc)));
  const int32_t n = r->numStates();
  // The low bits of an encoded word hold the next state and the rest a cost index. With 5 states
  // that is 3 bits and mask 7, so the word 26 means next state 2 and cost index 3, which is entry
  // 2 of the cost table.
  const int32_t b = BitsToNumber(static_cast<uint32_t>(n));
  // A machine of one state uses no bits for the next state: the mask is 0 and the whole word is
  // the cost index.
  const uint32_t mask = b == 0 ? 0 : static_cast<uint32_t>((uint64_t{1} << b) - 1);
  try {
    for (int32_t i = 0; i < count; ++i) {
      uint32_t first = 0, second = 0, encoded = 0;
      RiMATGetEntry(r->matrix, state, i, first, second, encoded);
      FSMArc& arc = list[i];
      arc.nextstate = static_cast<int32_t>(encoded & mask);
      // The mask can let through more than the machine has: with 5 states, 3 bits can also spell
      // 5, 6 and 7.
      if (arc.nextstate >= n) damagedArc(state, i, "next state");
      // The shift is signed, so a word with its top bit set yields a negative index, which is
      // refused below.
      const int32_t k = b >= 32 ? 0 : static_cast<int32_t>(encoded) >> b;
      // Index 0 stands for a cost of 0 and has no table entry, which is why the lookup subtracts
      // 1.
      if (k == 0) {
        arc.cost = 0.0f;
      } else if (r->costs == nullptr) {
        fail(assertionError, 22818, "[cfsmrind.RiFSMReconstructArc]  rifsm -> costs is NULL, but costIndex is %(1).",
             UnsignedImage(static_cast<uint32_t>(k)));
      } else {
        const void* cost = DSVecGet(r->costs, k - 1);
        if (k < 0 || cost == nullptr) damagedArc(state, i, "cost index");
        std::memcpy(&arc.cost, cost, sizeof(float));
      }
      // In a machine with label pairs, the first column holds an index into the pair table instead
      // of a label, and the second column is not used.
      if (r->flags() & RiFsmLabelPairs) {
        const void* pair = r->pairs != nullptr ? DSVecGet(r->pairs, static_cast<int32_t>(first)) : nullptr;
        if (pair == nullptr || first > static_cast<uint32_t>(std::numeric_limits<int32_t>::max()))
          damagedArc(state, i, "label pair index");
        uint32_t word;
        std::memcpy(&word, pair, 4);
        // The input label is the low half taken as unsigned, the output label the high half taken
        // as signed: 0xFFFF0005 gives 5 and -1.
        arc.ilabel = static_cast<int32_t>(word & 0xFFFF);
        arc.olabel = static_cast<int16_t>(word >> 16);
      } else {
        arc.ilabel = static_cast<int32_t>(first);
        arc.olabel = static_cast<int32_t>(second);
      }
    }
  } catch (...) {
    // A damaged arc can be found midway, when nobody else knows of the list yet.
    std::free(list);
    throw;
  }
  return list;
}

// Travels in the iterator's aux field and records whether the list is the iterator's own. riClose
// and riArcs both read heldByCache to decide who must free it.
struct ArcsRecord {
  int32_t count;
  FSMArc* list;
  bool heldByCache;
};

// The end is signalled by the address of FSMEndOfArcs, so callers compare pointers, not arc
// contents. Calling again at the end returns it again.
const FSMArc* riNext(FSMArcIterator* it, FSMStatus*) { return it->next < it->limit ? it->next++ : &FSMEndOfArcs; }
void riRewind(FSMArcIterator* it, FSMStatus*) { it->next = it->first; }
// The index is not clamped; it must lie between 0 and the number of arcs.
void riSeekPos(FSMArcIterator* it, int32_t index, FSMStatus*) { it->next = it->first + index; }
// Arcs handed out by riNext become stale here unless the cache holds the list.
void riClose(FSMArcIterator* it, FSMStatus*) {
  auto* record = static_cast<ArcsRecord*>(it->aux);
  if (record == nullptr) return;
  if (!record->heldByCache) std::free(record->list);
  delete record;
}
int32_t riSeekEps(FSMArcIterator*, FSMStatus*) {
  notWritten(22805, "[cfsmrind.RiFsmSeekEps]  The code for this operation is not yet written.");
}
int32_t riSeekNonEps(FSMArcIterator*, FSMStatus*) {
  notWritten(22806, "[cfsmrind.RiFsmSeekNonEps]  The code for this operation is not yet written.");
}
int32_t riSeekLabel(FSMArcIterator*, int32_t, FSMStatus*) {
  notWritten(22807, "[cfsmrind.RiFsmSeekLabel]  The code for this operation is not yet written.");
}

int32_t riNumStates(FSM* fsm, FSMStatus*) { return RiMATRows(recordOf(fsm)->matrix); }
// Header word 2 is the start state; riRead and riSetStart keep it between -1 and the last state.
int32_t riStart(FSM* fsm, FSMStatus*) { return recordOf(fsm)->header[2]; }
// A final state costs 0 and any other is infinite, including a state number outside the bit
// vector.
double riFinal(FSM* fsm, int32_t state, FSMStatus*) {
  return DSBitVecTest(recordOf(fsm)->finals, state) ? 0.0 : std::numeric_limits<double>::infinity();
}
int32_t riStateLabel(FSM*, int32_t, FSMStatus*) { return 0; }
int32_t riNumArcs(FSM* fsm, int32_t state, FSMStatus*) { return RiMATRowEntries(recordOf(fsm)->matrix, state); }

FSMArcIterator riArcsOpen(FSM* fsm, int32_t state, FSMStatus*) {
  RiFsmRecord* r = recordOf(fsm);
  // The state must be a row of the matrix, because the row starts are read without a bounds check.
  const int32_t count = RiMATRowEntries(r->matrix, state);
  // A state without arcs gets the empty iterator, so no record or list is allocated for it.
  if (count == 0) return FSMEmptyArcIterator();
  auto* record = new (std::nothrow) ArcsRecord{count, nullptr, false};
  if (record == nullptr)
    fail(storageError, 22802, "[cfsmrind.RiFSMArcsOpen]  An attempt to obtain %(1) bytes of storage failed.",
         std::to_string(sizeof(ArcsRecord)));
  const FSMArc* cached = r->cache != nullptr ? r->cache->list(state) : nullptr;
  if (cached != nullptr) {
    // The cast only suits the field type; riNext hands the arcs out as const.
    record->list = const_cast<FSMArc*>(cached);
    record->heldByCache = true;
  } else {
    try {
      record->list = unpack(r, state, count);
    } catch (...) {
      // The record is not yet attached to an iterator, so riClose could not free it.
      delete record;
      throw;
    }
    if (r->cache != nullptr) {
      // A false result means the cache did not take this list. The copy is freed, and the iterator
      // uses the list the cache returns for the state.
      if (!r->cache->addToCache(state, count, record->list)) {
        std::free(record->list);
        record->list = const_cast<FSMArc*>(r->cache->list(state));
      }
      // Either way the cache now owns the list, and riClose must leave it alone.
      record->heldByCache = true;
    }
  }
  return FSMArcIterator{record->list, record->list, record->list + count, record, &FSMRiFsmArcsClass};
}

// Opens an iterator only to take its list, then deletes the record itself, so riClose must not run
// on it as well. The caller gets a borrowed list and must not free it.
int32_t riArcs(FSM* fsm, int32_t state, const FSMArc** arcs, FSMStatus* status) {
  RiFsmRecord* r = recordOf(fsm);
  FSMArcIterator it = riArcsOpen(fsm, state, status);
  auto* record = static_cast<ArcsRecord*>(it.aux);
  if (record == nullptr) {
    *arcs = nullptr;
    return 0;
  }
  // The fields are copied out because the record is deleted before they are used.
  const int32_t count = record->count;
  FSMArc* list = record->list;
  const bool held = record->heldByCache;
  delete record;
  if (!held) {
    if (r->perThread != nullptr) {
      r->perThread->saveArcList(list);  // takes the list, also when it throws
    } else {
      // With neither cache nor per-thread array, the machine keeps one list: this call frees the
      // one returned before it. A caller must be done with the arcs of one state before asking for
      // those of another.
      std::free(r->looseList);
      r->looseList = list;
    }
  }
  *arcs = list;
  return count;
}

// Goes through riArcs and so shares its side effect: without a cache or per-thread array, an arc
// list obtained earlier from the same machine is freed.
int32_t countLabelZero(FSM* fsm, int32_t state, bool input, FSMStatus* status) {
  const FSMArc* arcs = nullptr;
  const int32_t count = riArcs(fsm, state, &arcs, status);
  int32_t zero = 0;
  for (int32_t i = 0; i < count; ++i)
    if ((input ? arcs[i].ilabel : arcs[i].olabel) == 0) ++zero;
  return zero;
}

// Without stored counts the arcs are scanned. If the flags say there are no input epsilons, riRead
// loaded no table, so 0 must be returned before inputEpsilons is touched; otherwise the table has
// the count.
int32_t riNumInputEps(FSM* fsm, int32_t state, FSMStatus* status) {
  RiFsmRecord* r = recordOf(fsm);
  if (!(r->flags() & RiFsmStoresEpsilons)) return countLabelZero(fsm, state, true, status);
  return (r->flags() & RiFsmNoInputEpsilons) ? 0 : static_cast<int32_t>(DSPtVecValue(r->inputEpsilons, state));
}

// Follows the same three cases as riNumInputEps, with the output table and its own flag.
int32_t riNumOutputEps(FSM* fsm, int32_t state, FSMStatus* status) {
  RiFsmRecord* r = recordOf(fsm);
  if (!(r->flags() & RiFsmStoresEpsilons)) return countLabelZero(fsm, state, false, status);
  return (r->flags() & RiFsmNoOutputEpsilons) ? 0 : static_cast<int32_t>(DSPtVecValue(r->outputEpsilons, state));
}

void riSetStart(FSM* fsm, int32_t state, FSMStatus*) {
  RiFsmRecord* r = recordOf(fsm);
  if (state >= -1 && state < r->numStates()) r->header[2] = state;  // only states the machine has
}
// Only a bit is kept per state, so the cost argument is dropped and riFinal will report 0.
void riSetFinal(FSM* fsm, int32_t state, float, FSMStatus*) { DSBitVecSet(recordOf(fsm)->finals, state); }

std::atomic<bool> stateLabelNoted{false};
void riSetStateLabel(FSM*, int32_t, int32_t, FSMStatus*) {
  // The atomic exchange lets just one caller print, even when several threads arrive together.
  if (!stateLabelNoted.exchange(true)) std::fputs("\nSetStateLabel ()\n", stderr);
}
int32_t riAddStates(FSM*, int32_t, FSMStatus*) {
  std::fputs("WARNING: RIFSMs are read-only() -- RiFSMAddStates()!\n", stderr);
  return 0;
}

// The building path: no cost or label-pair lookup table is ever built, so
// only arcs of cost 0 without label pairs can be added.
int32_t riAddArcs(FSM* fsm, int32_t state, const FSMArc* arcs, int32_t count, FSMStatus*) {
  RiFsmRecord* r = recordOf(fsm);
  // This must match the width of the encoded column, or DSPtVecInsert raises an error. For 1000
  // states and a header word 7 of 50, it is 10 + 6 = 16 bits, so 2 bytes.
  const int32_t width = DataTypeByBits(BitsToNumber(static_cast<uint32_t>(r->numStates())) +
                                       BitsToNumber(static_cast<uint32_t>(r->header[7])));
  for (int32_t i = 0; i < count; ++i) {
    const FSMArc& arc = arcs[i];
    if (arc.cost != 0.0f && r->costLookup == nullptr)
      notWritten(22817,
                 "[cfsmrind.RiFSMConstructArc]  The code for searching through rifsm -> costs and assigning index to "
                 "costVal -> index is not yet written.");
    if ((r->flags() & RiFsmLabelPairs) && r->pairLookup == nullptr)
      notWritten(22812,
                 "[cfsmrind.RiFSMAddArcs]  The code for Search rifsm -> ioLabels in RiFSMAddArcs () is not yet "
                 "written.");
    DSData encoded, first, second;
    // An arc of cost 0 has cost index 0, so the encoded word is just the next state, as unpack
    // expects.
    DSDataSet(encoded, width, static_cast<uint32_t>(arc.nextstate));
    DSDataSet(first, DSPtVecWidth(r->matrix->firstLabels), static_cast<uint32_t>(arc.ilabel));
    // Without a second column the matrix ignores this value, and the width of 1 is only a filler.
    DSDataSet(second, r->matrix->kind == 1 ? DSPtVecWidth(r->matrix->secondLabels) : 1,
              static_cast<uint32_t>(arc.olabel));
    // States must be filled in ascending order, because RiMATAddEntry drops entries for a row
    // before the last one used.
    RiMATAddEntry(r->matrix, state, first, second, encoded);
  }
  return 0;
}

uint32_t riProps(FSM*, uint32_t*, FSMStatus*) {
  notWritten(22808, "[cfsmrind.RiFSMProps]  The code for this operation is not yet written.");
}
void riSetType(FSM*, int32_t, FSMStatus*) {
  notWritten(22809, "[cfsmrind.RiFSMSetType]  The code for this operation is not yet written.");
}
void riDeleteStates(FSM*, const int32_t*, int32_t, FSMStatus*) {
  notWritten(22810, "[cfsmrind.RiFSMDeleteStates]  The code for this operation is not yet written.");
}
void riSetArcs(FSM*, int32_t, const FSMArc*, int32_t, FSMStatus*) {
  notWritten(22811, "[cfsmrind.RiFSMSetArcs]  The code for this operation is not yet written.");
}
FSM* riCopy(FSM*, const FSMClass*, FSMStatus*) {
  notWritten(22814, "[cfsmrind.RiFSMCopy]  The code for this operation is not yet written.");
}
void riWrite(std::FILE*, FSM*, FSMStatus*) {
  fail(assertionError, 22815, "[cfsmrind.RiFSMWrite]  This operation should never be invoked in the TTS engine.");
}

void riFree(FSM* fsm, FSMStatus*) {
  releaseRecord(recordOf(fsm));
  std::free(fsm);
}

[[noreturn]] void damagedFile(const char* why) {
  fail(dataError, 22704, "[cfsmrimx.RiMATRead]  The matrix in the file is damaged: %(1).", why);
}

FSM* riRead(std::FILE* file, const FSMClass* cls, FSMStatus* status) {
  auto* r = static_cast<RiFsmRecord*>(std::calloc(1, sizeof(RiFsmRecord)));
  if (r == nullptr)
    fail(storageError, 22816, "[cfsmrind.RiFSMRead]  An attempt to obtain %(1) bytes of storage failed.",
         std::to_string(sizeof(RiFsmRecord)));
  try {
    // Everything is read in file order, and the header words and flags decide which optional
    // tables are present. A table skipped or read wrongly here would shift every later one.
    for (int32_t& word : r->header) {
      unsigned char bytes[4];
      if (std::fread(bytes, 1, 4, file) != 4) damagedFile("the file ends inside its header");
      // The bytes are joined lowest first, whatever the host's order. The top byte is made
      // unsigned before its shift, since 128 or more shifted by 24 does not fit a signed int.
      word = static_cast<int32_t>(bytes[0] | bytes[1] << 8 | bytes[2] << 16 | static_cast<uint32_t>(bytes[3]) << 24);
    }
    r->finals = DSBitVecRead(file);
    if (r->header[7] != 0) r->costs = DSVecRead(file);
    if (r->header[6] != 0) r->pairs = DSVecRead(file);
    r->matrix = RiMATRead(file);
    const int32_t flags = r->flags();
    if ((flags & RiFsmStoresEpsilons) && !(flags & RiFsmNoInputEpsilons)) r->inputEpsilons = DSPtVecRead(file);
    if ((flags & RiFsmStoresEpsilons) && !(flags & RiFsmNoOutputEpsilons)) r->outputEpsilons = DSPtVecRead(file);
    const int32_t n = r->numStates();
    // unpack takes its bit split from the state count while the arcs come from the matrix rows, so
    // the two must agree.
    if (n < 0 || RiMATRows(r->matrix) != n) damagedFile("it does not hold one row per state");
    if (r->header[2] < -1 || r->header[2] >= n) damagedFile("the start state is not one of its rows");
    // unpack copies 4 bytes from each entry it looks up, so smaller entries would be read past
    // their end.
    if ((r->costs != nullptr && r->costs->entrySize != 4) || (r->pairs != nullptr && r->pairs->entrySize != 4))
      damagedFile("its cost or label-pair table does not hold 4-byte entries");
    // The epsilon counts are later fetched by state number without a range test.
    if ((r->inputEpsilons != nullptr && r->inputEpsilons->count < n) ||
        (r->outputEpsilons != nullptr && r->outputEpsilons->count < n))
      damagedFile("its epsilon counts do not cover every state");
  } catch (...) {
    releaseRecord(r);
    throw;
  }
  FSM* fsm = FSMAlloc(r, r->header[1] == 1 ? FSMTrans : FSMAccep, cls, status);
  // Until FSMAlloc succeeds the record has no other owner; afterwards riFree releases it.
  if (fsm == nullptr) releaseRecord(r);
  return fsm;
}

// Lets the unique_ptr in RiFSMLoadFile close the file on each way out, including an exception from
// the header check or the read.
struct aFileCloser {
  void operator()(std::FILE* file) const { std::fclose(file); }
};

}  // namespace

// The members are initialised by position, so their order must follow the declaration of
// FSMArcIteratorClass.
const FSMArcIteratorClass FSMRiFsmArcsClass = {"RiFSM arcs", riNext,       riClose,     riRewind,
                                               riSeekPos,    riSeekEps,    riSeekNonEps, riSeekLabel};

// Starts from the class defaults and replaces the operations this class provides. As a constant
// built at compile time, it is ready before any run-time initialiser could use it.
constexpr FSMClass FSMRiFsmClass = [] {
  FSMClass c = FSMClassWithDefaults("RiFSM - compact row indexed fsm",
                                    0x1FFu | (1u << 14) | (1u << 15) | (1u << 16) | (1u << 17) | (1u << 18) |
                                        (1u << 20) | (1u << 21) | (1u << 23) | FSMCapabilitiesComplete);
  c.numstates = riNumStates;
  c.start = riStart;
  c.final = riFinal;
  c.statelabel = riStateLabel;
  c.numarcs = riNumArcs;
  c.numinputeps = riNumInputEps;
  c.numoutputeps = riNumOutputEps;
  c.arcs = riArcs;
  c.arcsopen = riArcsOpen;
  c.free = riFree;
  c.props = riProps;
  c.settype = riSetType;
  c.setstart = riSetStart;
  c.setfinal = riSetFinal;
  c.setstatelabel = riSetStateLabel;
  c.addstates = riAddStates;
  c.deletestates = riDeleteStates;
  c.setarcs = riSetArcs;
  c.addarcs = riAddArcs;
  c.copy = riCopy;
  c.read = riRead;
  c.write = riWrite;
  return c;
}();

// The class is recognised by name, not by address.
bool FSMIsRiFsm(const FSM* fsm) { return std::strcmp(fsm->cls->name, FSMRiFsmClass.name) == 0; }

// Null means either another class or a machine without a per-thread array, as when FSMSuperLoad
// attached a cache.
aPerThreadArcListArray* RiFSMPerThreadArcListArray(FSM* fsm) {
  return FSMIsRiFsm(fsm) ? recordOf(fsm)->perThread : nullptr;
}

FSM* RiFSMLoadFile(const aString& path, FSMStatus* status) {
  const char* name = path.text() != nullptr ? path.text() : "";
  // A pipe, a folder or a device is refused (15106) without waiting on it.
  std::unique_ptr<std::FILE, aFileCloser> file(OpenDataFile(path));
  if (!file) {
    std::fprintf(stderr, "Cannot open %s for reading.\n", name);
    return nullptr;
  }
  // Besides checking the type, this moves the file past the signature to the header words, where
  // riRead must begin. A wrong signature raises an error, while a file that cannot be opened gives
  // null.
  IOReadHeader("RiFsm", "RiFsm", file.get());
  return FSMRiFsmClass.read(file.get(), &FSMRiFsmClass, status);
}

FSM* FSMSuperLoad(const aString& path, unsigned char useCache, uint32_t trace, unsigned char* isRowIndexed,
                  FSMStatus* status) {
  const char* name = path.text() != nullptr ? path.text() : "";
  // Cleared first so that the number reported below cannot be left over from an earlier call.
  errno = 0;
  // A pipe, a folder or a device is refused (15106) without waiting on it.
  std::FILE* file = OpenDataFile(path);
  if (file == nullptr)
    fail(pathOpenError, 22820,
         "[cf%(a)smrind.FSMSuperLoad]  The fopen for FSM file \"%(1)\" with mode \"rb\" failed with errno %(2).", name,
         ErrorNumberImage(errno));
  *isRowIndexed = IOReadHeader("RiFsm", file) ? 1 : 0;
  // The test has consumed the start of the file, so it is closed here and the chosen loader opens
  // the path afresh.
  std::fclose(file);
  if (*isRowIndexed == 0) return FSMLoad(path, status);
  FSM* fsm = RiFSMLoadFile(path, status);
  if (fsm == nullptr) return nullptr;
  RiFsmRecord* r = recordOf(fsm);
  try {
    // Just one of the two is attached, and riArcs hands its unpacked lists to that one instead of
    // the loose slot.
    if (useCache != 0)
      r->cache = new anFSMArcListCache(r, trace != 0, name);
    else
      r->perThread = new aPerThreadArcListArray(r, trace != 0, name);
  } catch (...) {
    // If a constructor throws, the pointer it was meant for is still null, so the machine can be
    // freed as it stands.
    FSMFree(fsm, status);
    throw;
  }
  return fsm;
}
