// Readings the shipped pattern rules and the scanner give where a reader
// says something else than the letters: a word a rule puts in that the text
// already has, the last word of a text with no stop after it, short weekdays
// opening a line, and state codes in an address (on the generated kit). Text
// in, words out.

#include <gtest/gtest.h>

#include <filesystem>
#include <utility>

#include "kit_words.h"
#include "rule_reading_fixture.h"

namespace {

class ShortFormsAndTextEndsTest : public aRuleReadingFixture {};

TEST_F(ShortFormsAndTextEndsTest, AWordTheTextAlreadyHasIsSaidOnce) {
  expect({
      {"On the 3rd June we met.", "on the third of June we met ."},
      {"The 12th October was cold.", "the twelfth of October was cold ."},
      {"Until the 30 April we wait.", "until the thirtieth of April we wait ."},
      {"It is < 5 now.", "it is less than five now ."},
      {"It cost $5 dollars.", "it cost five dollars ."},
      // Where the text lacks the word, the rule still puts it in.
      {"Meet on 3rd June now.", "meet on the third of June now ."},
      {"It was 3 < 5 then.", "it was three is less than five then ."},
      // The same word further off is no repeat.
      {"The day, 3rd June, was fine.", "the day , the third of June , was fine ."},
  });
}

TEST_F(ShortFormsAndTextEndsTest, ATextsLastWordReadsAsBeforeAStop) {
  expect({
      {"Pope Leo XIII", "pope Leo the thirteenth ."},
      {"Pope Leo XIII.", "pope Leo the thirteenth ."},
      {"After World War II", "after World War two ."},
      {"Read Chapter IV", "read Chapter four ."},
      {"It took 3 \xB5s", "it took three microseconds ."},
      {"It took 3 \xB5s.", "it took three microseconds ."},
      // Not a numeral where a word goes on after it.
      {"XIII's rule", "X I I I's rule ."},
  });
}

TEST_F(ShortFormsAndTextEndsTest, AShortWeekdayOpeningALineBeforeADateIsTheDay) {
  expect({
      {"Fri 9 June: picnic.", "Friday the ninth of June , picnic ."},
      {"Mon 3 July: flight home.", "Monday the third of July , flight home ."},
      {"Wed, 5 June: lunch.", "Wednesday , the fifth of June , lunch ."},
      {"Sun 2nd July: rest.", "Sunday the second of July , rest ."},
      {"Lunch.\nThu 4 July: parade.", "lunch . Thursday the fourth of July , parade ."},
      {"Wed Jan 8: call.", "Wednesday January eighth , : , call ."},
      {"Fri 9th: party.", "Friday the ninth , : , party ."},
      // Before no date it stays the word it is.
      {"Sat 5 hours in traffic.", "sat five hours in traffic ."},
      {"Fri was free.", "fri was free ."},
      {"They wed 5 June.", "they wed the fifth of June ."},
  });
}

// With the kit's dictionary, which keeps "ME" and "IL" from the abbreviation
// table's expansions: the state a code names only before a ZIP code.
TEST(ShortFormsInTheKitTest, AStateCodeBeforeAZipCodeIsTheState) {
  if (!std::filesystem::exists(theGeneratedKit + "/xengusg.phondef")) GTEST_SKIP() << "no generated kit";
  anEnglishSetupRun run({"-dd", theGeneratedKit, "-dfl", "0x4000000"});
  ASSERT_FALSE(run.failed()) << ::testing::PrintToString(run.numbers());
  const std::pair<const char *, const char *> cases[] = {
      {"Augusta, ME 04330", "Augusta Maine zero four three three zero"},
      {"Write to Salem, OR 97301 now.", "write to Salem Oregon nine seven three zero one now"},
      {"Sacramento CA 95814", "Sacramento California nine five eight one four"},
      {"Concord, NH 03301", "Concord New Hampshire zero three three zero one"},
      {"Springfield, IL 62701-1234", "Springfield Illinois six two seven zero one one two three four"},
      // No state, no ZIP code: capitals the tagger knows as no common word are
      // letters ("IL"); "me" and "or" stay words.
      {"Washington, DC 20001", "Washington D C two zero zero zero one"},
      {"It is ME or you.", "it is ME or you"},
      {"Chicago, IL is big.", "Chicago I L is big"},
      {"Call me or text me.", "call me or text me"},
  };
  for (const auto &[text, words] : cases) EXPECT_EQ(SaidWords(*run.frontEnd(), text), words) << text;
}

}  // namespace
