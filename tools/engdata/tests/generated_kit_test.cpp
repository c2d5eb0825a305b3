// The kit the build made from the installed public data, when it did: the
// tagger tells a verb from a noun by context. Skipped without the kit.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>

#include "engfe/part_of_speech_tag.h"
#include "tagger_fixture.h"

namespace {

const std::string theGeneratedKit = TTS_BINARY_DIR "/data/languages/engusg";

struct aKitSentence : aTestTagger {
  aKitSentence()
      : aTestTagger({theGeneratedKit + "/lengusg.disamb.com", theGeneratedKit + "/xengusg.disamb.unc",
                     theGeneratedKit + "/lengusg.comngram", theGeneratedKit + "/xengusg.endings"}) {
    loadAll();
  }
  // "word/TAG ..." of the words as the tagger chose.
  std::string tag(const std::vector<const char *> &Orthographies) {
    std::vector<aCDSWord *> words;
    for (const char *orthography : Orthographies) {
      aCDSWord *word = stores->newVedorWord();
      word->orthography = engctree::newString(*stores, orthography, 0);
      if (!words.empty()) {
        words.back()->next = words.back()->rnext = word;
        word->last = word->rlast = words.back();
      }
      words.push_back(word);
    }
    tagger->determinePartsOfSpeech(words.front());
    std::string image;
    for (const aCDSWord *word : words)
      image += std::string(image.empty() ? "" : " ") + word->orthography + "/" + PartOfSpeechTagImage(word->fpart);
    return image;
  }
};

TEST(GeneratedKitTest, TaggerTellsTheVerbFromTheNoun) {
  if (!std::filesystem::exists(theGeneratedKit + "/xengusg.disamb.unc")) GTEST_SKIP() << "no generated kit";
  aKitSentence sentence;
  EXPECT_EQ(sentence.tag({"They", "lead", "the", "way", "."}), "They/PPSS lead/VB the/AT way/NN ./.");
  // The corpus's attributive "lead" (JJ) and the metal (NN) both end "lead"
  // as a verb here.
  EXPECT_EQ(sentence.tag({"The", "lead", "pipe", "burst", "."}).find("lead/VB"), std::string::npos);
  EXPECT_EQ(sentence.messageNumbers(), std::vector<uint16_t>{});
}

TEST(GeneratedKitTest, SupplementalDictionaryHoldsTheCommonWords) {
  const std::string path = theGeneratedKit + "/xengusg.cache";
  if (!std::filesystem::exists(path)) GTEST_SKIP() << "no generated kit";
  std::ifstream in(path, std::ios::binary);
  std::map<std::string, std::string> untagged;
  size_t entries = 0;
  for (std::string line; std::getline(in, line);) {
    if (line.starts_with("//")) continue;
    ++entries;
    const size_t blank = line.find(' ');
    if (line.find('$') == std::string::npos) untagged[line.substr(0, blank)] = line.substr(blank + 1);
  }
  EXPECT_GE(entries, 100000u);
  EXPECT_EQ(untagged["smith"], "\"smiT");
  for (const char *word : {"the", "quick", "brown", "fox", "jumps", "over", "lazy", "dog", "they", "way", "pipe"})
    EXPECT_EQ(untagged.count(word), 1u) << word;
  for (const char *word : {"lead", "read", "bass"}) EXPECT_EQ(untagged.count(word), 0u) << word;
}

} // namespace
