// Pattern-rule processing of sentences: the built-in number contexts, rules
// with text, class and left-context tests, lower nodes, the actions and
// their templates, and the do list's limit.

#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "cppbase/exception.h"
#include "engfe/text/engpars.h"
#include "engfe/text/number_flags.h"
#include "text/pars_file_writer.h"
#include "text/word_list_fixture.h"

namespace {

// An element with an action list when doIndex is not negative.
aPARSElement WithActions(int64_t doIndex, uint32_t a) {
  // The do index must be the first operand: the helpers below append theirs behind it, and the
  // writer counts on that order when it looks for a lower node operand. Do index 0 is the first
  // list of a file and valid, so a negative number marks an element without actions.
  aPARSElement element;
  element.a = a;
  if (doIndex >= 0) {
    element.b |= pars::doIndexBit;
    element.operands.push_back(static_cast<uint32_t>(doIndex));
  }
  return element;
}

aPARSElement TextElement(aPARSWriter& writer, const std::string& text, int64_t doIndex = -1, uint32_t a = 0) {
  aPARSElement element = WithActions(doIndex, a);
  element.b |= 0x10000000;
  element.operands.push_back(writer.text(text));
  return element;
}

aPARSElement LowerNodeElement(uint32_t node, int64_t doIndex = -1, uint32_t a = 0) {
  aPARSElement element = WithActions(doIndex, a);
  // The operand is the index of a node in the layer; the writer replaces it by the word offset
  // where that node starts.
  element.b |= 0x10;
  element.operands.push_back(node);
  return element;
}

aPARSRecord Template(uint32_t bit, uint32_t text) { return {bit, {text}}; }

class PARSProcessingTest : public aWordListFixture {
 protected:
  void load(const aPARSWriter& writer) {
    const std::string bytes = writer.bytes();
    // The rules are handed the address of this member, which lives as long as the fixture. A
    // second load changes the data at that same address.
    data = DecodePARSBytes("t.ftspec.b", bytes, false);
    lex().patternRules.useData(&data);
  }

  // The text as one word list, split like the sentence assembly splits it,
  // then every layer's pass.
  void process(const std::string& text, bool dropWhite = false) {
    list(text, dropWhite);
    // rnext is read after the split, so the walk goes on from the list as the split left it. The
    // split has to come before the pattern pass: the cases below look for "4" and "th" out of
    // "4ths".
    for (aCDSWord* w = lex().firstRWord; w != nullptr && w != &lex().sentinel; w = w->rnext)
      if (w->tokflags & ALPHANUM) lex().splitAlphanumericSequences(w);
    lex().patternRules.processWordList();
  }

  // The sentence's words as read, white words left out, joined by blanks.
  std::string spoken(const std::string& text) {
    std::string joined;
    for (const auto& sentence : sentences(text))
      for (const std::string& word : sentence) {
        if (word.find_first_not_of(" \n\t") == std::string::npos) continue;
        if (!joined.empty()) joined += ' ';
        joined += word;
      }
    return joined;
  }

  aPARSFileData data;
};

TEST_F(PARSProcessingTest, NumberContextsMarkNumbersAndTheirPunctuation) {
  load(NumberContextsOnly());
  process("It costs 3.5 dollars.");
  EXPECT_EQ(find("3")->numflags, readNumberFlag);
  EXPECT_EQ(find(".")->punctword, 18);
  EXPECT_EQ(find("5")->numflags, readNumberFlag | digitByDigitFlag);

  struct aCase {
    const char* text;
    const char* word;
    uint32_t numflags;
    uint8_t punctword;
    bool dropWhite = false;
  };
  // The flags are compared as a whole, so an extra bit fails a case just as a missing one does.
  // "1st" is an ordinal but "11st" is not, since 11 takes "th"; it is marked as a number read in
  // digit pairs. In "4ths" both marks go on the "4". dropWhite is set where "1990" and "s" must
  // stand next to each other.
  const aCase cases[] = {
      {"It is 5% now", "%", 0, 4},
      {"It is 5 % now", "%", 0, 4},
      {"Call #5 now", "#", 0, 56},
      {"the 1990 s now", "1990", readNumberFlag | pluralFlag, 0, true},
      {"the 1990 s now", "s", removeWordFlag, 0, true},
      // A decade's quote stands between the number and its "s".
      {"the 1990s now", "1990", readNumberFlag | pluralFlag | digitPairsFlag, 0},
      {"the 1990s now", "'", removeWordFlag, 0},
      {"the 1990s now", "s", removeWordFlag, 0},
      {"the 1990's now", "1990", readNumberFlag | pluralFlag | digitPairsFlag, 0},
      {"in the '60s now", "60", readNumberFlag | pluralFlag, 0},
      {"add 20 5 now", "20", readNumberFlag, 0},
      {"add 20 5 now", ",", 0, 0},
      {"in 1st place", "1", readNumberFlag | ordinalFlag, 0},
      {"in 11st place", "11", readNumberFlag | digitPairsFlag, 0},
      {"the 4ths now", "4", readNumberFlag | ordinalFlag | pluralFlag, 0},
      {"the 4ths now", "th", 0, 0},
      {"pages 5-10 now", "5", readNumberFlag, 0},
      {"pages 5-10 now", "10", readNumberFlag, 0},
      {"pages 5-10 now", "-", 0, 0},
  };
  for (const aCase& c : cases) {
    process(c.text, c.dropWhite);
    const aCDSWord* word = find(c.word);
    ASSERT_NE(word, nullptr) << c.text;
    EXPECT_EQ(word->numflags, c.numflags) << c.text << " / " << c.word;
    EXPECT_EQ(word->punctword, c.punctword) << c.text << " / " << c.word;
  }
}

TEST_F(PARSProcessingTest, NumbersAreReadOnlyWithAPatternLayer) {
  EXPECT_EQ(spoken("It costs 3.5 dollars."), "it costs 3 period 5 dollars .");
  load(NumberContextsOnly());
  EXPECT_EQ(spoken("It costs 3.5 dollars."), "it costs three point five dollars .");
  EXPECT_EQ(spoken("It is 5 %."), "it is five percent .");
  EXPECT_EQ(spoken("the 21st."), "the twenty first .");
  EXPECT_EQ(spoken("the 1990s."), "the nineteen nineties .");
  EXPECT_EQ(spoken("the 1900s."), "the nineteen hundreds .");
  EXPECT_EQ(spoken("in the '60s."), "in the sixties .");
  // Spoken one after the other, 20 and 5 would sound like 25, so a comma parts them. 25 5 and 20
  // 15 need none, because neither pair can be heard as one number.
  EXPECT_EQ(spoken("add 20 5 now."), "add twenty , five now .");
  EXPECT_EQ(spoken("add 25 5 now."), "add twenty five five now .");
  EXPECT_EQ(spoken("add 20 15 now."), "add twenty fifteen now .");
}

TEST_F(PARSProcessingTest, TemplatesTakePartsOfTheSource) {
  // The number after % is the first position, counted from 0, and the one after the colon is a
  // length. For "Dr", %0:1s gives "D" and %1s gives "r"; a start of 5 lies past the end and gives
  // nothing, and a length of 9 is cut to what is there. A backslash is dropped and the character
  // after it kept, so an escaped percent sign is plain text.
  const struct {
    const char* source;
    const char* templateText;
    const char* expansion;
  } cases[] = {
      {"Dr", "%s", "Dr"},  {"Dr", "x%0:1sy", "xDy"},   {"Dr", "100\\%", "100%"}, {"Dr", "%1s", "r"},
      {"Dr", "%5s.", "."}, {"Dr", "a\\b\\\\", "ab\\"}, {"Dr", "%0:9s", "Dr"},    {"", "[%s]", "[]"},
  };
  for (const auto& c : cases) {
    std::string text;
    engpars::expandTemplate(c.source, c.templateText, text);
    EXPECT_EQ(text, c.expansion) << c.templateText;
  }
}

TEST_F(PARSProcessingTest, TextRuleRewritesTheWord) {
  aPARSWriter writer;
  const uint32_t rewrite = writer.actions({Template(pars::templateBit, writer.text("color"))});
  writer.layers = {{{{{TextElement(writer, "colour", rewrite)}, 0}}}};
  load(writer);
  // The text test ignores case, and the template's text is used as written: "Colour" becomes
  // "color", without its capital.
  process("the Colour of colour ended");
  EXPECT_EQ(words(), (std::vector<std::string>{"the", "color", "of", "color", "ended"}));
}

TEST_F(PARSProcessingTest, TheFirstRecordOfAListRunsEvenWithTheEndBit) {
  aPARSWriter writer;
  // The first record carries the end bit yet runs; the list goes on to the
  // next record with that bit, so the plural mark runs too.
  const uint32_t rewrite =
      writer.actions({Template(pars::templateBit | pars::endOfListBit, writer.text("color")), {0x4000, {0x40}}});
  writer.layers = {{{{{TextElement(writer, "colour", rewrite)}, 0}}}};
  load(writer);
  process("the colour ended");
  EXPECT_EQ(words(), (std::vector<std::string>{"the", "color", "ended"}));
  EXPECT_EQ(find("color")->numflags, 0x40u);

  frontEnd->debugFlags = 0x100000;
  testing::internal::CaptureStderr();
  // With the blank kept as a word of its own, "colour" is word 3. The trace must show both
  // outcomes: "the" and "ended" fail the text test, "colour" passes.
  process("the colour ended");
  const std::string trace = testing::internal::GetCapturedStderr();
  EXPECT_NE(trace.find("[engpars.match_word] Entered; wordp is word 3 with orthography \"colour\""),
            std::string::npos)
      << trace;
  EXPECT_NE(trace.find("[engpars.match_word] Exit 17: text failed"), std::string::npos);
  EXPECT_NE(trace.find("[engpars.match_word] Exit 20: all tests passed"), std::string::npos);
  EXPECT_NE(trace.find("[engpars.txtcmp] testing \"colour\" and \"colour\"; ulcase=false"), std::string::npos);
}

TEST_F(PARSProcessingTest, LeftContextAndClassTests) {
  aPARSWriter writer;
  const uint32_t upper = writer.actions({Template(pars::templateBit, writer.text("SMITH"))});
  const uint32_t gone = writer.actions({{pars::deleteBit, {}}});
  // The class holds a do index for each member: -1 for none, and for "bob" index 3, because the
  // first list takes words 0 to 2. The element below has no doIndexBit, so the matching member
  // decides what happens.
  const uint32_t names = writer.stringClass({{"ann", -1}, {"bob", static_cast<int16_t>(gone)}, {"cy", -1}});
  aPARSElement member;
  member.b = 0x40000000;
  member.operands = {names};
  // "mr" before "smith" is a left context; the class test stands alone.
  writer.layers = {{{{{TextElement(writer, "mr"), TextElement(writer, "smith", upper)}, 1}, {{member}, 0}}}};
  load(writer);
  // Anchor 1 makes matching begin at "smith" and test "mr" to its left, so the "smith" after "and"
  // stays as it is. "Bob" is deleted in spite of its capital.
  process("ask mr smith and smith and Bob and ann");
  EXPECT_EQ(words(), (std::vector<std::string>{"ask", "mr", "SMITH", "and", "smith", "and", "and", "ann"}));
  process(std::string(120, 'b') + " and bob end");
  EXPECT_EQ(words(), (std::vector<std::string>{std::string(120, 'b'), "and", "end"}));
}

TEST_F(PARSProcessingTest, ClassMembersSharingFirstLettersAreToldApart) {
  aPARSWriter writer;
  const uint32_t gone = writer.actions({{pars::deleteBit, {}}});
  const auto del = static_cast<int16_t>(gone);
  // The words tried are members, beginnings of members, and members with more letters behind:
  // "satur" stops short of "saturday", "sunday" goes past "sun". "sat" and "z" are members, but
  // with -1 they have no action and stay.
  const uint32_t members = writer.stringClass({{"a", del}, {"sat", -1}, {"saturday", del}, {"sun", del}, {"z", -1}});
  aPARSElement member;
  member.b = 0x40000000;
  member.operands = {members};
  writer.layers = {{{{{member}, 0}}}};
  load(writer);
  process("a an sat saturday satur sun sunday su z zz");
  EXPECT_EQ(words(), (std::vector<std::string>{"an", "sat", "satur", "sunday", "su", "z", "zz"}));
}

TEST_F(PARSProcessingTest, InsertionsOnALowerNodeSpanActAtItsEnds) {
  aPARSWriter writer;
  const uint32_t before = writer.actions({Template(pars::insertBeforeBit, writer.text("in"))});
  const uint32_t after = writer.actions({Template(pars::insertAfterBit, writer.text("city"))});
  const aPARSNode newYork = {{{TextElement(writer, "new"), TextElement(writer, "york")}, 0}};
  // Node 0 takes 13 words, two elements of 5 and an end of 3, so node index 1 becomes offset 13 in
  // the file. The lower node matches two words, and "in" must go before "new", the first of them,
  // not before "york".
  writer.layers = {{{{{LowerNodeElement(1, before)}, 0}, {{TextElement(writer, "go", after)}, 0}}, newYork}};
  load(writer);
  process("new york go now");
  EXPECT_EQ(words(), (std::vector<std::string>{"in", "new", "york", "go", "city", "now"}));
}

TEST_F(PARSProcessingTest, SelfNestingLowerNodeFailsItsElement) {
  aPARSWriter writer;
  const uint32_t mark = writer.actions({{pars::numflagsOperation & 0x4000, {0x40}}});
  // Node 1 asks for itself at the same word, with no word used up in between, so following it
  // without a stop would never end. The element counts as failed, and the action of node 0 is not
  // recorded.
  writer.layers = {{{{{LowerNodeElement(1, mark)}, 0}}, {{{LowerNodeElement(1)}, 0}}}};
  load(writer);
  process("a b c");
  EXPECT_EQ(find("a")->numflags, 0u);
  // Nothing was recorded, yet the count is 1: the entries for words begin at index 1.
  EXPECT_EQ(lex().patternRules.doListCount(), 1u);
}

TEST_F(PARSProcessingTest, ActionsSetFieldsAndDeleteWords) {
  aPARSWriter writer;
  // The record gives just PROPER; the capital "P", the fpart and the numword checked below follow
  // when the action is carried out.
  const uint32_t proper = writer.actions({{0x400, {PROPER}}});
  const uint32_t drop = writer.actions({{pars::deleteBit, {}}});
  // An empty capital template skips the capital test; nothing is lost.
  const uint32_t empty = writer.actions({Template(pars::capitalTemplateBit, writer.text("%9s"))});
  writer.layers = {{{{{TextElement(writer, "paris", proper)}, 0},
                     {{TextElement(writer, "um", drop)}, 0},
                     {{TextElement(writer, "so", empty)}, 0}}}};
  load(writer);
  process("see paris um so then");
  EXPECT_EQ(words(), (std::vector<std::string>{"see", "Paris", "so", "then"}));
  const aCDSWord* paris = find("Paris");
  EXPECT_TRUE(paris->tokflags & PROPER);
  EXPECT_EQ(paris->fpart, 4);
  EXPECT_EQ(paris->numword, 1);
}

TEST_F(PARSProcessingTest, FullDoListDropsLaterEntriesWithOneWarning) {
  aPARSWriter writer;
  const uint32_t mark = writer.actions({{0x4000, {0x40}}});
  aPARSElement any;
  // Every word that is not white space.
  any.b = pars::doIndexBit | 0xC0;
  any.operands = {mark, SPACE | SPACES | NEWLINE | MUCHOWHITE};
  writer.layers = {{{{{any}, 0}}}};
  load(writer);
  std::string text;
  for (int i = 0; i < 120; ++i) text += "w" + std::to_string(i) + " ";
  // list() alone keeps "w98" in one piece, where process() would hand it to the alphanumeric
  // split. Matching and applying are then called apart, so the do list can be looked at in
  // between.
  list(text + "end");
  lex().patternRules.matchLayer(0);
  // Entries 1 to 99 hold w0 to w98, so w99 is the first word without a place. It and the 21 words
  // after it are dropped, yet the warning comes once.
  EXPECT_EQ(lex().patternRules.doListCount(), 100u);
  EXPECT_STREQ(lex().patternRules.doListEntry(99).word->orthography, "w98");
  std::vector<uint16_t> numbers = MessageNumbers(messages);
  EXPECT_EQ(std::count(numbers.begin(), numbers.end(), 38116), 1);
  EXPECT_EQ(MessageText(messages, 38116),
            "[engpars.addToDoList] The do list is full; the actions for \"w99\" and the later words of this pass "
            "were not recorded.");
  lex().patternRules.applyDoList();
  EXPECT_EQ(find("w98")->numflags, 0x40u);
  EXPECT_EQ(find("w99")->numflags, 0u);
}

TEST_F(PARSProcessingTest, ZeroGroupActionMakesACommaBetweenNumbers) {
  aPARSWriter writer;
  const uint32_t check = writer.actions({{pars::zeroGroupBit, {0}}});
  aPARSElement number;
  number.b = pars::doIndexBit | 0x300;
  number.operands = {check, S_NUMBER};
  writer.layers = {{{{{number}, 0}}}};
  load(writer);
  // 20 and 5 both carry the action, but one comma comes out, between them; nothing is put next to
  // "add" or "now".
  process("add 20 5 now");
  EXPECT_EQ(words(), (std::vector<std::string>{"add", "20", ",", "5", "now"}));
}

}  // namespace

namespace {

TEST_F(PARSProcessingTest, FileIsReadOnceAndDescribedByTheVersionEscape) {
  // The process number in the name keeps test runs that overlap in time from sharing one file.
  const std::string path =
      (std::filesystem::temp_directory_path() / ("engpars_" + std::to_string(getpid()) + ".ftspec.b")).string();
  NumberContextsOnly().write(path);
  frontEnd->debugFlags = 0x400;
  testing::internal::CaptureStderr();
  lex().patternRules.initializePARSFile(path.c_str());
  const std::string first = testing::internal::GetCapturedStderr();
  EXPECT_NE(
      first.find("[engpars.initializePARSFile] The PARS file data has been read from the external file " + path + "."),
      std::string::npos)
      << first;
  EXPECT_NE(first.find("[engpars.initializePARSFile] There is no do symbol table in this PARS file."),
            std::string::npos);
  // After the rebuild the same path must be served from shared storage, with no second read.
  // debugFlags is set again for the new front end.
  build(AmericanEnglish);
  frontEnd->debugFlags = 0x400;
  testing::internal::CaptureStderr();
  lex().patternRules.initializePARSFile(path.c_str());
  const std::string second = testing::internal::GetCapturedStderr();
  EXPECT_NE(second.find("PARS file data initialized from shared storage at address 0x"), std::string::npos);
  EXPECT_EQ(second.find("Attempted to read"), std::string::npos);
  std::filesystem::remove(path);

  // With the debug flags cleared, the version text captured below comes from the \!dv escape,
  // which is not spoken itself.
  frontEnd->debugFlags = 0;
  testing::internal::CaptureStderr();
  EXPECT_EQ(spoken("\\!dv It costs 3.5 dollars."), "it costs three point five dollars .");
  const std::string version = testing::internal::GetCapturedStderr();
  EXPECT_NE(version.find("EST 1999\nLoaded:  " + path + "; version:  "), std::string::npos) << version;
}

}  // namespace

namespace {

// A topic test holds once a cue word of its "topic_" class has been seen in
// the text, its sentence included; a rank that names no topic class (a
// damaged or hostile file) never holds. Each text here is a new one.
TEST_F(PARSProcessingTest, ATopicTestHoldsOnceItsCueIsSeen) {
  aPARSWriter writer;
  const uint32_t gone = writer.actions({{pars::deleteBit, {}}});
  const uint32_t other = writer.stringClass({{"zzz", -1}});
  const uint32_t cues = writer.stringClass({{"rain", -1}, {"showers", -1}});
  writer.classSymbols = {{"other", other}, {"topic_weather", cues}};
  constexpr uint32_t weather = 1u << pars::topicShift;
  // The "mb" rule needs the topic, the "gb" rule has the reverse bit and fires while the topic is
  // absent, and the "kt" rule has rank 9, which names no topic class here, and does not fire.
  // Hence the first text loses "gb" and the second "mb".
  writer.layers = {{{{{TextElement(writer, "mb", gone, weather)}, 0},
                     {{TextElement(writer, "kt", gone, 9u << pars::topicShift)}, 0},
                     {{TextElement(writer, "gb", gone, weather | pars::topicReverseBit)}, 0}}}};
  load(writer);
  process("a 988 mb low and kt and gb now");
  EXPECT_EQ(words(), (std::vector<std::string>{"a", "988", "mb", "low", "and", "kt", "and", "now"}));
  EXPECT_FALSE(lex().patternRules.aboutTopic("weather"));
  // The cue after the form counts: the sentence is looked up first.
  process("a 988 mb low and kt and gb then Showers");
  EXPECT_EQ(words(), (std::vector<std::string>{"a", "988", "low", "and", "kt", "and", "gb", "then", "Showers"}));
  EXPECT_TRUE(lex().patternRules.aboutTopic("weather"));
  // "other" is the name of a class in the file, but without the "topic_" prefix it is no topic.
  EXPECT_FALSE(lex().patternRules.aboutTopic("other"));
  lex().patternRules.forgetTopics();
  EXPECT_FALSE(lex().patternRules.aboutTopic("weather"));
}

}  // namespace
