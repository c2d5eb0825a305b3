/*
 * Drives the tagger's dictionary lookup on small files written for one test and compares the
 * candidate tags that the words end up with. A sentence object writes the files, loads them and
 * chains its words along rnext; a single lookUp call on the first word then fills the whole chain.
 * The other tests call the search for a braced word directly and look for trace lines on the error
 * stream.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tagging/tagger_fixture.h"

namespace {

// A sentence of words linked along rnext, every candidate list empty.
struct aLookupSentence : aTestTagger {
  // Write is static because it runs to produce the base's argument, before words and the other
  // members exist.
  explicit aLookupSentence(const std::string &Uncompacted) : aTestTagger(Write(Uncompacted)) { loadAll(); }
  static aTaggerFilePaths Write(const std::string &Uncompacted) {
    aTaggerFilePaths paths = WriteMinimalTaggerFiles(NewTestFolder("lookup"));
    WriteTestFile(paths.disambUnc, Uncompacted);
    return paths;
  }
  aCDSWord *add(const char *Orthography, uint32_t Tokflags = 0) {
    aCDSWord *word = stores->newVedorWord();
    word->orthography = engctree::newString(*stores, Orthography, 0);
    word->tokflags = Tokflags;
    // K_ILLEGAL in the first slot means no tags yet. With a real tag there before lookUp, the
    // dictionary is bypassed: preset keeps VB and gets count 1 instead of NN/50 VB/20.
    word->parts[0] = K_ILLEGAL;
    if (!words.empty()) words.back()->rnext = word;
    words.push_back(word);
    return word;
  }
  std::vector<aCDSWord *> words;
};

// Prints the five slots as tag/count. Tag 0 prints as ".", so "./0" is a slot that lookUp left
// untouched, while "ILLEGAL/0" after the first slot is one it marked as unused.
std::string Candidates(const aCDSWord &Word) {
  std::string image;
  for (int i = 0; i < 5; ++i)
    image += std::string(i == 0 ? "" : " ") + PartOfSpeechTagImage(static_cast<aPartOfSpeechTag>(Word.parts[i])) + "/" +
             std::to_string(Word.part_counts[i]);
  return image;
}

} // namespace

TEST(TaggerLookUp, EntriesBecomeFiveCandidatesWithCounts) {
  // Seven tags overflow the five slots, so VBD and VBN are dropped and one message is issued. In
  // "JJR/ 7x" the count is read past the blank and stops at the x, giving 7.
  aLookupSentence s("many\tAP/1\tJJ/2\tNN/3\tRB/4\tVB/5\tVBD/6\tVBN/7\n"
                    "odd\tXX/2\tJJR/ 7x\n"
                    "record\tNN/50\tVB/20\n"
                    "run\tVB/-3\n");
  aCDSWord *many = s.add("many");
  aCDSWord *odd = s.add("odd");
  aCDSWord *preset = s.add("record");
  preset->parts[0] = K_VB;
  aCDSWord *skipped = s.add("run", MUCHOWHITE);
  aCDSWord *transcribed = s.add("r\\'Ek3`d {rec ord}", PHONETIC);
  // A brace with nothing after it names no word, so the result is tag 0 with count 1.
  aCDSWord *bare = s.add("{", PHONETIC);
  aCDSWord *negative = s.add("run");
  s.tagger->lookUp(s.words.front());
  const struct {
    const aCDSWord *word;
    const char *candidates;
  } cases[] = {{many, "AP/1 JJ/2 NN/3 RB/4 VB/5"},
               {odd, "./2 JJ/7 ILLEGAL/0 ILLEGAL/0 ILLEGAL/0"},  // unknown text XX is tag 0; JJR names JJ
               {preset, "VB/1 ./0 ./0 ./0 ./0"},
               {skipped, "ILLEGAL/0 ./0 ./0 ./0 ./0"},
               {transcribed, "NN/50 VB/20 ILLEGAL/0 ILLEGAL/0 ILLEGAL/0"},
               {bare, "./1 ILLEGAL/0 ILLEGAL/0 ILLEGAL/0 ILLEGAL/0"},
               {negative, "VB/-3 ILLEGAL/0 ILLEGAL/0 ILLEGAL/0 ILLEGAL/0"}};
  for (const auto &c : cases) EXPECT_EQ(Candidates(*c.word), c.candidates) << c.word->orthography;
  ASSERT_EQ(s.messageNumbers(), std::vector<uint16_t>{38229});
  EXPECT_EQ(s.messageText(0), "[engparts.lookUp] There are at least 5 parts of speech that can be applied to word \"many\".");
}

TEST(TaggerLookUp, BracedWordsOfTranscriptions) {
  const struct {
    const char *orthography;
    const char *word;
  } cases[] = {{"x {ab c} y", "abc"}, {"{a}{b}", "a"}, {"{a {b} c", "b"}, {"} {a", "a"}, {"{", ""}, {"abc", ""},
               {"{\xA0 }", ""}};
  for (const auto &c : cases) {
    // The old content shows that a failed search clears the output as well as returning false. In
    // "{a {b} c" the second brace restarts the word, and in "} {a" the end of the text closes it.
    std::string word = "stale";
    EXPECT_EQ(FindBracedWord(c.orthography, word), *c.word != '\0') << c.orthography;
    EXPECT_EQ(word, c.word) << c.orthography;
  }
}

TEST(TaggerLookUp, TracesGoToTheErrorStreamWhenTheirFlagIsSet) {
  aTaggerFilePaths paths = WriteMinimalTaggerFiles(NewTestFolder("trace"));
  aTestTagger t(paths);
  // Set before loadAll, as the file traces are written while the files load.
  t.debugFlags = TaggerFileTraceFlag | TaggingTraceFlag;
  const std::string trace = ErrorStreamOf([&] {
    t.loadAll();
    t.tagger->estimateLogTrigramFreq(K_IN, K_NN, K_AT);
  });
  const std::vector<std::string> lines = {"[engparts.initializeCompactedDisambiguationFile]  Entered for file \"" + paths.disambCom + "\".\n",
        "[engparts.initializeCompactedDisambiguationFile]  The compacted disambiguation\n   file information was obtained by reading the file:\n   cdisNumberOfDeltas is ",
        std::string("information was obtained by reading the file:\n   cngrmNumberOfDeltas is "), std::string("[engparts.initializeHashedTags]  Entered.\n"),
        "[engparts.initializeUncompactedDisambiguationFile]  The address of the\n   uncompacted disambiguation file (",
        std::string(") and its size (2) were\n   obtained by reading the file.\n"),
        std::string("[engparts.estimateLogTrigramFreq]  Entered for (2, 1, 3).\n")};
  for (const std::string &line : lines) EXPECT_NE(trace.find(line), std::string::npos) << line << "\nin\n" << trace;
}
