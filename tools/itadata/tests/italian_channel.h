/*
 * Sets up the front end on a kit folder with command-line style arguments, feeds it text and
 * copies the words of its tree into plain strings. Set-up messages stay with the channel, while
 * those of a reading go to the list the caller passes. A refused set-up leaves block null, so
 * callers check it before reading text.
 */
#pragma once
// A channel's finite-state front end on an Italian kit, driven as the
// engine drives it, and what the tests read of its messages and its words.

#include <algorithm>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "chanpack/channel_text_packet.h"
#include "chanpack/information_packet.h"
#include "chanpack/speech_tree_packet.h"
#include "common/tree/phoneme.h"
#include "common/tree/tts_tree.h"
#include "common/tree/word.h"
#include "cppbase/message_list.h"
#include "fslmlfe/fsl_front_end.h"
#include "fslmlfe/fslml_module.h"

inline std::vector<uint16_t> Numbers(const aMessageList& messages) {
  std::vector<uint16_t> numbers;
  for (const aMessage* m = messages.firstMessage(); m != nullptr; m = m->next()) numbers.push_back(m->messageNumber());
  return numbers;
}

inline bool Has(const std::vector<uint16_t>& numbers, uint16_t number) {
  return std::find(numbers.begin(), numbers.end(), number) != numbers.end();
}

// The numbers and texts of the messages, for failure reports.
inline std::string Describe(aMessageList& messages) {
  std::string text;
  for (const aMessage* m = messages.firstMessage(); m != nullptr; m = m->next())
    text += std::to_string(m->messageNumber()) + ": " + messages.formatMessage(*m, false) + "\n";
  return text;
}

// collect fills the fields by position, so their order matters. phones holds the symbols run
// together, as in "kome".
struct aWordSeen {
  std::string orthography, lemma, phones;
};

class anItalianChannel {
 public:
  explicit anItalianChannel(const std::string& folder) {
    words = {"argv0", "-italian", "-dd", folder};
    // The pointers lead into the strings of words, so words must be complete before they are taken
    // and unchanged afterwards. The closing null is not counted in the size passed on.
    for (std::string& w : words) pointers.push_back(w.data());
    pointers.push_back(nullptr);
    anInformationPacket* information = &informationField;
    block.reset(FSLMLFrontEndSetup(static_cast<int32_t>(words.size()), pointers.data(), &information));
  }

  // The words of every sentence of Text: the module takes one sentence a
  // call and is called again while text is pending.
  std::vector<aWordSeen> say(const std::string& text, aMessageList& messages) {
    std::vector<aWordSeen> seen;
    std::string next = text;
    // Only the first call carries the text; later ones pass an empty string to fetch what is
    // pending. The limit of 20 ends the loop even if text stays pending, and the words gathered so
    // far are returned.
    for (int call = 0; call < 20; ++call) {
      aChannelTextPacket packet(1, 2, 3, noTextPosition, next.data(), static_cast<uint32_t>(next.size()), 0, &messages);
      std::unique_ptr<aPacket> result(FSLMLFrontEndModule(block.get(), &packet));
      auto* tree = dynamic_cast<aChannelSpeechTreePacket*>(result.get());
      if (tree == nullptr) break;
      collect(seen);
      if (!tree->textPending()) break;
      next.clear();
    }
    return seen;
  }

  // Appends the words of the current tree, so it has to run after each call, before the next
  // sentence is read. Both loops stop at the recorded last node instead of relying on the chain
  // ending there.
  void collect(std::vector<aWordSeen>& seen) {
    auto* frontEnd = dynamic_cast<anFSLBasedMLFrontEnd*>(block.get());
    aTTSTreeLevel& level = frontEnd->tree()->wordLevel();
    auto* last = static_cast<aWord*>(level.last());
    for (auto* word = static_cast<aWord*>(level.first()); word != nullptr; word = static_cast<aWord*>(word->nextNode())) {
      aWordSeen w{word->orthographyField.text(), word->lemmaField.text(), ""};
      for (aPhoneme* p = word->firstPhonemeField; p != nullptr; p = static_cast<aPhoneme*>(p->nextNode())) {
        w.phones += p->symbol();
        if (p == word->lastPhonemeField) break;
      }
      seen.push_back(w);
      if (word == last) break;
    }
  }

  // Declared before block and informationField, so it is destroyed after both; informationField is
  // given its address.
  aMessageList setupMessages{true};
  std::unique_ptr<aModuleParameterBlock> block;

 private:
  std::vector<std::string> words;
  std::vector<char*> pointers;
  anInformationPacket informationField{0, 0, 0, &setupMessages};
};
