// What the front end reads out with the shipped pattern rules, category by
// category: text in, the sentence's words out (punctuation words included).
// Texts are Latin-1, as the engine takes 8-bit text.

#include <gtest/gtest.h>

#include "rule_reading_fixture.h"

namespace {

// The cases are pairs of a text and its expected reading, handed to expect(), which like read(),
// frontEnd and rules is inherited from the fixture. In the expected strings spelled letters stand
// apart as capitals ("P M"), a comma or full stop is a word of its own, and a closing full stop is
// expected even where the text has none. An ordinary opening word turns lower case, while "A", "I"
// and names such as Henry keep their capital.
class RuleReadingsTest : public aRuleReadingFixture {};

// The sign or code mostly stands before the amount but its word is said after it, so a reading has
// to move it. Each part takes its own number: $1.01 gives "one dollar and one cent". A part that
// is zero is left out, so $5.00 has no cents and $0.99 no dollars. Pounds differ from dollars:
// \xA3 with 3.50 is "three pounds fifty", with neither "and" nor a word for the pence.
TEST_F(RuleReadingsTest, Money) {
  // Where a digit follows \xA3 or \xA5 the literal is split in two, because a hex escape takes in
  // as many hex digits as follow: "\xA35" would be one escape with the digits A35. "50\xA2 now"
  // needs no split, as a blank comes next. A scale word changes the form: $1.2 million keeps
  // "point" and puts "dollars" last, and so does $3.505, whose three decimals cannot be cents.
  // Before a noun the unit is singular ("five dollar fee"), but before "of" it is plural.
  expect({
      {"It costs $3.50 today.", "it costs three dollars and fifty cents today ."},
      {"It costs $1 today.", "it costs one dollar today ."},
      {"It costs $20.", "it costs twenty dollars ."},
      {"It was $1.01 then.", "it was one dollar and one cent then ."},
      {"It was $5.00 then.", "it was five dollars then ."},
      {"It was $0.99 then.", "it was ninety nine cents then ."},
      {"It was $1.2 million.", "it was one point two million dollars ."},
      {"It cost $5 million.", "it cost five million dollars ."},
      {"He paid $1,000 today.", "he paid one thousand dollars today ."},
      {"The price ($3.50) is fair.", "the price ( three dollars and fifty cents ) is fair ."},
      {"Pay EUR 5 now.", "pay five euros now ."},
      {"Pay 1 EUR now.", "pay one euro now ."},
      {"Pay \xA3" "5 now.", "pay five pounds now ."},
      {"Pay \xA3" "1 now.", "pay one pound now ."},
      {"Pay \xA3" "3.50 now.", "pay three pounds fifty now ."},
      {"It is 50\xA2 now.", "it is fifty cents now ."},
      {"It is 1\xA2 now.", "it is one cent now ."},
      // Leading zeros, no dollars, thousandths and scale letters.
      {"It was $0.05 then.", "it was five cents then ."},
      {"It was $.50 then.", "it was fifty cents then ."},
      {"It was $3.505 then.", "it was three point five zero five dollars then ."},
      {"It was $1.5B then.", "it was one point five billion dollars then ."},
      {"It was $10M then.", "it was ten million dollars then ."},
      {"It was US$40 then.", "it was forty dollars then ."},
      {"It was US$200 then.", "it was two hundred dollars then ."},
      {"It is a $5 fee.", "it is a five dollar fee ."},
      {"The $5 of it.", "the five dollars of it ."},
      {"It was \xA5" "500 then.", "it was five hundred yen then ."},
      {"It was $250-$300 then.", "it was two hundred fifty to three hundred dollars then ."},
      // A minus before the sign; a scale word after yen; one cent with no dollars.
      {"Fee: -$15.49 today.", "fee , minus fifteen dollars and forty nine cents today ."},
      {"Fee: -\xA3" "20 today.", "fee , minus twenty pounds today ."},
      {"It was \xA5" "30 billion then.", "it was thirty billion yen then ."},
      {"It was \xA5" "1.5 billion then.", "it was one point five billion yen then ."},
      {"It was EUR 30 billion then.", "it was thirty billion euros then ."},
      {"It was $.01 then.", "it was one cent then ."},
      {"It was \xA3" "1.5 billion then.", "it was one point five billion pounds then ."},
      {"It was 20 USD then.", "it was twenty dollars then ."},
      {"It was 1 GBP then.", "it was one pound then ."},
      {"It was USD 15.49 then.", "it was fifteen dollars and forty nine cents then ."},
      {"It was USD 2.5 billion then.", "it was two point five billion dollars then ."},
      {"It was GBP 3.50 then.", "it was three pounds fifty then ."},
      {"The USD is strong.", "the U S D is strong ."},
  });
}

// Latin-1 vulgar fractions after a number and alone; slashes that make no
// fraction: idioms and scores.
TEST_F(RuleReadingsTest, VulgarFractionsAndSlashIdioms) {
  // A Latin-1 fraction sign after a number is read with "and a" for a half or a quarter (2\xBD is
  // "two and a half"), but alone it takes "one" ("one half cup"). For digits with a slash the
  // words around them choose the reading: 3/5 before "right" is a score, "three out of five",
  // while 3/10 before "of it" is "three tenths". The idioms 24/7 and 60/40 drop the slash and say
  // just the two numbers.
  expect({
      {"Add 2\xBD cups.", "add two and a half cups ."},
      {"Bake 1\xBC hours.", "bake one and a quarter hours ."},
      {"Wait 4\xBE hours.", "wait four and three quarters hours ."},
      {"Use \xBC cup.", "use one quarter cup ."},
      {"It is \xBE done.", "it is three quarters done ."},
      {"Take \xBD now.", "take one half now ."},
      {"Open 24/7 now.", "open twenty four seven now ."},
      {"A 60/40 split.", "A sixty forty split ."},
      {"I give it 9/10.", "I give it nine out of ten ."},
      {"Got 3/5 right.", "got three out of five right ."},
      {"About 3/10 of it.", "about three tenths of it ."},
      {"Add 3/4 cup.", "add three quarters cup ."},
      // "in" after a mixed number is inches, unless a noun phrase follows.
      {"Trim 2\xBD in off.", "trim two and a half inches off ."},
      {"It grew 3\xBE in.", "it grew three and three quarters inches ."},
      {"Put 1\xBD in the pot.", "put one and a half in the pot ."},
  });
}

// Symbols next to words: hashtags, sharps and flats, squares and cubes,
// multipliers.
TEST_F(RuleReadingsTest, SymbolsBesideWords) {
  // One sign has several readings here, chosen by what touches it. The # is "hashtag" before
  // letters, "number" before digits, "sharp" after C and "pound sign" when it stands alone. The x
  // is "times" in 5x and x3, "by" between spaced numbers, and a plain letter in x86, so a rule for
  // x3 must not take in x86. A raised 2 after m with a number before it makes "square meters", but
  // after y it is "squared".
  expect({
      {"Try #cooking now.", "try hashtag cooking now ."},
      {"Try #TBT now.", "try hashtag T B T now ."},
      {"We are #1 now.", "we are number one now ."},
      {"Order #1234-5678-90 now.", "order number one two three four , five six seven eight , nine oh now ."},
      {"Press # now.", "press pound sign now ."},
      {"I code in C# now.", "I code in C sharp now ."},
      {"In Eb major.", "in E flat major ."},
      {"It is 20 m\xB2 wide.", "it is twenty square meters wide ."},
      {"A 3 m\xB3 box.", "A three cubic meters box ."},
      {"Find y\xB2 now.", "find y squared now ."},
      {"It is 5x faster.", "it is five times faster ."},
      {"Do it x3 now.", "do it times three now ."},
      {"Buy x86 chips.", "buy x eighty six chips ."},
      {"Do 4 x 12 reps.", "do four by twelve reps ."},
  });
}

// Amounts with a scale letter; times, dates and names in other forms.
TEST_F(RuleReadingsTest, ScaleLettersTimesAndNames) {
  // Near twins are set against each other so that a wider rule shows up at once. 99p is pence but
  // 1080p keeps its letter. $5k-$10k says "dollars" after both amounts, unlike $250-$300 in the
  // Money test, which says it once at the end. In 21-06-2024 the 21 cannot be a month, so the day
  // comes first, while 7/4 is read month first as July fourth. In "Louis XIV's" the possessive
  // ending moves to the last word of the ordinal.
  expect({
      {"It cost $7bn.", "it cost seven billion dollars ."},
      {"Pay $40k now.", "pay forty thousand dollars now ."},
      {"Earn \xA3" "2.5m now.", "earn two point five million pounds now ."},
      {"A $3M grant.", "A three million dollar grant ."},
      {"A \xA3" "5bn loss.", "A five billion pound loss ."},
      {"Pay $5k-$10k now.", "pay five thousand dollars to ten thousand dollars now ."},
      {"Pay EUR 2bn now.", "pay two billion euros now ."},
      {"Pay EUR2.5m now.", "pay two point five million euros now ."},
      // A trade mark as the client spells it is not said; a real "or" is.
      {"Acme(TM) soap.", "acme soap ."},
      {"Tea or TM, fine.", "tea or T M , fine ."},
      {"It costs 99p.", "it costs ninety nine pence ."},
      {"A 1080p screen.", "A ten eighty p screen ."},
      {"A 1:1 ratio.", "A one to one ratio ."},
      {"Scale 1:100 here.", "scale one to one hundred here ."},
      {"Start at 09:00:00 now.", "start at nine oclock now ."},
      {"Due 21-06-2024 now.", "due the twenty first of June , twenty twenty four now ."},
      {"We met on 7/4 then.", "we met on July fourth then ."},
      {"The A320 flew.", "the A three twenty flew ."},
      // After an article a name and three digits are a model; a count stays a count.
      {"A Boeing 747 landed.", "A Boeing seven forty seven landed ."},
      {"The Cessna 172 is slow.", "the Cessna one seventy two is slow ."},
      {"The Paris 300 people left.", "the Paris three hundred people left ."},
      {"The Acme 250 of them.", "the Acme two hundred fifty of them ."},
      {"In London 250 came.", "in London two hundred fifty came ."},
      {"Meet R2-D2 now.", "meet R two D two now ."},
      {"Louis XIV's court.", "Louis the fourteenth's court ."},
  });
}

// Dates with slashes or dashes are read month first as long as the first number can be a month:
// 12/14/2026 is December fourteenth, but 14/12/2026 turns into "the fourteenth of December".
// Groups that give no possible month or day are no date at all and fall back to other readings:
// 2026/13/14 becomes a year, "slash" and "thirteen fourteenths", and 12/32/2021 is three numbers
// with "slash" between them.
TEST_F(RuleReadingsTest, Dates) {
  // The order of day and month in the text decides the wording: a day written first gives "the
  // third of March", a month written first gives "December fourteenth". All-digit dates get a
  // comma before the year, but "14 December 2026" gets none. A two-digit year is said as it
  // stands, so 1/5/26 ends in "twenty six" with no century added. "We may 5 times." guards the
  // verb "may" against being read as the month.
  expect({
      {"On 12/14/2026 we met.", "on December fourteenth , twenty twenty six we met ."},
      {"Mon, Jan 6 we met.", "Monday , January sixth we met ."},
      {"Open May 3-5 only.", "open May third to fifth only ."},
      {"Runs Oct. 10-12 downtown.", "runs October tenth to twelfth downtown ."},
      {"We met on 12/14/2026.", "we met on December fourteenth , twenty twenty six ."},
      {"We met on 12/14/2026. Then we left.",
       "we met on December fourteenth , twenty twenty six . then we left ."},
      {"On 1/5/26 we met.", "on January fifth , twenty six we met ."},
      {"On 14/12/2026 we met.", "on the fourteenth of December , twenty twenty six we met ."},
      {"On 2026-12-14 we met.", "on December fourteenth , twenty twenty six we met ."},
      {"On 2026/12/14 we met.", "on December fourteenth , twenty twenty six we met ."},
      {"On 2026/13/14 we met.", "on twenty twenty six slash thirteen fourteenths we met ."},
      {"On 2026/12-14 we met.", "on twenty twenty six slash twelve to fourteen we met ."},
      {"On Dec. 14, 2026 we met.", "on December fourteenth , twenty twenty six we met ."},
      {"On December 14 we met.", "on December fourteenth we met ."},
      {"On 14 December 2026 we met.", "on the fourteenth of December twenty twenty six we met ."},
      {"It was on 3 March then.", "it was on the third of March then ."},
      {"We may 5 times.", "we may five times ."},
      // A month and day opening a line, with a leading zero or before a capital;
      // a fraction or a score there stays one, and so does the same after a word.
      {"03/09 Rent payment.", "March ninth Rent payment ."},
      {"12/24 Grocery store.", "December twenty fourth Grocery store ."},
      {"3/4 of us agreed.", "three quarters of us agreed ."},
      {"10/10 would buy.", "ten out of ten would buy ."},
      {"12/24 of them.", "twelve twenty fourths of them ."},
      {"Paid 12/24 Grocery store.", "paid twelve twenty fourths Grocery store ."},
      {"May 5 is a Tuesday.", "May fifth is a Tuesday ."},
      {"March 3, 2026 was dry.", "March third , twenty twenty six was dry ."},
      {"2026-12-14 was dry.", "December fourteenth , twenty twenty six was dry ."},
      {"We met on 2026-12-14.", "we met on December fourteenth , twenty twenty six ."},
      {"We met on 2026-13-14.", "we met on twenty twenty six , thirteen , fourteen ."},
      {"Dinner is at 7.", "dinner is at seven ."},
      {"The value is 3.14.", "the value is three point one four ."},
      // Leading zeros; dotted dates are day first; a day with its ending.
      {"It was 05/06/2021.", "it was May sixth , twenty twenty one ."},
      {"Due 04.03.2021 now.", "due the fourth of March , twenty twenty one now ."},
      {"Due 13.14.2021 now.", "due thirteen point one four point two zero two one now ."},
      {"Open 4th March now.", "open the fourth of March now ."},
      {"Open Mar-4 now.", "open March fourth now ."},
      {"Open 1st June now.", "open the first of June now ."},
      {"Open 12/32/2021 now.", "open twelve slash thirty two slash twenty twenty one now ."},
      // A short weekday before a day of the month, only with its capital; "ca." before a year.
      {"Due Fri 13 June.", "due Friday the thirteenth of June ."},
      {"On Tue 5 Nov.", "on Tuesday the fifth of November ."},
      {"He sat 5 hours.", "he sat five hours ."},
      {"Born ca. 1720.", "born circa seventeen twenty ."},
  });
}

// The spellings am, AM and a.m., with or without a blank before them, all come out as "A M". The
// last dot of "a.m." does not end the sentence when "today" follows, but at the end of the text
// that one dot serves both the abbreviation and the sentence. "oclock" is said for a bare full
// hour such as 9:00, and it goes once A M or P M follows or the time is part of a range.
TEST_F(RuleReadingsTest, ClockTimes) {
  expect({
      {"Come at 9:30 tonight.", "come at nine thirty tonight ."},
      {"Come at 9:05 pm today.", "come at nine oh five P M today ."},
      {"Come at 9 am today.", "come at nine A M today ."},
      {"Come at 9am today.", "come at nine A M today ."},
      {"Come at 9 AM today.", "come at nine A M today ."},
      {"Come at 9 a.m. today.", "come at nine A M today ."},
      {"Come at 9 a.m.", "come at nine A M ."},
      {"Come at 12:45 p.m.", "come at twelve forty five P M ."},
      {"Come at 9:00 a.m. now.", "come at nine A M now ."},
      {"Come at 9:00.", "come at nine oclock ."},
      // Hours without their leading zero; 24-hour times; ranges.
      {"Come at 07:05 now.", "come at seven oh five now ."},
      {"Come at 01:00 am.", "come at one A M ."},
      {"Come at 23:10 now.", "come at twenty three ten now ."},
      {"Open 9am-5pm now.", "open nine A M to five P M now ."},
      {"Open 2-5pm now.", "open two to five P M now ."},
      {"Open 8:00-17:00 now.", "open eight to seventeen hundred now ."},
      {"It was 25:10 then.", "it was twenty five : ten then ."},
      {"It was 10:30:15 then.", "it was ten hours thirty minutes fifteen seconds then ."},
      {"It took 1:05:30.", "it took one hour five minutes thirty seconds ."},
      {"Open 7:30-9:45 pm.", "open seven thirty to nine forty five P M ."},
      {"The score was 3:75 then.", "the score was three : seventy five then ."},
      // After a word that leads to a time of day, seconds are the time's, not a duration's.
      {"Come at 23:59:59.", "come at twenty three fifty nine and fifty nine seconds ."},
      {"Shut by 18:30:05 now.", "shut by eighteen thirty and five seconds now ."},
      // Two times with a dash between, spaced, are a range; a dotted time before am or pm.
      {"Open 4:00 am - 8:12 pm daily.", "open four A M to eight twelve P M daily ."},
      {"Open 9:30 - 11:00 am now.", "open nine thirty to eleven A M now ."},
      {"Open 10am - 6pm now.", "open ten A M to six P M now ."},
      {"Open 4 - 8 pm daily.", "open four to eight P M daily ."},
      {"Open 9:00 - 11:00 am.", "open nine to eleven A M ."},
      {"Open 9:00 - 17:30 now.", "open nine to seventeen thirty now ."},
      {"Open 9:00 - 17:00 now.", "open nine to seventeen hundred now ."},
      {"It was 5 - 3 today.", "it was five minus three today ."},
      {"It ends at 1.59 p.m. today.", "it ends at one fifty nine P M today ."},
      {"Come at 10.05 am.", "come at ten oh five A M ."},
      {"It rose 1.59 today.", "it rose one point five nine today ."},
      {"It rose 1.75 am I right.", "it rose one point seven five am I right ."},
  });
}

// A year is read as two pairs of digits, with exceptions that each have a case: 1905 puts "oh"
// before the five, 1900 ends in "hundred", and 2005 is "two thousand five" although 2026 is
// "twenty twenty six". In a range of decades the second may be short, and it is then said short:
// 1960s-80s is "nineteen sixties to eighties".
TEST_F(RuleReadingsTest, Years) {
  // Four digits before a plural noun are not all read alike. 1234 people is a full count with
  // "thousand", 1500 cars is "fifteen hundred", and 1990 dollars stays a year although a plural
  // follows. Length matters too: the five digits of 12345 make a count, while the run of sixteen
  // digits is read one by one.
  expect({
      {"In 1998 it rained.", "in nineteen ninety eight it rained ."},
      {"In 2005 it rained.", "in two thousand five it rained ."},
      {"In 2026 it rained.", "in twenty twenty six it rained ."},
      {"In 1905 it rained.", "in nineteen oh five it rained ."},
      {"In 1900 it rained.", "in nineteen hundred it rained ."},
      {"1998 was dry.", "nineteen ninety eight was dry ."},
      {"In the 1990s it rained.", "in the nineteen nineties it rained ."},
      {"In the 1990's it rained.", "in the nineteen nineties it rained ."},
      {"In the '90s it rained.", "in the nineties it rained ."},
      {"The 1960s-80s were loud.", "the nineteen sixties to eighties were loud ."},
      {"The 70s-80s hits.", "the seventies to eighties hits ."},
      {"The 1990s-2000s were loud.", "the nineteen nineties to two thousands were loud ."},
      {"It was 2000s music.", "it was two thousands music ."},
      // Digits after a decimal point stay digits; large counts stay counts.
      {"It is 3.1415 exactly.", "it is three point one four one five exactly ."},
      {"It was 12345 now.", "it was twelve thousand three hundred forty five now ."},
      // Counts that look like years: a comma, a plural noun after them.
      {"It holds 1,999 cards.", "it holds one thousand nine hundred ninety nine cards ."},
      {"We saw 1234 people.", "we saw one thousand two hundred thirty four people ."},
      {"In 1990 dollars.", "in nineteen ninety dollars ."},
      {"We sold 1500 cars.", "we sold fifteen hundred cars ."},
      {"Code 4111111111111111 here.",
       "code four one one one one one one one one one one one one one one one here ."},
  });
}

// Telephone digits are said one at a time with "oh" for zero, and a comma stands where one group
// ends and the next begins. An area code in parentheses keeps both marks as words, and no comma
// follows the closing one, since the parenthesis already parts the groups. Dashes, dots and blanks
// between the groups lead to the same words.
TEST_F(RuleReadingsTest, PhoneNumbers) {
  // The size of the groups separates numbers from look-alikes. 412 555 0199 has three, three and
  // four digits and is read as a telephone number, but 100 200 300 has three each time and stays
  // three counts. 100-1000 has the same shape as 555-0199 and yet must be a range. An extension is
  // read digit by digit as well, so x12 is "extension one two" and not "twelve".
  expect({
      {"Call 555-0199 now.", "call five five five , oh one nine nine now ."},
      {"Call (412) 555-0199 now.", "call ( four one two ) five five five , oh one nine nine now ."},
      {"(412) 555-0199 is ours.", "( four one two ) five five five , oh one nine nine is ours ."},
      {"Call 412-555-0199 now.", "call four one two , five five five , oh one nine nine now ."},
      {"Call 1-800-555-0199 now.", "call one , eight oh oh , five five five , oh one nine nine now ."},
      {"Call +1 412 555 0199 now.", "call plus one , four one two , five five five , oh one nine nine now ."},
      // A range of small numbers is not a telephone number.
      {"Read pages 100-1000 now.", "read pages one hundred to one thousand now ."},
      {"Call 555.123.4567 now.", "call five five five , one two three , four five six seven now ."},
      {"It is 123-45-6789 now.", "it is one two three , four five , six seven eight nine now ."},
      {"Call 555-0199 x12 now.", "call five five five , oh one nine nine extension one two now ."},
      {"Call 555-123-4567 ext. 12 now.",
       "call five five five , one two three , four five six seven extension one two now ."},
      {"Call 212-555-0100 x7.", "call two one two , five five five , oh one oh oh extension seven ."},
      {"Dial 911 now.", "dial nine one one now ."},
      // The optional extension at the pattern's end, absent at the text's end.
      {"Call 412-555-0199", "call four one two , five five five , oh one nine nine ."},
      {"Call +44 20 7946 0958 now.", "call plus four four , two oh , seven nine four six , oh nine five eight now ."},
      // The area code in parentheses joined by a dash; an extension after one more dash.
      {"Call (412)-555-0199 now.", "call ( four one two ) five five five , oh one nine nine now ."},
      {"Call +1 (412)-555-0199 now.", "call plus one ( four one two ) five five five , oh one nine nine now ."},
      {"Call 412-555-0199-12 now.", "call four one two , five five five , oh one nine nine , one two now ."},
      // Letters after the area code (spelled here, where no lexicon knows the word).
      {"Call 1-800-FLOWERS now.", "call one , eight oh oh FLOWERS now ."},
      // Blanks between the groups: a trunk zero, or three, three and four digits.
      {"Call 020 7946 0958 now.", "call oh two oh , seven nine four six , oh nine five eight now ."},
      {"Call 0800 123 4567 now.", "call oh eight oh oh , one two three , four five six seven now ."},
      {"Call 412 555 0199 now.", "call four one two , five five five , oh one nine nine now ."},
      {"It was 100 200 300 then.", "it was one hundred two hundred three hundred then ."},
  });
}

// Digit groups joined by dashes that make no date, range, score or telephone
// number are read digit by digit, group by group.
TEST_F(RuleReadingsTest, DigitGroupsJoinedByDashes) {
  // This reading is what remains when the narrower ones do not fit, so the last cases check that
  // those still win: 12-14-2026 is a date, 3-2 a score and 10-20 a range. 20-45-77 cannot be a
  // date, as none of its groups can be a month. 2024-00123 begins like a year, yet all of it is
  // read as digits. With blanks, 4111 1111 1111 1111 is one number, whereas 1990 2000 2010 2020
  // gives four years.
  expect({
      {"Account 4402-1187-9936 now.", "account four four oh two , one one eight seven , nine nine three six now ."},
      {"Sort code 20-45-77 now.", "sort code two oh , four five , seven seven now ."},
      {"Card 4111-1111-1111-1111 now.", "card four one one one , one one one one , one one one one , one one one one now ."},
      {"Policy 2024-00123 now.", "policy two oh two four , oh oh one two three now ."},
      // A card number in groups of four with blanks; four years in a row stay years.
      {"Card 4111 1111 1111 1111 now.", "card four one one one , one one one one , one one one one , one one one one now ."},
      {"In 1990 2000 2010 2020 now.", "in nineteen ninety two thousand twenty ten twenty twenty now ."},
      {"Due 12-14-2026 now.", "due December fourteenth , twenty twenty six now ."},
      {"Due 14-12-2026 now.", "due the fourteenth of December , twenty twenty six now ."},
      {"It was 3-2 then.", "it was three to two then ."},
      {"Read pages 10-20 now.", "read pages ten to twenty now ."},
  });
}

// An ordinal changes just the last word of the number: 101st is "one hundred first". A denominator
// is that same ordinal, made plural unless the numerator is one, so 1/32 is "one thirty second"
// and 31/32 "thirty one thirty seconds". Two and four have words of their own, half and quarter.
TEST_F(RuleReadingsTest, OrdinalsAndFractions) {
  // The numerator, not the written ending, decides between singular and plural: 2/3rd is "two
  // thirds" just like 2/3rds. The ending does change the word for four, as 1/4 is "one quarter"
  // but 1/4th "one fourth". A mixed number in digits says "two and one half", where the Latin-1
  // sign says "two and a half". The three cases with "in" also stand in
  // VulgarFractionsAndSlashIdioms, so a change to that reading has to be made in both tests.
  expect({
      {"He came 21st.", "he came twenty first ."},
      {"He won 1st prize.", "he won first prize ."},
      {"Add 3/4 cup.", "add three quarters cup ."},
      // "in" after a mixed number is inches, unless a noun phrase follows.
      {"Trim 2\xBD in off.", "trim two and a half inches off ."},
      {"It grew 3\xBE in.", "it grew three and three quarters inches ."},
      {"Put 1\xBD in the pot.", "put one and a half in the pot ."},
      {"Add 1/4 cup.", "add one quarter cup ."},
      {"Add 1/2 cup.", "add one half cup ."},
      {"Add 3/2 cups.", "add three halves cups ."},
      {"Add 5/8 cup.", "add five eighths cup ."},
      {"Add 1/3 cup.", "add one third cup ."},
      {"Add 2 1/2 cups.", "add two and one half cups ."},
      {"Add 1 3/4 cups.", "add one and three quarters cups ."},
      {"Add 2 1/4 cups.", "add two and one quarter cups ."},
      {"Add 3 1/3 cups.", "add three and one third cups ."},
      {"Add 31/32 inch.", "add thirty one thirty seconds inch ."},
      {"Add 1/32 inch.", "add one thirty second inch ."},
      {"The 1000th try.", "the one thousandth try ."},
      {"The 101st try.", "the one hundred first try ."},
      // An ordinal ending after a fraction, in either case, singular or plural.
      {"Cut 1/3RD off.", "cut one third off ."},
      {"Keep 2/3rds now.", "keep two thirds now ."},
      {"Add 3/8ths cup.", "add three eighths cup ."},
      {"A 1/4th share.", "A one fourth share ."},
      {"Keep 2/3rd now.", "keep two thirds now ."},
  });
}

// In a range of percentages the sign belongs to both numbers but is said once, after the second.
TEST_F(RuleReadingsTest, PercentagesAndRanges) {
  // The dash is "to" in each of these, and what differs is how the numbers beside it are read. In
  // 1990-1995 both are years in pairs of digits. In 1990-95 the second is said as written, "ninety
  // five", without repeating the century.
  expect({
      {"It rose 5% today.", "it rose five percent today ."},
      {"It rose 5-10% today.", "it rose five to ten percent today ."},
      {"From 1990-1995 it rained.", "from nineteen ninety to nineteen ninety five it rained ."},
      {"From 1990-95 it rained.", "from nineteen ninety to ninety five it rained ."},
      {"It was 3-2 then.", "it was three to two then ."},
  });
}

// A unit is singular after one ("one degree", "one inch") and also after a larger number when a
// noun follows it, so "12 in pizza" is "twelve inch pizza" while "10 in wide" has "inches". The
// dash has three settings here: joined to the front of a number it is "minus", with blanks on both
// sides it is a subtraction, and between two joined numbers before a unit it is "to".
TEST_F(RuleReadingsTest, MeasuresAndSigns) {
  // F and C are hex digits, so the literals are split after \xB0 to keep the letter out of the
  // escape; before a blank no split is needed. The word "in" needs its surroundings: it is inches
  // in "6 ft 2 in tall", but stays a preposition in "2 in the morning" and "6 ft in the dark". A
  // slash with blanks around it divides, so "6 / 2" is not read as halves, and a slash before a
  // unit of time is "per".
  expect({
      {"It is 5 km away.", "it is five kilometers away ."},
      {"It weighs 3 kg now.", "it weighs three kilograms now ."},
      {"It is 10 ft tall.", "it is ten feet tall ."},
      {"It is 72\xB0" "F today.", "it is seventy two degrees Fahrenheit today ."},
      {"It is -5\xB0" "C today.", "it is minus five degrees Celsius today ."},
      {"It is 1\xB0 today.", "it is one degree today ."},
      {"He is 5'10\" tall.", "he is five feet ten inches tall ."},
      {"He is 6' tall.", "he is six feet tall ."},
      {"It was -5 today.", "it was minus five today ."},
      {"-3.5 was the low.", "minus three point five was the low ."},
      {"It is 5 - 3 now.", "it is five minus three now ."},
      {"It is 2 + 2 = 4 now.", "it is two plus two equals four now ."},
      {"So 3 < 5 and 9 > 2.", "so three is less than five and nine is greater than two ."},
      {"It is 6 / 2 now.", "it is six divided by two now ."},
      {"It pays $30/hr now.", "it pays thirty dollars per hour now ."},
      {"Drive 60 km/h now.", "drive sixty kilometers per hour now ."},
      {"It is 12 V.", "it is twelve volts ."},
      {"It was 20-25\xB0" "C today.", "it was twenty to twenty five degrees Celsius today ."},
      {"It is 98.6\xB0" "F now.", "it is ninety eight point six degrees Fahrenheit now ."},
      {"It is 10 in wide.", "it is ten inches wide ."},
      {"It is 2.25 in wide.", "it is two point two five inches wide ."},
      {"It is 75 \xB0" "F now.", "it is seventy five degrees Fahrenheit now ."},
      {"It is 1 in.", "it is one inch ."},
      {"Go in 2 in the morning.", "go in two in the morning ."},
      {"A 2x4 board.", "A two by four board ."},
      {"A 12 in pizza.", "A twelve inch pizza ."},
      {"He is 6 ft 2 in tall.", "he is six feet two inches tall ."},
      {"Walk 6 ft in the dark.", "walk six feet in the dark ."},
  });
}

// The word before a Roman numeral picks its form. After a ruler's name it is an ordinal with
// "the", and after words such as Chapter, Act or Super Bowl it is a plain number, so V is "the
// fifth" after George and "five" after Act. The value comes from adding letters and taking off a
// smaller one before a larger: XLII is 50 less 10, plus 2, which makes 42.
TEST_F(RuleReadingsTest, NumbersRomanNumeralsAndNumberSigns) {
  // "Chapter ABC" stands where a numeral is expected, but its letters do not form one, so they are
  // spelled out. The 401(k) case drops its parentheses and reads its digits as "four oh one",
  // while the commas in 1,234,567 only group the digits and leave no pause in the reading.
  expect({
      {"It was 1,234,567 people.", "it was one million two hundred thirty four thousand five hundred sixty seven people ."},
      {"It is 3.14 now.", "it is three point one four now ."},
      {"Take No. 5 now.", "take number five now ."},
      {"He was #1 again.", "he was number one again ."},
      {"Henry VIII was king.", "Henry the eighth was king ."},
      {"King Louis XIV ruled.", "king Louis the fourteenth ruled ."},
      {"Read Chapter IV now.", "read Chapter four now ."},
      {"World War II ended.", "world War two ended ."},
      {"Read Act V now.", "read Act five now ."},
      {"Watch Super Bowl LV now.", "watch Super Bowl fifty five now ."},
      {"Read Chapter XLII now.", "read Chapter forty two now ."},
      {"Read Chapter ABC now.", "read Chapter A B C now ."},
      {"King George V ruled.", "king George the fifth ruled ."},
      {"Then I left.", "then I left ."},
      // "I" after a sovereign's or pope's name is the first; a verb after it
      // or no name before it keeps the pronoun.
      {"King George I died.", "king George the first died ."},
      {"Pope John Paul I came.", "pope John Paul the first came ."},
      {"The reign of Charles I ended.", "the reign of Charles the first ended ."},
      {"It was built under William I.", "it was built under William the first ."},
      {"Dear John I miss you.", "dear John I miss you ."},
      {"The Pope I met was kind.", "the Pope I met was kind ."},
      {"Save in a 401(k) now.", "save in a four oh one k now ."},
  });
}

TEST_F(RuleReadingsTest, SymbolsAndAddresses) {
  // Zero is "zero" in postal codes and network addresses, though telephone numbers say "oh". A
  // house number is read as a number (700 is "seven hundred", 1200 "twelve hundred"), while the
  // five digits after the state are said singly. Four numbers joined by dots use "dot" as an
  // address but "point" after the word "Version". A doubled section sign makes the plural
  // "sections". The endings com, org and co are said as words, while de, uk and md are spelled.
  expect({
      {"Mail bob@example.com now.", "mail bob at example dot com now ."},
      {"See www.example.org now.", "see www dot example dot org now ."},
      {"Go to example.com.", "go to example dot com ."},
      {"See https://example.com now.", "see example dot com now ."},
      {"The U.S. Army won.", "the U S Army won ."},
      {"It ended.Then we left.", "it ended Then we left ."},
      // A dot after a space before a word in one case names an ending or a platform.
      {"Code in .NET now.", "code in dot N E T now ."},
      {"Get a .com name.", "get a dot com name ."},
      {"He left .Then she came.", "he left Then she came ."},
      {"Go to 700 W Elm Rd now.", "go to seven hundred west Elm road now ."},
      {"Go to 22 W 4th St now.", "go to twenty two west fourth street now ."},
      {"Go to 1200 W Main St now.", "go to twelve hundred west Main street now ."},
      {"Go to 1 E 1st St now.", "go to one East first street now ."},
      {"It was `odd` then.", "it was odd then ."},
      {"Rock [loud] music.", "rock loud music ."},
      {"It was fine -", "it was fine ."},
      {"Go to 123 N Main St now.", "go to one hundred twenty three North Main street now ."},
      {"Go to 8 Elm Ave NW now.", "go to eight Elm avenue Northwest now ."},
      {"Go to Apt 4 now.", "go to apartment four now ."},
      {"Springfield, IL 62704 now.", "springfield , Illinois six two seven zero four now ."},
      {"Open Mon-Fri now.", "open Monday to Friday now ."},
      // A star before a number is a service code; between numbers, times.
      {"Dial *67 first.", "dial star sixty seven first ."},
      {"It is 5 * 3 now.", "it is five times three now ."},
      {"See note * below.", "see note asterisk below ."},
      {"Under \xA7\xA7 7.1 and 7.2 now.", "under sections seven point one and seven point two now ."},
      {"Under \xA7 7.1 now.", "under section seven point one now ."},
      // A network address; a version keeps its points, a number too large its reading.
      {"Ping 10.0.4.17 now.", "ping ten dot zero dot four dot seventeen now ."},
      {"Get 4.2.1 now.", "get four point two point one now ."},
      {"Version 1.2.3.4 now.", "version one point two point three point four now ."},
      {"Install version 1.4.x or v2.x now.", "install version one point four point x or v two point x now ."},
      {"10.0.0.1 is up.", "ten dot zero dot zero dot one is up ."},
      // A port keeps its colon; a colon ending a clause stays unsaid.
      {"Use 10.0.0.5:3128 now.", "use ten dot zero dot zero dot five colon thirty one twenty eight now ."},
      {"At 10.0.0.1: it failed.", "at ten dot zero dot zero dot one , : , it failed ."},
      // A dot in an e-mail user name taken for an initial's; two letters after a dot spelled.
      {"Mail j.smith@mail.com now.", "mail j dot smith at mail dot com now ."},
      {"Mail a@x.org now.", "mail a at x dot org now ."},
      {"Mail john.mail42@mail.com now.", "mail john dot m a i l four two at mail dot com now ."},
      {"Visit example.de now.", "visit example dot d e now ."},
      {"Open notes.md now.", "open notes dot m d now ."},
      {"Visit bbc.co.uk now.", "visit bbc dot co dot u k now ."},
  });
}

// A text that no rule fits reads as it did without the rules.
TEST_F(RuleReadingsTest, TextNoRuleFitsReadsAsBefore) {
  // No expected words are written down for these texts; the test only asks that both readings be
  // equal. One has no digits at all and the other two have a plain number, which must come out the
  // same with and without the rules.
  const char *texts[] = {"The quick brown fox jumps over the lazy dog.", "It is 5 now.", "We had 21 cats."};
  // Each pass relies on the shipped rules being in use when it starts, which the last statement of
  // the pass before has to see to.
  for (const char *text : texts) {
    // This has to run before the rules are swapped, and the result is kept as a string of its own
    // for the comparison after the second reading.
    const std::string withRules = read(text);
    // A rule set made anew in each pass and left without rules. It lives only to the end of the
    // pass, so the front end must be turned away from it before then.
    aPARSFileData none;
    // Gives the set one layer, which nothing here fills, so that it has a layer but no rules from
    // this test.
    none.layers.resize(1);
    // From this call until the rules are put back, the front end works with the empty set, so
    // nothing in between may leave the loop early.
    frontEnd->lexicalAnalysis.patternRules.useData(&none);
    // The second reading happens inside this check. EXPECT_EQ records a mismatch and carries on,
    // so the rules are still put back and the remaining texts still run; ASSERT_EQ would return
    // from the test with the empty set in use. The text is added to the message because the loop
    // would otherwise not show which sentence failed.
    EXPECT_EQ(read(text), withRules) << text;
    // Puts the fixture's rules back while the empty set still exists, as it is destroyed at the
    // closing brace just below. Without this step the next pass would take its first reading
    // without the shipped rules as well, and would compare two like readings that prove nothing.
    frontEnd->lexicalAnalysis.patternRules.useData(&rules);
  }
}

}  // namespace
