// SETVALUE over the engine process, both models: a value that is empty,
// blank, no decimal number or out of its range is refused with result 1,
// GETVALUE still gives the value it had, and the speech is that of the
// value kept.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "listening_client.h"

namespace {

static_assert(defaultVoiceFormat == 303054464u);

struct aValueCase {
  const char *name;
  const char *kept;                  // set first, and kept
  std::vector<const char *> refused; // each refused after it
};

const std::vector<aValueCase> valueCases = {
    {"Speed", "1.5", {"", " ", "-1", "0", "0x10", "1.5 ", " 1.5", "fast", "nan", "inf", "-1e999", "1e-999999999", "0.001"}},
    {"Pitch", "110", {"", " ", "0", "-5", "640", "0x10", "1e39", "nan"}},
    // The voice's own format, defaultVoiceFormat in decimal.
    {"AudioFormat", "303054464", {"", " ", "-1", "0x10", "1.5", "4294967296"}},
};

class EngineValuesTest : public anEnglishVoiceTest {};

TEST_P(EngineValuesTest, ARefusedValueKeepsTheValueItHad) {
  const uint8_t model = GetParam();
  aListeningClient client;
  ASSERT_TRUE(client.open({{1, EnglishOpenPackage(1, model)}, {2, EnglishOpenPackage(2, model)}}));
  uint16_t id = 1000;
  struct anAsked {
    std::string what;
    uint16_t set, get;
    std::string kept;
  };
  std::vector<anAsked> asked;
  aPackageBytes first, second;
  for (const aValueCase &value : valueCases) {
    Append(first, SetValuePackage(1, id++, value.name, value.kept));
    Append(second, SetValuePackage(2, id++, value.name, value.kept));
    for (const char *refused : value.refused) {
      asked.push_back({std::string(value.name) + " \"" + refused + "\"", id, static_cast<uint16_t>(id + 1), value.kept});
      Append(first, SetValuePackage(1, id, value.name, refused));
      Append(first, GetValuePackage(1, static_cast<uint16_t>(id + 1), value.name));
      id = static_cast<uint16_t>(id + 2);
    }
  }
  // The residual-LPC voice takes no volume: refused by the module, so not
  // stored either.
  Append(first, SetValuePackage(1, 900, "Volume", "0.5"));
  Append(first, GetValuePackage(1, 901, "Volume"));
  Append(first, TextPackage(1, englishKind.text, 100));
  Append(second, TextPackage(2, englishKind.text, 200));
  client.send(first);
  client.send(second);
  ASSERT_TRUE(client.listenUntil([&] { return client.record.ended(100) && client.record.ended(200); }))
      << ModelName(model);
  for (const anAsked &request : asked) {
    ASSERT_EQ(client.record.replies[request.set].size(), 1u) << ModelName(model) << ", " << request.what;
    EXPECT_EQ(client.record.replies[request.set].front().result, 1) << ModelName(model) << ", " << request.what;
    ASSERT_EQ(client.record.replies[request.get].size(), 1u) << ModelName(model) << ", " << request.what;
    EXPECT_EQ(client.record.replies[request.get].front().data, request.kept) << ModelName(model) << ", " << request.what;
  }
  EXPECT_EQ(client.record.replies[900].front().result, 1) << ModelName(model);
  EXPECT_EQ(client.record.replies[901].front().result, 1) << ModelName(model) << ": " << client.record.replies[901].front().data;
  EXPECT_TRUE(client.record.samplesByText[100] == client.record.samplesByText[200])
      << ModelName(model) << ": " << client.record.sampleBytes(100) << " bytes of audio, with the kept values alone "
      << client.record.sampleBytes(200);
  const aTTSRunResult result = client.exit();
  EXPECT_EQ(result.errors.find("Sanitizer"), std::string::npos) << result.errors;
}

INSTANTIATE_TEST_SUITE_P(InLineAndThreaded, EngineValuesTest, ::testing::Values(uint8_t(1), ownThreadModel));

} // namespace
