// Physics problems, trail guides, dosage, field notes, auction catalogues
// and lottery results read with the shipped pattern rules, each form in
// every place it stands; beside each kind the forms that must keep their
// reading. Texts are Latin-1 as the engine reads them: the capital omega
// reaches the front end as "Omega", spelled by name.

#include <gtest/gtest.h>

#include "rule_reading_fixture.h"

namespace {

class FieldReadingsTest : public aRuleReadingFixture {};

TEST_F(FieldReadingsTest, UnitsBeforeTheirNounOhmsAndAmps) {
  expectEverywhere({
      {"a 30\xB0 incline", "a thirty degree incline"},
      {"a 12 V battery", "a twelve volt battery"},
      {"a 1.5 V cell", "a one point five volt cell"},
      {"a 10 Omega resistor", "a ten ohm resistor"},
      {"a 5 A fuse", "a five amp fuse"},
      {"220 Omega", "two hundred twenty ohms"},
      {"1 Omega", "one ohm"},
      {"4.7 k Omega", "four point seven kilohms"},
      {"0.35 A", "zero point three five amps"},
      {"I = 2 A", "I equals two amps"},
      {"I = 1 A", "I equals one amp"},
      {"2 M Omega", "two megohms"},
      {"1 M Omega", "one megohm"},
      {"1 k Omega", "one kilohm"},
      {"the \xB5 of it", "the mu of it"},
      {"\xB5k = 0.2", "mu k equals zero point two"},
      {"5 \xB5s", "five microseconds"},
  });
  expect({
      {"Find R in Omega.", "find R in ohms ."},
      {"The current is 2 A here.", "the current is two amps here ."},
      // The unit after no noun keeps its plural; the letter A after a
      // number is no amp outside a text about circuits.
      {"It is 5 kg.", "it is five kilograms ."},
      {"He is 30\xB0 off.", "he is thirty degrees off ."},
      {"It is 12 V.", "it is twelve volts ."},
      {"A 30\xB0" "C day.", "A thirty degrees Celsius day ."},
      {"Plan 2 A is done.", "plan two A is done ."},
      // "A" after "=" with no "I" before is the letter.
      {"A = 2 A now.", "A equals two A now ."},
      {"The Omega of it.", "the Omega of it ."},
  });
}

TEST_F(FieldReadingsTest, DirectionsOfAWalk) {
  expectEverywhere({
      {"descend E on the track", "descend East on the track"},
      {"cross to the E bank", "cross to the East bank"},
      {"turn R at the signpost", "turn right at the signpost"},
      {"turn L by the barn", "turn left by the barn"},
      {"at km 4", "at kilometer four"},
  });
  expect({
      {"Follow the waymarkers N for 1.2 km.", "follow the waymarkers North for one point two kilometers ."},
      {"Between km 2 and km 7 it climbs.", "between kilometer two and kilometer seven it climbs ."},
      // Letters where no direction is meant.
      {"Press N for 2 seconds.", "press N for two seconds ."},
      {"Vitamin E side effects.", "vitamin E side effects ."},
      {"Plan E is done.", "plan E is done ."},
      {"The letter R is red.", "the letter R is red ."},
      {"It is 5 km 300 m long.", "it is five kilometers three hundred meters long ."},
  });
}

TEST_F(FieldReadingsTest, DosageFieldNotesAndEstimates) {
  expectEverywhere({
      {"once daily x 4 days", "once daily for four days"},
      {"2 ad., 1 juv.", "two adults , one juvenile"},
      {"68 spp.", "sixty eight species"},
      {"12 juv.", "twelve juveniles"},
  });
  expect({
      {"Est. \xA3" "800-1,200", "estimate eight hundred to one thousand two hundred pounds ."},
      {"Lot 12 (est. \xA3" "7.5M) sold.", "lot twelve ( estimated seven point five million pounds ) sold ."},
      {"Lot 4, Est. $500 now.", "lot four , estimate five hundred dollars now ."},
      // A year, no estimate; a size's and a sum's x stay.
      {"Smith & Co, Est. 1892", "smith and company , established eighteen ninety two ."},
      {"It is 3 x 4 m.", "it is three by four meters ."},
      {"Solve x + 4 = 9.", "solve x plus four equals nine ."},
      {"We ran 2 ad campaigns.", "we ran two ad campaigns ."},
  });
}

TEST_F(FieldReadingsTest, NumberListsRangesWithAHalfAndClueLengths) {
  expectEverywhere({
      {"07 - 19 - 23", "zero seven , nineteen , twenty three"},
      {"the draw 5 - 14 - 22", "the draw five , fourteen , twenty two"},
  });
  expect({
      {"Winning numbers: 07 - 19 - 23 - 31 - 42 - 48.",
       "winning numbers , zero seven , nineteen , twenty three , thirty one , forty two , forty eight ."},
      {"Allow 3\xBD-4 hrs.", "allow three and a half to four hours ."},
      {"Allow 2\xBD - 3 hrs.", "allow two and a half to three hours ."},
      {"Old record: 45 or 78? (6) 3 Across", "old record , forty five or seventy eight ? ( six ) three Across ."},
      // Two numbers are a range, a sum no list; a list's mark opens a line.
      {"Pages 10 - 20 are read.", "pages ten to twenty are read ."},
      {"Check: 12 - 10 - 2 = 0.", "check , twelve minus ten minus two equals zero ."},
      {"(6) Next item", "item six , : , Next item ."},
  });
}

}  // namespace
