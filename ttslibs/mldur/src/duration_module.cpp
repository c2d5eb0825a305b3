// The multilingual duration module's entry points, its binding of the
// shared information and the walk over a tree.

#include "mldur/duration_module.h"

#include <algorithm>
#include <iostream>
#include <string>

#include "chanpack/information_packet.h"
#include "chanpack/tree_module.h"
#include "common/tree/phoneme.h"
#include "common/tree/phrases.h"
#include "common/tree/sentence_length.h"
#include "common/tree/tts_tree.h"
#include "common/tree/word.h"
#include "cppbase/data_file.h"
#include "cppbase/exception.h"
#include "cppbase/images.h"
#include "cppbase/message_list.h"
#include "cppbase/paths.h"
#include "mldurcom/phone_cursor.h"
#include "mldurcom/phone_tree_check.h"
#include "mldurcom/resource_holder.h"

namespace {

// Filled by position: the entries follow the field order of aTreeModuleDescription and not their
// numbers, so 42805 stands last.
const aTreeModuleDescription durationModule = {
    "TTS Engine's multilingual duration module",
    "mldurtop",
    {42801, "*** Command Line Error:  specified input file not found"},
    {42802, "Usage: duration [-dmld] [-dsmld] [-file \"tree file\"] -i \"language specific duration file\" "
            "[-major MinorSilence] [-minor MinorSilence] [-o \"OutputFile\"]"},
    {42803, "multilingual duration: There is no TTSTree to process."},
    {42804, "multilingual duration: The main MultiLingualDurModule caught an unexpected exception."},
    {42806, "multilingual duration: MultiLingualDurSetup caught an unexpected exception."},
    {42807, "multilingual duration: MultiLingualDurModule was given no multilingual duration data block."},
    {42805, "multilingual duration: The XML output file %(1) could not be written."},
};

void DumpLevels(const std::vector<anMLDurationLevel> &Levels) {
  for (const anMLDurationLevel &level : Levels)
    for (int32_t i = 0; i < level.itemCount; ++i) level.items[i].print();
}

// The running time of a sentence, kept within maximumSentenceMilliseconds:
// once a silence or a phoneme would end past it, that one and everything
// after it get no time.
class aSentenceClock {
public:
  bool cut() const { return cutField; }

  // A silence of a minor phrase; one without a duration gets Duration.
  void timeSilence(aSilencePhoneme &Silence, uint64_t Duration) {
    // The default comes in 64 bits because major plus minor can pass 32: two options of 4294967294
    // add up to 8589934588. The cap just below UndefinedTiming keeps the narrowing from wrapping
    // and the result from reading as unset.
    if (Silence.durationField == UndefinedTiming)
      Silence.assignDuration(static_cast<uint32_t>(std::min<uint64_t>(Duration, UndefinedTiming - 1)));
    if (!fits(Silence.durationField)) Silence.assignDuration(0);
    Silence.startTimeField = timeField;
    timeField += Silence.durationField;
    Silence.endTimeField = timeField;
  }

  // A word whose phonemes have their durations: their times anew from now on.
  void timeWord(aWord &Word) {
    // The end is found by comparing with lastPhoneme() after the body, without a null test, so the
    // word must have a phoneme and its links must lead from the first to the last.
    for (aPhoneme *phoneme = Word.firstPhoneme();; phoneme = static_cast<aPhoneme *>(phoneme->nextNode())) {
      const bool stop = IsStopPhoneme(*phoneme);
      // A stop's parts are added wide: their 32-bit sum may wrap. A tree
      // file may give a duration apart from them; the longer must fit.
      const bool parts = stop && phoneme->closureDurationField != UndefinedTiming &&
                         phoneme->burstDurationField != UndefinedTiming;
      // Example: closure 50, burst 20 and duration 70 ask for 70 ms, but with a duration of 500 in
      // the tree they ask for 500. With either part undefined, durationField alone counts.
      const uint64_t duration =
          parts ? std::max(uint64_t{phoneme->closureDurationField} + phoneme->burstDurationField,
                           uint64_t{phoneme->durationField})
                : phoneme->durationField;
      if (!fits(duration)) {
        if (stop) {
          phoneme->assignClosureDuration(0);
          phoneme->assignBurstDuration(0);
        } else {
          phoneme->assignDuration(0);
        }
      }
      phoneme->startTimeField = timeField;
      // Reads the field again and not the local duration, which still holds the refused length
      // after a cut.
      timeField += phoneme->durationField;
      phoneme->endTimeField = timeField;
      if (phoneme == Word.lastPhoneme()) return;
    }
  }

  uint32_t now() const { return timeField; }

private:
  // Sets the cut as a side effect, and tests it first so that a short phoneme after a long one is
  // not let in again. With 100 ms left, 100 fits, 101 cuts, and a following 20 is refused too.
  bool fits(uint64_t Duration) {
    if (!cutField && timeField + Duration <= maximumSentenceMilliseconds) return true;
    cutField = true;
    return false;
  }

  uint32_t timeField = 0;
  bool cutField = false;
};

} // namespace

// Returns false when the path is empty, has no full name or yields no holder. In these cases and
// on an exception resourceNameField ends empty, so a name is kept just for a successful bind.
bool anMLDurationInformationResource::bind(const aString &InformationPath, aMessageList *Messages) {
  pathField = InformationPath;
  if (InformationPath.isEmpty() || !FullPathName(resourceNameField, InformationPath)) {
    resourceNameField = aString();
    return false;
  }
  resourceNameField = WithDataFileIdentity(resourceNameField, InformationPath);
  // The callback captures nothing, so its inputs travel through the void pointer. It refers to
  // this local and is good just until bind returns.
  struct aBuild {
    const aString &path;
    aMessageList *messages;
  } build{pathField, Messages};
  try {
    holderField = BindResourceHolder(
        handleField, "MLDuration.InformationResource", resourceNameField,
        [](void *Context) {
          // A refusal that does not name the file is raised as one that does
          // (its number said there), the reader's own said before it.
          const aBuild &build = *static_cast<aBuild *>(Context);
          return ReadNamingDataFile(build.path, build.messages,
                                    [&] { return anMLDurationInformation::create(build.path); });
        },
        &build,
        &ReleaseHeldObject<anMLDurationInformation>);
  } catch (...) {
    resourceNameField = aString();
    throw;
  }
  if (holderField == nullptr) resourceNameField = aString();
  return holderField != nullptr;
}

const anMLDurationInformation *anMLDurationInformationResource::information() const {
  return holderField != nullptr ? static_cast<const anMLDurationInformation *>(holderField->get()) : nullptr;
}

aMultilingualDurDataBlock::aMultilingualDurDataBlock(const aString &InformationPath)
    : informationPathField(InformationPath) {}
aMultilingualDurDataBlock::~aMultilingualDurDataBlock() = default;

// The context is built on the bound information and so comes second; a true bind means there is a
// holder to take it from. On failure an existing context is left as it was.
bool aMultilingualDurDataBlock::bindInformation(aMessageList *Messages) {
  if (!resourceField.bind(informationPathField, Messages)) return false;
  context = std::make_unique<anMLDurationContext>(*resourceField.information());
  return true;
}

// Walks depth first: a branch prints the levels of its tests, then its whole subtree, before the
// next branch starts; the leaf factors of the node come last. Priorities and parameter values are
// not printed.
void DumpMLDurationOperands(const anMLDurationNode &Node) {
  for (const anMLDurationBranch &branch : Node.branches) {
    for (const anMLDurationTest &test : branch.tests) DumpLevels(test.levels);
    if (branch.child != nullptr) DumpMLDurationOperands(*branch.child);
  }
  for (const anMLDurationLeafFactor &factor : Node.leafFactors)
    for (const anMLDurationParameter &parameter : factor.parameters)
      for (int32_t i = 0; i < parameter.level.itemCount; ++i) parameter.level.items[i].print();
}

// One clock runs through the whole tree, in the order initial silence, words, final silence of a
// minor phrase. For a word, MLWordDurations must run before timeWord, which takes the durations as
// found, clears those past the limit and writes the times anew.
void ComputeMLDurations(aTTSTree &Tree, anMLDurationContext &Context, uint32_t Minor, uint32_t Major, bool Debug) {
  // A tree from a file may link its nodes any way; refused whole, before
  // any of it is timed.
  const std::string fault = PhoneTreeFault(Tree);
  if (!fault.empty()) RaiseUntimableTree(fault);
  aSentenceClock clock;
  // A tree without phrases is left as it is.
  auto *lastMajor = static_cast<aMajorPhrase *>(Tree.majorPhraseLevel().last());
  for (auto *major = static_cast<aMajorPhrase *>(Tree.majorPhraseLevel().first()); major != nullptr;
       major = static_cast<aMajorPhrase *>(major->nextNodeField)) {
    aMinorPhrase *firstMinor = major->firstMinorPhrase(), *lastMinor = major->lastMinorPhrase();
    for (aMinorPhrase *minor = firstMinor;; minor = static_cast<aMinorPhrase *>(minor->nextNode())) {
      // The outer silences of a major phrase get major plus minor, the inner ones minor alone.
      // With 150 and 50, two minor phrases get 200, 50, 50 and 200 ms where the tree gives no
      // duration.
      clock.timeSilence(minor->initialSilence(), minor == firstMinor ? uint64_t{Major} + Minor : Minor);
      for (aWord *word = minor->firstWord();; word = static_cast<aWord *>(word->nextNode())) {
        // The rate is in units of 1/1024: 1024 gives a scale of 1.0 and 2048 gives 2.0, which
        // doubles computed durations and leaves preset ones alone.
        MLWordDurations(*word, clock.now(), static_cast<float>(word->speechRateField) / 1024.0f, Context);
        clock.timeWord(*word);
        if (word == minor->lastWord()) break;
      }
      clock.timeSilence(minor->finalSilence(), minor == lastMinor ? uint64_t{Major} + Minor : Minor);
      if (minor == lastMinor) break;
    }
    if (major == lastMajor) break;
  }
  // Asked once after the walk, so a sentence gets at most one warning. Without a message handler
  // the durations are cut all the same.
  if (clock.cut() && Tree.hasMessageHandler())
    Tree.messageHandler().addMessage(aMessage(42813, warningSeverity,
                                              "multilingual duration: The sentence \"%(1)\" would last longer than "
                                              "%(2) seconds; what follows is not spoken.",
                                              TTS_HERE, SentenceExcerpt(Tree),
                                              UnsignedImage(maximumSentenceMilliseconds / 1000)));
  if (Debug) {
    aFlagSet<aTreeNodeKind, phonemeInventoryNode> kinds;
    for (uint32_t kind = textNode; kind <= phonemeInventoryNode; ++kind) kinds.insert(aTreeNodeKind(kind));
    Tree.print(std::cerr, kinds, "");
  }
}

aModuleParameterBlock *MultiLingualDurSetup(int32_t argumentCount, char **arguments, anInformationPacket **information) {
  try {
    aProgramOptionWithValue<bool> debug(false), ignored(false);
    aProgramOptionWithPathArgument informationPath;
    aProgramOptionWithOneUnsignedArgument<uint32_t> major(150, 0, 4294967294u), minor(50, 0, 4294967294u);
    const aProgramArgumentsDescriptor ownKeywords[] = {{"-dmld", 1, &debug},  {"-dsmld", 1, &ignored},
                                                       {"-i", 0, &informationPath}, {"-major", 0, &major},
                                                       {"-minor", 0, &minor}, {"", 0, nullptr}};
    aTreeModuleOptions options(ownKeywords, "-o");
    // The option values are read inside the callback, since the table gets them when the runner
    // parses the arguments.
    return RunTreeModuleSetup(durationModule, options, argumentCount, arguments, information,
                              [&]() -> aTTSModuleDataBlock * {
                                auto block = std::make_unique<aMultilingualDurDataBlock>(informationPath.value());
                                if (!block->bindInformation(SetupMessageList(information))) return nullptr;
                                if (debug.value() && block->decisionTree() != nullptr)
                                  DumpMLDurationOperands(*block->decisionTree());
                                block->setMajorSilence(major.value());
                                block->setMinorSilence(minor.value());
                                block->setDebug(debug.value());
                                // Ownership leaves here as a raw pointer; up to this line the
                                // unique_ptr frees the block on a return or an exception.
                                return block.release();
                              });
  } catch (...) {
    // Only building the option table can get here; nothing to report into yet.
    return nullptr;
  }
}

aPacket *MultiLingualDurModule(aModuleParameterBlock *block, aPacket *packet) {
  // Gives null for a null block and for a block of another type; the callback below uses
  // durationBlock without a test and so relies on RunTreeModule not calling it then.
  auto *durationBlock = dynamic_cast<aMultilingualDurDataBlock *>(block);
  std::unique_ptr<aTTSTree> noStore;
  return RunTreeModule(durationModule, durationBlock, packet, false,
                       durationBlock != nullptr ? durationBlock->storedTree() : noStore, [&](aTTSTree &tree) {
                         // Minor comes before major here. Both are uint32_t, so a swap would
                         // compile and give the wrong pauses.
                         ComputeMLDurations(tree, durationBlock->calculation(), durationBlock->minorSilence(),
                                            durationBlock->majorSilence(), durationBlock->debug());
                       });
}
