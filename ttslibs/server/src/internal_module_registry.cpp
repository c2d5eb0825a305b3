#include "server/internal_module_registry.h"

#include <utility>
#include <vector>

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

void registerInternalModules() {
  // One line per module built into the engine:
  //   {"name", aModuleFunctionSet(NameSetup, NameModule, NameControl)},
  // with the module's header included above.
  const std::vector<std::pair<std::string, aModuleFunctionSet>> modules = {
      {"source", aModuleFunctionSet(SourceSetup, SourceModule, nullptr)},
      {"dur", aModuleFunctionSet(DurSetup, DurModule, nullptr)},
      {"champ", aModuleFunctionSet(ChampSetup, ChampModule, nullptr)},
      {"wavesynt", aModuleFunctionSet(WaveSyntSetup, WaveSyntModule, WaveSyntControl)},
      {"catsynth", aModuleFunctionSet(CatSynthSetup, CatSynthModule, CatSynthControl)},
      {"intonation", aModuleFunctionSet(IntonationSetup, IntonationModule, nullptr)},
      {"vezudeza", aModuleFunctionSet(EnglishFrontEndSetup, EnglishFrontEndModule, EnglishFrontEndControl)},
      {"mandinton", aModuleFunctionSet(MandarinIntonationSetup, MandarinIntonationModule, nullptr)},
      {"duration", aModuleFunctionSet(MultiLingualDurSetup, MultiLingualDurModule, nullptr)},
      {"emupp", aModuleFunctionSet(EMUPPSetup, EMUPPModule, EMUPPControl)},
      {"fslmlfrend", aModuleFunctionSet(FSLMLFrontEndSetup, FSLMLFrontEndModule, FSLMLFrontEndControl)},
      {"getaie", aModuleFunctionSet(GetAIESetup, GetAIEModule, nullptr)},
      {"cataie", aModuleFunctionSet(CatAIESetup, CatAIEModule, CatAIEControl)},
      {"mlfrend", aModuleFunctionSet(MultiLingualFrontEndSetup, MultiLingualFrontEndModule, MultiLingualFrontEndControl)},
      {"reslpccs", aModuleFunctionSet(ResLPCCSSetup, ResLPCCatSynthModule, ResLPCCSControl)},
  };
  for (const auto& [name, entries] : modules) theInternalModuleRegistry.emplace(name, entries);
}

const aModuleFunctionSet* findInternalModule(const std::string& name) {
  const auto found = theInternalModuleRegistry.find(name);
  return found == theInternalModuleRegistry.end() ? nullptr : &found->second;
}

aVoiceRateReader findVoiceRateReader(const std::string& name) {
  return name == "reslpccs" ? aVoiceRateReader{ResLPCCSVoiceFile, ResLPCCSInventoryRate} : aVoiceRateReader{};
}
