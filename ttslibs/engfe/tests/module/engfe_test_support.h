#pragma once
// What the English front end's tests share: a set-up run over words as a
// channel set-up line gives them, and the numbers and texts of the messages
// a list received.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "chanpack/information_packet.h"
#include "cppbase/message_list.h"
#include "engfe/module/engfe_module.h"
#include "engfe/module/english_front_end.h"
#include "tagging/tagger_test_files.h"

// The data folder with a small phoneme definition file per variant and
// the minimal tagger files.
inline const std::string theKit = MakeTestKit();

inline std::vector<uint16_t> MessageNumbers(const aMessageList& messages) {
  std::vector<uint16_t> numbers;
  for (const aMessage* m = messages.firstMessage(); m != nullptr; m = m->next())
    numbers.push_back(m->messageNumber());
  return numbers;
}

inline bool HasMessage(const aMessageList& messages, uint16_t number) {
  for (const aMessage* m = messages.firstMessage(); m != nullptr; m = m->next())
    if (m->messageNumber() == number) return true;
  return false;
}

// The formatted text of the first message with that number, without its
// wrapping marks; empty when none.
inline std::string MessageText(aMessageList& messages, uint16_t number) {
  for (const aMessage* m = messages.firstMessage(); m != nullptr; m = m->next())
    if (m->messageNumber() == number) {
      std::string text = messages.formatMessage(*m, false);
      std::erase(text, '\x1F');
      return text;
    }
  return std::string();
}

class anEnglishSetupRun {
 public:
  explicit anEnglishSetupRun(std::vector<std::string> words) : wordsField(std::move(words)) {
    wordsField.insert(wordsField.begin(), "argv0");
    for (std::string& word : wordsField) pointersField.push_back(word.data());
    pointersField.push_back(nullptr);
    pointersField.push_back(nullptr);
    anInformationPacket* information = &informationField;
    blockField.reset(EnglishFrontEndSetup(static_cast<int32_t>(wordsField.size()),
                                          pointersField.data(), &information));
  }

  anEnglishFrontEnd* frontEnd() const { return dynamic_cast<anEnglishFrontEnd*>(blockField.get()); }
  aModuleParameterBlock* block() const { return blockField.get(); }
  bool failed() const { return blockField == nullptr; }
  std::vector<uint16_t> numbers() const { return MessageNumbers(messages); }
  std::string text(uint16_t number) { return MessageText(messages, number); }

  aMessageList messages{true};

 private:
  std::vector<std::string> wordsField;
  std::vector<char*> pointersField;
  anInformationPacket informationField{0, 0, 0, &messages};
  std::unique_ptr<aModuleParameterBlock> blockField;
};
