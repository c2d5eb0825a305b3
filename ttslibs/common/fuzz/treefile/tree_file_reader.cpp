// Reads arbitrary bytes as a tree file. A refused file must leave the tree
// empty, without inventory and not valid; an accepted one must write back
// to bytes that read again and write back identically.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <sstream>
#include <string>

#include "common/phonemes/phoneme_inventory.h"
#include "common/tree/tts_tree.h"
#include "common/treefile/tree_file.h"
#include "cppbase/exception.h"

namespace {

// Traces asked for by a file would only slow the run down.
void Quiet(aTTSTree& tree) {
  tree.setDebugNodes(false);
  tree.setDebugPools(false);
  tree.setDebugSpeechControls(false);
}

bool Read(aTTSTree& tree, const std::string& bytes) {
  std::istringstream in(bytes, std::ios::in | std::ios::binary);
  try {
    tree.read(in, false);
  } catch (const anException&) {
    Quiet(tree);
    if (tree.isValid() || tree.nodeCount() != 0 || tree.phonemeInventory() != nullptr) std::abort();
    return false;
  }
  Quiet(tree);
  if (!tree.isValid()) std::abort();
  return true;
}

bool Write(aTTSTree& tree, std::string& bytes) {
  std::ostringstream out(std::ios::out | std::ios::binary);
  try {
    tree.write(out, false, 0xFFFFFFFFu, 0xFFFFFFFFu, 0xFFFFFFFFu, 0xFFFFFFFFu, 0xFFFFFFFFu,
               0xFFFFFFFFu, 0xFFFFFFFFu, 0xFFFFFFFFu, 0xFFFFFFFFu, 0xFFFFFFFFu, 0xFFFFFFFFu);
  } catch (const anException&) {
    // A tree can be readable and still not writable (a special symbol
    // without its definition).
    return false;
  }
  bytes = out.str();
  return true;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string input(reinterpret_cast<const char*>(data), size);
  aTTSTree tree(8, nullptr, maleVoice);
  if (!Read(tree, input)) return 0;
  std::string second;
  if (!Write(tree, second)) return 0;
  aTTSTree copy(8, nullptr, maleVoice);
  if (!Read(copy, second)) std::abort();
  std::string third;
  if (!Write(copy, third) || third != second) std::abort();
  return 0;
}
