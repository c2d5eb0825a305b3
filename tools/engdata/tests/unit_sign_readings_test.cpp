// Unit prefixes, powers and signs as the front end reads them with the
// shipped pattern rules: text in (Latin-1), the sentence's words out. Each
// table holds forms that must keep their old reading beside the new ones.

#include <gtest/gtest.h>

#include "rule_reading_fixture.h"

namespace {

using UnitSignReadingsTest = aRuleReadingFixture;

// The prefix letter's case decides: "40 mA" gives milliamps, "3 MW" megawatts. A number before the
// symbol matters too, since "MA" with none is spelled out as two letters. A lone capital such as
// the opening "A" stays a capital in the expected words, while "It" becomes "it".
TEST_F(UnitSignReadingsTest, PrefixesAndTheMicroSign) {
  // A hex escape in a literal takes in every hex digit that follows, so "\xB5s", "\xB5g" and
  // "\xB5m" can stay in one piece; a unit starting with a digit or a letter from a to f would need
  // the literal split after the escape.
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

// A power changes its wording with its place: "50 m2" puts "square" before the unit, "m/s2" puts
// "squared" after it, and "cm^-3" is spelled out as "to the minus three". With no unit, "x^2" is
// "squared" but "x^4" and "10^9" take an ordinal.
TEST_F(UnitSignReadingsTest, HoursSquaresAndPowers) {
  // The "m" in "5h 20m" is minutes because hours come before it, while "5 m" in the table above is
  // meters. In "1-2 h" the hyphen is "to" and the unit is plural.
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

// One hyphen has several readings here: "1-2=5" is a subtraction because an equals sign follows,
// "1-2 days" is a range, and "GMT-5" is an offset said with "minus". A double quote after a number
// is inches, unless it closes a quotation opened earlier, as in "go 5".
TEST_F(UnitSignReadingsTest, Signs) {
  // The literal is split after "\xB1" because the digit 5 would otherwise join the escape, making
  // one value too large for a char.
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

// The same characters are read by what surrounds them. "2x" is "two x" beside an operator but "two
// times" before "faster"; "17/12" is a fraction after an equals sign but a date after "on"; a
// spaced hyphen is "minus" in "7 - 4y", "to" in "5 - 10 days" and a comma in "Plan B - 2 days". A
// rule widened for one reading can break its neighbour.
TEST_F(UnitSignReadingsTest, AnEquationsTermsSignsAndFractions) {
  // A numerator of one takes the singular, "one twelfth" against "seventeen twelfths", and a
  // leading minus stays in front of the whole fraction. "x/2" has a letter on top, so it is said
  // with "over".
  expect({
      {"Solve 3y - 4 = 11 now.", "solve three y minus four equals eleven now ."},
      {"The term 2x + 5 is linear.", "the term two x plus five is linear ."},
      {"Solve x^2 - 4x + 4 = 0 now.", "solve x squared minus four x plus four equals zero now ."},
      {"Write 4x - y = 9 first.", "write four x minus y equals nine first ."},
      {"Let f(x) = 3x today.", "let f of x equals three x today ."},
      {"The slope of -2x is negative.", "the slope of minus two x is negative ."},
      {"Solve 7 - 4y = 11 now.", "solve seven minus four y equals eleven now ."},
      {"Then x = 17/12 exactly.", "then x equals seventeen twelfths exactly ."},
      {"Then x = 1/12 exactly.", "then x equals one twelfth exactly ."},
      {"Then x = -17/12 exactly.", "then x equals minus seventeen twelfths exactly ."},
      {"Solve 2x^2 + 3x - 5 = 0 now.", "solve two x squared plus three x minus five equals zero now ."},
      {"Plot y = 2x - 1 today.", "plot y equals two x minus one today ."},
      {"Find x if x/2 = 5 now.", "find x if x over two equals five now ."},
      // Kept: a multiplier, a size, a range, a day-first date; "n/a" a form's blank.
      {"It is 2x faster now.", "it is two times faster now ."},
      {"A 2x4 board.", "A two by four board ."},
      {"It took 5 - 10 days.", "it took five to ten days ."},
      {"We met on 17/12 that year.", "we met on the seventeenth of December that year ."},
      {"Plan B - 2 days.", "plan B , two days ."},
      {"It is n/a now.", "it is not applicable now ."},
      {"A 50 m^2 flat.", "A fifty square meters flat ."},
  });
}

// Spacing alone cannot settle "K": "310 K inside" is kelvin but "50 K a year" stays a letter,
// though both have a blank after the number. The percent sign with no number is "percentage"
// before "of" and "percent" before "change".
TEST_F(UnitSignReadingsTest, UnitsRangesAndSignsWithNoNumber) {
  // "\xB0" is cut off from "C" because C is a hex digit and would be read into the escape. A unit
  // on both ends of a range is said twice, "5 kg - 10 kg", while one written only at the end,
  // "5-10 \xB0" "C", is said once.
  expect({
      {"Mars is 1.5 AU out.", "mars is one point five astronomical units out ."},
      {"Earth is 1 AU out.", "earth is one astronomical unit out ."},
      {"It makes 250 lb-ft now.", "it makes two hundred fifty pound feet now ."},
      {"It makes 40 ft-lbs now.", "it makes forty foot pounds now ."},
      {"It gives 40 Nm now.", "it gives forty newton meters now ."},
      {"It is 310 K inside.", "it is three hundred ten kelvin inside ."},
      {"About 60 people/km2 live there.", "about sixty people per square kilometer live there ."},
      {"It is 2.7 g/cm3 here.", "it is two point seven grams per cubic centimeter here ."},
      {"It is 1.2 kg/m^3 here.", "it is one point two kilograms per cubic meter here ."},
      {"It gets 19/27 mpg now.", "it gets nineteen slash twenty seven mpg now ."},
      {"The core is 5 million \xB0" "C.", "the core is five million degrees Celsius ."},
      {"Keep it (5\xB0" "C - 10\xB0" "C) cool.", "keep it ( five degrees Celsius to ten degrees Celsius ) cool ."},
      {"Keep it at 5-10 \xB0" "C today.", "keep it at five to ten degrees Celsius today ."},
      {"Bring 5 kg - 10 kg now.", "bring five kilograms to ten kilograms now ."},
      {"A 12 V - 24 V supply.", "A twelve volts to twenty four volts supply ."},
      {"The % of voters rose.", "the percentage of voters rose ."},
      {"A % change.", "A percent change ."},
      // Kept: "K" written close or with no number, a fraction before a unit, a percent.
      {"Run 5K today.", "run five K today ."},
      {"The K key is stuck.", "the K key is stuck ."},
      {"He earns 50 K a year.", "he earns fifty K a year ."},
      {"Add 3/4 cup now.", "add three quarters cup now ."},
      {"It is 5 % now.", "it is five percent now ."},
  });
}

}  // namespace
