// Every mail sent to an e-mail channel is its own speech: one end of speech
// under the mail's own reference id, whether the mails come one by one or
// several in one write, plain or with a part the reader cannot decode, with
// an empty body or one long enough to be read over several steps. Over the
// engine process, on both models.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdint>
#include <random>
#include <string>
#include <vector>

#include "cppbase/value_image.h"
#include "listening_client.h"

namespace {

struct aDrawnMail {
  uint16_t id;
  std::string text;
  bool unreadable;
};

// A body of N words in sentences of seven.
std::string Words(int count) {
  static const char *const words[] = {"the", "slides", "are", "ready", "for", "noon", "today"};
  std::string body;
  for (int i = 0; i < count; ++i)
    body += std::string(words[i % 7]) + (i % 7 == 6 ? ".\n" : " ");
  return body + (count % 7 == 0 ? "" : "now.\n");
}

// A mail from the grammar of the ones a client sends: some headers, maybe
// a part that cannot be read (a character set, a transfer encoding, its
// data, an attached message with no body), a body empty, short or long,
// its line ends LF or CRLF. A long one is read over several steps.
aDrawnMail DrawMail(std::mt19937 &random, uint16_t id, bool isLong) {
  auto pick = [&](int count) { return std::uniform_int_distribution<int>(0, count - 1)(random); };
  static const char controls[] = {'\x01', '\t', '\x1b', '\x7f'};
  const std::string control(1, controls[pick(4)]);
  std::string headers = pick(2) == 0 ? "From: mary@example.com\n" : "";
  headers += "Subject: note " + std::to_string(id) + "\n";
  const int kind = pick(6);
  switch (kind) {
  case 1:
    headers += "Content-Type: text/plain; charset=x-" + control + "y\n";
    break;
  case 2:
    headers += "Content-Transfer-Encoding: x" + control + "y\n";
    break;
  case 3:
    headers += "MIME-Version: 1.0\nContent-Type: text/plain; charset=utf-16\nContent-Transfer-Encoding: base64\n";
    break;
  case 4:
    headers += "MIME-Version: 1.0\nContent-Type: message/rfc822\n";
    break;
  default:
    break; // plain
  }
  std::string body;
  if (kind == 3)
    body = "QQ==\n"; // one byte: no UTF-16 text
  else if (const int size = isLong ? 3 : pick(6); size == 1)
    body = "abc\n";
  else if (size == 2)
    body = "Hi Mary. See you at noon. Thanks, John.\n";
  else if (size == 3)
    body = Words(160); // more than one step of the reader's
  else if (size >= 4)
    body = Words(1 + pick(20));
  std::string text = headers + "\n" + body;
  if (pick(3) == 0)
    for (size_t at = text.find('\n'); at != std::string::npos; at = text.find('\n', at + 2))
      text.insert(at, "\r");
  return {id, text, kind >= 1 && kind <= 4};
}

std::string Shown(const std::vector<aDrawnMail> &mails) {
  std::string shown;
  for (const aDrawnMail &mail : mails)
    shown += "\n  " + std::to_string(mail.id) + ": " + ValueImage(mail.text, 4000);
  return shown;
}

class EngineMailEndsTest : public anEnglishVoiceTest {};

TEST_P(EngineMailEndsTest, EveryMailEndsOnceUnderItsOwnId) {
  const uint8_t model = GetParam();
  const std::string where = ModelName(model);
  aListeningClient client;
  ASSERT_TRUE(client.open({{1, OpenKind(emailKind, 1, model)}})) << where;
  const uint16_t channel = client.record.opened.at(1);
  std::mt19937 random(1907u + model);
  std::vector<aDrawnMail> sent;
  uint16_t id = 3000;
  bool anyUnreadable = false;
  for (int group = 0; group < 14; ++group) {
    // Several in one write, or one by one, each waited for.
    const bool together = group % 2 == 0;
    const int count = std::uniform_int_distribution<int>(together ? 2 : 1, together ? 5 : 2)(random);
    std::vector<aDrawnMail> mails;
    aPackageBytes write;
    for (int m = 0; m < count; ++m) {
      // A long mail first in a write: the reader still holds its rest when
      // the next is queued.
      mails.push_back(DrawMail(random, id++, together && m == 0 && group % 4 == 0));
      anyUnreadable = anyUnreadable || mails.back().unreadable;
      Append(write, TextPackage(channel, mails.back().text, mails.back().id));
    }
    auto waitForEnd = [&](const aDrawnMail &mail) {
      return client.listenUntil([&] { return client.record.ended(mail.id); }, std::chrono::seconds(60));
    };
    if (!together) {
      for (const aDrawnMail &mail : mails) {
        client.send(TextPackage(channel, mail.text, mail.id));
        ASSERT_TRUE(waitForEnd(mail)) << where << ": mail " << mail.id << " did not end:" << Shown(mails);
      }
    } else {
      // A channel ends its texts in order: once the last has ended, so has
      // every one before it.
      client.send(write);
      ASSERT_TRUE(waitForEnd(mails.back())) << where << ": the last mail of a write did not end:" << Shown(mails);
      for (const aDrawnMail &mail : mails)
        ASSERT_TRUE(client.record.ended(mail.id))
            << where << ": mail " << mail.id << " did not end, the last of its write did:" << Shown(mails);
    }
    sent.insert(sent.end(), mails.begin(), mails.end());
  }
  const aTTSRunResult result = client.exit();
  for (const aDrawnMail &mail : sent)
    EXPECT_EQ(client.record.endsByText[mail.id], 1u)
        << where << ": ends of mail " << mail.id << ":" << Shown({mail});
  for (const auto &[named, ends] : client.record.endsByText)
    EXPECT_TRUE(named >= 3000 && named < id) << where << ": " << ends << " ends name " << named;
  for (const aDrawnMail &mail : sent)
    EXPECT_NE(client.record.sampleBytes(mail.id), 0u) << where << ": mail " << mail.id << " was not spoken";
  EXPECT_TRUE(anyUnreadable) << where << ": no mail drawn had an unreadable part";
  EXPECT_NE(result.errors.find("[TTS35713]"), std::string::npos) << where << ": no part was unreadable";
  EXPECT_EQ(result.exitCode, 0) << where << '\n' << result.errors.substr(0, 4000);
  EXPECT_EQ(result.errors.find("Sanitizer"), std::string::npos) << result.errors.substr(0, 4000);
}

INSTANTIATE_TEST_SUITE_P(InLineAndThreaded, EngineMailEndsTest, ::testing::Values(uint8_t(1), ownThreadModel));

} // namespace
