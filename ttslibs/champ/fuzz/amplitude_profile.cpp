// Builds the amplitude contour of whatever tree a file holds: it may refuse
// a tree with an exception of the system's own, and must do nothing worse.
#include <cstddef>
#include <cstdint>

#include "../../edur/tests/prosody_trees.h"
#include "champ/champ.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  aTTSTree tree(100, nullptr, maleVoice);
  if (!ReadTreeBytes(tree, data, size)) return 0;
  aMessageList messages(true);
  tree.setMessageHandler(&messages);
  aChamp champ;
  try {
    champ.processTree(tree);
  } catch (const anException&) {
  }
  tree.setMessageHandler(nullptr);
  return 0;
}
