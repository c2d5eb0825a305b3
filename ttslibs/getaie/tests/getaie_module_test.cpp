/*
 * Runs the module from its command-line setup to the processing of packets and checks the messages
 * and the selected unit names. Each test builds a parameter block through aGetAIESetupRun, then
 * hands GetAIEModule a packet with a small timed tree. Unit index, rule and tree files are written
 * by the tests themselves, so the expected names follow from the few units listed there.
 */
#include "getaie/getaie_module.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "chanpack/channel_text_packet.h"
#include "chanpack/information_packet.h"
#include "chanpack/speech_tree_packet.h"
#include "common/tree/aie_selection_item.h"
#include "cppbase/message_list.h"
#include "timed_tree.h"
#include "selection_support.h"

namespace {

// Keeps the words, pointers and messages alive along with the block. The message list is declared
// before the packet that takes its address, and the block comes last so that it is destroyed
// first.
struct aGetAIESetupRun {
  // Tree: the one a front end's setup left in the information packet.
  explicit aGetAIESetupRun(std::vector<std::string> Words, aTTSTree* Tree = nullptr) : words(std::move(Words)) {
    information.setTree(Tree);
    words.insert(words.begin(), "getaie");
    // Pointers are taken only after the program name is inserted, since inserting may move the
    // strings. words must not change afterwards.
    for (std::string& word : words) pointers.push_back(word.data());
    pointers.push_back(nullptr);
    anInformationPacket* info = &information;
    // The count leaves out the closing null pointer.
    block.reset(GetAIESetup(static_cast<int32_t>(words.size()), pointers.data(), &info));
  }
  std::vector<uint16_t> numbers() const {
    std::vector<uint16_t> result;
    for (const aMessage* m = messages.firstMessage(); m != nullptr; m = m->next()) result.push_back(m->messageNumber());
    return result;
  }

  std::vector<std::string> words;
  std::vector<char*> pointers;
  aMessageList messages{true};
  anInformationPacket information{0, 0, 0, &messages};
  std::unique_ptr<aModuleParameterBlock> block;
};

// The names of the selection items of the phrase's sounds, in order.
std::vector<std::string> ItemNames(aMinorPhrase& Minor) {
  // The names run on without a mark between phonemes, so an expected list has to be read with the
  // number of items per phoneme in mind.
  std::vector<std::string> names;
  for (anAbstractPhoneme* p : aSelectionFixture::Sounds(Minor))
    for (const anItem& item : Items(*p)) names.push_back(item.name);
  return names;
}

const std::string& IndexPath() {
  static const std::string path = SaveUnitIndexFile({"*-*", "*-a", "a-*"}, "ndx012345m.ndx");
  return path;
}

TEST(GetAIEModuleTest, SetupChecksItsOptions) {
  struct Case {
    const char* what;
    std::vector<std::string> words;
    bool made;
    std::vector<uint16_t> numbers;
  };
  // Numbers are compared in the order reported: with help and no index, 39103 comes before 39107.
  const Case cases[] = {
      {"index only", {"-i", IndexPath()}, true, {}},
      {"debug switches change nothing", {"-i", IndexPath(), "-dg", "-dsg", "-substitutelongphonemes", "0"}, true, {}},
      {"no index, help", {"-help"}, false, {39103, 39107}},
      {"no index", {}, false, {39103}},
      {"rules without a phoneme inventory", {"-i", IndexPath(), "-s", "rules.txt"}, false, {39106}},
      {"missing input tree", {"-i", IndexPath(), "-file", "/nonexistent/in.tree"}, false, {39102}},
      {"index file without its root", {"-i", SaveUnitIndexFile({"a-*"}, "noroot.ndx")}, false, {39111}},
  };
  for (const Case& c : cases) {
    aGetAIESetupRun run(c.words);
    EXPECT_EQ(run.block != nullptr, c.made) << c.what;
    EXPECT_EQ(run.numbers(), c.numbers) << c.what;
  }
  // With an index given, the usage text is the first message. It is compared in full, so a changed
  // option must be changed here too.
  aGetAIESetupRun usage({"-help", "-i", IndexPath()});
  ASSERT_NE(usage.messages.firstMessage(), nullptr);
  EXPECT_EQ(usage.messages.formatMessage(*usage.messages.firstMessage(), false),
            "Usage: getaie [-c \"Context File\"] [-dg] [-dsg] [-dtg] [-file \"TreeFile\"] -i \"Index File\" [-o \"Output "
            "TreeFile\"] [-s \"SubRules File\"] [-substitutelongphonemes \"Maximum Duration\" (0 for no "
            "substitution)[-help]");
  // An index that cannot be opened gives 39104, while one that opens but lacks its root gives
  // 39111 above.
  aGetAIESetupRun missing({"-i", "/nonexistent/ndx.ndx"});
  EXPECT_EQ(missing.block, nullptr);
  EXPECT_EQ(missing.numbers(), std::vector<uint16_t>{39104});
}

TEST(GetAIEModuleTest, SelectsOnTreePacketsAndDropsOthers) {
  aGetAIESetupRun run({"-i", IndexPath(), "-substitutelongphonemes", "100"});
  ASSERT_NE(run.block, nullptr);
  aTimedTreeBuilder builder;
  // At a limit of 100 the duration of 250 is cut into 100, 100 and 50.
  aMinorPhrase* minor = builder.minorPhrase(0, 500, {aTimedWord{{{'a', 100, 250}}, 0, 0}});
  aMessageList messages{true};
  aChannelSpeechTreePacket packet(1, 0, 7, builder.tree.get(), &messages);
  EXPECT_EQ(GetAIEModule(run.block.get(), &packet), &packet);
  const std::vector<std::string> names = ItemNames(*minor);
  // a was cut into three slices: without a unit a-a the first two take the
  // halves a-* and *-a; the last runs into the final silence.
  EXPECT_EQ(names, (std::vector<std::string>{"*", "*-a", "a-*", "*-a", "a-*", "*-a", "a-*", "*-*"}));
  // The handler is attached only for the call, as the tree outlives the packet's messages.
  EXPECT_FALSE(builder.tree->hasMessageHandler());

  aChannelTextPacket text(1, 0, 8, 0, nullptr, 0, byteTextEncoding, nullptr);
  EXPECT_EQ(GetAIEModule(run.block.get(), &text), nullptr);

  aMessageList treeless{true};
  aChannelSpeechTreePacket empty(1, 0, 9, builder.tree.get(), &treeless);
  // Returning null is checked for a packet of the right kind too, once its tree is taken away;
  // here a message tells why.
  empty.setTree(nullptr);
  EXPECT_EQ(GetAIEModule(run.block.get(), &empty), nullptr);
  ASSERT_NE(treeless.firstMessage(), nullptr);
  EXPECT_EQ(treeless.firstMessage()->messageNumber(), 39108);
}

TEST(GetAIEModuleTest, RulesAreReadAgainstTheFrontEndsTreeAndRewriteThePhrase) {
  const std::string rules = FreshTestFolder() + "/rules.txt";
  std::ofstream(rules, std::ios::binary) << "EXISTS a -> n\n";
  // The index has units for "n" only, so the names expected below can come out only if the rule
  // has rewritten "a".
  const std::string index = SaveUnitIndexFile({"*-*", "*-n", "n-*"}, "ndx012345m.ndx");
  aTimedTreeBuilder frontEnd;
  // The rules need the phoneme inventory of this tree; without a tree the same option ends in
  // 39106.
  aGetAIESetupRun run({"-i", index, "-s", rules}, frontEnd.tree.get());
  ASSERT_NE(run.block, nullptr);
  EXPECT_EQ(run.numbers(), std::vector<uint16_t>{});
  auto* block = dynamic_cast<aGetAIEDataBlock*>(run.block.get());
  ASSERT_NE(block, nullptr);
  ASSERT_NE(block->substitutionRules().ruleSet(), nullptr);
  EXPECT_EQ(block->substitutionRules().ruleSet()->existsRules(), 1u);

  aGetAIESetupRun withoutRules({"-i", index}, frontEnd.tree.get());
  ASSERT_NE(withoutRules.block, nullptr);
  // Leaving out the rules is no error: the block is made and holds a null set.
  EXPECT_EQ(dynamic_cast<aGetAIEDataBlock*>(withoutRules.block.get())->substitutionRules().ruleSet(), nullptr);

  aMinorPhrase* minor = frontEnd.minorPhrase(0, 500, {aTimedWord{{{'a', 100, 80}}, 0, 0}});
  aMessageList messages{true};
  aChannelSpeechTreePacket packet(1, 0, 7, frontEnd.tree.get(), &messages);
  EXPECT_EQ(GetAIEModule(run.block.get(), &packet), &packet);
  // The rewrite changes the phoneme in the tree itself, not just the name of the chosen unit.
  EXPECT_EQ(minor->firstPhoneme()->symbol(), 'n');
  const std::vector<std::string> names = ItemNames(*minor);
  EXPECT_EQ(names, (std::vector<std::string>{"*", "*-n", "n-*", "*-*"}));
  EXPECT_EQ(messages.messageCount(), 0u);
}

TEST(GetAIEModuleTest, ReportedFailureIsFollowedBy39109) {
  const std::string bad = std::filesystem::path(IndexPath()).parent_path().string() + "/bad.tree";
  std::ofstream(bad, std::ios::binary) << "not a tree file";
  aGetAIESetupRun run({"-i", IndexPath(), "-file", bad});
  // Setup succeeds because the file exists; its content is found unreadable only when a packet is
  // processed.
  ASSERT_NE(run.block, nullptr);
  aTimedTreeBuilder builder;
  builder.minorPhrase(0, 500, {aTimedWord{{{'a', 100, 80}}, 0, 0}});
  aMessageList messages{true};
  aChannelSpeechTreePacket packet(1, 0, 7, builder.tree.get(), &messages);
  // The packet is passed on despite the failure, which shows only in its messages.
  EXPECT_EQ(GetAIEModule(run.block.get(), &packet), &packet);
  ASSERT_GE(messages.messageCount(), 2u);
  EXPECT_NE(messages.firstMessage()->messageNumber(), 39110);
  // The cause comes first, and 39109 closes the list.
  EXPECT_EQ(messages.lastMessage()->messageNumber(), 39109);
}

}  // namespace
