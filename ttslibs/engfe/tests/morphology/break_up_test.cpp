// Building a candidate's part from one dictionary line.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "morphology/pronouncer_fixture.h"

namespace {

class BreakUpTest : public aPronouncerFixture {
 protected:
  // The word and a candidate with its first part opened, as the driver
  // leaves them before it asks for a line.
  void start(const std::string& text, bool capitalised = false, int partLetterStart = 1) {
    setWord(text, -1, capitalised);
    pronouncer.word.partLetterStart = partLetterStart;
    candidate().clear();
    pronouncer.scnstit({{'n', 1}, {'w', partLetterStart}, {'p', 0}});
  }
  aPronunciationCandidate& candidate() { return *pronouncer.pronunciationPointer; }
  std::string text() { return candidate().text; }

  // breakUp with its trace captured; slot -1 leaves the stem end at the
  // word's stem.
  bool build(const char* wanted, const char* line, int endingNumber = 0, int substituteNumber = 0,
             int padCount = -1, int slot = -1) {
    debugFlags = 0x40000;
    testing::internal::CaptureStderr();
    const bool built = pronouncer.breakUp(wanted, line, slot, endingNumber, substituteNumber, padCount);
    trace = testing::internal::GetCapturedStderr();
    return built;
  }
  bool traced(const std::string& text) const { return trace.find(text) != std::string::npos; }
  // A stem of `letters` letters found through slot "d".
  int stemSlot(int letters) {
    pronouncer.found[slotD].length = letters;
    return slotD;
  }

  std::string trace;
};

TEST_F(BreakUpTest, ALineWithoutPronunciationIsRefused) {
  for (const char* line : {"cat", "cat ", "cat00  \r", "cat  !remark"}) {
    start("cat");
    EXPECT_FALSE(build("n", line)) << line;
    EXPECT_TRUE(traced("[engartic.breakUp] BREAK: NO PRONUNCIATION !!")) << line;
    EXPECT_EQ(text(), "") << line;
  }
}

TEST_F(BreakUpTest, TheCopiedPronunciationCarriesPrimaryStress) {
  struct aCase {
    const char* line;
    const char* text;
  } const cases[] = {
      {"cat \"kat", "\"kat"},              // as written
      {"cat k@t/n", "\"k@t"},              // a bare pronunciation is stressed at its start
      {"cat k@t!remark", "\"k@t"},         // the copy stops at a remark
      {"ette -Et/-W", "-Et"},              // a morph keeps its boundary
      {"atom .@t&m/n", ".@t&m"},           // a leading mark is kept
  };
  for (const aCase& c : cases) {
    start("cat");
    ASSERT_TRUE(build("n", c.line)) << c.line;
    EXPECT_EQ(text(), c.text) << c.line;
    EXPECT_EQ(candidate().length, static_cast<int>(std::strlen(c.text)));
  }
}

TEST_F(BreakUpTest, TheWantedTagsChooseThePronunciation) {
  struct aCase {
    const char* wanted;
    const char* line;
    bool capitalised;
    const char* text;
  } const cases[] = {
      {"2", "lead \"lEd/v \"led/n \"l^d/n", false, "\"led"},  // the second, whatever the tags
      {"2v", "lead \"lEd/vJ \"l^d/v", false, "\"l^d"},        // even when the first has better tags
      {"", "lead \"lEd/v \"l^d/n", false, "\"lEd"},           // equal scores: the first
      {"n", "lead \"lEd/v \"l^d/n", false, "\"l^d"},          // a verb is excluded for a noun
      {"v", "lead \"l^d/n \"lEd/v", false, "\"lEd"},          // a noun is excluded for a verb
      {"n", "bill \"bil/C \"bIl/n", false, "\"bIl"},          // a name reading needs a name
      {"C", "bill \"bil/n \"bIl/C", true, "\"bIl"},           // a name prefers it
      {"!#", "a \"A/n# \"e/n", false, "\"e"},                 // "!" asks for a reading without the tag
      {"!##", "a \"A/n## \"e/n#", false, "\"e"},              // two letters: without them as a run
      {"n", "ic -ik/-W \"ik/n", false, "\"ik"},               // a morph tag at letter 1 is excluded
      {"-", "ic \"ik/n -ik/-W", false, "-ik"},                // unless asked for
  };
  for (const aCase& c : cases) {
    start("word", c.capitalised);
    ASSERT_TRUE(build(c.wanted, c.line)) << c.wanted << " " << c.line;
    EXPECT_EQ(text(), c.text) << c.wanted << " " << c.line;
  }
  start("word");
  ASSERT_TRUE(build("n", "lead \"lEd/v \"lEd/n \"l^d/n"));
  EXPECT_EQ(pronouncer.attempt.entryCount, 3);
}

TEST_F(BreakUpTest, ARhymingLineExcludesAReadingTaggedR) {
  start("bead");
  pronouncer.word.rhymeMode = true;
  ASSERT_TRUE(build("n", "read \"rEd/nr \"red/n"));
  EXPECT_EQ(text(), "\"bed");
}

TEST_F(BreakUpTest, TheTagGroupSetsLineFlagsCountsAndRootTags) {
  start("word");
  ASSERT_TRUE(build("n", "word \"w^rd/n##&<{}[]%W"));
  const anAttemptState& a = pronouncer.attempt;
  EXPECT_EQ(a.lineFlags, 0x1002u | 0x4 | 0x20 | 0x80 | 0x100 | 0x40 | 0x8 | 0x10 | 0x200 | 0x10000);
  EXPECT_EQ(a.tagCount('#'), 2);
  EXPECT_EQ(a.doubleHashCount, 1);
  EXPECT_EQ(a.tagCount('<'), 2);  // "{" counts as "<" too
  EXPECT_EQ(a.tagCount('>'), 1);  // "}" counts as ">"
  EXPECT_EQ(a.tagCount('{'), 1);
  EXPECT_EQ(a.tagCount('['), 1);
  EXPECT_EQ(a.tagCount('%'), 1);
  EXPECT_STREQ(a.rootTags, "n##&<{}");  // seven characters kept
  EXPECT_EQ(pronouncer.word.rootTags, a.rootTags);
  EXPECT_EQ(candidate().part[1].c, 'W');  // "W" at letter 1
  EXPECT_EQ(candidate().part[1].T, a.lineFlags);

  start("prefix");
  ASSERT_TRUE(build("+", "pre \"prE/+v2"));
  EXPECT_EQ(candidate().part[1].c, 'p');
  EXPECT_EQ(candidate().part[1].t, 6);
  EXPECT_NE(pronouncer.attempt.lineFlags & 0x400, 0u);
  EXPECT_NE(pronouncer.attempt.lineFlags & 0x2000, 0u);  // a group beginning "+"
  EXPECT_EQ(pronouncer.attempt.syllableHint, 2);
}

TEST_F(BreakUpTest, ANameTakingAReadingTaggedLowerCCosts40) {
  start("smith", true);
  ASSERT_TRUE(build("C", "smith \"smiT/nc"));
  EXPECT_TRUE(traced("[engartic.breakUp] Penalty 40: /c entry when want /C"));
  EXPECT_EQ(pronouncer.word.penaltyTotal, 40);
  EXPECT_EQ(pronouncer.attempt.tagCount('c'), 1);

  start("smith");
  ASSERT_TRUE(build("n", "smith \"smiT/nc"));
  EXPECT_EQ(pronouncer.word.penaltyTotal, 0);
}

TEST_F(BreakUpTest, ACapitalisedWordWithOnlyASchwaPromotesIt) {
  start("the", true);
  ASSERT_TRUE(build("C", "the D&/C"));
  EXPECT_EQ(text(), "\"D^");
  EXPECT_TRUE(traced("[engartic.breakUp] Penalty 20:   Promoting schwa-ending"));
}

TEST_F(BreakUpTest, ARhymeTakesTheWordsOwnOnset) {
  struct aCase {
    const char* word;
    const char* line;
    const char* text;
  } const cases[] = {
      {"blat", "cat \"k@t/n", "\"bl@t"},
      {"that", "cat \"k@t/n", "\"T@t"},         // a digraph sounds once
      {"shrat", "that \"D@t/n", "\"Sr@t"},      // the line's onset letters all go
      {"cute", "mute \"mUt/n", "\"kyUt"},       // a "U" after a consonant takes "y"
      {"at", "cat \"k@t/n", "\"@t"},            // a vowel start drops the onset
      {"cell", "bell \"bel/n", "\"sel"},        // a "c" before a front vowel is "s"
      {"gent", "bent \"bent/n", "\"Jent"},      // and a "g" is "J"
  };
  for (const aCase& c : cases) {
    start(c.word);
    pronouncer.word.rhymeMode = true;
    ASSERT_TRUE(build("n", c.line)) << c.word;
    EXPECT_EQ(text(), c.text) << c.word;
    EXPECT_EQ(candidate().parts, 2) << c.word;  // the onset's part and the rhyme's
    EXPECT_EQ(candidate().part[1].c, 'r');
    EXPECT_EQ(candidate().part[1].t, 15);
    EXPECT_EQ(candidate().part[1].r, OnsetIndex(c.word));
  }
}

TEST_F(BreakUpTest, ARhymeWithAnOnsetNotInTheTableFails) {
  start("pwat");
  pronouncer.word.rhymeMode = true;
  EXPECT_FALSE(build("n", "cat \"k@t/n"));
  EXPECT_TRUE(traced("[engartic.breakUp] RHYMING: Can't handle consonants: pw"));
}

TEST_F(BreakUpTest, ASubstitutedEndingReplacesTheLinesEnding) {
  // "katav" is "kat" with ending 817 ("&v"); the word wants ending 2 ("in").
  start("katin");
  ASSERT_TRUE(build("n", "katav \"k@t&v/n", 817, 2, -1, stemSlot(3)));
  EXPECT_EQ(text(), "\"k@tin");
  EXPECT_EQ(pronouncer.join.lastAppliedEnding, 2);
  EXPECT_EQ(pronouncer.word.currentEndingStart, 4);
}

TEST_F(BreakUpTest, RemovingAnEndingThatMeetsAVowelForAConsonantFails) {
  start("katin");
  EXPECT_FALSE(build("n", "katav \"k@ta/n", 817, 2, -1, stemSlot(3)));
  EXPECT_TRUE(traced("[engartic.breakUp] REMEND: QUIT -- failed to match phonemes"));
}

TEST_F(BreakUpTest, PromotingASyllableToPrimaryStressCostsByItsVowel) {
  // Endings 2523 ("RE") and 2063 ("R") both move stress: the stem needs one.
  struct aCase {
    const char* line;
    int penalty;
    const char* text;
  } const cases[] = {
      {"potary .p&t&RE/n", 50, ".p&\"t&R"},  // a schwa
      {"potory .p&tORE/n", 5, ".p&\"tOR"},
      {"potory .p&-tORE/n", 15, ".p&\"tOR"},  // across a morph boundary
  };
  for (const aCase& c : cases) {
    start("potor");
    ASSERT_TRUE(build("n", c.line, 2523, 2063, -1, stemSlot(3))) << c.line;
    EXPECT_EQ(pronouncer.word.penaltyTotal, c.penalty) << c.line;
    EXPECT_TRUE(traced("[engartic.breakUp] Penalty " + std::to_string(c.penalty) + ":  Promoting syl to primary stress"))
        << trace;
    EXPECT_EQ(text(), c.text) << c.line;
  }
}

TEST_F(BreakUpTest, PadLettersArePronouncedBetweenStemAndEnding) {
  start("katlin");
  ASSERT_TRUE(build("n", "katav \"k@t&v/n", 817, 2, 1, stemSlot(3)));
  EXPECT_EQ(text(), "\"k@tlin");
  EXPECT_EQ(pronouncer.word.currentEndingStart, 5);
  const aPronunciationCandidate& p = candidate();
  ASSERT_EQ(p.parts, 3);
  EXPECT_EQ(p.part[1].c, 'E');
  EXPECT_EQ(p.part[2].c, 'b');  // the pad's letters
  EXPECT_EQ(p.part[2].w, 4);
  EXPECT_EQ(p.part[3].c, 'x');  // the ending's part
  EXPECT_EQ(p.part[3].w, 5);

  start("katxqin");
  EXPECT_FALSE(build("n", "katav \"k@t&v/n", 817, 2, 2, stemSlot(3)));
  EXPECT_TRUE(traced("[engartic.breakUp] BREAK: Can't B end on these consonants"));
}

TEST_F(BreakUpTest, ALinesOwnEndingIsAppended) {
  // "=1" codes ending 817 ("&v").
  start("katav");
  ASSERT_TRUE(build("n", "kat=1 \"k@t/n"));
  EXPECT_EQ(text(), "\"k@t&v");
  EXPECT_EQ(pronouncer.join.lastAppliedEnding, 817);

  start("katav");
  EXPECT_FALSE(build("n", "kat=1 \"k@t&/n"));  // "&" + "&v" cannot merge
  EXPECT_TRUE(traced("[engartic.breakUp] BREAK: Addend Failed"));

  start("katin");
  EXPECT_FALSE(build("n", "kat=1 \"k@t&/n", 418, 2, -1, stemSlot(3)));
  EXPECT_TRUE(traced("[engartic.breakUp] BREAK: Addend failure"));
  EXPECT_TRUE(traced("[engartic.breakUp] For ending 418: "));
  EXPECT_TRUE(traced("  substitute 2: "));
  EXPECT_TRUE(traced("     pad_ -1   cut 3"));
}

TEST_F(BreakUpTest, ANamePartInsideAClusterTakesItWhole) {
  struct aCase {
    const char* word;
    int partStart;
    const char* before;
    const char* line;
    const char* text;
  } const cases[] = {
      {"matrick", 4, "-m@t", "rick \"rik/C", "-m@\"trik"},  // the boundary moves before "tr"
      {"bischoff", 5, "-bisk", "hoff \"h>f/C", "-bis\"C>f"},  // "k" and "h" are one sound
      {"kingel", 4, "-kin", "gel \"gel/C", "-kiN\"el"},       // "n" and "g" are one sound
  };
  for (const aCase& c : cases) {
    start(c.word, true);
    std::strcpy(candidate().text, c.before);
    candidate().length = static_cast<int>(std::strlen(c.before));
    pronouncer.word.partLetterStart = c.partStart;
    pronouncer.scnstit({{1, 0}, {'w', c.partStart}, {'p', candidate().length}});
    ASSERT_TRUE(build("C", c.line)) << c.word;
    EXPECT_EQ(text(), c.text) << c.word;
    EXPECT_EQ(candidate().parts, 2);
  }
}

TEST_F(BreakUpTest, TheGroupsFirstTagSetsThePartsClass) {
  struct aCase {
    const char* wanted;
    const char* line;
    int partStart;
    bool capitalised;
    char partClass;
    uint32_t flags;  // line flags that must be set
  } const cases[] = {
      {"n", "ette -Et/-", 3, false, 'I', 0x800},
      {"n", "ette -Et/-W", 3, false, 'W', 0x800 | 0x10000},
      {"+", "pre \"prE/+", 1, false, 'p', 0x400 | 0x2000},
      {"C", "bill \"bil/C", 1, true, 'C', 0x1 | 0x40000},
      {"vC", "bill \"bil/Cv", 1, true, 'C', 0x1 | 0x40000},  // a name's "vC" asks for "C"
  };
  for (const aCase& c : cases) {
    start("wordette", c.capitalised, c.partStart);
    ASSERT_TRUE(build(c.wanted, c.line)) << c.line;
    EXPECT_EQ(candidate().part[1].c, c.partClass) << c.line;
    EXPECT_EQ(pronouncer.attempt.lineFlags & c.flags, c.flags) << c.line;
  }
  // A line found through one of the first four slots is a short slot.
  start("bill");
  ASSERT_TRUE(build("n", "bill \"bil/n", 0, 0, -1, stemSlot(4)));
  EXPECT_NE(pronouncer.attempt.lineFlags & 0x4000, 0u);
}

TEST_F(BreakUpTest, APadVowelIsWrittenAndMarksItsPart) {
  start("katain");
  ASSERT_TRUE(build("n", "katav \"k@t&v/n", 817, 2, 1, stemSlot(3)));
  EXPECT_EQ(text(), "\"k@t&in");
  // 17 for a pad that begins with a vowel, and 10 more for a vowel written
  // where none was cut from the dictionary word.
  EXPECT_EQ(candidate().part[2].t, 27);
}

TEST_F(BreakUpTest, VowelsLeftAfterThePadsOnsetAreLong) {
  struct aCase {
    const char* word;
    const char* text;
  } const cases[] = {
      {"katloin", "\"k@tlOin"},
      {"katlaein", "\"k@tlAEin"},
      {"katliuin", "\"k@tlEUin"},
  };
  for (const aCase& c : cases) {
    start(c.word);
    const int pad = static_cast<int>(std::strlen(c.word)) - 5;
    ASSERT_TRUE(build("n", "katav \"k@t&v/n", 817, 2, pad, stemSlot(3))) << c.word << trace;
    EXPECT_EQ(text(), c.text) << c.word;
    // 22 for the extended pad, 10 more for a vowel where none was cut.
    EXPECT_EQ(candidate().part[2].t, 32) << c.word;
  }
  // Past the onset only vowel letters may follow.
  for (const char* word : {"katlayin", "katlobin"}) {
    start(word);
    EXPECT_FALSE(build("n", "katav \"k@t&v/n", 817, 2, 3, stemSlot(3))) << word;
    EXPECT_TRUE(traced("[engartic.breakUp] BBREAK: Extended Backform -- HUH ???")) << word;
  }
}

TEST_F(BreakUpTest, AnSBetweenAVowelAndAVoicedConsonantIsVoiced) {
  struct aCase {
    const char* word;
    const char* text;
  } const cases[] = {
      {"katasmin", "\"k@t&szmin"},  // "sm": voiced
      {"katastin", "\"k@t&stin"},   // "st": voiceless
      {"katsmin", "\"k@tsmin"},     // no vowel before
  };
  for (const aCase& c : cases) {
    start(c.word);
    const int pad = static_cast<int>(std::strlen(c.word)) - 5;
    ASSERT_TRUE(build("n", "katav \"k@t&v/n", 817, 2, pad, stemSlot(3))) << c.word << trace;
    EXPECT_EQ(text(), c.text) << c.word;
  }
}

TEST_F(BreakUpTest, AVowelLeftAtTheCutMovesTheStemEndPastItsClosingConsonants) {
  // "katelomav" is "katelom" with ending 817; the word keeps only "kat" of
  // it. The cut leaves "El.Om" in the text: its "l" closes a syllable and
  // speaks the pad's "l", so only the letters after it are pronounced.
  struct aCase {
    const char* word;
    const char* line;
    const char* text;
    int padPartLetter;  // the pad part's first letter
  } const cases[] = {
      {"katlin", "katelomav \"k@.tEl.Om&v/n", "\"k@.tEl.Omin", 5},
      {"katlsin", "katelomav \"k@.tEl.Om&v/n", "\"k@.tEl.Omsin", 5},
      // Consonants of the stem's own syllables do not move it.
      {"katlin", "katelomav \"k@t.El.Om&v/n", "\"k@t.El.Omin", 5},
      // No consonant closes a syllable after the stem: the pad is spoken.
      {"katlin", "kateav \"k@.tE.&v/n", "\"k@.tElin", 4},
  };
  for (const aCase& c : cases) {
    start(c.word);
    const int pad = static_cast<int>(std::strlen(c.word)) - 5;
    ASSERT_TRUE(build("n", c.line, 817, 2, pad, stemSlot(3))) << c.word << trace;
    EXPECT_EQ(text(), c.text) << c.word << " " << c.line;
    EXPECT_EQ(candidate().part[2].c, 'b');
    EXPECT_EQ(candidate().part[2].w, c.padPartLetter) << c.word << " " << c.line;
  }
}

TEST_F(BreakUpTest, AStemBeyondTheDictionaryWordCannotBeCut) {
  start("katavelin");
  EXPECT_FALSE(build("n", "katav \"k@t&v/n", 817, 2, 1, stemSlot(6)));
  EXPECT_TRUE(traced("[engartic.breakUp]   Don't know how to cut dict wd. letrs")) << trace;
}

TEST_F(BreakUpTest, EveryWriteStaysWithinTheCandidateText) {
  const std::string full(60, 'a');
  for (const char* line : {"cat \"k@t/n", "long \"lOOOOOOOOOOOOOOOOOOOOOOOOOOOOOOOOOOOOOOOOOOOOOOOOOOOOOOOOOOOOOOOOOOOOOOON/n"}) {
    start("cat");
    std::memcpy(candidate().text, full.data(), full.size());
    candidate().length = static_cast<int>(full.size());
    aPronunciationCandidate& next = pronouncer.candidates[1];
    std::strcpy(next.text, "k@t");
    next.length = 3;
    next.scor = 7;
    EXPECT_FALSE(build("n", line)) << line;
    EXPECT_LE(candidate().length, pronouncer::candidateTextSize - 1);
    EXPECT_EQ(candidate().text[pronouncer::candidateTextSize - 1], '\0');
    EXPECT_STREQ(next.text, "k@t");
    EXPECT_EQ(next.scor, 7);
  }
  // A length beyond the record is held to it before anything is cleared.
  start("cat");
  candidate().length = 200;
  EXPECT_FALSE(build("n", "cat \"k@t/n"));
  EXPECT_STREQ(pronouncer.candidates[1].text, "k@t");
}

}  // namespace
