// Unit prefixes, powers and signs as the front end reads them with the
// shipped pattern rules: text in (Latin-1), the sentence's words out. Each
// table holds forms that must keep their old reading beside the new ones.

#include <gtest/gtest.h>

#include "rule_reading_fixture.h"

namespace {

using UnitSignReadingsTest = aRuleReadingFixture;

TEST_F(UnitSignReadingsTest, PrefixesAndTheMicroSign) {
  expect({
      {"Wait 3 \xB5s now.", "wait three microseconds now ."},
      {"Take 1 \xB5g now.", "take one microgram now ."},
      {"Give 3 mmol now.", "give three millimoles now ."},
      {"It was 1012 hPa.", "it was one thousand twelve hectopascals ."},
      {"It draws 40 mA.", "it draws forty milliamps ."},
      {"It makes 3 MW.", "it makes three megawatts ."},
      {"A 2 GeV beam.", "A two gigaelectron volts beam ."},
      {"A 5000 mAh cell.", "A five thousand milliamp hour cell ."},
      {"It is 5 \xB5m wide.", "it is five micro meters wide ."},
      {"Add 2 mol now.", "add two moles now ."},
      {"Sizes in \xB5m vary.", "sizes in micro meters vary ."},
      {"Give 5 mmol/L now.", "give five millimoles per liter now ."},
      // Kept: table units, a state code, words, and a sign with no unit.
      {"It is 5 km away.", "it is five kilometers away ."},
      {"Run 5 m now.", "run five meters now ."},
      {"It is in MA now.", "it is in M A now ."},
      {"Meet at 3 pm now.", "meet at three P M now ."},
      {"He said um.", "he said um ."},
  });
}

TEST_F(UnitSignReadingsTest, HoursSquaresAndPowers) {
  expect({
      {"Every 48 h now.", "every forty eight hours now ."},
      {"Allow 1 h now.", "allow one hour now ."},
      {"Take it 1-2 h before.", "take it one to two hours before ."},
      {"It took 5h 20m in all.", "it took five hours twenty minutes in all ."},
      {"A 50 m2 flat.", "A fifty square meters flat ."},
      {"Add 5 cm3 now.", "add five cubic centimeters now ."},
      {"It is 9.8 m/s2 now.", "it is nine point eight meters per second squared now ."},
      {"About 10^9 cells.", "about ten to the ninth cells ."},
      {"A 100 m^2 yard.", "A one hundred square meters yard ."},
      {"It is 10 cm^-3 now.", "it is ten centimeters to the minus three now ."},
      {"Give 125 mg/5 ml now.", "give one hundred twenty five milligrams per five milliliters now ."},
      {"Solve x^2 now.", "solve x squared now ."},
      {"Solve x^4 now.", "solve x to the fourth now ."},
      // Kept: "h" with no number before is a letter; paper sizes.
      {"Press h now.", "press h now ."},
      {"Buy A3 paper.", "buy A three paper ."},
  });
}

TEST_F(UnitSignReadingsTest, Signs) {
  expect({
      {"It is \xB1" "5 now.", "it is plus or minus five now ."},
      {"It took ~5 minutes.", "it took about five minutes ."},
      {"So 1-2=5 is false.", "so one minus two equals five is false ."},
      {"It is GMT-5 there.", "it is G M T minus five there ."},
      {"It is UTC+2 there.", "it is U T C plus two there ."},
      {"An 8-12\" pipe.", "an eight to twelve inches pipe ."},
      {"A board 10\" wide.", "A board ten inches wide ."},
      // Kept: a range, a tilde between words, a number quoted alone.
      {"It took 1-2 days.", "it took one to two days ."},
      {"So x ~ y now.", "so x tilde y now ."},
      {"He said \"go 5\" now.", "he said \" go five \" now ."},
  });
}

}  // namespace
