// Machine records, the status record, capability words and the null class.
#include <cmath>
#include <cstdarg>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <string>

#include "fsm/fsm.h"
#include "fsmdefaults.h"

// One shared record whose address marks the end of an arc listing. FSMBufferedNext and packedNext
// both return it, and neither moves on when it does, so calling next again at the end gives the
// same answer.
const FSMArc FSMEndOfArcs = {-1, -1, 0.0f, -1};

// Wraps class data in a machine taken from malloc, so a class's free method must hand it to
// std::free, as packedFree does. On failure data is left alone and still belongs to the caller;
// finish releases it in that case.
FSM* FSMAlloc(void* data, int32_t type, const FSMClass* cls, FSMStatus* status) {
  auto* fsm = static_cast<FSM*>(std::malloc(sizeof(FSM)));
  if (fsm == nullptr) {
    FSMSetError(status, 9, "Can't allocate FSM");
    return nullptr;
  }
  fsm->data = data;
  fsm->type = type;
  fsm->cls = cls;
  return fsm;
}

// An empty machine is made by copying a static null one, so a class needs no separate constructor,
// just a copy method that accepts a source with 0 states and start -1. A type other than FSMTrans
// gives the acceptor.
FSM* FSMNew(int32_t type, const FSMClass* cls, FSMStatus* status) {
  return cls->copy(type == FSMTrans ? &FSMNullTransducer : &FSMNullAcceptor, cls, status);
}

// Takes over fsm: the caller must go on with the returned pointer alone. It is the same machine
// when the class already matches; otherwise the source is freed after the copy, even when the copy
// came back null.
FSM* FSMConvert(FSM* fsm, const FSMClass* cls, FSMStatus* status) {
  if (fsm->cls == cls) return fsm;
  FSM* copy = cls->copy(fsm, cls, status);
  fsm->cls->free(fsm, status);
  return copy;
}

void FSMFree(FSM* fsm, FSMStatus* status) {
  if (fsm != nullptr) fsm->cls->free(fsm, status);
}

// The code is stored first, so it survives a failed allocation, which leaves a null message and
// capacity 0. The old buffer may be freed before the copy, so text must not point into
// status->message.
void FSMSetError(FSMStatus* status, int32_t code, const char* text) {
  status->code = code;
  if (text == nullptr) text = "";
  const size_t length = std::strlen(text);
  if (status->message == nullptr || length + 1 > status->capacity) {
    std::free(status->message);
    // The 101 extra bytes are the terminator and 100 spare characters. A 20-character text gets
    // 121 bytes, so later messages of up to 120 characters reuse the block.
    status->message = static_cast<char*>(std::malloc(length + 101));
    if (status->message == nullptr) {
      status->capacity = 0;
      return;
    }
    status->capacity = static_cast<uint32_t>(length + 101);
  }
  std::memcpy(status->message, text, length + 1);
}

// Formats twice: the first pass measures, the second fills a string of that size. The first pass
// uses up its va_list, hence the copy. A negative length, meaning a format failure, ends as an
// empty message with the code still set.
void FSMSetErrorf(FSMStatus* status, int32_t code, const char* format, ...) {
  va_list arguments;
  va_start(arguments, format);
  va_list again;
  va_copy(again, arguments);
  const int length = std::vsnprintf(nullptr, 0, format, arguments);
  va_end(arguments);
  std::string text(length > 0 ? static_cast<size_t>(length) : 0, '\0');
  // The size passed counts the terminator, which lands on the string's own closing null: 5
  // characters need a limit of 6.
  if (length > 0) std::vsnprintf(text.data(), text.size() + 1, format, again);
  va_end(again);
  FSMSetError(status, code, text.c_str());
}

namespace {

void missing(FSMStatus* status, int32_t code, const char* method, const char* owner) {
  FSMSetErrorf(status, code, "no \"%s\" method specified for class \"%s\"", method, owner);
}

constexpr double infinity = std::numeric_limits<double>::infinity();

}  // namespace

// clang-format off
int32_t FSMDefaultNumStates(FSM* f, FSMStatus* s) { missing(s, 2, "numstates", f->cls->name); return 0; }
// Like its neighbours, this stub records an error and returns a neutral value, so callers must
// look at the status to tell it from a real answer. Infinity is neutral here because taking a
// minimum over costs, as packedCopy does, is not changed by it.
double FSMDefaultFinal(FSM* f, int32_t, FSMStatus* s) { missing(s, 2, "final", f->cls->name); return infinity; }
int32_t FSMDefaultStateLabel(FSM* f, int32_t, FSMStatus* s) { missing(s, 2, "statelabel", f->cls->name); return 0; }
int32_t FSMDefaultNumArcs(FSM* f, int32_t, FSMStatus* s) { missing(s, 2, "numarcs", f->cls->name); return 0; }
int32_t FSMDefaultNumInputEps(FSM* f, int32_t, FSMStatus* s) { missing(s, 2, "numinputeps", f->cls->name); return 0; }
int32_t FSMDefaultNumOutputEps(FSM* f, int32_t, FSMStatus* s) { missing(s, 2, "numoutputeps", f->cls->name); return 0; }
// The output pointer is not written, so callers should set it to null beforehand.
int32_t FSMDefaultArcsMethod(FSM* f, int32_t, const FSMArc**, FSMStatus* s) { missing(s, 2, "arcs", f->cls->name); return 0; }
// Returns a working iterator that has no arcs, so a caller may still call next and close on it
// after the error.
FSMArcIterator FSMDefaultArcsOpen(FSM* f, int32_t, FSMStatus* s) { missing(s, 2, "arcsopen", f->cls->name); return FSMEmptyArcIterator(); }
void FSMDefaultFree(FSM* f, FSMStatus* s) { missing(s, 2, "free", f->cls->name); }
uint32_t FSMDefaultProps(FSM* f, uint32_t*, FSMStatus* s) { missing(s, 2, "props", f->cls->name); return 0; }
void FSMDefaultSetType(FSM* f, int32_t, FSMStatus* s) { missing(s, 2, "settype", f->cls->name); }
void FSMDefaultSetStart(FSM* f, int32_t, FSMStatus* s) { missing(s, 2, "setstart", f->cls->name); }
void FSMDefaultSetFinal(FSM* f, int32_t, float, FSMStatus* s) { missing(s, 2, "setfinal", f->cls->name); }
void FSMDefaultSetStateLabel(FSM* f, int32_t, int32_t, FSMStatus* s) { missing(s, 2, "setstatelabel", f->cls->name); }
int32_t FSMDefaultAddStates(FSM* f, int32_t, FSMStatus* s) { missing(s, 2, "addstates", f->cls->name); return 0; }
void FSMDefaultDeleteStates(FSM* f, const int32_t*, int32_t, FSMStatus* s) { missing(s, 2, "deletestates", f->cls->name); }
void FSMDefaultSetArcs(FSM* f, int32_t, const FSMArc*, int32_t, FSMStatus* s) { missing(s, 2, "setarcs", f->cls->name); }
int32_t FSMDefaultAddArcs(FSM* f, int32_t, const FSMArc*, int32_t, FSMStatus* s) { missing(s, 2, "addarcs", f->cls->name); return 0; }
FSM* FSMDefaultCopy(FSM* f, const FSMClass*, FSMStatus* s) { missing(s, 2, "copy", f->cls->name); return nullptr; }
// No machine exists yet while reading, so the name comes from the class argument.
FSM* FSMDefaultRead(std::FILE*, const FSMClass* c, FSMStatus* s) { missing(s, 8, "read", c->name); return nullptr; }
void FSMDefaultWrite(std::FILE*, FSM* f, FSMStatus* s) { missing(s, 8, "write", f->cls->name); }
// The iterator stubs report the iterator class's name, such as "packed arcs", not that of the
// machine's class.
void FSMDefaultSeekPos(FSMArcIterator* i, int32_t, FSMStatus* s) { missing(s, 8, "seekpos", i->cls->name); }
int32_t FSMDefaultSeekEps(FSMArcIterator* i, FSMStatus* s) { missing(s, 8, "seekeps", i->cls->name); return 0; }
int32_t FSMDefaultSeekNonEps(FSMArcIterator* i, FSMStatus* s) { missing(s, 8, "seeknoneps", i->cls->name); return 0; }
int32_t FSMDefaultSeekLabel(FSMArcIterator* i, int32_t, FSMStatus* s) { missing(s, 8, "seeklabel", i->cls->name); return 0; }
// clang-format on

void FSMStoreType(FSM* fsm, int32_t type, FSMStatus*) { fsm->type = type; }
const FSMArc* FSMBufferedNext(FSMArcIterator*, FSMStatus*) { return &FSMEndOfArcs; }
void FSMNoIteratorAction(FSMArcIterator*, FSMStatus*) {}
void FSMNoSeekPos(FSMArcIterator*, int32_t, FSMStatus*) {}

// The class is const, so a derived word is worked out again on each call and not stored. Bits
// already set in the class are kept, and the mask is applied last.
uint32_t FSMClassCapabilities(const FSMClass* cls, uint32_t mask) {
  uint32_t word = cls->capabilities;
  // A word marked complete is taken as written, without looking at the slots, so such a class must
  // keep its bits in step with its methods by hand.
  if ((word & FSMCapabilitiesComplete) == 0) {
    // A slot counts when it holds neither null nor the library's default.
    const bool provided[17] = {
        cls->numstates != nullptr && cls->numstates != FSMDefaultNumStates,
        cls->numarcs != nullptr && cls->numarcs != FSMDefaultNumArcs,
        cls->numinputeps != nullptr && cls->numinputeps != FSMDefaultNumInputEps,
        cls->numoutputeps != nullptr && cls->numoutputeps != FSMDefaultNumOutputEps,
        cls->arcsopen != nullptr && cls->arcsopen != FSMDefaultArcsOpen,
        cls->props != nullptr && cls->props != FSMDefaultProps,
        cls->settype != nullptr && cls->settype != FSMDefaultSetType,
        cls->setstart != nullptr && cls->setstart != FSMDefaultSetStart,
        cls->setfinal != nullptr && cls->setfinal != FSMDefaultSetFinal,
        cls->setstatelabel != nullptr && cls->setstatelabel != FSMDefaultSetStateLabel,
        cls->addstates != nullptr && cls->addstates != FSMDefaultAddStates,
        cls->deletestates != nullptr && cls->deletestates != FSMDefaultDeleteStates,
        cls->setarcs != nullptr && cls->setarcs != FSMDefaultSetArcs,
        cls->addarcs != nullptr && cls->addarcs != FSMDefaultAddArcs,
        cls->copy != nullptr && cls->copy != FSMDefaultCopy,
        cls->read != nullptr && cls->read != FSMDefaultRead,
        cls->write != nullptr && cls->write != FSMDefaultWrite,
    };
    // The position in the list is the bit number: copy is entry 14 and sets 1u << 14, the bit
    // FSMPackedClass also uses for it. Reordering the entries would change the meaning of the
    // word.
    for (uint32_t bit = 0; bit < 17; ++bit)
      if (provided[bit]) word |= 1u << bit;
    word |= FSMCapabilitiesComplete;
  }
  return word & mask;
}

// ---- the null class ----
namespace {
int32_t nullZero(FSM*, FSMStatus*) { return 0; }
// -1 stands for no start state; packedRead accepts it as well.
int32_t nullStart(FSM*, FSMStatus*) { return -1; }
// Gives the same 0 as the default seek stubs but sets no error, since searching an empty list is
// legal.
int32_t nullFound(FSMArcIterator*, FSMStatus*) { return 0; }
int32_t nullLabel(FSMArcIterator*, int32_t, FSMStatus*) { return 0; }
}  // namespace

// These iterators own nothing, so close and rewind have no work to do.
const FSMArcIteratorClass FSMNullArcsClass = {
    "null arcs", FSMBufferedNext, FSMNoIteratorAction, FSMNoIteratorAction, FSMNoSeekPos, nullFound, nullFound,
    nullLabel};

FSMArcIterator FSMEmptyArcIterator() { return FSMArcIterator{nullptr, nullptr, nullptr, nullptr, &FSMNullArcsClass}; }

// Built at compile time, so the static machines below can point at it without depending on
// initialization order.
constexpr FSMClass FSMNullClass = [] {
  FSMClass c = FSMClassWithDefaults("null", FSMHasNumStates | FSMCapabilitiesComplete);
  c.numstates = nullZero;
  c.start = nullStart;
  return c;
}();

// Static storage, shared by FSMNew calls as a copy source; it must not reach std::free.
FSM FSMNullAcceptor = {nullptr, FSMAccep, &FSMNullClass};
FSM FSMNullTransducer = {nullptr, FSMTrans, &FSMNullClass};
