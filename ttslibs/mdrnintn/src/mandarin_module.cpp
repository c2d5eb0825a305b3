// The Mandarin intonation module's entry points.

#include "mdrnintn/mandarin_module.h"

#include "chanpack/tree_module.h"
#include "common/tree/phrases.h"
#include "common/tree/tts_tree.h"

namespace {

// Connects the intonation processor to the shared tree-module runner. Setup creates a data block
// that owns one processor and a slot for a tree; the module call gets that block back and
// intonates the major phrases of the tree it is handed, in order. Both use this description, whose
// entries are positional and must follow the field order of aTreeModuleDescription.
const aTreeModuleDescription mandarinModule = {
    "TTS Engine's mandarin intonation module",
    "mdrnitop",
    {23352, "*** Command Line Error:  specified input file not found"},
    {23355, "Usage: mandarin_intonation[-file <input-file> ] [-help][-output <output-file>]"},
    {23357, "intonation: There is no TTSTree to process."},
    {23358, "mdrnintn: The MandarinIntonationModule program caught an unexpected exception."},
    {23353, "mdrnintn: MandarinIntonationSetup caught an unexpected exception."},
    {23354, "mdrnintn: MandarinIntonationModule was given no Mandarin intonation data block."},
    {23356, "mdrnintn: The XML output file %(1) could not be written."},
};

} // namespace

aMandarinIntonationDataBlock::aMandarinIntonationDataBlock()
    : processorField(std::make_unique<aMandarinIntonationProcessor>()) {}
// Defined here because destroying the stored tree needs the full aTTSTree type, which the header
// only declares.
aMandarinIntonationDataBlock::~aMandarinIntonationDataBlock() = default;

aModuleParameterBlock *MandarinIntonationSetup(int32_t argumentCount, char **arguments,
                                               anInformationPacket **information) {
  try {
    aTreeModuleOptions options(nullptr, "-ouput");
    return RunTreeModuleSetup(mandarinModule, options, argumentCount, arguments, information,
                              [] { return new aMandarinIntonationDataBlock(); });
  } catch (...) {
    // Only building the option table can get here; nothing to report into yet.
    return nullptr;
  }
}

aPacket *MandarinIntonationModule(aModuleParameterBlock *block, aPacket *packet) {
  // Null for a missing block or one of another type. The callback dereferences it, so it may run
  // only when the cast succeeded; noStore merely gives the reference parameter something to bind
  // to.
  auto *mandarinBlock = dynamic_cast<aMandarinIntonationDataBlock *>(block);
  std::unique_ptr<aTTSTree> noStore;
  return RunTreeModule(mandarinModule, mandarinBlock, packet, false,
                       mandarinBlock != nullptr ? mandarinBlock->storedTree() : noStore, [&](aTTSTree &tree) {
                         auto *last = static_cast<aMajorPhrase *>(tree.majorPhraseLevel().last());
                         for (auto *phrase = static_cast<aMajorPhrase *>(tree.majorPhraseLevel().first());
                              phrase != nullptr; phrase = static_cast<aMajorPhrase *>(phrase->nextNode())) {
                           // One processor serves all phrases, which works because intonate clears
                           // its points and registers on entry.
                           mandarinBlock->processor().intonate(*phrase);
                           // Ends at the level's last phrase even if that node has a successor.
                           if (phrase == last) break;
                         }
                       });
}
