/*
 * Gives a test a front end whose stores it can fill and inspect directly, so that a step under
 * test runs on words, phrases and accents the test chose itself. A test lays down words with
 * sentence, may group them with phrases and mark them with accent, and can read the result back
 * through wordTexts and Phonemes. The builder, the helpers and the front end share one stores
 * object.
 */
#pragma once
// A front end over a tree with a small British inventory (R is a pseudo
// phoneme spoken as r) and a sentence built by hand in its stores.

#include <gtest/gtest.h>

#include <algorithm>
#include <initializer_list>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "common/phonemes/phoneme_inventory.h"
#include "common/tree/tts_tree.h"
#include "engfe/module/english_front_end.h"
#include "module/engfe_test_support.h"
#include "tagging/stored_sentence_builder.h"

class aStoredSentenceFixture : public ::testing::Test {
protected:
  static std::unique_ptr<anEnglishFrontEnd> MakeFrontEnd(aMessageList &Messages) {
    anEnglishFrontEndFiles files;
    for (aString *name : {&files.DataDirectory, &files.ComNGramFile, &files.DisambComFile, &files.DisambUncFile,
                          &files.EndingsFile, &files.FtspecBFile, &files.SupplementalSystemDictionaryFile,
                          &files.TrieFile})
      *name = "unused";
    files.SpeakMFile = theKit + "/lenggbr.speak.m";
    anEnglishFrontEndSettings settings;
    settings.EnglishVariant = BritishEnglish;
    settings.messageHandler = &Messages;
    auto *inventory =
        new aPhonemeInventory(aString(TTS_TEST_DATA_DIR "/rewrite/xenggbr.phondef"), Messages, false, false);
    auto *tree = new aTTSTree(100, inventory, maleVoice);
    tree->setMessageHandler(&Messages);
    return std::make_unique<anEnglishFrontEnd>(files, settings, tree);
  }

  engfecds &stores() { return frontEnd->stores; }
  aTTSTree &tree() { return *frontEnd->tree(); }

  void sentence(const std::vector<aStoredWordSpec> &Specs) { builder.sentence(Specs); }
  aCDSMajorPhrase *phrases(const std::vector<int> &Counts, const std::vector<int> &Majors = {}) {
    return builder.phrases(Counts, Majors);
  }

  // The sentence's words along next, from the first.
  std::string wordTexts() {
    std::string text;
    for (const aCDSWord *word = stores().firstWord; word != nullptr; word = word->next)
      text += std::string(text.empty() ? "" : " ") + word->orthography;
    return text;
  }

  // A word's phonemes from first_phon to last_phon.
  static std::string Phonemes(const aCDSWord &Word) {
    std::string text;
    for (const aCDSPhoneme *p = Word.first_phon; p != nullptr; p = p->next) {
      text += p->name;
      // The check comes after the append, so last_phon itself is included; without it the walk
      // would follow next to the end of the chain. A null first_phon gives an empty string.
      if (p == Word.last_phon) break;
    }
    return text;
  }

  // Sets the word's accent pointer and its ACCENTED bit together, so the two never disagree. A
  // null Lex leaves lex null.
  aCDSAccent *accent(aCDSWord &Word, const char *Lex, int32_t Prominence) {
    aCDSAccent *accent = stores().newAccent();
    accent->lex = Lex == nullptr ? nullptr : engctree::newString(stores(), Lex, 0);
    accent->prom = Prominence;
    Word.accent = accent;
    Word.fate |= ACCENTED;
    return accent;
  }

  // Declaration order matters: MakeFrontEnd takes the address of messages, and builder binds to
  // the stores inside frontEnd. Destruction runs the other way, so the list outlives the front
  // end.
  aMessageList messages{true};
  std::unique_ptr<anEnglishFrontEnd> frontEnd = MakeFrontEnd(messages);
  aStoredSentenceBuilder builder{frontEnd->stores};
  std::vector<aCDSWord *> &words = builder.words;
};
