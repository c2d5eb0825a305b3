// The "complement" class: state 0 is a universal state; state s stands for
// operand state s - 1. Its arcs can only be asked for by label.
#include <cmath>
#include <cstdlib>
#include <limits>

#include "fsm/fsm.h"
#include "fsm/vmalloc.h"
#include "fsmdefaults.h"

namespace {

// Presents the complement of an operand lazily, without building any states. An opened iterator
// yields nothing until a label is sought; the seek then chooses between the operand's own arcs,
// with targets moved up by one, and a single arc to state 0 when the operand has none. State 0 has
// no operand arcs, so it leads back to itself on each nonzero label. Since state 0 is entered only
// on a missing label, the language is truly complemented only for a deterministic operand.
struct Complement {
  FSM* operand;
  VMPool* region;  // the iterators' records
};

// What complementNext does next: give the one arc to state 0, go on through the operand's arcs, or
// report the end.
enum StreamState : int32_t { missingLabel = 0, followingOperand = 1, exhausted = 2 };

struct ComplementArcs {
  FSMArcIterator operandArcs;
  FSMArc current;
  Complement* complement;
  int32_t stream;
};

Complement* complementOf(FSM* fsm) { return static_cast<Complement*>(fsm->data); }
ComplementArcs* auxOf(FSMArcIterator* it) { return static_cast<ComplementArcs*>(it->aux); }

int32_t complementStart(FSM* fsm, FSMStatus* status) {
  FSM* operand = complementOf(fsm)->operand;
  return operand->cls->start(operand, status) + 1;  // no operand start (-1) gives 0
}

double complementFinal(FSM* fsm, int32_t state, FSMStatus* status) {
  if (state == 0) return 0.0;
  FSM* operand = complementOf(fsm)->operand;
  const double cost = operand->cls->final(operand, state - 1, status);
  // The flip is exact for final costs 0 and infinity: 0 turns into infinity and infinity into 0. A
  // cost of 0.5 also gives 0, so the operand should be costless.
  return (cost == 0.0 || std::isnan(cost)) ? std::numeric_limits<double>::infinity() : 0.0;
}

int32_t complementStateLabel(FSM* fsm, int32_t state, FSMStatus* status) {
  if (state == 0) return 0;
  FSM* operand = complementOf(fsm)->operand;
  return operand->cls->statelabel(operand, state - 1, status);
}

const FSMArc* complementNext(FSMArcIterator* it, FSMStatus* status) {
  ComplementArcs* aux = auxOf(it);
  switch (aux->stream) {
    case missingLabel:
      aux->current.nextstate = 0;
      // Set before returning, so the arc to state 0 is given once per seek.
      aux->stream = exhausted;
      return &aux->current;
    case followingOperand: {
      const FSMArc* arc = FSMArcNext(&aux->operandArcs, status);
      // Stops at the first other label, which relies on the operand giving the arcs of a sought
      // label one after another.
      if (arc != &FSMEndOfArcs && arc->ilabel == aux->current.ilabel) {
        aux->current.nextstate = arc->nextstate + 1;
        // The same record is returned each time, so the next call overwrites it; its cost stays 0
        // whatever the operand's arc costs.
        return &aux->current;
      }
      aux->stream = exhausted;
      return &FSMEndOfArcs;
    }
    default:
      return &FSMEndOfArcs;
  }
}

void complementClose(FSMArcIterator* it, FSMStatus* status) {
  ComplementArcs* aux = auxOf(it);
  // The operand's iterator lives inside aux, so it must be closed before the record is freed.
  FSMArcClose(&aux->operandArcs, status);
  VMFree(aux->complement->region, aux);
}

// The operand's iterator is not moved, because arcs can come only after a new seek, which
// positions it.
void complementRewind(FSMArcIterator* it, FSMStatus*) { auxOf(it)->stream = exhausted; }

int32_t complementSeekLabel(FSMArcIterator* it, int32_t label, FSMStatus* status) {
  ComplementArcs* aux = auxOf(it);
  // There are no empty arcs here, so label 0 is not found; any other label succeeds, through the
  // operand or through state 0.
  if (label == 0) {
    aux->stream = exhausted;
    return 0;
  }
  const int32_t found = FSMArcSeekLabel(&aux->operandArcs, label, status);
  aux->current.ilabel = aux->current.olabel = label;
  aux->stream = found != 0 ? followingOperand : missingLabel;
  return 1;
}

const FSMArcIteratorClass complementArcsClass = {
    "complement arcs", complementNext,       complementClose,          complementRewind,
    FSMDefaultSeekPos, FSMDefaultSeekEps, FSMDefaultSeekNonEps, complementSeekLabel};

FSMArcIterator complementArcsOpen(FSM* fsm, int32_t state, FSMStatus* status) {
  Complement* complement = complementOf(fsm);
  auto* aux = static_cast<ComplementArcs*>(VMAlloc(complement->region, sizeof(ComplementArcs)));
  if (aux == nullptr) {
    FSMSetError(status, 9, "complement_arcsopen: Can't allocate iterator");
    return FSMEmptyArcIterator();
  }
  FSM* operand = complement->operand;
  aux->operandArcs = state == 0 ? FSMEmptyArcIterator() : operand->cls->arcsopen(operand, state - 1, status);
  aux->current = FSMArc{0, 0, 0.0f, 0};
  aux->complement = complement;
  aux->stream = exhausted;
  return FSMArcIterator{nullptr, nullptr, nullptr, aux, &complementArcsClass};
}

// Leaves the operand alone: it is neither copied nor freed here, so it must outlive this machine.
void complementFree(FSM* fsm, FSMStatus*) {
  Complement* complement = complementOf(fsm);
  VMPoolClose(complement->region);
  std::free(complement);
  std::free(fsm);
}

}  // namespace

constexpr FSMClass FSMComplementClass = [] {
  FSMClass c = FSMClassWithDefaults(
      "complement", FSMHasArcsOpen | FSMIndexed | FSMSeeksInput | FSMSeeksOutput | FSMCapabilitiesComplete);
  c.start = complementStart;
  c.final = complementFinal;
  c.statelabel = complementStateLabel;
  c.arcsopen = complementArcsOpen;
  c.free = complementFree;
  return c;
}();

FSM* FSMComplement(FSM* operand, FSMStatus* status) {
  auto* complement = static_cast<Complement*>(std::malloc(sizeof(Complement)));
  VMPool* region = complement != nullptr ? VMPoolOpen(VMPageDiscipline, VMFixedBlocks, 0) : nullptr;
  // Covers both failures, as region is also null when the first allocation failed, and freeing a
  // null pointer does nothing.
  if (region == nullptr) {
    std::free(complement);
    FSMSetError(status, 9, "FSMComplement: Can't open VM pool");
    return nullptr;
  }
  complement->operand = operand;
  complement->region = region;
  FSM* fsm = FSMAlloc(complement, FSMAccep, &FSMComplementClass, status);
  if (fsm == nullptr) {
    VMPoolClose(region);
    std::free(complement);
  }
  return fsm;
}
