// Machines of the procedural finite-state library: the machine record, its
// storage class (a table of methods with a capability word), the arc and its
// iterator protocol, the status record every operation reports through, the
// default methods and the table of file-format classes.
#pragma once
#include <cstdint>
#include <cstdio>

struct FSMArc {
  int32_t ilabel;  // 0 is epsilon
  int32_t olabel;  // equal to ilabel in an acceptor
  float cost;
  int32_t nextstate;
};
static_assert(sizeof(FSMArc) == 16);

// Owned by the caller, zero-initialised before first use. The library only
// ever records failures here; success is told by an operation's result.
struct FSMStatus {
  char* message;
  int32_t code;
  uint32_t capacity;
};

enum : int32_t { FSMAccep = 0, FSMTrans = 1 };

struct FSMClass;
struct FSMArcIteratorClass;

struct FSM {
  void* data;
  int32_t type;
  const FSMClass* cls;
};

struct FSMArcIterator {
  const FSMArc* first;  // null when the class delivers arcs only through its methods
  const FSMArc* next;
  const FSMArc* limit;
  void* aux;
  const FSMArcIteratorClass* cls;
};

struct FSMArcIteratorClass {
  const char* name;
  const FSMArc* (*next)(FSMArcIterator* it, FSMStatus* status);
  void (*close)(FSMArcIterator* it, FSMStatus* status);
  void (*rewind)(FSMArcIterator* it, FSMStatus* status);
  void (*seekpos)(FSMArcIterator* it, int32_t index, FSMStatus* status);
  int32_t (*seekeps)(FSMArcIterator* it, FSMStatus* status);
  int32_t (*seeknoneps)(FSMArcIterator* it, FSMStatus* status);
  int32_t (*seeklabel)(FSMArcIterator* it, int32_t label, FSMStatus* status);
};

struct FSMClass {
  const char* name;
  int32_t (*numstates)(FSM* fsm, FSMStatus* status);
  int32_t (*start)(FSM* fsm, FSMStatus* status);
  double (*final)(FSM* fsm, int32_t state, FSMStatus* status);
  int32_t (*statelabel)(FSM* fsm, int32_t state, FSMStatus* status);
  int32_t (*numarcs)(FSM* fsm, int32_t state, FSMStatus* status);
  int32_t (*numinputeps)(FSM* fsm, int32_t state, FSMStatus* status);
  int32_t (*numoutputeps)(FSM* fsm, int32_t state, FSMStatus* status);
  int32_t (*arcs)(FSM* fsm, int32_t state, const FSMArc** arcs, FSMStatus* status);
  FSMArcIterator (*arcsopen)(FSM* fsm, int32_t state, FSMStatus* status);
  void (*free)(FSM* fsm, FSMStatus* status);
  uint32_t (*props)(FSM* fsm, uint32_t* known, FSMStatus* status);
  void (*settype)(FSM* fsm, int32_t type, FSMStatus* status);
  void (*setstart)(FSM* fsm, int32_t state, FSMStatus* status);
  void (*setfinal)(FSM* fsm, int32_t state, float cost, FSMStatus* status);
  void (*setstatelabel)(FSM* fsm, int32_t state, int32_t label, FSMStatus* status);
  int32_t (*addstates)(FSM* fsm, int32_t count, FSMStatus* status);
  void (*deletestates)(FSM* fsm, const int32_t* states, int32_t count, FSMStatus* status);
  void (*setarcs)(FSM* fsm, int32_t state, const FSMArc* arcs, int32_t count, FSMStatus* status);
  int32_t (*addarcs)(FSM* fsm, int32_t state, const FSMArc* arcs, int32_t count, FSMStatus* status);
  FSM* (*copy)(FSM* source, const FSMClass* cls, FSMStatus* status);
  FSM* (*read)(std::FILE* file, const FSMClass* cls, FSMStatus* status);
  void (*write)(std::FILE* file, FSM* fsm, FSMStatus* status);
  uint32_t capabilities;
};

// Capability bits 0 to 16: the class provides the slot's method itself.
enum : uint32_t {
  FSMHasNumStates = 1u << 0,
  FSMHasNumArcs = 1u << 1,
  FSMHasNumInputEps = 1u << 2,
  FSMHasNumOutputEps = 1u << 3,
  FSMHasArcsOpen = 1u << 4,
  FSMHasProps = 1u << 5,
  FSMHasSetType = 1u << 6,
  FSMHasSetStart = 1u << 7,
  FSMHasSetFinal = 1u << 8,
  FSMHasSetStateLabel = 1u << 9,
  FSMHasAddStates = 1u << 10,
  FSMHasDeleteStates = 1u << 11,
  FSMHasSetArcs = 1u << 12,
  FSMHasAddArcs = 1u << 13,
  FSMHasCopy = 1u << 14,
  FSMHasRead = 1u << 15,
  FSMHasWrite = 1u << 16,
  FSMSeekPosWorks = 1u << 17,
  FSMSeekEpsWorks = 1u << 18,
  FSMIndexed = 1u << 19,
  FSMSeeksInput = 1u << 20,
  FSMSeeksOutput = 1u << 21,
  FSMOwnArcOrder = 1u << 25,
  FSMCapabilitiesComplete = 1u << 26,
  FSMEditable = 0x3F81,  // numstates, setstart, setfinal, setstatelabel, addstates, deletestates, setarcs, addarcs
};

// Shared end-of-arcs marker; compare its address, not its content.
extern const FSMArc FSMEndOfArcs;

// ---- arc iterator protocol: buffered arcs are taken without a call ----
inline const FSMArc* FSMArcNext(FSMArcIterator* it, FSMStatus* status) {
  if (it->next < it->limit) return it->next++;
  return it->cls->next(it, status);
}
inline void FSMArcRewind(FSMArcIterator* it, FSMStatus* status) {
  if (it->first != nullptr)
    it->next = it->first;
  else
    it->cls->rewind(it, status);
}
inline void FSMArcSeekPos(FSMArcIterator* it, int32_t index, FSMStatus* status) {
  if (it->first != nullptr)
    it->next = it->first + index;
  else
    it->cls->seekpos(it, index, status);
}
inline int32_t FSMArcSeekEps(FSMArcIterator* it, FSMStatus* status) { return it->cls->seekeps(it, status); }
inline int32_t FSMArcSeekNonEps(FSMArcIterator* it, FSMStatus* status) { return it->cls->seeknoneps(it, status); }
inline int32_t FSMArcSeekLabel(FSMArcIterator* it, int32_t label, FSMStatus* status) {
  return it->cls->seeklabel(it, label, status);
}
inline void FSMArcClose(FSMArcIterator* it, FSMStatus* status) { it->cls->close(it, status); }

// ---- machines ----
FSM* FSMAlloc(void* data, int32_t type, const FSMClass* cls, FSMStatus* status);
FSM* FSMNew(int32_t type, const FSMClass* cls, FSMStatus* status);
FSM* FSMConvert(FSM* fsm, const FSMClass* cls, FSMStatus* status);
void FSMSetError(FSMStatus* status, int32_t code, const char* text);
// printf-style form of FSMSetError for the library's own texts.
void FSMSetErrorf(FSMStatus* status, int32_t code, const char* format, ...)
    __attribute__((format(printf, 3, 4)));
uint32_t FSMClassCapabilities(const FSMClass* cls, uint32_t mask);
// Releases a machine through its class; null is accepted.
void FSMFree(FSM* fsm, FSMStatus* status);

extern FSM FSMNullAcceptor;
extern FSM FSMNullTransducer;
extern const FSMClass FSMNullClass;
extern const FSMArcIteratorClass FSMNullArcsClass;
// The empty iterator a default arcsopen returns.
FSMArcIterator FSMEmptyArcIterator();

// ---- default methods (each records its failure and returns as documented) ----
int32_t FSMDefaultNumStates(FSM*, FSMStatus*);
double FSMDefaultFinal(FSM*, int32_t, FSMStatus*);
int32_t FSMDefaultStateLabel(FSM*, int32_t, FSMStatus*);
int32_t FSMDefaultNumArcs(FSM*, int32_t, FSMStatus*);
int32_t FSMDefaultNumInputEps(FSM*, int32_t, FSMStatus*);
int32_t FSMDefaultNumOutputEps(FSM*, int32_t, FSMStatus*);
int32_t FSMDefaultArcsMethod(FSM*, int32_t, const FSMArc**, FSMStatus*);
FSMArcIterator FSMDefaultArcsOpen(FSM*, int32_t, FSMStatus*);
void FSMDefaultFree(FSM*, FSMStatus*);
uint32_t FSMDefaultProps(FSM*, uint32_t*, FSMStatus*);
void FSMDefaultSetType(FSM*, int32_t, FSMStatus*);
void FSMDefaultSetStart(FSM*, int32_t, FSMStatus*);
void FSMDefaultSetFinal(FSM*, int32_t, float, FSMStatus*);
void FSMDefaultSetStateLabel(FSM*, int32_t, int32_t, FSMStatus*);
int32_t FSMDefaultAddStates(FSM*, int32_t, FSMStatus*);
void FSMDefaultDeleteStates(FSM*, const int32_t*, int32_t, FSMStatus*);
void FSMDefaultSetArcs(FSM*, int32_t, const FSMArc*, int32_t, FSMStatus*);
int32_t FSMDefaultAddArcs(FSM*, int32_t, const FSMArc*, int32_t, FSMStatus*);
FSM* FSMDefaultCopy(FSM*, const FSMClass*, FSMStatus*);
FSM* FSMDefaultRead(std::FILE*, const FSMClass*, FSMStatus*);
void FSMDefaultWrite(std::FILE*, FSM*, FSMStatus*);
void FSMDefaultSeekPos(FSMArcIterator*, int32_t, FSMStatus*);
int32_t FSMDefaultSeekEps(FSMArcIterator*, FSMStatus*);
int32_t FSMDefaultSeekNonEps(FSMArcIterator*, FSMStatus*);
int32_t FSMDefaultSeekLabel(FSMArcIterator*, int32_t, FSMStatus*);

// Shared small methods.
void FSMStoreType(FSM* fsm, int32_t type, FSMStatus* status);  // settype of "basic", "compose"
const FSMArc* FSMBufferedNext(FSMArcIterator*, FSMStatus*);    // FSMEndOfArcs at once
void FSMNoIteratorAction(FSMArcIterator*, FSMStatus*);
void FSMNoSeekPos(FSMArcIterator*, int32_t, FSMStatus*);

// ---- lazily computed arcs ----
// At the front of the class data of every class whose arcs method is FSMDefaultArcs.
struct FSMArcBuffer {
  FSMArc* arcs;  // machine vector
  int32_t count;
  int32_t state;  // -1: none held
};
void FSMArcBufferInit(FSMArcBuffer* buffer, FSMStatus* status);
void FSMArcBufferFree(FSMArcBuffer* buffer);
int32_t FSMDefaultArcs(FSM* fsm, int32_t state, const FSMArc** arcs, FSMStatus* status);

// ---- the file-format classes, by format id 1 to 16 ----
struct FSMClassTableEntry {
  const FSMClass* cls;
  uint32_t flags;  // 2 obsolete, 4 negative id obsolete, 8 verify after loading
};
constexpr int32_t FSMClassTableSize = 17;
extern FSMClassTableEntry FSMClassTable[FSMClassTableSize];
enum : uint32_t { FSMFormatObsolete = 2, FSMFormatNegativeObsolete = 4, FSMFormatVerified = 8 };

// ---- the complement of a deterministic acceptor, found by label ----
extern const FSMClass FSMComplementClass;
// A complement machine over operand (not owned: it must outlive the
// complement); null when its region cannot be opened.
FSM* FSMComplement(FSM* operand, FSMStatus* status);
