// Every member of the classes that the rules on references, odds, marks,
// grades, records, chords and labels take as their context, each read in a
// text of its own: the tables name the members apart from the rules (the
// books by their names, the leads by what they lead), and each table must
// list exactly the class's members, so that a member taken out of a class
// reads wrong and one put in without a row fails here. Texts are Latin-1.

#include <gtest/gtest.h>

#include <cctype>
#include <string>
#include <vector>

#include "rule_members_fixture.h"

namespace {

// Runs the text rules over short sentences and compares the spoken reading, one class member per
// sentence. A test usually builds a table pairing a member with its spoken form and passes it to
// expectMembers with the class's name and a frame, a sentence in which % stands for the member in
// the text and for its spoken form in the reading. Where one frame can't serve the whole class,
// the test passes finished rows of member, text and reading instead. Since a call is checked
// against the complete class, a table can't be split over several calls.
class RuleAlternativesTest : public aRuleMembersFixture {};

// The books of the Bible by their names, apart from the rules' actions.
const aMemberTable books = {
    {"gen", "Genesis"},       {"exod", "Exodus"},       {"lev", "Leviticus"},   {"deut", "Deuteronomy"},
    {"judg", "Judges"},       {"kgs", "Kings"},         {"chron", "Chronicles"}, {"neh", "Nehemiah"},
    {"esth", "Esther"},       {"ps", "Psalm"},          {"pss", "Psalms"},      {"prov", "Proverbs"},
    {"eccl", "Ecclesiastes"}, {"isa", "Isaiah"},        {"jer", "Jeremiah"},    {"ezek", "Ezekiel"},
    {"hos", "Hosea"},         {"obad", "Obadiah"},      {"hab", "Habakkuk"},    {"zeph", "Zephaniah"},
    {"zech", "Zechariah"},    {"mk", "Mark"},           {"lk", "Luke"},         {"jn", "John"},
    {"cor", "Corinthians"},   {"eph", "Ephesians"},     {"thess", "Thessalonians"}, {"philem", "Philemon"},
    {"heb", "Hebrews"},       {"jas", "James"},
};
// Those whose abbreviation is a word, a name or another abbreviation too.
const aMemberTable booksBeforeAVerse = {
    {"ex", "Exodus"},   {"josh", "Joshua"},   {"matt", "Matthew"},      {"num", "Numbers"},   {"sam", "Samuel"},
    {"lam", "Lamentations"}, {"dan", "Daniel"}, {"mic", "Micah"},       {"nah", "Nahum"},     {"hag", "Haggai"},
    {"mal", "Malachi"}, {"mt", "Matthew"},    {"rom", "Romans"},        {"gal", "Galatians"}, {"phil", "Philippians"},
    {"col", "Colossians"}, {"tim", "Timothy"}, {"tit", "Titus"},        {"pet", "Peter"},     {"rev", "Revelation"},
};

TEST_F(RuleAlternativesTest, EachAbbreviatedBook) {
  // The table goes through two frames, as a reference may give chapter and verse or the chapter
  // alone: "3:16" must come out as two plain numbers, "12" as one, and the period of the
  // abbreviation must leave no mark on the reading.
  expectMembers("book_short", books, "See %. 3:16 now.", "see % three sixteen now .");
  expectMembers("book_short", books, "Turn to %. 12 now.", "turn to % twelve now .");
  // These abbreviations are tried with chapter and verse alone. "Dan. 12" or "Sam. 12" doesn't
  // settle that a book is meant, so the bare-number frame used above would ask more than this
  // table is meant to hold.
  expectMembers("book_short_verse", booksBeforeAVerse, "See %. 3:16 now.", "see % three sixteen now .");
}

TEST_F(RuleAlternativesTest, EachNumberedBook) {
  // The eight short forms here also stand in the two book tables above, but this class is listed
  // on its own. A book added to a table above needs a row here only if it joins
  // numbered_book_short too.
  const aMemberTable numbered = {{"sam", "Samuel"}, {"kgs", "Kings"},         {"chron", "Chronicles"},
                                 {"cor", "Corinthians"}, {"thess", "Thessalonians"}, {"tim", "Timothy"},
                                 {"pet", "Peter"}, {"jn", "John"}};
  // The numeral before the book must turn into an ordinal: "1 Sam. 1:9" gives "first Samuel one
  // nine", while the chapter, also a 1, stays "one". The next call checks the same for 2 and
  // "second".
  expectMembers("numbered_book_short", numbered, "Read 1 %. 1:9 now.", "read first % one nine now .");
  expectMembers("numbered_book_short", numbered, "Read 2 %. 1:9 now.", "read second % one nine now .");
  const aMemberTable named = {{"samuel", "Samuel"}, {"kings", "Kings"},         {"chronicles", "Chronicles"},
                              {"corinthians", "Corinthians"}, {"thessalonians", "Thessalonians"},
                              {"timothy", "Timothy"}, {"peter", "Peter"}, {"john", "John"}};
  // Full names take no period, hence a frame of their own. The numeral 3 is put before all eight
  // names, even those with only two books, so the reading expected here rests on the name's place
  // in the class and not on whether such a book exists.
  expectMembers("numbered_book", named, "Read 3 % 1:9 now.", "read third % one nine now .");
  // Here the numeral is the member and the book stays fixed. "II Tim. 3:16" must give "second
  // Timothy three sixteen", so the frame also needs the short form "Tim." to be read as the book.
  expectMembers("book_ordinal", {{"I", "first"}, {"II", "second"}, {"III", "third"}}, "Read % Tim. 3:16 now.",
                "read % Timothy three sixteen now .");
}

TEST_F(RuleAlternativesTest, EachLeadOfOddsAndMarks) {
  // Written as finished rows because the leads differ in how they are read: "Odds" comes back as a
  // lower-case word, "SP" as two separate letters. Both must turn 9/4 into "nine to four".
  expectMembers("odds_lead", {{"odds", "Odds 9/4 now", "odds nine to four now ."}, {"sp", "SP 9/4 now", "S P nine to four now ."}});
  const aMemberTable marks = {{"scored", "scored"}, {"score", "score"}, {"scores", "scores"}, {"mark", "mark"},
                              {"marks", "marks"},   {"got", "got"},     {"exam", "exam"},     {"test", "test"},
                              {"tests", "tests"},   {"quiz", "quiz"},   {"paper", "paper"}};
  // The same slash that means "to" after a lead of odds must mean "out of" after a word of marks:
  // "Her quiz 17/20" gives "seventeen out of twenty". The word itself comes back unchanged.
  expectMembers("score_lead", marks, "Her % 17/20 now.", "her % seventeen out of twenty now .", false);
}

// A word that tells the text is about betting makes a later name's fraction odds.
TEST_F(RuleAlternativesTest, EachCueOfABettingText) {
  const aMemberTable cues = {{"odds", "odds"},         {"evens", "evens"},         {"fav", "fav"},
                             {"betting", "betting"},   {"punter", "punter"},       {"punters", "punters"},
                             {"bookmaker", "bookmaker"}, {"bookmakers", "bookmakers"}, {"bookie", "bookie"},
                             {"bookies", "bookies"},   {"acca", "acca"},           {"accumulator", "accumulator"},
                             {"furlongs", "furlongs"}, {"jockey", "jockey"},       {"racecard", "racecard"}};
  // Unlike a lead of odds, the cue doesn't touch the fraction: "said Red Rum" stands between them.
  // The frame therefore checks that the cue works at a distance, and moving it next to 5/2 would
  // weaken the test.
  expectMembers("topic_betting", cues, "The % said Red Rum 5/2.", "the % said Red Rum five to two .", false);
}

TEST_F(RuleAlternativesTest, EachGradeLetter) {
  const aMemberTable letters = {{"a", "A"}, {"b", "B"}, {"c", "C"}, {"d", "D"}, {"e", "E"}, {"f", "F"}};
  // Plus and minus get a frame each, because a letter could be joined to one sign and not to the
  // other. "B-" must give "B minus" and not leave a dangling hyphen.
  expectMembers("grade_letter", letters, "Got %- in Maths.", "got % minus in Maths .");
  expectMembers("grade_letter", letters, "Got %+ in Maths.", "got % plus in Maths .");
}

TEST_F(RuleAlternativesTest, EachEventOfARecord) {
  // The single letters are read as words of a life only in a setting like this one, after a name
  // and before a year: "John, b. 1843" gives "born eighteen forty three", with the year in pairs
  // and the period gone.
  expectMembers("record_event", {{"b", "born"}, {"d", "died"}, {"m", "married"}}, "See John, %. 1843.",
                "see John , % eighteen forty three .", false);
  // Framed builds the rows without checking them, so that a row with another text can be added
  // before the one call that covers the whole class. Checking these three by themselves would fail
  // for want of "exp".
  std::vector<aMemberRow> labels =
      Framed({{"vol", "volume"}, {"fol", "folio"}, {"alc", "alcohol"}}, "See %. 3 now.", "see % three now .", false);
  // This label leads a date, not a number, so it can't use the frame above: 11/2025 has to come
  // out as month and year, "November twenty twenty five".
  labels.push_back({"exp", "See Exp. 11/2025 now.", "see expires November twenty twenty five now ."});
  expectMembers("label_word_lead", labels);
}

TEST_F(RuleAlternativesTest, EachChordAndSongWord) {
  // Three kinds times the seven roots A to G make 21 members, such as "Cadd", "Gsus" and "Am". A
  // new kind added to the outer loop brings seven members at once, so the class must gain all
  // seven.
  aMemberTable chords;
  for (const char *kind : {"add", "sus", "m"}) {
    // Wrapping "m" in a std::string makes this compare the characters; == between two char
    // pointers would compare addresses. Only "m" has a spoken form of its own, while "add" and
    // "sus" are said as written.
    const std::string said = kind == std::string("m") ? "minor" : kind;
    for (char root = 'A'; root <= 'G'; ++root) chords.push_back({std::string(1, root) + kind, std::string(1, root) + " " + said});
  }
  // The 7 belongs to the frame and not to the member: "Am" gives the text "Am7" and the reading "A
  // minor seven".
  expectMembers("chord_name", chords, "Play %7 now.", "play % seven now .");
  const aMemberTable parts = {{"verse", "verse"}, {"chorus", "chorus"}, {"bridge", "bridge"}, {"intro", "intro"},
                              {"outro", "outro"}, {"refrain", "refrain"}, {"waltz", "waltz"}};
  // After a song's part a fraction is a time signature, so 3/4 must be "three four" and not "three
  // quarters".
  expectMembers("song_part", parts, "The % in 3/4 now.", "the % in three four now .", false);
  const aMemberTable cues = {{"capo", "capo"},   {"chord", "chord"}, {"chords", "chords"}, {"chorus", "chorus"},
                             {"strum", "strum"}, {"strumming", "strumming"}, {"tempo", "tempo"}, {"bpm", "bpm"},
                             {"riff", "riff"},   {"riffs", "riffs"}, {"tab", "tab"}, {"lyrics", "lyrics"},
                             {"melody", "melody"}};
  // The cue ends in a colon, which becomes a comma in the reading, and 6/8 must still be taken as
  // a time signature across it. "chorus" is a member both here and in song_part, so dropping it
  // from one class changes one table only.
  expectMembers("topic_music", cues, "Its %: 6/8.", "its % , six eight .", false);
  // The member is the lower number of the signature: 3/16 must give "three sixteen". "Capo" in the
  // frame is itself a topic_music cue, so a failure of the whole table may come from that class
  // and not from beat_note.
  expectMembers("beat_note", {{"2", "two"}, {"4", "four"}, {"8", "eight"}, {"16", "sixteen"}}, "Capo 2, 3/%.",
                "capo two , three % .", false);
}

TEST_F(RuleAlternativesTest, EachLengthSideAndMetreWord) {
  aMemberTable lengths;
  for (const char *unit : {"meters", "meter", "centimeters", "centimeter", "millimeters", "millimeter", "kilometers",
                           "kilometer", "feet", "foot", "inches", "inch", "yards", "yard"})
    lengths.push_back({unit, unit});
  // Both places marked % are filled with the same unit, "5 feet x 4 feet", and the x between them
  // must become "by". Mixed pairs such as feet by inches aren't tried here.
  expectMembers("length_unit", lengths, "Cut 5 % x 4 % now.", "cut five % by four % now .", false);
  expectMembers("hand_side", {{"L", "left"}, {"R", "right"}}, "Door: %/H side", "door , % hand side .");
  // From here to applicable_letter the varied letter is one part of a fixed phrase, and the two
  // cases of it must give the same reading. The rows are written out because the spoken phrase
  // doesn't change with the member.
  expectMembers("hand_letter", {{"H", "Door: L/H side", "door , left hand side ."},
                                {"h", "Door: L/h side", "door , left hand side ."}});
  // This class covers the letter before the slash and the next one the letter after it, so "n/a"
  // appears in both tables. "N/a" and "n/A" vary one side at a time, which shows which class has
  // lost a member.
  expectMembers("not_letter", {{"n", "Window | n/a", "window , not applicable ."},
                               {"N", "Window | N/a", "window , not applicable ."}});
  expectMembers("applicable_letter", {{"a", "Window | n/a", "window , not applicable ."},
                                      {"A", "Window | n/A", "window , not applicable ."}});
  expectMembers("metre_word", {{"metre", "metre"}, {"meter", "meter"}, {"tune", "tune"}}, "The %: 8.8.8.8",
                "the % , eight eight eight eight .", false);
}

// The words of walking, sides, turns, courses and the cues of a walk's and a
// circuit's text.
TEST_F(RuleAlternativesTest, EachWordOfAWalkACircuitAndACourse) {
  aMemberTable walking;
  for (const char *word : {"walk", "walks", "walked", "walking", "descend", "descends", "descended", "descending",
                           "climb", "climbs", "climbed", "climbing", "ascend", "ascends", "ascended", "ascending",
                           "continue", "continues", "continued", "go", "goes", "went", "going"})
    walking.push_back({word, word});
  // A lone E is a direction only because of the word before it: "We climbed E" must give "climbed
  // East". The verbs come back as written, hence the loop that makes a word its own reading.
  expectMembers("walking_word", walking, "We % E on the track.", "we % East on the track .", false);
  aMemberTable sides;
  for (const char *word : {"bank", "banks", "shore", "side", "slope", "face", "flank", "coast", "end", "edge"})
    sides.push_back({word, word});
  // Here the deciding word follows the letter, "the W bank", the reverse of the walking frame. The
  // two classes are thus checked from opposite sides of the compass letter.
  expectMembers("compass_side", sides, "Keep to the W % now.", "keep to the West % now .", false);
  aMemberTable walks;
  for (const char *word : {"waymarker", "waymarkers", "waymarked", "footpath", "trail", "stile", "signpost", "cairn",
                           "bridleway", "hike", "walk"})
    walks.push_back({word, word});
  // None of the words next to N gives it away as a direction; the cue stands earlier in the
  // sentence. "walk" is listed here and in walking_word too, as the two classes use it for
  // different things.
  expectMembers("topic_walk", walks, "The % lies N for 2 km.", "the % lies North for two kilometers .", false);
  aMemberTable circuits;
  for (const char *word : {"current", "currents", "voltage", "volts", "amps", "ampere", "amperes", "resistor",
                           "resistors", "resistance", "circuit", "circuits", "ammeter", "voltmeter", "ohm", "ohms"})
    circuits.push_back({word, word});
  // The cue must turn the A after a number into "amps" instead of leaving it as a letter or an
  // article.
  expectMembers("topic_circuit", circuits, "The % shows 3 A now.", "the % shows three amps now .", false);
  aMemberTable turns;
  for (const char *word : {"turn", "turns", "turned", "turning", "bear", "bears"}) turns.push_back({word, word});
  expectMembers("turn_word", turns, "We % R at the gate.", "we % right at the gate .", false);
  aMemberTable courses;
  for (const char *word : {"days", "weeks", "months", "doses"}) courses.push_back({word, word});
  // The x that is "by" between two lengths must be "for" before a course of treatment: "Once daily
  // x 4 weeks" gives "for four weeks".
  expectMembers("course_unit", courses, "Once daily x 4 % now.", "once daily for four % now .", false);
}

// Three-digit service numbers after each word of calling, digit by digit.
TEST_F(RuleAlternativesTest, EachServiceNumberAndWordOfCalling) {
  // Indexed by the digit's value. Zero is "oh", as telephone numbers are said, so 101 is "one oh
  // one" and 000 is "oh oh oh".
  const char *const digits[] = {"oh", "one", "two", "three", "four", "five", "six", "seven", "eight", "nine"};
  aMemberTable numbers;
  for (const char *number : {"211", "311", "411", "511", "611", "711", "811", "999", "112", "111", "101", "000"}) {
    std::string said;
    // The blank is put before a digit's word unless it is the first, so 211 gives "two one one"
    // with no blank at either end. The index is the character minus '0', so an entry holding
    // anything but digits would read outside the array.
    for (const char *digit = number; *digit != '\0'; ++digit) said += (said.empty() ? "" : " ") + std::string(digits[*digit - '0']);
    numbers.push_back({number, said});
  }
  expectMembers("service_number", numbers, "Call % now.", "call % now .", false);
  aMemberTable calling;
  for (const char *word : {"call", "calls", "called", "calling", "dial", "dials", "dialed", "dialing", "dialling",
                           "phone", "ring", "fax", "text", "extension"})
    calling.push_back({word, word});
  calling.push_back({"ext", "extension"});  // expanded before the rules read it
  // The number is fixed and the calling word varies, the reverse of the call above. "ext" and
  // "extension" are separate members that end in the same spoken word, and both rows are needed.
  expectMembers("dial_word", calling, "Then % 311 now.", "then % three one one now .", false);
}
// The short days and months, the words that join and lead them, and the
// timetable's words, each in a notice's frame.
TEST_F(RuleAlternativesTest, EachShortDayAndTimetableWord) {
  // Days and months share this class. Sat, Sun, Wed, Jan and Mar are left to the next table, where
  // the frame places them after another day and "to".
  const aMemberTable days = {
      {"mon", "Monday"},     {"tue", "Tuesday"},    {"tues", "Tuesday"},  {"thu", "Thursday"},  {"thur", "Thursday"},
      {"thurs", "Thursday"}, {"fri", "Friday"},     {"weds", "Wednesday"}, {"feb", "February"}, {"apr", "April"},
      {"jun", "June"},       {"jul", "July"},       {"aug", "August"},    {"sep", "September"}, {"sept", "September"},
      {"oct", "October"},    {"nov", "November"},   {"dec", "December"}};
  expectMembers("short_day", days, "Open %. now.", "open % now .");
  const aMemberTable words = {
      {"sat", "Saturday"}, {"sun", "Sunday"}, {"wed", "Wednesday"}, {"jan", "January"}, {"mar", "March"}};
  // The range gives the context that these forms need: "Mon. to Sun." can only mean the day,
  // whereas "sun" or "mar" alone may be an ordinary word.
  expectMembers("short_day_word", words, "Open Mon. to %. now.", "open Monday to % now .");
  aMemberTable ranges;
  for (const char *word : {"to", "through", "thru", "and", "or"}) ranges.push_back({word, word});
  // Added outside the loop because it is the one member here whose spoken form differs from its
  // spelling: "Mon. & Sat." gives "Monday and Saturday".
  ranges.push_back({"&", "and"});
  expectMembers("day_range", ranges, "Open Mon. % Sat. now.", "open Monday % Saturday now .", false);
  aMemberTable leads;
  for (const char *word : {"on", "until", "till", "by", "from", "through", "thru", "every", "each", "next", "last",
                           "this", "before", "after", "since", "closed", "open", "in", "of", "early", "late", "mid",
                           "due"})
    leads.push_back({word, word});
  // One word before "Sat." has to be enough to make it the day and not the verb, so the frame
  // holds no other day and no range.
  expectMembers("day_lead", leads, "Shut % Sat. now.", "shut % Saturday now .", false);
  expectMembers("timetable_word", {{"dep", "departs"}, {"arr", "arrives"}}, "Train % 12:30 now.",
                "train % twelve thirty now .", false);
}

// The points of the compass and the words of moving, of a place's part and
// of a street before them.
TEST_F(RuleAlternativesTest, EachCompassPointAndItsWords) {
  // Finished rows are needed because the member is lower case while the text must show capitals:
  // "nw" yields the text "It moves NW now." and the reading "Northwest".
  std::vector<aMemberRow> points;
  // The table is a temporary, but as the range of the loop it lives until the loop ends, so the
  // references bound to its rows stay valid.
  for (const auto &[member, said] : aMemberTable{{"n", "North"}, {"s", "South"}, {"e", "East"}, {"w", "West"},
                                                 {"nw", "Northwest"}, {"ne", "Northeast"}, {"sw", "Southwest"},
                                                 {"se", "Southeast"}}) {
    std::string upper = member;
    // toupper is defined only for EOF and values that fit an unsigned char. The cast keeps that
    // true where char is signed and a letter lies above 127.
    for (char &c : upper) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    points.push_back({member, "It moves " + upper + " now.", "it moves " + said + " now ."});
  }
  expectMembers("compass", points);
  aMemberTable moving;
  for (const char *word : {"move", "moves", "moved", "moving", "veer", "veers", "veered", "veering", "back", "backs",
                           "backed", "backing", "drift", "drifts", "drifted", "drifting", "head", "heads", "headed",
                           "heading", "toward", "towards"})
    moving.push_back({word, word});
  expectMembers("moving_word", moving, "It % NE now.", "it % Northeast now .", false);
  aMemberTable parts;
  for (const char *word : {"corner", "corners", "quadrant", "quadrants", "side", "entrance", "exit", "section", "part",
                           "region", "area", "wing", "quarter", "end", "edge", "lot", "gate", "door"})
    parts.push_back({word, word});
  // The noun after the letters makes them a direction here, while in the moving frame it is the
  // verb before them. A word such as "side" or "edge" is also listed in compass_side, which is a
  // separate class.
  expectMembers("compass_place", parts, "The NE % now.", "the Northeast % now .", false);
  aMemberTable places;
  for (const char *word : {"on", "onto", "along", "down", "up", "off", "via"}) places.push_back({word, word});
  // The period after S belongs to the abbreviation and must not end the sentence: "Go along S.
  // Halsted" stays one sentence with "South Halsted".
  expectMembers("place_word", places, "Go % S. Halsted now.", "go % South Halsted now .", false);
}

// The cue words of a text about the weather, sport, medicine or computing,
// each before the form its topic reads.
TEST_F(RuleAlternativesTest, EachCueOfATopic) {
  // Builds a table in which a word is its own reading, which suits cues: they steer how a later
  // form is read and come back unchanged themselves.
  const auto cues = [](std::initializer_list<const char *> words) {
    aMemberTable table;
    for (const char *word : words) table.push_back({word, word});
    return table;
  };
  // The form that depends on the topic is "988 mb", which must be said as millibars.
  expectMembers("topic_weather", cues({"weather", "forecast", "forecasts", "forecasters", "isobars", "isobar", "barometer", "barometric",
                             "pressure", "millibars", "hectopascals", "showers", "drizzle", "sleet", "thunderstorms",
                             "thunderstorm", "gales", "gale", "gusts", "gusty", "gusting", "rain", "snow", "cyclone",
                             "hurricane", "typhoon", "anticyclone", "precipitation", "humidity", "wind", "winds", "visibility",
                             "overcast", "cloudy", "sunny", "fog", "frost"}), "The % said 988 mb now.",
                "the % said nine hundred eighty eight millibars now .", false);
  // The mark after 45 must be taken as a minute of play, "forty fifth minute", and not as feet or
  // a closing quote. "scored" is a member of score_lead as well.
  expectMembers("topic_sport", cues({"match", "goal", "goals", "scored", "scorer", "scorers", "league", "fixture", "fixtures",
                             "penalty", "striker", "midfielder", "defender", "goalkeeper", "referee", "kickoff", "halftime",
                             "stoppage", "equaliser", "equalizer", "derby", "tournament", "playoff", "playoffs", "innings",
                             "wicket", "touchdown", "quarterback", "standings"}), "The % went on, 45' now.",
                "the % went on , forty fifth minute now .", false);
  // The slash has a further meaning here: 120/80 is a blood pressure, said with "over", where
  // marks take "out of" and odds take "to".
  expectMembers("topic_medicine", cues({"patient", "patients", "dose", "doses", "dosage", "clinic", "clinical", "diagnosis", "prescribed",
                             "prescription", "symptoms", "infusion", "tablets", "physician"}), "The %: 120/80 now.",
                "the % , one hundred twenty over eighty now .", false);
  // The period in "v.2" must be said as "point" and must not end the sentence or vanish as an
  // abbreviation's period does.
  expectMembers("topic_computing", cues({"server", "servers", "localhost", "port", "config", "timeout", "database", "install", "download",
                             "browser", "debug", "compile", "http", "https", "api"}), "The % has v.2 now.",
                "the % has v point two now .", false);
}

// The months by number and by name and the days of the week, each in a date.
TEST_F(RuleAlternativesTest, EachMonthAndWeekday) {
  const char *const names[] = {"January", "February", "March",     "April",   "May",      "June",
                               "July",    "August",   "September", "October", "November", "December"};
  aMemberTable numbers;
  // Months below ten are members in two spellings, so 3 and 03 both give March. That makes 12 plus
  // 9, or 21, rows.
  for (int month = 1; month <= 12; ++month) {
    numbers.push_back({std::to_string(month), names[month - 1]});
    if (month < 10) numbers.push_back({"0" + std::to_string(month), names[month - 1]});
  }
  // The month comes first in this date: 3/4 is "March fourth", the number after the slash being
  // the day.
  expectMembers("month_number", numbers, "Due on %/4 now.", "due on % fourth now .", false);
  aMemberTable months;
  // March and May are ordinary words too and are kept out, which leaves ten full names. The short
  // forms below leave out "mar" likewise, so adding any of these to the class means changing the
  // table here.
  for (const char *name : names)
    if (std::string(name) != "March" && std::string(name) != "May") {
      std::string lower = name;
      lower[0] = static_cast<char>(std::tolower(static_cast<unsigned char>(lower[0])));
      months.push_back({lower, name});
    }
  for (const auto &[member, said] : aMemberTable{{"jan", "January"}, {"feb", "February"}, {"apr", "April"},
                                                 {"jun", "June"}, {"jul", "July"}, {"aug", "August"},
                                                 {"sep", "September"}, {"sept", "September"}, {"oct", "October"},
                                                 {"nov", "November"}, {"dec", "December"}})
    months.push_back({member, said});
  expectMembers("month", months, "On % 4, 2026 now.", "on % fourth , twenty twenty six now .");
  aMemberTable days;
  for (const char *day : {"monday", "tuesday", "wednesday", "thursday", "friday", "saturday", "sunday"})
    days.push_back({day, Capitalized(day)});
  for (const auto &[member, said] : aMemberTable{{"mon", "Monday"}, {"tue", "Tuesday"}, {"tues", "Tuesday"},
                                                 {"wed", "Wednesday"}, {"thu", "Thursday"}, {"thur", "Thursday"},
                                                 {"thurs", "Thursday"}, {"fri", "Friday"}, {"sat", "Saturday"},
                                                 {"sun", "Sunday"}})
    days.push_back({member, said});
  // The day of the month comes before the month's name and must gain its article: "3 June" gives
  // "the third of June". The short forms differ from short_day's: "wed", "sat" and "sun" are in,
  // "weds" is not.
  expectMembers("weekday", days, "On % 3 June now.", "on % the third of June now .");
}

// The airlines' codes before a flight number, and the states' postal codes
// between a city and a ZIP code, by the states' names.
TEST_F(RuleAlternativesTest, EachAirlineAndStateCode) {
  std::vector<aMemberRow> airlines;
  // The reading takes the two characters of a code one by one, so an entry must have exactly two.
  // Starting from a std::string matters: adding a char to a bare literal would move the pointer
  // instead of appending a letter.
  for (const char *code : {"AA", "AC", "AF", "AY", "AZ", "BA", "CX", "DL", "EI", "EK", "EY", "IB", "JL", "KL",
                           "LH", "LX", "NH", "NK", "NZ", "QF", "QR", "SK", "SQ", "TK", "TP", "UA", "VS", "WN"})
    airlines.push_back({code, std::string("Take ") + code + " 2490 now.",
                        std::string("take ") + code[0] + " " + code[1] + " twenty four ninety now ."});
  expectMembers("airline", airlines);
  const aMemberTable states = {
      {"al", "Alabama"},      {"ak", "Alaska"},        {"az", "Arizona"},        {"ar", "Arkansas"},
      {"ca", "California"},   {"co", "Colorado"},      {"ct", "Connecticut"},    {"de", "Delaware"},
      {"fl", "Florida"},      {"ga", "Georgia"},       {"hi", "Hawaii"},         {"id", "Idaho"},
      {"il", "Illinois"},     {"in", "Indiana"},       {"ia", "Iowa"},           {"ks", "Kansas"},
      {"ky", "Kentucky"},     {"la", "Louisiana"},     {"me", "Maine"},          {"md", "Maryland"},
      {"ma", "Massachusetts"}, {"mi", "Michigan"},     {"mn", "Minnesota"},      {"ms", "Mississippi"},
      {"mo", "Missouri"},     {"mt", "Montana"},       {"ne", "Nebraska"},       {"nv", "Nevada"},
      {"nh", "New Hampshire"}, {"nj", "New Jersey"},   {"nm", "New Mexico"},     {"ny", "New York"},
      {"nc", "North Carolina"}, {"nd", "North Dakota"}, {"oh", "Ohio"},          {"ok", "Oklahoma"},
      {"or", "Oregon"},       {"pa", "Pennsylvania"},  {"ri", "Rhode Island"},   {"sc", "South Carolina"},
      {"sd", "South Dakota"}, {"tn", "Tennessee"},     {"tx", "Texas"},          {"ut", "Utah"},
      {"vt", "Vermont"},      {"va", "Virginia"},      {"wa", "Washington"},     {"wv", "West Virginia"},
      {"wi", "Wisconsin"},    {"wy", "Wyoming"},       {"gu", "Guam"},           {"pr", "Puerto Rico"},
      {"vi", "Virgin Islands"}};
  std::vector<aMemberRow> rows;
  // City and ZIP code stay the same for all rows, so "Austin, OR 78701" must still give Oregon.
  // The state has to come from the code alone, even where the code is also a word, as with OR, IN
  // and ME.
  for (const auto &[code, name] : states) {
    std::string upper = code;
    for (char &c : upper) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    rows.push_back({code, "Austin, " + upper + " 78701 now.", "austin , " + name + " seven eight seven zero one now ."});
  }
  expectMembers("state_code", rows);
}

// The words a numeral after them numbers ("Act IV" four, not a ruler's
// "the fourth").
TEST_F(RuleAlternativesTest, EachWordANumeralNumbers) {
  aMemberTable words;
  for (const char *word : {"act", "appendix", "article", "book", "bowl", "category", "chapter", "class", "division",
                           "episode", "grade", "level", "part", "phase", "psalm", "room", "round", "schedule", "scene",
                           "season", "section", "stage", "step", "super", "tier", "title", "type", "volume", "war",
                           "world", "camp", "base", "block", "complex", "gate", "pier", "sector", "site", "station",
                           "terminal", "unit", "ward", "wing", "zone"})
    words.push_back({word, Capitalized(word)});
  // The numeral must be a plain number here, "Chapter IV" giving "Chapter four". The reading keeps
  // the capital of the text, hence Capitalized in the spoken form.
  expectMembers("numbered", words, "See % IV now.", "see % four now .");
}

// The names and titles of rulers before "I" (Charles I the first).
TEST_F(RuleAlternativesTest, EachRulersNameAndTitle) {
  aMemberTable names;
  for (const char *name : {"george", "henry", "edward", "william", "charles", "james", "louis", "elizabeth", "mary",
                           "richard", "john", "peter", "catherine", "nicholas", "alexander", "napoleon", "frederick",
                           "wilhelm", "francis", "ferdinand", "philip", "leopold", "joseph", "otto", "rudolf",
                           "maximilian", "ivan", "constantine", "justinian", "leo", "pius", "gregory", "benedict",
                           "clement", "innocent", "urban", "boniface", "paul", "sixtus", "julius", "adrian", "felix",
                           "sergius", "celestine", "martin", "eugene", "honorius", "anastasius", "victor", "stephen",
                           "robert", "david", "malcolm", "duncan", "alfonso", "afonso", "pedro", "manuel", "juan",
                           "carlos", "isabella", "isabel", "christian", "gustav", "haakon", "harald", "olaf", "canute",
                           "cnut", "sigismund", "casimir", "selim", "suleiman", "mehmed", "murad", "ramesses", "ramses",
                           "seti", "thutmose", "amenhotep", "darius", "xerxes", "cyrus", "artaxerxes", "ptolemy",
                           "antiochus", "victoria", "anne", "matilda", "wilhelmina", "juliana", "beatrix", "margaret",
                           "christina", "albert", "baudouin", "umberto", "carol", "ludwig", "augustus", "lothair",
                           "pepin"})
    names.push_back({name, Capitalized(name)});
  // The letter after the name could also be the pronoun. Spelling variants such as "ramesses" and
  // "ramses" are separate members and come back as spelled.
  expectMembers("regnal_name", names, "Then % I died.", "then % the first died .");
  aMemberTable titles;
  for (const char *title : {"king", "queen", "pope", "emperor", "empress", "tsar", "czar", "tsarina", "czarina", "kaiser",
                           "sultan", "pharaoh", "shah", "tsaritsa", "khan"})
    titles.push_back({title, Capitalized(title)});
  // Zorp isn't in the table of names above, so the title alone has to make the I "the first". A
  // real ruler's name in the frame would let the test pass with the title missing from its class.
  expectMembers("sovereign_title", titles, "Then % Zorp I died.", "then % Zorp the first died .");
}

// The books of the Bible by their full names before a chapter and verse
// ("Genesis 3:5" three five, not a ratio's "three to five"), and the words of
// the calendar before a range to a short day.
TEST_F(RuleAlternativesTest, EachBookByNameAndCalendarWord) {
  // This local table hides the file's constant of the same name: within this test, "books" means
  // the full names and not the abbreviations.
  aMemberTable books;
  for (const char *name : {"genesis", "exodus", "leviticus", "numbers", "deuteronomy", "joshua", "judges", "ruth",
                           "samuel", "kings", "chronicles", "ezra", "nehemiah", "esther", "job", "psalm", "psalms",
                           "proverbs", "ecclesiastes", "isaiah", "jeremiah", "lamentations", "ezekiel", "daniel", "hosea",
                           "joel", "amos", "obadiah", "jonah", "micah", "nahum", "habakkuk", "zephaniah", "haggai",
                           "zechariah", "malachi", "matthew", "mark", "luke", "john", "acts", "romans", "corinthians",
                           "galatians", "ephesians", "philippians", "colossians", "thessalonians", "timothy", "titus",
                           "philemon", "hebrews", "james", "peter", "jude", "revelation"})
    books.push_back({name, Capitalized(name)});
  expectMembers("bible_book", books, "We read % 3:5 now.", "we read % three five now .");
  // Each short form begins with the first three letters of its one full name.
  aMemberTable calendar;
  // Adds the full names with a lower-case first letter as members, then a row for a short form
  // where its first three letters match a name's: "thurs" becomes "Thu" and finds Thursday. Three
  // letters are needed, as two wouldn't tell June from July. A short form that matches no name
  // gets no row, and a misspelled one thus shows up as a member without a row.
  const auto add = [&](std::initializer_list<const char *> names, std::initializer_list<const char *> shortForms) {
    for (const char *name : names) calendar.push_back({std::string(1, char(std::tolower(name[0]))) + (name + 1), name});
    for (const char *shortForm : shortForms)
      for (const char *name : names)
        if (std::string(name, 3) == Capitalized(shortForm).substr(0, 3)) calendar.push_back({shortForm, name});
  };
  // Days and months go in by separate calls, so a short form is matched only within its own group.
  // May has no short form in the second call because its full name is already three letters long.
  add({"Monday", "Tuesday", "Wednesday", "Thursday", "Friday", "Saturday", "Sunday"},
      {"mon", "tue", "tues", "wed", "weds", "thu", "thur", "thurs", "fri", "sat", "sun"});
  add({"January", "February", "March", "April", "May", "June", "July", "August", "September", "October", "November",
       "December"},
      {"jan", "feb", "mar", "apr", "jun", "jul", "aug", "sep", "sept", "oct", "nov", "dec"});
  std::vector<aMemberRow> rows = Framed(calendar, "Open % to Sat. now.", "open % to Saturday now .");
  expectMembers("calendar_word", rows);
}

// The words that name an identifier before its digits ("order 4417" four
// four one seven, not four thousand ...).
TEST_F(RuleAlternativesTest, EachWordOfAnIdentifier) {
  // "acct", "ref" and "id" are expected back as written, unlike "ext" among the words of calling,
  // which is spoken in full.
  aMemberTable words;
  for (const char *word : {"account", "acct", "order", "invoice", "ticket", "booking", "reference", "ref", "confirmation",
                           "policy", "serial", "tracking", "pin", "isbn", "code", "claim", "case", "customer", "member",
                           "membership", "passport", "receipt", "transaction", "routing", "card", "voucher", "coupon",
                           "id", "digits", "oclc", "lccn", "issn"})
    words.push_back({word, word});
  expectMembers("id_word", words, "Your % 4417 is here.", "your % four four one seven is here .", false);
}

// The academic ranks after "Assoc." and the words before a speed in knots.
TEST_F(RuleAlternativesTest, EachRankAfterAssociateAndLeadOfASpeed) {
  // The short forms are expanded before the rules, in lower case.
  aMemberTable ranks = {{"prof", "professor"}, {"professor", "Professor"}, {"dir", "director"}};
  for (const char *rank : {"dean", "director", "editor", "lecturer", "fellow", "curator", "librarian", "provost",
                           "registrar", "chair"})
    ranks.push_back({rank, Capitalized(rank)});
  std::vector<aMemberRow> rankRows = Framed(ranks, "Then Assoc. %. Smith came.", "then associate % Smith came .");
  // The frame puts a period after the rank, which suits only the two short forms. For the others
  // it is erased: "Assoc. Dean. Smith" becomes "Assoc. Dean Smith". Searching for ". Smith" passes
  // over the period of "Assoc.", and the length 1 keeps the blank. If the frame's surname changes,
  // this search must change with it, as erase throws when the text isn't found.
  for (aMemberRow &row : rankRows)
    if (row.member != "prof" && row.member != "dir") row.text.erase(row.text.find(". Smith"), 1);
  expectMembers("academic_rank", rankRows);
  aMemberTable leads;
  for (const char *word : {"at", "of", "making", "made", "makes", "doing", "cruising", "averaging", "averaged",
                           "reaching", "reached", "sustained"})
    leads.push_back({word, word});
  // The word before the number decides that "kt" is a speed: "making 20 kt" must give "twenty
  // knots".
  expectMembers("knot_lead", leads, "It was % 20 kt then.", "it was % twenty knots then .", false);
}

// What an amount is paid for after its slash ("$80/night" eighty dollars per
// night).
TEST_F(RuleAlternativesTest, EachNounOfAPrice) {
  aMemberTable nouns;
  for (const char *noun : {"night", "person", "head", "user", "seat", "guest", "adult", "child", "ticket", "unit", "item",
                           "piece", "page", "visit", "session", "lesson", "ride", "game", "bag", "box", "pair", "dozen",
                           "gallon", "liter", "litre"})
    nouns.push_back({noun, noun});
  // The noun is read as written after "per", so "liter" and "litre" both have a row and neither
  // spelling is turned into the other.
  expectMembers("per_noun", nouns, "It was $80/% then.", "it was eighty dollars per % then .", false);
}

}  // namespace
