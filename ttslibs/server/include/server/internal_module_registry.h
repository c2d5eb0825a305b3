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

// Where a module of the engine stands in a chain, by the work it does: the
// stages in the order a chain runs them, and beside them the tree modules
// that only add to a sentence's tree (the voice-source contours, the
// amplitude profile), which may stand anywhere between the front end and
// the synthesis.
enum aModuleStage : unsigned {
  preprocessorStage,
  frontEndStage,
  durationsStage,
  intonationStage,
  selectionStage,
  concatenationStage,
  waveStage,
  synthesizerStage,
  besideStage,
  moduleStageCount
};
struct aModuleKind {
  const char *name;
  aModuleStage stage;
  const char *role;     // the role the channel finds it by; null for any
  const char *language; // the only front end language it takes; null for any
  bool multilingual;    // takes a multilingual front end only
};

// The kind of the engine's module of this internal name, or null: every
// module registerInternalModules enters has one, from the same table.
const aModuleKind *findModuleKind(const std::string &name);

// Whether the module of this internal name gives a sentence its times (the
// e-mail preprocessor, the front ends and the durations modules, which
// keep them within the sentence bound): every other takes them as given.
bool makesSentenceTimes(const std::string &name);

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
