#include "common/tree/sentence_length.h"

#include <cstdio>

#include "common/tree/tts_tree.h"
#include "common/tree/word.h"

namespace {

void AppendPrintable(std::string& excerpt, unsigned char byte) {
  if ((byte >= 0x20 && byte < 0x7F) || byte >= 0xA0) {
    excerpt += static_cast<char>(byte);
    return;
  }
  char escaped[5];
  std::snprintf(escaped, sizeof escaped, "\\x%02X", byte);
  excerpt += escaped;
}

}  // namespace

std::string SentenceExcerpt(aTTSTree& tree) {
  std::string excerpt;
  std::size_t taken = 0;
  const aTreeNode* last = tree.wordLevel().last();
  for (const aTreeNode* node = tree.wordLevel().first(); node != nullptr;
       node = node == last ? nullptr : node->nextNode()) {
    const aString& spelling = static_cast<const aWord*>(node)->orthography();
    if (taken != 0) {
      if (taken >= sentenceExcerptBytes) return excerpt + "...";
      excerpt += ' ';
      ++taken;
    }
    for (uint32_t i = 0; i < spelling.length(); ++i, ++taken) {
      if (taken >= sentenceExcerptBytes) return excerpt + "...";
      AppendPrintable(excerpt, static_cast<unsigned char>(spelling[i]));
    }
  }
  return excerpt;
}
