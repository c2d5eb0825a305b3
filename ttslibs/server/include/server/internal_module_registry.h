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

// How the synthesis module of this name finds its voice's sampling rate
// without being set up: the voice file its arguments name (empty for none),
// and the rate in that file's header (0 when the file is missing,
// brokenVoiceRate when it is there but holds no voice). Null
// functions for a module that names no voice rate.
struct aVoiceRateReader {
  std::string (*voiceFile)(int32_t argumentCount, char** arguments) = nullptr;
  uint32_t (*rate)(const std::string& voiceFile) = nullptr;
};
aVoiceRateReader findVoiceRateReader(const std::string& name);

#endif
