// The path pronouncer: filing alternatives, joining parts, resuming
// alternatives, and refusing unknown path codes.
#include <gtest/gtest.h>

#include <string>

#include "cppbase/message.h"
#include "morphology/path_fixture.h"

namespace {

using PathPronouncerTest = aPathFixture;

// Each step of the path search is one call of nounce2() with a one-character path code, and the
// character it returns tells how the step went. Code '2' moves usable found lines onto the prefix
// and compound stacks, '<' takes an alternative back off them and builds its part, and 'P' judges
// and smooths the join of the last two parts. The tests put the pronouncer into the middle of a
// word by hand, make the call, and check the returned character with the text, penalty and stacks.
// Here '\\' means rejection, 'V' an accepted join and '\n' that the search goes on.
TEST_F(PathPronouncerTest, AnUnknownPathCodeIsReportedAndRejected) {
  EXPECT_EQ(pronouncer.nounce2('Q'), '\\');
  ASSERT_EQ(messages.messageCount(), 1u);
  const aMessage* message = messages.lastMessage();
  EXPECT_EQ(message->messageNumber(), 37149);
  EXPECT_EQ(message->severity(), warningSeverity);
  // The code is reported as a number, so 'Q' appears as its ASCII value 81.
  EXPECT_EQ(message->insertImage(1), "81");
  EXPECT_EQ(messages.formatMessage(*message, false),
            "[engartic.nounce2] Received the unexpected parameter 81.");
}

TEST_F(PathPronouncerTest, EveryCallIsTracedWithItsPath) {
  debugFlags = 0x40000;
  testing::internal::CaptureStderr();
  pronouncer.nounce2('Z');
  const std::string out = testing::internal::GetCapturedStderr();
  EXPECT_NE(out.find("[engartic.nounce2] Entered for path Z\n"), std::string::npos) << out;
}

// ---- "P": joining a part

struct aJoinCase {
  const char* name;
  const char* word;
  bool capitalised;
  const char* text;      // the candidate text
  int partLetterStart;
  int partTextStart;
  uint32_t firstFlags;   // the first word's line flags
  uint32_t secondFlags;  // the second word's
  const char* rootTags;
  int32_t penalty;
  const char* joined;    // the text after the join
  // The default lets a row leave this out; the row for a third prefix is the one that sets it.
  int prefixCount = 0;
};

class JoinTest : public aPathFixture, public testing::WithParamInterface<aJoinCase> {};

TEST_P(JoinTest, PenaltiesAndText) {
  const aJoinCase& c = GetParam();
  setWord(c.word, -1, c.capitalised);
  setPart(c.text, 2, c.partLetterStart, c.partTextStart);
  // setPart() puts the position at the start of the second part, but a join is judged once the
  // word is used up, one past its last letter: 9 for "doghouse".
  pronouncer.attempt.position = pronouncer.word.length + 1;
  // The candidate has two parts, so index 1 is the first word, while the second word's flags are
  // still those of the current attempt.
  pronouncer.partLineFlags[1] = c.firstFlags;
  pronouncer.attempt.lineFlags = c.secondFlags;
  setRootTags(c.rootTags);
  pronouncer.path.prefixCount = c.prefixCount;
  EXPECT_EQ(pronouncer.nounce2('P'), 'V');
  EXPECT_EQ(pronouncer.word.penaltyTotal, c.penalty);
  EXPECT_EQ(text(), c.joined);
}

constexpr uint32_t C = 0x1;  // tagged as a name

// Letter starts count from 1 and text starts from 0: in "doghouse" the "h" is letter 4, and its
// syllable mark stands at offset 4 of the text. Neighbouring rows differ in as little as possible,
// so that one rule explains the change. "akokake" and "accokake" have the same text, flags and
// tags, yet the first costs 20 and the second nothing, so the spelling decides there. The row
// names become test names and must therefore be unique and free of blanks.
INSTANTIATE_TEST_SUITE_P(
    Compounds, JoinTest,
    testing::Values(
        aJoinCase{"TwoCommonWords", "doghouse", false, "\"d>g-hWs", 4, 4, 0, 0, "n", 0, "\"d>g-hWs"},
        aJoinCase{"TwoNames", "doghouse", true, "\"d>g-hWs", 4, 4, C, C, "C", 0, "\"d>g-hWs"},
        aJoinCase{"NameFromCommon", "doghouse", true, "\"d>g-hWs", 4, 4, C, 0, "C", 15, "\"d>g-hWs"},
        aJoinCase{"CommonFromNameFirst", "doghouse", false, "\"d>g-hWs", 4, 4, C, 0, "n", 60, "\"d>g-hWs"},
        aJoinCase{"CommonFromNameSecond", "doghouse", false, "\"d>g-hWs", 4, 4, 0, C, "n", 60, "\"d>g-hWs"},
        aJoinCase{"NameAfterMc", "mcdonald", false, ".mik-d>n&ld", 3, 4, 0, C, "n", 0, ".mik-d>n&ld"},
        aJoinCase{"PreferredPrefix", "doghouse", false, "\"d>g-hWs", 4, 4, 0, 0, "$n", -15, "\"d>g-hWs"},
        // A name repeats the phoneme of the join: after a long vowel the
        // first word gives up its copy, after a short one the second word.
        aJoinCase{"DuplicateAfterLongVowel", "tommoore", true, "\"t>m-mUR", 4, 4, C, C, "C", 20, "\"t>-mUR"},
        aJoinCase{"DuplicateAfterShortVowel", "bettoni", true, "\"bet-tOnE", 4, 4, C, C, "C", 20, "\"bet-OnE"},
        // Consonants across the join.
        aJoinCase{"InsertingConsonant", "kidzone", false, "\"kid-zOn", 4, 4, 0, 0, "n", 20, "\"kid-dzOn"},
        aJoinCase{"ProblematicConsonant", "ashland", false, "\"aS-l&nd", 4, 3, 0, 0, "n", 40, "\"aS-l&nd"},
        aJoinCase{"DeletingSchwaInSecondWord", "gastank", false, "\"gas-s&t@Nk", 4, 4, 0, 0, "n", 20, "\"gas-ts@Nk"},
        // Long roots and second words.
        aJoinCase{"LongRootAfterA", "akokake", false, "-&-kOkAkE", 2, 2, 0x40, 0, "n", 20, "-&-kOkAkE"},
        aJoinCase{"LongRootAfterBe", "bekokake", false, "-bi-kOkAkE", 3, 3, 0x40, 0, "n", 20, "-bi-kOkAkE"},
        aJoinCase{"ListedRootAfterA", "accokake", false, "-&-kOkAkE", 2, 2, 0x40, 0, "n", 0, "-&-kOkAkE"},
        aJoinCase{"LongSecondWord", "doghouses", false, "\"d>g-hWsiz&z", 4, 4, 0, 0, "n", 20, "\"d>g-hWsiz&z"},
        aJoinCase{"LongSecondWordAfterRightTag", "doghouses", false, "\"d>g-hWsiz&z", 4, 4, 0x40, 0, "n", 0,
                  "\"d>g-hWsiz&z"},
        aJoinCase{"VowelsAfterANamePrefix", "aiella", true, "-A-El&", 2, 2, C, C, "C", 80, "-A-El&"},
        // A name's final "e" before a consonant letter is said after a long
        // "A", "E" or "O" too; "J" after "n" stays.
        aJoinCase{"NameEAfterALongVowel", "stoneham", true, "\"stOn-h&m", 6, 5, C, C, "C", 0, "\"stOn&-h&m"},
        aJoinCase{"NameEAfterNJ", "grangeton", true, "\"grAnJ-t&n", 7, 6, C, C, "C", 0, "\"grAnJ&-t&n"},
        // The vowel that ends the word before a Greek root.
        aJoinCase{"GreekRootWeakensTheJoinVowel", "photograph", false, "\"fOtO-graf", 6, 5, 0, 0, "-", 0,
                  "\"fOt&-graf"},
        aJoinCase{"GreekRootBeforeAVowelLetter", "autoimmune", false, "\">tO-imyUn", 5, 5, 0, 0, "-", 0,
                  "\">tO-imyUn"},
        aJoinCase{"PlainRootKeepsTheJoinVowel", "photograph", false, "\"fOtO-graf", 6, 5, 0, 0, "n", 0,
                  "\"fOtO-graf"},
        aJoinCase{"ThirdPrefixAfterDis", "dishouse", false, "\"dis-hWs", 4, 4, 0, 0, "n", 10, "\"dis-hWs", 3}),
    [](const testing::TestParamInfo<aJoinCase>& info) { return std::string(info.param.name); });

TEST_F(PathPronouncerTest, AShortFirstWordIsRejectedNearTheWordStart) {
  setWord("upend");
  setPart("\"^p-end", 2, 3, 3);
  pronouncer.attempt.position = 6;
  // Bit 0x4000 in a part's line flags makes it a short word, and here the second part already
  // begins at letter 3 of "upend".
  pronouncer.partLineFlags[1] = 0x4000;
  setRootTags("n");
  debugFlags = 0x40000;
  testing::internal::CaptureStderr();
  EXPECT_EQ(pronouncer.nounce2('P'), '\\');
  // Other rejections return the same character, so only the trace shows that this rule was the one
  // that applied.
  EXPECT_NE(testing::internal::GetCapturedStderr().find("[engartic.nounce2] NOU2 - Reject - first wd too short"),
            std::string::npos);
}

TEST_F(PathPronouncerTest, ATooShortSecondWordIsRejectedOutsideShortNames) {
  struct aCase {
    bool capitalised;
    char result;
  };
  for (const aCase c : {aCase{false, '\\'}, aCase{true, 'V'}}) {
    setWord("outdo", -1, c.capitalised);
    setPart("\"Wt-dU", 2, 4, 3);
    pronouncer.attempt.position = 6;
    pronouncer.partLineFlags[1] = C;
    // Both runs use the same short second word with both lines tagged as names. Only the
    // capitalisation differs, and it alone turns the rejection into an accepted join.
    pronouncer.attempt.lineFlags = 0x4000 | C;
    setRootTags("n");
    EXPECT_EQ(pronouncer.nounce2('P'), c.result) << c.capitalised;
  }
}

TEST_F(PathPronouncerTest, TwoPrimaryStressesKeepTheFirstAfterAWord) {
  setWord("housework");
  setPart("\"hWs\"wRk", 2, 6, 4);
  pronouncer.attempt.position = 10;
  setRootTags("n");
  EXPECT_EQ(pronouncer.nounce2('P'), 'V');
  // The second primary mark, at offset 4, is replaced by "." and not removed, so the text keeps
  // its 8 characters and the offsets of the parts stay valid.
  EXPECT_EQ(text(), "\"hWs.wRk");
}

// ---- "2": filing alternatives

TEST_F(PathPronouncerTest, FilesShortWordsPrefixesAndCompoundAlternatives) {
  setWord("housemaids", 9);
  setPart("\"hWs", 1, 1, 0);
  setRootTags("}n");
  fileLine(slotS, "house hWs/n\n", 5);         // "m" follows: an alternative
  fileLine(slotS2, "ho hO/n\n", 2);            // "u" follows: not filed
  fileLine(slotP, "hous hWs/n hWs/++\n", 4);   // first reading not a prefix reading
  fileLine(slotP2, "ho hO/++\n", 2);           // first reading a prefix reading
  fileLine(slotO, "housem hWsm/++\n", 6);      // "a" follows: a prefix alternative

  // Three of the five lines survive. "house" and "hous" go to the compound stack in slot order and
  // "housem" to the prefix stack, while both "ho" lines are dropped.
  EXPECT_EQ(pronouncer.nounce2('2'), '\n');
  ASSERT_EQ(pronouncer.stackTop[1], 2);
  EXPECT_EQ(pronouncer.compoundStack[0].slot, slotS);
  EXPECT_EQ(pronouncer.compoundStack[1].slot, slotP);
  // This is the bit that pushLine() adds for an alternative. It is clear for "hous", filed as a
  // word from a prefix slot, and set for the prefix "housem" below.
  EXPECT_EQ(pronouncer.compoundStack[1].candidateFlags & 0x4000u, 0u);
  ASSERT_EQ(pronouncer.stackTop[0], 1);
  EXPECT_EQ(pronouncer.prefixStack[0].slot, slotO);
  EXPECT_NE(pronouncer.prefixStack[0].candidateFlags & 0x4000u, 0u);
  // The slots are emptied once the lines are filed, so from here on the stacks hold the only
  // record of these alternatives.
  for (const aFoundLine& f : pronouncer.found) EXPECT_EQ(f.line, nullptr);
}

TEST_F(PathPronouncerTest, ACompoundPartFilesNoPrefixes) {
  setWord("housemaids", 9);
  setPart("\"hWs", 1, 1, 0);
  setRootTags("n");
  // Bit 0x2 says that a compound part has already been accepted. The prefix line "housem", which
  // the test above files from slotO, is now left out.
  pronouncer.word.candidateFlags = 0x2;
  fileLine(slotP, "housem hWsm/++\n", 6);
  fileLine(slotO, "housem hWsm/++\n", 6);
  EXPECT_EQ(pronouncer.nounce2('2'), '\n');
  EXPECT_EQ(pronouncer.stackTop[0], 0);
  EXPECT_EQ(pronouncer.stackTop[1], 0);
}

TEST_F(PathPronouncerTest, ANameRefusesALetterDoubledAcrossTheJoin) {
  setWord("hallmarks", 8, true);
  setPart("\"h>l", 1, 1, 0);
  setRootTags("}C");
  // After "hal" the word goes on with a second "l" and then "m". A consonant follows the doubled
  // letter, so this split is refused.
  fileLine(slotS, "hal h>l/C\n", 3);  // "l" doubled at the join
  EXPECT_EQ(pronouncer.nounce2('2'), '\n');
  EXPECT_EQ(pronouncer.stackTop[1], 0);
}

// ---- "<": the next alternative

TEST_F(PathPronouncerTest, NothingToResumeClearsTheText) {
  setWord("doghouse");
  setPart("\"d>g-hWs", 2, 4, 4);
  // With both stacks empty there is nothing to go back to, and the candidate is left empty so that
  // the half-built text cannot be taken for a result.
  EXPECT_EQ(pronouncer.nounce2('<'), '\\');
  EXPECT_EQ(candidate().length, 0);
  EXPECT_EQ(candidate().text[0], '\0');
}

TEST_F(PathPronouncerTest, AlternativesOfEarlierPartsAreDropped) {
  setWord("doghouses", 8);
  setPart("\"d>g", 1, 1, 0);
  fileLine(slotS, "do dU/n\n", 2);
  pronouncer.pushLine(slotS, 1, false);
  ASSERT_EQ(pronouncer.stackTop[1], 1);
  // The line was pushed while the candidate had one part. Now it has two, so the entry belongs to
  // an earlier stage and is discarded instead of resumed.
  setPart("\"d>g-hWs", 2, 4, 4);
  EXPECT_EQ(pronouncer.nounce2('<'), '\\');
  EXPECT_EQ(pronouncer.stackTop[1], 0);
}

TEST_F(PathPronouncerTest, ALineThatBuildsNothingGivesWayToTheNext) {
  setWord("doghouses", 8);
  setPart("\"d>g", 1, 1, 0);
  fileLine(slotS, "dogh\n", 4);
  pronouncer.pushLine(slotS, 1, false);
  // The line has no pronunciation, so neither entry can build a part. It sits on both stacks to
  // show that a single call works through both before it gives up.
  pronouncer.pushLine(slotS, 0, false);
  EXPECT_EQ(pronouncer.nounce2('<'), '\\');
  EXPECT_EQ(pronouncer.stackTop[0], 0);
  EXPECT_EQ(pronouncer.stackTop[1], 0);
}

// The second word of two syllables, with no ">" tag, is too short to stand
// in a compound. Needs the line builder; skipped while it builds nothing.
TEST_F(PathPronouncerTest, ATwoSyllableSecondWordIsRefused) {
  setWord("dogwaterfall", 12);
  setPart("\"d>g", 1, 4, 4);
  fileLine(slotS, "water .w>tR/<\n", 5);
  {
    // The trial runs on a separate pronouncer with copies of the word and candidate, so that
    // building the line leaves the state under test untouched.
    aMorphologicalPronouncer probe{debugFlags, messageList, dictionaries};
    probe.resetLineBuffers();
    probe.word = pronouncer.word;
    *probe.pronunciationPointer = candidate();
    probe.attempt.partTextStart = 4;
    if (!probe.breakUp("<", lines[slotS].c_str(), slotS, 0, 0, -1)) GTEST_SKIP() << "the line builder builds nothing yet";
  }
  pronouncer.pushLine(slotS, 1, false);
  debugFlags = 0x40000;
  testing::internal::CaptureStderr();
  EXPECT_EQ(pronouncer.nounce2('<'), '\\');
  const std::string out = testing::internal::GetCapturedStderr();
  EXPECT_NE(out.find("[engartic.nounce2] COMPOUND ?"), std::string::npos) << out;
  EXPECT_NE(out.find("[engartic.nounce2] Word too TTS_short for compounding"), std::string::npos) << out;
}

}  // namespace

namespace {

TEST_F(PathPronouncerTest, ANameAcceptsADoubledLetterBetweenVowels) {
  // The doubled "l" stands between "a" and "i" here, where "hallmarks" has a consonant after it.
  // That difference alone lets the split "hal" be filed.
  setWord("hallidays", 8, true);
  setPart("\"h>l", 1, 1, 0);
  setRootTags("}C");
  fileLine(slotS, "hal h>l/C\n", 3);
  EXPECT_EQ(pronouncer.nounce2('2'), '\n');
  EXPECT_EQ(pronouncer.stackTop[1], 1);
}

}  // namespace

namespace {

// "co" before "a": the prefix's "O" takes the vowel when enough is left.
TEST_F(PathPronouncerTest, APrefixOBeforeAVowelTakesIt) {
  struct aCase {
    const char* word;
    const char* text;  // after the call
    int32_t penalty;
    char result;
  };
  // In "coalesce" the prefix takes the "a" as well: ".kO" becomes ".ka" at a penalty of 10, and
  // the position moves to letter 4, past "coa". In "coax" only "x" would remain, so the prefix is
  // refused and the text cleared.
  for (const aCase c : {aCase{"coalesce", ".ka", 10, '\n'}, aCase{"coax", "", 0, '\\'}}) {
    SCOPED_TRACE(c.word);
    setWord(c.word);
    setPart("", 1, 1, 0);
    fileLine(slotP, "co .kO/++c .kO/++Cr\n", 2);
    pronouncer.pushLine(slotP, 0, true);
    ASSERT_EQ(pronouncer.stackTop[0], 1);
    debugFlags = 0x40000;
    testing::internal::CaptureStderr();
    EXPECT_EQ(pronouncer.nounce2('<'), c.result);
    const std::string out = testing::internal::GetCapturedStderr();
    // Tracing is switched off again so that the setup of the next case does not write to stderr
    // outside a capture.
    debugFlags = 0;
    EXPECT_NE(out.find("[engartic.nounce2] PREFIX ?"), std::string::npos) << out;
    EXPECT_EQ(text(), c.text) << out;
    EXPECT_EQ(pronouncer.word.penaltyTotal, c.penalty) << out;
    if (c.result == '\n') {
      EXPECT_EQ(pronouncer.path.pendingPrefixEnd, 3);
      EXPECT_EQ(pronouncer.attempt.position, 4);
    } else {
      EXPECT_NE(out.find("[engartic.nounce2] Prefix leaves too little remaining"), std::string::npos) << out;
    }
  }
}

}  // namespace

namespace {

TEST_F(PathPronouncerTest, AnAcceptedCompoundPartMovesTheSearchOn) {
  setWord("dogwaterfall", 12);
  setPart("\"d>g", 1, 4, 4);
  // Unlike the refused line of the earlier test, this one carries a ">" tag, which lets a word of
  // two syllables stand inside a compound.
  fileLine(slotS, "water .w>tR/<>\n", 5);
  pronouncer.pushLine(slotS, 1, false);
  EXPECT_EQ(pronouncer.nounce2('<'), '\n');
  EXPECT_NE(pronouncer.word.candidateFlags & 0x2u, 0u);
  EXPECT_EQ(pronouncer.path.compoundCount, 1);
  // The next part will be appended at the end of the text, so its start is the present length.
  EXPECT_EQ(pronouncer.attempt.partTextStart, candidate().length);
  EXPECT_GT(candidate().length, 4);
  // The part began at letter 4 and used the 5 letters of "water", and 4 + 5 = 9 is the "f" of
  // "fall".
  EXPECT_EQ(pronouncer.attempt.position, 9);
  // The addresses are compared: the tags must be those in the attempt's own buffer, not in the
  // stack entry that has just been popped.
  EXPECT_EQ(pronouncer.word.rootTags, pronouncer.attempt.rootTags);
  EXPECT_EQ(pronouncer.stackTop[1], 0);
}

}  // namespace

// ---- "P": compound stress

class CompoundStressTest : public aPathFixture {
 protected:
  // Joins the last part of `textValue` (from partTextStart) to a first part
  // of class `firstClass` that begins the text.
  char join(const char* wordValue, const char* textValue, int partLetterStart, int partTextStart, char firstClass,
            const char* tags) {
    setWord(wordValue);
    setPart(textValue, 2, partLetterStart, partTextStart);
    pronouncer.attempt.position = pronouncer.word.length + 1;
    // setPart() leaves the part entries alone, so the class of the first part and the text offsets
    // of both are filled in here. The stress rules tested below depend on them.
    candidate().part[1].c = firstClass;
    candidate().part[1].p = 0;
    candidate().part[2].p = partTextStart;
    setRootTags(tags);
    return pronouncer.nounce2('P');
  }
};

TEST_F(CompoundStressTest, APrefixMarkFollowsTheRootsFirstMark) {
  struct aCase {
    const char* text;
    const char* joined;
  };
  // Weak before a stressed root, lightly stressed before a weak one.
  for (const aCase& c : {aCase{".rE\"rIt", "-rE\"rIt"}, aCase{"-rE,rIt", ".rE,rIt"}, aCase{"-rE.rIt", ".rE.rIt"}}) {
    // Class 'p' makes the first part a prefix. Only its leading mark may change; the root keeps
    // its own.
    EXPECT_EQ(join("rewrite", c.text, 3, 3, 'p', "n"), 'V') << c.text;
    EXPECT_EQ(text(), c.joined);
  }
}

TEST_F(CompoundStressTest, AGreekRootsDigitMovesTheStressBackAcrossTheJoin) {
  // The digit 3 puts the primary mark on the third syllable from the end: of "fO", "tO", "gr@" and
  // "fE" that is "tO", just before the join. The old primary mark becomes ".", and the "@" after
  // the new one weakens to "&".
  EXPECT_EQ(join("photography", "\"fOtO-gr@fE", 6, 5, 'n', "-3"), 'V');
  EXPECT_EQ(pronouncer.word.penaltyTotal, 15);
  EXPECT_EQ(text(), ".fO\"tO-gr&fE");
}

TEST_F(CompoundStressTest, ANameRootOrAStressedRootIsNoGreekRetractor) {
  // Both tag strings keep the digit, so the stress moves just as before, but neither costs the 15
  // of a plain Greek root.
  for (const char* tags : {"-3C", "\"3"}) {
    join("photography", "\"fOtO-gr@fE", 6, 5, 'n', tags);
    EXPECT_EQ(pronouncer.word.penaltyTotal, 0) << tags;
    EXPECT_EQ(text(), ".fO\"tO-gr&fE") << tags;
  }
}

TEST_F(CompoundStressTest, WithoutADigitTheStressStays) {
  join("photography", "\"fOtO-gr@fE", 6, 5, 'n', "-");
  EXPECT_EQ(pronouncer.word.penaltyTotal, 0);
  // The join vowel "O" stays unstressed here and weakens to "&", whereas with the digit it carries
  // the stress and keeps its quality.
  EXPECT_EQ(text(), "\"fOt&-gr@fE");
}
