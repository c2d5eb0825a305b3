// Every member of more classes the rules take as context (scale words,
// articles and the words no noun is, letters of algebra, dimensions, ordinal
// endings, the leads of a law's number, time zones, the words no plural is,
// knots, shares, rooms, Roman letters), each read in a text of its own in
// which its class decides the reading. Texts are Latin-1.

#include <gtest/gtest.h>

#include <string>
#include <tuple>
#include <utility>
#include <vector>

#include "rule_members_fixture.h"

namespace {

class RuleAlternativeMembersTest : public aRuleMembersFixture {};

// A scale word after an amount in a currency's code, and the article and the
// word after a scaled amount that make it a noun's or not ("a $5m deal" five
// million dollar deal, "a $5m for" dollars).
TEST_F(RuleAlternativeMembersTest, EachScaleArticleAndWordNoNounIs) {
  expectMembers("scale", Themselves({"hundred", "thousand", "million", "billion", "trillion", "zillion", "jillion",
                                     "gazillion", "bazillion"}),
                "It cost USD 5 % now.", "it cost five % dollars now .", false);
  expectMembers("article", Themselves({"a", "an", "the"}), "It is % $5m deal now.",
                "it is % five million dollar deal now .", false);
  expectMembers("not_noun",
                Themselves({"of", "to", "for", "in", "on", "at", "and", "or", "from", "per", "is", "was", "be", "by",
                            "with", "a", "an", "the", "than", "more", "less", "each"}),
                "It is a $5m % now.", "it is a five million dollars % now .", false);
}

// The letters of algebra before a power ("3x\xb2" three x squared, "5 m^2"
// five square meters).
TEST_F(RuleAlternativeMembersTest, EachLetterOfAlgebra) {
  expectMembers("math_variable", Themselves({"a", "b", "c", "n", "x", "y", "z"}), "Take 3%\xb2 now.",
                "take three % squared now .", false);
}

// The dimensions after inches, and the endings of an ordinal.
TEST_F(RuleAlternativeMembersTest, EachDimensionAndOrdinalEnding) {
  expectMembers("dimension", Themselves({"long", "wide", "tall", "thick", "deep", "high", "across", "thin"}),
                "It is 5\" % now.", "it is five inches % now .", false);
  expectMembers("ordinal_ending", {{"st", "On Monday 1st May now.", "on Monday the first of May now ."},
                                   {"nd", "On Monday 2nd May now.", "on Monday the second of May now ."},
                                   {"rd", "On Monday 3rd May now.", "on Monday the third of May now ."},
                                   {"th", "On Monday 4th May now.", "on Monday the fourth of May now ."},
                                   {"saint", "Paid on the 1st. Then go.", "paid on the first . then go ."}});
}

// The leads of a public law's number, and the time zones after a clock time.
TEST_F(RuleAlternativeMembersTest, EachLeadOfALawAndTimeZone) {
  expectMembers("law_lead", {{"Law", "Under Law 111-148 now.", "under Law one eleven , one forty eight now ."},
                             {"Pub", "See Pub. L. 111-148 now.", "see public law one eleven , one forty eight now ."},
                             {"P", "See P.L. 111-148 now.", "see public law one eleven , one forty eight now ."},
                             {"L", "See L 111-148 now.", "see law one eleven , one forty eight now ."}});
  std::vector<aMemberRow> zones;
  for (const char *zone : {"EST", "EDT", "CST", "CDT", "MST", "MDT", "PST", "PDT", "ET", "CT", "MT", "PT", "est", "edt", "cst", "cdt",
                           "mst", "mdt", "pst", "pdt"}) {
    std::string spelled;
    for (const char *letter = zone; *letter != '\0'; ++letter) spelled += std::string(" ") + *letter;
    zones.push_back({zone, std::string("At 3:30 ") + zone + " now.", "at three thirty" + spelled + " now ."});
  }
  expectMembers("zone_letters", zones);
}

// The words ending in s after a year that are no plural ("1999 was" a year,
// "1999 cars" a count).
TEST_F(RuleAlternativeMembersTest, EachWordNoPluralIs) {
  expectMembers("not_plural",
                Themselves({"is", "was", "has", "as", "us", "its", "this", "his", "does", "goes", "always", "less",
                            "unless", "thus", "yes", "plus", "across", "perhaps", "whereas", "besides", "towards",
                            "afterwards", "ones"}),
                "Then 1999 % now.", "then nineteen ninety nine % now .", false);
}

// Knots in a weather report, the nouns of a share ("a 50-50 split"), rooms
// after a number, and the Roman letters after a word that numbers.
TEST_F(RuleAlternativeMembersTest, EachKnotShareRoomAndRomanLetter) {
  expectMembers("knot_unit", {{"kt", "A 48-kt gust now.", "A forty eight knot gust now ."},
                              {"kts", "The wind was at 20 kts then.", "the wind was at twenty knots then ."}});
  expectMembers("share_noun", Themselves({"split", "splits", "chance", "chances"}), "It was a 60-40 % now.",
                "it was a sixty forty % now .", false);
  expectMembers("room_one", {{"bd", "bedroom"}, {"br", "bedroom"}, {"bdr", "bedroom"}, {"bdrm", "bedroom"},
                             {"ba", "bath"}, {"bth", "bath"}},
                "It has 1 % now.", "it has one % now .", false);
  expectMembers("roman_letter", {{"V", "five"}, {"X", "ten"}}, "See Act % now.", "see Act % now .");
}

// The scale letters after an amount of dollars, pounds, euros and yen ("$5k"
// five thousand dollars; "M" may have been taken for meters before).
TEST_F(RuleAlternativeMembersTest, EachScaleLetterOfACurrency) {
  const std::pair<const char *, const char *> letters[] = {{"k", "thousand"}, {"m", "million"}, {"mn", "million"},
                                                           {"meters", "million"}, {"b", "billion"}, {"bn", "billion"},
                                                           {"t", "trillion"}, {"tn", "trillion"}};
  for (const auto &[scale, sign, code, noun] :
       {std::tuple{"dollar_scale", "$", "", "dollars"}, std::tuple{"pound_scale", "\xa3", "", "pounds"},
        std::tuple{"euro_scale", "", "EUR ", "euros"}, std::tuple{"yen_scale", "\xa5", "", "yen"}}) {
    std::vector<aMemberRow> rows;
    for (const auto &[letter, said] : letters)
      rows.push_back({letter, std::string("It cost ") + code + sign + "5" + (letter == std::string("meters") ? "M" : letter) + " now.",
                      std::string("it cost five ") + said + " " + noun + " now ."});
    expectMembers(scale, rows);
  }
}

// The measures after a fraction's sign ("\xbd tsp" one half teaspoon, "1\xbd
// tsp" teaspoons), the words after "in" that keep it a word ("2\xbd in the
// box"), and the plural measures after a count over a total that keep it a
// fraction ("He got 3/5 cups" three fifths, not three out of five).
TEST_F(RuleAlternativeMembersTest, EachMeasureOfAFraction) {
  expectMembers("measure_one", {{"tsp", "teaspoon"}, {"tbsp", "tablespoon"}, {"tbs", "tablespoon"}, {"oz", "ounce"},
                                {"lb", "pound"}},
                "Add \xbd % now.", "add one half % now .", false);
  expectMembers("measure_more", {{"tsp", "teaspoons"}, {"tbsp", "tablespoons"}, {"tbs", "tablespoons"},
                                 {"oz", "ounces"}, {"lb", "pounds"}, {"lbs", "pounds"}},
                "Add 1\xbd % now.", "add one and a half % now .", false);
  expectMembers("inch_not_after",
                Themselves({"a", "an", "the", "his", "her", "its", "their", "my", "our", "your", "this", "that",
                            "these", "those", "each", "every"}),
                "Put 2\xbd in % box now.", "put two and a half in % box now .", false);
  expectMembers("measure_plural",
                Themselves({"cups", "teaspoons", "tablespoons", "inches", "feet", "miles", "pounds", "ounces", "hours",
                            "minutes", "seconds", "days", "weeks", "months", "years", "gallons", "liters", "litres",
                            "grams", "acres", "yards", "meters"}),
                "He got 3/5 % now.", "he got three fifths % now .", false);
}

// The plural nouns without an s after a four-digit number that make it a
// count, the words before a version's numbers, the letters of a section, a
// quarter or a half year, and the months March and May before a day.
TEST_F(RuleAlternativeMembersTest, EachPluralNounVersionLeadAndPeriodLetter) {
  expectMembers("plural_noun",
                Themselves({"people", "children", "men", "women", "feet", "teeth", "mice", "geese", "cattle", "police",
                            "data"}),
                "Then 1999 % came.", "then one thousand nine hundred ninety nine % came .", false);
  expectMembers("version_lead", {{"v", "v"}, {"version", "version"}, {"ver", "ver"}, {"build", "build"},
                                 {"release", "release"}, {"firmware", "firmware"}, {"update", "update"}},
                "The % 2.10.4 now.", "the % two point ten point four now .", false);
  expectMembers("section_letter", {{"s", "See s. 21 now.", "see section twenty one now ."},
                                   {"S", "See S. 21 now.", "see section twenty one now ."}});
  expectMembers("period_letter", {{"q", "Q"}, {"h", "H"}}, "In %3-%4 2024 now.",
                "in % three to % four twenty twenty four now .");
  expectMembers("month_word", {{"march", "March"}, {"may", "May"}, {"mar", "March"}}, "On % 4, 2026 now.",
                "on % fourth , twenty twenty six now .");
}

// What a number of karats is of, and the words of a wind between its point
// and its speed.
TEST_F(RuleAlternativeMembersTest, EachKaratNounAndWordOfAWind) {
  expectMembers("karat_noun", Themselves({"gold", "white", "yellow", "rose", "solid"}), "It is 18k % now.",
                "it is eighteen karat % now .", false);
  expectMembers("wind_word", Themselves({"wind", "winds"}), "The forecast: SW % 20 now.",
                "the forecast , Southwest % twenty now .", false);
}

// The words before a four-digit number that make it a year ("in 1999 cars"
// nineteen ninety-nine, not a count of cars).
TEST_F(RuleAlternativeMembersTest, EachWordBeforeAYear) {
  expectMembers("year_lead",
                {{"in", "in"}, {"since", "since"}, {"by", "by"}, {"from", "from"}, {"until", "until"},
                 {"till", "till"}, {"of", "of"}, {"before", "before"}, {"after", "after"}, {"during", "during"},
                 {"the", "the"}, {"circa", "circa"}, {"c", "c"}, {"ca", "ca"}, {"fall", "fall"}, {"spring", "spring"},
                 {"summer", "summer"}, {"winter", "winter"}, {"early", "early"}, {"late", "late"}, {"mid", "mid"},
                 {"year", "year"}},
                "Then % 1999 cars came.", "then % nineteen ninety nine cars came .", false);
}

// The toll-free codes before a word of letters, the time zones before an
// offset, the words of texting before a short code, the verbs before a
// difference, and the words of a route before its number.
TEST_F(RuleAlternativeMembersTest, EachCodeZoneAndLeadOfANumber) {
  std::vector<aMemberRow> codes;
  for (const char *code : {"833", "844", "855", "866", "877", "888"}) {
    const std::string digit[] = {"", "", "", "three", "four", "five", "six", "seven", "eight"};
    codes.push_back({code, std::string("Call ") + code + "-FLOWERS now.",
                     "call eight " + digit[code[1] - '0'] + " " + digit[code[1] - '0'] + " FLOWERS now ."});
  }
  expectMembers("toll_free", codes);
  expectMembers("time_zone", {{"gmt", "At GMT-5 now.", "at G M T minus five now ."},
                              {"utc", "At UTC-5 now.", "at U T C minus five now ."}});
  expectMembers("text_verb", Themselves({"text", "texting", "txt", "sms"}),
                "Then % 80808 now.", "then % eight oh eight oh eight now .", false);
  expectMembers("sum_lead", Themselves({"is", "was", "are", "were", "be", "equals"}), "The total % 10 - 5 now.",
                "the total % ten minus five now .", false);
  expectMembers("route_word", Themselves({"flight", "train"}), "Take % 2490 now.",
                "take % twenty four ninety now .", false);
}

// The lengths after a slash and before a power ("kg/m3" per cubic meter),
// the rates over a period ("y/y" year over year), noon and midnight before a
// dash, the hosts spelled after "@", the sections' and attendance's short
// forms, and the scale letters of an amount before a noun ("a $5k deal" five
// thousand dollar deal).
TEST_F(RuleAlternativeMembersTest, EachLengthOfAPowerRateAndShortForm) {
  expectMembers("power_length", {{"km", "kilometer"}, {"m", "meter"}, {"cm", "centimeter"}, {"mm", "millimeter"},
                                 {"ft", "foot"}, {"in", "inch"}, {"mi", "mile"}, {"yd", "yard"}},
                "It is 5 kg/%3 now.", "it is five kilograms per cubic % now .", false);
  std::vector<aMemberRow> rates;
  for (const auto &[letter, said] : aMemberTable{{"y", "year"}, {"Y", "year"}, {"q", "quarter"}, {"Q", "quarter"}})
    rates.push_back({letter, "Up 5% " + letter + "/" + letter + " now.", "up five percent " + said + " over " + said + " now ."});
  expectMembers("rate_period", rates);
  expectMembers("noon_word", Themselves({"noon", "midnight"}), "Open %-5 now.", "open % to five now .", false);
  std::vector<aMemberRow> hosts;
  for (const char *host : {"aol", "msn", "cnn", "bbc", "nbc", "cbs"})
    hosts.push_back({host, std::string("Mail bob@") + host + " now.",
                     std::string("mail bob at ") + host[0] + " " + host[1] + " " + host[2] + " now ."});
  expectMembers("letter_host", hosts);
  expectMembers("sections_short", {{"ss", "See ss. 4-6 now.", "see sections four to six now ."},
                                   {"Ss", "See Ss. 4 now.", "see sections four now ."}});
  expectMembers("attendance_short", {{"Att", "Att"}, {"att", "att"}, {"ATT", "ATT"}}, "The game, % 4500 now.",
                "the game , attendance forty five hundred now .", false);
  const std::pair<const char *, const char *> letters[] = {{"k", "thousand"}, {"m", "million"}, {"mn", "million"},
                                                           {"meters", "million"}, {"b", "billion"}, {"bn", "billion"},
                                                           {"t", "trillion"}, {"tn", "trillion"}};
  for (const auto &[scale, sign, noun] : {std::tuple{"dollar_scale_before_noun", "$", "dollar"},
                                          std::tuple{"pound_scale_before_noun", "\xa3", "pound"}}) {
    std::vector<aMemberRow> rows;
    for (const auto &[letter, said] : letters)
      rows.push_back({letter, std::string("It is a ") + sign + "5" + (letter == std::string("meters") ? "M" : letter) + " deal now.",
                      std::string("it is a five ") + said + " " + noun + " deal now ."});
    expectMembers(scale, rows);
  }
}

// Karats after a number, the units before "hours" that make one unit ("a 5
// watt hours cell"), the endings of a fraction's denominator ("2/3rds"), the
// extensions of a file and the endings of a domain after a letter's dot, the
// words that end a card's number, the compass letters before a wind, the
// short forms of a century after an ordinal, and the words before a bearing.
TEST_F(RuleAlternativeMembersTest, EachUnitEndingAndWordOfAPlace) {
  expectMembers("karat_unit", {{"kt", "It is 18 kt gold now.", "it is eighteen karat gold now ."}});
  expectMembers("hour_unit_first", Themselves({"milliamp", "amp", "watt", "kilowatt", "megawatt", "gigawatt", "milliwatt"}),
                "It is a 5 % hours cell now.", "it is a five % hour cell now .", false);
  expectMembers("fraction_ending", {{"st", "Add 1/21st now.", "add one twenty first now ."},
                                    {"nd", "Add 1/22nd now.", "add one twenty second now ."},
                                    {"rd", "Add 1/3rd now.", "add one third now ."},
                                    {"th", "Add 1/4th now.", "add one fourth now ."},
                                    {"rds", "Add 2/3rds now.", "add two thirds now ."},
                                    {"ths", "Add 3/4ths now.", "add three fourths now ."}});
  expectMembers("file_extension",
                Themselves({"txt", "html", "htm", "py", "js", "ts", "css", "csv", "tsv", "pdf", "doc", "docx", "xls",
                            "xlsx", "json", "xml", "yaml", "yml", "md", "sh", "c", "h", "cpp", "hpp", "java", "rb",
                            "go", "rs", "png", "jpg", "jpeg", "gif", "svg", "zip", "gz", "tar", "exe", "log", "ini",
                            "cfg", "conf"}),
                "Open a.% now.", "open a dot % now .", false);
  // A domain's two letters are spelled, but for "co".
  aMemberTable domains;
  for (const char *ending : {"com", "org", "net", "edu", "gov", "int", "mil", "io", "ai", "co", "app", "dev", "info",
                             "biz", "tv", "me", "uk", "us", "de", "fr", "it", "eu", "ca", "au"}) {
    const std::string word = ending;
    domains.push_back({word, word.size() == 2 && word != "co" ? word.substr(0, 1) + " " + word.substr(1) : word});
  }
  expectMembers("domain_ending", domains, "Go to x.% now.", "go to x dot % now .", false);
  expectMembers("ending_word", Themselves({"ending", "ends"}), "The card % in 4417 now.",
                "the card % in four four one seven now .", false);
  expectMembers("compass_one", {{"N", "North"}, {"S", "South"}, {"E", "East"}, {"W", "West"}},
                "The forecast: % winds 20 now.", "the forecast , % winds twenty now .", false);
  expectMembers("century_short", {{"c", "The 5th c. now.", "the fifth century now ."},
                                  {"cent", "The 5th cent. now.", "the fifth century now ."}});
  expectMembers("bearing_word", Themselves({"wind", "heading"}), "The % 270 at 10 kt now.",
                "the % two seven zero at ten knots now .", false);
}

// The words after "K" that make it thousands ("50 K a year", not kelvin),
// the short terms after a dash ("12-mo" month), the verbs that ask for a sum
// ("compute 8/2" divided by), the short forms of a section, the scale words
// of rupees, rooms after a number above one, what "/" after an amount is
// paid per, and the short words of a notice, a place and a street.
TEST_F(RuleAlternativeMembersTest, EachWordOfAnAmountARoomAndANotice) {
  expectMembers("thousands_after", Themselves({"a", "an", "per", "each", "year", "month", "salary"}),
                "It pays 50 K % now.", "it pays fifty K % now .", false);
  expectMembers("term_short", {{"mo", "month"}, {"mos", "month"}, {"mth", "month"}, {"yr", "year"}, {"wk", "week"}},
                "Then a 12-% term now.", "then a twelve % term now .", false);
  expectMembers("sum_verb", Themselves({"compute", "computes", "calculate", "calculates", "evaluate", "evaluates"}),
                "Then % 8/2 now.", "then % eight divided by two now .", false);
  expectMembers("section_short", {{"Sec", "See Sec 4 now.", "see section four now ."},
                                  {"sec", "See sec 4 now.", "see section four now ."}});
  expectMembers("rupee_scale", Themselves({"thousand", "million", "billion", "lakh", "lakhs", "crore", "crores"}),
                "It cost INR 5 % now.", "it cost five % rupees now .", false);
  expectMembers("room_more", {{"bd", "bedrooms"}, {"bds", "bedrooms"}, {"br", "bedrooms"}, {"brs", "bedrooms"},
                              {"bdr", "bedrooms"}, {"bdrm", "bedrooms"}, {"bdrms", "bedrooms"}, {"ba", "baths"},
                              {"bth", "baths"}, {"bths", "baths"}},
                "It has 3 % now.", "it has three % now .", false);
  expectMembers("per_unit",
                {{"mpc", "megaparsec"}, {"bbl", "barrel"}, {"hr", "hour"}, {"hour", "hour"}, {"h", "hour"},
                 {"mo", "month"}, {"month", "month"}, {"yr", "year"}, {"year", "year"}, {"wk", "week"},
                 {"week", "week"}, {"day", "day"}, {"min", "minute"}, {"minute", "minute"}, {"kg", "kilogram"},
                 {"s", "second"}, {"sec", "second"}, {"l", "liter"}, {"ml", "milliliter"}, {"dl", "deciliter"}},
                "It is $5/% now.", "it is five dollars per % now .", false);
  expectMembers("notice_short", {{"eff", "effective"}, {"btwn", "between"}}, "Open % 5 May now.",
                "open % the fifth of May now .", false);
  expectMembers("place_short", {{"sta", "station"}, {"ctr", "center"}}, "Go to Union % now.", "go to Union % now .",
                false);
  expectMembers("numbered_street_kind", {{"Ave", "Avenue"}, {"Av", "Avenue"}, {"Blvd", "Boulevard"}, {"Rd", "Road"}},
                "Go to 5th % now.", "go to fifth % now .", false);
}

// The verbs after "I" that make it the pronoun, not a ruler's first ("Charles
// I think" I, "Charles I died" the first), the words of a blood pressure
// before its numbers, and the offices after "Asst.".
TEST_F(RuleAlternativeMembersTest, EachVerbAfterIAndWordOfAnOffice) {
  expectMembers("pronoun_verb",
                Themselves({"am", "have", "will", "think", "know", "guess", "hope", "miss", "love", "want", "need",
                            "mean", "believe", "wish", "wonder", "swear", "promise", "bet", "suppose", "agree"}),
                "Then Charles I % it.", "then Charles I % it .", false);
  expectMembers("pronoun_auxiliary",
                Themselves({"can", "could", "would", "should", "shall", "must", "do", "did", "may", "might", "cannot"}),
                "Then Charles I % go.", "then Charles I % go .", false);
  expectMembers("pressure_link", Themselves({"was", "is", "of", "at"}), "Her BP % 120/80 now.",
                "her B P % one hundred twenty over eighty now .", false);
  expectMembers("office_title",
                Themselves({"manager", "coach", "head", "secretary", "treasurer", "officer", "engineer"}),
                "Then Asst. % Smith came.", "then assistant % Smith came .", false);
}

}  // namespace
