// The set-up entry: options, the data-file names, the phoneme inventory.

#include <gtest/gtest.h>

#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <string>

#include "common/tree/tts_tree.h"
#include "module/engfe_test_support.h"

namespace {

// Runs the set-up entry over option words and checks the front end it gives, or the messages with
// which it refuses. Most tests build an anEnglishSetupRun, which calls the set-up in its
// constructor, and then read its result and message list. The last two call EnglishFrontEndSetup
// themselves, because they vary the program name and the information packet that the run settles
// for them. Contains serves the checks in which the order and the other messages do not matter.
bool Contains(const std::vector<uint16_t>& numbers, uint16_t number) {
  return std::find(numbers.begin(), numbers.end(), number) != numbers.end();
}

TEST(EnglishFrontEndSetupTest, ADataDirectoryIsRequired) {
  // With no words the command line is argv0 alone, and the missing directory is the one message
  // reported.
  anEnglishSetupRun run({});
  EXPECT_TRUE(run.failed());
  EXPECT_EQ(run.numbers(), std::vector<uint16_t>{37548});
  EXPECT_EQ(run.messages.firstMessage()->severity(), fatalErrorSeverity);
}

TEST(EnglishFrontEndSetupTest, DataDirectoryAloneGivesAnAmericanMaleFrontEnd) {
  anEnglishSetupRun run({"-dd", theKit});
  ASSERT_FALSE(run.failed()) << ::testing::PrintToString(run.numbers());
  anEnglishFrontEnd& frontEnd = *run.frontEnd();
  EXPECT_TRUE(frontEnd.isValid());
  EXPECT_EQ(frontEnd.EnglishVariant, AmericanEnglish);
  EXPECT_EQ(frontEnd.tree()->voice().gender, maleVoice);
  // The default names are the data directory, a slash and a fixed file name. An American front end
  // has no trie, and a user dictionary is set only when one is named.
  EXPECT_EQ(frontEnd.DictCIFile.text(), theKit + "/yengusg.dict_ci");
  EXPECT_EQ(frontEnd.ComNGramFile.text(), theKit + "/lengusg.comngram");
  EXPECT_EQ(frontEnd.SupplementalSystemDictionaryFile.text(), theKit + "/xengusg.cache");
  EXPECT_EQ(frontEnd.phonemeDefinitionFile.text(), theKit + "/xengusg.phondef");
  EXPECT_TRUE(frontEnd.TrieFile.isEmpty());
  EXPECT_TRUE(frontEnd.customUserDictionaryFile.isEmpty());
  EXPECT_EQ(frontEnd.lexicalAnalysis.defaultInputMode, 0x180u);
  // The handler references are taken back before the front end is handed out.
  EXPECT_EQ(frontEnd.messageListField, nullptr);
  EXPECT_FALSE(frontEnd.tree()->hasMessageHandler());
}

TEST(EnglishFrontEndSetupTest, VerboseEchoesEverySettingInOrder) {
  anEnglishSetupRun run({"-dd", theKit, "-verbose"});
  ASSERT_FALSE(run.failed());
  // The expected list has 46 numbers: 32 from the loop and 14 named ones. Left out are numbers
  // that other tests here meet in other cases: 37548 for a missing data directory, 37561 for the
  // British trie and 37562 for a command line in error.
  std::vector<uint16_t> expected;
  for (uint16_t n = 37515; n <= 37547; ++n)
    if (n != 37544) expected.push_back(n);
  for (uint16_t n : {37549, 37550, 37551, 37552, 37553, 37554, 37555, 37556, 37557, 37558, 37559,
                     37560, 37563, 37564})
    expected.push_back(n);
  // The auxiliary dictionaries report their loading too, but only in the
  // process that builds them first: compare the set-up echo alone.
  std::vector<uint16_t> echoed;
  for (uint16_t n : run.numbers())
    if (n >= 37515 && n <= 37564) echoed.push_back(n);
  EXPECT_EQ(echoed, expected);
  // Texts are compared in full, and this one has no space after the bracket where its neighbours
  // have one.
  EXPECT_EQ(run.text(37526), "[EnglishFrontEndSetup]numericHyphens is useDefaultForMode.");
  EXPECT_EQ(run.text(37515), "[EnglishFrontEndSetup] AlternateDescriptor is NULL.");
  EXPECT_EQ(run.text(37521), "[EnglishFrontEndSetup] debugFlags is 0x00000000.");
  EXPECT_EQ(run.text(37546), "[EnglishFrontEndSetup] voiceGender is maleVoice.");
  EXPECT_EQ(run.text(37558), "[EnglishFrontEndSetup] The resolved phoneme definition file's path "
                             "name is\n\"" + theKit + "/xengusg.phondef\".");
}

TEST(EnglishFrontEndSetupTest, BritishEnglishUsesTheTrieAndNoMainDictionary) {
  // -verbose is needed for the absence check below to mean anything: without the echo, 37551 to
  // 37553 would not be expected for American English either.
  anEnglishSetupRun run({"-ukenglish", "-dd", theKit, "-verbose"});
  ASSERT_FALSE(run.failed()) << ::testing::PrintToString(run.numbers());
  const auto numbers = run.numbers();
  EXPECT_NE(run.text(37561).find("\"" + theKit + "/yenggbr.trie\""), std::string::npos);
  for (uint16_t n : {37551, 37552, 37553}) EXPECT_FALSE(Contains(numbers, n)) << n;
  EXPECT_EQ(run.text(37525), "[EnglishFrontEndSetup] language is BritishEnglish.");
  EXPECT_TRUE(run.frontEnd()->DictCIFile.isEmpty());
  EXPECT_EQ(run.frontEnd()->EnglishVariant, BritishEnglish);
}

TEST(EnglishFrontEndSetupTest, NamedFilesResolveAgainstTheDataDirectory) {
  // A bare name gets the data directory in front. A value holding a slash or a backslash, and the
  // names "." and "..", stay as given.
  const struct {
    const char* value;
    std::string expected;
  } cases[] = {
      {"user.dic", theKit + "/user.dic"},
      {"sub/user.dic", "sub/user.dic"},
      {"sub\\user.dic", "sub\\user.dic"},
      {".", "."},
      {"..", ".."},
  };
  for (const auto& c : cases) {
    anEnglishSetupRun run({"-dd", theKit, "-cud", c.value});
    ASSERT_FALSE(run.failed()) << c.value;
    EXPECT_EQ(run.frontEnd()->customUserDictionaryFile.text(), c.expected);
  }
  // The supplemental system dictionary must exist.
  anEnglishSetupRun named({"-dd", theKit, "-ssd", "xenggbr.cache"});
  ASSERT_FALSE(named.failed());
  EXPECT_EQ(named.frontEnd()->SupplementalSystemDictionaryFile.text(), theKit + "/xenggbr.cache");
  // Here a name that cannot be found ends the set-up, unlike the user dictionary values above,
  // which are taken as they stand.
  anEnglishSetupRun missing({"-dd", theKit, "-ssd", "missing.cache"});
  EXPECT_TRUE(missing.failed());
}

TEST(EnglishFrontEndSetupTest, OptionsReachTheFrontEndAndItsTree) {
  // The first tree file is made at set-up: in a folder of the test's own.
  const std::filesystem::path folder =
      std::filesystem::temp_directory_path() / ("engfe-setup-" + std::to_string(::getpid()));
  std::filesystem::create_directories(folder);
  const std::string trees = (folder / "out").string();
  anEnglishSetupRun run({"-dd", theKit, "-femalevoice", "-ts", "7", "-breakmin", "1000", "-dfl",
                         "0x403", "-abbreviations", "off", "-spellacronyms", "on", "-interactivemode",
                         "-o", trees, "-wtf", "-spr", "-dtn"});
  ASSERT_FALSE(run.failed()) << ::testing::PrintToString(run.numbers());
  anEnglishFrontEnd& frontEnd = *run.frontEnd();
  EXPECT_EQ(frontEnd.tree()->voice().gender, femaleVoice);
  EXPECT_EQ(frontEnd.breakMinField, 1000u);
  // 0x403 loses its lowest bit on the way into the front end, which leaves 0x402.
  EXPECT_EQ(frontEnd.debugFlags, 0x402u);
  // Against the default 0x180, bit 0x80 is gone and bit 0x40 has come in, in step with one of the
  // two mode options being off and the other on.
  EXPECT_EQ(frontEnd.lexicalAnalysis.defaultInputMode, 0x140u);
  EXPECT_TRUE(frontEnd.lexicalAnalysis.lineMode);
  EXPECT_STREQ(frontEnd.outputFileNameField.text(), trees.c_str());
  EXPECT_TRUE(frontEnd.writeTreeFileField);
  EXPECT_TRUE(frontEnd.suppressPositionResetsField);
  EXPECT_TRUE(frontEnd.tree()->debugNodes());
  std::filesystem::remove_all(folder);
}

TEST(EnglishFrontEndSetupTest, CommandLineErrorsEndTheSetup) {
  const struct {
    std::vector<std::string> words;
    // 0 means that no particular number is looked for; such a case still has to fail and end with
    // 37562.
    uint16_t processorMessage;
  } cases[] = {
      {{"-dd", theKit, "-help"}, 15612},
      {{"-dd", theKit, "-casesignificance", "o"}, 18001},
      {{"-dd", theKit, "-treesize", "0"}, 0},
  };
  for (const auto& c : cases) {
    anEnglishSetupRun run(c.words);
    EXPECT_TRUE(run.failed()) << c.words.back();
    const auto numbers = run.numbers();
    // Stops the test before back() is called on an empty list.
    ASSERT_FALSE(numbers.empty());
    // 37562 comes last, after whatever the command-line processing itself reported. Asking for
    // help ends the set-up in the same way as a bad value.
    EXPECT_EQ(numbers.back(), 37562) << c.words.back();
    if (c.processorMessage != 0) {
      EXPECT_TRUE(Contains(numbers, c.processorMessage)) << c.words.back();
    }
  }
}

TEST(EnglishFrontEndSetupTest, UnusedFileOptionsAreEchoedAndWarnedAbout) {
  anEnglishSetupRun run({"-dd", theKit, "-ftspecbfile", "mine.b", "-verbose"});
  ASSERT_FALSE(run.failed());
  EXPECT_EQ(run.text(37523), "[EnglishFrontEndSetup] ftspecBFile is \"mine.b\".");
  // The given name is echoed as typed, yet the default path is the one that reaches the front end.
  EXPECT_EQ(run.text(37570), "[EnglishFrontEndSetup] The -ftspecbfile option is not supported; the "
                             "default file \"" + theKit + "/lengusg.ftspec.b\" is used.");
  EXPECT_EQ(run.frontEnd()->FtspecBFile.text(), theKit + "/lengusg.ftspec.b");

  // Without -verbose there is no echo, so the warning must be the sole message.
  anEnglishSetupRun british({"-ukenglish", "-dd", theKit, "-tf", "mine.trie"});
  ASSERT_FALSE(british.failed());
  EXPECT_EQ(british.numbers(), std::vector<uint16_t>{37570});
  EXPECT_EQ(british.frontEnd()->TrieFile.text(), theKit + "/yenggbr.trie");
}

TEST(EnglishFrontEndSetupTest, PhonemeInventoryProblemsEndTheSetup) {
  // The folder named first is expected to give 37566 in particular. For the folder that cannot be
  // found, the severity is checked and no number is fixed.
  anEnglishSetupRun rejected({"-dd", TTS_TEST_DATA_DIR "/rejected"});
  EXPECT_TRUE(rejected.failed());
  EXPECT_TRUE(HasMessage(rejected.messages, 37566));

  anEnglishSetupRun missing({"-dd", TTS_TEST_DATA_DIR "/nowhere"});
  EXPECT_TRUE(missing.failed());
  EXPECT_GE(missing.messages.highestSeverity(), errorSeverity);
}

TEST(EnglishFrontEndSetupTest, ProgramNameIsChecked) {
  // Null and empty names are told apart by their numbers.
  const struct {
    const char* name;
    uint16_t number;
  } cases[] = {{nullptr, 37513}, {"", 37514}};
  for (const auto& c : cases) {
    aMessageList messages(true);
    anInformationPacket information(0, 0, 0, &messages);
    anInformationPacket* pointer = &information;
    // The arguments are char pointers, so the word is a writable array; two nulls follow it, as in
    // anEnglishSetupRun.
    char argv0[] = "argv0";
    char* arguments[] = {argv0, nullptr, nullptr};
    EXPECT_EQ(EnglishFrontEndSetup(1, arguments, &pointer, nullptr, nullptr, c.name), nullptr);
    // No data directory is given either, yet 37548 does not appear: the program name is checked
    // first and ends the set-up.
    EXPECT_EQ(MessageNumbers(messages), std::vector<uint16_t>{c.number});
  }
}

TEST(EnglishFrontEndSetupTest, ANullInformationPacketIsMadeForTheCaller) {
  anInformationPacket* information = nullptr;
  char argv0[] = "argv0";
  char* arguments[] = {argv0, nullptr, nullptr};
  // The set-up fails here for want of a data directory, but the packet it made must still reach
  // the caller through the pointer.
  EXPECT_EQ(EnglishFrontEndSetup(1, arguments, &information), nullptr);
  ASSERT_NE(information, nullptr);
  information->messageList()->clear();
  // The packet now belongs to the caller, who has to delete it.
  delete information;
}

}  // namespace
