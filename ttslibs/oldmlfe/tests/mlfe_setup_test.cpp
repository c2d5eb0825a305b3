// Set-up of the module: keywords, data-file checks, echo and the object's
// own checks.

#include <gtest/gtest.h>

#include <thread>

#include "common/phonemes/phoneme_inventory.h"
#include "common/tree/tts_tree.h"
#include "mlfe_options.h"
#include "mlfe_test_support.h"

namespace {

// Sets up the front end with many keyword combinations and checks either the resulting object or
// the messages of the refusal. The tests share one folder of toy data, which they reach by its
// path. Most go through aSetupRun, which holds the channel and its messages. One calls the
// constructor directly to reach its own file checks, and the last one runs the front end from two
// threads.
class MultiLingualSetup : public ::testing::Test {
 protected:
  static void SetUpTestSuite() { folder = new aDataFolder("oldmlfe_setup"); }
  static void TearDownTestSuite() { delete folder; }
  static aDataFolder* folder;
};
aDataFolder* MultiLingualSetup::folder = nullptr;

TEST_F(MultiLingualSetup, GermanWithDataDirectoryLoadsEveryBuiltInFile) {
  aSetupRun run({"-german", "-dd", folder->path()});
  ASSERT_FALSE(run.failed()) << ::testing::PrintToString(run.numbers());
  aMultiLingualFrontEnd& frontEnd = *run.frontEnd();
  EXPECT_TRUE(frontEnd.isValid());
  // The 32 phonetic and 7 language machines are the built-in lists of German, so not one file was
  // skipped.
  EXPECT_EQ(frontEnd.phoneticModelGroup().machines.size(), 32u);
  EXPECT_EQ(frontEnd.languageModelGroup().machines.size(), 7u);
  EXPECT_EQ(frontEnd.abbreviationsFile.text(), folder->file("xdeudes.abbrev"));
  EXPECT_EQ(frontEnd.abbreviations(), (std::vector<std::string>{"Dr.", "etc."}));
  EXPECT_TRUE(frontEnd.isAbbreviation("etc."));
  // The entry must match whole, including its full stop.
  EXPECT_FALSE(frontEnd.isAbbreviation("etc"));
  // Set-up detaches its message list from the tree and the object, since neither may go on using
  // it after set-up has ended.
  EXPECT_FALSE(frontEnd.tree()->hasMessageHandler());
  EXPECT_EQ(frontEnd.messageListField, nullptr);
}

TEST_F(MultiLingualSetup, ChannelsNamingTheSameFilesShareTheMachines) {
  aSetupRun first({"-german", "-dd", folder->path()});
  // The first channel is still alive here, so its machines are there to be shared; another keyword
  // such as -verbose must not prevent that.
  aSetupRun second({"-german", "-dd", folder->path(), "-verbose"});
  ASSERT_FALSE(first.failed());
  ASSERT_FALSE(second.failed());
  EXPECT_EQ(first.frontEnd()->lexicalModelGroup().machines, second.frontEnd()->lexicalModelGroup().machines);
  // Nothing was loaded anew, so no load was reported.
  EXPECT_FALSE(HasMessage(second.messages, 43307));
}

TEST_F(MultiLingualSetup, RefusedSetUps) {
  const std::string d = folder->path();
  // The number is that of the last message, or 0 where only the failure itself is checked. A null
  // insert is not compared.
  const struct {
    std::vector<std::string> words;
    uint16_t last;
    const char* insert;
  } cases[] = {
      {{"-german"}, 43405, "-abbreviationsfile"},
      {{"-help"}, 43454, "0"},
      {{"-labelfile", "a", "-languagemodels", "b", "-lexicalmodels", "c", "-partsfile", "d", "-phoneticmodels", "e"},
       43454, "5"},
      {{"-german", "-dd", d, "-lex", "1", "2", "3", "4", "5", "6", "7", "8", "9", "10"}, 43463, nullptr},
      {{"-german", "-dd", d, "-abbreviationsfile", "missing.abbrev"}, 43309, nullptr},
      {{"-german", "-dd", d, "-lex", "missing.rfs"}, 0, nullptr},
  };
  for (const auto& c : cases) {
    aSetupRun run(c.words);
    SCOPED_TRACE(::testing::PrintToString(c.words));
    EXPECT_TRUE(run.failed());
    // Reading the last element of an empty list would be undefined, so the case must stop here if
    // nothing was reported.
    ASSERT_FALSE(run.numbers().empty());
    if (c.last != 0) {
      EXPECT_EQ(run.numbers().back(), c.last);
    }
    if (c.insert != nullptr) {
      EXPECT_EQ(InsertOf(run.messages, c.last), c.insert);
    }
  }
}

TEST_F(MultiLingualSetup, VerboseEchoesEveryValueAndTheResolvedNames) {
  aSetupRun run({"-german", "-dd", folder->path(), "-verbose", "-dfl", "0"});
  ASSERT_FALSE(run.failed()) << ::testing::PrintToString(run.numbers());
  for (uint16_t number = 43419; number <= 43470; ++number) {
    // The five numbers left out must be absent, so the loop also catches an echo that should not
    // be there.
    const bool expected = number != 43454 && number != 43463 && number != 43466 && number != 43467 &&
                          number != 43468;
    EXPECT_EQ(HasMessage(run.messages, number), expected) << number;
  }
  // The 0 given to -dfl is echoed as a word, false. The two checks together also require that
  // something stands between the opening bracket and the name of the function.
  EXPECT_NE(run.text(43433).find("MultiLingualFrontEndSetup] PDFLexerDebug is false."), std::string::npos) << run.text(43433);
  EXPECT_EQ(run.text(43433).find("[Mu"), std::string::npos);
  EXPECT_NE(run.text(43427).find("language is German."), std::string::npos);
}

TEST(MultiLingualOptions, KeywordTableIsSortedAndComplete) {
  aMultiLingualFrontEndOptions options;
  const aProgramArgumentsDescriptor* table = options.descriptor();
  uint32_t count = 0;
  // An entry with an empty keyword ends the table.
  for (; table[count].keyword[0] != '\0'; ++count)
    if (count > 0) {
      // The comparison is strict, so a keyword entered twice fails as well.
      EXPECT_LT(std::string(table[count - 1].keyword), std::string(table[count].keyword));
    }
  EXPECT_EQ(count, 82u);
}

TEST_F(MultiLingualSetup, ConstructorChecksEachRequiredFile) {
  // The second list stays empty and serves as the missing one in the cases below.
  aPathList some(1), none(1);
  some.addPath(aString(folder->file("ldeudes.i2m.rfs")));
  const aString label(folder->file("xdeudes.lab")), parts(folder->file("xdeudes.parts")), empty;
  // Each case leaves out exactly one required file, so the number shows which check refused. The
  // members are references to the locals above, which outlive the loop.
  const struct {
    const aString& label;
    const aPathList& language;
    const aPathList& lexical;
    const aString& parts;
    const aPathList& phonetic;
    uint16_t number;
  } cases[] = {{empty, some, some, parts, some, 43301}, {label, none, some, parts, some, 43302},
               {label, some, none, parts, some, 43303}, {label, some, some, empty, some, 43304},
               {label, some, some, parts, none, 43305}};
  for (const auto& c : cases) {
    aMessageList messages(true);
    aTTSTree* tree = new aTTSTree(10, new aPhonemeInventory(aString(folder->file("xdeudes.phondef")), messages, false, false),
                                  maleVoice);
    tree->setMessageHandler(&messages);
    // Stays 0 if the constructor accepts the files, which then fails the comparison below.
    uint16_t thrown = 0;
    try {
      aMultiLingualFrontEnd frontEnd(empty, none, c.label, c.language, c.lexical, c.parts, c.phonetic, empty, 0, 0,
                                     true, false, German, false, false, false, false, false, false, false, tree,
                                     false, aString("t"), false, false, false);
    } catch (const anException& failure) {
      thrown = failure.message().messageNumber();
    }
    EXPECT_EQ(thrown, c.number);
  }
}

TEST_F(MultiLingualSetup, ASecondThreadIsRefused) {
  // The thread check must hold with and without caching.
  for (const char* caching : {"-caching", "-nocaching"}) {
    aSetupRun run({"-german", "-dd", folder->path(), caching});
    ASSERT_FALSE(run.failed());
    aMultiLingualFrontEnd& frontEnd = *run.frontEnd();
    aMessageList messages(true);
    // Set-up left the tree without a message list, so the test lends it one for the runs.
    frontEnd.tree()->setMessageHandler(&messages);
    // With no text there is nothing to do and the answer is false, but the call still ties the
    // front end to this thread.
    EXPECT_FALSE(frontEnd.execute());
    const uint32_t bound = frontEnd.threadId();
    EXPECT_NE(bound, 0u);
    std::string insert1, insert3;
    uint16_t thrown = 0;
    // The exception is caught inside the thread, because one that left it would end the whole
    // program. The results are read only after the join, so the two threads never touch them at
    // the same time.
    std::thread([&] {
      try {
        frontEnd.execute();
      } catch (const anException& failure) {
        thrown = failure.message().messageNumber();
        insert1 = failure.message().insertImage(1);
        insert3 = failure.message().insertImage(3);
      }
    }).join();
    EXPECT_EQ(thrown, 43308) << caching;
    // The first insert names the thread that the front end is tied to, and the third differs from
    // it.
    EXPECT_EQ(insert1, std::to_string(bound));
    EXPECT_NE(insert3, insert1);
    // A refused call must not take over the front end.
    EXPECT_EQ(frontEnd.threadId(), bound);
    // The list is destroyed before the channel, as it was declared later, so the tree must let go
    // of it first.
    frontEnd.tree()->setMessageHandler(nullptr);
  }
}

}  // namespace
