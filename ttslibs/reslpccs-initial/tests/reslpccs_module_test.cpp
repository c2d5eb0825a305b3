/*
 * Drives the set-up, packet and control functions of the synthesizer module directly, with no
 * channel or server around them. Most tests turn a line of option words into a data block through
 * aSetupRun, then hand that block packets built on the walk fixture's tree and inventory. Set-up
 * complaints land in the run's own message list, while those about a packet land in the list given
 * to that packet, so a test has to look in the right one. Expected results are compared as message
 * numbers, message texts, block settings and the bytes of the wave packets that come back.
 */
#include "reslpccs/reslpccs_module.h"

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include "chanpack/channel_text_packet.h"
#include "chanpack/engine_control_packet.h"
#include "chanpack/information_packet.h"
#include "chanpack/speech_tree_packet.h"
#include "chanpack/wave_synt_packet.h"
#include "setup_run.h"
#include "walk_fixture.h"

namespace {

// The callback returns true for each message, because the cases below that expect several numbers
// need the whole list walked, in its order.
std::vector<uint32_t> Numbers(aMessageList& list) {
  std::vector<uint32_t> numbers;
  list.forEachMessage(false, [&](const aMessage& m, const std::string&) {
    numbers.push_back(m.messageNumber());
    return true;
  });
  return numbers;
}

// Formats each message through the list that holds it, so that the wording and the values put into
// it can be compared, where Numbers tells only which message it was.
std::vector<std::string> Texts(aMessageList& list) {
  std::vector<std::string> texts;
  list.forEachMessage(true, [&](const aMessage& m, const std::string&) {
    texts.push_back(list.formatMessage(m, false));
    return true;
  });
  return texts;
}

// The order of the members matters: inventory copies a path out of f and so has to be declared
// after it. A new fixture is made for each test, so a tree built in one is not seen by the next.
class ResLPCModuleTest : public ::testing::Test {
 protected:
  std::string folder = FreshTestFolder();
  aWalkFixture f;
  const std::string inventory = f.inventoryPath;
};

TEST_F(ResLPCModuleTest, SetupWithOnlyTheInventoryTakesTheDefaults) {
  aSetupRun run({"-i", inventory});
  ASSERT_NE(run.block, nullptr);
  aResLPCCatSynthDataBlock& b = *run.block;
  // The low 16 bits of the format are the sampling rate: 0x2B11 is 11025, the value checked on the
  // next line. The synthesizer's own encoding, checked further down, is the same number with those
  // bits cleared, 0x12100000.
  EXPECT_EQ(b.audioFormat(), 0x12102B11u);
  EXPECT_EQ(b.samplingRate(), 11025.0f);
  EXPECT_EQ(b.bookmarkMask(), 1u);
  EXPECT_TRUE(b.settings().powerSmoothing);
  EXPECT_TRUE(b.settings().spectralSmoothing);
  EXPECT_TRUE(b.settings().frameReversal);
  EXPECT_FALSE(b.settings().deEmphasisOn);
  EXPECT_FALSE(b.settings().modifyBursts);
  EXPECT_EQ(b.settings().gain, 1.0f);
  EXPECT_EQ(b.settings().debugFlags, 0u);
  EXPECT_FALSE(b.synthesizer().zeroMeanFrames());
  EXPECT_EQ(b.synthesizer().pool().count(), 2);
  EXPECT_EQ(b.synthesizer().outputEncoding(), 0x12100000u);
  EXPECT_TRUE(b.synthesizer().parameters().littleEndian);
  EXPECT_TRUE(b.fixedFormants().empty());
  EXPECT_TRUE(Numbers(run.messages).empty());
}

TEST_F(ResLPCModuleTest, SetupChecksEveryProblemOfItsLine) {
  // An empty list of numbers does not mean that no message is expected; the loop below decides
  // that from made.
  struct Case {
    const char* what;
    std::vector<std::string> words;
    bool made;
    std::vector<uint32_t> numbers;
  };
  // The third case has three faults in one line and expects three numbers, so the set-up must go
  // on checking after the first fault. The last case shows that not every message refuses the
  // block: without its output file the block is still made, and 10054 only reports it.
  const Case cases[] = {
      {"help with valid arguments", {"-help", "-i", inventory}, false, {10055}},
      {"both endians", {"-i", inventory, "-endianbig", "-endianlittle"}, false, {10052}},
      {"no inventory, missing tree file, bad format",
       {"-file", folder + "/none.tree", "-audioformat", "0x82102B11"},
       false,
       {10052, 10053, 31053}},
      {"no sampling rate", {"-i", inventory, "-audioformat", "0x12100000"}, false, {31053}},
      {"debug flags beyond the seven", {"-i", inventory, "-debug", "128"}, false, {16401}},
      {"inventory that cannot be used", {"-i", folder + "/none.inv"}, false, {10063}},
      {"named in the usage but not an option", {"-i", inventory, "-aspirampl", "1.0"}, false, {}},
      {"a pool of no frames", {"-i", inventory, "-nowsfrm", "0"}, false, {}},
      {"switches and numbers", {"-i", inventory, "-endianbig", "-debug", "127", "-nowsfrm", "1"}, true, {}},
      {"output file that cannot be made", {"-i", inventory, "-o", folder + "/none/out.raw"}, true, {10054}},
  };
  for (const Case& c : cases) {
    aSetupRun run(c.words);
    EXPECT_EQ(run.block != nullptr, c.made) << c.what;
    const std::vector<uint32_t> numbers = Numbers(run.messages);
    // Without numbers to compare, the two outcomes are still told apart: a block that was made
    // must leave no message, and a refused one must leave at least one, whatever its number.
    if (c.numbers.empty()) {
      EXPECT_EQ(numbers.empty(), c.made) << c.what;
    } else {
      EXPECT_EQ(numbers, c.numbers) << c.what;
    }
  }
  // The table compares numbers only, and 10052 stands there for two different faults, so the text
  // is checked here for one of them.
  aSetupRun both({"-i", inventory, "-endianbig", "-endianlittle"});
  EXPECT_EQ(Texts(both.messages), std::vector<std::string>{"*** Command Line Error:  both endians specified"});
  aSetupRun usage({"-help"});
  const std::vector<std::string> texts = Texts(usage.messages);
  // Stops the test here if the usage text is absent, since the lines below index the second
  // message.
  ASSERT_EQ(texts.size(), 2u);
  EXPECT_EQ(texts[1].substr(0, 60), "Usage: reslpccs [-aspirampl <float>] [-audioformat <mask>>] ");
  // Only the first 60 characters and this tail of the usage are pinned; the options between them
  // can change without failing the test.
  const std::string end = "[-nopowersmooth] [-nospectsmooth] [-nowsfrm] [-o <output file>] ";
  EXPECT_EQ(texts[1].substr(texts[1].size() - end.size()), end);
}

TEST_F(ResLPCModuleTest, SetupSwitchesReachTheBlock) {
  // The default bookmark mask is 1, so -nobmusn has to clear bit 0 for the mask below to hold just
  // the two bits of the other bookmark switches. -nospectsmooth is left out on purpose of the
  // check that spectral smoothing stays on by itself. Numbers may be decimal or hexadecimal: 0x11
  // arrives as 17.
  aSetupRun run({"-i", inventory, "-endianbig", "-nobmusn", "-bmwws", "-bmpae", "-nofrmreverse", "-nopowersmooth",
                 "-modifybursts", "-deemph", "0.5", "-gain", "2", "-nowsfrm", "3", "-debug", "0x11", "-zeromean"});
  ASSERT_NE(run.block, nullptr);
  const aResLPCSettings& s = run.block->settings();
  EXPECT_EQ(run.block->bookmarkMask(), (1u << 7) | (1u << 18));
  EXPECT_FALSE(run.block->synthesizer().parameters().littleEndian);
  EXPECT_FALSE(s.frameReversal);
  EXPECT_FALSE(s.powerSmoothing);
  EXPECT_TRUE(s.spectralSmoothing);
  EXPECT_TRUE(s.modifyBursts);
  EXPECT_TRUE(s.deEmphasisOn);
  EXPECT_EQ(s.deEmphasisFactor, 0.5f);
  EXPECT_EQ(s.gain, 2.0f);
  EXPECT_EQ(run.block->synthesizer().pool().count(), 3);
  EXPECT_EQ(s.debugFlags, 0x11u);
  EXPECT_TRUE(run.block->synthesizer().zeroMeanFrames());
}

TEST_F(ResLPCModuleTest, SetupFixedFormantsInOrder) {
  using aFormants = std::vector<std::pair<uint32_t, uint32_t>>;
  struct Case {
    std::vector<std::string> words;
    aFormants formants;
  };
  // -fftimes gives the number of formants at the default 1200 and 2000. -hfff puts its own two in
  // front of them, and -fffreq0 then changes the frequency of the first counted one, not of the
  // first in the list, and keeps its bandwidth of 2000. With no -fftimes there is nothing for
  // -fffreq0 to change, so the list stays empty.
  const Case cases[] = {
      {{"-fftimes", "3"}, {{1200, 2000}, {1200, 2000}, {1200, 2000}}},
      {{"-hfff", "-fftimes", "1", "-fffreq0", "500"}, {{233, 1900}, {3650, 1900}, {500, 2000}}},
      {{"-fffreq0", "500"}, {}},
  };
  for (const Case& c : cases) {
    std::vector<std::string> words = c.words;
    words.insert(words.end(), {"-i", inventory});
    aSetupRun run(words);
    ASSERT_NE(run.block, nullptr);
    // Only frequency and bandwidth are compared here; the coefficients computed from them depend
    // on the sampling rate and are checked in the control test.
    aFormants formants;
    for (const aFixedFormant& ff : run.block->fixedFormants().formants()) formants.emplace_back(ff.frequency, ff.bandwidth);
    EXPECT_EQ(formants, c.formants) << c.words[0];
  }
}

TEST_F(ResLPCModuleTest, TreePacketBecomesAWavePacketAppendedToTheOutputFile) {
  const std::string output = folder + "/out.raw";
  // The stream is a temporary, closed at the end of this statement, so the old text is on disk
  // before the set-up opens the same path.
  std::ofstream(output) << "old";
  aSetupRun run({"-i", inventory, "-audioformat", "303054464", "-bmwws", "-o", output});
  ASSERT_NE(run.block, nullptr);
  EXPECT_EQ(FileBytes(output), "") << "emptied by the setup";
  f.phrase({"an"});
  aChannelSpeechTreePacket packet(3, 4, 5, f.tree.get(), &f.messages);
  // The module returns a raw pointer that the caller owns, hence the unique_ptr around each call.
  std::unique_ptr<aPacket> result(ResLPCCatSynthModule(run.block.get(), &packet));
  ASSERT_NE(result, nullptr);
  ASSERT_EQ(result->getType(), waveSyntPacketType);
  const auto& wave = static_cast<const aWaveSyntPacket&>(*result);
  EXPECT_EQ(wave.getChannelId(), 3);
  EXPECT_EQ(wave.getModuleId(), 4);
  EXPECT_EQ(wave.outputEncoding(), 303054464u);
  EXPECT_GT(wave.streamSize(), 1000u);
  ASSERT_EQ(wave.bookMarks().size(), 1u);
  EXPECT_EQ(wave.bookMarks()[0]->element().type(), 0x200u);
  // The word begins after the initial silence.
  EXPECT_GT(wave.bookMarks()[0]->location(), 0u);
  EXPECT_LT(wave.bookMarks()[0]->location(), wave.streamSize());
  EXPECT_TRUE(f.messageNumbers().empty());
  // After the call the tree may have no message handler or the packet's list as its handler; any
  // other handler would be left over from the module.
  EXPECT_FALSE(f.tree->hasMessageHandler() && &f.tree->messageHandler() != &f.messages);
  const std::string bytes(reinterpret_cast<const char*>(wave.streamData()), wave.streamSize());
  EXPECT_EQ(FileBytes(output), bytes);
  // The same packet and block are used a second time. A file twice as long shows both that the
  // output file is appended to and that no samples of the first pass are left in the second wave.
  std::unique_ptr<aPacket> again(ResLPCCatSynthModule(run.block.get(), &packet));
  ASSERT_NE(again, nullptr);
  EXPECT_EQ(FileBytes(output).size(), 2 * bytes.size()) << "every wave appended";
}

TEST_F(ResLPCModuleTest, TreeFailureStillDeliversTheSamplesMadeSoFar) {
  f.phrase({"an"});
  aChannelSpeechTreePacket packet(1, 0, 2, f.tree.get(), &f.messages);
  // Kept because the loop overwrites the field: the first pass runs with null and fails at the end
  // of the tree, the second puts the word back and succeeds on the same tree.
  aWord* last = f.build.major->lastWordField;
  std::vector<uint32_t> sizes;
  for (aWord* word : {static_cast<aWord*>(nullptr), last}) {
    // Each pass sets up its own block, so the failed pass cannot influence the sizes and the
    // encoding of the good one.
    aSetupRun run({"-i", inventory, "-bmmae"});
    ASSERT_NE(run.block, nullptr);
    f.build.major->lastWordField = word;  // without it the major phrase's end cannot be marked
    std::unique_ptr<aPacket> result(ResLPCCatSynthModule(run.block.get(), &packet));
    ASSERT_NE(result, nullptr);
    const auto& wave = static_cast<const aWaveSyntPacket&>(*result);
    sizes.push_back(wave.streamSize());
    EXPECT_EQ(wave.outputEncoding(), word == nullptr ? 0u : defaultAudioFormat) << "set only after success";
    EXPECT_TRUE(run.block->synthesizer().samples().empty()) << "nothing left for the next tree";
    EXPECT_FALSE(f.tree->hasMessageHandler());
  }
  // Both passes write to the same list, so a single number means that the first pass reported its
  // failure once and the second reported nothing.
  EXPECT_EQ(f.messageNumbers(), std::vector<uint32_t>{27904});
  EXPECT_EQ(sizes[0], sizes[1]) << "the phrase's samples all delivered";
  EXPECT_GT(sizes[0], 0u);
}

TEST_F(ResLPCModuleTest, OtherPacketsAndMissingTrees) {
  aSetupRun run({"-i", inventory});
  ASSERT_NE(run.block, nullptr);
  // A packet of another kind is passed over with a null result and no message, while a tree packet
  // that has lost its tree is an error and reports 10056. Callers cannot tell the two apart by the
  // result alone.
  aChannelTextPacket text(1, 0, 2, 0, "a", 1, byteTextEncoding, &f.messages);
  EXPECT_EQ(ResLPCCatSynthModule(run.block.get(), &text), nullptr);
  EXPECT_TRUE(f.messageNumbers().empty());
  f.phrase({"a"});
  aChannelSpeechTreePacket packet(1, 0, 2, f.tree.get(), &f.messages);
  packet.setTree(nullptr);
  EXPECT_EQ(ResLPCCatSynthModule(run.block.get(), &packet), nullptr);
  EXPECT_EQ(f.messageNumbers(), std::vector<uint32_t>{10056});
}

TEST_F(ResLPCModuleTest, TreeReadFromTheInputFile) {
  f.phrase({"an"});
  const std::string path = folder + "/in.tree";
  f.tree->write(aString(path.c_str()), false);
  aSetupRun run({"-i", inventory, "-file", path});
  ASSERT_NE(run.block, nullptr);
  // The packet carries a different tree, so the test can tell which one was spoken.
  aWalkFixture other;
  other.phrase({"n"});
  aChannelSpeechTreePacket packet(1, 0, 2, other.tree.get(), &other.messages);
  std::unique_ptr<aPacket> result(ResLPCCatSynthModule(run.block.get(), &packet));
  ASSERT_NE(result, nullptr) << Texts(other.messages)[0];
  // The module swaps the block's stored tree into the packet, which from then on points to memory
  // held by the block.
  EXPECT_EQ(packet.tree(), run.block->storedTree().get());
  EXPECT_GT(static_cast<const aWaveSyntPacket&>(*result).streamSize(), 1000u);
  EXPECT_TRUE(other.messageNumbers().empty());
}

TEST_F(ResLPCModuleTest, ControlCommands) {
  aSetupRun run({"-i", inventory, "-fftimes", "1"});
  ASSERT_NE(run.block, nullptr);
  aResLPCCatSynthDataBlock& b = *run.block;
  struct Case {
    anEngineControlCommand command;
    uint32_t value;
    bool answered;
    uint32_t answer;
    std::vector<std::string> texts;
  };
  // The cases share one block and run in order, so each get answers what an earlier set left
  // there. Setting 0x3FFFFF is answered with the value as sent, yet the get returns 0x1FFFE7: the
  // mask was cut to 21 bits and bits 3 and 4 (0x18) were not kept. The refused encoding,
  // 303038464, is 0x12100000, whose low 16 bits give a rate of 0.
  const Case cases[] = {
      {ECC_SetBookmarkMask, 0x3FFFFF, true, 0x3FFFFF,
       {"ResLPCCSControl: bookmark mask 0x003fffff is out of range. Should be in a range of "
        "[0x00000000..0x001fffff]. Truncating to 0x001fffff"}},
      {ECC_GetBookmarkMask, 0, true, 0x1FFFE7, {}},
      {ECC_SetBookmarkMask, 0x200, true, 0x200, {}},
      {ECC_GetBookmarkMask, 0, true, 0x200, {}},
      {ECC_GetSamplingRate, 0, false, 0,
       {"ResLPCCSControl: The command ID ECC_GetSamplingRate is not to be processed by this function."}},
      {ECC_SetVolume, 0, false, 0, {"ResLPCCSControl: command ECC_SetVolume is not implemented yet"}},
      {anEngineControlCommand(21), 0, false, 0, {"ResLPCCSControl: command 21 is unknown"}},
      {ECC_InvalidCommand, 0, false, 0, {"ResLPCCSControl: command 0 is unknown"}},
      {ECC_SetOutputEncoding, 0x12100000, false, 0, {"ResLPCCSControl: invalid audio format - 303038464"}},
      {ECC_SetOutputEncoding, 0x21201F40, true, 0x21201F40, {}},
      {ECC_GetOutputEncoding, 0, true, 0x21201F40, {}},
  };
  for (const Case& c : cases) {
    // A new list for each case, so that its texts are those of this command alone.
    aMessageList messages;
    anEngineControlPacket packet(1, 0, 2, c.command, c.value, &messages);
    anEngineControlPacket* answer = ResLPCCSControl(&b, &packet);
    EXPECT_EQ(answer != nullptr, c.answered) << c.command;
    if (answer != nullptr) {
      EXPECT_EQ(answer->unsignedValue(), c.answer) << c.command;
    }
    EXPECT_EQ(Texts(messages), c.texts) << c.command;
  }
  // The new rate reached the block, the synthesizer and the fixed formant.
  EXPECT_EQ(b.samplingRate(), 8000.0f);
  EXPECT_EQ(b.synthesizer().outputEncoding(), 0x21200000u);
  aFixedFormant expected;
  // Computed by the same function at 8000 Hz, the rate in the low bits of 0x21201F40 (0x1F40). Had
  // the block kept the formant from its set-up at 11025 Hz, the coefficients would differ.
  expected.compute(1200, 2000, 8000.0f);
  ASSERT_EQ(b.fixedFormants().formants().size(), 1u);
  EXPECT_EQ(b.fixedFormants().formants()[0].c1, expected.c1);
  EXPECT_EQ(b.fixedFormants().formants()[0].c2, expected.c2);
  aMessageList messages;
  anEngineControlPacket packet(1, 0, 2, ECC_GetOutputEncoding, 0u, &messages);
  // A data block of another type must be recognised and refused with a message before any of its
  // contents are used.
  aTTSModuleDataBlock foreign;
  EXPECT_EQ(ResLPCCSControl(&foreign, &packet), nullptr);
  EXPECT_EQ(Numbers(messages), std::vector<uint32_t>{10058});
}

}  // namespace
