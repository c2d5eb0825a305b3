/*
 * Checks the cataie module from outside: option parsing and setup, the control entry, and the run
 * that turns a speech tree into a packet of frames. A first fixture writes an inventory into a
 * fresh folder and passes options in as a command line would. A second builds a tree of one vowel
 * tied to a unit of that inventory, so the frames and their words can be predicted. Messages
 * gather in a shared list, which the cases search by number or count to show that nothing was
 * reported.
 */
#include "cataie/cataie_module.h"

#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "chanpack/dotr_frames_packet.h"
#include "chanpack/engine_control_packet.h"
#include "chanpack/information_packet.h"
#include "chanpack/speech_tree_packet.h"
#include "cppbase/message_list.h"
#include "inventory_files.h"
#include "treefile/tree_file_fixture.h"

namespace {

const aMessage* Find(const aMessageList& list, uint16_t number) {
  for (const aMessage* m = list.firstMessage(); m != nullptr; m = m->next())
    if (m->messageNumber() == number) return m;
  return nullptr;
}

class CatAIEModuleTest : public ::testing::Test {
 protected:
  CatAIEModuleTest() {
    folder = FreshTestFolder();
    // The m at index 9 is the gender letter of the file name, and it gives a male voice.
    inventory = folder + "/inv012345m.inv";
    aTestFileWriter w = InventoryHeader(11025, "01.00");
    unit = VoicedThenUnvoicedUnit(w);
    w.save(inventory);
  }
  // Returns null when setup refuses the options. words is taken by value because the argument
  // vector points into its strings, which have to stay in place until the call is over; the
  // closing null follows argv custom and is left out of the count.
  std::unique_ptr<aCatAIEDataBlock> setup(std::vector<std::string> words) {
    words.insert(words.begin(), "cataie");
    std::vector<char*> vector;
    for (std::string& word : words) vector.push_back(word.data());
    vector.push_back(nullptr);
    anInformationPacket information(0, 0, 0, &messages);
    anInformationPacket* pointer = &information;
    aModuleParameterBlock* block = CatAIESetup(static_cast<int32_t>(words.size()), vector.data(), &pointer);
    auto* cataie = dynamic_cast<aCatAIEDataBlock*>(block);
    // A block of another type would also cast to null, so it is reported apart from a plain
    // refusal.
    if (block != nullptr && cataie == nullptr) ADD_FAILURE() << "not a cataie block";
    return std::unique_ptr<aCatAIEDataBlock>(cataie);
  }

  aMessageList messages;
  std::string folder, inventory;
  uint32_t unit = 0;
};

TEST_F(CatAIEModuleTest, BookmarkOptionsMakeTheMask) {
  struct Case { std::vector<std::string> options; uint32_t mask; };
  // Bit 0 is set by default and -nobmusn clears it. The first case is thus 1, two added options
  // give 0x1800 + 1 = 0x1801, and three options without bit 0 give 0x100000 + 0x20 + 0x2 =
  // 0x100022.
  const Case cases[] = {
      {{}, 1},
      {{"-bmace", "-bmacs"}, 0x1801},
      {{"-nobmusn"}, 0},
      {{"-nobmusn", "-bmphs", "-bmpae", "-bmust"}, 0x100022},
      {{"-bmusp", "-bmwws", "-bmmie"}, 0x10205},
  };
  for (const Case& c : cases) {
    std::vector<std::string> words{"-i", inventory};
    words.insert(words.end(), c.options.begin(), c.options.end());
    auto block = setup(words);
    ASSERT_NE(block, nullptr);
    EXPECT_EQ(block->bookmarkMask(), c.mask);
  }
}

TEST_F(CatAIEModuleTest, OtherOptionsReachTheBlock) {
  // The plain block fixes the defaults, so the second one shows real changes made by its options.
  auto plain = setup({"-i", inventory});
  ASSERT_NE(plain, nullptr);
  EXPECT_EQ(plain->streamVersion(), 2);
  EXPECT_TRUE(plain->hostByteOrder());
  EXPECT_FALSE(plain->treeDump());
  EXPECT_NE(plain->inventory().inventory(), nullptr);
  auto block = setup({"-i", inventory, "-v1", "-r", "-dtc", "-dc", "-dsc", "-o", folder + "/out.r", "-xmloutput",
                      folder + "/out.xml"});
  ASSERT_NE(block, nullptr);
  EXPECT_EQ(block->streamVersion(), 1);
  EXPECT_FALSE(block->hostByteOrder()) << "-r selects -reverse";
  EXPECT_TRUE(block->treeDump());
  EXPECT_EQ(std::string(block->getOutputFileName().text()), folder + "/out.r");
  EXPECT_EQ(std::string(block->getXMLOutputFileName().text()), folder + "/out.xml");
}

// Setup gives null in all four cases. The first three leave a message with a number of its own in
// the shared list; the last is told apart by an unchanged count.
TEST_F(CatAIEModuleTest, SetupFailures) {
  EXPECT_EQ(setup({"-dtc"}), nullptr);
  const aMessage* noInventory = Find(messages, 31003);
  ASSERT_NE(noInventory, nullptr);
  EXPECT_EQ(noInventory->severity(), errorSeverity);
  EXPECT_EQ(noInventory->messageText(), "*** Command Line Error:  No inventory file specified");

  EXPECT_EQ(setup({"-i", inventory, "-file", folder + "/missing.tree"}), nullptr);
  const aMessage* noFile = Find(messages, 31002);
  ASSERT_NE(noFile, nullptr);
  EXPECT_EQ(noFile->messageText(), "*** Command Line Error:  specified input file not found");

  EXPECT_EQ(setup({"-i", inventory, "-help"}), nullptr);
  const aMessage* usage = Find(messages, 31005);
  ASSERT_NE(usage, nullptr);
  EXPECT_EQ(usage->severity(), usageSeverity);
  EXPECT_EQ(usage->messageText(),
            "Usage: cataie [-c \"CodeBookFile\"] [-dc] [-dsc] [-dtc] -file \"TreeFile\" [-help] -i \"InventoryFile\" "
            "[-o \".r file\"] [-r][-v1]");

  const uint32_t before = messages.messageCount();
  EXPECT_EQ(setup({"-i", folder + "/none.inv"}), nullptr);
  EXPECT_EQ(messages.messageCount(), before) << "a failed binding says nothing";
}

// A command that is carried out returns the packet it was given, and a refused one returns null
// with a message in the packet's list.
TEST_F(CatAIEModuleTest, ControlEntry) {
  auto plain = setup({"-i", inventory});
  ASSERT_NE(plain, nullptr);
  anEngineControlPacket get(0, 0, 0, ECC_GetBookmarkMask, &messages);
  EXPECT_EQ(CatAIEControl(plain.get(), &get), &get);
  EXPECT_EQ(get.unsignedValue(), 1u) << "user numbers by default";

  auto block = setup({"-i", inventory, "-bmace", "-bmacs"});
  ASSERT_NE(block, nullptr);
  EXPECT_EQ(CatAIEControl(block.get(), &get), &get);
  EXPECT_EQ(get.unsignedValue(), 0x1801u);

  // 0x1FFFFF has the low 21 bits set, and no message follows; 0x200000 is the next bit up and lies
  // outside.
  anEngineControlPacket set(0, 0, 0, ECC_SetBookmarkMask, uint32_t(0x1FFFFF), &messages);
  EXPECT_EQ(CatAIEControl(block.get(), &set), &set);
  EXPECT_EQ(block->bookmarkMask(), 0x1FFFFFu);
  EXPECT_EQ(messages.messageCount(), 0u) << "stored silently";

  set.setUnsignedValue(0x200000);
  // The out-of-range bit is dropped, not the command: 0x200000 & 0x1FFFFF is 0, and the packet
  // still comes back, with a warning. Inserts 1 and 3 show the value asked for and the full mask.
  EXPECT_EQ(CatAIEControl(block.get(), &set), &set);
  EXPECT_EQ(block->bookmarkMask(), 0u);
  const aMessage* warning = Find(messages, 31010);
  ASSERT_NE(warning, nullptr);
  EXPECT_EQ(warning->severity(), warningSeverity);
  EXPECT_EQ(warning->insertImage(1), "0x00200000");
  EXPECT_EQ(warning->insertImage(2), "0x00000000");
  EXPECT_EQ(warning->insertImage(3), "0x001fffff");
  EXPECT_EQ(warning->insertImage(4), "0x00000000");

  struct Case { uint32_t command; uint16_t number; std::string insert; };
  // Unknown numbers are reported as digits, known commands by name. The two inventory commands
  // have their own message, apart from that for the other known commands refused here.
  const Case refused[] = {
      {21, 31009, "21"},
      {0, 31009, "0"},
      {ECC_SetVolume, 31012, "ECC_SetVolume"},
      {ECC_ClearTextBuffer, 31012, "ECC_ClearTextBuffer"},
      {ECC_GetCatAIEInventory, 31011, "ECC_GetCatAIEInventory"},
      {ECC_SetCatAIEInventory, 31011, "ECC_SetCatAIEInventory"},
  };
  for (const Case& c : refused) {
    // A fresh list per case keeps an earlier refusal with the same number from satisfying the
    // search.
    aMessageList list;
    anEngineControlPacket packet(0, 0, 0, anEngineControlCommand(c.command), &list);
    EXPECT_EQ(CatAIEControl(block.get(), &packet), nullptr) << c.command;
    const aMessage* m = Find(list, c.number);
    ASSERT_NE(m, nullptr) << c.command;
    EXPECT_EQ(m->severity(), errorSeverity);
    EXPECT_EQ(m->insertImage(1), c.insert);
  }
  // The same command succeeded above, so the null data block alone causes the refusal.
  aMessageList list;
  anEngineControlPacket packet(0, 0, 0, ECC_GetBookmarkMask, &list);
  EXPECT_EQ(CatAIEControl(nullptr, &packet), nullptr);
  const aMessage* invalid = Find(list, 31008);
  ASSERT_NE(invalid, nullptr);
  EXPECT_EQ(invalid->messageText(), "CatAIEControl: invalid data block");
}

}  // namespace

namespace {

// One frame of a stream: its words and where it starts.
struct aStreamFrame {
  std::size_t offset;
  std::vector<uint16_t> words;
};

// Cuts a stream into frames: the first is 46 bytes, the later ones Size
// bytes; no use-residual frames in these streams.
std::vector<aStreamFrame> Frames(const uint8_t* data, std::size_t size, std::size_t frameSize) {
  std::vector<aStreamFrame> frames;
  std::size_t offset = 0;
  while (offset < size) {
    // The first frame is 46 bytes in both versions, because the change to 52 takes effect after
    // it.
    const std::size_t length = frames.empty() ? 46 : frameSize;
    // A remainder too short for a frame fails the test and ends the loop, before the copy could
    // read past the data.
    if (offset + length > size) {
      ADD_FAILURE() << "a frame cut short at " << offset;
      break;
    }
    aStreamFrame frame{offset, std::vector<uint16_t>(length / 2)};
    std::memcpy(frame.words.data(), data + offset, length);
    frames.push_back(std::move(frame));
    offset += length;
  }
  return frames;
}

class CatAIEModuleEntryTest : public CatAIEModuleTest {
 protected:
  CatAIEModuleEntryTest() {
    aTreeBuilder build{*tree};
    aMinorPhrase* minor = build.minorPhrase({"a"});
    // 3000 is 30 Hz in hundredths; the frame test below expects it raised to 40 Hz, written as 400
    // in tenths.
    build.major->f0BufferField = {3000, 3000, 3000};
    build.major->amplitudeBufferField = {4096, 4096, 4096};
    // Without silences the vowel alone makes data frames. The end time of 1000 ms feeds the stream
    // capacity.
    minor->initialSilenceField.durationField = minor->finalSilenceField.durationField = 0;
    minor->finalSilenceField.endTimeField = 1000;
    vowel = minor->firstWordField->firstPhonemeField;
    vowel->durationField = 100;
    tree->appendAIESelectionItem(vowel, completedElement, 0, aReadActionSet(), anAIEDatum(0, 0, unit));
    packet = std::make_unique<aChannelSpeechTreePacket>(3, 4, 5, tree.get(), &messages);
  }
  // The module's result, owned by the test.
  std::unique_ptr<aDotRFramesPacket> run(aCatAIEDataBlock& block) {
    aPacket* result = CatAIEModule(&block, packet.get());
    if (result == nullptr) return nullptr;
    auto* frames = dynamic_cast<aDotRFramesPacket*>(result);
    EXPECT_NE(frames, nullptr);
    return std::unique_ptr<aDotRFramesPacket>(frames);
  }
  static std::string Contents(const std::string& path) {
    std::ifstream file(path, std::ios::binary);
    std::ostringstream text;
    text << file.rdbuf();
    return text.str();
  }

  // An inventory that a tree file can carry.
  std::unique_ptr<aTTSTree> tree = std::make_unique<aTTSTree>(100, MakeTreeFileInventory(), maleVoice);
  aPhoneme* vowel = nullptr;
  // Declared after tree, which it points to, so it is destroyed first.
  std::unique_ptr<aChannelSpeechTreePacket> packet;
};

TEST_F(CatAIEModuleEntryTest, TreeBecomesANewFramesPacketOfEitherVersion) {
  struct Case {
    std::vector<std::string> options;
    std::size_t frameSize;
    std::vector<uint16_t> startCommands;
  };
  // Commands 6 to 9 carry the male presets 50, 30, 60 and 5 times 163.84, rounded: 8192, 4915,
  // 9830 and 819. The closing 0 shows that no further command follows.
  const Case cases[] = {
      // Version 2: the start frame switches the stream to 52-byte frames.
      {{}, 52, {1, 2, 11025, 3, 14, 6, 8192, 7, 4915, 8, 9830, 9, 819, 11, 2, 0}},
      // Version 1: the start commands wait for the first data frame; no command 11.
      {{"-v1"}, 46, {1, 2, 11025, 3, 14, 6, 8192, 7, 4915, 8, 9830, 9, 819, 0}},
  };
  for (const Case& c : cases) {
    std::vector<std::string> words{"-i", inventory};
    words.insert(words.end(), c.options.begin(), c.options.end());
    auto block = setup(words);
    ASSERT_NE(block, nullptr);
    std::unique_ptr<aDotRFramesPacket> frames = run(*block);
    ASSERT_NE(frames, nullptr) << c.frameSize;
    EXPECT_EQ(frames->getType(), 14);
    EXPECT_EQ(frames->getChannelId(), packet->getChannelId());
    EXPECT_EQ(frames->getModuleId(), packet->getModuleId());
    EXPECT_EQ(frames->getPacketId(), packet->getPacketId());
    EXPECT_EQ(frames->messageList(), &messages);
    EXPECT_FALSE(tree->hasMessageHandler()) << "the handler was only lent";

    const std::vector<aStreamFrame> stream = Frames(frames->streamData(), frames->streamSize(), c.frameSize);
    ASSERT_EQ(stream.size(), 4u) << "start commands, two data frames, the closing command frame";
    const std::vector<uint16_t>& start = stream[0].words;
    // The first two words, marker and type, are skipped to reach the commands.
    EXPECT_EQ(std::vector<uint16_t>(start.begin() + 2, start.begin() + 2 + std::ptrdiff_t(c.startCommands.size())),
              c.startCommands);
    // Word 1 is the frame type, 2 the pitch and 3 the phoneme; the unit gives a voiced frame and
    // then an unvoiced one.
    EXPECT_EQ(stream[1].words[1], 3);
    EXPECT_EQ(stream[1].words[2], 400) << "F0 30 Hz raised to 40 Hz";
    EXPECT_EQ(stream[1].words[3], 'a');
    EXPECT_EQ(stream[2].words[1], 1);
    EXPECT_EQ(stream[2].words[2], 2000);
    EXPECT_EQ(stream[3].words[1], 0x8000);
    EXPECT_EQ(stream[3].words[2], 0) << "nothing left to say";
  }
  EXPECT_EQ(messages.messageCount(), 0u);
}

TEST_F(CatAIEModuleEntryTest, ReverseExchangesEveryWord) {
  auto block = setup({"-i", inventory, "-r"});
  ASSERT_NE(block, nullptr);
  std::unique_ptr<aDotRFramesPacket> frames = run(*block);
  ASSERT_NE(frames, nullptr);
  ASSERT_GE(frames->streamSize(), 46u);
  // The marker's bytes are taken as this host stores them and expected the other way round, so the
  // test holds on hosts of either byte order.
  const uint16_t marker = 0x8000;
  uint8_t host[2];
  std::memcpy(host, &marker, 2);
  EXPECT_EQ(frames->streamData()[0], host[1]);
  EXPECT_EQ(frames->streamData()[1], host[0]);
}

TEST_F(CatAIEModuleEntryTest, StreamCapacityFollowsTheEndTimes) {
  auto block = setup({"-i", inventory});
  ASSERT_NE(block, nullptr);
  std::unique_ptr<aDotRFramesPacket> frames = run(*block);
  ASSERT_NE(frames, nullptr);
  EXPECT_EQ(frames->stream().buffer().capacity(), 16800u) << "16.8 bytes per millisecond of 1000 ms";

  // A tree's end times cannot ask for an absurd first allocation.
  static_cast<aMinorPhrase*>(tree->minorPhraseLevel().first())->finalSilenceField.endTimeField = 0xFFFFFFFF;
  // At 16.8 bytes per millisecond, 0xFFFFFFFF would ask for about 72 GB; the first allocation
  // stops at 2^24 bytes, or 16 MiB.
  frames = run(*block);
  ASSERT_NE(frames, nullptr);
  EXPECT_EQ(frames->stream().buffer().capacity(), std::size_t(1) << 24);
}

TEST_F(CatAIEModuleEntryTest, OutputFilesAreWrittenAndTruncated) {
  const std::string frameFile = folder + "/out.r", xmlFile = folder + "/out.xml";
  std::ofstream(xmlFile) << "stale text that must go";
  auto block = setup({"-i", inventory, "-o", frameFile, "-xmloutput", xmlFile});
  ASSERT_NE(block, nullptr);
  // Two runs are needed: the first must remove the stale text, and the second must replace the
  // first run's image instead of adding to it.
  for (int run = 0; run < 2; ++run) {
    // The loop counter hides the method run, hence this->.
    std::unique_ptr<aDotRFramesPacket> frames = this->run(*block);
    ASSERT_NE(frames, nullptr);
    EXPECT_EQ(Contents(frameFile),
              std::string(reinterpret_cast<const char*>(frames->streamData()), frames->streamSize()));
    const std::string xml = Contents(xmlFile);
    EXPECT_EQ(xml.rfind("<?xml", 0), 0u) << "the XML image alone, not appended";
    EXPECT_EQ(xml.find("stale"), std::string::npos);
    EXPECT_EQ(xml.find("<?xml", 1), std::string::npos) << "one image after run " << run;
  }
  EXPECT_EQ(messages.messageCount(), 0u);
}

TEST_F(CatAIEModuleEntryTest, UnwritableOutputFilesAreReportedAndTheFramesStillReturned) {
  const std::string missing = folder + "/no such folder";
  // Setup accepts paths in a folder that does not exist; the failure shows when the files are
  // written, and both are reported in one run.
  auto block = setup({"-i", inventory, "-o", missing + "/out.r", "-xmloutput", missing + "/out.xml"});
  ASSERT_NE(block, nullptr);
  std::unique_ptr<aDotRFramesPacket> frames = run(*block);
  ASSERT_NE(frames, nullptr);
  EXPECT_GT(frames->streamSize(), 0u);
  struct Case { uint16_t number; std::string text, insert; };
  const Case cases[] = {
      {31004, "cataie: The output file %(1) could not be written.", missing + "/out.r"},
      {31013, "cataie: The XML output file %(1) could not be written.", missing + "/out.xml"},
  };
  for (const Case& c : cases) {
    const aMessage* m = Find(messages, c.number);
    ASSERT_NE(m, nullptr) << c.number;
    EXPECT_EQ(m->severity(), errorSeverity);
    EXPECT_EQ(m->messageText(), c.text);
    EXPECT_EQ(m->insertImage(1), c.insert);
  }
}

TEST_F(CatAIEModuleEntryTest, TreeFileReplacesThePacketsTree) {
  const std::string treeFile = folder + "/in.tree";
  tree->write(aString(treeFile.c_str()), false);
  std::unique_ptr<aTTSTree> other = MakeTree();
  // This tree holds the vowel i and the file's tree holds a, so the phoneme word tells which tree
  // was used.
  aTreeBuilder{*other}.minorPhrase({"i"});
  aChannelSpeechTreePacket otherPacket(3, 4, 6, other.get(), &messages);
  auto block = setup({"-i", inventory, "-file", treeFile});
  ASSERT_NE(block, nullptr);
  aPacket* result = CatAIEModule(block.get(), &otherPacket);
  ASSERT_NE(result, nullptr);
  // Takes ownership at once, so a failing assertion below does not leak the packet.
  std::unique_ptr<aPacket> owned(result);
  ASSERT_NE(block->storedTree(), nullptr);
  EXPECT_EQ(otherPacket.tree(), block->storedTree().get()) << "later modules see the file's tree";
  EXPECT_FALSE(block->storedTree()->hasMessageHandler());
  auto* frames = dynamic_cast<aDotRFramesPacket*>(result);
  ASSERT_NE(frames, nullptr);
  const std::vector<aStreamFrame> stream = Frames(frames->streamData(), frames->streamSize(), 52);
  ASSERT_EQ(stream.size(), 4u) << "the file's vowel, not the packet's";
  EXPECT_EQ(stream[1].words[3], 'a');
  EXPECT_EQ(messages.messageCount(), 0u);
}

TEST_F(CatAIEModuleEntryTest, FailuresGiveNull) {
  // An unreadable tree file: the reader's own message; the packet keeps its tree.
  const std::string treeFile = folder + "/bad.tree";
  std::ofstream(treeFile, std::ios::binary) << "not a tree file at all";
  auto reading = setup({"-i", inventory, "-file", treeFile});
  ASSERT_NE(reading, nullptr);
  EXPECT_EQ(CatAIEModule(reading.get(), packet.get()), nullptr);
  // A failed read must leave packet and block as they were, so the caller's tree can still be
  // used.
  EXPECT_EQ(packet->tree(), tree.get());
  EXPECT_EQ(reading->storedTree(), nullptr);
  EXPECT_GT(messages.messageCount(), 0u);

  // A failure of no known kind is 31007.
  auto block = setup({"-i", inventory});
  ASSERT_NE(block, nullptr);
  // Set directly on the block, to make the run itself fail after setup has succeeded.
  block->setStreamVersion(3);
  // The reader's messages are in the shared list already; a new one holds what this run reports.
  aMessageList list;
  packet->setMessageList(&list);
  EXPECT_EQ(CatAIEModule(block.get(), packet.get()), nullptr);
  const aMessage* unexpected = Find(list, 31007);
  ASSERT_NE(unexpected, nullptr);
  EXPECT_EQ(unexpected->severity(), fatalErrorSeverity);
  EXPECT_EQ(unexpected->messageText(), "cataie: The CatAIEModule program caught an unexpected exception.");
  // The lent handler must come off the tree on the failure path too.
  EXPECT_FALSE(tree->hasMessageHandler());

  // No tree: 31006; another packet type: null without a word.
  block->setStreamVersion(2);
  packet->setTree(nullptr);
  EXPECT_EQ(CatAIEModule(block.get(), packet.get()), nullptr);
  const aMessage* noTree = Find(list, 31006);
  ASSERT_NE(noTree, nullptr);
  EXPECT_EQ(noTree->severity(), fatalErrorSeverity);
  EXPECT_EQ(noTree->messageText(), "cataie: There is no TTSTree to process.");
  const uint32_t before = list.messageCount();
  // A wrong packet type, then a null packet; both are silent, which the unchanged count proves.
  aDotRFramesPacket frames(3, 4, 5, &list, 0);
  EXPECT_EQ(CatAIEModule(block.get(), &frames), nullptr);
  EXPECT_EQ(CatAIEModule(block.get(), nullptr), nullptr);
  EXPECT_EQ(list.messageCount(), before);
}

TEST_F(CatAIEModuleEntryTest, TreeDumpGoesToTheErrorStream) {
  auto block = setup({"-i", inventory, "-dtc"});
  ASSERT_NE(block, nullptr);
  ::testing::internal::CaptureStderr();
  std::unique_ptr<aDotRFramesPacket> frames = run(*block);
  // Capture ends before the assertions, so a failure cannot leave the error stream captured.
  const std::string dump = ::testing::internal::GetCapturedStderr();
  ASSERT_NE(frames, nullptr);
  EXPECT_NE(dump.find("Major phrase node"), std::string::npos);
  EXPECT_NE(dump.find("Phoneme"), std::string::npos);
}

}  // namespace
