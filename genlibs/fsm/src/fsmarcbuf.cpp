// Arc buffers of the lazily computed classes.
#include "fsm/fsm.h"
#include "fsm/fsmvec.h"

// Keeps the arcs of one state in a growable buffer, so that FSMDefaultArcs can return a whole list
// by draining the class's arc iterator.
void FSMArcBufferInit(FSMArcBuffer* buffer, FSMStatus* status) {
  buffer->arcs = FSMVecCreateOf<FSMArc>(8, nullptr, status);
  buffer->count = 0;
  buffer->state = -1;
}

void FSMArcBufferFree(FSMArcBuffer* buffer) {
  FSMVecFree(buffer->arcs);
  buffer->arcs = nullptr;
  buffer->count = 0;
  buffer->state = -1;
}

int32_t FSMDefaultArcs(FSM* fsm, int32_t state, const FSMArc** arcs, FSMStatus* status) {
  auto* buffer = static_cast<FSMArcBuffer*>(fsm->data);
  // Asking again for the buffered state skips the iteration. Another state overwrites the buffer,
  // so a list returned earlier must no longer be used.
  if (buffer->state != state) {
    FSMArcIterator it = fsm->cls->arcsopen(fsm, state, status);
    int32_t count = 0;
    for (const FSMArc* arc = FSMArcNext(&it, status); arc != &FSMEndOfArcs; arc = FSMArcNext(&it, status)) {
      if (count >= FSMVecCapacity(buffer->arcs)) FSMVecExtendOf(buffer->arcs, count + 1, status);
      buffer->arcs[count++] = *arc;
    }
    FSMArcClose(&it, status);
    buffer->count = count;
    buffer->state = state;
  }
  *arcs = buffer->arcs;
  return buffer->count;
}
