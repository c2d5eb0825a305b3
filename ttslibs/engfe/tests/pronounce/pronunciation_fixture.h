#pragma once
// A front end for the pronunciation tests: the Talvobet phoneme set, a
// speak.m table written by the test and an auxiliary dictionary, in a data
// folder of the test's own (a table once loaded stays for the process
// under its path). Words are made directly in the stores.

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "engfe/pronounce/engartic.h"
#include "engfe/pronounce/speakm_table.h"
#include "module/engfe_test_support.h"

using aSpeakMEntryList = std::vector<std::pair<std::string, std::string>>;

// The rules of the examples: "%" is entry 0 and never a rule, "%#" eats an
// edge, and four letters and "th" have sounds; spelling names p, s and t.
inline const aSpeakMEntryList theSmithTable = {
    {"%", ""},          {"%#", ""},           {"%i", "\x03"},       {"%m", "\x16"},
    {"%s", "\x29"},     {"%th", "\x28"},      {"*p", "\x2C\x02"},   {"*s", "\x04\x29"},
    {"*t", "\x21\x02"},
};

class aPronunciationFixture : public ::testing::Test {
 protected:
  void TearDown() override {
    run.reset();
    for (const auto& folder : folders) std::filesystem::remove_all(folder);
  }

  // Sets up a front end; the table is sorted here.
  anEnglishFrontEnd& start(aSpeakMEntryList table, const std::string& dictionary = "", bool british = false) {
    static int made = 0;
    const std::filesystem::path folder =
        std::filesystem::temp_directory_path() /
        ("engfe_pron_" + std::to_string(getpid()) + "_" + std::to_string(++made));
    std::filesystem::create_directories(folder);
    folders.push_back(folder);
    std::sort(table.begin(), table.end());
    const std::string speakM = EncodeSpeakMFile(table);
    std::filesystem::copy_file(phonemeDefinitions, folder / "xengusg.phondef");
    std::filesystem::copy_file(britishPhonemeDefinitions, folder / "xenggbr.phondef");
    std::ofstream(folder / "yenggbr.trie", std::ios::binary) << trieImage;
    for (const char* name : {"lengusg.ftspec.b", "lenggbr.ftspec.b", "yengusg.dict_ci", "lengusg.dict_ci.tab",
                             "lengusg.dict_ci.rym"})
      std::filesystem::copy_file(theKit + "/" + name, folder / name);
    for (const char* name : KitTaggerFiles) std::filesystem::copy_file(theKit + "/" + name, folder / name);
    for (const char* name : {"lengusg.speak.m", "lenggbr.speak.m"})
      std::ofstream(folder / name, std::ios::binary) << speakM;
    for (const char* name : {"xengusg.cache", "xenggbr.cache"})
      std::ofstream(folder / name, std::ios::binary) << dictionary;
    std::vector<std::string> words = {"-dd", folder.string()};
    if (british) words.insert(words.begin(), "-ukenglish");
    run = std::make_unique<anEnglishSetupRun>(words);
    EXPECT_FALSE(run->failed()) << ::testing::PrintToString(run->numbers());
    run->messages.clear();
    frontEnd().messageListField = &run->messages;
    return frontEnd();
  }

  anEnglishFrontEnd& frontEnd() const { return *run->frontEnd(); }
  engartic& pronunciation() const { return frontEnd().pronunciation; }
  engfecds& stores() const { return frontEnd().stores; }
  std::vector<uint16_t> numbers() const { return run->numbers(); }

  // Empties the stores for the next sentence's words.
  void newSentence() {
    stores().reset();
    lastWord = nullptr;
  }

  // A new word of the sentence, linked after the last one made.
  aCDSWord* word(const char* text, aPartOfSpeechTag tag = 0, uint32_t type = 0) {
    aCDSWord* made = stores().newVedorWord();
    made->orthography = engctree::newString(stores(), text, 0);
    made->fpart = tag;
    made->type = type;
    if (lastWord != nullptr) {
      lastWord->rnext = lastWord->next = made;
      made->rlast = made->last = lastWord;
    }
    lastWord = made;
    return made;
  }

  struct aResult {
    anArticulationMethod method;
    std::string pronunciation;
  };

  // The cascade for the word under its key.
  aResult cascade(aCDSWord* w, bool allMethods = true) {
    std::string key;
    engartic::PronunciationKey(*w, key);
    aResult result;
    result.method = pronunciation().createPronunciation(w, key, allMethods, result.pronunciation);
    return result;
  }

  // The word's phoneme symbols, with "|" between syllables.
  static std::string Phonemes(const aCDSWord* w) {
    std::string text;
    // Phrasal phonology links the words' chains: stop at the word's last.
    for (const aCDSPhoneme* p = w->first_phon; p != nullptr; p = p->next) {
      if (p != w->first_phon && p->syl != p->last->syl) text += '|';
      text += p->name;
      if (p == w->last_phon) break;
    }
    return text;
  }

  // The phoneme sets and the trie the next start copies.
  std::string phonemeDefinitions = TTS_TEST_DATA_DIR "/talvobet/xengusg.phondef";
  std::string britishPhonemeDefinitions = TTS_TEST_DATA_DIR "/british/xenggbr.phondef";
  std::string trieImage = std::string("TRIEF\0\x01\x01\0\0\0\x10\0\0\0\x10\x20\0\xE0\xF0\xF0\xE0", 22);
  std::unique_ptr<anEnglishSetupRun> run;
  std::vector<std::filesystem::path> folders;
  aCDSWord* lastWord = nullptr;
};
