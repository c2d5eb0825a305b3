// The phoneme inventory: building by add and validate, lookup by symbol
// byte, special symbols, counters, and the definition's print and XML.

#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <sstream>

#include "common/phonemes/phoneme_inventory.h"
#include "cppbase/message_list.h"
#include "tree/tree_fixture.h"

namespace {

// Tests the phoneme inventory and its definitions through the three ways an inventory comes about:
// empty and filled by add, then completed by validate; taken over from a file result; or read from
// a file on disk. The last two are complete at once and need no validate call. Once complete, an
// inventory refuses further definitions. Refusals are checked by message number and error kind,
// and where it matters also by the state they leave behind, since some of them are thrown after
// the change has been made.
std::unique_ptr<aPhonemeDefinition> Definition(char symbol,
                                               std::initializer_list<aPhonemeFeature> features,
                                               bool isPhone = true) {
  aPhonemeFeatureSet set;
  for (aPhonemeFeature f : features) set.insert(f);
  // Additional aspiration is 0, amplitude 1.0 and default duration 80 ms; the two null pointers
  // leave the definition without a Unicode and a Worldbet transcription.
  return std::make_unique<aPhonemeDefinition>(0, 1.0f, 80, set, isPhone, "", symbol, nullptr,
                                              nullptr);
}

class aReaderInventoryTest : public ::testing::Test {
 protected:
  // The counters run from 1 to 8 so that two swapped arguments would show up in the getters. The
  // last four are the primary, secondary and tertiary stress symbols and the syllabification
  // symbol; 0 means the symbol is not defined.
  aPhonemeInventory inventory{aString("en.phondef"), aString("\"AmericanEnglish\""), aString(),
                              1, 2, 3, 4, 5, 6, 7, 8, '\'', '"', 0, '.'};

  // These two pass the canonical checks: '#' needs isBoundary and must not be a phone, '*' needs
  // isSilence and must be one. validate reports an inventory that lacks either.
  void addCanonical() {
    inventory.add(Definition('#', {isBoundary}, false));
    inventory.add(Definition('*', {isSilence}));
  }
};

TEST_F(aReaderInventoryTest, ReaderFormStartsIncompleteAndEmpty) {
  EXPECT_FALSE(inventory.isValid());
  EXPECT_EQ(inventory.phonemeDefinitions(), 0);
  EXPECT_STREQ(inventory.language().text(), "\"AmericanEnglish\"");
  EXPECT_EQ(inventory.definitionsWithWorldbetTranscriptions(), 8);
  // findDefinition answers a missing symbol with null, where definition throws.
  EXPECT_EQ(inventory.findDefinition('a'), nullptr);
}

TEST_F(aReaderInventoryTest, AddThenValidateCompletes) {
  addCanonical();
  inventory.add(Definition('a', {isVowel}));
  // The argument is the expected number of definitions: '#', '*' and 'a' make 3.
  inventory.validate(3);
  EXPECT_TRUE(inventory.isValid());
  EXPECT_EQ(inventory.definition('a')->symbol(), 'a');
  ExpectFailure([&] { inventory.add(Definition('b', {isVowel})); }, 25504, operationError);
  // Completing is a one-time step, so even the same correct count is refused the second time.
  ExpectFailure([&] { inventory.validate(3); }, 25510, operationError);
}

TEST_F(aReaderInventoryTest, SymbolsAboveSevenBitsHaveTheirOwnSlots) {
  // Where char is signed, 0xE9 is a negative value and cannot index the slots directly. Cut to
  // seven bits it would be 0x69, which is 'i', so storing both symbols shows that neither mistake
  // is made.
  const char high = static_cast<char>(0xE9);
  inventory.add(Definition(high, {isVowel}));
  inventory.add(Definition('i', {isVowel}));
  EXPECT_EQ(inventory.definition(high)->symbol(), high);
  EXPECT_EQ(inventory.definition('i')->symbol(), 'i');
  anException failure =
      ExpectFailure([&] { inventory.definition(static_cast<char>(0xFF)); }, 28401, noEntryError);
  // The insert shows the byte as a hexadecimal escape, because 0xFF is not a printable ASCII
  // character.
  EXPECT_EQ(failure.message().insertImage(1), "\\xff");
}

TEST_F(aReaderInventoryTest, AddRefusals) {
  ExpectFailure([&] { inventory.add(nullptr); }, 25503, NULLError);
  inventory.add(Definition('a', {isVowel}));
  anException duplicate =
      ExpectFailure([&] { inventory.add(Definition('a', {isConsonant})); }, 25505,
                    duplicateEntryError);
  EXPECT_EQ(duplicate.message().insertImage(1), "a");
  // The refused duplicate carried isConsonant; finding isVowel shows that the first definition was
  // not overwritten, and the count has not moved either.
  EXPECT_TRUE(inventory.definition('a')->hasFeature(isVowel));
  EXPECT_EQ(inventory.phonemeDefinitions(), 1);
}

TEST_F(aReaderInventoryTest, CanonicalSymbolChecksKeepTheDefinition) {
  struct aCase {
    char symbol;
    std::initializer_list<aPhonemeFeature> features;
    bool isPhone;
    uint16_t number;
  };
  // Each symbol is tried once with the wrong feature but the right phone flag, and once the other
  // way round, so that just one check can fail per case.
  const aCase cases[] = {{'#', {isStop}, false, 25506},
                         {'#', {isBoundary}, true, 25507},
                         {'*', {isVowel}, true, 25508},
                         {'*', {isSilence}, false, 25509}};
  for (const aCase& c : cases) {
    // A new inventory is needed per case: the refused definition stays in its slot, so a second
    // '#' or '*' would fail as a duplicate instead.
    aPhonemeInventory fresh(aString("x"), aString(), aString(), 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0,
                            0);
    ExpectFailure([&] { fresh.add(Definition(c.symbol, c.features, c.isPhone)); }, c.number,
                  valueError);
    // The canonical check throws after the definition is stored and counted. A caller that catches
    // the failure therefore still has the definition in the inventory.
    EXPECT_NE(fresh.findDefinition(c.symbol), nullptr);
    EXPECT_EQ(fresh.phonemeDefinitions(), 1);
  }
}

TEST_F(aReaderInventoryTest, ValidateRefusalsInOrder) {
  // An empty inventory is refused before the counts are compared; otherwise the expected 0 would
  // match the 0 present.
  ExpectFailure([&] { inventory.validate(0); }, 25511, operationError);
  inventory.add(Definition('#', {isBoundary}, false));
  anException count = ExpectFailure([&] { inventory.validate(2); }, 25512, valueError);
  // Insert 1 is the expected count, insert 2 the count found. This mismatch leaves the inventory
  // incomplete, so validate can be called again.
  EXPECT_EQ(count.message().insertImage(1), "2");
  EXPECT_EQ(count.message().insertImage(2), "1");
  EXPECT_FALSE(inventory.isValid());
  // The count matches but '*' is missing: complete all the same.
  ExpectFailure([&] { inventory.validate(1); }, 25514, operationError);
  EXPECT_TRUE(inventory.isValid());
}

TEST_F(aReaderInventoryTest, MissingBoundaryIsReportedFirst) {
  inventory.add(Definition('a', {isVowel}));
  // Both '#' and '*' are missing here, but a single failure is thrown and it is the one for '#'.
  ExpectFailure([&] { inventory.validate(1); }, 25513, operationError);
}

TEST_F(aReaderInventoryTest, SpecialSymbols) {
  EXPECT_EQ(inventory.primaryStressSymbol(), '\'');
  EXPECT_EQ(inventory.secondaryStressSymbol(), '"');
  EXPECT_EQ(inventory.syllabificationSymbol(), '.');
  // The fixture passes 0 for this symbol, so asking for it throws instead of returning a zero
  // byte.
  ExpectFailure([&] { inventory.tertiaryStressSymbol(); }, 28408, noEntryError);
  aPhonemeInventory none(aString("x"), aString(), aString(), 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0);
  ExpectFailure([&] { none.primaryStressSymbol(); }, 28402, noEntryError);
  ExpectFailure([&] { none.secondaryStressSymbol(); }, 28404, noEntryError);
  ExpectFailure([&] { none.syllabificationSymbol(); }, 28406, noEntryError);
}

TEST_F(aReaderInventoryTest, MessageCounts) {
  addCanonical();
  uint32_t counts[6];
  uint8_t unrepaired = 0;
  EXPECT_TRUE(inventory.getMessageCounts(counts[0], counts[1], counts[2], counts[3], counts[4],
                                         counts[5], unrepaired));
  for (uint32_t i = 0; i < 6; ++i) EXPECT_EQ(counts[i], i + 1);
  // The second count less the fifth, kept in eight bits: 2 - 5 = -3 is stored as 253.
  EXPECT_EQ(unrepaired, static_cast<uint8_t>(2 - 5));
  aPhonemeInventory clean(aString("x"), aString(), aString(), 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0,
                          0);
  // With the counters all 0 the result is false, which tells a caller that there is nothing to
  // report.
  EXPECT_FALSE(clean.getMessageCounts(counts[0], counts[1], counts[2], counts[3], counts[4],
                                      counts[5], unrepaired));
}

TEST(PhonemeInventory, EmptyPathIsRefused) {
  aPhonemeDefinitionFileResult result;
  // Both constructor forms refuse an empty path, each under its own number.
  ExpectFailure([&] { aPhonemeInventory(aString(), result); }, 25501, emptyStringError);
  ExpectFailure(
      [&] {
        aPhonemeInventory(aString(), aString(), aString(), 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0);
      },
      25502, emptyStringError);
}

TEST(PhonemeInventory, FileResultIsTakenOver) {
  aPhonemeDefinitionFileResult result;
  result.definitions['a'] = Definition('a', {isVowel});
  result.definitions['#'] = Definition('#', {isBoundary}, false);
  // The count is a field of its own beside the slots, which are indexed by symbol, so it is set to
  // match the two definitions above.
  result.phonemeDefinitions = 2;
  result.language = "\"German\"";
  result.primaryStressSymbol = '\'';
  aPhonemeInventory inventory(aString("de.phondef"), result);
  // Complete without '*' in the result and without a call to validate.
  EXPECT_TRUE(inventory.isValid());
  EXPECT_EQ(inventory.phonemeDefinitions(), 2);
  // Ownership of the definitions moves to the inventory, which leaves null pointers in the
  // result's slots.
  EXPECT_EQ(result.definitions['a'], nullptr);
  EXPECT_STREQ(inventory.language().text(), "\"German\"");
  EXPECT_EQ(inventory.primaryStressSymbol(), '\'');
}

TEST(PhonemeDefinition, OverlongTextsAreRefused) {
  const aPhonemeFeatureSet none;
  ExpectFailure(
      [&] { aPhonemeDefinition(0, 0.0f, 80, none, true, "", 'x', nullptr, "abcde"); }, 28201,
      stringError);
  ExpectFailure(
      [&] { aPhonemeDefinition(0, 0.0f, 80, none, true, "abcdefghi", 'x', nullptr, nullptr); },
      28204, stringError);
  // The limits themselves are accepted: 8 characters for the insertion string and 4 for Worldbet.
  // One more of either, as in the two calls above, is refused.
  aPhonemeDefinition longest(0, 0.0f, 80, none, true, "abcdefgh", 'x', nullptr, "abcd");
  EXPECT_STREQ(longest.insertionString(), "abcdefgh");
  EXPECT_STREQ(longest.worldbet(), "abcd");
}

// A transcription is handed out only when the symbol has one; the first
// code unit and the first Worldbet byte decide.
TEST(PhonemeDefinition, TranscriptionsOnlyWhenPresent) {
  const aPhonemeFeatureSet none;
  // A second code unit without a first counts as no transcription.
  const uint16_t secondOnly[4] = {0, 0x02B0, 0, 0};
  const uint16_t unicode[4] = {0x0074, 0, 0, 0};
  const aPhonemeDefinition bare(0, 0.0f, 80, none, true, "", 'x', secondOnly, nullptr);
  const aPhonemeDefinition both(0, 0.0f, 80, none, true, "", 't', unicode, "t");
  EXPECT_EQ(both.unicodeTranscription()[0], 0x0074);
  EXPECT_STREQ(both.worldbetTranscription(), "t");
  const struct {
    std::function<void()> access;
    uint16_t number;
    const char* text;
  } cases[] = {
      {[&] { bare.unicodeTranscription(); }, 28202,
       "The symbol \"%(1)\" has no Unicode transcription."},
      {[&] { bare.worldbetTranscription(); }, 28203,
       "The symbol \"%(1)\" has no Worldbet transcription."},
  };
  for (const auto& c : cases) {
    const anException failure = ExpectFailure(c.access, c.number, noEntryError);
    // The message text keeps its %(1) placeholder; the symbol is held apart as insert 1.
    EXPECT_EQ(failure.message().messageText(), c.text);
    EXPECT_EQ(failure.message().insertImage(1), "x");
  }
}

TEST(PhonemeDefinition, PrintsEveryField) {
  aPhonemeFeatureSet set;
  set.insert(isStop);
  // Code units are printed as at least four lower-case hexadecimal digits, so 0x02B0 appears as
  // U+02b0, and unused units are printed as zeros.
  const uint16_t unicode[4] = {0x0074, 0x02B0, 0, 0};
  // Aspiration is scaled by 1024, so 512 is printed with 0.5 beside it. The Worldbet field is
  // printed as five bytes: the two given, with the quote escaped, then three zeros.
  aPhonemeDefinition definition(512, 3.0f, 80, set, true, "tk", 't', unicode, "t'");
  std::ostringstream out;
  definition.print(out, "  ", false);
  EXPECT_EQ(out.str(),
            "  Phoneme definition for \"t\" {\n"
            "     additionalAspirationField is 512 (0.5);\n"
            "     amplitudeField is 3.00000;\n"
            "     defaultDurationField is 80ms;\n"
            "     phonemeFeatureSetField is { };\n"
            "     isPhoneField is true;\n"
            "     insertionStringField is \"tk\";\n"
            "     symbolField is \"t\";\n"
            "     unicodeField is [ U+0074 U+02b0 U+0000 U+0000 ];\n"
            "     worldbetField is [ t \\' 0x00 0x00 0x00 ];\n"
            "  } // end Phoneme definition for \"t\"\n");
}

TEST(PhonemeDefinition, XMLShowsTranscriptionsOnlyWhenPresent) {
  aPhonemeFeatureSet set;
  set.insert(isConsonant);
  set.insert(isStop);
  // The first unit is 0, so the expected XML has no unicodeSymbol attribute although the second
  // unit is set. The null Worldbet pointer leaves out worldbetSymbol in the same way.
  const uint16_t secondOnly[4] = {0, 0x02B0, 0, 0};
  aPhonemeDefinition definition(1024, 1.5f, 80, set, true, "", 'k', secondOnly, nullptr);
  std::ostringstream out;
  definition.xmlImage(out, 0);
  EXPECT_EQ(out.str(),
            "<tts-phoninvitem:aPhonemeInventoryItem symbol = \"k\"\n"
            "                                       additionalAspiration = \"1.0\"\n"
            "                                       amplitude = \"1.5\"\n"
            "                                       defaultDuration = \"80\"\n"
            "                                       insertionString = \"\">\n"
            "   <tts-phoninvitem:feature name = \"isConsonant\"/>\n"
            "   <tts-phoninvitem:feature name = \"isStop\"/>\n"
            "</tts-phoninvitem:aPhonemeInventoryItem>\n");
  // Once the first unit is set, all four units are written, zeros included, each with a blank
  // before it.
  const uint16_t first[4] = {0x0074, 0, 0, 0};
  aPhonemeDefinition transcribed(0, 1.0f, 80, set, true, "", 't', first, "t");
  std::ostringstream image;
  transcribed.xmlImage(image, 0);
  EXPECT_NE(image.str().find("unicodeSymbol = \" U+0074 U+0000 U+0000 U+0000\""),
            std::string::npos);
  EXPECT_NE(image.str().find("worldbetSymbol = \"t\""), std::string::npos);
}

TEST(PhonemeInventoryImages, PrintAndXML) {
  std::unique_ptr<aPhonemeInventory> inventory(MakeInventory());
  std::ostringstream out;
  inventory->print(out, "", false);
  const std::string text = out.str();
  // rfind from position 0 can match only at the very start, so this is a prefix check.
  EXPECT_EQ(text.rfind("Phoneme inventory {\n   isValidField is true;\n", 0), 0u);
  EXPECT_NE(text.find("   pathNameField is \"test.phondef\";\n"), std::string::npos);
  // Slot 42 ('*') is the third of the line that starts with slot 40.
  EXPECT_NE(text.find("\n                     NULL       NULL       NON-NULL   NULL       \n"),
            std::string::npos);
  EXPECT_NE(text.find("NULL       ];\n   primaryStressSymbolField is [undefined];\n"),
            std::string::npos);
  EXPECT_EQ(text.substr(text.size() - 27), "} // end Phoneme inventory\n");

  std::ostringstream xml;
  inventory->xmlImage(xml, 0, "inventory.dtd");
  const std::string image = xml.str();
  EXPECT_EQ(image.rfind("<?xml version=\"1.0\" encoding=\"utf-8\" ?>\n"
                        "<!DOCTYPE tts-phoninv:aPhonemeInventory SYSTEM \"inventory.dtd\">\n"
                        "<tts-phoninv:aPhonemeInventory language = \"test\"\n",
                        0),
            0u);
  // An undefined stress symbol is an empty attribute in the XML, while print shows it as
  // [undefined].
  EXPECT_NE(image.find("primaryStressSymbol = \"\""), std::string::npos);
  EXPECT_NE(image.find("\n   <tts-phoninvitem:aPhonemeInventoryItem symbol = \"*\"\n"),
            std::string::npos);
  EXPECT_EQ(image.substr(image.size() - 33), "</tts-phoninv:aPhonemeInventory>\n");
}

}  // namespace

namespace {

TEST(PhonemeInventoryFile, ReadsADefinitionFile) {
  const std::string path = ::testing::TempDir() + "nodes_inventory.phondef";
  {
    // Binary mode keeps the line ends as written on every platform. The inner block closes the
    // file, which flushes it before the inventory reads it.
    std::ofstream file(path, std::ios::binary);
    file << "LANG \"AmericanEnglish\"\n"
            "PHON a VOWEL , \"\" , 1.0 , 0.0\n"
            "PHON * SILENCE , \"\" , 3.0 , 0.0\n"
            "NONPHON # BOUNDARY\n"
            "NONPHON ' PRIMSTRESS\n"
            "NONPHON . SYLLEND\n";
  }
  aMessageList messages(true);
  aPhonemeInventory inventory(aString(path.c_str()), messages, false, false);
  EXPECT_TRUE(inventory.isValid());
  EXPECT_STREQ(inventory.language().text(), "\"AmericanEnglish\"");
  // The four lines after LANG's first PHON line count like it, stress and syllable marks included;
  // LANG itself is no definition.
  EXPECT_EQ(inventory.phonemeDefinitions(), 5);
  EXPECT_EQ(inventory.primaryStressSymbol(), '\'');
  // The line for 'a' does not contain 80; the value is filled in when the file is read.
  EXPECT_EQ(inventory.definition('a')->defaultDuration(), 80u);
  EXPECT_EQ(messages.messageCount(), 0u);
  ExpectFailure([&] { inventory.add(Definition('b', {isVowel})); }, 25504, operationError);
  std::remove(path.c_str());
}

TEST(PhonemeInventoryFile, EmptyPathAndMissingFile) {
  aMessageList messages(true);
  ExpectFailure([&] { aPhonemeInventory(aString(), messages, false, false); }, 25501,
                emptyStringError);
  // A file that cannot be opened is thrown as a failure, not just entered in the message list.
  ExpectFailure(
      [&] { aPhonemeInventory(aString("/nonexistent/x.phondef"), messages, false, false); },
      25363, pathOpenError);
}

}  // namespace
