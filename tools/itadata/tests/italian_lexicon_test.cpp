// Reading the public Italian lexicon and writing its entries in the
// engine's transcription symbols.

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "itadata/italian_lexicon.h"
#include "itadata/italian_phones.h"

namespace {

TEST(ItalianLexiconTest, EntryLinesAreParsedAndBadOnesRefused) {
  const struct {
    const char *line;
    bool parsed;
    const char *word;
    std::size_t syllables;
  } cases[] = {
      {"(\"come\" B-0 (((k o1) 1) ((m e) 0)))", true, "come", 2},
      {"(\"oggi\" B (((O1 dZ) 1) ((dZ i) 0)))\r", true, "oggi", 2},
      {"(\"a\" S-FS (((a1) 1)))", true, "a", 1},
      {"MNCL", false, "", 0},
      {"(\"broken\" S (((b r o1) 1) ((k e n) 0))", false, "", 0},  // list never closed
      {"(\"x\" S (((k) 2)))", false, "", 0},                     // stress neither 0 nor 1
      {"(\"\" S (((k) 0)))", false, "", 0},                       // no spelling
      {"(\"x\" S ())", false, "", 0},                             // no syllable
      {"(\"x\" S ((() 0)))", false, "", 0},                       // empty syllable
  };
  for (const auto &c : cases) {
    anItalianEntry entry;
    EXPECT_EQ(ParseItalianEntry(c.line, entry), c.parsed) << c.line;
    if (!c.parsed) continue;
    EXPECT_EQ(entry.word, c.word);
    EXPECT_EQ(entry.syllables.size(), c.syllables);
  }
}

TEST(ItalianLexiconTest, FileKeepsTheFirstEntryOfEachSpellingAndCountsTheRest) {
  std::ifstream in(TTS_TEST_DATA_DIR "/mini_lex.out", std::ios::binary);
  std::size_t rejected = 0;
  const std::vector<anItalianEntry> entries = ReadItalianLexicon(in, rejected);
  std::vector<std::string> words;
  for (const anItalianEntry &e : entries) words.push_back(e.word);
  EXPECT_EQ(words, (std::vector<std::string>{"come", "stai", "dicembre", "gatto", "pesce", "figlio", "citt\xE0",
                                             "xyz", "oggi"}));
  EXPECT_EQ(rejected, 3u);  // the header, the unclosed entry, the bare syllable
}

TEST(ItalianLexiconTest, TranscriptionsMarkStressAndSyllables) {
  const struct {
    const char *line;
    const char *transcription;
  } cases[] = {
      {"(\"come\" B (((k o1) 1) ((m e) 0)))", "\"ko-me"},
      {"(\"dicembre\" S (((d i) 0) ((tS E1 m) 1) ((b r e) 0)))", "di\"CEm-bre"},
      {"(\"oggi\" B (((O1 dZ) 1) ((dZ i) 0)))", "\"OG-Gi"},
      {"(\"zio\" S (((ts i1) 1) ((o) 0)))", "\"Ti-o"},
      {"(\"x\" S (((dz ng nf J L) 1)))", "\"DNMJL"},
      {"(\"q\" S (((q) 1)))", ""},  // not a phone of the set
  };
  for (const auto &c : cases) {
    anItalianEntry entry;
    ASSERT_TRUE(ParseItalianEntry(c.line, entry)) << c.line;
    EXPECT_EQ(ItalianTranscription(entry), c.transcription) << c.line;
  }
}

}  // namespace
