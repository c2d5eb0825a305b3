// The stem checks over real dictionary lines: the stem is built from the
// line, then checked alone or before the word's ending.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "endings/stem_checks_fixture.h"

namespace {

constexpr uint16_t endingIng = 908;
constexpr uint16_t endingNess = 2088;

class StemChecksLineTest : public aStemChecksFixture {
 protected:
  // The word with `line` found for its first `matched` letters in `slot`,
  // at the start of an attempt with the given candidate flags.
  void found(const std::string& text, int slot, const std::string& line, int matched, uint32_t flags = 0) {
    setWord(text);
    lineText = line;
    pronouncer.found[slot].line = lineText.c_str();
    pronouncer.found[slot].length = matched;
    pronouncer.pronunciationPointer->clear();
    pronouncer.attempt = anAttemptState();
    pronouncer.word.candidateFlags = flags;
    pronouncer.attempt.savedCandidateFlags = flags;
  }
  void endingAt(uint16_t ending, int start) {
    pronouncer.word.currentEnding = ending;
    pronouncer.word.currentEndingStart = start;
  }
};

TEST_F(StemChecksLineTest, AWholeWordLineIsItsOwnStem) {
  found("cat", slotD, "cat \"kat", 3);
  EXPECT_TRUE(traced([&] { return pronouncer.breakWord(slotD); })) << trace;
  EXPECT_EQ(text(), "\"kat");

  found("cat", slotD, "cat", 3);
  EXPECT_FALSE(traced([&] { return pronouncer.breakWord(slotD); }));
  EXPECT_TRUE(has("[engartic.breakUp] BREAK: NO PRONUNCIATION !!\n")) << trace;
  EXPECT_EQ(pronouncer.pronunciationPointer->length, 0);
}

TEST_F(StemChecksLineTest, AKeptMuteEBeforeAVowelEndingIsRefused) {
  found("hopeing", slotS, "hope \"hOp", 4);
  endingAt(endingIng, 5);
  EXPECT_FALSE(traced([&] { return pronouncer.qend(slotS); }));
  EXPECT_TRUE(has("[engartic.qend] QEND: SHOULD BE MUTE E\n")) << trace;
  EXPECT_EQ(pronouncer.pronunciationPointer->length, 0);

  // Dropped, the "e" passes.
  found("hoping", slotE, "hope \"hOp", 3, 0x400);
  endingAt(endingIng, 4);
  EXPECT_TRUE(traced([&] { return pronouncer.qend(slotE); })) << trace;
  EXPECT_FALSE(has("MUTE E")) << trace;
}

TEST_F(StemChecksLineTest, ADoubleHashStemTakesOnlyCommonEndings) {
  found("boshing", slotS, "bosh \"baS/##", 4);
  endingAt(endingIng, 5);
  EXPECT_TRUE(traced([&] { return pronouncer.qend(slotS); })) << trace;
  EXPECT_TRUE(has("[engartic.qend] Penalty 20:  Wd tagged ## + common endng\n")) << trace;
  EXPECT_TRUE(has("[engartic.qend] Penalty 6:  wd tag /#\n")) << trace;
  EXPECT_EQ(pronouncer.word.penaltyTotal, 26) << trace;

  found("boshness", slotS, "bosh \"baS/##", 4);
  endingAt(endingNess, 5);
  EXPECT_FALSE(traced([&] { return pronouncer.qend(slotS); }));
  EXPECT_TRUE(has("[engartic.qend] QEND: wd tagged /## - no endg allowed\n")) << trace;
  EXPECT_EQ(pronouncer.word.penaltyTotal, 0);
}

}  // namespace
