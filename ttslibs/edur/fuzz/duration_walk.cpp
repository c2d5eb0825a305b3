// Times whatever tree a file holds: the walk may refuse a tree with an
// exception of the system's own, and must do nothing worse.
#include <cstddef>
#include <cstdint>

#include "../tests/prosody_trees.h"
#include "edur/duration_model.h"
#include "edur/duration_walk.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  aTTSTree tree(100, nullptr, maleVoice);
  if (!ReadTreeBytes(tree, data, size)) return 0;
  aMessageList messages(true);
  tree.setMessageHandler(&messages);
  aDurationContext context;
  clearDurationContext(context);
  try {
    TimeTree(tree, context);
  } catch (const anException&) {
  }
  tree.setMessageHandler(nullptr);
  return 0;
}
