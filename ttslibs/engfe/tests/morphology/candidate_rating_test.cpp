// Rating candidates: the score, the best list with its merge of equal
// pronunciations, the comparison of pronunciations and the name penalties.

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <utility>

#include "morphology/pronouncer_fixture.h"

namespace {

class CandidateRatingTest : public aPronouncerFixture {
 protected:
  // The current candidate made of parts (start letter, class) and a text.
  aPronunciationCandidate& candidate(const char* text, std::initializer_list<std::pair<int, char>> parts) {
    aPronunciationCandidate& P = *pronouncer.pronunciationPointer;
    // Clearing brings the part count to 0, so the loop below fills part 1 first; part 0 is not
    // used.
    P.clear();
    std::strcpy(P.text, text);
    P.length = static_cast<int>(std::strlen(text));
    for (const auto& [w, c] : parts) {
      aCandidatePart& part = P.part[++P.parts];
      part.w = w;
      part.c = c;
    }
    return P;
  }
  // Rates the current candidate and returns what was written to stderr meanwhile. The trace flag
  // is set only around the call, so a plain rate() later in the same test runs without it.
  std::string rateTrace() {
    debugFlags = 0x40000;
    ::testing::internal::CaptureStderr();
    pronouncer.rate();
    debugFlags = 0;
    return ::testing::internal::GetCapturedStderr();
  }
};

TEST_F(CandidateRatingTest, ADirectHitScoresLowAndIsFiled) {
  setWord("make");
  candidate("m\"Ak", {{1, 'W'}});
  const std::string trace = rateTrace();
  EXPECT_NE(trace.find("[engartic.rate] Penalty -5:   Direct Hit"), std::string::npos);
  EXPECT_EQ(pronouncer.word.penaltyTotal, -5);
  // 10 for the part, the penalty total, 2 - 4 / 6.
  EXPECT_EQ(pronouncer.pronunciationPointer->scor, 7);
  EXPECT_EQ(pronouncer.best[0].scor, 7);
  EXPECT_STREQ(pronouncer.best[0].text, "m\"Ak");
  EXPECT_TRUE(pronouncer.best[1].isEmpty());
}

TEST_F(CandidateRatingTest, SyllablesWithoutVowelAndStressedSchwas) {
  setWord("kettle");
  // The period leaves "k" with its stress mark in a syllable without a vowel, and the first vowel
  // after the mark is the schwa "&", so one text draws both penalties.
  candidate("k\".&tl", {{1, 'W'}});
  const std::string trace = rateTrace();
  EXPECT_NE(trace.find("[engartic.rate] Penalty 50:  Syl without vowel"), std::string::npos);
  EXPECT_NE(trace.find("[engartic.rate] Penalty 50:  Stressed SCHWA"), std::string::npos);
  // The direct hit still counts: 50 + 50 - 5 = 95.
  EXPECT_EQ(pronouncer.word.penaltyTotal, 95);
  // A schwa after a hyphen, or in "the...", is no stressed schwa.
  setWord("kettle");
  candidate("k\"E-&tl", {{1, 'W'}});
  pronouncer.rate();
  EXPECT_EQ(pronouncer.word.penaltyTotal, -5);
  setWord("the");
  candidate("D\"&", {{1, 'W'}});
  pronouncer.rate();
  EXPECT_EQ(pronouncer.word.penaltyTotal, -5);
}

TEST_F(CandidateRatingTest, SeveralPartsNeedOnePrimaryStress) {
  setWord("blackbird");
  candidate("bl@kbRd", {{1, 'W'}, {6, 'W'}});
  EXPECT_NE(rateTrace().find("NO PRI STRESS:  blackbird  bl@kbRd"), std::string::npos);
  // The score is copied out because the next candidate is built in the same record. The three
  // texts differ only in their stress marks, so comparing scores isolates the stress penalty: no
  // mark and two marks cost the same, 150 more than exactly one.
  const int32_t without = pronouncer.pronunciationPointer->scor;
  setWord("blackbird");
  candidate("bl\"@kb\"Rd", {{1, 'W'}, {6, 'W'}});
  EXPECT_NE(rateTrace().find("TOO MANY PRI STRESS MARKS:  blackbird"), std::string::npos);
  EXPECT_EQ(pronouncer.pronunciationPointer->scor, without);
  setWord("blackbird");
  candidate("bl\"@kbRd", {{1, 'W'}, {6, 'W'}});
  pronouncer.rate();
  EXPECT_EQ(pronouncer.pronunciationPointer->scor, without - 150);
}

TEST_F(CandidateRatingTest, EqualPronunciationsOfTwoDerivationsMerge) {
  struct {
    // Where the two scores merge, both become three quarters of the lower one, rounded down: 20
    // and 20 give 15, 30 and 40 give 22, in either order. Scores 20 apart, such as 10 and 30, stay
    // as they are.
    int32_t previous, current, previousAfter, currentAfter;
  } const cases[] = {{20, 20, 15, 15}, {10, 30, 10, 30}, {30, 10, 30, 10}, {30, 40, 22, 22}, {40, 30, 22, 22}};
  for (const auto& c : cases) {
    for (aPronunciationCandidate& record : pronouncer.candidates) record.clear();
    setWord("pattern");
    aPronunciationCandidate& entry = pronouncer.best[0];
    std::strcpy(entry.text, "p\"@tRn");
    entry.parts = 1;
    entry.part[1] = {1, 1, 10, 0, 0, 0, 0, ' ', 'W'};
    entry.scor = c.previous;
    // The hyphen does not count in the comparison, so the text equals the entry's. Two parts
    // against the entry's one make it another derivation, which the merge requires.
    aPronunciationCandidate& P = candidate("p\"@t-Rn", {{1, 'W'}, {4, 'W'}});
    P.scor = c.current;
    pronouncer.fileCandidate(P);
    EXPECT_EQ(pronouncer.best[0].scor, c.previousAfter) << c.previous << " " << c.current;
    // The merged score is written to the candidate passed in as well as to the list entry.
    EXPECT_EQ(P.scor, c.currentAfter) << c.previous << " " << c.current;
    EXPECT_TRUE(pronouncer.best[1].isEmpty()) << "an equal pronunciation is not filed twice";
  }
}

TEST_F(CandidateRatingTest, TheSameDerivationTwiceDoesNotMerge) {
  aPronunciationCandidate& entry = pronouncer.best[0];
  std::strcpy(entry.text, "p\"@tRn");
  entry.parts = 1;
  entry.part[1].w = 1;
  entry.scor = 20;
  // Text, score and the single part at letter 1 all match the entry. From another derivation the
  // pair would merge to 15; here the score must stay 20.
  aPronunciationCandidate& P = candidate("p\"@tRn", {{1, 'W'}});
  P.scor = 20;
  pronouncer.fileCandidate(P);
  EXPECT_EQ(pronouncer.best[0].scor, 20);
}

TEST_F(CandidateRatingTest, TheBestListStaysInScoreOrder) {
  // "e" comes last with the lowest score of all, which shows that once four entries are filed a
  // new pronunciation is turned away however good it is.
  const std::pair<const char*, int32_t> filed[] = {{"a", 30}, {"b", 10}, {"k", 20}, {"d", 20}, {"e", 5}};
  for (const auto& [text, score] : filed) {
    aPronunciationCandidate& P = candidate(text, {{1, 'W'}});
    P.scor = score;
    pronouncer.fileCandidate(P);
  }
  std::string order;
  // One-letter texts make the joined string spell the order of the list.
  for (int b = 0; b < pronouncer::bestCount; ++b) order += pronouncer.best[b].text;
  EXPECT_EQ(order, "bkda") << "equal scores keep their filing order; a fifth is not filed";
  // A merge moves the entry up past worse ones.
  aPronunciationCandidate& P = candidate("a", {{1, 'W'}, {2, 'W'}});
  // 25 against the 30 of "a" merges to 18, three quarters of 25 rounded down. That passes "k" and
  // "d" at 20 but not "b" at 10, so "a" moves from index 3 to index 1.
  P.scor = 25;
  pronouncer.fileCandidate(P);
  EXPECT_STREQ(pronouncer.best[1].text, "a");
  EXPECT_EQ(pronouncer.best[1].scor, 18);
  EXPECT_STREQ(pronouncer.best[2].text, "k");
}

// Some differences count only in context: ">" equals "O" before "r" but not before "d", and "&n"
// equals "in" only when no period stands before it. "&r" against "R" and the shifted period are
// tried in both directions, since either argument may hold the longer or later form.
TEST(SamePronunciationTest, DifferencesThatDoNotCount) {
  struct {
    const char* a;
    const char* b;
    bool same;
  } const cases[] = {
      {"p\"@t-Rn", "p\"@tRn", true},       {"b&rd", "bRd", true},          {"bRd", "b&rd", true},
      {"\"sIs.t&m", "\"sIst.&m", true},    {"\"sIst.&m", "\"sIs.t&m", true}, {"k>rd", "kOrd", true},
      {"k>d", "kOd", false},               {"k&t", "k~t", true},           {"lot", "l@t", true},
      {"\"hAp&n", "\"hApin", true},        {"\"hAp.&n", "\"hAp.in", false}, {"kat", "kit", false},
      {"kat", "ka", false},                {"", "-", true},
  };
  for (const auto& c : cases) EXPECT_EQ(samePronunciation(c.a, c.b), c.same) << c.a << " / " << c.b;
}

// The penalty depends on three inputs: whether the word is capitalised, its root tags and its
// current ending. The row with "v C" gets the 60 of plain "v" and not the 45 of "vC", so a "C"
// after a blank does not make the root a name.
TEST_F(CandidateRatingTest, NamePenalties) {
  struct {
    bool capitalised;
    const char* rootTags;
    uint16_t ending;
    int32_t penalty;
    const char* text;
  } const cases[] = {
      {false, "C", 827, 60, "Penalty 60:   Name root + non-name endg"},
      {true, "v", 827, 30, "Penalty 30:   Common deriv for name"},
      {false, "v", 4, 60, "Penalty 60:  Ending for names only"},
      {false, "vC", 4, 45, "Penalty 45:   Building non-cap from name parts"},
      {false, "C", 819, 40, "Penalty 40:   Name root + ?-name endg"},
      {false, "C", 4, 40, "Penalty 40:   Root & ending look like name"},
      {true, "vC", 827, 30, "Penalty 30:   Non-name ending for name"},
      {true, "v", 2603, 10, "Penalty 10:   Common root in name"},
      {true, "v", 819, 15, "Penalty 15:   Common root in name"},
      {true, "C", 4, 0, ""},
      {false, "v", 827, 0, ""},
      {true, "C", 819, 0, ""},
      {false, "v C", 4, 60, "Penalty 60:  Ending for names only"},
  };
  for (const auto& c : cases) {
    setWord("word", -1, c.capitalised);
    pronouncer.word.rootTags = c.rootTags;
    pronouncer.word.currentEnding = c.ending;
    debugFlags = 0x40000;
    ::testing::internal::CaptureStderr();
    pronouncer.assessPenalty();
    const std::string trace = ::testing::internal::GetCapturedStderr();
    EXPECT_EQ(pronouncer.word.penaltyTotal, c.penalty) << c.rootTags << " " << c.ending;
    // The whole trace is compared, so a case may report one penalty at most, and a case without
    // penalty must write nothing.
    EXPECT_EQ(trace, c.penalty == 0 ? std::string() : std::string("[engartic.assessPenalty] ") + c.text + "\n")
        << c.rootTags << " " << c.ending;
  }
}

}  // namespace
