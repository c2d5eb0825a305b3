// Reading the public Italian lexicon and writing its entries in the
// engine's transcription symbols.

#include <gtest/gtest.h>

#include <fstream>
#include <map>
#include <sstream>

#include "itadata/italian_lexicon.h"
#include "itadata/italian_noun_genders.h"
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
      {"(\"dicembre\" S (((d i) 0) ((tS E1 m) 1) ((b r e) 0)))", "di-\"CEm-bre"},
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

TEST(ItalianLexiconTest, SyllablesWithoutAVowelJoinTheirNeighbour) {
  const struct {
    const char *line;
    const char *transcription;
  } cases[] = {
      {"(\"brr\" I (((b r) 0) ((r) 0)))", "brr"},
      {"(\"x\" S (((k) 1) ((s) 0)))", "ks"},  // no vowel: no stress either
      {"(\"psi\" S (((p) 0) ((s i1) 1)))", "\"psi"},
      {"(\"abc\" S (((a1) 1) ((b) 0) ((k e) 0)))", "\"ab-ke"},
  };
  for (const auto &c : cases) {
    anItalianEntry entry;
    ASSERT_TRUE(ParseItalianEntry(c.line, entry)) << c.line;
    JoinSyllablesWithoutVowel(entry);
    EXPECT_EQ(ItalianTranscription(entry), c.transcription) << c.line;
  }
}

}  // namespace

namespace {

// The number words the lexicon lacks are joined from its parts: only the
// last part keeps its stress; an entry the lexicon has is left alone, and
// a word whose part is missing is not made.
TEST(ItalianLexiconTest, MissingNumberWordsAreJoinedFromTheirParts) {
  std::vector<anItalianEntry> entries;
  for (const char *line : {"(\"ventitr\xE9\" N (((v e n) 0) ((t i) 0) ((t r e1) 1)))",
                           "(\"trenta\" N (((t r e1 n) 1) ((t a) 0)))", "(\"due\" N (((d u1) 1) ((e) 0)))",
                           "(\"mila\" S (((m i1) 1) ((l a) 0)))", "(\"trentadue\" N (((d u1) 1)))"}) {
    anItalianEntry entry;
    ASSERT_TRUE(ParseItalianEntry(line, entry)) << line;
    entries.push_back(entry);
  }
  const std::size_t before = entries.size();
  const std::size_t added = AddItalianNumberWords(entries);
  ASSERT_EQ(entries.size(), before + added);
  std::map<std::string, std::string> said;
  for (const anItalianEntry &e : entries) said[e.word] = ItalianTranscription(e);
  EXPECT_EQ(said["tre"], "\"tre");
  EXPECT_EQ(said["trentatr\xE9"], "tren-ta-\"tre");
  EXPECT_EQ(said["duemila"], "du-e-\"mi-la");
  EXPECT_EQ(said["tremila"], "tre-\"mi-la");
  EXPECT_EQ(said["trentadue"], "\"du");  // the lexicon's own
  EXPECT_EQ(said.count("quarantadue"), 0u);  // no "quaranta"
}

// Noun genders come from every entry of a spelling; endings and short
// words the last letter gets wrong are learnt, the rest keeps it.
TEST(ItalianLexiconTest, NounGendersAreLearntWhereTheLastLetterMisleads) {
  std::string text = "MNCL\n(\"fine\" S-FS (((f i1) 1) ((n e) 0)))\n(\"fine\" S-MS (((f i1) 1) ((n e) 0)))\n"
                     "(\"notte\" S-FS (((n O1 t) 1) ((t e) 0)))\n(\"notte\" B (((n O1 t) 1) ((t e) 0)))\n"
                     "(\"pane\" S-MS (((p a1) 1) ((n e) 0)))\n(\"bella\" A-FS (((b E1 l) 1) ((l a) 0)))\n";
  // Ten "-ione" nouns, nine of them feminine.
  for (const char *stem : {"ba", "ca", "da", "fa", "ga", "la", "ma", "na", "pa", "ra"})
    text += std::string("(\"") + stem + "ione\" S-" + (std::string(stem) == "ca" ? "MS" : "FS") + " (((" + stem[0] +
            " a) 0) ((j o1) 1) ((n e) 0)))\n";
  std::istringstream in(text);
  std::size_t rejected = 0;
  const std::vector<anItalianEntry> entries = ReadItalianLexicon(in, rejected);
  std::map<std::string, char> gender;
  for (const anItalianEntry &e : entries) gender[e.word] = e.gender;
  EXPECT_EQ(gender["fine"], '?');
  EXPECT_EQ(gender["notte"], 'f');  // the later entry is no noun
  EXPECT_EQ(gender["bella"], 0);    // an adjective
  const anItalianGenderTable table = LearnItalianNounGenders(entries);
  const struct {
    const char *text;
    bool feminine;
  } cases[] = {{"^notte", true}, {"^pane", false}, {"^fine", false}, {"^stazione", true},
               {"^casa", true},  {"^nome", false}, {"^canzoni", false}};
  for (const auto &c : cases) EXPECT_EQ(ItalianNounIsFeminine(table, c.text), c.feminine) << c.text;
  EXPECT_EQ(table.count("^pane"), 0u);  // its last letter says it already
}

}  // namespace
