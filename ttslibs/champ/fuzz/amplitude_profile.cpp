// Builds the amplitude contour of whatever tree a file holds: it may refuse
// a tree with an exception of the system's own, and must do nothing worse.
#include <cstddef>
#include <cstdint>
#include <sstream>
#include <string>

#include "common/tts_tree.h"
#include "cppbase/exception.h"
#include "cppbase/message_list.h"
#include "champ/champ.h"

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
  aChamp champ;
  try {
    champ.processTree(tree);
  } catch (const anException&) {
  }
  tree.setMessageHandler(nullptr);
  return 0;
}
