// Appends arbitrary bytes as a word's transcription. Each call must either
// place the word (with its syllables, phrases and accent) or throw and leave
// the word-building levels exactly as they were.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <memory>

#include "../fuzz_inventory.h"
#include "common/tree/phrases.h"
#include "common/tree/tts_tree.h"
#include "common/tree/word.h"
#include "cppbase/exception.h"
#include "cppbase/message_list.h"

namespace {

struct aLevels {
  explicit aLevels(aTTSTree& tree)
      : nodes(tree.nodeCount()),
        words(tree.wordLevel().activeElements()),
        syllables(tree.syllableLevel().activeElements()),
        phonemes(tree.phonemeLevel().activeElements()),
        accents(tree.accentLevel().activeElements()),
        lastWord(tree.wordLevel().last()) {}
  bool operator==(const aLevels&) const = default;
  uint32_t nodes;
  uint16_t words, syllables, phonemes, accents;
  aTreeNode* lastWord;
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
  static aMessageList messages(true);
  static aTTSTree tree(64, Inventory(), femaleVoice);
  tree.setMessageHandler(&messages);
  // A fresh tree now and then keeps the identifiers far from their limit.
  if (tree.wordLevel().activeElements() > 200) tree.clear(true, false);
  messages.clear();

  const aLevels before(tree);
  const aString transcription =
      size == 0 ? aString()
                : aString(reinterpret_cast<const char*>(data), static_cast<uint32_t>(size));
  try {
    tree.appendWord(aString("w"), 0, aString(), transcription, aString(), aWordFeatureSet(),
                    aWordFateSet());
  } catch (const anException&) {
    if (!(aLevels(tree) == before)) std::abort();
    return 0;
  }
  const auto* word = static_cast<const aWord*>(tree.wordLevel().last());
  if (word == before.lastWord || word->accentField == nullptr || word->minorPhraseField == nullptr ||
      word->firstSyllableField == nullptr || word->phonemeCountField == 0)
    std::abort();
  return 0;
}
