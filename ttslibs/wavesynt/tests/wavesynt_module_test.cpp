// The wavesynt module's setup, module and control entries.
#include "wavesynt/wavesynt_module.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "chanpack/dotr_frames_packet.h"
#include "chanpack/engine_control_packet.h"
#include "chanpack/information_packet.h"
#include "chanpack/wave_synt_packet.h"
#include "cppbase/message_list.h"
#include "frame_stream_builder.h"
#include "test_modules.h"

namespace {

// The server tests' helpers over message lists.
std::vector<uint16_t> Numbers(const aMessageList& list) { return MessageNumbers(list); }
const aMessage* Find(const aMessageList& list, uint16_t number) { return FindMessage(list, number); }

// Calls the three entries directly, with no channel around them: setup() makes the block that
// module() and control() then work on, and all three report into the one message list.
class aWaveSyntModuleTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The process id and the test name together keep runs side by side out of each other's files.
    folder = std::filesystem::temp_directory_path() /
             ("wavesynt_" + std::to_string(getpid()) + "_" +
              ::testing::UnitTest::GetInstance()->current_test_info()->name());
    std::filesystem::create_directories(folder);
  }
  void TearDown() override { std::filesystem::remove_all(folder); }

  // Runs the setup over "wavesynt" and the words; the block or null.
  std::unique_ptr<aWaveSyntDataBlock> setup(std::vector<std::string> words) {
    // The words are taken by value, so the program name can go in front and the entry gets
    // writable characters that live until this call returns.
    words.insert(words.begin(), "wavesynt");
    std::vector<char*> vector;
    for (std::string& word : words) vector.push_back(word.data());
    // The two closing nulls are not in the count passed below: for {"-noff"} the count is 2 while
    // the vector holds 4 pointers.
    vector.push_back(nullptr);
    vector.push_back(nullptr);
    anInformationPacket information(0, 0, 0, &messages);
    anInformationPacket* pointer = &information;
    aModuleParameterBlock* block = WaveSyntSetup(static_cast<int32_t>(words.size()), vector.data(), &pointer);
    // The entry returns the base type. A block of another type fails the test here, since the null
    // cast alone would look just like a refused setup.
    auto* waveBlock = dynamic_cast<aWaveSyntDataBlock*>(block);
    if (block != nullptr && waveBlock == nullptr) ADD_FAILURE() << "not a wavesynt block";
    return std::unique_ptr<aWaveSyntDataBlock>(waveBlock);
  }

  // The control entry's answer: the packet's unsigned value, or nothing.
  anEngineControlPacket* control(aWaveSyntDataBlock& block, anEngineControlPacket& packet) {
    // Success is the same packet handed back, so tests compare the result with the packet's
    // address; null is a refusal. A value asked for is read from the packet afterwards.
    return WaveSyntControl(&block, &packet);
  }

  // Runs the module entry over one stream. The frames packet is a local and stays owned here,
  // while the returned wave packet passes to the caller; null means the module gave none.
  std::unique_ptr<aWaveSyntPacket> module(aWaveSyntDataBlock& block, const std::string& stream) {
    aDotRFramesPacket frames(3, 4, 5, &messages, stream.size());
    frames.stream().write(stream.data(), static_cast<std::streamsize>(stream.size()));
    aPacket* result = WaveSyntModule(&block, &frames);
    if (result == nullptr) return nullptr;
    EXPECT_EQ(result->getType(), 7);
    return std::unique_ptr<aWaveSyntPacket>(static_cast<aWaveSyntPacket*>(result));
  }

  std::string path(const std::string& name) const { return (folder / name).string(); }

  // Messages pile up over all calls in a test, so a test that looks for a number again clears the
  // list first.
  aMessageList messages;
  std::filesystem::path folder;
};

// ---------------------------------------------------------------------------
// Setup

TEST_F(aWaveSyntModuleTest, SetupOptionsReachTheBlock) {
  // The format's low 16 bits hold the sampling rate: 0x1F40 is 8000, the rate used for the
  // expected formant below.
  auto block = setup({"-interval", "4", "-fftimes", "1", "-fffreq0", "500", "-gain", "2.5", "-reverse",
                      "-volumescale", "0.5", "-audioformat", "0x21201F40", "-damping", "1"});
  ASSERT_NE(block, nullptr) << Numbers(messages).size();
  EXPECT_EQ(block->settings().interpolationInterval, 4);
  EXPECT_EQ(block->settings().gainOffset, 2.5f);
  EXPECT_EQ(block->settings().damping, 1.0f);
  EXPECT_EQ(block->volumeScale(), 0.5f);
  EXPECT_FALSE(block->hostByteOrder());
  EXPECT_EQ(block->audioFormat(), 0x21201F40u);
  // Without -fftimes this same format gives two formants, as the output encoding test shows, so
  // the single one here comes from the option.
  ASSERT_EQ(block->fixedFormants().formants().size(), 1u);
  aFixedFormant expected;
  // The 2000 is not among the options, so setup must supply it by default. Both sides go through
  // the same computation with the same inputs, which is why exact equality of the coefficients can
  // be asked for.
  expected.compute(500, 2000, 8000.0f);
  EXPECT_EQ(block->fixedFormants().formants()[0].frequency, 500u);
  EXPECT_EQ(block->fixedFormants().formants()[0].c1, expected.c1);
  EXPECT_EQ(block->fixedFormants().formants()[0].c2, expected.c2);
}

TEST_F(aWaveSyntModuleTest, SetupDefaults) {
  auto block = setup({});
  ASSERT_NE(block, nullptr);
  // The low half 0x2B11 is 11025, the default sampling rate; at that rate no fixed formants are
  // set up.
  EXPECT_EQ(block->audioFormat(), 0x12102B11u);
  EXPECT_EQ(block->settings().interpolationInterval, 1);
  EXPECT_EQ(block->volumeScale(), 1.0f);
  EXPECT_TRUE(block->hostByteOrder());
  EXPECT_TRUE(block->fixedFormants().empty());
  EXPECT_TRUE(messages.firstMessage() == nullptr);
}

TEST_F(aWaveSyntModuleTest, SetupRefusals) {
  const struct {
    std::vector<std::string> words;
    uint16_t number;
    const char* insert;
  } cases[] = {
      {{"-help", "-interval", "2"}, 48004, ""},
      {{"-noff", "-fftimes", "2"}, 48002, ""},
      {{"-audioformat", "0"}, 48003, "0"},
      {{"-file", "/nonexistent/frames.r"}, 48001, ""},
  };
  for (const auto& c : cases) {
    // Without this, a number left by an earlier case could satisfy the search.
    messages.clear();
    EXPECT_EQ(setup(c.words), nullptr) << c.number;
    const aMessage* message = Find(messages, c.number);
    ASSERT_NE(message, nullptr) << c.number;
    EXPECT_EQ(message->insertImage(1), c.insert);
  }
  // Relies on the file case being last in the table: the list is cleared at the start of each
  // case, so its message is still there.
  EXPECT_EQ(Find(messages, 48001)->severity(), errorSeverity);
  messages.clear();
  setup({"-help"});
  EXPECT_EQ(Find(messages, 48004)->severity(), usageSeverity);
  const std::string usage = Find(messages, 48004)->messageText();
  EXPECT_EQ(usage.substr(0, 52), "Usage: wavesynt [-aspirampl <float>] [-audioformat <");
  EXPECT_NE(usage.find("[-audioformat <mask>>] [-damping <float>] [-file <ttstree input file>]"),
            std::string::npos);
  // The option is accepted by setup but left out of the usage text.
  EXPECT_EQ(usage.find("-noff"), std::string::npos);
  EXPECT_TRUE(usage.ends_with("[-volumescale <float>] "));
  messages.clear();
  setup({"-noff", "-fftimes", "1"});
  EXPECT_EQ(Find(messages, 48002)->messageText(),
            "*** Command Line Error:  \"-noff\" may not be specified aling with \"-fftimes\"");
  EXPECT_EQ(setup({"-interval", "0"}), nullptr);  // out of range: a command line error
}

TEST_F(aWaveSyntModuleTest, NoFixedFormantsAloneIsAccepted) {
  // The option is refused only in combination with -fftimes; by itself it gives a block.
  auto block = setup({"-noff"});
  ASSERT_NE(block, nullptr);
  EXPECT_TRUE(block->noFixedFormants());
}

TEST_F(aWaveSyntModuleTest, OutputFileThatCannotBeCreatedIsDropped) {
  // The folder "missing" does not exist and setup does not create it. A failed output file costs
  // only the output, not the block.
  auto block = setup({"-output", path("missing/out.raw")});
  ASSERT_NE(block, nullptr);
  EXPECT_TRUE(block->getOutputFileName().isEmpty());
  // The file kept for the texts goes with the name: none writes or warns.
  EXPECT_FALSE(block->outputFile().isNamed());
  auto kept = setup({"-output", path("out.raw")});
  ASSERT_NE(kept, nullptr);
  EXPECT_EQ(std::string(kept->getOutputFileName().text()), path("out.raw"));
  // No module call has been made yet, so setup itself creates the file.
  EXPECT_TRUE(std::filesystem::exists(path("out.raw")));
}

// ---------------------------------------------------------------------------
// Control

TEST_F(aWaveSyntModuleTest, SamplingRateControl) {
  auto block = setup({});
  ASSERT_NE(block, nullptr);
  // Both ends of the accepted range are included. Only the low half of the format changes: 48000
  // is 0xBB80, which gives 0x1210BB80.
  for (const uint32_t rate : {8000u, 48000u}) {
    anEngineControlPacket set(0, 0, 0, ECC_SetSamplingRate, rate, &messages);
    EXPECT_EQ(control(*block, set), &set) << rate;
    EXPECT_EQ(block->audioFormat(), 0x12100000u | rate);
  }
  for (const uint32_t rate : {7999u, 48001u}) {
    messages.clear();
    anEngineControlPacket set(0, 0, 0, ECC_SetSamplingRate, rate, &messages);
    EXPECT_EQ(control(*block, set), nullptr) << rate;
    EXPECT_EQ(Numbers(messages), std::vector<uint16_t>{48009});
  }
  anEngineControlPacket setRate(0, 0, 0, ECC_SetSamplingRate, 11025u, &messages);
  control(*block, setRate);
  // The answer joins the packet's own upper half to the block's rate: 0x21200000 with 11025
  // (0x2B11) becomes 0x21202B11, although the block's own upper half is 0x1210.
  anEngineControlPacket get(0, 0, 0, ECC_GetSamplingRate, 0x21200000u, &messages);
  ASSERT_EQ(control(*block, get), &get);
  EXPECT_EQ(get.unsignedValue(), 0x21202B11u);
}

TEST_F(aWaveSyntModuleTest, OutputEncodingControlUpdatesTheFixedFormants) {
  auto block = setup({});
  ASSERT_NE(block, nullptr);
  anEngineControlPacket set(0, 0, 0, ECC_SetOutputEncoding, 0x21201F40u, &messages);
  ASSERT_EQ(control(*block, set), &set);
  // The block started with no fixed formants at 11025, so the change to 8000 must have worked them
  // out anew.
  EXPECT_EQ(block->fixedFormants().formants().size(), 2u);
  anEngineControlPacket get(0, 0, 0, ECC_GetOutputEncoding, &messages);
  control(*block, get);
  EXPECT_EQ(get.unsignedValue(), 0x21201F40u);

  anEngineControlPacket bad(0, 0, 0, ECC_SetOutputEncoding, 0x02102B11u, &messages);
  EXPECT_EQ(control(*block, bad), nullptr);
  ASSERT_NE(Find(messages, 48007), nullptr);
  // The refused format is reported in decimal, here 34614033, and the block keeps the format set
  // before.
  EXPECT_EQ(Find(messages, 48007)->insertImage(1), std::to_string(0x02102B11u));
  EXPECT_EQ(block->audioFormat(), 0x21201F40u);
}

TEST_F(aWaveSyntModuleTest, VolumeControl) {
  auto block = setup({});
  ASSERT_NE(block, nullptr);
  // 8.0 is the highest volume accepted; the limit itself is still in range.
  anEngineControlPacket set(0, 0, 0, ECC_SetVolume, 8.0f, &messages);
  EXPECT_EQ(control(*block, set), &set);
  anEngineControlPacket get(0, 0, 0, ECC_GetVolume, &messages);
  control(*block, get);
  EXPECT_EQ(get.realValue(), 8.0f);
  anEngineControlPacket tooLoud(0, 0, 0, ECC_SetVolume, 8.5f, &messages);
  EXPECT_EQ(control(*block, tooLoud), nullptr);
  ASSERT_NE(Find(messages, 48010), nullptr);
  // The insert is the limit, not the 8.5 that was asked for.
  EXPECT_EQ(Find(messages, 48010)->insertImage(1), "8");
  EXPECT_EQ(block->volumeScale(), 8.0f);
}

TEST_F(aWaveSyntModuleTest, UnknownCommandsAndForeignBlocks) {
  auto block = setup({});
  ASSERT_NE(block, nullptr);
  anEngineControlPacket invalid(0, 0, 0, ECC_InvalidCommand, &messages);
  EXPECT_EQ(control(*block, invalid), nullptr);
  const aMessage* message = Find(messages, 48011);
  ASSERT_NE(message, nullptr);
  // The first insert names the command received; the other two are fixed command names.
  EXPECT_EQ(message->insertImage(1), "ECC_InvalidCommand");
  EXPECT_EQ(message->insertImage(2), "ECC_ClearTextBuffer");
  EXPECT_EQ(message->insertImage(3), "ECC_SetVolume");

  // Shares only the base type with the real block. The entry takes a base pointer, so it has to
  // find out the actual type at run time and refuse with 48006.
  struct aForeignBlock : aModuleParameterBlock {
  } foreign;
  anEngineControlPacket get(0, 0, 0, ECC_GetVolume, &messages);
  EXPECT_EQ(WaveSyntControl(&foreign, &get), nullptr);
  EXPECT_NE(Find(messages, 48006), nullptr);
  // The same request succeeds in the volume test; here the missing message list alone makes the
  // entry refuse it, and it must do so without reporting.
  anEngineControlPacket silent(0, 0, 0, ECC_GetVolume, nullptr);
  EXPECT_EQ(control(*block, silent), nullptr);
}

// ---------------------------------------------------------------------------
// Module

TEST_F(aWaveSyntModuleTest, FramesPacketBecomesAWavePacket) {
  auto block = setup({"-audioformat", "0x21201F40"});
  ASSERT_NE(block, nullptr);
  auto wave = module(
      *block,
      aFrameStreamBuilder().opening(8000).command({14, 0, 7}).data(Voiced(80)).data(Voiced(80)).bytes());
  ASSERT_NE(wave, nullptr);
  EXPECT_EQ(wave->streamSize(), 80u);  // one byte per sample
  EXPECT_EQ(wave->outputEncoding(), 0x21201F40u);
  // The wave packet takes over the channel id of the frames packet, which module() sets to 3.
  EXPECT_EQ(wave->getChannelId(), 3);
  ASSERT_EQ(wave->bookMarks().size(), 1u);
  EXPECT_EQ(wave->bookMarks()[0]->element().number(), 7u);
  EXPECT_TRUE(messages.firstMessage() == nullptr);

  {
    // A packet of another type gives no wave packet, even with a valid block.
    anEngineControlPacket other(0, 0, 0, ECC_GetVolume, &messages);
    EXPECT_EQ(WaveSyntModule(block.get(), &other), nullptr);
  }
}

TEST_F(aWaveSyntModuleTest, PitchCarryLastsFromPacketToPacket) {
  auto block = setup({});
  ASSERT_NE(block, nullptr);
  const std::string stream = aFrameStreamBuilder().opening().data(Voiced(100)).bytes();
  // The wave packet is dropped at once; what counts is the value left in the block, where the next
  // call on the same block finds it.
  module(*block, stream);
  EXPECT_NE(block->pitchCarry(), 0.0f);
}

TEST_F(aWaveSyntModuleTest, InvalidVersionKeepsTheSamplesSoFar) {
  auto block = setup({});
  ASSERT_NE(block, nullptr);
  // The last command, {11, 3}, stops the synthesis. It stands after both data frames and the
  // bookmark, so their results already exist when the fatal error is reported, and they still
  // leave in a packet.
  auto wave = module(*block, aFrameStreamBuilder()
                                 .opening()
                                 .command({14, 0, 1})
                                 .data(Voiced(100))
                                 .data(Voiced(100))
                                 .command({11, 3})
                                 .bytes());
  ASSERT_NE(wave, nullptr);
  const aMessage* message = Find(messages, 48005);
  ASSERT_NE(message, nullptr);
  EXPECT_EQ(message->messageText(), "wavesynt:  The main program caught an unexpected exception.");
  EXPECT_EQ(message->severity(), fatalErrorSeverity);
  EXPECT_EQ(wave->streamSize(), 200u);
  EXPECT_EQ(wave->outputEncoding(), 0x12102B11u);
  EXPECT_EQ(wave->bookMarks().size(), 1u);
}

TEST_F(aWaveSyntModuleTest, InputAndOutputFilesInAModuleCall) {
  const std::string stream = aFrameStreamBuilder().opening().data(Voiced(60)).bytes();
  // The temporary stream is closed at the end of this statement, so the bytes are on disk before
  // setup and the module open the file.
  std::ofstream(path("frames.r"), std::ios::binary) << stream;
  // The folder must exist before setup runs, or the output name would be dropped and nothing
  // written.
  std::filesystem::create_directories(folder / "out");
  auto block = setup({"-file", path("frames.r"), "-output", path("out/wave.raw")});
  ASSERT_NE(block, nullptr);
  auto wave = module(*block, "");  // the file is read instead of the packet
  ASSERT_NE(wave, nullptr);
  EXPECT_EQ(wave->streamSize(), 120u);
  // The size is read while the block is still alive, so the module must have written everything
  // out before it returned.
  EXPECT_EQ(std::filesystem::file_size(path("out/wave.raw")), 120u);

  // The block keeps the output name, but its folder is now gone. The second call can no longer
  // write there, yet this is only a warning and the wave packet still comes back.
  std::filesystem::remove_all(folder / "out");
  wave = module(*block, "");
  ASSERT_NE(wave, nullptr);
  ASSERT_NE(Find(messages, 48008), nullptr);
  EXPECT_EQ(Find(messages, 48008)->severity(), warningSeverity);
  EXPECT_EQ(Find(messages, 48008)->insertImage(1), path("out/wave.raw"));
  EXPECT_EQ(Find(messages, 48008)->insertImage(2), "No such file or directory");  // the system's reason

  std::filesystem::remove(path("frames.r"));
  // The input is opened again at each call, so removing it after setup matters. Unlike a lost
  // output file, a lost input leaves nothing to synthesize and the call gives null, with the same
  // number setup uses for an unreadable file.
  EXPECT_EQ(module(*block, ""), nullptr);
  EXPECT_NE(Find(messages, 48001), nullptr);
}

}  // namespace
