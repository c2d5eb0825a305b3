// Text forms of a machine for debugging: form 2, a plain arc list from the
// start state; forms 3 ("v1") and 4 ("v2"), a header of comment lines and
// every state in number order.
#pragma once

#include <iosfwd>

#include "cppbase/exception.h"
#include "ovfsl/fsm.h"

class aMessageHandler;

// Any map may be null; a number its map lacks is written bare.
aProgramStatus FSMPrint(aMessageHandler &Handler, anFSM &Machine, std::ostream &Out, unsigned Form,
                        const anFSMWideSymbolMap *StateMap, const anFSMSymbolMap *InputLabelMap,
                        const anFSMSymbolMap *OutputLabelMap, const anFSMWideSymbolMap *AnnotationMap,
                        bool Trace = false);
