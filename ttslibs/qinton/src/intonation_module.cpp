// The intonation module's entry points, the intonation walk and the
// targets file.

#include "qinton/intonation_module.h"

#include <iostream>
#include <locale>

#include "chanpack/information_packet.h"
#include "chanpack/tree_module.h"
#include "common/tree/phrases.h"
#include "common/tree/tts_tree.h"
#include "cppbase/data_file_stream.h"
#include "cppbase/message_list.h"

namespace {

// The entries are matched by position, so a message must keep its place in the list as well as its
// number.
const aTreeModuleDescription intonationModule = {
    "TTS Engine's intonation module",
    "intontop",
    {40302, "*** Command Line Error:  specified input file not found"},
    {40305,
     "Usage: inton [-directory <dataFileDir> ] [-d0 {DebugFZero} ] [-da {DebugAnchors} ] [-dc {DebugAccentCurve} ] "
     "[-dd {DebugFZeroDeviation} ] [-de {DebugPredictNiso} ] [-dg {DebugAccentGroup} ] [-di {DebugImposeNiso} ] "
     "[-dn {DebugNisoHat} ] [-do {DebugOveralls} ] [-dp {DebugPhraseCurve} ] [-dr {DebugFZeroRescale} ] "
     "[-du {DebugAugmentedPhraseCurve} ] [-f0file <input-file> ] [-file <input-file> ] "
     "[-help][-output <output-file>]-parameters <parameter-file>"},
    {40307, "intonation: There is no TTSTree to process."},
    {40308, "intonation: The IntonationModule program caught an unexpected exception."},
    {40306, "*** qinton: IntonationSetup  caught an unexpected exception."},
    {40310, "intonation: IntonationModule was given no intonation data block."},
    {40304, "intonation: The XML output file %(1) could not be written."},
};

// Calls visit for every major phrase of the tree, first to last.
template <typename Visit> void ForEachMajorPhrase(aTTSTree &Tree, Visit visit) {
  // The level's last phrase is noted before the walk, which ends there even if that node has a
  // successor. A visit that returns false ends the walk early. Without a first phrase nothing is
  // visited.
  auto *last = static_cast<aMajorPhrase *>(Tree.majorPhraseLevel().last());
  for (auto *phrase = static_cast<aMajorPhrase *>(Tree.majorPhraseLevel().first()); phrase != nullptr;
       phrase = static_cast<aMajorPhrase *>(phrase->nextNode())) {
    // The visit comes before the test for the last phrase, so that phrase is visited too.
    if (!visit(*phrase) || phrase == last) break;
  }
}

} // namespace

// Handles one major phrase at a time: its groups are collected first, then turned into its
// intonation. The group list belongs to the block's workspace, so its memory is reused from phrase
// to phrase.
void IntonateMajorPhrases(anIntonationDataBlock &Block, aTTSTree &Tree) {
  anIntonationWorkspace &workspace = Block.workspace();
  std::vector<anAccentGroup> &groups = workspace.groups;
  ForEachMajorPhrase(Tree, [&](aMajorPhrase &phrase) {
    // Passing primaryStress means that only syllables with primary stress can be accent heads.
    collectAccentGroups(Block.model(), phrase, primaryStress, groups);
    computePhraseIntonation(Block.model(), Block.registers(), phrase, groups, workspace);
    // The groups point into the syllables and phonemes of the tree, so none are kept once the
    // phrase is done.
    groups.clear();
    return true;
  });
}

// Takes the targets from a file instead of computing them. A negative number ends a phrase and is
// not stored: "110 120 -1 95 -1" gives the first phrase 110 and 120 and the second 95. Values are
// appended to what the buffer already holds. If the file cannot be opened, a message is printed
// and the tree stays unchanged.
void ReadTargetsFile(const aString &FileName, aTTSTree &Tree) {
  // A pipe, a folder or a device is refused (15106) without waiting on it.
  aDataFileStream file(FileName);
  if (!file.is_open()) {
    std::cerr << "Could not open input file '" << FileName.text() << "'" << std::endl;
    return;
  }
  file.imbue(std::locale::classic());
  int32_t value = 0;
  ForEachMajorPhrase(Tree, [&](aMajorPhrase &phrase) {
    while (file >> value) {
      if (value < 0) return true; // on to the next phrase, or done after the last
      phrase.f0BufferField.push_back(value);
    }
    // The numbers have run out or something unreadable follows; returning false leaves the
    // remaining phrases as they are.
    return false;
  });
}

// Declares the options, lets RunTreeModuleSetup parse them and supplies a function that builds the
// data block from the parsed values. The option objects are locals reached by pointer and
// reference, so they must outlive that call.
aModuleParameterBlock *IntonationSetup(int32_t argumentCount, char **arguments, anInformationPacket **information) {
  try {
    anIntonationDebugFlags flags{};
    // One slot per debug flag, addressed by the same indices as the flags array, which lets the
    // loop further down copy slot by slot.
    std::array<aProgramOptionWithValue<bool>, 12> debugOptions = {
        aProgramOptionWithValue<bool>(false), aProgramOptionWithValue<bool>(false),
        aProgramOptionWithValue<bool>(false), aProgramOptionWithValue<bool>(false),
        aProgramOptionWithValue<bool>(false), aProgramOptionWithValue<bool>(false),
        aProgramOptionWithValue<bool>(false), aProgramOptionWithValue<bool>(false),
        aProgramOptionWithValue<bool>(false), aProgramOptionWithValue<bool>(false),
        aProgramOptionWithValue<bool>(false), aProgramOptionWithValue<bool>(false)};
    // "nnparams" is the parameter file when the option is not given.
    aProgramOptionWithPathArgument directory, f0File, parameters(aString("nnparams"));
    const aProgramArgumentsDescriptor ownKeywords[] = {
        {"-d0", 1, &debugOptions[DebugFZero]},
        {"-da", 1, &debugOptions[DebugAnchors]},
        {"-dc", 1, &debugOptions[DebugAccentCurve]},
        {"-dd", 1, &debugOptions[DebugFZeroDeviation]},
        {"-de", 1, &debugOptions[DebugPredictNiso]},
        {"-dg", 1, &debugOptions[DebugAccentGroup]},
        {"-di", 1, &debugOptions[DebugImposeNiso]},
        {"-directory", 0, &directory},
        {"-dn", 1, &debugOptions[DebugNisoHat]},
        {"-do", 1, &debugOptions[DebugOveralls]},
        {"-dp", 1, &debugOptions[DebugPhraseCurve]},
        {"-dr", 1, &debugOptions[DebugFZeroRescale]},
        {"-du", 1, &debugOptions[DebugAugmentedPhraseCurve]},
        {"-f0file", 0, &f0File},
        {"-parameters", 0, &parameters},
        {"", 0, nullptr}};
    aTreeModuleOptions options(ownKeywords, "-ouput");
    return RunTreeModuleSetup(intonationModule, options, argumentCount, arguments, information,
                              [&]() -> aTTSModuleDataBlock * {
                                // Because of that default, the name is empty only if the command
                                // line made it so.
                                if (parameters.value().isEmpty()) {
                                  (*information)->messageList()->addMessage(aMessage(
                                      40303, errorSeverity, "*** Command Line Error:  No parameter file specified",
                                      TTS_HERE));
                                  return nullptr;
                                }
                                // Copied here and not earlier, since the option objects still hold
                                // their defaults until parsing is done.
                                for (std::size_t i = 0; i < flags.size(); ++i) flags[i] = debugOptions[i].value();
                                // The new block goes to the caller as a raw pointer. Its
                                // constructor binds the model and may throw, for instance if a
                                // model file cannot be opened.
                                return new anIntonationDataBlock({directory.value(), parameters.value()},
                                                                 f0File.value(), flags);
                              });
  } catch (...) {
    // Only building the option table can get here; nothing to report into yet.
    return nullptr;
  }
}

const aTreeModuleDescription &IntonationModuleDescription() { return intonationModule; }

// The cast yields null for a missing block and for a block of another kind, so both reach
// RunTreeModule as the same case.
aPacket *IntonationModule(aModuleParameterBlock *block, aPacket *packet) {
  auto *intonationBlock = dynamic_cast<anIntonationDataBlock *>(block);
  std::unique_ptr<aTTSTree> noStore;
  return RunTreeModule(intonationModule, intonationBlock, packet, false,
                       intonationBlock != nullptr ? intonationBlock->storedTree() : noStore, [&](aTTSTree &tree) {
                         // The name of the targets file selects the source: without one the
                         // intonation is computed by the model, with one it is read, never both.
                         if (intonationBlock->f0FileName().isEmpty()) IntonateMajorPhrases(*intonationBlock, tree);
                         else ReadTargetsFile(intonationBlock->f0FileName(), tree);
                       });
}
