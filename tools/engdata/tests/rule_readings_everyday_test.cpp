// Everyday forms of news, leaflets, timetables and shop pages read with the
// shipped pattern rules: model variants, spaced dashes, amounts in a range or
// below zero, clock times in four digits or with seconds, a trunk zero, a
// year and a month, letter units and kitchen measures, terabytes, the root
// sign, subsections in parentheses and timetable words, eras, references,
// legal text, directions, corners, listing shorthand, weekdays before hours,
// numbers' plurals after letters, dotted dates, noon in a clock range, powers
// of ten, one-letter file names, a count's scale letter, quarters, a time zone
// after a clock time, a minus after an opening parenthesis and a multiplier
// after a range; beside each kind the forms that must keep their reading.
// Texts are Latin-1, as the engine takes 8-bit text; a euro sign reaches the
// rules as " EUR ".

#include <gtest/gtest.h>

#include "rule_reading_fixture.h"

namespace {

class EverydayReadingsTest : public aRuleReadingFixture {};

TEST_F(EverydayReadingsTest, ModelsAreNoRangeOrNumeral) {
  expect({
      {"The Boeing 737-800 landed.", "the Boeing seven thirty seven eight hundred landed ."},
      {"An Airbus A320-200 waited.", "an Airbus A three twenty two hundred waited ."},
      {"She drives a BMW X5 now.", "she drives a B M W X five now ."},
      // A team's score, a round range and a ruler keep their reading.
      {"The Warriors 128-100 game.", "the Warriors one hundred twenty eight to one hundred game ."},
      {"Between 150-200 people came.", "between one hundred fifty to two hundred people came ."},
      {"King George V came.", "king George the fifth came ."},
      {"Henry VIII had wives.", "Henry the eighth had wives ."},
  });
}

TEST_F(EverydayReadingsTest, ASpacedDashIsARangeButInASum) {
  expect({
      {"Highs of 58 - 64 degrees.", "highs of fifty eight to sixty four degrees ."},
      {"Read pages 45 - 60 tonight.", "read pages forty five to sixty tonight ."},
      {"It was 1990 - 1995.", "it was nineteen ninety to nineteen ninety five ."},
      {"The event runs 9:00 - 5:00 daily.", "the event runs nine to five daily ."},
      {"Open 9:00-5:00 daily.", "open nine to five daily ."},
      {"So 5 - 3 = 2 holds.", "so five minus three equals two holds ."},
      {"It is 5 - 3 now.", "it is five minus three now ."},
      {"The score was 7 - 3 at half time.", "the score was seven to three at half time ."},
      {"It was -5 degrees.", "it was minus five degrees ."},
      {"Open 8:00-17:00 daily.", "open eight to seventeen hundred daily ."},
  });
}

TEST_F(EverydayReadingsTest, AmountsInARangeOrBelowZero) {
  expect({
      {"Kids pay EUR 10- EUR 20 there.", "kids pay ten to twenty euros there ."},
      {"It was EUR 10-20 then.", "it was ten to twenty euros then ."},
      {"Seats cost \xA3" "5-\xA3" "7.", "seats cost five to seven pounds ."},
      {"Seats cost \xA3" "5-\xA3" "7.50 each.", "seats cost five pounds to seven pounds fifty each ."},
      {"It was $5-7 each.", "it was five to seven dollars each ."},
      {"A refund of - EUR 5 was made.", "A refund of minus five euros was made ."},
      {"The balance is $-15.49 now.", "the balance is minus fifteen dollars and forty nine cents now ."},
      {"It was $-1 now.", "it was minus one dollar now ."},
      {"Fee: -$15.49 today.", "fee , minus fifteen dollars and forty nine cents today ."},
      // Four digits after a minus with the sign after them; cents alone after "$-".
      {"It cost -1,000.29 EUR today.", "it cost minus one thousand euros twenty nine today ."},
      {"It cost -1000.01$ today.", "it cost minus one thousand dollars and one cent today ."},
      {"It cost -1,000 EUR today.", "it cost minus one thousand euros today ."},
      {"It cost -1000$ today.", "it cost minus one thousand dollars today ."},
      {"It cost $-0.50 today.", "it cost minus fifty cents today ."},
      {"It cost $-.01 today.", "it cost minus one cent today ."},
      // A minus after the other signs (the euro sign reaches the rules as " EUR ").
      {"It cost \xA3" "-5 today.", "it cost minus five pounds today ."},
      {"It cost \xA3" "-5.50 today.", "it cost minus five pounds fifty today ."},
      {"It cost \xA3" "-.50 today.", "it cost minus fifty pence today ."},
      {"It cost \xA5" "-300 today.", "it cost minus three hundred yen today ."},
      {"It cost EUR -3 today.", "it cost minus three euros today ."},
      {"It cost EUR -0.99 today.", "it cost minus ninety nine cents today ."},
      // A plus before an amount whose sign follows it, four digits or a long run.
      {"It cost +1000$ today.", "it cost plus one thousand dollars today ."},
      {"It cost +1000.50$ today.", "it cost plus one thousand dollars and fifty cents today ."},
      {"It cost +2,000 EUR today.", "it cost plus two thousand euros today ."},
      {"It cost +333000899 EUR today.",
       "it cost plus three hundred thirty three million eight hundred ninety nine euros today ."},
      {"The change was -1734 points.", "the change was minus one thousand seven hundred thirty four points ."},
      // A minus opening a line close to the euro sign; spaced, a bullet.
      {"Totals\n- EUR 46\nThat is all.", "totals minus forty six euros That is all ."},
      {"Totals\n-  EUR 46\nThat is all.", "totals forty six euros That is all ."},
  });
}

TEST_F(EverydayReadingsTest, ClockTimesInFourDigitsOrWithSeconds) {
  expect({
      {"Breakfast is served 0700-1000 daily.", "breakfast is served oh seven hundred to ten hundred daily ."},
      {"Office hours are 0800-1730.", "office hours are oh eight hundred to seventeen thirty ."},
      {"Lunch is 0945-1415 daily.", "lunch is oh nine forty five to fourteen fifteen daily ."},
      {"The meeting is at 14:00 GMT.", "the meeting is at fourteen hundred G M T ."},
      {"We meet at 12:00 today.", "we meet at twelve oclock today ."},
      {"The timer stopped at 9:00:01 then.", "the timer stopped at nine oclock and one second then ."},
      {"It ended at 7:00:02 am.", "it ended at seven oclock and two seconds A M ."},
      // Identifiers and years keep their reading.
      {"Call 0800-1234 now.", "call oh eight oh oh , one two three four now ."},
      {"Call 0372-1958 now.", "call oh three seven two , one nine five eight now ."},
      {"It took 1:00:01 flat.", "it took one hour one second flat ."},
  });
}

TEST_F(EverydayReadingsTest, MaskedNumbersTrunkZerosYearMonthsAndSeasons) {
  expect({
      {"Your card XXXX-XXXX-XXXX-1234 was used.", "your card ending in one two three four was used ."},
      {"Card ending in XXXX-9876 now.", "card ending in nine eight seven six now ."},
      {"The XXXX team won.", "the X X X X team won ."},
      {"Call +44 (0)20 7946 0958 now.", "call plus four four , two oh , seven nine four six , oh nine five eight now ."},
      {"Statement period: 2024-05.", "statement period , twenty twenty four , May ."},
      {"Billing month 1998-11 ends.", "billing month nineteen ninety eight , November ends ."},
      {"The 2008-09 season ended.", "the two thousand eight to oh nine season ended ."},
      {"The 2019-20 season ended.", "the twenty nineteen to twenty season ended ."},
      {"It was 2012-11 then.", "it was twenty twelve to eleven then ."},
      {"In 2024-05-03 we met.", "in May third , twenty twenty four we met ."},
  });
}

TEST_F(EverydayReadingsTest, DayFirstDatesSizesCircaAndSeconds) {
  expect({
      {"The deadline is Fri 14/06 now.", "the deadline is Friday the fourteenth of June now ."},
      {"It is 14/06/2024 today.", "it is the fourteenth of June , twenty twenty four today ."},
      {"Add 3/16 of it.", "add three sixteenths of it ."},
      {"The screen is 1920x1080 now.", "the screen is one thousand nine hundred twenty by one thousand eighty now ."},
      {"Get 1920 x 1080 now.", "get one thousand nine hundred twenty by one thousand eighty now ."},
      {"In 1920 x was big.", "in nineteen twenty x was big ."},
      {"The temple was built c. 450 BC.", "the temple was built circa four hundred fifty B C ."},
      {"See part c. 5 pages.", "see part c five pages ."},
      {"He ran it in 9.58 s flat.", "he ran it in nine point five eight seconds flat ."},
  });
}

TEST_F(EverydayReadingsTest, LetterUnitsAndKitchenMeasures) {
  expect({
      {"Inflate it to 32 psi now.", "inflate it to thirty two p s i now ."},
      {"Scan at 300 dpi please.", "scan at three hundred d p i please ."},
      {"The psi was low.", "the psi was low ."},
      {"Add \xBD tsp salt.", "add one half teaspoon salt ."},
      {"Add \xBE lb beef.", "add three quarters pound beef ."},
      {"Stir in 1\xBD tbsp oil.", "stir in one and a half tablespoons oil ."},
      {"Use 2\xBD oz butter.", "use two and a half ounces butter ."},
      {"Add \xBD cup milk.", "add one half cup milk ."},
      {"Cut 2\xBD in off.", "cut two and a half inches off ."},
  });
}

TEST_F(EverydayReadingsTest, TerabytesRootsSubsectionsAndTimetableWords) {
  expect({
      {"It has 1 TB of storage.", "it has one terabyte of storage ."},
      {"The array holds 12 TB now.", "the array holds twelve terabytes now ."},
      {"TB is a disease.", "T B is a disease ."},
      {"It is 1.5 TB now.", "it is one point five terabytes now ."},
      // The root sign reaches the rules as "sqrt", pi as "pi".
      {"So sqrt 16 is 4.", "so square root of sixteen is four ."},
      {"Take sqrt x now.", "take square root of x now ."},
      {"The area is pi r now.", "the area is pi r now ."},
      {"See Art. 8(2) now.", "see article eight two now ."},
      {"Under clause 4(2)(b) it is void.", "under clause four two b it is void ."},
      {"Rule 12(b)(6) applies.", "rule twelve b six applies ."},
      {"A 501(c)(3) group.", "A five oh one c three group ."},
      {"Call +1(555) 123-4567 now.", "call plus one , five five five , one two three , four five six seven now ."},
      {"The child(ren) play.", "the child or children , play ."},
      {"Dep. 18:30, arr. 21:15.", "departs eighteen thirty , arrives twenty one fifteen ."},
      {"She is a para.", "she is a para ."},
  });
}

TEST_F(EverydayReadingsTest, ErasReferencesAndLegalText) {
  expect({
      {"Rome burned in AD 64.", "rome burned in A D sixty four ."},
      {"He landed in 1066 AD.", "he landed in ten sixty six A D ."},
      {"By the 5th century AD it fell.", "by the fifth century A D it fell ."},
      {"See the 3rd ed. of it.", "see the third edition of it ."},
      {"Physics, 3rd Ed.", "physics , third edition ."},
      {"It was built in the 19th c. here.", "it was built in the nineteenth century here ."},
      {"Read Sec. 5 now.", "read section five now ."},
      {"SEC. 4. DEFINITIONS.", "section four . DEFINITIONS ."},
      {"Public Law 104-191 passed.", "public Law one oh four , one ninety one passed ."},
      {"Sales were up 8% y/y.", "sales were up eight percent year over year ."},
      {"Prices rose 0.4% MoM.", "prices rose zero point four percent month over month ."},
      {"Sales rose 5% YoY.", "sales rose five percent year over year ."},
      {"In Proc. ACL they won.", "in proceedings A C L they won ."},
      {"See vols. 2-4 now.", "see volumes two to four now ."},
      {"Sec. 1861(bb)(3) applies.", "section one thousand eight hundred sixty one ( b b ) three ) applies ."},
      {"Under clause (iv)(II) it ends.", "under clause ( four ) two ) it ends ."},
      {"Under item (ii)(I) it holds.", "under item ( two ) one ) it holds ."},
      {"Thank you, Dr., for coming.", "thank you , doctor , for coming ."},
      {"Good morning, Dr.", "good morning , doctor ."},
      // The commission, a size, the word "ad", mom and a street keep their reading.
      {"The SEC 10-K was filed.", "the S E C ten K was filed ."},
      {"Size L 10-12 fits.", "size L ten to twelve fits ."},
      {"Place an ad today.", "place an ad today ."},
      {"The 2nd Ed Sullivan show.", "the second Ed Sullivan show ."},
      {"She got a 2nd c grade.", "she got a second c grade ."},
      {"Call Mom now.", "call Mom now ."},
      {"Turn at Elm Dr., then stop.", "turn at Elm drive , then stop ."},
  });
}

TEST_F(EverydayReadingsTest, DirectionsCornersListingsAndWeekdayHours) {
  expect({
      // A compass point after a highway's number is a direction (the dash is no word said).
      {"Take I-90 E to Boston.", "take I - ninety East to Boston ."},
      {"Take I-64 W for ten miles.", "take I - sixty four west for ten miles ."},
      {"Follow US-1 N to the bridge.", "follow U S - one North to the bridge ."},
      {"Take Rte. 9 S to the shore.", "take route nine South to the shore ."},
      // Two compass points before a part of a place; a state's code keeps its reading.
      {"Meet at the NE corner.", "meet at the Northeast corner ."},
      {"It is in the NW quadrant.", "it is in the Northwest quadrant ."},
      {"Omaha, NE 68102 now.", "omaha , Nebraska six eight one zero two now ."},
      // Bedrooms and baths, a term joined by a dash, feet by feet.
      {"Nice 2bd/1ba near the park.", "nice two bedroom , one bath near the park ."},
      {"A 2 BR/1 BA unit.", "A two bedroom , one bath unit ."},
      {"It has 3 bd and 2 ba.", "it has three bedrooms and two baths ."},
      {"A 2 bd unit is open.", "A two bedroom unit is open ."},
      {"It has 1 ba now.", "it has one bath now ."},
      {"Sign a 6-mo lease.", "sign a six month lease ."},
      {"A 1-yr warranty.", "A one year warranty ."},
      {"It took 6 mo now.", "it took six months now ."},
      {"The room is 10' x 12'.", "the room is ten feet by twelve feet ."},
      // Short weekdays before hours, joined, or opening a line; the verb and the star stay.
      {"Open Sat 9-1 and Sun 2-5pm.", "open Saturday nine to one and Sunday two to five P M ."},
      {"Open Sat/Sun only.", "open Saturday , Sunday only ."},
      {"Open Mon/Wed/Fri now.", "open Monday , Wednesday , Friday now ."},
      {"Closed Sat and Sun.", "closed Saturday and Sunday ."},
      {"Sun 12-4pm.", "Sunday twelve to four P M ."},
      {"Hours: Sat: 9-1, Sun: 12-4.", "hours , Saturday , nine to one , Sunday , twelve to four ."},
      {"Sat: closed.", "Saturday , closed ."},
      {"We sat in the sun.", "we sat in the sun ."},
      {"Sat 5 hours in traffic.", "sat five hours in traffic ."},
  });
}

TEST_F(EverydayReadingsTest, WrittenFormsOfDevicesDatesAndFiles) {
  expect({
      {"I have many MP3s.", "I have many M P threes ."},
      {"Two B-52s flew over.", "two B - fifty twos flew over ."},
      {"It is due 12.25.2024 now.", "it is due December twenty fifth , twenty twenty four now ."},
      {"It is due 2024.12.25 now.", "it is due December twenty fifth , twenty twenty four now ."},
      {"Open noon-2pm daily.", "open noon to two P M daily ."},
      {"Open 9am-midnight daily.", "open nine A M to midnight daily ."},
      {"Set it to 1e-6 now.", "set it to one e minus six now ."},
      {"Edit a.txt now.", "edit a dot txt now ."},
      {"Go to example.com:8080 now.", "go to example dot com colon eighty eighty now ."},
      {"Open 9:30am-noon daily.", "open nine thirty A M to noon daily ."},
      // Seconds after a word, a day-first date, a lone "e" and initials keep their reading.
      {"Wait 5s and retry.", "wait five seconds and retry ."},
      {"A 4s delay.", "A four seconds delay ."},
      {"It is due 25.12.2024 now.", "it is due the twenty fifth of December , twenty twenty four now ."},
      {"Meet at noon today.", "meet at noon today ."},
      {"It was 3.5 then.", "it was three point five then ."},
      {"Ask J. Smith now.", "ask J Smith now ."},
  });
}

TEST_F(EverydayReadingsTest, CountScalesQuartersAndZonesAfterAClockTime) {
  expect({
      {"The post got 12k likes today.", "the post got twelve thousand likes today ."},
      {"The car has 100K miles on it.", "the car has one hundred thousand miles on it ."},
      {"The model has 7B parameters.", "the model has seven billion parameters ."},
      {"It has 1.5bn users.", "it has one point five billion users ."},
      {"Over 2B people use it.", "over two billion people use it ."},
      // Before other words the letters stay: a race, a seat, a pencil.
      {"We ran a 5K race.", "we ran a five K race ."},
      {"Seat 14B was empty.", "seat fourteen B was empty ."},
      {"Suite 12B is open.", "suite twelve B is open ."},
      {"Results for Q1-Q3 were flat.", "results for Q one to Q three were flat ."},
      {"Q3-Q4 2023 sales rose.", "Q three to Q four twenty twenty three sales rose ."},
      {"In Q4 2022 prices fell.", "in Q four twenty twenty two prices fell ."},
      {"Pages 1-3 are torn.", "pages one to three are torn ."},
      {"The call is at 3 pm EST today.", "the call is at three P M E S T today ."},
      {"It starts at 9:30 EST.", "it starts at nine thirty E S T ."},
  });
}

TEST_F(EverydayReadingsTest, AMinusOpeningAParenthesisAndAMultiplierAfterARange) {
  expect({
      {"She shot 68 (-4) today.", "she shot sixty eight ( minus four ) today ."},
      {"It closed at 7,420 (-0.6%).", "it closed at seven thousand four hundred twenty ( minus zero point six percent ."},
      {"His net was (-$12.50) then.", "his net was ( minus twelve dollars and fifty cents ) then ."},
      {"Pages (1-3) are torn.", "pages ( one to three ) are torn ."},
      // A multiplier after a range, beside one alone and a size.
      {"Apply 2-3x daily.", "apply two to three times daily ."},
      {"Apply 3x daily.", "apply three times daily ."},
      {"Cut 2x4 boards.", "cut two by four boards ."},
  });
}

}  // namespace

namespace {

TEST_F(EverydayReadingsTest, TimetableReferenceCvMatchAndMenuShorthand) {
  expect({
      // "dep" and "arr" before a clock time, after a colon or in capitals; four digits a day's clock.
      {"Leeds dep 06:12 platform 4.", "leeds departs six twelve platform four ."},
      {"Dep 07:15, arr 09:02.", "departs seven fifteen , arrives nine oh two ."},
      {"Train 2: dep: 18:40 (arr 20:05).", "train two , : , departs , eighteen forty ( arrives twenty oh five ."},
      {"DEP 14:10 ARR 16:45", "departs fourteen ten arrives sixteen forty five ."},
      {"Bristol dep 0845.", "bristol departs oh eight forty five ."},
      {"Seats req'd, payment rec'd.", "seats required , payment received ."},
      // "s." before a section's number, close or spaced, opening a sentence or in parentheses.
      {"Under s. 21 of the Act, it is void.", "under section twenty one of the Act , it is void ."},
      {"See s.21(3) now.", "see section twenty one three now ."},
      {"S. 12 applies (see s. 4).", "section twelve applies ( see section four ."},
      // Seconds after a number, initials and a compass letter keep their reading.
      {"Wait 5 s. 12 more.", "wait five seconds twelve more ."},
      {"Smith, 512 U.S. 218 (1994).", "smith , five hundred twelve U S two hundred eighteen ( nineteen ninety four ."},
      {"Take S. 5th Street north.", "take S fifth Street north ."},
      // "No" before a colon and a number or a code; the answer keeps its word.
      {"Invoice No: 4471", "invoice number , four thousand four hundred seventy one ."},
      {"Case No: A2 is closed.", "case number , A two is closed ."},
      {"Ref No: INV-3391 is paid.", "ref number , I N V - thirty three ninety one is paid ."},
      {"No: not today.", "no , not today ."},
      // "Att" before a crowd's number.
      {"Att: 18,412.", "attendance , eighteen thousand four hundred twelve ."},
      {"Leeds 2 York 1 (Att 9,150)", "leeds two York one ( attendance nine thousand one hundred fifty ."},
      // "Assoc." before a rank; a firm's associates stay.
      {"Assoc. Prof. Jane Hill spoke.", "associate professor Jane Hill spoke ."},
      {"Jane Hill, Assoc. Prof., Leeds", "Jane Hill , associate professor , Leeds ."},
      {"We met Assoc Prof Li.", "we met associate professor Li ."},
      {"Smith & Assoc. won.", "smith and associates won ."},
      // "PI" as the investigator's letters (the constant's word is the kit's: ShortFormsInTheKitTest).
      {"PI: Dr. Ann Lee", "P I , doctor Ann Lee ."},
      {"Mary Hill (PI) won it.", "Mary Hill ( P I ) won it ."},
      // A key's capital opening a line before its word; a numeral elsewhere stays one.
      {"(V) vegetarian", "V , : , vegetarian ."},
      {"(N) nuts", "N , : , nuts ."},
      {"(GF) gluten free", "G F , : , gluten free ."},
      {"(V) the court shall act.", "five , : , the court shall act ."},
      {"Read Chapter (V) first.", "read Chapter ( five ) first ."},
      {"See Part (X) below.", "see Part ( ten ) below ."},
      // A spaced vertical bar between fields is a pause.
      {"Ann Lee | Assoc. Prof. | Leeds", "Ann Lee , associate professor , Leeds ."},
      {"Hull: arr 10:20 | dep 10:25", "hull , arrives ten twenty , departs ten twenty five ."},
  });
}

TEST_F(EverydayReadingsTest, AttentionRanksSectionsAndTimetableHeads) {
  expect({
      // "Att" with a colon and "Attn" before a name or a department; a crowd's number stays attendance.
      {"Att: John Smith", "attention , John Smith ."},
      {"Send it to Acme, Attn: Mary Hill.", "send it to Acme , attention , Mary Hill ."},
      {"(Attn: Sales) Price list", "( attention , Sales ) Price list ."},
      {"To: Leeds Council | Att: Planning", "to , Leeds Council , attention , Planning ."},
      {"ATT: Mr. Brown", "attention , mister Brown ."},
      {"Attn Dr. Lee, Room 4", "attention doctor Lee , Room four ."},
      {"Att: 9,150 today", "attendance , nine thousand one hundred fifty today ."},
      {"Att the door.", "att the door ."},
      // An abbreviated rank before a rank or a title; a name before another word keeps its reading.
      {"Asst. Prof. Mark Bell spoke.", "assistant professor Mark Bell spoke ."},
      {"Jo Cole, Asst. Prof., York", "Jo Cole , assistant professor , York ."},
      {"Post: Asst. Dir. of Finance", "post , assistant director of Finance ."},
      {"Assoc. Dir. Kim Park", "associate director Kim Park ."},
      {"Adj. Prof. Ruth Ames", "adjunct professor Ruth Ames ."},
      {"(Vis. Prof., Oxford)", "( visiting professor , Oxford ."},
      {"Em. Prof. Alan Roe", "emeritus professor Alan Roe ."},
      {"Prof. Emer. of Physics", "professor emeritus of Physics ."},
      {"Asst. Coach | Tim Ward", "assistant Coach , Tim Ward ."},
      {"I saw Em. Then we left.", "I saw Em . then we left ."},
      // Sections and rules by number, a range or a pair; the initial and the rural route keep theirs.
      {"ss. 21-23 apply.", "sections twenty one to twenty three apply ."},
      {"Under ss. 4 and 5 of the Act", "under sections four and five of the Act ."},
      {"Under r. 7 of the Rules", "under rule seven of the Rules ."},
      {"See rr. 3-4 of the Rules.", "see rules three to four of the Rules ."},
      {"rr. 5 and 6 apply", "rules five and six apply ."},
      {"See rr. 3.1-3.4 now.", "see rules three point one to three point four now ."},
      {"J. R. Smith wrote it.", "J R Smith wrote it ."},
      {"RR 2, Box 10", "rural route two , Box ten ."},
      // "dep" and "arr" as column heads, in a row of fields and joined before a time.
      {"dep arr platform", "departs arrives platform ."},
      {"Station | dep | arr", "station , departs , arrives ."},
      {"arr/dep 10:20", "arrives and departs ten twenty ."},
      {"arr./dep. 12:30", "arrives and departs twelve thirty ."},
  });
}

}  // namespace
