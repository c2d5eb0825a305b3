// A stop reaches whichever module is in its step: a long step before the
// front end, between it and the synthesizer, or after the synthesizer ends
// within a bound at a DISCARDSPEECH, a CLOSE or an EXIT, on both models.
#include <cctype>
#include <chrono>
#include <string>
#include <thread>
#include <tuple>

#include "channel_fixture.h"

using namespace std::chrono_literals;

// Named, not anonymous: the unity build puts test files side by side.
namespace channelStops {

// Far below the long step's own ten seconds.
constexpr auto stopBound = 5s;

enum aStopKind { discardStop, closeStop, exitStop };

struct aStopCase {
  const char *place;
  const char *setup;
};

const aStopCase stopCases[] = {
    {"before the front end", "email teststop\nfrontend testfrontend\nwavesynt testsynth\n"},
    {"after the front end", "frontend testfrontend\nprosody teststop\nwavesynt testsynth\n"},
    {"after the synthesizer", "frontend testfrontend\nwavesynt testsynth\nlast teststop\n"},
};

class ChannelStopTest : public ChannelTest,
                        public ::testing::WithParamInterface<std::tuple<aStopCase, aStopKind, uint8_t>> {
protected:
  void SetUp() override {
    ChannelTest::SetUp();
    aTestStop::reached.reset();
    aTestStop::left.reset();
    aTestStop::heard = false;
  }
};

TEST_P(ChannelStopTest, AStopEndsTheLongStepOfAnyModule) {
  const auto [where, kind, threadingModel] = GetParam();
  anOpenRequest options;
  options.threadingModel = threadingModel;
  std::shared_ptr<aChannel> channel = open(where.setup, options);
  ASSERT_NE(channel, nullptr) << streamMessages().size();
  channel->enqueuePacket(TextPacket(channel->channelId(), 1, "a b"));
  // An in-line channel's steps are the server loop's; here a thread of the
  // test takes them.
  std::thread stepper;
  if (threadingModel != ownThreadModel)
    stepper = std::thread([&channel] {
      for (int i = 0; i < 20 && !aTestStop::left.waitFor(0ms); ++i)
        channel->processStep();
    });
  ASSERT_TRUE(aTestStop::reached.waitFor(stopBound)) << where.place << ": the long step was never reached";
  const auto asked = std::chrono::steady_clock::now();
  switch (kind) {
  case discardStop:
    channel->reset();
    break;
  case closeStop:
    channel->close(true);
    break;
  case exitStop:
    server.requestExit();
    break;
  }
  const bool left = aTestStop::left.waitFor(stopBound);
  if (stepper.joinable())
    stepper.join();
  EXPECT_TRUE(left && aTestStop::heard) << where.place << ": the step did not hear the stop";
  EXPECT_LT(std::chrono::steady_clock::now() - asked, stopBound) << where.place;
}

std::string CaseName(const ::testing::TestParamInfo<std::tuple<aStopCase, aStopKind, uint8_t>> &info) {
  static const char *const kinds[] = {"Discard", "Close", "Exit"};
  const aStopCase &where = std::get<0>(info.param);
  std::string place = where.place;
  std::string name;
  for (size_t i = 0; i < place.size(); ++i)
    if (place[i] != ' ')
      name += i == 0 || place[i - 1] == ' ' ? static_cast<char>(std::toupper(place[i])) : place[i];
  return name + kinds[std::get<1>(info.param)] + (std::get<2>(info.param) == ownThreadModel ? "Threaded" : "InLine");
}

INSTANTIATE_TEST_SUITE_P(EveryPlaceEveryStop, ChannelStopTest,
                         ::testing::Combine(::testing::ValuesIn(stopCases),
                                            ::testing::Values(discardStop, closeStop, exitStop),
                                            ::testing::Values(uint8_t(1), ownThreadModel)),
                         CaseName);

} // namespace channelStops
