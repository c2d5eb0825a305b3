// Lexicon lines into marked American pronunciations and dictionary lines.

#include <gtest/gtest.h>

#include "engdata/american_pronunciation.h"
#include "engdata/cmu_lexicon.h"
#include "engdata/supplemental_dictionary.h"

namespace {

// The cases show how a syllable's mark depends on its stress and vowel: a stressed one takes a
// double quote, or a dot right after another stressed one, an unstressed full vowel a comma, and a
// reduced syllable a hyphen or, at the start, nothing. "father" and "car" show that aa is written
// differently before r, even when the r opens the next syllable.
TEST(AmericanPronunciationTest, MarksStressFullAndReducedSyllables) {
  const struct {
    const char *line;
    const char *pronunciation;
  } cases[] = {
      {"(\"smith\" nil (((s m ih th) 1)))", "\"smiT"},
      {"(\"present\" v (((p r iy) 0) ((z eh n t) 1)))", ",prE\"zent"},
      {"(\"present\" n (((p r eh) 1) ((z ax n t) 0)))", "\"pre-z&nt"},
      {"(\"aardvark\" nil (((aa r d) 1) ((v aa r k) 1)))", "\"@rd.v@rk"},
      {"(\"aaron\" nil (((eh) 1) ((r ax n) 0)))", "\"e-r&n"},
      {"(\"father\" nil (((f aa) 1) ((dh er) 0)))", "\"fo-DR"},
      {"(\"car\" nil (((k aa) 1) ((r ax) 0)))", "\"k@-r&"},
      {"(\"oyster\" nil (((oy) 1) ((s t er) 0)))", "\"Y-stR"},
      {"(\"hatching\" nil (((hh ae ch) 1) ((ih ng) 0)))", "\"haC-iN"},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(c.line);
    const auto entry = ParseCmuLine(c.line);
    // The test must stop here on a refused line, as the next statement reads the entry.
    ASSERT_TRUE(entry);
    EXPECT_EQ(AmericanPronunciation(*entry), c.pronunciation);
  }
}

TEST(AmericanPronunciationTest, RefusesMalformedLinesAndUnknownPhones) {
  // In order: a missing level of parentheses, a stress of 2, no syllables, an unclosed word, text
  // after the entry, an empty line, a bare header word and a syllable without phones.
  for (const char *line : {"(\"x\" nil ((x) 1))", "(\"x\" nil (((x) 2)))", "(\"x\" nil ())", "(\"x nil (((x) 1)))",
                           "(\"x\" nil (((x) 1))) extra", "", "MNCL", "(\"x\" nil ((() 1)))"})
    EXPECT_FALSE(ParseCmuLine(line)) << line;
  // An unknown phone is no syntax error: the line parses, and only the conversion to a
  // pronunciation refuses it.
  const auto entry = ParseCmuLine("(\"qq\" nil (((q q) 1)))");
  ASSERT_TRUE(entry);
  EXPECT_FALSE(AmericanPronunciation(*entry));
}

// The addenda's contractions come lower-cased; words without an apostrophe,
// a lone suffix, commented, split and malformed calls are passed over.
TEST(AmericanPronunciationTest, AddendaGiveTheirContractions) {
  // Line ends are mixed on purpose, "can't" lacks its last closing parenthesis, and "don't" ends
  // the text without a line end yet must still be found.
  const std::string text =
      "(define (cmulex_addenda)\r\n"
      "  (lex.add.entry '(\"worf\" n (((w ao r f) 1))))\n"
      "  (lex.add.entry '(\"I'll\" v (((ay l) 1))))\r\n"
      "  (lex.add.entry '(\"it'll\" v (((ih t) 1) ((ah l) 0))))\n"
      "  (lex.add.entry '(\"'s\" pos (((ax z) 0))))\n"
      "  (lex.add.entry '(\"'\" punc nil))\n"
      "  (lex.add.entry \n   '(\"won't\" v (((w ow n t) 1))))\n"
      "  (lex.add.entry '(\"can't\" v (((k ae n t) 1)))\n"
      "  (lex.add.entry '(\"don't\" v (((d ow n t) 1))))";
  std::vector<std::string> words;
  // A pronunciation that cannot be made shows up as "?" in the comparison instead of ending the
  // test.
  for (const aCmuEntry &entry : LexiconAddendaContractions(text))
    words.push_back(entry.word + " " + AmericanPronunciation(entry).value_or("?"));
  EXPECT_EQ(words, (std::vector<std::string>{"i'll \"Il", "it'll \"it-^l", "don't \"dOnt"}));
}

// Expected lines such as "dei" and "wound" have no entry in the fixture, so the function adds them
// itself. "record" has differing noun and verb readings and gets a plain line plus one for each
// tag, while "smith" gets a single line. "lead" and the capitalised "Nice" are missing from the
// result.
TEST(SupplementalDictionaryTest, WritesUntaggedFallbackTaggedReadingsAndLeavesOutHomographs) {
  aLineProblems problems;
  const std::string lexicon =
      "MNCL\n"
      "(\"record\" n (((r eh) 1) ((k er d) 0)))\n"
      "(\"record\" v (((r ih) 0) ((k ao r d) 1)))\n"
      "(\"smith\" nil (((s m ih th) 1)))\n"
      "(\"lead\" n (((l eh d) 1)))\n"
      "(\"Nice\" nil (((n ay s) 1)))\n"
      "(\"o'neil\" nil (((ow) 0) ((n iy l) 1)))\n"
      "broken line\n"
      "(\"tomato\" j (((t ax) 0) ((m ey) 1) ((t ow) 0)))\n"
      "(\"xi\" nil (((k s ay) 1)))\n";
  const auto entries = ParseCmuLexicon(lexicon, "lex", problems);
  ASSERT_EQ(problems.size(), 1u);
  // The header word on the first line is counted but not reported, which makes the broken line the
  // eighth.
  EXPECT_EQ(LineProblemImage(problems[0]), "lex:8: not a lexicon entry");
  // Each line of the heading becomes a comment line. The bytes 0x85 and 0x01 turn into question
  // marks and the tab into a space, while 0xE9 is kept.
  EXPECT_EQ(SupplementalDictionaryText(entries, "made here\nline\x85\x01two\t\xE9"),
            "// made here\n"
            "// line??two \xE9\n"
            "dei \"dA\n"
            "digamma ,dI\"ga-m&\n"
            "dove \"d^v\n"
            "dove$D \"d^v\n"
            "dove$j \"d^v\n"
            "dove$n \"d^v\n"
            "dove$v \"dOv\n"
            "eta \"A-t&\n"
            "fei \"fA\n"
            "gangia \"gan-J&\n"
            "heta \"hA-t&\n"
            "khei \"kA\n"
            "koppa \"ko-p&\n"
            "litre \"lE-tR\n"
            "litres \"lE-tRz\n"
            "millilitre \"mi-l^,lE-tR\n"
            "millilitres \"mi-l^,lE-tRz\n"
            "missus \"mi-siz\n"
            "o'neil ,O\"nEl\n"
            "omicron \"o-m&,kron\n"
            "proverb \"pro-vRb\n"
            "proverbs \"pro-vRbz\n"
            "record \"re-kRd\n"
            "record$D \"re-kRd\n"
            "record$j \"re-kRd\n"
            "record$n \"re-kRd\n"
            "record$v ri\"k>rd\n"
            "sampi \"sam,pE\n"
            "shei \"SA\n"
            "sho \"SO\n"
            "smith \"smiT\n"
            "tau \"tW\n"
            "tomato t&\"mA,tO\n"
            "upsilon \"Up-s&,lon\n"
            "whereof \"wer-^v\n"
            "wound \"wUnd\n"
            "wound$D \"wUnd\n"
            "wound$j \"wUnd\n"
            "wound$n \"wUnd\n"
            "wound$v \"wWnd\n"
            // A letter's name the lexicon has keeps the lexicon's reading.
            "xi \"ksI\n"
            "yot \"yot\n");
  // The most frequent reading is the fallback; without counts, the first.
  const auto verbs = [](const std::string &Word, char Tag) { return Word == "record" && Tag == 'v' ? 5.0 : 1.0; };
  const std::string text = SupplementalDictionaryText(entries, "", verbs);
  // The pattern runs on into the next line, so it fixes both the whole plain reading and its place
  // before the tagged ones.
  EXPECT_NE(text.find("\nrecord ri\"k>rd\nrecord$D"), std::string::npos) << text;
  // An empty heading writes no comment line at all.
  EXPECT_EQ(text.find("//"), std::string::npos);
}

// An adjective or adverb reading the lexicon lacks is the noun's, an
// adverb's is the adjective's; a verb reading never stands in for them.
TEST(SupplementalDictionaryTest, AdjectivesAndAdverbsTakeTheNounsOrAdjectivesReading) {
  aLineProblems problems;
  // "house" lacks an adjective and "live" a noun, so each exercises a different source for the
  // missing readings. "smooth" has two readings that differ, but no verb.
  const std::string lexicon =
      "(\"house\" n (((hh aw s) 1)))\n"
      "(\"house\" v (((hh aw z) 1)))\n"
      "(\"live\" j (((l ay v) 1)))\n"
      "(\"live\" v (((l ih v) 1)))\n"
      "(\"smooth\" j (((s m uw dh) 1)))\n"
      "(\"smooth\" n (((s m uw th) 1)))\n";
  // Favouring verbs makes the plain line carry the verb's reading, so a tagged line that wrongly
  // copied the plain one would be noticed.
  const auto verbs = [](const std::string &, char Tag) { return Tag == 'v' ? 5.0 : 1.0; };
  // The added line feed lets the patterns below match a whole line even when it is the first of
  // the text.
  const std::string text = "\n" + SupplementalDictionaryText(ParseCmuLexicon(lexicon, "lex", problems), "", verbs);
  for (const char *line : {"\nhouse \"hWz\n", "\nhouse$D \"hWs\n", "\nhouse$j \"hWs\n", "\nhouse$v \"hWz\n",
                           "\nlive \"liv\n", "\nlive$D \"lIv\n", "\nlive$j \"lIv\n"})
    EXPECT_NE(text.find(line), std::string::npos) << line << text;
  // Without a verb reading nothing is added.
  EXPECT_EQ(text.find("smooth$D"), std::string::npos) << text;
}

} // namespace
