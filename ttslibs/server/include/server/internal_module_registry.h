#ifndef SERVER_INTERNAL_MODULE_REGISTRY_H
#define SERVER_INTERNAL_MODULE_REGISTRY_H

// The process-wide table from internal module name to entry points. Filled
// once by registerInternalModules while the server is being constructed,
// before any channel thread exists; only read afterwards, without a lock.

#include <cstdint>
#include <map>
#include <string>

#include "chanpack/module_contract.h"

using anInternalModuleRegistry = std::map<std::string, aModuleFunctionSet>;

extern anInternalModuleRegistry theInternalModuleRegistry;

// Enters every module built into the engine; a second call changes nothing.
void registerInternalModules();

// The entry points registered under exactly this name (case-sensitive), or
// null: a module that is not built into the engine is simply not found.
const aModuleFunctionSet* findInternalModule(const std::string& name);

// What the synthesis module of this name would read as its voice's
// sampling rate from these arguments, without being set up: 0 when the
// voice file is missing, brokenVoiceRate when it is there but holds no
// voice. Null for a module that names no voice rate.
using aVoiceRateFunction = uint32_t (*)(int32_t argumentCount, char** arguments);
aVoiceRateFunction findVoiceRateFunction(const std::string& name);

#endif
