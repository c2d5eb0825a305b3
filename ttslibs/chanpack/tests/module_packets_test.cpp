// Packets that stay between the channel and its modules: engine control,
// information, synthesis frames and tree packets; the module data block base.
#include <functional>
#include <new>
#include <sstream>
#include <stdexcept>
#include <vector>

#include "chanpack/dotr_frames_packet.h"
#include "chanpack/engine_control_packet.h"
#include "chanpack/information_packet.h"
#include "chanpack/module_contract.h"
#include "chanpack/speech_tree_packet.h"
#include "chanpack/tree_module.h"
#include "common/phonemes/phoneme_inventory.h"
#include "common/tree/tree_print.h"
#include "common/tree/tts_tree.h"
#include "cppbase/exception.h"
#include "package_test_support.h"

namespace {

// A tree is marked valid once it has a phoneme inventory; an empty one will do.
std::unique_ptr<aTTSTree> ValidTree() {
  aPhonemeDefinitionFileResult result;
  result.language = "test";
  return std::make_unique<aTTSTree>(16, new aPhonemeInventory(aString("test.phondef"), result), maleVoice);
}

// The type of the fifth argument picks the constructor: 1.5f fills the real value and 22050u the
// unsigned one. The value not given must read as zero, so that a reader of the packet never sees a
// leftover number.
TEST(EngineControlPacketTest, ConstructorsSetOneValueAndTheDefaultMaleVoice) {
  aMessageList messages(true);
  const anEngineControlPacket real(1, 2, 3, ECC_SetVolume, 1.5f, &messages);
  EXPECT_EQ(real.realValue(), 1.5f);
  EXPECT_EQ(real.unsignedValue(), 0u);
  EXPECT_EQ(real.voice(), DefaultVoice(maleVoice));
  const anEngineControlPacket word(1, 2, 3, ECC_SetSamplingRate, 22050u, &messages);
  EXPECT_EQ(word.unsignedValue(), 22050u);
  EXPECT_EQ(word.realValue(), 0.0f);
  EXPECT_EQ(word.messageList(), &messages);

  std::ostringstream out;
  real.print(out);
  // Searching backwards from position 0 can match only at the start, so this is a test for a
  // prefix.
  EXPECT_EQ(out.str().rfind("TTS Engine Control Packet: Packet Type: 17 Channel ID: 1 Module ID: 2 Packet ID: 3", 0),
            0u);
  // The expected text shows 1 for the stored 1.5: the print carries no fraction, though
  // realValue() does.
  EXPECT_NE(out.str().find(" Command: ECC_SetVolume Real Value: 1 Unsigned Value:  0 Voice:  "), std::string::npos);
}

TEST(EngineControlPacketTest, CommandNames) {
  EXPECT_EQ(EngineControlCommandImage(ECC_InvalidCommand), "ECC_InvalidCommand");
  EXPECT_EQ(EngineControlCommandImage(ECC_GetReferenceFrequency), "ECC_GetReferenceFrequency");
  EXPECT_EQ(EngineControlCommandImage(ECC_SetVolume), "ECC_SetVolume");
  // A number without a name is shown inside the image, so an unknown command can still be
  // identified in a log.
  EXPECT_EQ(EngineControlCommandImage(21), "??? anEngineControlCommand = 21 ???");
}

TEST(ModulePacketsTest, PacketsThatStayInsideRefuseToBePackaged) {
  aMessageList messages(true);
  const anEngineControlPacket control(1, 0, 1, ECC_ClearTree, &messages);
  const anInformationPacket information;
  const aDotRFramesPacket frames(1, 0, 1, &messages, 64);
  // Each call runs in its own lambda, so one refusal does not stop the next. The number tells
  // which class refused, and the kind, checked at the end, is the same for all three.
  const aRaisedMessage refusals[] = {RaisedMessageOf([&] { control.package(); }),
                                     RaisedMessageOf([&] { information.package(); }),
                                     RaisedMessageOf([&] { frames.package(); })};
  EXPECT_EQ(refusals[0].number, 56004);
  EXPECT_EQ(refusals[0].text,
            "anEngineControlPacket :: package should not be called since packets of type anEngineControlPacket are "
            "not to be sent out");
  EXPECT_EQ(refusals[1].number, 56007);
  EXPECT_EQ(refusals[1].text,
            "anInformationPacket :: package should not be called since packets of typeanInformationPacket are not to "
            "be sent out");
  EXPECT_EQ(refusals[2].number, 56003);
  EXPECT_EQ(refusals[2].text,
            "aDotRFramesPacket :: package should not be called since packets of typeaDotRFramesPacket are not to be "
            "sent");
  for (const auto& refusal : refusals) EXPECT_EQ(refusal.kind, unsupportedOperationError);
}

TEST(ModulePacketsTest, InformationPacketOfItsOwnPrintsMessagesAsTheyArrive) {
  // With no list passed in, the packet supplies one of its own. It does not collect, so messages
  // are printed as they come, at a line width of 80.
  const anInformationPacket information;
  ASSERT_NE(information.messageList(), nullptr);
  EXPECT_FALSE(information.messageList()->isCollecting());
  EXPECT_EQ(information.messageList()->lineWidth(), 80);
  EXPECT_EQ(information.getChannelId(), 0);

  aMessageList messages(true);
  // One message of usage severity is enough to turn the printed status into helpStatus while the
  // exception stays noException. The packet reads both from the list it was given.
  messages.addMessage(aMessage(46801, usageSeverity, "usage", TTS_HERE));
  const anInformationPacket given(2, 3, 4, &messages);
  std::ostringstream out;
  given.print(out);
  EXPECT_EQ(out.str(),
            "Information Packet: Packet Type: 18 Channel ID: 2 Module ID: 3 Packet ID: 4 status: helpStatus "
            "exception: noException message count: 1");
}

TEST(ModulePacketsTest, FramesPacketHoldsItsStream) {
  aMessageList messages(true);
  aDotRFramesPacket frames(1, 0, 1, &messages, 64);
  // The 64 given to the constructor does not count as content: the size is 0 until something is
  // written, and then follows the bytes written.
  EXPECT_EQ(frames.streamSize(), 0u);
  frames.stream().write("frame", 5);
  EXPECT_EQ(frames.streamSize(), 5u);
  // The length is passed because the stream data is raw bytes with no promise of a closing zero.
  EXPECT_EQ(std::string(reinterpret_cast<const char*>(frames.streamData()), 5), "frame");
}

TEST(SpeechTreePacketTest, RefusesANullTreeBeforeLookingAtTheMessageList) {
  // The message list is null in all three refusals, so the number raised proves the order of the
  // checks: null tree first, then an invalid tree, then the null list. Swapping the checks in the
  // constructor would change the numbers seen here.
  const aRaisedMessage noTree = RaisedMessageOf([] { aChannelSpeechTreePacket(1, 0, 1, nullptr, nullptr); });
  EXPECT_EQ(noTree.number, 25201);
  EXPECT_EQ(noTree.kind, NULLError);
  EXPECT_EQ(noTree.text, "[packtts.constructor]  Tree is NULL.");

  // A tree with no phoneme inventory is a real object but not a valid one, which separates this
  // case from the null one.
  aTTSTree unmarked(16, nullptr, maleVoice);
  ASSERT_FALSE(unmarked.isValid());
  const aRaisedMessage invalid = RaisedMessageOf([&] { aChannelSpeechTreePacket(1, 0, 1, &unmarked, nullptr); });
  EXPECT_EQ(invalid.number, 25202);
  EXPECT_EQ(invalid.kind, valueError);
  EXPECT_EQ(invalid.text, "[packtts.constructor]  Tree does not point to a valid TTS tree object.");

  const std::unique_ptr<aTTSTree> tree = ValidTree();
  const aRaisedMessage noMessages = RaisedMessageOf([&] { aChannelSpeechTreePacket(1, 0, 1, tree.get(), nullptr); });
  EXPECT_EQ(noMessages.number, 25203);
  EXPECT_EQ(noMessages.kind, NULLError);
  EXPECT_EQ(noMessages.text, "[packtts.constructor]  Messages is NULL.");
}

TEST(SpeechTreePacketTest, PackageCarriesTheTwoWordsAndNoData) {
  aMessageList messages(true);
  const std::unique_ptr<aTTSTree> tree = ValidTree();
  ASSERT_TRUE(tree->isValid());
  aChannelSpeechTreePacket packet(1, 0, 40, tree.get(), &messages);
  EXPECT_EQ(packet.tree(), tree.get());
  // The pending flag is set to show that it stays on this side: the bytes expected below hold only
  // the reference, the two words and zeros.
  packet.setTextPending(true);
  EXPECT_TRUE(packet.textPending());
  packet.setReferenceId(39);
  packet.setFirstWord(120);
  packet.setSecondWord(7);
  // The package is a 12-byte header and a 32-byte body. Header fields run magic, channel 1, module
  // 0, packet id 40, type 16, each low byte first. Reference 39 takes two bytes and the result the
  // next two, then the words 120 and 7 take four each. The tree itself is not sent.
  EXPECT_EQ(WrittenBytes(packet.package()),
            (aByteVector{1, 1, 0, 0x56, 1, 0, 0, 0, 40, 0, 16, 0,  // header
                         39, 0, 0, 0, 120, 0, 0, 0, 7, 0, 0, 0,      // reference, result, words
                         0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}));
}

TEST(SpeechTreePacketTest, PrintsTheTreeOrSaysItIsEmpty) {
  aMessageList messages(true);
  const std::unique_ptr<aTTSTree> tree = ValidTree();
  aChannelSpeechTreePacket packet(1, 0, 40, tree.get(), &messages);
  std::ostringstream out;
  packet.print(out);
  const std::string printed = out.str();
  EXPECT_EQ(printed.rfind("TTS Tree Packet:\nPacket Type: 16 Channel ID: 1 Module ID: 0 Packet ID: 40", 0), 0u);
  const std::size_t heading = printed.find("The TTS Tree Structure:-----------------------\n");
  ASSERT_NE(heading, std::string::npos);
  // The tree is printed again on its own with the same range of node kinds, so the test compares
  // the two outputs and does not depend on how a tree is laid out. The 47 below is the length of
  // the heading with its line end, and must change with it.
  std::ostringstream treeAlone;
  tree->print(treeAlone, aTreeNodeKindSet(textNode, phonemeInventoryNode), "");
  EXPECT_EQ(printed.substr(heading + 47), treeAlone.str() + "\n\n");
}

TEST(ModuleContractTest, DataBlockStartsEmptyAndKeepsWhatItIsGiven) {
  aTTSModuleDataBlock block;
  EXPECT_TRUE(block.getInputFileName().isEmpty());
  EXPECT_TRUE(block.getOutputFileName().isEmpty());
  EXPECT_TRUE(block.getXMLOutputFileName().isEmpty());
  EXPECT_EQ(block.getStatusFlag(), 0);
  block.setInputFileName(aString("in.ttt"));
  block.setXMLOutputFileName(aString("out.xml"));
  block.setStatusFlag(1);
  EXPECT_STREQ(block.getInputFileName().text(), "in.ttt");
  EXPECT_STREQ(block.getXMLOutputFileName().text(), "out.xml");
  EXPECT_EQ(block.getStatusFlag(), 1);

  // The constructor taking three entries must leave the fourth null, so that a caller can test
  // whether a module supplies it.
  const aModuleFunctionSet entries(nullptr, nullptr, nullptr);
  EXPECT_EQ(entries.fourthEntry, nullptr);
}

// What a module's catch-all reports for each kind of exception: its own
// message always, memory named where memory ran out.
TEST(ReportModuleFailureTest, TheModulesWordAndMemoryNamedWhereItRanOut) {
  const aTreeModuleMessage unexpected = {10064, "m: caught an unexpected exception."};
  // The numbers are listed in the order they must arrive. Running out of memory adds 25205 after
  // the module's own 10064, other foreign exceptions give 10064 alone, and an anException
  // contributes its own message, 15001, with no 10064.
  const struct {
    const char *what;
    std::function<void()> fails;
    std::vector<uint16_t> numbers;
  } cases[] = {
      {"bad_alloc", [] { throw std::bad_alloc(); }, {10064, 25205}},
      {"runtime_error", [] { throw std::runtime_error("x"); }, {10064}},
      {"int", [] { throw 1; }, {10064}},
      {"anException", [] { anException(valueError, aMessage(15001, errorSeverity, "own", TTS_HERE)).raise(); }, {15001}},
  };
  for (const auto &c : cases) {
    aMessageList messages(true);
    try {
      c.fails();
    } catch (...) {
      // The reporter is not handed the exception, so it has to be called while the handler is
      // still active, where the current exception can be examined.
      ReportModuleFailure(messages, "m.cpp", unexpected);
    }
    std::vector<uint16_t> numbers;
    // The messages form a linked list. Copying their numbers into a vector lets one comparison
    // check count, order and values together.
    for (const aMessage *m = messages.firstMessage(); m != nullptr; m = m->next())
      numbers.push_back(m->messageNumber());
    EXPECT_EQ(numbers, c.numbers) << c.what;
  }
}

}  // namespace
