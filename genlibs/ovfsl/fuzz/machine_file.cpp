// Fuzz target: any bytes as a binary machine file on a stream. The reader
// either gives a machine whose every arc can be walked, written and read
// again, or throws a Fatal Error.
#include <cstddef>
#include <cstdint>
#include <sstream>
#include <string>

#include "cppbase/exception.h"
#include "cppbase/message_handler.h"
#include "ovfsl/arcs.h"
#include "ovfsl/fsm_read.h"

namespace {

// Drops each message and keeps reporting informationSeverity, so a run is judged by the thrown
// exception alone.
class aCountingHandler : public aMessageHandler {
public:
  aMessageSeverity maximumSeverity() const override { return informationSeverity; }
  void handleMessage(const aMessage &) override {}
};

void Check(bool condition) {
  // A trap, unlike a throw, can't be caught below and mistaken for a refused input, and NDEBUG
  // doesn't remove it as it would an assert.
  if (!condition) __builtin_trap();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
  aCountingHandler handler;
  std::istringstream in(std::string(reinterpret_cast<const char *>(data), size), std::ios::binary);
  try {
    std::unique_ptr<anFSM> machine = FSMRead(handler, in, nullptr, nullptr, false, nullptr);
    // Declared after the machine so that it is destroyed first: its destructor may still call the
    // machine to give a sorted copy back. One object serves all states and so reuses its copy
    // room.
    anFSMArcsAccess arcs;
    std::uint64_t total = 0;
    for (anFSMState s = 0; s < machine->numberOfStates(); ++s) {
      machine->accessArcs(s, arcs, outputLabelFSMArcOrder);
      for (std::uint32_t i = 0; i < arcs.count; ++i) Check(arcs.nextState(i) < machine->numberOfStates());
      total += machine->numberOfArcs(s);
      machine->stateCost(s);
      machine->stateAnnotation(s);
    }
    arcs.release();
    std::uint32_t states, arcCount, largest;
    machine->characterize(states, arcCount, largest);
    // The sum has 64 bits, so it can't wrap round to a matching 32-bit count.
    Check(total == arcCount);
    std::ostringstream out(std::ios::binary);
    machine->write(out);
    std::istringstream again(out.str(), std::ios::binary);
    std::unique_ptr<anFSM> copy = FSMRead(handler, again, nullptr, nullptr, false, nullptr);
    Check(copy->numberOfStates() == machine->numberOfStates());
    // Changing a state just read tests its move out of the file's body: state 0 gains an arc to
    // itself with label 1, then is deleted.
    if (machine->numberOfStates() > 0) {
      anArcsWorkSpace space(machine->arcView(), 0);
      space.setArc(space.newArc(), 0, 0, 1);
      machine->addArcs(0, space);
      const anFSMState first = 0;
      machine->deleteStates(1, &first);
    }
  } catch (const anException &failure) {
    Check(failure.message().severity() == fatalErrorSeverity);
  }
  return 0;
}
