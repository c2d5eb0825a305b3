#pragma once
// A front end over a tree of its own for the scanner and sentence tests:
// text goes in with start, sentences come out as lists of word texts.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "common/phonemes/phoneme_inventory.h"
#include "common/tree/tts_tree.h"
#include "engfe/module/english_front_end.h"
#include "module/engfe_test_support.h"

class anEnglishSentenceFixture : public ::testing::Test {
 protected:
  void SetUp() override { build(AmericanEnglish); }

  // A new front end for the variant.
  void build(aLanguage variant) {
    frontEnd.reset();
    anEnglishFrontEndFiles files;
    for (aString* name : {&files.DataDirectory, &files.ComNGramFile, &files.DictCIFile, &files.DictCIRymFile,
                          &files.DictCITabFile, &files.DisambComFile, &files.DisambUncFile, &files.EndingsFile,
                          &files.FtspecBFile, &files.SupplementalSystemDictionaryFile})
      *name = "unused";
    if (variant == BritishEnglish) {
      files.DictCIFile = files.DictCIRymFile = files.DictCITabFile = "";
      files.TrieFile = "unused";
    }
    files.SpeakMFile = theKit + "/lengusg.speak.m";
    anEnglishFrontEndSettings settings;
    settings.messageHandler = &messages;
    settings.EnglishVariant = variant;
    auto* tree = new aTTSTree(
        100, new aPhonemeInventory(aString(theKit + "/xengusg.phondef"), messages, false, false), maleVoice);
    frontEnd = std::make_unique<anEnglishFrontEnd>(files, settings, tree);
  }

  englex& lex() { return frontEnd->lexicalAnalysis; }

  void start(const std::string& text) {
    frontEnd->takeText(noTextPosition, text.data(), static_cast<uint32_t>(text.size()));
  }

  // The texts of one sentence's words along the full chain.
  static std::vector<std::string> Texts(const aCDSWord* word) {
    std::vector<std::string> texts;
    for (; word != nullptr; word = word->next) texts.emplace_back(word->orthography);
    return texts;
  }

  // Every sentence of the text, each as its word texts.
  std::vector<std::vector<std::string>> sentences(const std::string& text) {
    start(text);
    std::vector<std::vector<std::string>> result;
    for (int guard = 0; guard < 100; ++guard) {
      const aCDSWord* first = lex().getSentence();
      if (first == nullptr) break;
      result.push_back(Texts(first));
    }
    return result;
  }

  aMessageList messages{true};
  std::unique_ptr<anEnglishFrontEnd> frontEnd;
};
