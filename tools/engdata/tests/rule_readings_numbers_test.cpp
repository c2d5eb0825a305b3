// Numbers, money, clock times and telephone numbers read with the shipped
// pattern rules where a reading in words went wrong: a decimal's whole part
// of four digits (no year), signs before a point or four digits, dotted
// telephone numbers, fixed pairs and shares, "*" and "/" in a sum, a mixed
// number's two-digit numerator, pence under ten, pence and cents alone, a
// dollar sign after the amount, a scale word after an amount, ".00" and a
// blank before "am", a time zone in lower case, a word ending a toll-free
// number and a local number after a word of calling; beside each kind the
// forms that keep their reading. Texts are Latin-1, as the engine takes
// 8-bit text.

#include <gtest/gtest.h>

#include "rule_reading_fixture.h"

namespace {

class NumberReadingsTest : public aRuleReadingFixture {};

TEST_F(NumberReadingsTest, DecimalsAndSigns) {
  expect({
      {"The total was 1234.56 units.", "the total was one thousand two hundred thirty four point five six units ."},
      {"She ran 1999.9 meters.", "she ran one thousand nine hundred ninety nine point nine meters ."},
      {"The value is -.5 here.", "the value is minus point five here ."},
      {"It was .1839 then.", "it was point one eight three nine then ."},
      {"The change was -1734 points.", "the change was minus one thousand seven hundred thirty four points ."},
      {"The change was +1198 points.", "the change was plus one thousand one hundred ninety eight points ."},
      {"It read 911.9 units.", "it read nine hundred eleven point nine units ."},
      {"It fell to -911 then.", "it fell to minus nine hundred eleven then ."},
      {"It was .911 then.", "it was point nine one one then ."},
      // Years, dotted dates and service numbers keep their reading.
      {"It was built in 1999.", "it was built in nineteen ninety nine ."},
      {"Version 2019.3 is out.", "version twenty nineteen point three is out ."},
      {"It is due 2024.12.25 then.", "it is due December twenty fifth , twenty twenty four then ."},
      {"Call 911 now.", "call nine one one now ."},
  });
}

TEST_F(NumberReadingsTest, SumsFractionsAndFixedPairs) {
  expect({
      {"So 2 * 3 is 6.", "so two times three is six ."},
      {"We know 15/3 = 5 now.", "we know fifteen divided by three equals five now ."},
      {"So 5/10 = 0.5 now.", "so five divided by ten equals zero point five now ."},
      // One digit over one in an equation stays a fraction.
      {"So 1/2 + 1/4 = 3/4 now.", "so one half plus one quarter equals three quarters now ."},
      {"So 1/4 = 0.25 now.", "so one quarter equals zero point two five now ."},
      {"We know 1540 / 28 = 55 now.", "we know one thousand five hundred forty divided by twenty eight equals fifty five now ."},
      {"We know 12 * 95 = 1140 now.", "we know twelve times ninety five equals one thousand one hundred forty now ."},
      {"It is a 50-50 call.", "it is a fifty fifty call ."},
      {"She has 20-20 vision.", "she has twenty twenty vision ."},
      {"It was a 60-40 split.", "it was a sixty forty split ."},
      {"Add 3 11/16 cups now.", "add three and eleven sixteenths cups now ."},
      // Ranges and a star code keep their reading.
      {"Read pages 10-20 tonight.", "read pages ten to twenty tonight ."},
      {"Pages 10-20 split up.", "pages ten to twenty split up ."},
      {"Dial *67 first.", "dial star sixty seven first ."},
  });
}

TEST_F(NumberReadingsTest, PenceCentsAndScaleWords) {
  expect({
      // Fewer than ten pence are said; ten or more may go unsaid.
      {"It costs \xA3" "1.01 now.", "it costs one pound one penny now ."},
      {"The fee is \xA3" "3.07 today.", "the fee is three pounds seven pence today ."},
      {"It cost \xA3" "1,000.01 in all.", "it cost one thousand pounds one penny in all ."},
      {"It costs \xA3" ".01 now.", "it costs one penny now ."},
      {"It costs \xA3" "0.05 now.", "it costs five pence now ."},
      {"It costs EUR 0.05 now.", "it costs five cents now ."},
      {"It costs 20$ now.", "it costs twenty dollars now ."},
      {"They paid $5 hundred for it.", "they paid five hundred dollars for it ."},
      {"They owe $5 zillion now.", "they owe five zillion dollars now ."},
      {"It sold for EUR 4 hundred.", "it sold for four hundred euros ."},
      {"They paid $3 hundred million.", "they paid three hundred million dollars ."},
      {"Pay \xA3" "3.50 now.", "pay three pounds fifty now ."},
  });
}

// A day-first date fixes the order of the slashed dates after it in its
// sentence; dotted dates year first are said month first.
TEST_F(NumberReadingsTest, DatesAfterADayFirstDateAndDottedDates) {
  expect({
      {"Filed 31/03/2026 and 07/04/2026.",
       "filed the thirty first of March , twenty twenty six and the seventh of April , twenty twenty six ."},
      {"Heard 28/02/2026, decided 05/03/2026.",
       "heard the twenty eighth of February , twenty twenty six , decided the fifth of March , twenty twenty six ."},
      {"Dates 31/03/26 and 07/04/26 hold.", "dates the thirty first of March , twenty six and the seventh of April , twenty six hold ."},
      {"Filed 31/03/2026 and 07/04.", "filed the thirty first of March , twenty twenty six and the seventh of April ."},
      {"Open 31/03/2026-07/04 only.", "open the thirty first of March , twenty twenty six to the seventh of April only ."},
      {"On 01/03/2025 and 31/03/2025 we met.",
       "on the first of March , twenty twenty five and the thirty first of March , twenty twenty five we met ."},
      {"2026.03.14 is the date.", "March fourteenth , twenty twenty six is the date ."},
      {"Issued: 2026.03.14.", "issued , March fourteenth , twenty twenty six ."},
      // In a later sentence of the text, and before it in its own sentence.
      {"Opened: 31/03/2026. Discard after: 07/04/2026.",
       "opened , the thirty first of March , twenty twenty six . discard after , the seventh of April , twenty twenty six ."},
      {"On 07/04/2026 and 31/03/2026 we met.",
       "on the seventh of April , twenty twenty six and the thirty first of March , twenty twenty six we met ."},
      {"Mix 3/4 cup. Then on 31/03/2026 add 1/2 cup.",
       "mix three quarters cup . then on the thirty first of March , twenty twenty six add one half cup ."},
      // A date written year first keeps its order beside a day-first one.
      {"Filed 31/03/2026 and 2026-04-05 now.",
       "filed the thirty first of March , twenty twenty six and April fifth , twenty twenty six now ."},
      {"From 2026-03-01 to 31/03/2026 only.",
       "from March first , twenty twenty six to the thirty first of March , twenty twenty six only ."},
      // No day-first date before: month first; a fraction after words and a
      // version with points keep their reading.
      {"On 07/04/2026 we met.", "on July fourth , twenty twenty six we met ."},
      {"From 15/01/2026 the fee was 3/4 of it.",
       "from the fifteenth of January , twenty twenty six the fee was three quarters of it ."},
      {"Version 2024.1.3 is out.", "version twenty twenty four point one point three is out ."},
  });
}

TEST_F(NumberReadingsTest, ClockTimes) {
  expect({
      {"We woke at 2.00 a.m. today.", "we woke at two A M today ."},
      {"The bus leaves at 7 00 pm daily.", "the bus leaves at seven P M daily ."},
      {"The alarm is 8 05 AM daily.", "the alarm is eight oh five A M daily ."},
      {"Join at 2pm est today.", "join at two P M e s t today ."},
      // A count before "am" the verb keeps its reading.
      {"At 8 I am home.", "at eight I am home ."},
  });
}

TEST_F(NumberReadingsTest, TelephoneNumbers) {
  expect({
      {"Call 1.123.456.7890 today.", "call one , one two three , four five six , seven eight nine oh today ."},
      {"Call 1-800-Flowers now.", "call one , eight oh oh Flowers now ."},
      {"Try calling 5-4332 first.", "try calling five , four three three two first ."},
      {"Call 911-824-2940 today.", "call nine one one , eight two four , two nine four oh today ."},
      // Three, three and four digits with blanks, any area code, no word of
      // calling; a vanity number after a toll-free code.
      {"123 456 7890 is mine.", "one two three , four five six , seven eight nine oh is mine ."},
      {"Reach us (555 123 4567) today.", "reach us ( five five five , one two three , four five six seven ) today ."},
      {"888-CASH-NOW is open.", "eight eight eight CASH - now is open ."},
      {"Lines (1-877-CASH-NOW) open.", "lines ( one , eight seven seven CASH - now ) open ."},
      // A range after another word keeps its reading, and so do counts with blanks.
      {"Ages 5-1000 came.", "ages five to one thousand came ."},
      {"Totals 120 450 1200 today.", "totals one hundred twenty four hundred fifty twelve hundred today ."},
      {"It was 100 200 3000 in all.", "it was one hundred two hundred three thousand in all ."},
      {"Totals 120 450 2250 today.", "totals one hundred twenty four hundred fifty two thousand two hundred fifty today ."},
      {"An 855-page report came.", "an eight hundred fifty five - page report came ."},
      {"Totals 110 451 2000 today.", "totals one hundred ten four hundred fifty one two thousand today ."},
  });
}

}  // namespace
