// Expanding abbreviations over small tables made here: patterns fitted to
// the words around, periods deleted or kept, context words rewritten.

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <string>
#include <vector>

#include "cppbase/utf8_text.h"
#include "engfe/text/abbreviation_tables.h"
#include "engfe/text/english_lexer_token.h"
#include "engfe/text/unit_prefixes.h"
#include "text/sentence_fixture.h"

namespace {

using namespace matchClass;

constexpr uint8_t first = firstPatternElement;
constexpr uint8_t optional = optionalPatternElement;
// A table row holds its place in the pattern, the kind of test, the value for that test, a text
// test and the expansion. The third field depends on the second: token flags for anyFlagElement, a
// lowest addresses mode for abbreviationElement. A row marked first opens a new pattern, so one
// table can hold several, tried in order; this row closes the last one.
constexpr aPatternElement endOfTable{endOfPatternTable, 0, 0, nullptr, nullptr};

const anExpansion doctor{"doctor", COMMON | TITLE, S_WORD, 0, 0};
const anExpansion feet{"feet", COMMON, S_WORD, 0, 0};
const anExpansion foot{"foot", COMMON, S_WORD, 0, 0};
const anExpansion kilometers{"kilometers", COMMON, S_WORD, 0, 0};
// The underscore parts words: this one expansion comes out as the two words "per" and "hour".
const anExpansion perHour{"per_hour", COMMON, S_WORD, 0, 0};
// The text of this and the next two comes from the third field of the abbreviation's own entry, so
// one pattern table serves many abbreviations: "mile:s" yields "mile" here and "miles" for the
// plural.
const anExpansion singular{SINGULAR_FORM_RETRIEVED_FROM_TABLE, COMMON, S_WORD, 0, 0};
const anExpansion plural{PLURAL_FORM_RETRIEVED_FROM_TABLE, COMMON, S_WORD, 0, 0};
const anExpansion singularName{SINGULAR_FORM_RETRIEVED_FROM_TABLE, PROPER | COMMON, S_WORD, 0, 0};
// Leaves the number's text alone and adds 0x100 to its numflags, which is how the flag tests below
// recognise a number that was matched as a zip code.
const anExpansion zipCode{KEEP_ORIGINAL_STRING, 0, S_KEEPI, 2, 0x100};

// [ANYSTR →"doctor"{COMMON|TITLE}] · PERIOD? →del · SPACE · PROPER
const aPatternElement titles[] = {{first, abbreviationElement, 0, ANYSTR, &doctor},
                                  {optional, anyFlagElement, PERIOD, ANYSTR, &DELETE},
                                  {0, anyFlagElement, SPACE, ANYSTR, &KEEP},
                                  {0, anyFlagElement, PROPER, ANYSTR, &KEEP},
                                  endOfTable};

// PNUM · WHITE? · COMMON? · WHITE · [LC_STR →"feet"] · PERIOD? →eos, the
// same after SNUM with "foot"; then a rate: PNUM · WHITE? · [W] · PUNCT "/"
// →del · COMMON "h" →"per_hour".
const aPatternElement units[] = {{first, anyFlagElement, PNUM, ANYSTR, &KEEP},
                                 {optional, anyFlagElement, SPACE | SPACES | NEWLINE | MUCHOWHITE, ANYSTR, &KEEP},
                                 {optional, anyFlagElement, COMMON, ANYSTR, &KEEP},
                                 {0, anyFlagElement, SPACE | SPACES | NEWLINE | MUCHOWHITE, ANYSTR, &KEEP},
                                 {0, abbreviationElement, 0, LC_STR, &feet},
                                 {optional, anyFlagElement, PERIOD, ANYSTR, &EOS_PERIOD},
                                 {first, anyFlagElement, SNUM, ANYSTR, &KEEP},
                                 {0, anyFlagElement, SPACE, ANYSTR, &KEEP},
                                 {0, abbreviationElement, 0, LC_STR, &foot},
                                 {optional, anyFlagElement, PERIOD, ANYSTR, &EOS_PERIOD},
                                 endOfTable};

// Traced on "10 km/h": 10 is the PNUM, the blank is kept, km becomes "kilometers", the slash is
// deleted and h becomes "per hour". In "10 km-h" the hyphen fails the "/" row, so the whole
// pattern fails and km stays as it was; no part of a pattern is applied alone.
const aPatternElement rates[] = {{first, anyFlagElement, PNUM, ANYSTR, &KEEP},
                                 {optional, anyFlagElement, SPACE, ANYSTR, &KEEP},
                                 {0, abbreviationElement, 0, ANYSTR, &kilometers},
                                 {optional, anyFlagElement, PERIOD, ANYSTR, &DELETE},
                                 {0, anyFlagElement, PUNCT, "/", &DELETE},
                                 {0, anyFlagElement, COMMON, "h", &perHour},
                                 endOfTable};

// [UC_ANY →sing{PROPER|COMMON}] · PERIOD? →del · COMMA? · WHITE · PNUM L5_ANY →orig{numflags+0x100}
const aPatternElement states[] = {{first, abbreviationElement, 0, UC_ANY, &singularName},
                                  {optional, anyFlagElement, PERIOD, ANYSTR, &DELETE},
                                  {optional, anyFlagElement, COMMA, ANYSTR, &KEEP},
                                  {0, anyFlagElement, SPACE | SPACES | NEWLINE | MUCHOWHITE, ANYSTR, &KEEP},
                                  {0, anyFlagElement, PNUM, L5_ANY, &zipCode},
                                  endOfTable};

// [UC_BGN →sing] · PERIOD →eos; then [ANYSTR addresses≥3 →plur] alone.
const aPatternElement capitalised[] = {{first, abbreviationElement, 0, UC_BGN, &singular},
                                       {0, anyFlagElement, PERIOD, ANYSTR, &EOS_PERIOD},
                                       {first, abbreviationElement, 3, ANYSTR, &plural},
                                       endOfTable};

// Ten or eleven context words before the abbreviation, any word at all
// (the sentinel included): only ten can be held.
const anExpansion wide{"wide", COMMON, S_WORD, 0, 0};
// noFlagElement asks nothing of the token flags and ANYSTR nothing of the text, so even the empty
// word beyond the start of the sentence fits.
constexpr aPatternElement anyWord{0, noFlagElement, 0, ANYSTR, &KEEP};
// The first row and nine anyWord rows make ten words of context, the most that fits: "ten" expands
// to "wide".
const aPatternElement tenBefore[] = {{first, noFlagElement, 0, ANYSTR, &KEEP}, anyWord, anyWord, anyWord, anyWord,
                                     anyWord, anyWord, anyWord, anyWord, anyWord,
                                     {0, abbreviationElement, 0, ANYSTR, &wide}, endOfTable};
// One anyWord more makes eleven, which is past the limit, so "eleven" must stay unexpanded
// although each row would fit.
const aPatternElement elevenBefore[] = {{first, noFlagElement, 0, ANYSTR, &KEEP}, anyWord, anyWord, anyWord, anyWord,
                                        anyWord, anyWord, anyWord, anyWord, anyWord, anyWord,
                                        {0, abbreviationElement, 0, ANYSTR, &wide}, endOfTable};

// Keys are in lower case, and the search lowers the word first, so "Ctrl" finds "ctrl"; the
// patterns then test the case of the original text. The array is not const because SetUp writes
// the next links.
anAbbreviationEntry entries[] = {{"ten", tenBefore, "", nullptr}, {"eleven", elevenBefore, "", nullptr},{"dr", titles, "doctor", nullptr},
                                       {"ft", units, "[not used]", nullptr},
                                       {"km", rates, "[not used]", nullptr},
                                       {"mass", states, "Massachusetts", nullptr},
                                       {"ctrl", capitalised, "control", nullptr},
                                       {"mi", capitalised, "mile:s", nullptr}};

// Puts the small table above in place of the lexer's own, so these tests depend on the patterns
// here and not on the compiled-in abbreviations.
class AbbreviationExpansionTest : public anEnglishSentenceFixture {
 protected:
  void SetUp() override {
    anEnglishSentenceFixture::SetUp();
    // "dr" and "mi" share a bucket.
    for (anAbbreviationEntry& entry : entries) {
      // A reference to the bucket's head, so that the assignment below changes the table itself.
      // The new entry goes in front and takes the old head as its next.
      const anAbbreviationEntry*& head = table[AbbreviationBucket(entry.key)];
      // Written for every entry in every test, since entries outlives the fixture: the first one
      // put in a bucket gets null, which wipes a link left by the test before.
      entry.next = head;
      head = &entry;
    }
    // The lexer gets a pointer to the fixture's own array, not a copy, so the table has to live as
    // long as the lexer uses it.
    lex().abbreviationsTable = table.data();
  }

  // Finds a word of the sentence by its exact text. When there is none it records a failure and
  // returns the sentinel, not null, so the caller can still read flags from the result and the
  // test runs on.
  const aCDSWord* word(const aCDSWord* first, const char* text) {
    for (; first != nullptr; first = first->next)
      if (std::string(first->orthography) == text) return first;
    ADD_FAILURE() << text;
    return &lex().sentinel;
  }

  // The empty braces set every head to null, which marks a bucket without entries.
  std::array<const anAbbreviationEntry*, abbreviationBucketCount> table{};
};

// The cases come in pairs that differ in one condition. "Dr. Smith" has the PROPER word that the
// title pattern needs and "Dr. smith" has not. "5 ft" fits the plural pattern and "1 ft" the
// singular one. "02134" passes the five-character test L5_ANY, while "2134" with four characters
// fails it and leaves "mass".
TEST_F(AbbreviationExpansionTest, PatternsRewriteTheWordAndItsContext) {
  const struct {
    const char* text;
    std::vector<std::string> words;
  } cases[] = {
      {"Dr. Smith came.", {"doctor", "Smith", "came", "."}},
      {"Dr Smith came.", {"doctor", "Smith", "came", "."}},
      // The first word is lowered; the period inside the sentence goes.
      {"Dr. smith came.", {"dr", "smith", "came", "."}},
      {"5 ft", {"5", "feet", "."}},
      {"1 ft", {"1", "foot", "."}},
      {"5 ft, no", {"5", "feet", ",", "no", "."}},
      {"10 km/h", {"10", "kilometers", "per", "hour", "."}},
      {"10 km-h", {"10", "km", "-", "h", "."}},
      {"Mass. 02134", {"Massachusetts", "02134", "."}},
      {"Mass. 2134", {"mass", "2134", "."}},
      {"Ctrl", {"ctrl", "."}},
      {"ten", {"wide", "."}},
      {"eleven", {"eleven", "."}},
      {"We saw Ctrl. Then", {"we", "saw", "control", "Then", "."}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    const std::vector<std::vector<std::string>> all = sentences(c.text);
    // Ends the test before all[0] would read from an empty list.
    ASSERT_FALSE(all.empty());
    EXPECT_EQ(all[0], c.words);
  }
}

TEST_F(AbbreviationExpansionTest, ExpandedWordsCarryTheirFlags) {
  // The text makes two sentences, one for each getSentence call below; the period of "Mass." ends
  // neither.
  start("Dr. Smith came. Mass. 02134 Ctrl");
  const aCDSWord* first = lex().getSentence();
  // The mask takes in ABBREVS although the expected value lacks it, so the comparison also proves
  // that an expanded word does not carry that flag. END_DOT remembers the period that was deleted
  // after the abbreviation.
  const aCDSWord* doctorWord = word(first, "doctor");
  EXPECT_EQ(doctorWord->tokflags & (COMMON | TITLE | END_DOT | VEDOR_EXPANDED | ABBREVS),
            uint32_t{COMMON | TITLE | END_DOT | VEDOR_EXPANDED});
  first = lex().getSentence();
  const aCDSWord* state = word(first, "Massachusetts");
  EXPECT_EQ(state->tokflags & (PROPER | COMMON | END_DOT), uint32_t{PROPER | COMMON | END_DOT});
  EXPECT_EQ(word(first, "02134")->numflags, 0x100u);
  // No period follows, so neither "ctrl" pattern fits. The word keeps its text and gains ABBREVS,
  // the mark of an abbreviation that was recognised but not expanded.
  const aCDSWord* ctrl = word(first, "Ctrl");
  EXPECT_EQ(ctrl->tokflags & (ABBREVS | VEDOR_EXPANDED), uint32_t{ABBREVS});
}

TEST_F(AbbreviationExpansionTest, InPlaceWordsGainAbbrevsOnlyWhenAPatternFits) {
  // With expansion switched off, getSentence hands over "Ctrl" untouched, and the call below is
  // the first to treat it as an abbreviation.
  lex().inputMode &= ~abbreviationExpansionInputMode;
  start("so Ctrl x");
  aCDSWord* first = lex().getSentence();
  ASSERT_NE(first, nullptr);
  aCDSWord* ctrl = first->next;
  ASSERT_STREQ(ctrl->orthography, "Ctrl");
  lex().handleAbbreviation(ctrl, true);
  // The contrast to the test above: there the same misfit left ABBREVS set, but a word handled in
  // place must come out with neither its flags nor its text changed.
  EXPECT_EQ(ctrl->tokflags & ABBREVS, 0u);
  EXPECT_STREQ(ctrl->orthography, "Ctrl");
}

TEST_F(AbbreviationExpansionTest, NumberModeAndTableFormsChooseThePattern) {
  // "mi" fails UC_BGN on lower case; the plural pattern needs addresses risky.
  EXPECT_EQ(sentences("mi")[0], (std::vector<std::string>{"mi", "."}));
  // The mode set in the text lets the second pattern through, which has no test of case and no
  // context, so even a lone lower-case "mi" becomes "miles".
  EXPECT_EQ(sentences("\\!nar mi")[0], (std::vector<std::string>{"miles", "."}));
  // The mode would otherwise last into the next text, where the result has to come from the first
  // pattern.
  lex().resetModes();
  // The capital passes UC_BGN and the period is there, so the first pattern fits and takes the
  // singular half of "mile:s". After a single blank the period does not end the sentence.
  EXPECT_EQ(sentences("Mi. Then")[0], (std::vector<std::string>{"mile", "Then", "."}));
}

TEST_F(AbbreviationExpansionTest, APeriodStaysOnlyBeforeWideWhiteAndAName) {
  const struct {
    const char* text;
    std::vector<std::string> words;
    // END_DOT when the period was taken into the abbreviation, 0 when it stays as a word of its
    // own and ends the sentence. Against the first case, the second has one blank too few, the
    // third a small letter after the blanks and the fourth a comma after the next word.
    uint32_t endDot;
  } cases[] = {{"Ctrl.  Then we", {"control", "."}, 0},
               {"Ctrl. Then we", {"control", "Then", "we", "."}, END_DOT},
               {"Ctrl.  then we", {"control", "then", "we", "."}, END_DOT},
               {"Ctrl.  Then, we", {"control", "Then", ",", "we", "."}, END_DOT}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    start(c.text);
    const aCDSWord* first = lex().getSentence();
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(Texts(first), c.words);
    EXPECT_EQ(first->tokflags & END_DOT, c.endDot);
    // Reads off what is left before the next text starts: in the first case "Then we" is still
    // waiting as a second sentence.
    while (lex().getSentence() != nullptr) {
    }
  }
}

}  // namespace

namespace {

// The compiled-in table.
class BuiltInAbbreviationsTest : public anEnglishSentenceFixture {
 protected:
  // Compares the exact text, case included, so "ROMs" and "roms" are different words here. A miss
  // is recorded as a failure and yields the sentinel, which can still be read.
  const aCDSWord* find(const aCDSWord* first, const char* text) {
    for (; first != nullptr; first = first->next)
      if (std::string(first->orthography) == text) return first;
    ADD_FAILURE() << text;
    return &lex().sentinel;
  }
};

TEST_F(BuiltInAbbreviationsTest, TheTableHoldsEveryEntryOnce) {
  int entries = 0;
  std::size_t longest = 0;
  int used = 0;
  for (uint32_t bucket = 0; bucket < abbreviationBucketCount; ++bucket) {
    std::size_t chain = 0;
    for (const anAbbreviationEntry* e = AbbreviationsTable[bucket]; e != nullptr; e = e->next, ++chain) {
      ++entries;
      // The search must return this very entry. If a key stood twice in a chain, the later one
      // would be hidden behind the earlier and fail here.
      EXPECT_EQ(FindAbbreviation(AbbreviationsTable, e->key), e) << e->key;
      // An entry chained into the wrong bucket could not be found by its hash.
      EXPECT_EQ(AbbreviationBucket(e->key), bucket) << e->key;
    }
    // Adds 1 for a bucket that has entries and 0 for an empty one.
    used += chain > 0;
    longest = std::max(longest, chain);
  }
  // Exact figures for the whole table: 553 entries in 175 buckets, about three to a chain. Whoever
  // adds or removes an entry has to bring these three numbers up to date.
  EXPECT_EQ(entries, 553);
  EXPECT_EQ(used, 175);
  EXPECT_EQ(longest, 13u);
}

// Many cases guard one spelling against another use of the same letters: "Dr." is a doctor before
// Smith but a drive after Bay, "5 mM" is millimolar and "5 mm" millimeters, "Avail." before a
// number is available and "no avail" stays. A changed pattern should be tried against both sides
// of such a pair.
TEST_F(BuiltInAbbreviationsTest, CommonAbbreviationsExpandByTheirContext) {
  const struct {
    const char* text;
    std::vector<std::string> words;
  } cases[] = {
      {"Dr. Smith came.", {"doctor", "Smith", "came", "."}},
      {"It is 5 ft.", {"it", "is", "5", "feet", "."}},
      {"It is 1 ft.", {"it", "is", "1", "foot", "."}},
      {"at 10 km/h", {"at", "10", "kilometers", "per", "hour", "."}},
      {"Mass. 02134", {"Massachusetts", "02134", "."}},
      {"Ctrl", {"ctrl", "."}},
      {"ROMs", {"ROMs", "."}},
      {"roms", {"roms", "."}},
      // Common in written English, outside addresses too.
      {"The govt. said no.", {"the", "government", "said", "no", "."}},
      {"It is approx. right.", {"it", "is", "approximately", "right", "."}},
      {"The dept. closed.", {"the", "department", "closed", "."}},
      {"We saw Acme Inc. grow.", {"we", "saw", "Acme", "incorporated", "grow", "."}},
      {"It took 3 wks.", {"it", "took", "3", "weeks", "."}},
      {"About 1 wk later.", {"about", "1", "week", "later", "."}},
      {"Back in 2 wk.", {"back", "in", "2", "weeks", "."}},
      // Units of several words after a number, one or more.
      {"A 1 mbps line.", {"A", "1", "megabit", "per", "second", "line", "."}},
      {"Up to 10 gbps.", {"up", "to", "10", "gigabits", "per", "second", "."}},
      {"At 60 fps.", {"at", "60", "frames", "per", "second", "."}},
      {"Used 3 kwh.", {"used", "3", "kilowatt", "hours", "."}},
      {"Used 1 kwh.", {"used", "1", "kilowatt", "hour", "."}},
      {"It is 2 tb.", {"it", "is", "2", "terabytes", "."}},
      {"It is 4 ly away.", {"it", "is", "4", "light", "years", "away", "."}},
      {"It is 1 ly away.", {"it", "is", "1", "light", "year", "away", "."}},
      {"The ly ending.", {"the", "ly", "ending", "."}},
      // Before a number only: articles, paragraphs, departures and arrivals.
      {"See Art. 5 now.", {"see", "article", "5", "now", "."}},
      {"See paras. 2 and 3.", {"see", "paragraphs", "2", "and", "3", "."}},
      {"Read para. 4 now.", {"read", "paragraph", "4", "now", "."}},
      {"Dep. 07:05 arr. 09:40", {"departs", "07", ":", "05", "arrives", "09", ":", "40", "."}},
      {"The art was fine.", {"the", "art", "was", "fine", "."}},
      {"So sqrt 2 is it.", {"so", "square", "root", "of", "2", "is", "it", "."}},
      // References and market reports; the title alone before a comma or a stop.
      {"Both vols. are out.", {"both", "volumes", "are", "out", "."}},
      {"The 2nd edn was rare.", {"the", "2", "n", "d", "edition", "was", "rare", "."}},
      {"In Proc. ACL they won.", {"in", "proceedings", "A", "C", "L", "they", "won", "."}},
      {"Up YoY now.", {"up", "year", "over", "year", "now", "."}},
      {"Up yoy now.", {"up", "yoy", "now", "."}},
      {"Thank you, Dr., for it.", {"thank", "you", ",", "doctor", ",", "for", "it", "."}},
      {"Ask the Dr.", {"ask", "the", "doctor", "."}},
      {"Go to Bay Dr.", {"go", "to", "Bay", "drive", "."}},
      // Shops' and invoices' short forms; "Est." before a year is when a firm
      // began, "est." before a count an estimate, and "EST" in capitals after
      // a time is no estate.
      {"Prices incl. tax excl. fees.", {"prices", "including", "tax", "excluding", "fees", "."}},
      {"Avg. wait is long.", {"average", "wait", "is", "long", "."}},
      {"Qty 3 now.", {"quantity", "3", "now", "."}},
      {"Est. 1920 here.", {"established", "1920", "here", "."}},
      {"An est. 300 came.", {"an", "estimated", "300", "came", "."}},
      {"At 9:30 EST now.", {"at", "9", ":", "30", "E", "S", "T", "now", "."}},
      // Chat shortenings as their letters or the word they stand for.
      {"idk, ttyl.", {"I", "D", "K", ",", "T", "T", "Y", "L", "."}},
      {"Thx, see you tmrw.", {"thanks", ",", "see", "you", "tomorrow", "."}},
      {"pls call.", {"please", "call", "."}},
      // Timetables, reviews and invoices; "Ent." only with its capital and period.
      {"Central Stn on Bank Hols.", {"central", "station", "on", "Bank", "holidays", "."}},
      {"The pkg came.", {"the", "package", "came", "."}},
      {"Acc. No. 12345", {"account", "number", "12345", "."}},
      {"By the Main Ent. door.", {"by", "the", "Main", "entrance", "door", "."}},
      {"The ENT clinic.", {"the", "E", "N", "T", "clinic", "."}},
      {"Avail. 5 units.", {"available", "5", "units", "."}},
      {"It was to no avail.", {"it", "was", "to", "no", "avail", "."}},
      // Titles and credits before a name or a number, in either case.
      {"Maj. Smith spoke.", {"major", "Smith", "spoke", "."}},
      {"The hon. Member sat.", {"the", "honorable", "Member", "sat", "."}},
      {"Ep. 12 is out.", {"episode", "12", "is", "out", "."}},
      {"Diam. 5 cm.", {"diameter", "5", "centimeters", "."}},
      {"A song feat. Drake.", {"A", "song", "featuring", "Drake", "."}},
      // Units after a number, written apart, close or after a dash; a
      // capital after the first letter is the unit's own case.
      {"It is 512 MiB.", {"it", "is", "512", "mebibytes", "."}},
      {"It is 1 GiB.", {"it", "is", "1", "gibibyte", "."}},
      {"The ping is 2ms.", {"the", "ping", "is", "2", "milliseconds", "."}},
      {"It has 2,000cal.", {"it", "has", "2000", "calories", "."}},
      {"My 2yo sleeps.", {"my", "2", "year", "old", "sleeps", "."}},
      {"A 48-kHz rate.", {"A", "48", "-", "kilohertz", "rate", "."}},
      {"Add 5 mM salt.", {"add", "5", "millimolar", "salt", "."}},
      {"Cut 5 mm off.", {"cut", "5", "millimeters", "off", "."}},
      {"Use 10 \xB5M now.", {"use", "10", "micro", "molar", "now", "."}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    const std::vector<std::vector<std::string>> all = sentences(c.text);
    // Each text must come out as one sentence, so a period after an abbreviation that wrongly ends
    // the sentence fails here, before the words are compared.
    ASSERT_EQ(all.size(), 1u);
    EXPECT_EQ(all[0], c.words);
  }
  // The words, not the short forms, where no name of their kind follows.
  for (const char* text : {"What a feat. Nobody saw.", "Thanks hon. See you."}) {
    SCOPED_TRACE(text);
    // Checks just that the two expansions are absent, in however many sentences the text makes;
    // the exact words are left open.
    for (const auto& sentence : sentences(text))
      for (const std::string& word : sentence) EXPECT_TRUE(word != "featuring" && word != "honorable") << word;
  }
}

// The clients and the 16-bit text's narrowing keep the micro sign before
// the letters this front end reads as a micro unit, and only there (else
// the Greek mu by name): every run of up to four ASCII letters.
TEST(MicroSignUnits, TheNarrowingKeepsTheSignWhereTheFrontEndReadsAUnit) {
  std::string letters;
  // Builds letter runs depth first. The lambda takes itself as a parameter because it has no name
  // to call from within. letters is shared by all levels: each adds one letter, goes deeper and
  // takes the letter off again.
  const auto walk = [&](const auto& self, size_t length) -> void {
    if (letters.size() == length) {
      char expansion[40];
      const std::string symbol = "\xB5" + letters;
      // Both sides must agree in both directions: a run that one takes for a micro unit and the
      // other does not is a failure, whichever of them says yes.
      EXPECT_EQ(IsMicroUnit(letters), PrefixedUnitExpansion(symbol.c_str(), expansion, sizeof expansion)) << letters;
      return;
    }
    for (char c = 'A'; c <= 'z'; ++c) {
      // Between 'Z' and 'a' lie six characters that are no letters; skipping them leaves 52.
      if (!IsAsciiLetter(c)) continue;
      letters.push_back(c);
      self(self, length);
      // Without this the run would keep growing, and the next letter would be tried after the
      // wrong beginning.
      letters.pop_back();
    }
  };
  // Each length multiplies the work by 52: 52 runs of one letter, 2704 of two, 140608 of three.
  // Raising microLettersDecide makes this test slower by that factor.
  for (size_t length = 1; length <= microLettersDecide; ++length) walk(walk, length);
  for (const char* longer : {"mols", "secs", "moll"}) EXPECT_FALSE(IsMicroUnit(longer)) << longer;
}

// Compares whole lists of sentences, because the question is as much where a sentence ends as
// which word is read. "Elm St. The shop" must split after "street", while "Visit St. Louis" must
// stay in one piece with "saint". "Rt. 9" is a route, but "RT 5" in capitals without a period is
// spelled out.
TEST_F(BuiltInAbbreviationsTest, StreetKindsReadByTheirContext) {
  const struct {
    const char* text;
    std::vector<std::vector<std::string>> sentences;
  } cases[] = {
      // Before a word that opens a sentence the street kind's period ends the sentence
      // (whose first word then loses its capital).
      {"Turn onto Elm St. The shop is open.",
       {{"turn", "onto", "Elm", "street", "."}, {"the", "shop", "is", "open", "."}}},
      {"Turn onto Ocean Dr. Then stop.", {{"turn", "onto", "Ocean", "drive", "."}, {"then", "stop", "."}}},
      {"Park on Elm Ct. It is quiet.", {{"park", "on", "Elm", "court", "."}, {"it", "is", "quiet", "."}}},
      {"Go to 10 Park Blvd. The gate is open.",
       {{"go", "to", "10", "Park", "boulevard", "."}, {"the", "gate", "is", "open", "."}}},
      // Before a name they stay titles.
      {"Visit St. Louis now.", {{"visit", "saint", "Louis", "now", "."}}},
      {"Fort St. John is cold.", {{"fort", "saint", "John", "is", "cold", "."}}},
      {"Meet Dr. Smith today.", {{"meet", "doctor", "Smith", "today", "."}}},
      // Before capitals, after a name alone, and route or highway before a number.
      {"It is at 50 Main St SE now.", {{"it", "is", "at", "50", "Main", "street", "S", "E", "now", "."}}},
      {"Exit onto Lincoln Pkwy now.", {{"exit", "onto", "Lincoln", "parkway", "now", "."}}},
      {"Take Rte. 66 west.", {{"take", "route", "66", "west", "."}}},
      {"It is on Hwy 101.", {{"it", "is", "on", "highway", "101", "."}}},
      {"Take Rt. 9 now.", {{"take", "route", "9", "now", "."}}},
      {"RT 5 people now.", {{"R", "T", "5", "people", "now", "."}}},
      // No street: a name after the kind, a small letter, a title before a name.
      {"Sing Ave Maria now.", {{"sing", "Ave", "Maria", "now", "."}}},
      {"Natural ln 2 is small.", {{"natural", "ln", "2", "is", "small", "."}}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(sentences(c.text), c.sentences);
  }
}

TEST_F(BuiltInAbbreviationsTest, ExpandedWordsCarryTheirFlags) {
  // Again two sentences, the second starting at "Mass."; Ctrl, ROMs and roms stand inside it, so
  // none of them is lowered as a first word.
  start("Dr. Smith came. Mass. 02134 Ctrl ROMs roms");
  const aCDSWord* first = lex().getSentence();
  EXPECT_EQ(find(first, "doctor")->tokflags & (COMMON | TITLE | END_DOT | ABBREVS), uint32_t{COMMON | TITLE | END_DOT});
  first = lex().getSentence();
  EXPECT_EQ(find(first, "Massachusetts")->tokflags & (PROPER | COMMON), uint32_t{PROPER | COMMON});
  EXPECT_EQ(find(first, "02134")->numflags, 0x100u);
  EXPECT_EQ(find(first, "Ctrl")->tokflags & (ABBREVS | VEDOR_EXPANDED), uint32_t{ABBREVS});
  // ROMs is taken as a name and marked as an abbreviation, whereas the small-letter form in the
  // next check must be neither a name nor an expanded word.
  EXPECT_EQ(find(first, "ROMs")->tokflags & (PROPER | ABBREVS), uint32_t{PROPER | ABBREVS});
  EXPECT_EQ(find(first, "roms")->tokflags & (PROPER | VEDOR_EXPANDED), 0u);
}

TEST_F(BuiltInAbbreviationsTest, TracesFollowTheSearch) {
  frontEnd->debugFlags = 0x2;
  // A capture ends when its text is fetched, so the second text below needs a new one.
  testing::internal::CaptureStderr();
  sentences("Ctrl");
  const std::string trace = testing::internal::GetCapturedStderr();
  // The first string is one unbroken block, so it checks the order of its lines as well as their
  // wording. The closing line is looked for on its own, as other lines may stand before it. The
  // word after "Ctrl" is empty and has no flags, so no bit of the bitmap can match and the pattern
  // is rejected. The number 391 follows from the hash, so a new hash function changes it.
  const char* const lines[] = {
      "[englex.handleAbbreviation] Entered for orthography \"Ctrl\"; InPlace is 0.\n"
      "[englex.handleAbbreviation] hash for \"ctrl\" is 391\n"
      "[englex.handleAbbreviation] Trying to expand potential abbreviation \"ctrl\".\n"
      "[englex.handleAbbreviation] Pattern 1 has 2 elements.\n"
      "[englex.handleAbbreviation] Pattern 1 rejected:\n"
      "   followingWord[0] with orthography \"\" failed tokflags test for pattern element 0;\n"
      "   bitmap is 0x00040000; tokflags is 0x00000000; accept is false.\n"
      "[englex.handleAbbreviation] Context preceding the abbreviation:\n"
      "[englex.handleAbbreviation] Context following the abbreviation:\n",
      "[englex.handleAbbreviation] End of context.\n"};
  for (const char* line : lines) EXPECT_NE(trace.find(line), std::string::npos) << line << "\n" << trace;
  testing::internal::CaptureStderr();
  // Here the pattern fails on the text of the abbreviation itself: "roms" in small letters does
  // not pass UC_EXS.
  sentences("roms x");
  EXPECT_NE(testing::internal::GetCapturedStderr().find(
                "[englex.handleAbbreviation] Pattern 1 rejected:  failed MatchText test;\n   mabbr -> match is >UC_EXS<.\n"),
            std::string::npos);
}

// Shows both sides of the limit. In the first text "then", "x" and "y" are the three words needed,
// and they lie within the first eight entries, so the period ends the sentence.
TEST_F(BuiltInAbbreviationsTest, ThePeriodTestLooksNoFurtherThanNineteenWords) {
  // Case not significant: three words must follow before the period ends
  // the sentence; hyphens and blanks count as entries but not as words.
  EXPECT_EQ(sentences("\\!ce etc.  then - x y")[0], (std::vector<std::string>{"etcetera", "."}));
  // Puts the modes back, so that the second text starts from the same state as the first.
  lex().resetModes();
  // The wide blank, "then" and a blank are three entries, and ten hyphens with their blanks are
  // twenty more, so "x" is the 24th. The search stops at nineteen having seen one word, and the
  // period does not end the sentence.
  const std::vector<std::string> far = sentences("\\!ce etc.  then - - - - - - - - - - x y")[0];
  ASSERT_GE(far.size(), 2u);
  // "then" in the same sentence as the abbreviation proves that no sentence ended between them.
  EXPECT_EQ(far[1], "then");
}

}  // namespace
