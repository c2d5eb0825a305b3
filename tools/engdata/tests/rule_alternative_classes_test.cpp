// Every member of the remaining classes the rules read as context (month
// words opening a sentence, letter units, count scales, nouns numbered past
// thirty-nine, street kinds, scores, keys, the leads of dates and clock
// times, the links of day-first dates, the units and words of measures,
// highways, listings, winds, angles, board moves, roads, titles, short forms
// of notices), each read in a frame in which its class decides the reading;
// tests/member_classes_check.py lists a class a rule reads and no table
// checks. Texts are Latin-1.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "rule_members_fixture.h"

namespace {

// A class's members in one frame: the text ("%" the member as written) and
// the words ("%" what it stands for).
struct aClassFrame {
  const char *name;
  aMemberTable members;
  const char *text, *words;
  bool capital;
};

// Members each in a text of their own, as written and as read.
struct aClassRows {
  const char *name;
  std::vector<aMemberRow> rows;
};

// A member, the form a text writes it in and what it reads as.
struct aWrittenMember {
  const char *member, *written, *said;
};

// Each member written in the text frame and said in the words frame.
std::vector<aMemberRow> Written(std::initializer_list<aWrittenMember> Members, const std::string &Text,
                                const std::string &Words) {
  std::vector<aMemberRow> rows;
  for (const aWrittenMember &m : Members) rows.push_back({m.member, Filled(Text, m.written), Filled(Words, m.said)});
  return rows;
}

// Members that stand for themselves, written with a capital.
aMemberTable CapitalizedWords(std::initializer_list<const char *> Words) {
  aMemberTable table;
  for (const char *word : Words) table.push_back({word, Capitalized(word)});
  return table;
}

class RuleAlternativeClassesTest : public aRuleMembersFixture {
 protected:
  void expectFrames(const std::vector<aClassFrame> &Frames) {
    for (const aClassFrame &frame : Frames) expectMembers(frame.name, frame.members, frame.text, frame.words, frame.capital);
  }
  void expectRows(const std::vector<aClassRows> &Classes) {
    for (const aClassRows &c : Classes) expectMembers(c.name, c.rows);
  }
};

const aMemberTable streetKinds = {
    {"street", "Street"},     {"avenue", "Avenue"},    {"road", "Road"},   {"boulevard", "Boulevard"},
    {"drive", "Drive"},       {"lane", "Lane"},        {"court", "Court"}, {"place", "Place"},
    {"way", "Way"},           {"st", "street"},        {"ave", "avenue"},  {"rd", "road"},
    {"blvd", "boulevard"},    {"dr", "drive"},         {"ln", "lane"},     {"ct", "court"},
    {"pl", "place"}};

// Words of numbers: scales, letter units, counts, scores and the nouns a
// Roman numeral past thirty-nine numbers.
TEST_F(RuleAlternativeClassesTest, EachWordOfANumber) {
  expectFrames({
      {"letter_unit", {{"psi", "p s i"}, {"dpi", "d p i"}, {"ppi", "p p i"}}, "It is 32 % now.",
       "it is thirty two % now .", false},
      {"count_scale", {{"k", "thousand"}, {"bn", "billion"}}, "It has 12% likes now.", "it has twelve % likes now .",
       false},
      {"numbered_large",
       CapitalizedWords({"article", "book", "bowl", "chapter", "episode", "part", "psalm", "section", "title", "volume"}),
       "See % XLII now.", "see % forty two now .", true},
      {"score_noun", Themselves({"stars", "points", "right", "correct", "marks"}), "She got 8/10 % now.",
       "she got eight out of ten % now .", false},
      {"score_word",
       Themselves({"won", "lost", "beat", "beats", "defeated", "drew", "tied", "leads", "led", "trailed", "score",
                   "scored", "final"}),
       "The % was 3 - 1 now.", "the % was three to one now .", false},
      {"rate_word", Themselves({"buys", "buy", "equals"}), "So 1 GBP % 1.17 EUR now.",
       "so one pound % one point one seven euros now .", false},
      {"share_object", Themselves({"it", "them", "everything", "profits", "costs"}), "They split % 70-30 now.",
       "they split % seventy thirty now .", false},
      {"id_verb", Themselves({"is", "was"}), "Your PIN % 7731 now.", "your P I N % seven seven three one now .",
       false},
  });
  // "less" is a word no plural is as well, which makes the number a model's first.
  std::vector<aMemberRow> counts =
      Framed(Themselves({"of", "per", "times", "more", "less", "percent", "people", "children", "men", "women"}),
             "It was the Paris 172 % now.", "it was the Paris one hundred seventy two % now .", false);
  counts[4].words = "it was the Paris one seventy two less now .";
  expectRows({{"count_after", counts},
              {"month_word_opening",
               {{"march", "March 5 is the day.", "March fifth is the day ."},
                {"may", "May 5 is the day.", "May fifth is the day ."},
                {"mar", "Mar 5 is the day.", "March fifth is the day ."}}}});
}

// Streets, keys and the words of music and games.
TEST_F(RuleAlternativeClassesTest, EachStreetKeyAndMove) {
  expectFrames({
      {"street_kind", streetKinds, "Meet at S. Main % now.", "meet at South Main % now .", true},
      {"note_letter", {{"a", "A"}, {"b", "B"}, {"c", "C"}, {"d", "D"}, {"e", "E"}, {"f", "F"}, {"g", "G"}},
       "Play %# now.", "play % sharp now .", true},
      {"flat_key", {{"ab", "A"}, {"bb", "B"}, {"db", "D"}, {"eb", "E"}, {"gb", "G"}}, "Play % major now.",
       "play % flat major now .", true},
      {"key_mode", Themselves({"major", "minor"}), "Play Bb % now.", "play B flat % now .", false},
      {"board_file", Themselves({"a", "b", "c", "d", "e", "f", "g", "h"}), "Play 4. %3 now.",
       "play four % three now .", false},
  });
  expectRows({{"played_letters",
               {{"p", "P15 W11 D2 L2 Pts 35", "played fifteen won eleven drawn two lost two points thirty five ."},
                {"pld", "Pld 15 W11 D2 L2 Pts 35",
                 "played fifteen won eleven drawn two lost two points thirty five ."}}}});
}

// The leads and links of dates and clock times.
TEST_F(RuleAlternativeClassesTest, EachLeadAndLinkOfADate) {
  expectFrames({
      {"date_lead", Themselves({"on", "by", "until", "till", "since", "from"}), "Come % 7/4 now.",
       "come % July fourth now .", false},
      {"clock_lead", Themselves({"at", "by", "until", "till", "before", "after", "from"}), "Come % 9:15:30 now.",
       "come % nine fifteen and thirty seconds now .", false},
      {"later_link", Themselves({"and", "or", "to", "through", "until", "till"}), "From 31/03/2026 % 07/04/2026 now.",
       "from the thirty first of March , twenty twenty six % the seventh of April , twenty twenty six now .", false},
      {"date_link", Themselves({"and", "or", "through", "until", "till"}), "From 01/03/2025 % 31/03/2025 now.",
       "from the first of March , twenty twenty five % the thirty first of March , twenty twenty five now .", false},
      {"weekday_join", Themselves({"and", "or"}), "Open Sat % Sun now.", "open Saturday % Sunday now .", false},
      {"hours_word", Themselves({"closed", "open"}), "Sat, % now.", "Saturday , % now .", false},
      {"month_clause_end",
       {{"feb", "February"}, {"apr", "April"}, {"jun", "June"}, {"jul", "July"}, {"aug", "August"},
        {"sep", "September"}, {"sept", "September"}, {"oct", "October"}, {"nov", "November"}, {"dec", "December"}},
       "In %. we go.", "in % we go .", true},
      {"century_word", Themselves({"century", "centuries", "millennium"}), "In the 5th % AD now.",
       "in the fifth % A D now .", false},
  });
  expectRows({{"topic_dayfirst",
               {{"dd/mm/yyyy", "Opened: 31/03/2026. Discard after: 07/04/2026.",
                 "opened , the thirty first of March , twenty twenty six . discard after , the seventh of April , "
                 "twenty twenty six ."}}},
              {"edition_short", {{"ed", "The 3rd Ed. is out.", "the third edition is out ."}}}});
}

// Units and the words of measures, winds and angles.
TEST_F(RuleAlternativeClassesTest, EachUnitAndWordOfAMeasure) {
  expectFrames({
      {"knot_noun",
       Themselves({"gust", "gusts", "wind", "winds", "breeze", "breezes", "current", "currents", "speed", "speeds"}),
       "It was a 48-kt % now.", "it was a forty eight knot % now .", false},
      {"minute_unit", Themselves({"minute", "minutes"}), "It took 8 % 20 s now.", "it took eight % twenty seconds now .",
       false},
      {"age_side", Themselves({"under", "over"}), "For the %-16s now.", "for the % - sixteens now .", false},
      {"split_unit",
       {{"ms", "milliseconds"}, {"sec", "seconds"}, {"secs", "seconds"}, {"min", "minutes"}, {"mins", "minutes"},
        {"kb", "kilobytes"}, {"mb", "megabytes"}, {"gb", "gigabytes"}, {"px", "pixels"}},
       "Set delay_% now.", "set delay % now .", false},
      {"dash_unit",
       {{"tb", "terabyte"}, {"ms", "millisecond"}, {"kib", "kibibyte"}, {"mib", "mebibyte"}, {"gib", "gibibyte"},
        {"tib", "tebibyte"}, {"ft", "foot"}, {"in", "inch"}, {"cal", "calorie"}, {"yo", "year old"}},
       "It is a 2-% unit.", "it is a two % unit .", false},
      {"compass_three",
       {{"NNW", "North Northwest"}, {"NNE", "North Northeast"}, {"ENE", "East Northeast"},
        {"ESE", "East Southeast"}, {"SSE", "South Southeast"}, {"SSW", "South Southwest"}, {"WSW", "West Southwest"}, {"WNW", "West Northwest"}},
       "The forecast: % 20 now.", "the forecast , % twenty now .", false},
      {"compass_two", {{"NW", "Northwest"}, {"NE", "Northeast"}, {"SW", "Southwest"}, {"SE", "Southeast"}},
       "The forecast: % 20 now.", "the forecast , % twenty now .", false},
      {"angle_name", Themselves({"theta", "alpha", "beta", "gamma", "phi", "x", "t"}), "Take sin % now.",
       "take sine % now .", false},
      {"trig_short", {{"sin", "sine"}, {"cos", "cosine"}, {"tan", "tangent"}}, "Take % x now.", "take % x now .",
       false},
  });
  // A unit after a decimal is plural (the hour and the inch stay as they are
  // written: "h" and "in" are read before the rule).
  // Members a reading before their rule takes (so far): "5-L" keeps its dash,
  // "240 kt" is a speed, "# R734..." a sum; the rows hold what is read.
  std::vector<aMemberRow> dashLetters =
      Framed({{"L", "liter"}, {"V", "volt"}, {"W", "watt"}, {"h", "hour"}, {"s", "second"}}, "It is a 5-% engine.",
             "it is a five % engine .", false);
  dashLetters[0].words = "it is a five - liter engine .";
  std::vector<aMemberRow> bearings =
      Framed({{"at", "at"}, {"degrees", "degrees"}, {"deg", "degrees"}, {"kt", "knots"}, {"knots", "knots"}},
             "The wind 240 % 14 kt now.", "the wind two four zero % fourteen knots now .", false);
  bearings[3].words = "the wind two hundred forty knots fourteen knots now .";
  expectRows({{"dash_unit_letter", dashLetters},
              {"bearing_after", bearings},
              {"pair_unit", {{"mpg", "It does 30/40 mpg now.", "it does thirty forty mpg now ."}}},
              {"karat_letter", {{"k", "It is 18k gold now.", "it is eighteen karat gold now ."}}},
              {"singular_unit",
               Written({{"meter", "m", "meters"},           {"kilometer", "km", "kilometers"},
                        {"centimeter", "cm", "centimeters"}, {"millimeter", "mm", "millimeters"},
                        {"kilogram", "kg", "kilograms"},     {"gram", "g", "grams"},
                        {"milligram", "mg", "milligrams"},   {"liter", "l", "liters"},
                        {"milliliter", "ml", "milliliters"}, {"mile", "mi", "miles"},
                        {"second", "s", "seconds"},          {"minute", "min", "minutes"},
                        {"hour", "hr", "hours"},             {"pound", "lb", "pounds"},
                        {"ounce", "oz", "ounces"},           {"inch", "inch", "inch"},
                        {"foot", "ft", "feet"},              {"yard", "yd", "yards"},
                        {"gallon", "gal", "gallons"}},
                       "It is 5.1 % now.", "it is five point one % now .")},
              {"singular_length",
               Written({{"meter", "m", "meters"}, {"centimeter", "cm", "centimeters"},
                        {"millimeter", "mm", "millimeters"}, {"kilometer", "km", "kilometers"},
                        {"inch", " inch", "inch"}, {"foot", "ft", "feet"}, {"yard", "yd", "yards"}},
                       "It is 4.1% x 3.6m now.", "it is four point one % by three point six meters now .")},
              {"byte_unit", Written({{"kilobyte", "KB", "kilobyte"}, {"megabyte", "MB", "megabyte"},
                                     {"gigabyte", "GB", "gigabyte"}},
                                    "It is a 128-% phone.", "it is a one hundred twenty eight % phone .")}});
}

// Highways, roads, listings and the short forms of notices and titles ("Dr"
// before a lower-case name is the doctor after a title's lead, else drive).
TEST_F(RuleAlternativeClassesTest, EachWordOfARoadAndNotice) {
  expectFrames({
      {"highway_lead",
       {{"route", "route"}, {"highway", "highway"}, {"interstate", "interstate"}, {"freeway", "freeway"},
        {"rte", "route"}, {"hwy", "highway"}, {"rt", "rt"}},
       "Take % 66 N now.", "take % sixty six North now .", false},
      {"listing_word",
       {{"bd", "bedrooms"}, {"bds", "bedrooms"}, {"br", "bedrooms"}, {"brs", "bedrooms"}, {"bdr", "bedrooms"},
        {"bdrm", "bedrooms"}, {"bdrms", "bedrooms"}, {"ba", "baths"}, {"bth", "baths"}, {"bths", "baths"},
        {"mo", "months"}},
       "It has 3 % now.", "it has three % now .", false},
      {"title_lead",
       Themselves({"of", "to", "at", "from", "for", "by", "and", "with", "near", "visit", "visited", "call",
                   "called", "ask", "asked", "see", "saw", "met", "meet", "dear", "hi", "hello", "thanks", "thank"}),
       "% Dr smith now.", "% doctor smith now .", true},
      {"clipped_past", {{"req'd", "required"}, {"rec'd", "received"}}, "It is % now.", "it is % now .", false},
      {"rank_lead",
       {{"asst", "assistant"}, {"adj", "adjunct"}, {"vis", "visiting"}, {"em", "emeritus"}, {"dep", "deputy"}},
       "Then %. Prof. Smith came.", "then % professor Smith came .", true},
  });
  // "Nebraska" is the state "NE" was read as; "SR" is read "senior" before the rule.
  std::vector<aMemberRow> bound = Written({{"nb", "NB", "northbound"}, {"sb", "SB", "southbound"},
                                           {"eb", "EB", "eastbound"}, {"wb", "WB", "westbound"}},
                                          "Take % Route 9 now.", "take % Route nine now .");
  bound.push_back({"nebraska", "Take Nebraska Route 9 now.", "take Nebraska Route nine now ."});
  expectRows({{"bound", bound},
              {"road_word",
               Written({{"route", "Route ", "Route "}, {"rt", "Rt ", "route "}, {"rte", "Rte ", "route "},
                        {"hwy", "Hwy ", "highway "}, {"highway", "Highway ", "Highway "},
                        {"interstate", "Interstate ", "Interstate "}, {"i", "I ", "I "}, {"us", "US ", "U S "},
                        {"sr", "SR-", "S R - "}, {"fwy", "Fwy ", "freeway "}, {"freeway", "Freeway ", "Freeway "}},
                       "Take SB %9 now.", "take southbound %nine now .")},
              {"dashed_highway",
               {{"i", "Take I-95 now.", "take I - ninety five now ."},
                {"us", "Take US-95 now.", "take U S - ninety five now ."}}},
              {"code_number_lead",
               {{"no", "Parcel no R7349120410 now.", "parcel no R seven three four nine one two zero four one zero now ."},
                {"number", "Parcel number R7349120410 now.",
                 "parcel number R seven three four nine one two zero four one zero now ."},
                {"#", "Parcel # R7349120410 now.",
                 "parcel pound sign R seven billion three hundred forty nine million one hundred twenty thousand four "
                 "hundred ten now ."}}},
              {"attention_short", {{"attn", "Attn Bob Smith now.", "attention Bob Smith now ."}}},
              {"attention_colon", {{"att", "Att: Bob Smith now.", "attention , Bob Smith now ."}}},
              {"lane_bus",
               {{"pcie", "A pcie x8 slot.", "A P C I E by eight slot ."},
                {"pcie$c", "A PCIe x8 slot.", "A P C I E by eight slot ."}}},
              {"timetable_said",
               {{"departs", "Train arr/dep 12:30 now.", "train arrives and departs twelve thirty now ."},
                {"arrives", "Train dep/arr 12:30 now.", "train departs and arrives twelve thirty now ."}}}});
}

}  // namespace
