// The unit-selection module's entry points.

#include "getaie/getaie_module.h"

#include "chanpack/information_packet.h"
#include "chanpack/tree_module.h"
#include "common/tree/tts_tree.h"
#include "cppbase/message_list.h"
#include "getaie/selection.h"

namespace {

// The fields are filled by position, so their order must follow the declaration of
// aTreeModuleDescription.
const aTreeModuleDescription getaieModule = {
    "TTS Engine's getaie module",
    "gaie_top",
    {39102, "*** Command Line Error:  specified input file not found"},
    {39107,
     "Usage: getaie [-c \"Context File\"] [-dg] [-dsg] [-dtg] [-file \"TreeFile\"] -i \"Index File\" [-o \"Output "
     "TreeFile\"] [-s \"SubRules File\"] [-substitutelongphonemes \"Maximum Duration\" (0 for no substitution)[-help]"},
    {39108, "getaie: There is no TTSTree to process."},
    {39110, "getaie: The GetAIEModule caught an unexpected exception."},
    {39112, "getaie: GetAIESetup caught an unexpected exception."},
    {39113, "getaie: GetAIEModule was given no getaie data block."},
    {39111, "getaie: The XML output file %(1) could not be written."},
    false,
    {39109, "getaie: The GetAIEModule caught an unexpected TTS exception."},
};

void PostError(aMessageList& Messages, uint16_t Number, const char* Text) {
  Messages.addMessage(aMessage(Number, errorSeverity, Text, "gaie_top", static_cast<uint32_t>(__LINE__)));
}

}  // namespace

aGetAIEDataBlock::aGetAIEDataBlock() = default;
aGetAIEDataBlock::~aGetAIEDataBlock() = default;

// Describes the options, then hands RunTreeModuleSetup two callbacks: one builds the data block
// from the parsed values, the other checks those values. Both capture locals by reference, so they
// may run only during that call.
aModuleParameterBlock* GetAIESetup(int32_t argumentCount, char** arguments, anInformationPacket** information) {
  try {
    aProgramOptionWithPathArgument context, index, rules;
    aProgramOptionWithValue<bool> debug(false), debugSearch(false), trace(false);
    aProgramOptionWithOneUnsignedArgument<uint32_t> limit(0, 0, 4294967294u);
    // The entry with the null target closes the list, which is passed on without a count; a new
    // option belongs above it.
    const aProgramArgumentsDescriptor ownKeywords[] = {{"-c", 0, &context},
                                                       {"-dg", 1, &debug},
                                                       {"-dsg", 1, &debugSearch},
                                                       {"-dtg", 1, &trace},
                                                       {"-i", 0, &index},
                                                       {"-s", 0, &rules},
                                                       {"-substitutelongphonemes", 0, &limit},
                                                       {"", 0, nullptr}};
    aTreeModuleOptions options(ownKeywords, "-o");
    // Both tests run before the result is returned, so one run can report a missing index and
    // unusable rules together.
    const auto check = [&](aMessageList& messages) {
      bool sound = true;
      if (index.value().isEmpty()) {
        PostError(messages, 39103, "*** Command Line Error:  No index file specified");
        sound = false;
      }
      // The rules are bound to the phoneme inventory, and that comes from the tree in the packet.
      if (!rules.value().isEmpty() && (*information)->tree() == nullptr) {
        PostError(messages, 39106,
                  "*** Command Line Error:  substitution rules file specified without phoneme inventory");
        sound = false;
      }
      return sound;
    };
    return RunTreeModuleSetup(
        getaieModule, options, argumentCount, arguments, information,
        [&]() -> aTTSModuleDataBlock* {
          // The block stays in the unique_ptr until both binds have succeeded, so an early return
          // frees it with whatever it has bound. release then passes ownership to the caller.
          auto block = std::make_unique<aGetAIEDataBlock>();
          if (!block->indexTables().bind(anIndexTableFileNames(context.value(), index.value()))) return nullptr;
          const aTTSTree* tree = (*information)->tree();
          if (!block->substitutionRules().bind(aSubstitutionRulesFileName(
                  (*information)->messageList(), tree != nullptr ? tree->phonemeInventory() : nullptr, rules.value())))
            return nullptr;
          block->setTraceFlag(trace.value() ? 1 : 0);
          block->setLongPhonemeLimit(limit.value());
          return block.release();
        },
        check);
  } catch (...) {
    // Only building the option table can get here; nothing to report into yet.
    return nullptr;
  }
}

// The cast gives null for a missing block as well as for one of another type, and RunTreeModule
// receives that null. The callback uses the block without a test, so it must not be called in that
// case. noStore gives the conditional an lvalue of the right type when there is no block to supply
// its stored tree. A new processor is made for the tree, while the tables and rules stay in the
// block.
aPacket* GetAIEModule(aModuleParameterBlock* block, aPacket* packet) {
  auto* getaieBlock = dynamic_cast<aGetAIEDataBlock*>(block);
  std::unique_ptr<aTTSTree> noStore;
  return RunTreeModule(getaieModule, getaieBlock, packet, getaieBlock != nullptr && getaieBlock->traceFlag() != 0,
                       getaieBlock != nullptr ? getaieBlock->storedTree() : noStore, [getaieBlock](aTTSTree& tree) {
                         aGetAIEProcessor(getaieBlock->indexTables(), &getaieBlock->substitutionRules(),
                                          getaieBlock->longPhonemeLimit())
                             .process(tree);
                       });
}
