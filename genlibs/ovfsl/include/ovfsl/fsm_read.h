// Obtaining machines: the factory by class code and the binary machine file reader.
#pragma once

#include <iosfwd>
#include <memory>

#include "ovfsl/fsm.h"

class aMessageHandler;

// A new machine of the class ClassCode names ('S' only; else 13701).
std::unique_ptr<anFSM> FSMCreate(aMessageHandler &Handler, char ClassCode, anFSMArcOrder ArcOrder,
                                 anFSMArcView ArcView, const anFSMSymbolMap *InputLabelMap,
                                 const anFSMSymbolMap *OutputLabelMap, bool Debug, const char *DebugId);

// A machine read from a binary machine file, by path or from a stream at the
// file's first byte. Any argument after the debug id is accepted and ignored.
std::unique_ptr<anFSM> FSMRead(aMessageHandler &Handler, const char *Path, const anFSMSymbolMap *InputLabelMap,
                               const anFSMSymbolMap *OutputLabelMap, bool Debug, const char *DebugId,
                               const void * = nullptr);
std::unique_ptr<anFSM> FSMRead(aMessageHandler &Handler, std::istream &In, const anFSMSymbolMap *InputLabelMap,
                               const anFSMSymbolMap *OutputLabelMap, bool Debug, const char *DebugId,
                               const void * = nullptr);
