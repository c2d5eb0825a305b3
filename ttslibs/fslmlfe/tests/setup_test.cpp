// The set-up entry: options, data files, shared tables and the front end.

#include <gtest/gtest.h>

#include <algorithm>

#include "common/tree/tts_tree.h"
#include "fslmlfe/abbreviations_table.h"
#include "fslmlfe/parts_of_speech_table.h"
#include "fslmlfe_test_support.h"

namespace {

// Set-up is run from a command line against a folder of small German data files, and the tests
// look at the front end it returns and the messages it leaves. The kit makes the files, and
// aSetupRun does the call and keeps both results. The kit has to be made first, because its path
// is one of the arguments. Where a run should succeed, failed() is asserted before frontEnd() is
// used, as there is nothing to dereference after a refusal. Most failures are told apart by
// message number, some by the exact text.
TEST(FSLMLFrontEndSetupTest, GermanDefaultsGiveAValidFrontEnd) {
  aGermanKit kit;
  aSetupRun run({"-german", "-datadirectory", kit.path()});
  ASSERT_FALSE(run.failed()) << ::testing::PrintToString(run.numbers());
  const anFSLBasedMLFrontEnd& frontEnd = *run.frontEnd();
  EXPECT_TRUE(frontEnd.isValid());
  EXPECT_EQ(frontEnd.language(), German);
  EXPECT_EQ(frontEnd.inputNormalizerMachines().size(), 1u);
  EXPECT_EQ(frontEnd.lexicalAnalyzerMachines().size(), 8u);  // i2m, then seven language models
  EXPECT_EQ(frontEnd.phoneticAnalyzerMachines().size(), 32u);
  EXPECT_TRUE(frontEnd.partsOfSpeechTable()->contains(12));
  // The second argument is the length of the token, here the three characters of "Dr." with its
  // full stop.
  EXPECT_TRUE(frontEnd.abbreviationsTable()->contains("Dr.", 3));
  EXPECT_EQ(frontEnd.label(wordBoundaryLabel), 2);
  EXPECT_EQ(frontEnd.label(unaccentedWordLabel), 11);
  // After set-up the front end keeps no pointer to the message list it was given, and its tree has
  // no handler. Both would otherwise outlive the call that supplied them.
  EXPECT_EQ(frontEnd.messageListField, nullptr);
  EXPECT_FALSE(frontEnd.tree()->hasMessageHandler());
}

TEST(FSLMLFrontEndSetupTest, ArgumentErrorsEndWithTheSummary) {
  aGermanKit kit;
  // Each line is a good German command line with one thing added at the end, so line.back() can
  // name the case. Even -help ends set-up without a front end.
  const std::vector<std::vector<std::string>> lines = {
      {"-german", "-dd", kit.path(), "-help"},
      {"-german", "-dd", kit.path(), "-treesize", "0"},
      {"-german", "-dd", kit.path(), "-dutch"},
      {"-german", "-dd", kit.path(), "-d"},
  };
  for (const auto& line : lines) {
    aSetupRun run(line);
    EXPECT_TRUE(run.failed()) << line.back();
    const auto numbers = run.numbers();
    // back() on an empty vector is undefined, so an empty list has to stop the test first.
    ASSERT_FALSE(numbers.empty());
    // The summary has to be the last message, after those on the single errors.
    EXPECT_EQ(numbers.back(), 49557) << line.back();
    EXPECT_EQ(run.text(49557).find("[FSLMLFrontEndSetup] Command Line Error:  One or more errors were found in the "
                                   "parameters passed to the FSL-based multi-lingual front end"),
              0u)
        << run.text(49557);
  }
}

TEST(FSLMLFrontEndSetupTest, MissingDirectoryOrLanguageIsRefused) {
  aGermanKit kit;
  // These are the numbers ResolvePaths throws for an empty directory and an unspecified language,
  // here found in the message list instead of caught.
  aSetupRun noDirectory({"-german"});
  EXPECT_TRUE(noDirectory.failed());
  EXPECT_TRUE(HasMessage(noDirectory.messages, 49503));
  aSetupRun noLanguage({"-dd", kit.path()});
  EXPECT_TRUE(noLanguage.failed());
  EXPECT_TRUE(HasMessage(noLanguage.messages, 49502));
}

TEST(FSLMLFrontEndSetupTest, TheLastLanguageSwitchWins) {
  aGermanKit kit;
  // The kit has no French files, so success also shows that nothing was looked up for the
  // overridden switch.
  aSetupRun run({"-french", "-german", "-dd", kit.path()});
  ASSERT_FALSE(run.failed());
  EXPECT_EQ(run.frontEnd()->language(), German);
  aSetupRun other({"-german", "-italian", "-dd", kit.path()});
  EXPECT_TRUE(other.failed());  // no Italian files in the kit
}

TEST(FSLMLFrontEndSetupTest, VerboseEchoesEveryOptionInOrder) {
  aGermanKit kit;
  // The first tree file is made at set-up: in the kit's folder, removed with it.
  const std::string trees = kit.path() + "/t";
  aSetupRun run({"-german", "-dd", kit.path(), "-verbose", "-dfl", "65536", "-o", trees});
  ASSERT_FALSE(run.failed());
  std::vector<uint16_t> echoed;
  // Only the numbers of the option echo are kept. Other verbose messages may come between them
  // without disturbing the comparison.
  for (uint16_t n : run.numbers())
    if (n >= 49517 && n <= 49556) echoed.push_back(n);
  std::vector<uint16_t> expected;
  // The range holds 40 numbers and one is left out, so 39 are expected. Comparing whole vectors
  // checks the order and rules out repeats as well.
  for (uint16_t n = 49517; n <= 49556; ++n)
    if (n != 49548) expected.push_back(n);
  EXPECT_EQ(echoed, expected);
  EXPECT_EQ(run.text(49530), "FSLMLFrontEndSetup] PDFLexerDebug is false.");
  // The flags are given in decimal and echoed as eight hexadecimal digits: 65536 is 0x00010000.
  EXPECT_EQ(run.text(49520), "[FSLMLFrontEndSetup] debugFlags is 0x00010000.");
  EXPECT_EQ(run.text(49547), "[FSLMLFrontEndSetup] writeTreeFile is true; treeFileOutput is \"" + trees + "\".");
  EXPECT_EQ(run.text(49551),
            "[FSLMLFrontEndSetup] The resolved label definition file path name is \"" + kit.file("xdeudes.v001.lab") +
                "\".");
  for (uint16_t n : {49558, 49559, 49560, 49129, 49141, 49142, 49143, 49144, 49145, 49147, 49566})
    EXPECT_TRUE(HasMessage(run.messages, n)) << n;
  EXPECT_EQ(run.text(49560), "[FSLMLFrontEndSetup] It defines 8 symbols.");
  EXPECT_EQ(run.text(49147), "[fslmlfe.setUp] The abbreviations table read-only shared resource built from the "
                             "abbreviations file \"" + kit.file("xdeudes.v001.abbrev") + "\" contains 2 tokens.");
}

TEST(FSLMLFrontEndSetupTest, MissingSpecialLabelsAreReported) {
  const struct {
    std::vector<std::string> dropped;
    std::vector<uint16_t> reported;
    bool valid;
  } cases[] = {
      {{"??"}, {49137}, false},
      {{"??", "##", "++"}, {49130, 49131, 49137}, false},
      {{"ACC:c"}, {49139}, true},
      {{"aa", "ii", "ACC:+", "ACC:-"}, {49132, 49133, 49138, 49140}, true},
  };
  for (const auto& c : cases) {
    aGermanKit kit(LabelFileWithout(c.dropped));
    aSetupRun run({"-german", "-dd", kit.path()});
    std::vector<uint16_t> reported;
    for (uint16_t n : run.numbers())
      if (n >= 49130 && n <= 49140) reported.push_back(n);
    EXPECT_EQ(reported, c.reported) << c.dropped.front();
    // A report alone does not mean failure, so the outcome is checked separately.
    EXPECT_EQ(!run.failed(), c.valid) << c.dropped.front();
  }
  aGermanKit kit(LabelFileWithout({"??"}));
  aSetupRun run({"-german", "-dd", kit.path()});
  EXPECT_EQ(run.text(49137), "[fslmlfe.setUp] The label map read-only shared resource built from the label "
                             "definition file \"" + kit.file("xdeudes.v001.lab") + "\" contains no definition for "
                             "the interrogative major phrase boundary symbol, \"??\".");
}

TEST(FSLMLFrontEndSetupTest, LanguageChecks) {
  aGermanKit kit;
  // For German the option is not an error: it is reported and then switched off, and set-up goes
  // on.
  aSetupRun ignoring({"-german", "-dd", kit.path(), "-ignorespace"});
  ASSERT_FALSE(ignoring.failed());
  EXPECT_TRUE(HasMessage(ignoring.messages, 49148));
  EXPECT_FALSE(ignoring.frontEnd()->ignoreSpace());

  // Mandarin has data files but no lexer: refused rather than crashing later.
  aScratchFolder mandarin;
  mandarin.write("xchixxm.lab", theFullLabelFile);
  mandarin.write("xchixxm.parts", "NN\n");
  mandarin.write("xchixxm.phondef", ReadFile(TTS_TEST_DATA_DIR "/xdeudes.phondef"));
  // These five names match the Mandarin defaults of one lexical machine, three language models and
  // one phonetic machine. With all files present, it is the language check that has to refuse.
  for (const char* name : {"i2m", "langmod1", "langmod2", "langmod3", "m2p"})
    mandarin.write(std::string("lchixxm.") + name + ".fsm", EmptyStringMachine());
  aSetupRun refused({"-mandarinchinese", "-dd", mandarin.path(), "-verbose"});
  EXPECT_TRUE(refused.failed());
  EXPECT_TRUE(HasMessage(refused.messages, 49146));  // the local, empty abbreviations table
  EXPECT_EQ(refused.text(49149), "[fslmlfe.setUp] Language is Mandarin, which is not supported by this version of "
                                 "the FSL-based multi-lingual front end.");
  EXPECT_TRUE(HasMessage(refused.messages, 49567));
}

TEST(FSLMLFrontEndSetupTest, UnreadableDataEndsSetUp) {
  aGermanKit kit;
  // One missing machine out of the German set is enough to end set-up. No number is checked for
  // it.
  std::filesystem::remove(kit.file("ldeudes.whrule.fsm"));
  aSetupRun noMachine({"-german", "-dd", kit.path()});
  EXPECT_TRUE(noMachine.failed());
  aGermanKit noParts;
  // The kit's good parts file is overwritten with one unknown symbol, which gives the table's
  // warning and then its refusal for having no usable symbol.
  noParts.folder.write("xdeudes.v001.parts", "XX\n");
  aSetupRun run({"-german", "-dd", noParts.path()});
  EXPECT_TRUE(run.failed());
  EXPECT_TRUE(HasMessage(run.messages, 49307));
  EXPECT_TRUE(HasMessage(run.messages, 49308));
}

TEST(FSLMLFrontEndSetupTest, ProgramNameIsChecked) {
  aGermanKit kit;
  std::vector<std::string> words = {"argv0", "-german", "-dd", kit.path()};
  // The pointers lead into the strings' own storage, so words must stay alive and unchanged until
  // the calls are done.
  std::vector<char*> pointers;
  for (std::string& word : words) pointers.push_back(word.data());
  // A null name and an empty one have separate numbers. The first pair spells out its type because
  // the braces of the second cannot supply one.
  for (const auto& [name, number] : {std::pair<const char*, uint16_t>{nullptr, 49515}, {"", 49516}}) {
    aMessageList messages;
    anInformationPacket information(0, 0, 0, &messages);
    anInformationPacket* address = &information;
    EXPECT_EQ(FSLMLFrontEndSetup(4, pointers.data(), &address, nullptr, nullptr, name), nullptr);
    // Comparing the whole list shows that the name's error is the only message, with no summary
    // after it.
    EXPECT_EQ(MessageNumbers(messages), std::vector<uint16_t>{number});
  }
}

}  // namespace
