// Times whatever tree a file holds: the walk may refuse a tree with an
// exception of the system's own, and must do nothing worse.
#include <cstddef>
#include <cstdint>
#include <sstream>
#include <string>

#include "common/tts_tree.h"
#include "cppbase/exception.h"
#include "cppbase/message_list.h"
#include "edur/duration_model.h"
#include "edur/duration_walk.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  aTTSTree tree(100, nullptr, maleVoice);
  std::istringstream in(std::string(reinterpret_cast<const char*>(data), size),
                        std::ios::in | std::ios::binary);
  try {
    tree.read(in, false);
  } catch (const anException&) {
    return 0;
  }
  tree.setDebugNodes(false);
  tree.setDebugPools(false);
  tree.setDebugSpeechControls(false);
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
