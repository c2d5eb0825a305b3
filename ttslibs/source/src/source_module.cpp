// The source module's entry points.

#include "source/source_module.h"

#include "chanpack/tree_module.h"
#include "common/tree/tts_tree.h"
#include "source/source_parameters.h"

namespace {

// Connects the contour calculation to the shared tree-module runner. Setup turns the command line
// into a data block, and each later packet call hands that block, its stored tree and a callback
// to RunTreeModule. Both entry points draw their texts and message numbers from this one table.
// The callback builds a new controller for each tree, so no contour state passes from one tree to
// the next.
const aTreeModuleDescription sourceModule = {
    "TTS Engine's english source module",
    "src_top",
    {47101, "*** Command Line Error:  specified input file not found"},
    {47102, "Usage: source [-file \"TreeFile\"] [-o \"Output TreeFile\"] [-help]"},
    {47103, "source: There is no TTSTree to process."},
    {47104, "source: The main program caught an unexpected exception."},
    {47105, "source: SourceSetup caught an unexpected exception."},
    {47106, "source: SourceModule was given no source data block."},
    {47107, "source: The XML output file %(1) could not be written."},
};

}  // namespace

aSourceDataBlock::aSourceDataBlock() = default;
aSourceDataBlock::~aSourceDataBlock() = default;

aModuleParameterBlock* SourceSetup(int32_t argumentCount, char** arguments,
                                   anInformationPacket** information) {
  try {
    aProgramOptionWithValue<bool> trace(false);
    const aProgramArgumentsDescriptor ownKeywords[] = {{"-dts", 1, &trace}, {"", 0, nullptr}};
    aTreeModuleOptions options(ownKeywords);
    return RunTreeModuleSetup(sourceModule, options, argumentCount, arguments, information, [&] {
      auto* block = new aSourceDataBlock();
      // Read inside the callback because trace holds its default false until the options have been
      // parsed.
      block->setTraceFlag(trace.value() ? 1 : 0);
      return block;
    });
  } catch (...) {
    // Only building the option table can get here; nothing to report into yet.
    return nullptr;
  }
}

aPacket* SourceModule(aModuleParameterBlock* block, aPacket* packet) {
  // Gives null for a null block and for one of another type, hence the tests in the arguments
  // below.
  auto* sourceBlock = dynamic_cast<aSourceDataBlock*>(block);
  // Gives the store argument something to refer to when there is no block; a tree put here is
  // destroyed on return.
  std::unique_ptr<aTTSTree> noStore;
  return RunTreeModule(sourceModule, sourceBlock, packet,
                       sourceBlock != nullptr && sourceBlock->getTraceFlag() != 0,
                       sourceBlock != nullptr ? sourceBlock->storedTree() : noStore,
                       [](aTTSTree& tree) { aSourceParametersController().process(tree); });
}
