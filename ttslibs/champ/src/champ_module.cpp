// The amplitude profile module's entry points.

#include "champ/champ_module.h"

#include "chanpack/tree_module.h"
#include "common/tree/tts_tree.h"

namespace {

// Connects aChamp to the engine's module contracts. The description made here supplies the names,
// messages and usage text that both entry points pass to the shared tree-module helpers.
// ChampSetup turns the print options into flags on a new parameter block, and ChampModule later
// hands each packet's tree to that block's aChamp.
aTreeModuleDescription MakeChampModule() {
  aTreeModuleDescription module = {
      "TTS Engine's champ module",
      "champtop",
      {33102, "*** Command Line Error:  specified input file not found"},
      {33103,
       "champ [-file <input-file>] [-help] [-output <output-file>] [-printcoarse] "
       "[-printprosodic] [-printsmooth] [-printtree]"},
      {33105, "champ: There is no TTSTree to process."},
      {33101, "champ: ChampModule caught an unexpected exception."},
      {33106, "champ: ChampSetup caught an unexpected exception."},
      {33107, "champ: ChampModule was given no champ data block."},
      {33104, "champ: The XML output file %(1) could not be written."},
  };
  module.reportEveryFailureAsUnexpected = true;
  return module;
}

const aTreeModuleDescription champModule = MakeChampModule();

}  // namespace

aChampParameterBlock::aChampParameterBlock() : champField(std::make_unique<aChamp>()) {}
// Defined here because destroying the stored tree needs the complete aTTSTree, which the header
// only declares.
aChampParameterBlock::~aChampParameterBlock() = default;

aModuleParameterBlock* ChampSetup(int32_t argumentCount, char** arguments,
                                  anInformationPacket** information) {
  try {
    aProgramOptionWithValue<bool> coarse(false);
    aProgramOptionWithValue<bool> prosodic(false);
    aProgramOptionWithValue<bool> smooth(false);
    aProgramOptionWithValue<bool> tree(false);
    const aProgramArgumentsDescriptor ownKeywords[] = {{"-printcoarse", 1, &coarse},
                                                       {"-printprosodic", 1, &prosodic},
                                                       {"-printsmooth", 1, &smooth},
                                                       {"-printtree", 1, &tree},
                                                       {"", 0, nullptr}};
    aTreeModuleOptions options(ownKeywords, "-o");
    // The lambda reads the option values by reference, so it has to run after the arguments are
    // parsed and before this scope ends.
    return RunTreeModuleSetup(champModule, options, argumentCount, arguments, information, [&] {
      auto* block = new aChampParameterBlock();
      // Each option sets one bit: -printcoarse with -printtree gives 1 | 8 = 9.
      block->champ().setPrintFlags((coarse.value() ? printCoarse : 0u) |
                                   (prosodic.value() ? printProsodic : 0u) |
                                   (smooth.value() ? printSmooth : 0u) |
                                   (tree.value() ? printTree : 0u));
      return block;
    });
  } catch (...) {
    // Only building the option table can get here; nothing to report into yet.
    return nullptr;
  }
}

aPacket* ChampModule(aModuleParameterBlock* block, aPacket* packet) {
  // Gives null for a null block as well as for one of another type, and the lines below allow for
  // both.
  auto* champBlock = dynamic_cast<aChampParameterBlock*>(block);
  // Stands in for the block's tree store when there is no block; whatever is put in it is
  // destroyed on return.
  std::unique_ptr<aTTSTree> noStore;
  const bool trace = champBlock != nullptr && (champBlock->champ().printFlags() & printTree) != 0;
  // The processing lambda dereferences champBlock, so it may run only when the cast succeeded.
  return RunTreeModule(champModule, champBlock, packet, trace,
                       champBlock != nullptr ? champBlock->storedTree() : noStore,
                       [champBlock](aTTSTree& tree) { champBlock->champ().processTree(tree); });
}
