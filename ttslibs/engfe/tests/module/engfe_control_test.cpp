// The control entry: the engine control commands of the English front end.

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <memory>

#include "chanpack/channel_text_packet.h"
#include "chanpack/engine_control_packet.h"
#include "chanpack/speech_tree_packet.h"
#include "common/tree/tts_tree.h"
#include "module/engfe_test_support.h"

namespace {

// Each test gets a front end of its own, set up from the kit directory, and hands command packets
// straight to the control entry. Effects are then read back from the tree and the front end's
// fields, refusals from the message list.
class EnglishFrontEndControlTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // A fatal failure here makes gtest skip the test body, so frontEnd() is not dereferenced after
    // a set-up that failed.
    run = std::make_unique<anEnglishSetupRun>(std::vector<std::string>{"-dd", theKit});
    ASSERT_FALSE(run->failed());
  }
  anEnglishFrontEnd& frontEnd() { return *run->frontEnd(); }
  aTTSTree& tree() { return *frontEnd().tree(); }

  // The answered packet, or null; messages.
  anEngineControlPacket* control(anEngineControlPacket& packet) {
    return EnglishFrontEndControl(run->block(), &packet);
  }
  anEngineControlPacket packet(anEngineControlCommand command, float value = 0.0f) {
    // The packet carries the fixture's list, so what a command reports can be read in `messages`
    // afterwards.
    return anEngineControlPacket(1, 1, 9, command, value, &messages);
  }

  std::unique_ptr<anEnglishSetupRun> run;
  aMessageList messages{true};
};

TEST_F(EnglishFrontEndControlTest, SpeechRateAndReferenceFrequencyRoundTrip) {
  auto setRate = packet(ECC_SetSpeechRate, 1.5f);
  ASSERT_EQ(control(setRate), &setRate);
  // The scalar counts in 1/1024: 1.5 * 1024 = 1536.
  EXPECT_EQ(tree().rateScalar(), 1536);
  auto getRate = packet(ECC_GetSpeechRate);
  ASSERT_EQ(control(getRate), &getRate);
  EXPECT_FLOAT_EQ(getRate.realValue(), 1.5f);

  auto setLine = packet(ECC_SetReferenceFrequency, 100.0f);
  ASSERT_EQ(control(setLine), &setLine);
  // The frequency has another scale than the rate, 102.4 steps per unit: 100 * 102.4 = 10240.
  EXPECT_EQ(tree().referenceFrequency(), 10240);
  auto getLine = packet(ECC_GetReferenceFrequency);
  ASSERT_EQ(control(getLine), &getLine);
  EXPECT_FLOAT_EQ(getLine.realValue(), 100.0f);
  EXPECT_EQ(messages.messageCount(), 0u);
  // The tree outlives the command, so it must not keep a handler that was attached for one packet.
  EXPECT_FALSE(tree().hasMessageHandler());
}

TEST_F(EnglishFrontEndControlTest, RatesOutsideTheScalingAreRefused) {
  // 64 * 1024 = 65536 is one more than 16 bits hold, and a negative rate has no unsigned form. NaN
  // compares false with every bound, so it passes a check that only looks for values too small or
  // too large.
  const float refused[] = {64.0f, -0.001f, std::numeric_limits<float>::quiet_NaN(),
                           std::numeric_limits<float>::infinity()};
  const uint16_t before = tree().rateScalar();
  for (const float rate : refused) {
    messages.clear();
    auto set = packet(ECC_SetSpeechRate, rate);
    EXPECT_EQ(control(set), nullptr) << rate;
    EXPECT_EQ(MessageNumbers(messages), std::vector<uint16_t>{37569}) << rate;
    EXPECT_EQ(tree().rateScalar(), before);
  }
  // The largest rate that fits.
  auto top = packet(ECC_SetSpeechRate, 63.999f);
  // 63.999 * 1024 is about 65534.98, so the 65535 below shows rounding to the nearest step;
  // cutting off the fraction would give 65534.
  ASSERT_NE(control(top), nullptr);
  EXPECT_EQ(tree().rateScalar(), 65535);
}

TEST_F(EnglishFrontEndControlTest, StartingVoice) {
  aVoice female = DefaultVoice(femaleVoice);
  auto set = packet(ECC_SetStartingVoice);
  set.setVoice(female);
  ASSERT_EQ(control(set), &set);
  auto get = packet(ECC_GetStartingVoice);
  ASSERT_EQ(control(get), &get);
  EXPECT_EQ(get.voice(), female);
}

TEST_F(EnglishFrontEndControlTest, UnsupportedCommandsAreNamed) {
  const struct {
    anEngineControlCommand command;
    const char* name;
  } cases[] = {{ECC_GetBookmarkMask, "ECC_GetBookmarkMask"}, {ECC_SetVolume, "ECC_SetVolume"}};
  // One get and one set command, so refusal does not depend on the direction. The list is cleared
  // for each, as the whole list of numbers is compared.
  for (const auto& c : cases) {
    messages.clear();
    auto command = packet(c.command);
    EXPECT_EQ(control(command), nullptr);
    EXPECT_EQ(MessageNumbers(messages), std::vector<uint16_t>{37505});
    EXPECT_NE(MessageText(messages, 37505).find(std::string(" is ") + c.name + ", which"),
              std::string::npos);
  }
}

TEST_F(EnglishFrontEndControlTest, RefusalsComeBeforeAnyEffect) {
  // A packet of another type (the tree packet, 16) and one without a list:
  // null, no message.
  aChannelSpeechTreePacket other(1, 0, 1, &tree(), &messages);
  aPacket* otherPacket = &other;
  // The cast passes a tree packet under the control packet's pointer type, so the refusal has to
  // come from the type the packet itself carries.
  EXPECT_EQ(EnglishFrontEndControl(run->block(), reinterpret_cast<anEngineControlPacket*>(otherPacket)),
            nullptr);
  anEngineControlPacket noList(1, 1, 1, ECC_ClearTree, nullptr);
  EXPECT_EQ(control(noList), nullptr);
  EXPECT_EQ(messages.messageCount(), 0u);

  auto rate = packet(ECC_SetSpeechRate, 2.0f);
  // Without a block there is no front end to ask, yet the packet's own list still receives the
  // message.
  EXPECT_EQ(EnglishFrontEndControl(nullptr, &rate), nullptr);
  EXPECT_EQ(MessageNumbers(messages), std::vector<uint16_t>{37501});

  frontEnd().isValidField = false;
  messages.clear();
  EXPECT_EQ(control(rate), nullptr);
  EXPECT_EQ(MessageNumbers(messages), std::vector<uint16_t>{37502});
  // 1024 is rate 1.0. Had either refused call taken effect, the 2.0 in the packet would have left
  // 2048.
  EXPECT_EQ(tree().rateScalar(), 1024);
}

TEST_F(EnglishFrontEndControlTest, ClearTextBufferForgetsInputAndModes) {
  std::string text = "Hello.";
  aChannelTextPacket textPacket(1, 0, 1, 40, text.data(), 6, byteTextEncoding, &messages);
  // The module's answer belongs to the caller; deleting it is harmless if it is null.
  delete EnglishFrontEndModule(run->block(), &textPacket);
  // Both modes are moved off their defaults first, otherwise the checks after the clear would pass
  // without any reset.
  frontEnd().lexicalAnalysis.inputMode |= rawInputMode;
  frontEnd().lexicalAnalysis.numberMode = 0;

  auto clear = packet(ECC_ClearTextBuffer);
  ASSERT_EQ(control(clear), &clear);
  EXPECT_EQ(frontEnd().bufferStartField, nullptr);
  EXPECT_EQ(frontEnd().bufferRemainingField, 0u);
  EXPECT_TRUE(frontEnd().endOfInputField);
  EXPECT_FALSE(frontEnd().unprocessedTextField);
  EXPECT_EQ(frontEnd().bufferPositionField, 0u);
  EXPECT_EQ(frontEnd().textPositionField, 0u);
  EXPECT_EQ(frontEnd().lexicalAnalysis.inputMode, 0x180u);
  // Nine two-bit fields, each holding 2: the conservative level for every kind of number.
  EXPECT_EQ(frontEnd().lexicalAnalysis.numberMode, 0x2AAAAu);

  // The next empty packet finds nothing to do.
  messages.clear();
  // Had the clear left part of "Hello." pending, this flush would have something to work on and
  // 37508 would not be the only message.
  aChannelTextPacket empty(1, 0, 2, flushTextPosition, "", 0, byteTextEncoding, &messages);
  delete EnglishFrontEndModule(run->block(), &empty);
  EXPECT_EQ(MessageNumbers(messages), std::vector<uint16_t>{37508});
}

// The tree itself raises this error, and it must reach the packet's list. The failing path has to
// detach the handler and the list just as the successful one does, or the front end would keep
// pointing at a list owned by the caller.
TEST_F(EnglishFrontEndControlTest, AFailureOfTheTreeIsReported) {
  auto line = packet(ECC_SetReferenceFrequency, -5.0f);
  EXPECT_EQ(control(line), nullptr);
  EXPECT_EQ(MessageNumbers(messages), std::vector<uint16_t>{27136});
  EXPECT_FALSE(tree().hasMessageHandler());
  EXPECT_EQ(frontEnd().messageListField, nullptr);
}

}  // namespace
