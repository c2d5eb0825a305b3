#pragma once
// A morphological pronouncer over a dictionary made from lines, with its
// own trace bits and message list, and the word set up as the driver would.

#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "cppbase/message_list.h"
#include "engfe/endings/endings_table.h"
#include "engfe/morphology/morphological_pronouncer.h"
#include "pronounce/american_dictionary_writer.h"

class aPronouncerFixture : public ::testing::Test {
 protected:
  void use(std::vector<std::string> lines, bool withRhymes = true) {
    kit = std::make_unique<anAmericanDictionaryKit>(std::move(lines), withRhymes);
    dictionaries = kit->view();
    dictionaries.dictName = "test.dict_ci";
    starts = kit->starts();
    pronouncer.useRhymeStarts(starts);
  }

  // The word as the driver leaves it before a search: lower case, its stem
  // (the whole word unless given), its plural bit and its own ending.
  void setWord(const std::string& text, int stem = -1, bool capitalised = false) {
    aPronouncerWord& w = pronouncer.word;
    w = aPronouncerWord();
    std::strncpy(w.letters, text.c_str(), pronouncer::wordSize);
    w.length = static_cast<int>(text.size());
    w.stemLength = stem < 0 ? w.length : stem;
    w.capitalised = capitalised;
    w.pluralBit = !text.empty() && text.back() == 's' ? 0x200 : 0;
    w.ownEnding = FindWordEnding(w.letters, w.pluralBit != 0 ? w.length - 1 : w.length, w.pluralBit);
  }

  // findWord over the word from its first letter to its stem end.
  void search(const std::string& text, int stem = -1, bool rhyme = false, bool capitalised = false) {
    setWord(text, stem, capitalised);
    pronouncer.word.rhymeMode = rhyme;
    pronouncer.findWord(pronouncer.word.letters, pronouncer.word.stemLength);
  }

  std::string line(int slot) const {
    const char* text = pronouncer.found[slot].line;
    return text != nullptr ? text : "";
  }
  // The spelling of the slot's line (up to the first blank).
  std::string spelling(int slot) const {
    const std::string text = line(slot);
    return text.substr(0, text.find(' '));
  }

  uint32_t debugFlags = 0;
  aMessageList messages{true};
  aMessageList* messageList = &messages;
  anAmericanDictionaries dictionaries;
  aRhymeStartTables starts;
  std::unique_ptr<anAmericanDictionaryKit> kit;
  aMorphologicalPronouncer pronouncer{debugFlags, messageList, dictionaries};
};
