// The front end object: its checks, its modes from call to call, and the
// end of its input.

#include "engfe/module/english_front_end.h"
#include "engfe/phrasing/tree_transfer.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "common/phonemes/phoneme_inventory.h"
#include "common/tree/tts_tree.h"
#include "cppbase/exception.h"
#include "engfe/tagging/part_of_speech_tag.h"
#include "module/engfe_test_support.h"

namespace {

// Exercises the front end object beneath the module entry: its constructor's checks, its modes,
// its buffer and its sentence-by-sentence work. takeText appends to the unread input, and execute
// takes a sentence from it, leaves the words in stores.firstWord and the nodes in the tree, and
// tells whether more is to come. The EnglishFrontEndTest cases build the object straight from file
// names and settings; the two tests at the end go through the whole set-up, because they need
// tagging. AmericanFiles and BritishFiles give complete sets of names, which the constructor cases
// then spoil one or two names at a time.
anEnglishFrontEndFiles AmericanFiles() {
  anEnglishFrontEndFiles files;
  // "d" here and "d/p" below are placeholders. Construction succeeds with them, so the constructor
  // does not depend on finding them; the phoneme inventory is loaded separately in build().
  files.DataDirectory = "d";
  files.ComNGramFile = theKit + "/lengusg.comngram";
  files.DictCIFile = theKit + "/yengusg.dict_ci";
  files.DictCIRymFile = theKit + "/lengusg.dict_ci.rym";
  files.DictCITabFile = theKit + "/lengusg.dict_ci.tab";
  files.DisambComFile = theKit + "/lengusg.disamb.com";
  files.DisambUncFile = theKit + "/xengusg.disamb.unc";
  files.EndingsFile = theKit + "/xengusg.endings";
  files.FtspecBFile = theKit + "/lengusg.ftspec.b";
  files.phonemeDefinitionFile = "d/p";
  files.SpeakMFile = theKit + "/lengusg.speak.m";
  files.SupplementalSystemDictionaryFile = theKit + "/xengusg.cache";
  return files;
}

anEnglishFrontEndFiles BritishFiles() {
  anEnglishFrontEndFiles files = AmericanFiles();
  // The three names must be emptied, not just left unused: the constructor rejects a British set
  // that has one of them, with 37414 to 37416.
  files.DictCIFile = files.DictCIRymFile = files.DictCITabFile = aString();
  files.TrieFile = "d/trie";
  return files;
}

// Fixture whose message list is lent to the front ends it builds, so a front end must not outlive
// the test. thrown and kind keep the last exception's data, and build() does not reset them on
// success.
class EnglishFrontEndTest : public ::testing::Test {
 protected:
  // A front end over a tree of its own; null after an exception, whose
  // number is kept.
  std::unique_ptr<anEnglishFrontEnd> build(const anEnglishFrontEndFiles& files,
                                           anEnglishFrontEndSettings settings = {}) {
    // settings is a copy, so the caller's own stays without the handler.
    settings.messageHandler = &messages;
    // The inventory comes from the American definition file of the kit, also when a British front
    // end is built.
    auto tree = std::make_unique<aTTSTree>(
        100, new aPhonemeInventory(aString(theKit + "/xengusg.phondef"), messages, false, false),
        maleVoice);
    try {
      // release() gives the tree up as the call is made, so build() no longer owns it from there
      // on.
      return std::make_unique<anEnglishFrontEnd>(files, settings, tree.release());
    } catch (const anException& failure) {
      thrown = failure.message().messageNumber();
      kind = failure.kind();
      return nullptr;
    }
  }

  aMessageList messages{true};
  uint16_t thrown = 0;
  anExceptionKind kind = noException;
};

TEST_F(EnglishFrontEndTest, ConstructorChecksNamesInOrder) {
  // Each row says which name to empty and which to fill in an otherwise good set, through pointers
  // to members; null leaves the set alone. Rows with two things wrong show which check comes
  // first.
  const struct {
    aLanguage variant;
    aString anEnglishFrontEndFiles::*cleared;
    aString anEnglishFrontEndFiles::*filled;
    uint16_t number;
    anExceptionKind kind;
  } cases[] = {
      {CanadianFrench, nullptr, nullptr, 37401, valueError},
      // The variant is checked before any name.
      {UnspecifiedLanguage, &anEnglishFrontEndFiles::DataDirectory, nullptr, 37401, valueError},
      {AmericanEnglish, &anEnglishFrontEndFiles::DataDirectory, nullptr, 37402, emptyStringError},
      {AmericanEnglish, &anEnglishFrontEndFiles::ComNGramFile, nullptr, 37403, emptyStringError},
      {AmericanEnglish, &anEnglishFrontEndFiles::DisambComFile, nullptr, 37404, emptyStringError},
      {AmericanEnglish, &anEnglishFrontEndFiles::DisambUncFile, nullptr, 37405, emptyStringError},
      {AmericanEnglish, &anEnglishFrontEndFiles::EndingsFile, nullptr, 37406, emptyStringError},
      {AmericanEnglish, &anEnglishFrontEndFiles::FtspecBFile, nullptr, 37407, emptyStringError},
      {AmericanEnglish, &anEnglishFrontEndFiles::SpeakMFile, nullptr, 37408, emptyStringError},
      {AmericanEnglish, &anEnglishFrontEndFiles::SupplementalSystemDictionaryFile, nullptr, 37409,
       emptyStringError},
      {AmericanEnglish, &anEnglishFrontEndFiles::DictCIFile, nullptr, 37410, emptyStringError},
      {AmericanEnglish, &anEnglishFrontEndFiles::DictCIRymFile, nullptr, 37411, emptyStringError},
      {AmericanEnglish, &anEnglishFrontEndFiles::DictCITabFile, nullptr, 37412, emptyStringError},
      {AmericanEnglish, nullptr, &anEnglishFrontEndFiles::TrieFile, 37413, valueError},
      {BritishEnglish, nullptr, &anEnglishFrontEndFiles::DictCIFile, 37414, valueError},
      {BritishEnglish, nullptr, &anEnglishFrontEndFiles::DictCIRymFile, 37415, valueError},
      {BritishEnglish, nullptr, &anEnglishFrontEndFiles::DictCITabFile, 37416, valueError},
      {BritishEnglish, &anEnglishFrontEndFiles::TrieFile, nullptr, 37417, emptyStringError},
      // A common name comes before the variant's names.
      {BritishEnglish, &anEnglishFrontEndFiles::SpeakMFile, &anEnglishFrontEndFiles::DictCIFile,
       37408, emptyStringError},
  };
  for (const auto& c : cases) {
    // A British row starts from the British set and the others from the American one, so that the
    // fault named in the row is what the constructor meets.
    anEnglishFrontEndFiles files = c.variant == BritishEnglish ? BritishFiles() : AmericanFiles();
    if (c.cleared != nullptr) files.*c.cleared = aString();
    if (c.filled != nullptr) files.*c.filled = "d/x";
    anEnglishFrontEndSettings settings;
    settings.EnglishVariant = c.variant;
    // Reset so that a number left by the row before cannot pass for this one's.
    thrown = 0;
    EXPECT_EQ(build(files, settings), nullptr) << c.number;
    EXPECT_EQ(thrown, c.number);
    EXPECT_EQ(kind, c.kind) << c.number;
  }
  // The unspoiled sets must build; otherwise the rows above could fail for a reason of their own
  // and prove nothing.
  for (const auto& files : {AmericanFiles(), BritishFiles()}) {
    anEnglishFrontEndSettings settings;
    // An empty trie name marks the American set, so the variant is read off the files.
    settings.EnglishVariant = files.TrieFile.isEmpty() ? AmericanEnglish : BritishEnglish;
    EXPECT_NE(build(files, settings), nullptr);
  }
}

TEST_F(EnglishFrontEndTest, DebugFlagsNeverHoldTheLowestBit) {
  anEnglishFrontEndSettings settings;
  settings.debugFlags = 0x403;
  auto frontEnd = build(AmericanFiles(), settings);
  ASSERT_NE(frontEnd, nullptr);
  EXPECT_EQ(frontEnd->debugFlags, 0x402u);
  // Construction alone does not make the front end valid; setUp() has to follow.
  EXPECT_FALSE(frontEnd->isValid());
  frontEnd->setUp();
  EXPECT_TRUE(frontEnd->isValid());
}

TEST_F(EnglishFrontEndTest, ModesPersistOnlyInTheirKeptBits) {
  anEnglishFrontEndSettings settings;
  settings.inputMode = 0x180;
  auto frontEnd = build(AmericanFiles(), settings);
  ASSERT_NE(frontEnd, nullptr);
  englex& lex = frontEnd->lexicalAnalysis;
  EXPECT_EQ(lex.inputMode, 0x180u);
  EXPECT_EQ(lex.numberMode, 0x2AAAAu);
  // As escapes in the text would leave them.
  lex.inputMode = 0x180 | rawInputMode | caseNotSignificantInputMode | acronymSpellInputMode;
  // Together with the line before, this upsets the input mode in both directions: bits are added
  // to 0x180, and one is taken away.
  lex.inputMode &= ~abbreviationExpansionInputMode;
  lex.numberMode = 0x3;
  // One character is enough to make a call, after which the modes are looked at again.
  frontEnd->takeText(noTextPosition, "x", 1);
  frontEnd->execute();
  // Raw mode and insignificant case outlast the call. The acronym bit is dropped, the abbreviation
  // bit is back as in the 0x180 of the settings, and the number mode returns to its starting
  // value.
  EXPECT_EQ(lex.inputMode, 0x180u | rawInputMode | caseNotSignificantInputMode);
  EXPECT_EQ(lex.numberMode, 0x2AAAAu);
}

TEST_F(EnglishFrontEndTest, TextIsAppendedToWhatIsUnread) {
  auto frontEnd = build(AmericanFiles());
  ASSERT_NE(frontEnd, nullptr);
  frontEnd->takeText(noTextPosition, "abcdef", 6);
  char block[4];
  // Reading four of the six characters leaves "ef" unread.
  ASSERT_EQ(frontEnd->getBuffer(block, 4), 4u);
  frontEnd->takeText(noTextPosition, "gh", 2);
  EXPECT_EQ(frontEnd->bufferRemainingField, 4u);
  // The unread "ef" now stands at the start of the buffer with "gh" behind it and a NUL at the
  // end, hence four characters remaining.
  EXPECT_STREQ(frontEnd->bufferStartField.get(), "efgh");
  EXPECT_FALSE(frontEnd->endOfInputField);
  EXPECT_TRUE(frontEnd->unprocessedTextField);
}

TEST_F(EnglishFrontEndTest, ExhaustedInputEndsTheTree) {
  auto frontEnd = build(AmericanFiles());
  ASSERT_NE(frontEnd, nullptr);
  frontEnd->takeText(0, "Some text. \r\n", 13);
  // The blank and the line end after the full stop do not count as a further sentence, so the
  // first call already returns false, with all 13 characters used.
  EXPECT_FALSE(frontEnd->execute());
  EXPECT_TRUE(frontEnd->endOfInputField);
  EXPECT_EQ(frontEnd->bufferPositionField, 13u);
  // The sentence went into the tree before it was ended.
  EXPECT_GT(frontEnd->tree()->nodeCount(), 0u);
}

// Each call takes one sentence through phrasing, phrasal phonology and the
// transfer; the rewrite step waits for a pseudo phoneme of the text.
TEST_F(EnglishFrontEndTest, ASentenceIsPhrasedAndTransferred) {
  anEnglishFrontEndSettings settings;
  // The trace flag makes the transfer report itself, which gives the test messages to look for:
  // 37605 first and 37617 last.
  settings.debugFlags = TransferTraceFlag;
  auto frontEnd = build(AmericanFiles(), settings);
  ASSERT_NE(frontEnd, nullptr);
  // Set by hand to show that the call brings it back to 0 when the text has no pseudo phoneme.
  frontEnd->rewriteRules.runFlag = 1;
  frontEnd->takeText(0, "Hello world. Bye.", 17);
  // True because "Bye." is still unread; the second call below takes it and returns false.
  EXPECT_TRUE(frontEnd->execute());
  EXPECT_EQ(frontEnd->rewriteRules.runFlag, 0);
  EXPECT_EQ(MessageNumbers(messages).front(), 37605);
  EXPECT_EQ(MessageNumbers(messages).back(), 37617);

  std::string texts;
  for (const aCDSWord* word = frontEnd->stores.firstWord; word != nullptr; word = word->next)
    texts += std::string(texts.empty() ? "" : " ") + word->orthography;
  // Marks for boundaries and phrases stand in the same chain as the spoken words. The words are in
  // lower case, and the full stop is an entry of its own.
  EXPECT_EQ(texts, "I_BT hello world PHR_A F_BT .");
  const aCDSMinorPhrase* minor = frontEnd->stores.firstWord->minor;
  ASSERT_NE(minor, nullptr);
  // The sentence is a single minor phrase, so that phrase carries both the initial and the
  // terminal bit.
  EXPECT_EQ(minor->type, INITIAL | TERMINAL);

  messages.clear();
  EXPECT_FALSE(frontEnd->execute());
  EXPECT_TRUE(HasMessage(messages, 37617));
}

}  // namespace

namespace {

// Set up on a kit, the front end tags every sentence it assembles.
TEST(EnglishFrontEndTaggingTest, SentencesAreTaggedOnceSetUp) {
  anEnglishSetupRun run({"-dd", theKit});
  ASSERT_FALSE(run.failed()) << ::testing::PrintToString(run.numbers());
  anEnglishFrontEnd& frontEnd = *run.frontEnd();
  run.messages.clear();
  // Set-up takes its list back before it hands the front end out, so a test that goes round the
  // module entry must lend one itself, and withdraw it at the end.
  frontEnd.messageListField = &run.messages;
  const std::string text = "The dog.";
  frontEnd.takeText(noTextPosition, text.data(), static_cast<uint32_t>(text.size()));
  std::string tags;
  // getSentence is called directly, without the phrasing that execute adds. This chain is followed
  // by rnext, and the full stop does not show up in it.
  for (const aCDSWord* word = frontEnd.lexicalAnalysis.getSentence(); word != nullptr; word = word->rnext)
    tags += std::string(tags.empty() ? "" : " ") + word->orthography + "/" + PartOfSpeechTagImage(word->fpart);
  EXPECT_EQ(tags, "the/AT dog/NN");
  // An empty list shows that tagging reported nothing at all.
  EXPECT_EQ(run.numbers(), std::vector<uint16_t>{});
  frontEnd.messageListField = nullptr;
}

}  // namespace

namespace {

// Sentences whose words, once spelled or read as numbers, need more records
// or characters than the sentence stores have: each is cut where it does
// not fit and read in pieces, with a warning, and none of its words is lost;
// the sentence after it is read whole, in one piece (a cut holds only the
// sentence it cuts).
TEST(EnglishFrontEndStoresTest, ASentenceTooBigForTheStoresIsCutNotLost) {
  const std::string next = "Then the rest of the committee went home to their houses and slept.";
  const std::vector<std::string> nextWords = {"then",  "the",  "rest", "of",     "the", "committee", "went",
                                              "home",  "to",   "their", "houses", "and", "slept"};
  std::string fingerprints, numerals;
  // The seed is fixed and the unsigned arithmetic wraps, so the digits look random but are the
  // same in each run. The 20 groups of 40 digits, with a blank after each, come to 820 characters.
  uint32_t seed = 12345;
  for (int i = 0; i < 20; ++i) {
    for (int c = 0; c < 40; ++c) {
      seed = seed * 1103515245u + 12345u;
      fingerprints += "0123456789ABCDEF"[(seed >> 16) % 16];
    }
    fingerprints += ' ';
  }
  // Five numerals, 40 times each, make 200 words, and each needs several when read out: MCMXCIX
  // stands for 1999.
  for (const char* numeral : {"MMMDCCCLXXXVIII", "MCMXCIX", "MMXXIV", "DCCCLXXXVIII", "MDCLXVI"})
    for (int i = 0; i < 40; ++i) numerals += std::string(numeral) + ' ';
  const struct {
    const char* name;
    std::string text;
    // The test kit's phoneme set cannot say every spelled letter: such a
    // word is left out with a warning (37619), the rest is said.
    bool speakable;
  } cases[] = {{"fingerprints", "Keys " + fingerprints + "end. " + next, false},
               {"numerals", "Kings " + numerals + "end. " + next, true}};
  for (const auto& c : cases) {
    anEnglishSetupRun run({"-dd", theKit});
    ASSERT_FALSE(run.failed()) << ::testing::PrintToString(run.numbers());
    anEnglishFrontEnd& frontEnd = *run.frontEnd();
    run.messages.clear();
    frontEnd.messageListField = &run.messages;
    frontEnd.takeText(noTextPosition, c.text.data(), static_cast<uint32_t>(c.text.size()));
    std::vector<std::string> spoken, after;
    // The limit of 400 calls keeps the test from hanging should execute go on returning true.
    for (int sentence = 0; sentence < 400; ++sentence) {
      const bool more = frontEnd.execute();
      std::vector<std::string> words;
      for (const aCDSWord* word = frontEnd.stores.firstWord; word != nullptr; word = word->next)
        words.emplace_back(word->orthography);
      spoken.insert(spoken.end(), words.begin(), words.end());
      // "then" occurs in the second sentence alone, so this keeps the piece that holds it. Had
      // that sentence been cut, the piece would lack words, and the comparison at the end would
      // fail.
      if (std::find(words.begin(), words.end(), "then") != words.end()) after = words;
      // Emptied so that a call which assembles no sentence cannot have the previous words counted
      // again.
      frontEnd.stores.firstWord = nullptr;
      if (!more) break;
    }
    frontEnd.messageListField = nullptr;
    std::set<uint16_t> fatal;
    // Warnings are expected in these cases, so just the fatal numbers are gathered; a set makes
    // the failure output name each one once.
    for (const aMessage* m = run.messages.firstMessage(); m != nullptr; m = m->next())
      if (m->severity() >= fatalErrorSeverity) fatal.insert(m->messageNumber());
    EXPECT_EQ(fatal, std::set<uint16_t>{}) << c.name;
    // The warning about left-out words has to appear for the fingerprints and stay away for the
    // numerals.
    EXPECT_EQ(HasMessage(run.messages, 37619), !c.speakable) << c.name;
    EXPECT_TRUE(HasMessage(run.messages, 37260)) << c.name;
    EXPECT_NE(std::find(spoken.begin(), spoken.end(), "end"), spoken.end()) << c.name;
    // A floor on the total guards against words lost at the cuts: the 800 digits are spelled
    // singly, and the 200 numerals take more than three words each on average.
    EXPECT_GT(spoken.size(), 600u) << c.name;
    std::vector<std::string> afterWords;
    // Keeps the spoken words: marks such as I_BT hold an underscore, and punctuation does not
    // begin with a letter. The cast is needed because isalpha is undefined for negative values.
    for (const std::string& word : after)
      if (std::isalpha(static_cast<unsigned char>(word[0])) && word.find('_') == std::string::npos)
        afterWords.push_back(word);
    EXPECT_EQ(afterWords, nextWords) << c.name;
  }
}

}  // namespace
