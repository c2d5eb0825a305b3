/*
 * A single table ties each built-in module's kind to its entry points, and two lookups draw on it.
 * findModuleKind and makesSentenceTimes read the table directly, so they answer at any time.
 * findInternalModule searches the global map instead, which has the built-in modules only once
 * registerInternalModules has copied them there; anInternalModule::initialize relies on that
 * lookup.
 */
#include "server/internal_module_registry.h"

#include <span>

#include "cataie/cataie_module.h"
#include "catsynth/catsynth_module.h"
#include "champ/champ_module.h"
#include "edur/dur_module.h"
#include "emupp/emupp_module.h"
#include "engfe/module/engfe_module.h"
#include "fslmlfe/fslml_module.h"
#include "getaie/getaie_module.h"
#include "mdrnintn/mandarin_module.h"
#include "mldur/duration_module.h"
#include "oldmlfe/mlfetop.h"
#include "qinton/intonation_module.h"
#include "reslpccs/reslpccs_module.h"
#include "source/source_module.h"
#include "wavesynt/wavesynt_module.h"

anInternalModuleRegistry theInternalModuleRegistry;

namespace {

// Pairs what ModuleChainFault needs to judge a module's place in a chain with what
// anInternalModule needs to run it.
struct aRegisteredModule {
  aModuleKind kind;
  // Setup, module and control entries, in that order. aModule::isValid demands the first two; a
  // null control entry, as "dur" has, is accepted.
  aModuleFunctionSet functions;
};

// One line per module built into the engine: its kind and its entries, with
// the module's header included above. The rule on chains reads the same
// lines, so no module is made that it does not know.
std::span<const aRegisteredModule> RegisteredModules() {
  // Static, so the pointers findModuleKind hands out stay good. A kind lists name, stage, role,
  // language and multilingual flag. A null role lets a module take any role but those
  // ModuleChainFault reserves; "engusg" on "dur" ties it to an English front end.
  static const aRegisteredModule modules[] = {
    {{"emupp", preprocessorStage, "emupp", nullptr, false}, aModuleFunctionSet(EMUPPSetup, EMUPPModule, EMUPPControl)},
    {{"vezudeza", frontEndStage, "frontend", "engusg", false},
     aModuleFunctionSet(EnglishFrontEndSetup, EnglishFrontEndModule, EnglishFrontEndControl)},
    {{"fslmlfrend", frontEndStage, "frontend", nullptr, false},
     aModuleFunctionSet(FSLMLFrontEndSetup, FSLMLFrontEndModule, FSLMLFrontEndControl)},
    {{"mlfrend", frontEndStage, "frontend", nullptr, false},
     aModuleFunctionSet(MultiLingualFrontEndSetup, MultiLingualFrontEndModule, MultiLingualFrontEndControl)},
    {{"dur", durationsStage, nullptr, "engusg", false}, aModuleFunctionSet(DurSetup, DurModule, nullptr)},
    {{"duration", durationsStage, nullptr, nullptr, true},
     aModuleFunctionSet(MultiLingualDurSetup, MultiLingualDurModule, nullptr)},
    {{"intonation", intonationStage, nullptr, nullptr, false},
     aModuleFunctionSet(IntonationSetup, IntonationModule, nullptr)},
    {{"mandinton", intonationStage, nullptr, nullptr, false},
     aModuleFunctionSet(MandarinIntonationSetup, MandarinIntonationModule, nullptr)},
    {{"source", besideStage, nullptr, nullptr, false}, aModuleFunctionSet(SourceSetup, SourceModule, nullptr)},
    {{"champ", besideStage, nullptr, nullptr, false}, aModuleFunctionSet(ChampSetup, ChampModule, nullptr)},
    {{"getaie", selectionStage, nullptr, nullptr, false}, aModuleFunctionSet(GetAIESetup, GetAIEModule, nullptr)},
    {{"cataie", concatenationStage, "cataie", nullptr, false},
     aModuleFunctionSet(CatAIESetup, CatAIEModule, CatAIEControl)},
    {{"wavesynt", waveStage, "wavesynt", nullptr, false},
     aModuleFunctionSet(WaveSyntSetup, WaveSyntModule, WaveSyntControl)},
    {{"catsynth", synthesizerStage, "catsynth", nullptr, false},
     aModuleFunctionSet(CatSynthSetup, CatSynthModule, CatSynthControl)},
    {{"reslpccs", synthesizerStage, "reslpccs", nullptr, false},
     aModuleFunctionSet(ResLPCCSSetup, ResLPCCatSynthModule, ResLPCCSControl)},
  };
  return modules;
}

}  // namespace

void registerInternalModules() {
  for (const aRegisteredModule& module : RegisteredModules())
    theInternalModuleRegistry.emplace(module.kind.name, module.functions);
}

// The match is exact, case included. Null makes ModuleChainFault give up judging the whole chain.
const aModuleKind* findModuleKind(const std::string& name) {
  for (const aRegisteredModule& module : RegisteredModules())
    if (name == module.kind.name) return &module.kind;
  return nullptr;
}

// Relies on the order of the stage values: "dur" sits at durationsStage and gives true,
// "intonation" comes later and gives false, as does an unknown name.
bool makesSentenceTimes(const std::string& name) {
  const aModuleKind* kind = findModuleKind(name);
  return kind != nullptr && kind->stage <= durationsStage;
}

// The pointer leads into the map itself, so copy the set, as anInternalModule::initialize does,
// rather than keep the pointer.
const aModuleFunctionSet* findInternalModule(const std::string& name) {
  const auto found = theInternalModuleRegistry.find(name);
  return found == theInternalModuleRegistry.end() ? nullptr : &found->second;
}

// Any name but "reslpccs", unknown ones included, yields a value-initialized reader rather than an
// error.
aVoiceRateReader findVoiceRateReader(const std::string& name) {
  return name == "reslpccs" ? aVoiceRateReader{ResLPCCSVoiceFile, ResLPCCSInventoryRate} : aVoiceRateReader{};
}
