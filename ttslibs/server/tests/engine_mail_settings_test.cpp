// A mail comes from a third party: nothing in it changes the channel beyond
// that mail. Over the engine process on both models, a channel given a
// Speed reads mails that carry an escape or control tag of the front ends'
// (every form at once in a header, a body and an attachment, then the
// form and the place drawn), each
// with a plain mail queued behind it in the same write; a witness channel
// given the same Speed reads the same mails with the form's backslashes
// written as blanks. Both speak alike, the mail and the one behind it, and
// the Speed the client set stays the channel's value.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdint>
#include <iterator>
#include <random>
#include <string>

#include "../../emupp/tests/escaped_mails.h"
#include "listening_client.h"

namespace {

class EngineMailSettingsTest : public anEnglishVoiceTest {};

TEST_P(EngineMailSettingsTest, NoEscapeOfAMailChangesTheChannel) {
  const uint8_t model = GetParam();
  const std::string plain = "Subject: next\n\nPlease call me back at your earliest convenience.\n";
  aListeningClient client;
  ASSERT_TRUE(client.open({{1, OpenKind(emailKind, 1, model)}, {2, OpenKind(emailKind, 2, model)}}))
      << ModelName(model);
  const uint16_t read = client.record.opened.at(1), witness = client.record.opened.at(2);
  client.send(Concatenate({SetValuePackage(read, 900, "Speed", "2"), SetValuePackage(witness, 901, "Speed", "2")}));
  std::mt19937 random(154u + model);
  // A rate reset in a plain body; every form at once in a header, a body
  // and an attachment; then forms and places drawn.
  const std::string everyForm = EveryForm();
  const struct {
    const std::string form;
    size_t place;
  } given[] = {{"\\rst\\", 3}, {everyForm, 0}, {everyForm, 3}, {everyForm, 8}};
  constexpr uint16_t drawn = 4;
  for (uint16_t round = 0; round < std::size(given) + drawn; ++round) {
    const bool isGiven = round < std::size(given);
    const std::string form =
        isGiven ? given[round].form
                : escapeForms[std::uniform_int_distribution<size_t>(0, std::size(escapeForms) - 1)(random)];
    const auto mails = MailsAround(form), witnessMails = MailsAround(AsWords(form));
    const size_t place =
        isGiven ? given[round].place : std::uniform_int_distribution<size_t>(0, mails.size() - 1)(random);
    const std::string what = std::string(ModelName(model)) + ", " + (form == everyForm ? "every form" : form) +
                             " in " + mails[place].first;
    const uint16_t mail = static_cast<uint16_t>(100 + 2 * round), next = static_cast<uint16_t>(mail + 1);
    const uint16_t witnessMail = static_cast<uint16_t>(mail + 100), witnessNext = static_cast<uint16_t>(next + 100);
    client.send(Concatenate({TextPackage(read, mails[place].second, mail), TextPackage(read, plain, next)}));
    client.send(Concatenate(
        {TextPackage(witness, witnessMails[place].second, witnessMail), TextPackage(witness, plain, witnessNext)}));
    ASSERT_TRUE(client.listenUntil(
        [&] { return client.record.ended(next) && client.record.ended(witnessNext); }, std::chrono::seconds(120)))
        << what;
    const auto &samples = client.record.samplesByText;
    ASSERT_FALSE(samples.at(next).empty()) << what;
    EXPECT_TRUE(samples.at(mail) == samples.at(witnessMail))
        << what << ": the mail " << samples.at(mail).size() << " bytes, as words " << samples.at(witnessMail).size();
    EXPECT_TRUE(samples.at(next) == samples.at(witnessNext))
        << what << ": the mail behind it " << samples.at(next).size() << " bytes, behind the mail as words "
        << samples.at(witnessNext).size();
  }
  client.send(GetValuePackage(read, 902, "Speed"));
  ASSERT_TRUE(client.listenUntil([&] { return client.record.replies.count(902) != 0; })) << ModelName(model);
  EXPECT_EQ(client.record.replies[902].front().data, "2") << ModelName(model);
  const aTTSRunResult result = client.exit();
  EXPECT_EQ(result.exitCode, 0) << ModelName(model) << '\n' << result.errors;
  EXPECT_EQ(result.errors.find("Sanitizer"), std::string::npos) << result.errors;
}

INSTANTIATE_TEST_SUITE_P(BothModels, EngineMailSettingsTest, ::testing::Values(uint8_t(1), ownThreadModel),
                         [](const auto &info) { return std::string(ModelName(info.param)) == "threaded" ? "threaded" : "inline"; });

} // namespace
