// Codes, spaced units and the shorthand of lists, manifests, inventories and
// hymn sheets, read with the shipped pattern rules in every place they stand;
// beside each kind the forms that must keep their reading. Texts are Latin-1,
// as the engine takes 8-bit text.

#include <gtest/gtest.h>

#include "rule_reading_fixture.h"

namespace {

class ListShorthandReadingsTest : public aRuleReadingFixture {};

// "s" and "t" after a number with a space are seconds and tonnes; a size's
// spaced "x" between lengths is "by". Letters with no number before them, a
// dash after "t", and "x" as times or in algebra keep their reading.
TEST_F(ListShorthandReadingsTest, SpacedUnitsAndSizes) {
  expect({
      {"It fell from 250 ms to 8 s.", "it fell from two hundred fifty milliseconds to eight seconds ."},
      {"Retry: every 30 s for 5 min", "retry , every thirty seconds for five minutes ."},
      {"(wait 1 s)", "( wait one second ."},
      {"Net 21.5 t, gross 25 t.", "net twenty one point five tonnes , gross twenty five tonnes ."},
      {"Load | 1 t", "load , one tonne ."},
      {"Buy 3 t-shirts.", "buy three t - shirts ."},
      {"The letter s and t.", "the letter s and t ."},
      {"Bedroom: 4.2m x 3.6m", "bedroom , four point two meters by three point six meters ."},
      {"(4.1 m x 2 m)", "( four point one meters by two meters ."},
      {"A 2 ft x 3 ft mat.", "A two feet by three feet mat ."},
      {"It is 3x faster.", "it is three times faster ."},
      {"Take 5.1 kg x 3 now.", "take five point one kilograms x three now ."},
  });
}

// "PR" is letters, before a pull request's number too; the territory before
// a ZIP code or after a city. A container's number and a code after "No."
// are said character by character, groups apart.
TEST_F(ListShorthandReadingsTest, CodesAreSaidByTheirCharacters) {
  expect({
      {"- Merged PR #2203 (thanks Jo)", "Merged P R number two two oh three ( thanks Jo ."},
      {"Fixes: PR #88", "fixes , P R number eight eight ."},
      {"The PR team met.", "the P R team met ."},
      {"San Juan, PR 00901", "san Juan , Puerto Rico zero zero nine zero one ."},
      {"Box: MSKU 482913-7", "box , M S K U four eight two nine one three , seven ."},
      {"(TGHU 220381-5)", "( T G H U two two oh three eight one , five ."},
      {"Seal No. A7731-0492 holds.", "seal number A seven seven three one , oh four nine two holds ."},
      {"Container no. MSKU 482913-7", "container number M S K U four eight two nine one three , seven ."},
      {"No. I won't.", "no I won't ."},
  });
}

// Sides, blanks and years of a form; a verse by its number; a hymn's metre.
// A version keeps its points, and four numbers alone their dots (an address).
TEST_F(ListShorthandReadingsTest, ShorthandOfFormsAndHymnSheets) {
  expect({
      {"Door: L/H side, R/H hinge", "door , left hand side , right hand hinge ."},
      {"Window | n/a", "window , not applicable ."},
      {"(N/A)", "( not applicable ."},
      {"Yr 9 sat it.", "year nine sat it ."},
      {"Yr 10 and Yr 11", "year ten and year eleven ."},
      {"Yrs 7-9 sat it.", "years seven to nine sat it ."},
      {"He is 5 yrs 3 mos old.", "he is five years three mos old ."},
      {"Sing v.3 twice.", "sing verse three twice ."},
      {"(v.1-3)", "( verses one to three ."},
      {"Update to v.1.2 now.", "update to v point one point two now ."},
      {"Metre: 8.7.8.7.8.7.", "metre , eight seven eight seven eight seven ."},
      {"Tune (7.6.7.6.D)", "tune ( seven six seven six D ."},
      {"Ping 8.8.8.8 now.", "ping eight dot eight dot eight dot eight now ."},
  });
}

}  // namespace
