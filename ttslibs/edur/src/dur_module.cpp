// The English duration module's entry points.

#include "edur/dur_module.h"

#include "chanpack/tree_module.h"
#include "common/tree/tts_tree.h"
#include "edur/duration_walk.h"

namespace {

// Connects the duration walk to the shared tree-module functions through one setup and one run
// entry point. DurSetup has RunTreeModuleSetup create an aDurDataBlock; DurModule later passes
// that block, the packet and a callback around TimeTree to RunTreeModule. Both use durModule for
// their names, messages and message numbers.
const aTreeModuleDescription durModule = {
    "TTS Engine's english duration module",
    "dur_top",
    {34101, "*** Command Line Error:  specified input file not found"},
    {34102, "Usage: dur [-file <input-file>] [-help] [-output <output-file>] "},
    {34103, "english duration: There is no TTSTree to process."},
    {34104, "english duration:  DurModule caught an unexpected exception."},
    {34106, "english duration: DurSetup caught an unexpected exception."},
    {34107, "english duration: DurModule was given no duration data block."},
    {34105, "english duration: The XML output file %(1) could not be written."},
};

}  // namespace

// The walk does not clear the context before its first major phrase, so the first run on a block
// relies on this clearing.
aDurDataBlock::aDurDataBlock() { clearDurationContext(contextField); }
aDurDataBlock::~aDurDataBlock() = default;

aModuleParameterBlock* DurSetup(int32_t argumentCount, char** arguments,
                                anInformationPacket** information) {
  try {
    aTreeModuleOptions options;
    return RunTreeModuleSetup(durModule, options, argumentCount, arguments, information,
                              [] { return new aDurDataBlock(); });
  } catch (...) {
    // Only building the option table can get here; nothing to report into yet.
    return nullptr;
  }
}

aPacket* DurModule(aModuleParameterBlock* block, aPacket* packet) {
  // A null block or one of another type gives null here; noStore then stands in, so storedTree()
  // is not called through a null pointer.
  auto* durBlock = dynamic_cast<aDurDataBlock*>(block);
  std::unique_ptr<aTTSTree> noStore;
  return RunTreeModule(durModule, durBlock, packet, false,
                       durBlock != nullptr ? durBlock->storedTree() : noStore,
                       [durBlock](aTTSTree& tree) { TimeTree(tree, durBlock->context()); });
}
