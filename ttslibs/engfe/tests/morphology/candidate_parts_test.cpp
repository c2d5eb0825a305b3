// Setting the parts of a pronunciation candidate.
#include <gtest/gtest.h>

#include <tuple>

#include "cppbase/exception.h"
#include "morphology/pronouncer_fixture.h"

namespace {

class CandidatePartsTest : public aPronouncerFixture {
 protected:
  aPronunciationCandidate& candidate() { return *pronouncer.pronunciationPointer; }
};

TEST_F(CandidatePartsTest, OpeningAPartClearsItAndTheStartOfTheNext) {
  // Every field starts with a value that differs from the one expected later, so a field that
  // opening the part fails to clear or set shows up.
  candidate().part[2] = {5, 6, 3, 4, 0x40, 7, 8, 'y', 'i'};
  candidate().part[3].w = 9;
  candidate().part[3].p = 9;
  candidate().parts = 1;
  // The settings apply from left to right. The number 1 raises the count from 1 to 2 and so opens
  // part 2, and the letters after it fill that part. "t" is not among them: its 10 is what a newly
  // opened part holds.
  ASSERT_TRUE(pronouncer.scnstit({{1, 0}, {'w', 4}, {'p', 3}, {'e', 2332}, {'c', 'n'}, {'T', 0x80}}));
  const aCandidatePart& part = candidate().part[2];
  EXPECT_EQ(candidate().parts, 2);
  EXPECT_EQ(std::tie(part.w, part.p, part.t, part.r, part.e, part.W, part.m, part.c, part.T),
            std::make_tuple(4, 3, 10, 0, 2332, 0, '\0', 'n', 0x80u));
  EXPECT_EQ(candidate().part[3].w, 0);
  EXPECT_EQ(candidate().part[3].p, 0);
  // "n" opens its part with a blank class.
  ASSERT_TRUE(pronouncer.scnstit({{'n', 1}}));
  EXPECT_EQ(candidate().parts, 1);
  EXPECT_EQ(candidate().part[1].c, ' ');
}

TEST_F(CandidatePartsTest, TheCountStaysWithinTheRecord) {
  candidate().parts = 1;
  // A number as key moves the count, here 1 - 2 = -1, while "n" below sets it outright.
  ASSERT_TRUE(pronouncer.scnstit({{-2, 0}}));
  EXPECT_EQ(candidate().parts, 0);  // driven below 0, held at 0
  ASSERT_TRUE(pronouncer.scnstit({{'n', 7}}));
  EXPECT_EQ(candidate().parts, 7);
  // An eighth part is refused; the settings after it are not applied.
  candidate().part[8].w = 12;
  EXPECT_FALSE(pronouncer.scnstit({{1, 0}, {'w', 99}}));
  EXPECT_EQ(candidate().parts, 7);
  // Part 7 is still the current part, so a "w" applied after the refusal would have put 99 here.
  EXPECT_EQ(candidate().part[7].w, 0);
  // The refused opening must not clear part 8 either.
  EXPECT_EQ(candidate().part[8].w, 12);
  EXPECT_FALSE(pronouncer.scnstit({{'n', 10}}));
  EXPECT_EQ(candidate().parts, 7);
}

TEST_F(CandidatePartsTest, AnUnknownKeyIsAValueError) {
  try {
    pronouncer.scnstit({{'z', 1}});
    // Without this line the test would pass when nothing is thrown.
    ADD_FAILURE() << "no exception";
  } catch (const anException& failure) {
    EXPECT_EQ(failure.kind(), valueError);
    EXPECT_EQ(failure.message().messageNumber(), 37151);
    EXPECT_EQ(failure.message().severity(), fatalErrorSeverity);
    EXPECT_EQ(failure.message().messageText(), "[engartic.scnstit] Invalid argument '%(1)' (%(2)).");
    EXPECT_EQ(failure.message().insertImage(1), "z");
    // 122 is the character code of "z".
    EXPECT_EQ(failure.message().insertImage(2), "122");
  }
}

}  // namespace
