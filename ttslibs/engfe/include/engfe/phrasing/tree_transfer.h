// engfiltr: moves a finished English sentence from the stores into the front
// end's tree. Escape words become speech controls, tone words boundary tones
// and phrase accents, and every other pronounceable word a tree word whose
// syllables, phonemes and accents the tree pulls through three call-backs.
// The mappings from store values to tree values are here as well.
#pragma once

#include <cstdint>

#include "common/frontend/word_converters.h"
#include "common/tree/tree_node.h"
#include "common/tree/word.h"
#include "engfe/tagging/sentence_store.h"

class anEnglishFrontEnd;
class aMessageList;
class aSpeechControl;

// The bit of the front end's debug flags that traces the transfer (as
// Information messages).
constexpr uint32_t TransferTraceFlag = 0x8000000;

namespace engfiltr {
// The sentence of the front end's stores into its tree. A word the tree
// cannot build (a phoneme it has no definition or no syllable place for) is
// left out with warning 37619 and the rest goes on. Any other failure is
// reported, the stores are emptied (the read-ahead words kept), and 37618
// is thrown; a missing first word throws 37606.
void transmute(anEnglishFrontEnd &FrontEnd);
} // namespace engfiltr

// A tag outside 0 .. 84 gives unassigned and the text "NONE".
aPartOfSpeech convertPartOfSpeechTag(int32_t Tag);
const char *partOfSpeechTagString(int32_t Tag);

// A stored duration split for the tree; -1 parts are UndefinedTiming.
struct aPhonemeTiming {
  uint32_t duration, closure, burst;
};
// A stop or affricate holds burst × 1000 + closure; -1 is unset.
aPhonemeTiming splitPhonemeDuration(int32_t Duration, uint32_t Type);

struct aSyllablePlace {
  aSegment segment;
  bool initial, final;
};
// The phoneme's segment in its syllable and whether it begins or ends it; a
// phoneme the walk of its syllable does not meet throws 37603.
aSyllablePlace placePhonemeInSyllable(const aCDSPhoneme &Phoneme);
