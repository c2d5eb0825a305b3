// The kit the build made from the installed public data, when it did: the
// tagger tells a verb from a noun by context. Skipped without the kit.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <algorithm>
#include <cctype>

#include "common/tree/tts_tree.h"
#include "engfe/tagging/part_of_speech_tag.h"
#include "module/engfe_test_support.h"
#include "tagging/tagger_fixture.h"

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
  // The corpus has "burst" as a noun most often; the point is the metal.
  EXPECT_EQ(sentence.tag({"The", "lead", "pipe", "burst", "."}).substr(0, 26), "The/AT lead/NN pipe/NN bur");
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

// A channel's front end on the kit: it sets up without an error, its
// sentences are tagged, and the common words come from the supplemental
// dictionary.
TEST(GeneratedKitTest, FrontEndReadsCommonWordsFromTheDictionary) {
  if (!std::filesystem::exists(theGeneratedKit + "/xengusg.phondef")) GTEST_SKIP() << "no generated kit";
  anEnglishSetupRun run({"-dd", theGeneratedKit, "-dfl", "0x4800000"});
  ASSERT_FALSE(run.failed()) << ::testing::PrintToString(run.numbers());
  EXPECT_LT(run.messages.highestSeverity(), errorSeverity) << ::testing::PrintToString(run.numbers());
  anEnglishFrontEnd &frontEnd = *run.frontEnd();
  run.messages.clear();
  frontEnd.messageListField = &run.messages;
  const std::string text =
      "The quick brown fox jumps over the lazy dog. Smith spoke blorfingly. They lead the way. The lead pipe burst.";
  frontEnd.takeText(noTextPosition, text.data(), static_cast<uint32_t>(text.size()));
  std::string trace = ErrorStreamOf([&] {
    for (int sentence = 0; sentence < 8 && frontEnd.execute(); ++sentence) frontEnd.tree()->clear(true, false);
  });
  frontEnd.messageListField = nullptr;
  EXPECT_NE(trace.find("/sm\"iT/ for \"Smith\""), std::string::npos) << trace;
  // Lower-case common words are not proper nouns, whatever the case-folded
  // corpus lexicon counted.
  EXPECT_NE(trace.find("for \"brown\""), std::string::npos);
  // The sentences reach pronunciation tagged: lead the verb, then the noun.
  const size_t verb = trace.find("\"lead\"; tag K_VB;");
  EXPECT_NE(verb, std::string::npos) << trace;
  EXPECT_NE(trace.find("\"lead\"; tag K_NN;", verb), std::string::npos) << trace;
  // A word no dictionary holds goes through the learned rules.
  EXPECT_NE(trace.find("for \"blorfingly\" came from Tadrin's letter-to-sound rules."), std::string::npos) << trace;
  std::transform(trace.begin(), trace.end(), trace.begin(), [](unsigned char c) { return std::tolower(c); });
  for (const char *word : {"the", "quick", "brown", "fox", "jumps", "over", "lazy", "dog"})
    EXPECT_NE(trace.find(std::string("for \"") + word + "\" came from the (merged) auxiliary dictionary."),
              std::string::npos)
        << word << "\n" << trace;
  EXPECT_NE(trace.find("/sm\"it/ for \"smith\" came from the (merged) auxiliary dictionary."), std::string::npos);
  EXPECT_LT(run.messages.highestSeverity(), errorSeverity) << ::testing::PrintToString(run.numbers());
}

} // namespace
