// A sentence of scanner-made words for the tagger's sentence step, on a
// lexicon and n-gram tables of one test.
#pragma once

#include <string>
#include <vector>

#include "tagging/tagger_fixture.h"

struct aTaggerSentence : aTestTagger {
  explicit aTaggerSentence(const std::string &Uncompacted, const aCompactedNGramContents &Tables = {})
      : aTestTagger(Write(Uncompacted, Tables)) {
    loadAll();
  }
  static aTaggerFilePaths Write(const std::string &Uncompacted, const aCompactedNGramContents &Tables) {
    aTaggerFilePaths paths = WriteMinimalTaggerFiles(NewTestFolder("sentence"));
    WriteTestFile(paths.disambUnc, Uncompacted);
    aCompactedNGramContents tables = Tables;
    tables.trigrams.emplace(HighestTrigramKey, 0);  // the index covers every key
    WriteTestFile(paths.comNGram, CompactedNGramBytes(tables));
    // One entry above every word's code, so that no lookup is out of range.
    WriteTestFile(paths.disambCom, CompactedDisambiguationBytes({{0x0FFFFFFE, ""}}));
    return paths;
  }
  // A new word at the end of both chains, as the scanner links it.
  aCDSWord *add(const char *Orthography, uint32_t Tokflags = 0) {
    aCDSWord *word = stores->newVedorWord();
    word->orthography = engctree::newString(*stores, Orthography, 0);
    word->tokflags = Tokflags;
    if (!words.empty()) {
      words.back()->next = word;
      words.back()->rnext = word;
      word->last = words.back();
      word->rlast = words.back();
    }
    words.push_back(word);
    return word;
  }
  void tag() { tagger->determinePartsOfSpeech(words.empty() ? nullptr : words.front()); }
  // The orthographies and tags along rnext: "Boston's/NP$ is/BEZ".
  std::string image() const {
    std::string text;
    for (const aCDSWord *word = words.empty() ? nullptr : words.front(); word != nullptr; word = word->rnext)
      text += std::string(text.empty() ? "" : " ") + word->orthography + "/" + PartOfSpeechTagImage(word->fpart);
    return text;
  }
  std::vector<aCDSWord *> words;
};
