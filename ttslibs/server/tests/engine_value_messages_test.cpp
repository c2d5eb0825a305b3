// What the messages of the engine process say of a value a client sent:
// control characters and long values in every value the channel passes on
// (and in a plain variable's name), on an English, an Italian and a
// moduleless channel, both models. Each message quotes a bounded part of
// the value with its control characters escaped, the message stream holds
// no control character but its line ends, and no value brings the
// message list's build error (27201). A long number is a number: out of
// range where a bound says so, never "not a number".
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "listening_client.h"
#include "message_stream_checks.h"

namespace {

struct aQuotedValue {
  std::string value;
  std::string image; // as a message quotes it, spelled out here
  bool number;
};

std::string Repeated(const std::string &part, size_t times) {
  std::string all;
  for (size_t i = 0; i < times; ++i)
    all += part;
  return all;
}

const std::vector<aQuotedValue> &QuotedValues() {
  static const std::vector<aQuotedValue> values = {
      {std::string("1\0" "5", 3), "1\\x005", false},
      {"\x01", "\\x01", false},
      {"\x1b[2J", "\\x1b[2J", false},
      {"2\x7f", "2\\x7f", false},
      {"1.5\r\n", "1.5\\r\\n", false},
      {std::string(65536, '\x01'), Repeated("\\x01", 10) + "... (65,536 bytes)", false},
      {"0." + std::string(65000, '0') + "1", "0." + std::string(38, '0') + "... (65,003 bytes)", true},
      {"4." + std::string(65000, '0') + "1", "4." + std::string(38, '0') + "... (65,003 bytes)", true},
      {std::string(65536, '7'), std::string(40, '7') + "... (65,536 bytes)", true},
  };
  return values;
}

const char *const valueNames[] = {"Speed", "Pitch", "Volume", "AudioFormat"};

class EngineValueMessagesTest : public anEnglishVoiceTest {
protected:
  aSetupFolder setup{"value_messages"}; // x.chn: one source module
};

TEST_P(EngineValueMessagesTest, EveryValueIsQuotedBoundedAndEscaped) {
  const uint8_t model = GetParam();
  if (!HasItalianVoiceData())
    GTEST_SKIP() << "the build generated no Italian voice data";
  aListeningClient client;
  const std::vector<std::pair<uint16_t, aPackageBytes>> opens = {
      {1, OpenKind(englishKind, 1, model)}, {2, OpenKind(italianKind, 2, model)}, {3, OpenPackage(3, setup.path() + "/x.chn", model)}};
  ASSERT_TRUE(client.open(opens)) << ModelName(model);
  std::vector<uint16_t> channels;
  for (const auto &[id, bytes] : opens)
    channels.push_back(client.record.opened.at(id));

  uint16_t id = 1000;
  size_t requests = 0;
  for (const uint16_t channel : channels) {
    aPackageBytes write;
    for (const aQuotedValue &value : QuotedValues())
      for (const char *name : valueNames)
        Append(write, SetValuePackage(channel, id++, name, value.value)), ++requests;
    // Plain variables named with control characters, past their bound.
    for (char n = '0'; n < '6'; ++n)
      Append(write, SetValuePackage(channel, id++, std::string("\x1b[31m") + n, std::string(65536, 'v'))), ++requests;
    client.send(write);
  }
  ASSERT_TRUE(client.listenUntil([&] { return client.record.replies.count(static_cast<uint16_t>(id - 1)) != 0; }))
      << ModelName(model);
  const aTTSRunResult result = client.exit();
  const std::string &errors = result.errors;
  const std::string messages = OneLineMessages(errors);
  const std::string where = ModelName(model);

  for (uint16_t asked = 1000; asked < id; ++asked)
    EXPECT_EQ(client.record.replies[asked].size(), 1u) << where << ", request " << asked;
  ExpectShowableMessages(errors, where, 1000);
  // A few hundred bytes a request, not the value.
  EXPECT_LT(errors.size(), requests * 400) << where << ": " << errors.size() << " bytes of messages for " << requests
                                           << " requests";

  for (const aQuotedValue &value : QuotedValues())
    for (const char *name : valueNames) {
      const std::string noNumber = "Value " + value.image + " for " + name + " is not a number";
      EXPECT_EQ(CountOccurrences(messages, noNumber), value.number ? 0u : channels.size())
          << where << ": " << noNumber << "\n" << messages.substr(0, 4000);
    }
  // The long numbers where a bound stands: on every channel.
  const std::vector<aQuotedValue> &values = QuotedValues();
  for (const std::string &said :
       {"Value " + values[6].image + " for Speed is out of range", "Value " + values[6].image + " for Pitch is out of range",
        "Value " + values[6].image + " for AudioFormat is out of range",
        "Value " + values[7].image + " for AudioFormat is out of range",
        "Value " + values[8].image + " for AudioFormat is out of range"})
    EXPECT_EQ(CountOccurrences(messages, said), channels.size()) << where << ": " << said << "\n" << messages.substr(0, 4000);
  for (const uint16_t channel : channels) {
    for (const size_t v : {7u, 8u}) {
      const std::string slowest = "speech rate " + values[v].image + " on channel " + std::to_string(channel) +
                                  " is above the slowest rate 4.0; 4.0 is used";
      EXPECT_EQ(CountOccurrences(messages, slowest), 1u) << where << ": " << slowest;
    }
    EXPECT_GE(CountOccurrences(messages, "channel " + std::to_string(channel) + ". Variable \\x1b[31m"), 1u)
        << where << ", channel " << channel;
  }
  EXPECT_EQ(result.errors.find("Sanitizer"), std::string::npos) << result.errors.substr(0, 4000);
}

INSTANTIATE_TEST_SUITE_P(InLineAndThreaded, EngineValueMessagesTest, ::testing::Values(uint8_t(1), ownThreadModel));

} // namespace
