// Binary machine files of standard machines.
#include <istream>
#include <ostream>

#include "ovfsl/standard_fsm.h"

void aStandardFSM::read(std::istream &) { reportUnsupported("read"); }
void aStandardFSM::write(std::ostream &) { reportUnsupported("write"); }
