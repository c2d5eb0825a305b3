// Numbers that name rather than count, scores, dashed dates, money per a
// unit and durations, read with the shipped pattern rules; beside each kind
// the forms that must keep their reading (ranges, counts, clock times).
// Texts are Latin-1, as the engine takes 8-bit text.

#include <gtest/gtest.h>

#include "rule_reading_fixture.h"

namespace {

class IdentifierReadingsTest : public aRuleReadingFixture {};

TEST_F(IdentifierReadingsTest, IdentifiersAreSaidAsDigits) {
  expect({
      {"His order number is 48213.", "his order number is four eight two one three ."},
      {"Account no. 55102 is closed.", "account number five five one oh two is closed ."},
      {"Order #12345 shipped.", "order number one two three four five shipped ."},
      {"Ref: 88231 today.", "ref , eight eight two three one today ."},
      {"Tracking number: 9400111899.", "tracking number , nine four oh oh one one one eight nine nine ."},
      {"Your PIN is 7731.", "your P I N is seven seven three one ."},
      {"Card ending in 4321 was used.", "card ending in four three two one was used ."},
      {"Card ************1234 was charged.", "card ending in one two three four was charged ."},
      {"Card ending in ****5678 expired.", "card ending in five six seven eight expired ."},
      {"Call 0372-1958 now.", "call oh three seven two , one nine five eight now ."},
      // A flight number in pairs, after an airline's code or "flight".
      {"Flight DL 2207 leaves.", "flight D L twenty two oh seven leaves ."},
      {"We took flight 447 home.", "we took flight four forty seven home ."},
      {"Train 4521 is late.", "train forty five twenty one is late ."},
      // Counts stay counts: short numbers, after "number of", before a plural
      // noun, with thousands groups; a year stays a year.
      {"Take No. 5 now.", "take number five now ."},
      {"He was #1 again.", "he was number one again ."},
      {"The number 1000000 is big.", "the number one million is big ."},
      {"The number of cases rose to 1500.", "the number of cases rose to fifteen hundred ."},
      {"Order 50000 units now.", "order fifty thousand units now ."},
      {"Order 1,500 units now.", "order one thousand five hundred units now ."},
      {"The season ending in 2019 was long.", "the season ending in twenty nineteen was long ."},
      {"Code 3301-0045-77 works.", "code three three oh one , oh oh four five , seven seven works ."},
      {"Card 4111 1111 1111 1111 now.", "card four one one one , one one one one , one one one one , one one one one now ."},
      // "#" written close after a word is "number"; a dash there is no range.
      {"Ref# 00418 is yours.", "ref number oh oh four one eight is yours ."},
      {"See MLS# 12345-678 now.", "see M L S number one two three four five , six seven eight now ."},
      {"Cite OCLC 12345678 here.", "cite O C L C one two three four five six seven eight here ."},
      {"The DOI 10.1000/182 is cited.", "the D O I one oh dot one oh oh oh slash one eight two is cited ."},
      {"Lot# 12 sold.", "lot number twelve sold ."},
      {"It was 5 # 3 then.", "it was five pound sign three then ."},
  });
}

TEST_F(IdentifierReadingsTest, ScoresAreSaidToAndRangesStayRanges) {
  expect({
      {"The Knicks 121-117 win.", "the Knicks one hundred twenty one to one hundred seventeen win ."},
      {"The Heat 101-99 loss.", "the Heat one hundred one to ninety nine loss ."},
      {"The Bears won 24-17.", "the Bears won twenty four to seventeen ."},
      {"Open May 3-5 only.", "open May third to fifth only ."},
      {"The Lakers won 110 - 102.", "the Lakers won one hundred ten to one hundred two ."},
      {"It is 5 - 3 now.", "it is five minus three now ."},
      {"Read pages 10-20 now.", "read pages ten to twenty now ."},
      {"In 1990-1995 it rained.", "in nineteen ninety to nineteen ninety five it rained ."},
  });
}

TEST_F(IdentifierReadingsTest, DashedDatesWithAMonthNameOrOneDigitParts) {
  expect({
      {"On Feb-12-2021 we met.", "on February twelfth , twenty twenty one we met ."},
      {"Due 12-Feb-2021 now.", "due the twelfth of February , twenty twenty one now ."},
      {"Due 12-Feb-21 now.", "due the twelfth of February , twenty one now ."},
      {"On 2019-3-7 we met.", "on March seventh , twenty nineteen we met ."},
      {"On Jan-2021 we met.", "on January twenty twenty one we met ."},
      {"On 2020-01-03 it rained.", "on January third , twenty twenty it rained ."},
  });
}

TEST_F(IdentifierReadingsTest, MoneyPerAUnitInRangesAndWithScaleLetters) {
  expect({
      {"It pays $0.5/hr now.", "it pays zero point five dollars per hour now ."},
      {"It costs $2.5 million.", "it costs two point five million dollars ."},
      {"It costs $1/d now.", "it costs one dollar per day now ."},
      {"Rooms are $80/night.", "rooms are eighty dollars per night ."},
      {"It was $10.00-$20.00 then.", "it was ten dollars to twenty dollars then ."},
      {"It was \xA3" "5.00-\xA3" "7.50 then.", "it was five pounds to seven pounds fifty then ."},
      {"Fee: -$15.49 today.", "fee , minus fifteen dollars and forty nine cents today ."},
      {"It was \xA5" "12b then.", "it was twelve billion yen then ."},
      {"It was \xA5" "1,000-\xA5" "2,000 then.", "it was one thousand yen to two thousand yen then ."},
      {"Call +15551234567 now.", "call plus one five five five one two three four five six seven now ."},
      {"Call +33 1 23 45 67 89 now.", "call plus three three , one , two three , four five , six seven , eight nine now ."},
      {"Call 555 123-4567 now.", "call five five five , one two three , four five six seven now ."},
      {"It was $3-$4.50 then.", "it was three dollars to four dollars and fifty cents then ."},
      {"Call +1(555) 123-4567 now.", "call plus one , five five five , one two three , four five six seven now ."},
      // Rupees before or after the amount, decimal yen, ranges of decimal amounts with a scale letter.
      {"It costs Rs.500 only.", "it costs five hundred rupees only ."},
      {"Rs. 1,200.50 is due.", "one thousand two hundred point five zero rupees is due ."},
      {"It sold for INR 2,500 and 300 INR.", "it sold for two thousand five hundred rupees and three hundred rupees ."},
      {"Pay Rs. 350/- or INR500.00 or Rs 5 lakh.", "pay three hundred fifty rupees or five hundred rupees or five lakh rupees ."},
      {"It is \xA5" "1.5 now.", "it is one point five yen now ."},
      {"Sales hit $1.5bn-$1.7bn then.", "sales hit one point five billion dollars to one point seven billion dollars then ."},
      {"It is EUR2.5m-EUR3m now.", "it is two point five million euros to three million euros now ."},
      {"It was \xA3" "1.5m - \xA3" "2m then.", "it was one point five million pounds to two million pounds then ."},
      {"The RS 232 port.", "the R S two hundred thirty two port ."},
  });
}

// An ORCID iD and a research council's grant code are said by their
// characters, groups apart, in every place they stand; never a quantity,
// "minus" or "per second". Four groups of a card keep their digits.
TEST_F(IdentifierReadingsTest, CodesThatNameAreSaidByTheirCharacters) {
  expect({
      {"ORCID: 0000-0002-1825-0097", "O R C I D , oh oh oh oh , oh oh oh two , one eight two five , oh oh nine seven ."},
      {"0000-0002-1694-233X is on file.", "oh oh oh oh , oh oh oh two , one six nine four , two three three X is on file ."},
      {"Authors (0000-0003-1419-2405) agree.",
       "authors ( oh oh oh oh , oh oh oh three , one four one nine , two four oh five ) agree ."},
      {"ISNI 0000 0001 2103 2683 here.", "I S N I oh oh oh oh , oh oh oh one , two one oh three , two six eight three here ."},
      {"Years 2024 2025 2026 2027 now.", "years twenty twenty four twenty twenty five twenty twenty six twenty twenty seven now ."},
      {"Card 4111-1111-1111-1111 works.", "card four one one one , one one one one , one one one one , one one one one works ."},
      {"Funded by grant EP/T517793/1.", "funded by grant E P slash T five one seven seven nine three slash one ."},
      {"Grant NE/S012345/1 paid for it.", "Grant N E slash S oh one two three four five slash one paid for it ."},
      {"BB/M011224/1 funded it.", "B B slash M oh one one two two four slash one funded it ."},
      {"We thank the council (AH/R012345/1).", "we thank the council ( A H slash R oh one two three four five slash one ."},
      // A dash between years, a subtraction and a ratio keep their reading.
      {"The 2026-2027 season starts.", "the twenty twenty six to twenty twenty seven season starts ."},
      {"It is 555 - 123 now.", "it is five hundred fifty five minus one hundred twenty three now ."},
      {"Mix 3/4 cup now.", "mix three quarters cup now ."},
  });
}

// "h:mm:ss" is a duration unless a word that leads to a clock time stands
// before it or "am" or "pm" after it; "h:mm" is a clock time.
TEST_F(IdentifierReadingsTest, DurationsSayOneUnitInTheSingular) {
  expect({
      {"It took 2:01:01 in all.", "it took two hours one minute one second in all ."},
      {"It took 1:00:30 in all.", "it took one hour thirty seconds in all ."},
      {"It ran 00:01:30 in all.", "it ran one minute thirty seconds in all ."},
      {"At 10:01:01 it rang.", "at ten oh one and one second it rang ."},
      {"It rang 2:01:01 pm today.", "it rang two oh one and one second P M today ."},
      {"Meet me at 2:01.", "meet me at two oh one ."},
  });
}

}  // namespace
