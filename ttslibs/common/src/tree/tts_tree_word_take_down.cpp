#include "tree/tts_tree_word_take_down.h"

#include <algorithm>
#include <vector>

#include "common/tree/accent.h"
#include "common/tree/phoneme.h"
#include "common/tree/syllable.h"
#include "common/tree/tts_tree.h"
#include "common/tree/word.h"

namespace {

void Remember(std::vector<anAccent*>& accents, anAccent* accent) {
  if (accent != nullptr && std::find(accents.begin(), accents.end(), accent) == accents.end())
    accents.push_back(accent);
}

// Deletes `first` and every node after it on its level, remembering their accents.
template <class Node>
void DeleteFrom(aTTSTree& tree, aTTSTreeLevel& level, Node* first,
                std::vector<anAccent*>& accents) {
  for (aTreeNode* node = first; node != nullptr;) {
    aTreeNode* next = node->nextNodeField;
    Remember(accents, static_cast<Node*>(node)->accentField);
    level.deleteNode(tree, node);
    node = next;
  }
}

}  // namespace

void TakeDownWord(aTTSTree& tree, aWord& word, anAccent* looseAccent) {
  // Accents are deleted last, so a shared one is neither read after its
  // deletion nor deleted twice.
  std::vector<anAccent*> accents;
  Remember(accents, looseAccent);
  DeleteFrom(tree, tree.phonemeLevel(), word.firstPhonemeField, accents);
  word.lastPhonemeField = nullptr;
  word.phonemeCountField = 0;
  DeleteFrom(tree, tree.syllableLevel(), word.firstSyllableField, accents);
  word.lastSyllableField = nullptr;
  word.syllableCountField = 0;
  Remember(accents, word.accentField);
  for (anAccent* accent : accents) tree.accentLevel().deleteNode(tree, accent);
  tree.wordLevel().deleteNode(tree, &word);
}
