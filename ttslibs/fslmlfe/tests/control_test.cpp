// The control entry: the eight commands, the rate conversions and refusals.

#include <gtest/gtest.h>

#include <cmath>

#include "chanpack/channel_text_packet.h"
#include "chanpack/engine_control_packet.h"
#include "common/tree/tts_tree.h"
#include "fslmlfe_test_support.h"

namespace {

// Sends command packets to the front end's control entry and checks what comes back. A command
// carried out returns the very packet sent, a refused one returns null. The effect is read from
// the tree, from the value in a later get packet or from the front end's fields, and refusals with
// a reason from the message list. The conversion between real rates and scalars is tested first,
// without a front end.
class FSLMLFrontEndControlTest : public ::testing::Test {
 protected:
  FSLMLFrontEndControlTest() : run({"-german", "-dd", kit.path()}) {}

  anEngineControlPacket* control(anEngineControlPacket& packet) { return FSLMLFrontEndControl(run.block(), &packet); }
  aTTSTree& tree() { return *run.frontEnd()->tree(); }

  // Must stay before run, whose initialization in the constructor already uses kit.path().
  aGermanKit kit;
  aSetupRun run;
  aMessageList messages;
};

TEST(RateConversionTest, ScalarsAreRoundedToOneThousandTwentyFourths) {
  const struct {
    double real;
    uint16_t scalar;
  } cases[] = {{1.0, 1024}, {0.5, 512}, {1.2, 1229}, {0.0004, 0}, {0.0005, 1}, {63.999, 65535}};
  for (const auto& c : cases) EXPECT_EQ(ScalarFromReal(c.real), c.scalar) << c.real;
  EXPECT_DOUBLE_EQ(RealFromScalar(1229), 1.2001953125);
  EXPECT_DOUBLE_EQ(RealFromScalar(512), 0.5);
}

TEST_F(FSLMLFrontEndControlTest, SpeechRateRoundTrips) {
  // Both rates are whole numbers of 1/1024, so they come back exactly.
  for (float rate : {0.5F, 1.0F}) {
    anEngineControlPacket set(1, 2, 3, ECC_SetSpeechRate, rate, &messages);
    EXPECT_EQ(control(set), &set);
    EXPECT_EQ(tree().rateScalar(), ScalarFromReal(rate));
    anEngineControlPacket get(1, 2, 3, ECC_GetSpeechRate, &messages);
    EXPECT_EQ(control(get), &get);
    EXPECT_FLOAT_EQ(get.realValue(), rate);
  }
  EXPECT_TRUE(MessageNumbers(messages).empty());
}

// A rate of 0.5 is set first, so a kept rate shows as 512. 64 would need the scalar 65536, one
// more than fits, and NaN is tried because it compares false with any bound.
TEST_F(FSLMLFrontEndControlTest, RatesOutsideTheFactorAreRefusedAndKept) {
  anEngineControlPacket set(1, 2, 3, ECC_SetSpeechRate, 0.5F, &messages);
  control(set);
  for (float rate : {0.0F, -1.0F, 64.0F, 1000.0F, std::nanf("")}) {
    anEngineControlPacket bad(1, 2, 3, ECC_SetSpeechRate, rate, &messages);
    EXPECT_EQ(control(bad), nullptr) << rate;
    EXPECT_EQ(tree().rateScalar(), 512) << rate;
  }
  EXPECT_EQ(CountMessages(messages, 49571), 5u);
}

TEST_F(FSLMLFrontEndControlTest, ReferenceFrequencyAndVoice) {
  anEngineControlPacket set(1, 2, 3, ECC_SetReferenceFrequency, 120.0F, &messages);
  EXPECT_EQ(control(set), &set);
  anEngineControlPacket get(1, 2, 3, ECC_GetReferenceFrequency, &messages);
  EXPECT_EQ(control(get), &get);
  EXPECT_NEAR(get.realValue(), 120.0F, 0.01F);
  anEngineControlPacket voice(1, 2, 3, ECC_GetStartingVoice, &messages);
  EXPECT_EQ(control(voice), &voice);
  anEngineControlPacket setVoice(1, 2, 3, ECC_SetStartingVoice, &messages);
  // Sets the voice just read, so the test need not know which voices there are.
  setVoice.setVoice(voice.voice());
  EXPECT_EQ(control(setVoice), &setVoice);
  EXPECT_TRUE(MessageNumbers(messages).empty());
}

// Text at position 1000 is taken first, so that the zeros below show a change.
TEST_F(FSLMLFrontEndControlTest, ClearTextBufferForgetsTheBuffer) {
  anFSLBasedMLFrontEnd& frontEnd = *run.frontEnd();
  frontEnd.takeText(1000, "abc", 3);
  anEngineControlPacket clear(1, 2, 3, ECC_ClearTextBuffer, &messages);
  EXPECT_EQ(control(clear), &clear);
  EXPECT_EQ(frontEnd.bufferRemainingField, 0u);
  EXPECT_EQ(frontEnd.bufferNextField, nullptr);
  EXPECT_TRUE(frontEnd.endOfInputField);
  EXPECT_FALSE(frontEnd.unprocessedTextField);
  EXPECT_EQ(frontEnd.textPositionField, 0u);
  EXPECT_EQ(frontEnd.bufferPositionField, 0u);
  anEngineControlPacket clearTree(1, 2, 3, ECC_ClearTree, &messages);
  EXPECT_EQ(control(clearTree), &clearTree);
  // The list belongs to the sender of the packet, so the front end may not hold on to it after the
  // call.
  EXPECT_EQ(frontEnd.messageListField, nullptr);
}

TEST_F(FSLMLFrontEndControlTest, UnsupportedCommandsAreNamed) {
  for (const auto& [command, name] : {std::pair{ECC_GetSamplingRate, "ECC_GetSamplingRate"},
                                      std::pair{ECC_SetVolume, "ECC_SetVolume"}}) {
    // A new list for each command, or the message of the first could be found for the second.
    aMessageList list;
    anEngineControlPacket packet(1, 2, 3, command, &list);
    EXPECT_EQ(control(packet), nullptr);
    EXPECT_EQ(MessageText(list, 49508),
              std::string("[FSLMLFrontEndControl] The command specified in the TTS engine control packet is ") +
                  name + ", which is not a supported FSL-based multi-lingual front end control command.");
  }
}

TEST_F(FSLMLFrontEndControlTest, RefusalsComeBeforeAnyEffect) {
  // Without a message list there is nowhere to report, so the only sign is the null result.
  anEngineControlPacket silent(1, 2, 3, ECC_ClearTree, nullptr);
  EXPECT_EQ(control(silent), nullptr);
  aChannelTextPacket text(1, 2, 3, 0, "a", 1, 0, &messages);
  // The cast only gets a packet of another class past the compiler; the entry has to notice the
  // wrong kind itself, and does so without a message.
  EXPECT_EQ(FSLMLFrontEndControl(run.block(), reinterpret_cast<anEngineControlPacket*>(static_cast<aPacket*>(&text))),
            nullptr);
  EXPECT_TRUE(MessageNumbers(messages).empty());
  anEngineControlPacket packet(1, 2, 3, ECC_ClearTree, &messages);
  // Here the packet and its list are good and only the block is missing, so this refusal can be
  // reported.
  EXPECT_EQ(FSLMLFrontEndControl(nullptr, &packet), nullptr);
  EXPECT_EQ(MessageNumbers(messages), std::vector<uint16_t>{49504});
}

}  // namespace
