// The stem and ending checks: each stage with the state that the driver
// and the line builder leave for it, and the refusals the checks trace.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "endings/stem_checks_fixture.h"

namespace {

// Ending numbers of the built-in table.
constexpr uint16_t endingAs = 4;  // a name ending, tags "C"
constexpr uint16_t endingEd = 423;
constexpr uint16_t endingIng = 908;
constexpr uint16_t endingEr = 1926;
constexpr uint16_t endingY = 2332;  // "*E": it moves stress
constexpr uint16_t endingNess = 2088;
constexpr uint16_t endingAble = 679;
constexpr uint16_t endingAtive = 827;  // "?&tiv"
constexpr uint16_t endingTh = 1024;
constexpr uint16_t endingNd = 528;  // a consonant-only ending, as "-th"
constexpr uint16_t endingEn = 1467;
constexpr uint16_t endingIc = 376;

// A stem text before an ending, with the candidate flags of the join.
struct aJoinCase {
  const char* word;
  const char* text;
  uint16_t ending;
  int start;
  uint32_t flags;
  bool accepted;
};

class StemChecksTest : public aStemChecksFixture {
 protected:
  // The word, the line of slot "d" that covers its stem, the stem's text as
  // the line builder leaves it, and the ending that follows at letter
  // `endingStart` (1-based).
  void stem(const std::string& text, const std::string& stemText, uint16_t ending, int endingStart,
            uint32_t flags = 0, const std::string& line = "stem \"x") {
    setWord(text);
    lineText = line;
    aFoundLine& slot = pronouncer.found[slotD];
    slot.line = lineText.c_str();
    slot.length = endingStart - 1;
    aPronunciationCandidate& c = *pronouncer.pronunciationPointer;
    c.clear();
    c.parts = 1;
    c.part[1].w = 1;
    c.length = 0;
    pronouncer.attempt.partTextStart = 0;
    pronouncer.word.currentEnding = ending;
    pronouncer.word.currentEndingStart = endingStart;
    pronouncer.word.candidateFlags = flags;
    pronouncer.beginStemCheck(slotD, EndingsTable::Entry(ending));
    setText(stemText);
  }
  void setText(const std::string& text) {
    aPronunciationCandidate& c = *pronouncer.pronunciationPointer;
    std::strncpy(c.text, text.c_str(), pronouncer::candidateTextSize - 1);
    c.length = static_cast<int>(text.size());
  }
  // The root's tags and counts as the line builder records them.
  void root(const char* tags, uint32_t lineFlags = 0) {
    std::strncpy(pronouncer.attempt.rootTags, tags, pronouncer::tagSize - 1);
    pronouncer.word.rootTags = pronouncer.attempt.rootTags;
    pronouncer.attempt.lineFlags = lineFlags;
    pronouncer.attempt.tagCounts.fill(0);
    pronouncer.attempt.doubleHashCount = 0;
    for (const char* t = tags; *t != '\0'; ++t) {
      if (*t == '#' && pronouncer.attempt.tagCount('#') > 0)
        ++pronouncer.attempt.doubleHashCount;
      else
        ++pronouncer.attempt.tagCounts[static_cast<uint8_t>(*t)];
      if (*t == '{') ++pronouncer.attempt.tagCounts['<'];
    }
  }
  // checkStemJoin over the cases: a refusal is traced with its text.
  void expectJoins(std::initializer_list<aJoinCase> cases, const std::string& refusal) {
    for (const aJoinCase& c : cases) {
      stem(c.word, c.text, c.ending, c.start, c.flags);
      EXPECT_EQ(traced([&] { return pronouncer.checkStemJoin(); }), c.accepted) << c.word << " " << c.text << trace;
      EXPECT_EQ(has("[engartic.qend] " + refusal + "\n"), !c.accepted) << c.word << trace;
    }
  }
  int32_t penalty() const { return pronouncer.word.penaltyTotal; }
};

// ---- the mute "e"

TEST_F(StemChecksTest, AStemEndingInEMustDropItBeforeAVowelEnding) {
  stem("hopeing", "\"hOp", endingIng, 5);
  EXPECT_FALSE(traced([&] { return pronouncer.checkStemJoin(); }));
  EXPECT_TRUE(has("[engartic.qend] QEND: SHOULD BE MUTE E\n")) << trace;

  stem("hoping", "\"hOp", endingIng, 4, 0x400);
  EXPECT_TRUE(traced([&] { return pronouncer.checkStemJoin(); })) << trace;
  EXPECT_EQ(trace, "");
}

TEST_F(StemChecksTest, AKeptMuteEIsCheckedByTheEnding) {
  struct aCase {
    const char* word;
    const char* text;
    uint16_t ending;
    int start;
    bool accepted;
    int32_t penalty;
    const char* refusal;
  } const cases[] = {
      {"hopeable", "\"hOp", endingAble, 5, true, 0, nullptr},   // "abl" keeps the "e"
      {"hopeth", "\"hOp", endingTh, 5, false, 0, "QEND: NO ENDING TH ON WORD ENDING E"},
      // the lexicon hears the "e" before "-nd" ("legend"): not "back" + "-nd"
      {"backend", "\"bak", endingNd, 6, false, 0, "QEND: NO ENDING ND ON WORD ENDING E"},
      {"legend", "\"lEJ", endingNd, 5, false, 0, "QEND: NO ENDING ND ON WORD ENDING E"},
      {"hopeful", "\"hOp", 1353, 5, true, 0, nullptr},         // "pe": a consonant before the "e"
      {"boeful", "\"bOt", 1353, 4, true, 30, nullptr},         // a vowel before it: suspect
      {"vogueful", "\"vOg", 1353, 6, true, 0, nullptr},        // "gue" keeps its "e"
      {"stageing", "\"stAJ", endingIng, 6, true, 0, nullptr},  // "J" keeps it too
  };
  for (const aCase& c : cases) {
    stem(c.word, c.text, c.ending, c.start);
    EXPECT_EQ(traced([&] { return pronouncer.checkStemJoin(); }), c.accepted) << c.word << trace;
    EXPECT_EQ(penalty(), c.penalty) << c.word;
    EXPECT_EQ(has("[engartic.qend] Penalty 30:  MUTE E not deleted -- suspect\n"), c.penalty != 0) << trace;
    if (c.refusal != nullptr) {
      EXPECT_TRUE(has(std::string("[engartic.qend] ") + c.refusal + "\n")) << trace;
    }
  }
}

TEST_F(StemChecksTest, ADroppedMuteEMustHaveBeenThere) {
  expectJoins(
      {
          {"seing", "\"sE", endingIng, 3, 0x400, false},     // "see" has no mute "e"
          {"freer", "\"frE", endingEr, 4, 0xc00, false},     // nor "free" before "er"
          {"canoing", "k&n\"U", endingIng, 5, 0x400, true},  // "U" passes
          {"toing", "\"tO", endingIng, 3, 0x400, true},      // a vowel letter before the ending
          {"awing", "\">", endingIng, 3, 0x400, true},       // ">" after "w"
          {"maching", "m&S\"A", endingIng, 5, 0x400, false}, // "A" after a consonant letter
          {"hoping", "\"hOp", endingIng, 4, 0x400, true},    // a consonant phoneme
      },
      "QEND: FALSE MUTE E");
}

TEST_F(StemChecksTest, AMuteEBeforeYCostsTenInACommonWord) {
  stem("stony", "st\"On", endingY, 5, 0x400);
  EXPECT_TRUE(traced([&] { return pronouncer.checkStemJoin(); })) << trace;
  EXPECT_EQ(penalty(), 10);
  EXPECT_TRUE(has("[engartic.qend] Penalty 10:   Mute E  + Y ?\n")) << trace;
}

TEST_F(StemChecksTest, ADeletedFinalYLeavesAnEOrIPhoneme) {
  stem("melodious", "m&l\"OdE", 0, 6, 0x400000);
  EXPECT_TRUE(traced([&] { return pronouncer.checkStemJoin(); })) << trace;
  stem("melodious", "m&l\"Od&", 0, 6, 0x400000);
  EXPECT_FALSE(traced([&] { return pronouncer.checkStemJoin(); }));
  EXPECT_TRUE(has("[engartic.qend] QEND: WORD DOESN'T END E or I\n")) << trace;
}

// ---- the doubled consonant

TEST_F(StemChecksTest, AFinalConsonantDoublesAfterAStressedShortVowel) {
  constexpr uint32_t D = 0x8;  // the word doubles the stem's last consonant
  expectJoins(
      {
          {"hopping", "\"hap", endingIng, 5, D, true},
          {"hoping", "\"hap", endingIng, 4, 0, false},      // doubling expected
          {"hopable", "\"hap", endingAble, 4, 0, true},     // "able" takes either
          {"hoping", "\"hOp", endingIng, 4, 0, true},       // a long vowel: no doubling
          {"hopping", "\"hOp", endingIng, 5, D, false},
          {"visiting", "v\"iz&t", endingIng, 6, 0, true},   // unstressed: no doubling
          {"visitting", "v\"iz&t", endingIng, 7, D, false},
          {"edited", "\"ed&t", endingEd, 5, 0, true},
          {"vomitting", "v\"am.it", endingIng, 7, D, true},  // code 2: either form
          {"travelling", "tr\"av&l", endingIng, 8, D, true}, // "l": either form
          {"traveling", "tr\"av&l", endingIng, 7, 0, true},
          {"beating", "\"bEt", endingIng, 5, 0, true},      // two vowel letters
          {"beatting", "\"bet", endingIng, 6, D, false},
          {"baitting", "\"bat", endingIng, 6, D, true},      // "ai": no test
          {"helping", "\"help", endingIng, 5, 0, true},     // two final consonants
          {"helpping", "\"help", endingIng, 6, D, false},
          {"hopative", "\"hap", endingAtive, 4, 0, true},   // stress-moving, not "e"
      },
      "QEND: FAILED DOUBLED CONSONANT TEST");
}

TEST_F(StemChecksTest, AShortVowelBeforeAnUndoubledConsonantIsRefused) {
  // The spelling gives a single consonant after a single vowel letter only
  // when the vowel is long: "taken" is "take" + "n", never "tak" + "en".
  expectJoins(
      {
          {"taken", "\"tak", endingEn, 4, 0, false},     // "k" is never doubled
          {"taken", "\"tAk", endingEn, 4, 0, true},      // the long vowel
          {"sated", "\"sat", endingEd, 4, 0, false},     // "at" escapes the doubling test
          {"faced", "\"fak", endingEd, 4, 0, false},
          {"paty", "\"pat", endingY, 4, 0, false},
          {"polen", "\"p>l", endingEn, 4, 0, false},     // ">" is not a long vowel
          {"sonic", "\"san", endingIc, 4, 0, true},      // "-ic" shortens the vowel
          {"sedative", "\"sed", endingAtive, 4, 0, true},
          {"hopable", "\"hap", endingAble, 4, 0, true},  // "able" takes either
          {"fixed", "\"fiks", endingEd, 4, 0, true},     // "x" is never doubled
          {"cowed", "\"kW", endingEd, 4, 0, true},       // "w" ends a vowel
          {"blacken", "\"blak", endingEn, 6, 0, true},   // two consonant letters
          {"visited", "v\"iz&t", endingEd, 6, 0, true},  // two syllables
      },
      "QEND: SHORT VOWEL BEFORE AN UNDOUBLED CONSONANT");
}

TEST_F(StemChecksTest, AnAbbreviationReadOutIsNoStem) {
  // Two syllables more than the stem has vowel letters: the dictionary's
  // "nov" said as the month's name. A syllabic "l" adds one only.
  expectJoins(
      {
          {"novy", ",nO\"vem-bR", endingY, 4, 0, false},
          {"jred", "\"JU-nyR", endingEd, 3, 0, false},  // no vowel letter at all
          {"novy", "\"nOv", endingY, 4, 0, true},
          {"handling", "\"han-d&l", endingIng, 6, 0, true},
          {"radiologist", "\"rA-dE.o-l&J", endingIng, 9, 0, true},
      },
      "QEND: ABBREVIATION READ OUT FOR A STEM");
}

// ---- compounds and an empty stem

TEST_F(StemChecksTest, AStemAfterAClosedWordMustOpenAndHaveText) {
  stem("bookshelfing", "b\"Uk\"Self", endingIng, 10, 0x2);
  pronouncer.word.partLetterStart = 5;
  aPronunciationCandidate& c = *pronouncer.pronunciationPointer;
  c.parts = 2;
  c.part[1].T = 0x10;  // the first word was tagged "]"
  c.part[2].w = 5;
  root("");
  EXPECT_FALSE(traced([&] { return pronouncer.checkStemJoin(); }));
  EXPECT_TRUE(has("[engartic.qend] QEND: 1s2 wd tagged ] - this not tagged {\n")) << trace;
  root("{");
  EXPECT_TRUE(traced([&] { return pronouncer.checkStemJoin(); })) << trace;

  stem("hoping", "", endingIng, 4, 0x400);
  EXPECT_FALSE(traced([&] { return pronouncer.checkStemJoin(); }));
  EXPECT_TRUE(has("[engartic.qend] QEND: EMPTY PRONUNCIATION!\n")) << trace;
}

// ---- "#" and "##" roots

TEST_F(StemChecksTest, ADoubleHashRootTakesOnlyTheCommonEndings) {
  struct aCase {
    const char* word;
    uint16_t ending;
    bool accepted;
    int32_t penalty;
  } const cases[] = {
      {"boshed", endingEd, true, 26},   {"bosher", endingEr, true, 26}, {"boshing", endingIng, true, 26},
      {"boshy", endingY, true, 50},     // 30 of "#": "y" moves stress
      {"boshness", endingNess, false, 0},
  };
  for (const aCase& c : cases) {
    stem(c.word, "\"baS", c.ending, 5, 0, "bosh \"baS/##");
    root("##");
    EXPECT_EQ(traced([&] { return pronouncer.checkRootMarks(); }), c.accepted) << c.word << trace;
    EXPECT_EQ(penalty(), c.penalty) << c.word << trace;
    EXPECT_EQ(has("[engartic.qend] Penalty 20:  Wd tagged ## + common endng\n"), c.accepted) << trace;
    EXPECT_EQ(has("[engartic.qend] QEND: wd tagged /## - no endg allowed\n"), !c.accepted) << trace;
  }
  stem("boshing", "\"baS", endingIng, 5, 0, "bosh \"baS/###");
  root("###");
  EXPECT_FALSE(traced([&] { return pronouncer.checkRootMarks(); }));
  EXPECT_TRUE(has("QEND: wd tagged /## - no endg allowed")) << trace;
}

TEST_F(StemChecksTest, AHashRootCostsMoreBeforeAStressMovingEnding) {
  stem("boshing", "\"baS", endingIng, 5, 0, "bosh \"baS/#");
  root("#");
  EXPECT_TRUE(traced([&] { return pronouncer.checkRootMarks(); }));
  EXPECT_EQ(penalty(), 6);
  EXPECT_TRUE(has("[engartic.qend] Penalty 6:  wd tag /#\n")) << trace;

  stem("boshative", "\"baS", endingAtive, 5, 0, "bosh \"baS/#");
  root("#");
  EXPECT_TRUE(traced([&] { return pronouncer.checkRootMarks(); }));
  EXPECT_EQ(penalty(), 30);
  EXPECT_TRUE(has("[engartic.qend] Penalty 30:  wd tag /# + exotic endg\n")) << trace;
}

TEST_F(StemChecksTest, AGermanicPrefixBeforeAStressMovingEndingCostsTwenty) {
  stem("alotative", "-&l\"at", endingAtive, 5, 0, "lot \"lat");
  pronouncer.word.partLetterStart = 2;
  root("");
  EXPECT_TRUE(traced([&] { return pronouncer.checkRootMarks(); }));
  EXPECT_EQ(penalty(), 20);
  EXPECT_TRUE(has("[engartic.qend] Penalty 20:  Exotic end with Germanic a+ or bi+\n")) << trace;

  stem("alotting", "-&l\"at", endingIng, 5, 0, "lot \"lat");  // not stress-moving
  pronouncer.word.partLetterStart = 2;
  EXPECT_TRUE(pronouncer.checkRootMarks());
  EXPECT_EQ(penalty(), 0);
}

TEST_F(StemChecksTest, APrefixEntryNeedsAnotherEntryForAPlainEnding) {
  // Two entries with nothing to build from: the other entry is refused.
  stem("preed", "pr\"E", endingEd, 4, 0, "pre /+ /+");
  root("+", 0x400);
  EXPECT_FALSE(traced([&] { return pronouncer.checkRootMarks(); }));
  EXPECT_TRUE(has("[engartic.qend] QEND: This End can't go on prefix\n")) << trace;
  // With one entry there is nothing else to ask for.
  stem("preed", "pr\"E", endingEd, 4, 0, "pre pr\"E/+");
  root("+", 0x400);
  EXPECT_TRUE(pronouncer.checkRootMarks());
}

// ---- word marks

TEST_F(StemChecksTest, ASuffixOnlyEntryCannotStartAWord) {
  stem("ologing", "\"al&J", endingIng, 5);
  root("-");
  EXPECT_FALSE(traced([&] { return pronouncer.checkWordMarks(); }));
  EXPECT_TRUE(has("[engartic.qend] QEND: ENTRY CAN BE SUFFIX ONLY\n")) << trace;
  root("-W");
  EXPECT_TRUE(traced([&] { return pronouncer.checkWordMarks(); })) << trace;
}

TEST_F(StemChecksTest, ANameRootInsideACompoundWantsANameEnding) {
  // "bob" at letter 4 with the name ending "as".
  const auto nameCompound = [&](const char* word, int partStart, const char* tags, int pending = 0) {
    stem(word, "v&n\"bab", endingAs, static_cast<int>(std::strlen(word)) - 1, 0x80000);
    pronouncer.word.capitalised = true;
    pronouncer.word.partLetterStart = partStart;
    pronouncer.path.pendingPrefixes = pending;
    root(tags);
  };
  nameCompound("vanbobas", 4, "C");
  EXPECT_TRUE(traced([&] { return pronouncer.checkWordMarks(); })) << trace;
  EXPECT_EQ(penalty(), 15);
  EXPECT_TRUE(has("[engartic.qend] Penalty 15:  QEND: Cap root small for cmpd & endg\n")) << trace;

  nameCompound("vanboas", 4, "C");  // two letters
  EXPECT_TRUE(pronouncer.checkWordMarks());
  EXPECT_EQ(penalty(), 30);

  nameCompound("vanbobas", 4, "C<");  // a "<" root is long enough
  EXPECT_TRUE(pronouncer.checkWordMarks());
  EXPECT_EQ(penalty(), 0);

  nameCompound("vanbobas", 4, "C", 1);  // a pending prefix that is not a prefix
  EXPECT_FALSE(traced([&] { return pronouncer.checkWordMarks(); }));
  EXPECT_TRUE(has("[engartic.qend] QEND: No prefix on Capital\n")) << trace;

  nameCompound("unbobas", 3, "C", 1);  // "un" ends right before the part
  EXPECT_TRUE(traced([&] { return pronouncer.checkWordMarks(); })) << trace;

  stem("vanbobing", "v&n\"bab", endingIng, 7, 0x80000);
  pronouncer.path.pendingPrefixes = 0;
  pronouncer.word.capitalised = true;
  pronouncer.word.partLetterStart = 4;
  root("C");
  EXPECT_FALSE(traced([&] { return pronouncer.checkWordMarks(); }));
  EXPECT_TRUE(has("[engartic.qend] QEND: Cap compound - end must have /C\n")) << trace;
}

TEST_F(StemChecksTest, AMuteAOrOIsTheStemsLastVowel) {
  stem("sofaal", "s\"Of&", 1254, 5, 0x200);
  root("");
  EXPECT_TRUE(pronouncer.checkWordMarks());
  EXPECT_EQ(text(), "s\"Of");
  stem("sofaal", "s\"Ofa", 1254, 5, 0x200);
  EXPECT_FALSE(traced([&] { return pronouncer.checkWordMarks(); }));
  EXPECT_TRUE(has("[engartic.qend] QEND: False Mute A\n")) << trace;

  // The "O" goes, and the mark before its consonants with it.
  stem("macroic", "-mak.rO", 376, 6, 0x1000);
  EXPECT_TRUE(pronouncer.checkWordMarks());
  EXPECT_EQ(text(), "-makr");
  stem("macroic", "-mak.r&", 376, 6, 0x1000);
  EXPECT_FALSE(traced([&] { return pronouncer.checkWordMarks(); }));
  EXPECT_TRUE(has("[engartic.qend] QEND: False Mute O\n")) << trace;
}

// ---- the stages before the join

TEST_F(StemChecksTest, APartThatMustHaveASuffixNeedsAMorphEntry) {
  // The line has nothing to build a morph from.
  stem("catty", "", endingY, 5, 0x2000, "cat /C");
  pronouncer.attempt.savedCandidateFlags = 0x40;
  EXPECT_FALSE(traced([&] { return pronouncer.qend(slotD); }));
  EXPECT_TRUE(has("[engartic.qend] QEND: Needs suffix\n")) << trace;
  EXPECT_EQ(pronouncer.word.candidateFlags, 0x40u);  // the attempt's flags come back
  EXPECT_EQ(pronouncer.pronunciationPointer->length, 0);
}

TEST_F(StemChecksTest, AGreekEndingRefusesAPlainRoot) {
  // A Greek ending (flag 0x20) whose tags ask for a morph.
  const anEnding greek{"ic", "-n", "ik", "j", 0x20, 0};
  stem("catic", "", 0, 4, 0, "cat \"kat/n");
  root("n");
  pronouncer.beginStemCheck(slotD, greek);
  EXPECT_EQ(traced([&] { return pronouncer.buildEndedStem() == aMorphologicalPronouncer::aStemBuild::refused; }),
            true);
  EXPECT_TRUE(has("[engartic.qend] QEND: Eiu_ = '-';  wd must be Greek morph\n")) << trace;
}

TEST_F(StemChecksTest, TheEndingsLettersAndTagsAreReadOnce) {
  stem("hopeless", "\"hOp", 0, 5);
  const anEnding ending{"less", "C{n v", "l&s", "", 0, 0};
  pronouncer.beginStemCheck(slotD, ending);
  EXPECT_STREQ(pronouncer.stemCheck.spelled, "less ");
  EXPECT_STREQ(pronouncer.stemCheck.wanted, "n");  // no "{", and "C" only for names
  EXPECT_FALSE(pronouncer.stemCheck.stressMoving);
  pronouncer.word.capitalised = true;
  pronouncer.beginStemCheck(slotD, ending);
  EXPECT_STREQ(pronouncer.stemCheck.wanted, "Cn");

  const anEnding stressed{"less", "", "\"l&s", "", 0, 0};
  pronouncer.beginStemCheck(slotD, stressed);
  EXPECT_TRUE(pronouncer.stemCheck.stressMoving);
  const anEnding nameClass{"less", "", "l&s", "", 0x10000000, 0};
  pronouncer.beginStemCheck(slotD, nameClass);
  EXPECT_EQ(pronouncer.stemCheck.endingClass, 3);

  lineText = "stem \"x/n  x/v  \"ks/C";
  pronouncer.found[slotD].line = lineText.c_str();
  pronouncer.beginStemCheck(slotD, ending);
  EXPECT_EQ(pronouncer.stemCheck.entries, 3);
}

// ---- breakWord

TEST_F(StemChecksTest, ALineWithoutAPronunciationGivesNoStem) {
  stem("bosh", "", 0, 5, 0, "bosh");
  pronouncer.word.penaltyTotal = 7;
  pronouncer.attempt.savedPenaltyTotal = 7;
  EXPECT_FALSE(pronouncer.breakWord(slotD));
  EXPECT_EQ(pronouncer.pronunciationPointer->length, 0);
  EXPECT_EQ(penalty(), 7);
}

TEST_F(StemChecksTest, AStemStandsAsBuiltUnlessItsTagsForbid) {
  stem("ologist", "\"al&J", 0, 5, 0, "olog \"al&J/-");
  root("-");
  EXPECT_FALSE(traced([&] { return pronouncer.settleWordStem(); }));
  EXPECT_TRUE(has("[engartic.breakWord] Word rejected; no right-bound at beginning\n")) << trace;
  root("-W");
  EXPECT_TRUE(pronouncer.settleWordStem());

  // A later part of a root tagged "[".
  stem("bookend", "b\"Uk\"end", 0, 8, 0, "end \"end/[");
  pronouncer.word.partLetterStart = 5;
  pronouncer.found[slotD].length = 3;
  root("[");
  EXPECT_TRUE(traced([&] { return pronouncer.settleWordStem(); }));
  EXPECT_EQ(penalty(), 30);
  EXPECT_TRUE(has("[engartic.breakWord] Penalty 30:  Word tagged '['\n")) << trace;

  // A short "##" stem at a later part asks for another entry.
  stem("bookox", "b\"Uk\"aks", 0, 7, 0, "ox \"aks/##");
  pronouncer.word.partLetterStart = 5;
  pronouncer.found[slotD].length = 2;
  root("##");
  EXPECT_FALSE(traced([&] { return pronouncer.settleWordStem(); }));
  EXPECT_TRUE(has("[engartic.breakWord] Try for pronunciation without /##\n")) << trace;
}

}  // namespace
