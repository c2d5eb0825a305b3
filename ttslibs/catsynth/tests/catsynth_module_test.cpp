// The module's entries: setup arguments and checks, the module run on
// tree packets, and the control commands.

#include "catsynth/catsynth_module.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "catsynth_fixture.h"
#include "chanpack/channel_text_packet.h"
#include "chanpack/engine_control_packet.h"
#include "chanpack/information_packet.h"
#include "chanpack/speech_tree_packet.h"

namespace {

// Lists the message numbers in list order, so one comparison checks which messages were posted,
// how many and in what order. An empty list gives an empty vector.
std::vector<uint16_t> Numbers(const aMessageList& list) {
  std::vector<uint16_t> numbers;
  for (const aMessage* m = list.firstMessage(); m != nullptr; m = m->next()) numbers.push_back(m->messageNumber());
  return numbers;
}

// Runs CatSynthSetup on a made-up command line and keeps both results: the messages it posted and
// the block it returned, which is null when setup fails.
struct aSetupRun {
  aSetupRun(const aCatSynthInventory& inventory, std::vector<std::string> words, bool withInventory = true) {
    // Both insertions go to the front, so the line reads catsynth, -i, the path, then the test's
    // own words. They must be finished before the pointers are taken below, since inserting moves
    // the strings.
    if (withInventory) words.insert(words.begin(), {"-i", inventory.path});
    words.insert(words.begin(), "catsynth");
    std::vector<char*> vector;
    // The pointers refer to the strings in the words parameter, which live until the constructor
    // returns.
    for (std::string& word : words) vector.push_back(word.data());
    // The count given to setup is that of the words alone; the two null entries lie beyond it.
    vector.push_back(nullptr);
    vector.push_back(nullptr);
    anInformationPacket information(0, 0, 0, &messages);
    anInformationPacket* pointer = &information;
    aModuleParameterBlock* made = CatSynthSetup(static_cast<int32_t>(words.size()), vector.data(), &pointer);
    // The cast gives null both for a failed setup and for a block of another type. The next line
    // tells them apart, so that a wrong type does not pass as an expected failure.
    block.reset(dynamic_cast<aCatSynthDataBlock*>(made));
    if (made != nullptr && block == nullptr) ADD_FAILURE() << "not a catsynth block";
  }
  std::vector<uint16_t> numbers() const { return Numbers(messages); }

  // Declared before the block and therefore destroyed after it.
  aMessageList messages{true};
  std::unique_ptr<aCatSynthDataBlock> block;
};

class CatSynthModuleTest : public ::testing::Test {
 protected:
  // GoogleTest builds a new fixture for each test, so each one gets its own inventory file in a
  // folder made for it, and files written there do not meet those of other tests.
  aCatSynthInventory inventory;
};

TEST_F(CatSynthModuleTest, SetupChecksAndTheirMessages) {
  struct Case {
    std::vector<std::string> words;
    bool withInventory;
    std::vector<uint16_t> numbers;
  };
  // Each row gives the extra words, whether -i is put in front, and the exact message numbers
  // expected. The last row passes its own -i with an unreadable path, so it must switch off the
  // standard one.
  const Case cases[] = {
      {{}, true, {}},
      {{}, false, {32104}},
      {{"-endianbig", "-endianlittle"}, true, {32102}},
      {{"-endianlittle"}, true, {}},
      {{"-gain", "-5.5", "-aspirampl", "1e30", "-gdamping", "-1e30", "-interval", "3", "-dtree"}, true, {}},
      {{"-file", "/nonexistent/tree.bin"}, true, {32103}},
      {{"-audioformat", "34614033"}, true, {32106}},      // 0x02102B11: encoding 0
      {{"-audioformat", "420489985"}, true, {32106}},     // 0x19102B11: 9 bytes a sample
      {{"-audioformat", "306195217"}, true, {32106}},     // 0x12402B11: third field 4
      {{"-audioformat", "303038464"}, true, {32106}},     // 0x12100000: no sampling rate
      {{"-audioformat", "303046470"}, true, {}},          // 0x12101F46: any other rate
      {{"-i", "/nonexistent/inv012345m.inv"}, false, {32116}},
  };
  for (const Case& c : cases) {
    aSetupRun run(inventory, c.words, c.withInventory);
    EXPECT_EQ(run.numbers(), c.numbers) << ::testing::PrintToString(c.words);
    // In these cases a message and a missing block go together: a row that expects no number must
    // yield a block, and a row that expects one must not.
    EXPECT_EQ(run.block == nullptr, !c.numbers.empty()) << ::testing::PrintToString(c.words);
  }
  // The run is repeated outside the table to look into the message itself. The format is quoted in
  // decimal, just as it was typed.
  aSetupRun format(inventory, {"-audioformat", "34614033"});
  ASSERT_NE(format.messages.firstMessage(), nullptr);
  EXPECT_EQ(format.messages.firstMessage()->insertImage(1), "34614033");
  EXPECT_EQ(format.messages.firstMessage()->severity(), errorSeverity);
}

TEST_F(CatSynthModuleTest, ArgumentErrorsFailTheSetup) {
  // The values lie just outside what is accepted elsewhere: -nowsfrm takes 2 and -fftimes takes
  // 10. The keyword -output is refused although -o is accepted.
  const std::vector<std::vector<std::string>> cases = {
      {"-nowsfrm", "0"}, {"-nowsfrm", "1"}, {"-fftimes", "11"}, {"-fffreq0", "0"}, {"-output", "x"}};
  for (const auto& words : cases) {
    aSetupRun run(inventory, words);
    EXPECT_EQ(run.block, nullptr) << words[0];
    EXPECT_FALSE(run.numbers().empty()) << words[0];
  }
  // Two is the smallest ring size the argument takes, one slot for a frame and one for its
  // successor.
  aSetupRun ring(inventory, {"-nowsfrm", "2"});
  ASSERT_NE(ring.block, nullptr);
  EXPECT_EQ(ring.block->synthesizer().ring().count(), 2u);
}

TEST_F(CatSynthModuleTest, EveryKeywordIsAccepted) {
  // Each entry is set up in a run of its own, so keywords that exclude each other, such as the two
  // -endian ones, can stand in the same list. The -file entry names the inventory, which is no
  // tree, and setup still posts nothing about it.
  std::vector<std::vector<std::string>> uses = {
      {"-aspirampl", "1.5"}, {"-audioformat", "303041297"}, {"-code", ""},  {"-debug", "1"},
      {"-dtree"},            {"-endianbig"},                {"-endianlittle"}, {"-fftimes", "10"},
      {"-gain", "2"},        {"-gdamping", "3"},            {"-hfff"},         {"-interval", "65534"},
      {"-nobmusn"},          {"-nowsfrm", "65535"},         {"-openquot", "4"}, {"-residampl", "5"},
      {"-spectilt", "6"},    {"-voiceampl", "7"},           {"-o", inventory.folder + "/o.raw"},
      {"-xmloutput", inventory.folder + "/o.xml"},          {"-file", inventory.path}};
  for (const char* flag : {"-bmace", "-bmacs", "-bmine", "-bmins", "-bmmae", "-bmmas", "-bmmie", "-bmmis", "-bmpae",
                           "-bmpas", "-bmphe", "-bmphs", "-bmsse", "-bmsss", "-bmusn", "-bmusp", "-bmust", "-bmwwe",
                           "-bmwws"})
    uses.push_back({flag});
  for (int i = 0; i < 10; ++i) {
    uses.push_back({"-fffreq" + std::to_string(i), "65534"});
    uses.push_back({"-ffinbw" + std::to_string(i), "1"});
  }
  // 21 entries in the list, 19 bookmark flags and 2 x 10 numbered formant keywords make 60; the
  // two named in the message bring it to 62. A new keyword must be added above and counted here.
  EXPECT_EQ(uses.size() + 2, 62u) << "with -i and -help";
  for (const auto& use : uses) {
    aSetupRun run(inventory, use);
    EXPECT_TRUE(run.numbers().empty()) << use[0] << ": " << ::testing::PrintToString(run.numbers());
  }
}

TEST_F(CatSynthModuleTest, HelpPostsTheUsage) {
  aSetupRun run(inventory, {"-help"});
  EXPECT_EQ(run.block, nullptr);
  // Asking for help ends the setup without a block, and the usage text is the only message.
  ASSERT_EQ(run.numbers(), std::vector<uint16_t>{32107});
  const std::string usage = run.messages.firstMessage()->messageText();
  // Only the two ends of the text are compared, 53 characters at the front and 41 at the back, the
  // latter including the trailing blank. Keywords added in between leave the test valid.
  EXPECT_EQ(usage.substr(0, 53), "Usage: catsynth [-aspirampl <float>] [-audioformat <m");
  EXPECT_EQ(usage.substr(usage.size() - 41), "[-spectilt <float>] [-voiceampl <float>] ");
}

TEST_F(CatSynthModuleTest, DebugFlagsAboveThreeFailWithTheImportMessage) {
  aSetupRun good(inventory, {"-debug", "3"});
  ASSERT_NE(good.block, nullptr);
  // The value is a set of flags: 3 has both low bits on, which includes the phoneme timing flag,
  // while 4 would need a third bit.
  EXPECT_TRUE(good.block->debugFlags().contains(catSynthPhonemeTimingDebug));
  aSetupRun bad(inventory, {"-debug", "4"});
  EXPECT_EQ(bad.block, nullptr);
  // This failure has a number far from the 321xx ones that the other setup checks post.
  EXPECT_EQ(bad.numbers(), std::vector<uint16_t>{16401});
}

TEST_F(CatSynthModuleTest, BookmarkFlagsMakeTheSet) {
  struct Case {
    std::vector<std::string> words;
    uint32_t word;
  };
  // Member n of the set is bit n of the word. User numbers, bit 1, are on by default, so -bmwws
  // and -bmwwe add bits 10 and 11 and give 0x400 + 0x800 + 0x2 = 0xC02. With -nobmusn the 0x2
  // disappears, as in the fourth row.
  const Case cases[] = {
      {{}, 0x2},
      {{"-nobmusn"}, 0},
      {{"-bmwws", "-bmwwe"}, 0xC02},
      {{"-nobmusn", "-bmust", "-bmusp", "-bmphs", "-bmphe", "-bmpas", "-bmpae"}, 0x3000CC},
      {{"-bmsss", "-bmsse", "-bmacs", "-bmace", "-bmins", "-bmine", "-bmmis", "-bmmie", "-bmmas", "-bmmae"},
       0xFF302},
  };
  for (const Case& c : cases) {
    aSetupRun run(inventory, c.words);
    ASSERT_NE(run.block, nullptr);
    EXPECT_EQ(run.block->bookmarks().word(), c.word) << ::testing::PrintToString(c.words);
  }
}

TEST_F(CatSynthModuleTest, FixedFormantsInOrder) {
  struct Case {
    std::vector<std::string> words;
    std::vector<std::pair<uint32_t, uint32_t>> formants;
  };
  // The two formants of -hfff come first, followed by as many at 1200 with bandwidth 2000 as
  // -fftimes asks for. The digit in -fffreq and -ffinbw counts those from 0, so in the last row
  // -ffinbw0 changes the first and -fffreq1 the second.
  const Case cases[] = {
      {{}, {}},
      {{"-hfff", "-fftimes", "1"}, {{233, 1900}, {3650, 1900}, {1200, 2000}}},
      {{"-fftimes", "3"}, {{1200, 2000}, {1200, 2000}, {1200, 2000}}},
      {{"-fftimes", "2", "-fffreq1", "500", "-ffinbw0", "90"}, {{1200, 90}, {500, 2000}}},
  };
  for (const Case& c : cases) {
    aSetupRun run(inventory, c.words);
    ASSERT_NE(run.block, nullptr);
    std::vector<std::pair<uint32_t, uint32_t>> formants;
    for (const aFixedFormant& f : run.block->fixedFormants().formants())
      formants.emplace_back(f.frequency, f.bandwidth);
    EXPECT_EQ(formants, c.formants) << ::testing::PrintToString(c.words);
  }
  // Computed for the sampling rate of the audio format.
  aSetupRun eight(inventory, {"-fftimes", "1", "-audioformat", "303046464"});  // 0x12101F40
  // The low 16 bits of the format word, 0x1F40, are the rate 8000. The expected coefficient is
  // computed for that rate, not for the 11025 of the inventory.
  aFixedFormant expected;
  expected.compute(1200, 2000, 8000.0f);
  ASSERT_EQ(eight.block->fixedFormants().formants().size(), 1u);
  EXPECT_FLOAT_EQ(eight.block->fixedFormants().formants()[0].c1, expected.c1);
}

// ---------------------------------------------------------------------------
// Control

struct aControlRun {
  // Sends one command to the block. The same packet carries the value in and the answer out, so
  // the answer is read after the call; a null result means that the command was refused.
  aControlRun(aModuleParameterBlock* block, uint32_t command, uint32_t value = 0) {
    anEngineControlPacket packet(1, 0, 0, static_cast<anEngineControlCommand>(command), value, &messages);
    answered = CatSynthControl(block, &packet) != nullptr;
    answer = packet.unsignedValue();
  }
  aMessageList messages{true};
  bool answered = false;
  uint32_t answer = 0;
};

TEST_F(CatSynthModuleTest, ControlCommandsOfOtherModulesAndUnknownCodes) {
  aSetupRun setup(inventory, {});
  ASSERT_NE(setup.block, nullptr);
  struct Case {
    uint32_t command;
    uint16_t number;
    std::string insert;
  };
  // Codes that are no known command give 32111 with the code as a decimal number. Known commands
  // that this module does not serve give 32114 or 32115 with the command's name, so a row moved
  // between those groups needs its number changed.
  const Case cases[] = {
      {0, 32111, "0"},   {21, 32111, "21"},
      {ECC_ClearTextBuffer, 32115, "ECC_ClearTextBuffer"},
      {ECC_GetSamplingRate, 32115, "ECC_GetSamplingRate"},
      {ECC_GetStartingVoice, 32115, "ECC_GetStartingVoice"},
      {ECC_SetSamplingRate, 32115, "ECC_SetSamplingRate"},
      {ECC_SetStartingVoice, 32115, "ECC_SetStartingVoice"},
      {ECC_ClearTree, 32114, "ECC_ClearTree"},
      {ECC_GetCatAIEInventory, 32114, "ECC_GetCatAIEInventory"},
      {ECC_GetGetAIEInventory, 32114, "ECC_GetGetAIEInventory"},
      {ECC_GetReferenceFrequency, 32114, "ECC_GetReferenceFrequency"},
      {ECC_GetSpeechRate, 32114, "ECC_GetSpeechRate"},
      {ECC_GetVolume, 32114, "ECC_GetVolume"},
      {ECC_SetCatAIEInventory, 32114, "ECC_SetCatAIEInventory"},
      {ECC_SetGetAIEInventory, 32114, "ECC_SetGetAIEInventory"},
      {ECC_SetReferenceFrequency, 32114, "ECC_SetReferenceFrequency"},
      {ECC_SetSpeechRate, 32114, "ECC_SetSpeechRate"},
      {ECC_SetVolume, 32114, "ECC_SetVolume"},
  };
  for (const Case& c : cases) {
    aControlRun run(setup.block.get(), c.command);
    EXPECT_FALSE(run.answered) << c.command;
    // Stops the test on any other outcome, so that the first message exists when the next lines
    // read it.
    ASSERT_EQ(Numbers(run.messages), std::vector<uint16_t>{c.number}) << c.command;
    EXPECT_EQ(run.messages.firstMessage()->insertImage(1), c.insert);
    EXPECT_EQ(run.messages.firstMessage()->severity(), errorSeverity);
  }
  aSetupRun wrong(inventory, {});
  // Without a block even a command that is otherwise answered fails, and with a number of its own.
  aControlRun invalid(nullptr, ECC_GetBookmarkMask);
  EXPECT_FALSE(invalid.answered);
  EXPECT_EQ(Numbers(invalid.messages), std::vector<uint16_t>{32110});
}

TEST_F(CatSynthModuleTest, BookmarkMaskIsTheSetShiftedByOne) {
  aSetupRun setup(inventory, {"-bmwws"});
  ASSERT_NE(setup.block, nullptr);
  aControlRun get(setup.block.get(), ECC_GetBookmarkMask);
  EXPECT_TRUE(get.answered);
  // User numbers and word starts are bits 1 and 10 of the set, 0x402; shifted right by one this
  // gives 0x201. Each mask bit thus equals the type value of the bookmark it stands for.
  EXPECT_EQ(get.answer, 0x201u);

  // The value has 22 bits, but the mask takes only the lower 21. The extra bit is dropped with a
  // warning, and the command still counts as answered.
  aControlRun set(setup.block.get(), ECC_SetBookmarkMask, 0x3FFFFF);
  EXPECT_TRUE(set.answered);
  ASSERT_EQ(Numbers(set.messages), std::vector<uint16_t>{32112});
  const aMessage& warning = *set.messages.firstMessage();
  EXPECT_EQ(warning.severity(), warningSeverity);
  EXPECT_EQ(warning.insertImage(1), "0x003fffff");
  EXPECT_EQ(warning.insertImage(2), "0x00000000");
  EXPECT_EQ(warning.insertImage(3), "0x001fffff");
  EXPECT_EQ(warning.insertImage(4), "0x001fffff");
  EXPECT_EQ(aControlRun(setup.block.get(), ECC_GetBookmarkMask).answer, 0x1FFFFFu);

  // A new mask replaces the old one instead of adding to it: after 0x1FFFFF, the mask 0x1 leaves
  // just bit 1 of the set.
  aControlRun quiet(setup.block.get(), ECC_SetBookmarkMask, 0x1);
  EXPECT_TRUE(Numbers(quiet.messages).empty());
  EXPECT_EQ(setup.block->bookmarks().word(), 0x2u);
}

TEST_F(CatSynthModuleTest, OutputEncodingChangesTheFormatAndTheFormants) {
  aSetupRun setup(inventory, {"-fftimes", "1"});
  ASSERT_NE(setup.block, nullptr);
  EXPECT_EQ(aControlRun(setup.block.get(), ECC_GetOutputEncoding).answer, 0x12102B11u);
  aControlRun set(setup.block.get(), ECC_SetOutputEncoding, 0x21201F40);
  EXPECT_TRUE(set.answered);
  EXPECT_EQ(setup.block->audioFormat(), 0x21201F40u);
  // The synthesizer reports the encoding without the sampling rate: the low 16 bits of 0x21201F40
  // are cleared.
  EXPECT_EQ(setup.block->synthesizer().outputEncoding(), 0x21200000u);
  // The change of rate from 11025 to 8000 must reach the fixed formants as well, since their
  // coefficients were computed for the old rate.
  aFixedFormant expected;
  expected.compute(1200, 2000, 8000.0f);
  EXPECT_FLOAT_EQ(setup.block->fixedFormants().formants()[0].c1, expected.c1);

  // Setup refuses these two words too, there with number 32106. Here the block stays in use, so it
  // has to keep the format accepted before.
  for (uint32_t refused : {0x02102B11u, 0x12100000u}) {
    aControlRun run(setup.block.get(), ECC_SetOutputEncoding, refused);
    EXPECT_FALSE(run.answered);
    ASSERT_EQ(Numbers(run.messages), std::vector<uint16_t>{32113});
    EXPECT_EQ(run.messages.firstMessage()->insertImage(1), std::to_string(refused));
  }
  EXPECT_EQ(setup.block->audioFormat(), 0x21201F40u) << "refused words change nothing";
}

// ---------------------------------------------------------------------------
// Module

TEST_F(CatSynthModuleTest, OnlyTreePacketsWithATreeAreSynthesized) {
  aSetupRun setup(inventory, {});
  ASSERT_NE(setup.block, nullptr);
  aMessageList messages{true};
  // A packet of another type is passed over without a result and without a message. A tree packet
  // that has lost its tree, below, is a fatal error instead.
  aChannelTextPacket text(1, 0, 8, 0, nullptr, 0, byteTextEncoding, &messages);
  EXPECT_EQ(CatSynthModule(setup.block.get(), &text), nullptr);
  EXPECT_EQ(messages.messageCount(), 0u);

  aTimedTreeBuilder builder;
  builder.minorPhrase(0, 300, {aTimedWord{{{'a', 100, 100}}, 0, 0}});
  aChannelSpeechTreePacket empty(1, 0, 9, builder.tree.get(), &messages);
  // The packet is built with a tree and then stripped of it, which is how the test gets a tree
  // packet without a tree.
  empty.setTree(nullptr);
  EXPECT_EQ(CatSynthModule(setup.block.get(), &empty), nullptr);
  ASSERT_EQ(Numbers(messages), std::vector<uint16_t>{32108});
  EXPECT_EQ(messages.firstMessage()->severity(), fatalErrorSeverity);
}

TEST_F(CatSynthModuleTest, ATreeBecomesAWavePacketAndItsFiles) {
  const std::string output = inventory.folder + "/out.raw";
  const std::string xml = inventory.folder + "/out.xml";
  aSetupRun setup(inventory, {"-bmwws", "-o", output, "-xmloutput", xml});
  ASSERT_NE(setup.block, nullptr);
  aTimedTreeBuilder builder;
  aMinorPhrase* minor = builder.minorPhrase(0, 300, {aTimedWord{{{'a', 100, 100}}, 0, 0}});
  // Binds the phoneme to the inventory's unit, so that the packet has recorded frames to
  // synthesize.
  SelectUnit(*builder.tree, *minor, inventory.unit);
  builder.major->f0BufferField = std::vector<int32_t>(60, 10000);
  builder.major->amplitudeBufferField = std::vector<int32_t>(60, 4096);
  TimeSilences(*builder.tree);
  aMessageList messages{true};
  // The second round shows how the two files differ: the raw file is written anew and matches the
  // latest packet alone, while the XML file grows by one tree for each packet.
  for (int round = 0; round < 2; ++round) {
    aChannelSpeechTreePacket packet(1, 2, 7, builder.tree.get(), &messages);
    std::unique_ptr<aPacket> result(CatSynthModule(setup.block.get(), &packet));
    auto* wave = dynamic_cast<aWaveSyntPacket*>(result.get());
    ASSERT_NE(wave, nullptr);
    EXPECT_EQ(wave->getModuleId(), 2);
    EXPECT_EQ(wave->outputEncoding(), defaultAudioFormat);
    EXPECT_GT(wave->streamSize(), 0u);
    EXPECT_EQ(wave->streamSize() % 2, 0u);
    // User numbers are still enabled by default, but the word has none, so its start is the only
    // bookmark.
    ASSERT_EQ(wave->bookMarks().size(), 1u);
    EXPECT_EQ(wave->bookMarks().front()->element().type(), 0x200u);
    // The tree outlives this packet, so the module has to take the message handler off again
    // before it returns.
    EXPECT_FALSE(builder.tree->hasMessageHandler());
    EXPECT_EQ(std::filesystem::file_size(output), wave->streamSize()) << "the file holds the last packet";
  }
  EXPECT_TRUE(Numbers(messages).empty()) << ::testing::PrintToString(Numbers(messages));
  std::ifstream file(xml);
  const std::string image((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
  std::size_t trees = 0;
  // Counts the trees by the document type name, which is expected once for each. The search goes
  // on one character past the last hit, otherwise it would find the same one for ever.
  for (std::size_t at = image.find("tree.dtd"); at != std::string::npos; at = image.find("tree.dtd", at + 1)) ++trees;
  EXPECT_EQ(trees, 2u) << "each packet's tree is appended";
}

TEST_F(CatSynthModuleTest, UnwritableOutputFilesAreWarnings) {
  const std::string missing = inventory.folder + "/no/such/folder/out";
  // Setup does not try the output paths; the failure shows only when a packet is processed, and
  // then as a warning that leaves the wave packet intact.
  aSetupRun setup(inventory, {"-o", missing + ".raw", "-xmloutput", missing + ".xml"});
  ASSERT_NE(setup.block, nullptr);
  aTimedTreeBuilder builder;
  // The phoneme selects no unit, and that posts no message either, so the two warnings below are
  // the whole list.
  builder.minorPhrase(0, 300, {aTimedWord{{{'n', 100, 100}}, 0, 0}});
  TimeSilences(*builder.tree);
  aMessageList messages{true};
  aChannelSpeechTreePacket packet(1, 0, 7, builder.tree.get(), &messages);
  std::unique_ptr<aPacket> result(CatSynthModule(setup.block.get(), &packet));
  EXPECT_NE(result, nullptr);
  // The raw file is reported before the XML file, which is why the first message names the .raw
  // path.
  ASSERT_EQ(Numbers(messages), (std::vector<uint16_t>{32105, 32105}));
  EXPECT_EQ(messages.firstMessage()->severity(), warningSeverity);
  EXPECT_EQ(messages.firstMessage()->insertImage(1), missing + ".raw");
  EXPECT_EQ(messages.formatMessage(*messages.firstMessage(), false),
            "catsynth: The output file " + missing + ".raw could not be written (No such file or directory).");
}

}  // namespace

namespace {

TEST_F(CatSynthModuleTest, ATreeFileReplacesThePacketsTree) {
  aTimedTreeBuilder stored;
  aMinorPhrase* minor = stored.minorPhrase(0, 300, {aTimedWord{{{'n', 100, 100}}, 0, 0}});
  // The number 5 marks this tree: the one carried by the packet has no number, so a bookmark with
  // 5 can only come from the file.
  minor->firstWordField->bookMarkField = 5;
  TimeSilences(*stored.tree);
  const std::string path = inventory.folder + "/tree.bin";
  // The file must exist before the setup below, which answers a missing -file with 32103. The
  // silences are timed first so that the stored tree includes their times.
  stored.tree->write(aString(path.c_str()), false);

  aSetupRun setup(inventory, {"-file", path});
  ASSERT_NE(setup.block, nullptr);
  aTimedTreeBuilder carried;
  carried.minorPhrase(0, 300, {aTimedWord{{{'a', 100, 100}}, 0, 0}});
  aMessageList messages{true};
  aChannelSpeechTreePacket packet(1, 0, 7, carried.tree.get(), &messages);
  std::unique_ptr<aPacket> result(CatSynthModule(setup.block.get(), &packet));
  auto* wave = dynamic_cast<aWaveSyntPacket*>(result.get());
  ASSERT_NE(wave, nullptr);
  // The module puts the stored tree into the packet in place of the carried one, so later readers
  // of the packet see the tree that was spoken.
  EXPECT_NE(packet.tree(), carried.tree.get());
  EXPECT_EQ(packet.tree(), setup.block->storedTree().get()) << "the block owns the tree it read";
  ASSERT_EQ(wave->bookMarks().size(), 1u) << "the stored tree's word number";
  EXPECT_EQ(wave->bookMarks().front()->element().number(), 5u);
}

}  // namespace
