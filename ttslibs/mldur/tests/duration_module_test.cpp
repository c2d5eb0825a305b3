/*
 * Runs the duration module through its two entry points: MultiLingualDurSetup turns an argument
 * list into a parameter block, and MultiLingualDurModule uses that block to time the speech tree
 * of a packet. The fixture writes a model of three phones to disk, so expected times are sums that
 * can be done by hand. Trees have their times unset before the call, because the module fills in
 * what is unset and keeps what is preset. Setup and packets report to separate message lists. The
 * later tests hold a sentence to its longest length, with chosen cases and then with seeded draws
 * checked against a separate calculation.
 */
#include "mldur/duration_module.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <functional>
#include <fstream>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "../../qinton/tests/intonation_tree.h"
#include "chanpack/channel_text_packet.h"
#include "chanpack/information_packet.h"
#include "chanpack/speech_tree_packet.h"
#include "common/tree/sentence_length.h"
#include "cppbase/message_list.h"
#include "information_writer.h"

namespace {

namespace fs = std::filesystem;

class DurationModuleTest : public ::testing::Test {
protected:
  void SetUp() override {
    // Process id and test name together keep the folder to one running test, so tests run in
    // parallel processes do not remove each other's model in TearDown.
    folder = fs::temp_directory_path() / ("mldur_test_" + std::to_string(::getpid()) + "_" +
                                          ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::create_directories(folder);
    anInformationWriter writer;
    // Factor map {Phone}: "a" 0.1 s, "tcl" 0.05 s, "t" 0.02 s.
    writer.header("ZORV", 0x56000101, 2, {0}).u32(1).u32(1).u32(0).u32(3);
    // Each level is an item count of 1, its string, a 0 and a value in seconds; the 3 that ends
    // the line above must equal the number of levels written here. A stop lasts as long as "tcl"
    // and "t" together, 50 + 20 = 70 ms, which is the 70 of the later tests.
    writer.i32(1).string("a").i32(0).real(0.1).i32(1).string("tcl").i32(0).real(0.05).i32(1).string("t").i32(0).real(0.02);
    information = (folder / "DurInfo.bin").string();
    // The unnamed stream is destroyed at the end of this statement, which flushes and closes the
    // file before a test has setup read it.
    std::ofstream(information, std::ios::binary)
        .write(reinterpret_cast<const char *>(writer.bytes.data()), static_cast<std::streamsize>(writer.bytes.size()));
  }
  void TearDown() override { fs::remove_all(folder); }

  // Calls the module's setup with the words as program arguments. The fixture owns the block, so
  // the pointer is good until the test ends, also after further calls; it is null when setup gives
  // no block.
  aMultilingualDurDataBlock *setup(std::vector<std::string> words) {
    words.insert(words.begin(), "argv0");
    std::vector<char *> pointers;
    // These pointers lead into the strings of words, which must not be resized or changed until
    // setup has returned. The two nulls that follow are not in the argument count.
    for (std::string &word : words) pointers.push_back(word.data());
    pointers.push_back(nullptr);
    pointers.push_back(nullptr);
    anInformationPacket *packet = &informationPacket;
    blocks.emplace_back(MultiLingualDurSetup(static_cast<int32_t>(words.size()), pointers.data(), &packet));
    return dynamic_cast<aMultilingualDurDataBlock *>(blocks.back().get());
  }
  // Two minor phrases "ta" | "a" with every time unset.
  static void Untimed(anIntonationTreeBuilder &tree) {
    tree.minorPhrase({Plain("ta")});
    tree.minorPhrase({Plain("a")});
    Untime(tree);
  }
  // Every time of the tree unset, every word at the voice's rate.
  static void Untime(anIntonationTreeBuilder &tree) {
    for (aTreeNode *node = tree.tree->phonemeLevel().first(); node != nullptr; node = node->nextNodeField) {
      auto *p = static_cast<aPhoneme *>(node);
      // UndefinedTiming marks a time as still to be computed. A 0 would not do, as it is a
      // duration that the module keeps.
      p->durationField = p->closureDurationField = p->burstDurationField = UndefinedTiming;
    }
    for (aTreeNode *node = tree.tree->minorPhraseLevel().first(); node != nullptr; node = node->nextNodeField) {
      auto *minor = static_cast<aMinorPhrase *>(node);
      minor->initialSilence().durationField = minor->finalSilence().durationField = UndefinedTiming;
    }
    // 1024 leaves computed durations as they are; 2048 makes them twice as long.
    for (aTreeNode *node = tree.tree->wordLevel().first(); node != nullptr; node = node->nextNodeField)
      static_cast<aWord *>(node)->speechRateField = 1024;
  }
  static std::vector<uint32_t> Silences(aTTSTree &tree) {
    std::vector<uint32_t> result;
    for (aTreeNode *node = tree.minorPhraseLevel().first(); node != nullptr; node = node->nextNodeField) {
      auto *minor = static_cast<aMinorPhrase *>(node);
      result.push_back(minor->initialSilence().durationField);
      result.push_back(minor->finalSilence().durationField);
    }
    return result;
  }

  fs::path folder;
  std::string information;
  aMessageList setupMessages{true};
  aMessageList messages{true};
  std::vector<std::unique_ptr<aModuleParameterBlock>> blocks;

private:
  anInformationPacket informationPacket{0, 0, 0, &setupMessages};
};

TEST_F(DurationModuleTest, SetupOptions) {
  EXPECT_EQ(setup({}), nullptr);
  EXPECT_EQ(setupMessages.messageCount(), 0u) << "no -i: nothing of its own";
  EXPECT_EQ(setup({"-help"}), nullptr);
  ASSERT_EQ(setupMessages.messageCount(), 1u);
  EXPECT_EQ(setupMessages.firstMessage()->messageNumber(), 42802);
  EXPECT_EQ(setupMessages.firstMessage()->messageText(),
            "Usage: duration [-dmld] [-dsmld] [-file \"tree file\"] -i \"language specific duration file\" "
            "[-major MinorSilence] [-minor MinorSilence] [-o \"OutputFile\"]");

  aMultilingualDurDataBlock *block = setup({"-i", information, "-dsmld", "-major", "10", "-minor", "5"});
  ASSERT_NE(block, nullptr);
  EXPECT_EQ(block->majorSilence(), 10u);
  EXPECT_EQ(block->minorSilence(), 5u);
  EXPECT_EQ(setupMessages.messageCount(), 1u);

  // The switch prints during setup, so the capture has to begin before the call. The expected text
  // is the model's strings "a", "tcl" and "t" run together in file order.
  testing::internal::CaptureStderr();
  ASSERT_NE(setup({"-i", information, "-dmld"}), nullptr);
  EXPECT_EQ(testing::internal::GetCapturedStderr(), "atclt") << "the operands of the decision tree";
}

// The second path reaches the same file through a "." component, and both blocks must still give
// the same tree, so sharing does not hang on how the path is spelled. The fixture holds both
// blocks during the comparison, so equal pointers mean one object and not a reused address.
TEST_F(DurationModuleTest, SharedInformationAndLoadFailures) {
  aMultilingualDurDataBlock *first = setup({"-i", information});
  aMultilingualDurDataBlock *second = setup({"-i", (folder / "." / "DurInfo.bin").string()});
  ASSERT_NE(first, nullptr);
  ASSERT_NE(second, nullptr);
  EXPECT_EQ(first->decisionTree(), second->decisionTree());
  EXPECT_EQ(setup({"-i", (folder / "durinfo.bin").string()}), nullptr) << "letter case tells files apart";
  ASSERT_NE(setupMessages.firstMessage(), nullptr);
  EXPECT_EQ(setupMessages.firstMessage()->messageNumber(), 42702);
}

TEST_F(DurationModuleTest, SilencesAndOneRunningTime) {
  struct aCase {
    std::vector<std::string> options;
    std::vector<uint32_t> silences;
  };
  // The tree is one major phrase of two minor ones. The silences at its two ends are the major and
  // the minor silence added, those in the middle the minor one alone. A 0 given as an option is a
  // value like any other and does not bring back the default.
  const aCase cases[] = {
      {{}, {200, 50, 50, 200}},
      {{"-major", "0", "-minor", "0"}, {0, 0, 0, 0}},
  };
  for (const aCase &c : cases) {
    std::vector<std::string> words = {"-i", information};
    words.insert(words.end(), c.options.begin(), c.options.end());
    aMultilingualDurDataBlock *block = setup(words);
    ASSERT_NE(block, nullptr);
    anIntonationTreeBuilder tree;
    Untimed(tree);
    aChannelSpeechTreePacket packet(1, 0, 7, tree.tree.get(), &messages);
    ASSERT_EQ(MultiLingualDurModule(block, &packet), &packet);
    EXPECT_EQ(messages.messageCount(), 0u);
    EXPECT_EQ(Silences(*tree.tree), c.silences);
    // "t" 50 + 20 ms, "a" 100 ms, then "a" 100 ms after the silences.
    const auto *a = static_cast<aPhoneme *>(tree.tree->phonemeLevel().last());
    EXPECT_EQ(a->durationField, 100u);
    // With the defaults this is 200 + 170 + 50 + 50 = 470 ms, and with both silences at 0 it is
    // 170 ms.
    EXPECT_EQ(a->startTimeField, c.silences[0] + 170 + c.silences[1] + c.silences[2]);
  }
}

TEST_F(DurationModuleTest, PresetSilenceAndSlowWordAndOtherPackets) {
  aMultilingualDurDataBlock *block = setup({"-i", information});
  ASSERT_NE(block, nullptr);
  anIntonationTreeBuilder tree;
  Untimed(tree);
  tree.firstMajor()->firstMinorPhrase()->initialSilence().durationField = 7;
  tree.firstMajor()->firstWord()->speechRateField = 2048;
  aChannelSpeechTreePacket packet(1, 0, 7, tree.tree.get(), &messages);
  ASSERT_EQ(MultiLingualDurModule(block, &packet), &packet);
  EXPECT_EQ(Silences(*tree.tree), (std::vector<uint32_t>{7, 50, 50, 200}));
  const auto *t = static_cast<aPhoneme *>(tree.tree->phonemeLevel().first());
  EXPECT_EQ(t->durationField, 140u) << "a slow word doubles computed durations";
  // The preset 7 ms replaces the default 200 whole and is not stretched by the slow word that
  // follows.
  EXPECT_EQ(t->startTimeField, 7u);

  aChannelTextPacket text(1, 0, 3, 0, "hello", 5, 2, &messages);
  EXPECT_EQ(MultiLingualDurModule(block, &text), nullptr);

  // The debug switch prints every processed tree.
  testing::internal::CaptureStderr();
  aMultilingualDurDataBlock *debug = setup({"-i", information, "-dmld"});
  // Drops what setup printed. googletest allows one capture of stderr at a time, and the next one
  // must hold the output of the module call alone.
  testing::internal::GetCapturedStderr();
  ASSERT_NE(debug, nullptr);
  anIntonationTreeBuilder printed;
  Untimed(printed);
  aChannelSpeechTreePacket next(1, 0, 8, printed.tree.get(), &messages);
  testing::internal::CaptureStderr();
  ASSERT_EQ(MultiLingualDurModule(debug, &next), &next);
  EXPECT_NE(testing::internal::GetCapturedStderr().find("Major phrase node"), std::string::npos);
}

// A tree linked amiss goes back in its packet untimed, with the module's
// error in the packet's messages.
TEST_F(DurationModuleTest, AMalformedTreeIsReportedAndHandedOnUntimed) {
  aMultilingualDurDataBlock *block = setup({"-i", information});
  ASSERT_NE(block, nullptr);
  anIntonationTreeBuilder tree;
  Untimed(tree);
  auto *last = static_cast<aWord *>(tree.tree->wordLevel().last());
  // The last word now begins at its own "a" and ends at the "t" that opens the tree, so going
  // forward from its first phoneme never meets its last.
  last->lastPhonemeField = static_cast<aPhoneme *>(tree.tree->phonemeLevel().first());
  aChannelSpeechTreePacket packet(1, 0, 7, tree.tree.get(), &messages);
  ASSERT_EQ(MultiLingualDurModule(block, &packet), &packet);
  ASSERT_EQ(messages.messageCount(), 1u);
  EXPECT_EQ(messages.firstMessage()->messageNumber(), 42809);
  EXPECT_EQ(messages.firstMessage()->severity(), errorSeverity);
  EXPECT_EQ(Silences(*tree.tree), (std::vector<uint32_t>(4, UndefinedTiming)));
  EXPECT_FALSE(tree.tree->hasMessageHandler());
}

// The tree file the fuzz target once found misread (a phoneme whose
// syllable lies outside its word's), given by -file.
TEST_F(DurationModuleTest, AMalformedTreeFileIsReported) {
  aMultilingualDurDataBlock *block =
      setup({"-i", information, "-file", TTS_LIBRARY_SOURCE_DIR "/fuzz/corpus/tree_durations/syllable-off-its-word.tree"});
  ASSERT_NE(block, nullptr);
  anIntonationTreeBuilder tree;
  aChannelSpeechTreePacket packet(1, 0, 7, tree.tree.get(), &messages);
  ASSERT_EQ(MultiLingualDurModule(block, &packet), &packet);
  ASSERT_EQ(messages.messageCount(), 1u);
  EXPECT_EQ(messages.firstMessage()->messageNumber(), 42809);
  EXPECT_EQ(messages.firstMessage()->insertImage(1),
            "word 2 of minor phrase 1 of major phrase 2: the last of its syllables does not follow the first");
  // The file's own fault, seen apart from the module: that word's last
  // syllable is not reached from its first.
  ASSERT_NE(packet.tree(), tree.tree.get());
  // These steps follow the numbers in the message: the node after the first major phrase is major
  // phrase 2, and the node after the first word of its first minor phrase is word 2.
  auto *major = static_cast<aMajorPhrase *>(packet.tree()->majorPhraseLevel().first()->nextNodeField);
  ASSERT_NE(major, nullptr);
  const aWord *word = static_cast<aWord *>(major->firstMinorPhraseField->firstWordField->nextNodeField);
  ASSERT_NE(word, nullptr);
  const aTreeNode *syllable = word->firstSyllableField;
  while (syllable != nullptr && syllable != word->lastSyllableField) syllable = syllable->nextNodeField;
  EXPECT_EQ(syllable, nullptr);
}

} // namespace

namespace {

// Every timed node of "ta" | "a" in speaking order: the silences around
// each minor phrase and the phonemes between them.
std::vector<anAbstractPhoneme *> Timeline(aTTSTree &tree) {
  // Needs a soundly linked tree, as the inner walk ends only at the phrase's last phoneme and has
  // no test for null. "ta" | "a" gives seven nodes, in the order of the expected lists below.
  std::vector<anAbstractPhoneme *> nodes;
  for (aTreeNode *node = tree.minorPhraseLevel().first(); node != nullptr; node = node->nextNodeField) {
    auto *minor = static_cast<aMinorPhrase *>(node);
    nodes.push_back(&minor->initialSilence());
    for (aPhoneme *p = minor->firstWord()->firstPhoneme();; p = static_cast<aPhoneme *>(p->nextNodeField)) {
      nodes.push_back(p);
      if (p == minor->lastWord()->lastPhoneme()) break;
    }
    nodes.push_back(&minor->finalSilence());
  }
  return nodes;
}

// A sentence that would pass the longest spoken, by a silence, a phoneme
// or a slow word, is cut where it passes: that node and all after it get
// no time, one Warning names the sentence and the bound. Durations of
// 2^32 - 2 ms (a silence escape's largest) must not wrap the running time.
TEST_F(DurationModuleTest, ASentencePastTheLongestSpokenIsCutWithAWarning) {
  constexpr uint32_t largest = UndefinedTiming - 1;
  // Of the timeline: silence, t, a, silence, silence, a, silence.
  constexpr uint32_t others = 70 + 100 + 50 + 50 + 100 + 200; // all but the first silence
  struct aCase {
    const char *name;
    std::function<void(anIntonationTreeBuilder &)> preset;
    std::vector<uint32_t> durations;
  };
  const auto initial = [](uint32_t ms) {
    return [ms](anIntonationTreeBuilder &tree) { tree.firstMajor()->firstMinorPhrase()->initialSilence().durationField = ms; };
  };
  // A node that would pass the bound drops to 0 whole and is not shortened: one millisecond too
  // many costs the entire final silence, and the sentence ends at 599801 ms. Nor are shorter nodes
  // fitted in after a cut: with the two largest final silences the time stops at 200 + 70 + 100 =
  // 370 ms, though the next silence is only 50.
  const aCase cases[] = {
      {"exactly the bound", initial(maximumSentenceMilliseconds - others),
       {maximumSentenceMilliseconds - others, 70, 100, 50, 50, 100, 200}},
      {"a millisecond past it", initial(maximumSentenceMilliseconds - others + 1),
       {maximumSentenceMilliseconds - others + 1, 70, 100, 50, 50, 100, 0}},
      {"the largest initial silence", initial(largest), {0, 0, 0, 0, 0, 0, 0}},
      {"two largest final silences",
       [&](anIntonationTreeBuilder &tree) {
         for (aTreeNode *node = tree.tree->minorPhraseLevel().first(); node != nullptr; node = node->nextNodeField)
           static_cast<aMinorPhrase *>(node)->finalSilence().durationField = largest;
       },
       {200, 70, 100, 0, 0, 0, 0}},
      {"a stop whose parts pass 32 bits",
       [&](anIntonationTreeBuilder &tree) {
         auto *t = static_cast<aPhoneme *>(tree.tree->phonemeLevel().first());
         t->closureDurationField = t->burstDurationField = largest;
         t->durationField = t->closureDurationField + t->burstDurationField; // wraps, as the tree's sum does
       },
       {200, 0, 0, 0, 0, 0, 0}},
      {"a stop whose duration from a tree file passes its parts",
       [&](anIntonationTreeBuilder &tree) {
         auto *t = static_cast<aPhoneme *>(tree.tree->phonemeLevel().first());
         t->closureDurationField = 40;
         t->burstDurationField = 30;
         t->durationField = largest;
       },
       {200, 0, 0, 0, 0, 0, 0}},
      {"a stop whose parts pass the bound while its duration does not",
       [&](anIntonationTreeBuilder &tree) {
         auto *t = static_cast<aPhoneme *>(tree.tree->phonemeLevel().first());
         t->closureDurationField = 400000;
         t->burstDurationField = 300000;
         // The reverse of the case before: 10 ms would fit, but closure and burst make 700000 ms,
         // so a test of the duration alone would let this stop through.
         t->durationField = 10;
       },
       {200, 0, 0, 0, 0, 0, 0}},
      {"a slow last word",
       [&](anIntonationTreeBuilder &tree) {
         initial(maximumSentenceMilliseconds - others + 1)(tree);
         // The last "a" now takes 200 ms and still fits, ending at 599901 ms; the final silence
         // would end at 600101 and is cut.
         static_cast<aWord *>(tree.tree->wordLevel().last())->speechRateField = 2048;
       },
       {maximumSentenceMilliseconds - others + 1, 70, 100, 50, 50, 200, 0}},
  };
  aMultilingualDurDataBlock *block = setup({"-i", information});
  ASSERT_NE(block, nullptr);
  for (const aCase &c : cases) {
    anIntonationTreeBuilder tree;
    Untimed(tree);
    c.preset(tree);
    aMessageList warnings(true);
    aChannelSpeechTreePacket packet(1, 0, 7, tree.tree.get(), &warnings);
    ASSERT_EQ(MultiLingualDurModule(block, &packet), &packet) << c.name;
    std::vector<uint32_t> durations;
    uint32_t end = 0;
    for (anAbstractPhoneme *node : Timeline(*tree.tree)) {
      durations.push_back(node->duration());
      // This holds after a cut too, since a node of 0 ms starts and ends where the sentence
      // stopped.
      EXPECT_EQ(node->startTime(), end) << c.name << ": each node starts where the one before ends";
      end = node->endTime();
      EXPECT_EQ(end, node->startTime() + node->duration()) << c.name;
    }
    EXPECT_EQ(durations, c.durations) << c.name;
    EXPECT_LE(end, maximumSentenceMilliseconds) << c.name;
    const bool cut = c.durations.back() == 0;
    ASSERT_EQ(warnings.messageCount(), cut ? 1u : 0u) << c.name;
    if (cut) {
      EXPECT_EQ(warnings.firstMessage()->messageNumber(), 42813) << c.name;
      EXPECT_EQ(warnings.formatMessage(*warnings.firstMessage(), false),
                "multilingual duration: The sentence \"ta a\" would last longer than 600 seconds; what follows is "
                "not spoken.")
          << c.name;
    }
  }
}

// A major phrase's silence is its own and the minor one's together: set
// near the largest, their sum passes 32 bits and is cut whole, never
// wrapped to a few milliseconds.
TEST_F(DurationModuleTest, SilencesThatPassThirtyTwoBitsTogetherAreCutNotWrapped) {
  // In 32 bits 4294967294 + 100 wraps to 98, which would pass for a short pause. Taken in full,
  // the very first silence is past the bound, so nothing of the sentence is left.
  aMultilingualDurDataBlock *block = setup({"-i", information, "-major", "4294967294", "-minor", "100"});
  ASSERT_NE(block, nullptr);
  anIntonationTreeBuilder tree;
  Untimed(tree);
  aChannelSpeechTreePacket packet(1, 0, 7, tree.tree.get(), &messages);
  ASSERT_EQ(MultiLingualDurModule(block, &packet), &packet);
  EXPECT_EQ(Silences(*tree.tree), (std::vector<uint32_t>{0, 0, 0, 0}));
  for (anAbstractPhoneme *node : Timeline(*tree.tree)) EXPECT_EQ(node->duration(), 0u);
  ASSERT_EQ(messages.messageCount(), 1u);
  EXPECT_EQ(messages.firstMessage()->messageNumber(), 42813);
}

} // namespace

namespace {

// The bound by class: sentences drawn with a fixed seed (phrases, words,
// rates, and durations preset as silence escapes, transcriptions and tree
// files give them, up to the largest), each checked against durations
// worked out apart: what every node would last, then the first that ends
// past the bound and everything after it at 0.
TEST_F(DurationModuleTest, EveryDrawnSentenceEndsWithinTheBound) {
  aMultilingualDurDataBlock *block = setup({"-i", information});
  ASSERT_NE(block, nullptr);
  constexpr uint32_t largest = UndefinedTiming - 1;
  // Two silences of 299999 ms stay 2 ms under the bound, while one as long as the bound fits only
  // where nothing but zeros comes before it.
  const uint32_t silences[] = {0, 1, 1000, 299999, maximumSentenceMilliseconds, largest};
  const uint32_t phonemes[] = {0, 30000, 599000, largest};
  const char *const words[] = {"ta", "a", "at", "tat"};
  // The standard fixes the sequence of mt19937, and the draws use % because library distributions
  // may differ between implementations, so a failing sentence can be drawn again. Adding, removing
  // or moving a draw changes the sentences after it.
  std::mt19937 draw(42813);
  size_t cuts = 0;
  for (int sentence = 0; sentence < 300; ++sentence) {
    anIntonationTreeBuilder tree;
    const int majors = 1 + static_cast<int>(draw() % 3);
    std::vector<std::pair<aMinorPhrase *, bool>> minors; // and whether it opens its major phrase
    for (int m = 0; m < majors; ++m) {
      const int count = 1 + static_cast<int>(draw() % 3);
      for (int n = 0; n < count; ++n) {
        std::vector<aTestWord> drawnWords;
        for (unsigned w = 0, wordCount = 1 + draw() % 2; w < wordCount; ++w)
          drawnWords.push_back(Plain(words[draw() % std::size(words)]));
        minors.emplace_back(tree.minorPhrase(drawnWords, n == 0), n == 0);
      }
    }
    Untime(tree);
    // What each node lasts without the bound, in speaking order.
    std::vector<uint64_t> natural;
    std::string drawn;
    const auto silence = [&](aSilencePhoneme &node, uint32_t unset) {
      if (draw() % 4 == 0) {
        node.durationField = silences[draw() % std::size(silences)];
        drawn += " s" + std::to_string(node.durationField);
      }
      natural.push_back(node.durationField == UndefinedTiming ? unset : node.durationField);
    };
    for (size_t i = 0; i < minors.size(); ++i) {
      aMinorPhrase &minor = *minors[i].first;
      // A minor phrase closes its major phrase when it is the last or when the next one opens
      // another. Major phrases of two and one minor phrases give unset initial silences of 200,
      // 50, 200 and final ones of 50, 200, 200.
      const bool opens = minors[i].second, closes = i + 1 == minors.size() || minors[i + 1].second;
      silence(minor.initialSilence(), opens ? 200 : 50);
      for (aWord *word = minor.firstWord();; word = static_cast<aWord *>(word->nextNode())) {
        word->speechRateField = draw() % 2 == 0 ? 1024 : 2048;
        const uint32_t scale = word->speechRateField / 1024;
        drawn += std::string(" ") + word->orthography().text() + "/" + std::to_string(scale);
        for (aPhoneme *p = word->firstPhoneme();; p = static_cast<aPhoneme *>(p->nextNode())) {
          if (draw() % 12 == 0) {
            p->durationField = phonemes[draw() % std::size(phonemes)];
            drawn += "=" + std::to_string(p->durationField);
          }
          // The words drawn hold only "a" and "t", so whatever is not "a" takes the 70 ms of the
          // stop. The rate stretches computed durations alone: a preset 30000 stays 30000 in a
          // slow word.
          const uint32_t unset = (p->definition()->symbol() == 'a' ? 100 : 70) * scale;
          natural.push_back(p->durationField == UndefinedTiming ? unset : p->durationField);
          if (p == word->lastPhoneme()) break;
        }
        if (word == minor.lastWord()) break;
      }
      silence(minor.finalSilence(), closes ? 200 : 50);
    }
    std::vector<uint32_t> expected;
    uint64_t spent = 0;
    bool cut = false;
    for (const uint64_t d : natural) {
      // Once true, cut stays true, so later nodes get 0 even if they would fit. For 299999, 100,
      // 299999, 50 the time reaches 300099; the third node would bring it to 600098, so it and the
      // 50 become 0 and spent stays at 300099.
      cut = cut || spent + d > maximumSentenceMilliseconds;
      expected.push_back(cut ? 0 : static_cast<uint32_t>(d));
      spent += cut ? 0 : d;
    }
    cuts += cut;

    aMessageList warnings(true);
    aChannelSpeechTreePacket packet(1, 0, 7, tree.tree.get(), &warnings);
    ASSERT_EQ(MultiLingualDurModule(block, &packet), &packet) << drawn;
    std::vector<uint32_t> durations;
    uint32_t end = 0;
    for (anAbstractPhoneme *node : Timeline(*tree.tree)) {
      durations.push_back(node->duration());
      EXPECT_EQ(node->startTime(), end) << drawn;
      end = node->endTime();
    }
    EXPECT_EQ(durations, expected) << drawn;
    EXPECT_EQ(end, spent) << drawn;
    EXPECT_EQ(warnings.messageCount(), cut ? 1u : 0u) << drawn;
  }
  // These limits watch the draws, not the module: if hardly any or nearly all sentences were cut,
  // the comparisons above could still pass while trying little more than one outcome.
  EXPECT_GT(cuts, 50u) << "the draws cut sentences";
  EXPECT_LT(cuts, 250u) << "the draws leave sentences whole";
}

} // namespace
