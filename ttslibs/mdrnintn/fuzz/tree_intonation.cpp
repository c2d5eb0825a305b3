// Intonates whatever tree a file holds: the module may refuse a tree with
// an exception of the system's own, and must do nothing worse.
#include <cstddef>
#include <cstdint>

#include "../../edur/tests/prosody_trees.h"
#include "common/tree/phrases.h"
#include "mdrnintn/mandarin_intonation.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
  aTTSTree tree(100, nullptr, maleVoice);
  if (!ReadTreeBytes(tree, data, size)) return 0;
  aMandarinIntonationProcessor processor;
  try {
    for (aTreeNode *node = tree.majorPhraseLevel().first(); node != nullptr; node = node->nextNodeField)
      processor.intonate(static_cast<aMajorPhrase &>(*node));
  } catch (const anException &) {
  }
  return 0;
}
