// What the messages of the engine process say of text from outside that is
// not a value: the set-up file an OPEN names (missing, or there and
// refused), the lines of a set-up file, a variable name a GETVALUE asks
// for, the headers of a mail, a text's speech controls. Each control
// character class and a long run (64 KiB where the place takes it), on
// both models: no text brings the message list's build error (27201), the
// message stream holds no control character but its line ends, each
// message stays bounded, and a file name is quoted with its control
// characters escaped.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "listening_client.h"
#include "message_stream_checks.h"

namespace {

struct aControlCharacter {
  char character;
  const char *escape; // as a message shows it, spelled out here
};

const std::vector<aControlCharacter> &ControlCharacters() {
  static const std::vector<aControlCharacter> characters = {
      {'\0', "\\x00"}, {'\x01', "\\x01"}, {'\t', "\\t"}, {'\n', "\\n"}, {'\r', "\\r"}, {'\x1b', "\\x1b"}, {'\x7f', "\\x7f"},
  };
  return characters;
}

class EngineOutsideTextMessagesTest : public anEnglishVoiceTest {
protected:
  aSetupFolder setup{"outside_text"};
  void write(const std::string &name, const std::string &content) {
    std::ofstream(setup.path() + "/" + name, std::ios::binary) << content;
  }
};

TEST_P(EngineOutsideTextMessagesTest, EveryOutsideTextIsQuotedBoundedAndEscaped) {
  const uint8_t model = GetParam();
  const std::string where = ModelName(model);
  const std::string longRun(65536, '\x1b');
  std::vector<std::string> missingShown, presentShown;
  aPackageBytes opens;
  uint16_t id = 100;
  for (const aControlCharacter &c : ControlCharacters()) {
    const std::string one(1, c.character);
    // Missing: the name as sent (a NUL ends it).
    Append(opens, OpenPackage(id++, setup.path() + "/gone" + one + "x.chn", model));
    missingShown.push_back(setup.path() + "/gone" + (c.character == '\0' ? "" : c.escape + std::string("x.chn")));
    // There, its one line naming no module in words that hold the
    // character (refused by the chain's check), or a variable line that
    // cannot be read (refused while the file is read).
    if (c.character == '\0') {
      write("nul.chn", "ro" + one + "le INTERNAL no" + one + "such\n");
      Append(opens, OpenPackage(id++, setup.path() + "/nul.chn", model));
      continue;
    }
    for (const std::string kind : {"bad", "var"}) {
      write(kind + one + ".chn", kind == "bad" ? "ro" + one + "le INTERNAL no" + one + "such\n" : "V = ${V" + one + "\n");
      Append(opens, OpenPackage(id++, setup.path() + "/" + kind + one + ".chn", model));
      presentShown.push_back(setup.path() + "/" + kind + c.escape + ".chn");
    }
  }
  // As long a name as an OPEN packet takes (4096 bytes of data).
  const std::string longName = setup.path() + "/" + std::string(2000, 'n') + std::string(2000, '\x01');
  std::string longNameBytes = std::to_string(longName.size());
  longNameBytes.insert(1, ",");
  Append(opens, OpenPackage(id++, longName, model));
  write("long_line.chn", longRun + "\n");
  Append(opens, OpenPackage(id++, setup.path() + "/long_line.chn", model));
  write("long_role.chn", std::string(4000, '\x7f') + " INTERNAL " + std::string(4000, '\x01') + "\n");
  Append(opens, OpenPackage(id++, setup.path() + "/long_role.chn", model));

  aListeningClient client;
  client.send(opens);
  ASSERT_TRUE(client.open({{1, OpenKind(englishKind, 1, model)}, {2, OpenKind(emailKind, 2, model)}})) << where;
  const uint16_t channel = client.record.opened.at(1);
  // Mail headers the e-mail reader quotes when it cannot read a part.
  aPackageBytes mails;
  uint16_t mail = 2000;
  for (const aControlCharacter &c : ControlCharacters()) {
    const std::string one(1, c.character);
    Append(mails, TextPackage(client.record.opened.at(2),
                              "Subject: s\nContent-Type: text/plain; charset=x-" + one + "y\n\nabc\n", mail++));
    Append(mails, TextPackage(client.record.opened.at(2),
                              "Subject: s\nContent-Transfer-Encoding: x" + one + "y\n\nabc\n", mail++));
  }
  Append(mails, TextPackage(client.record.opened.at(2),
                            "Subject: s\nContent-Transfer-Encoding: " + longRun + "\n\nabc\n", mail++));
  const uint16_t lastMail = static_cast<uint16_t>(mail - 1);
  // Speech controls of a text that a front end quotes when it ignores them.
  for (const aControlCharacter &c : ControlCharacters())
    Append(mails, TextPackage(channel, "Hello \\!D" + std::string(1, c.character) + "p world.", mail++));
  Append(mails, TextPackage(channel, "Hello \\!" + longRun + " world.", mail++));
  client.send(mails);
  // Each channel takes its texts in order: its last one ending is enough.
  ASSERT_TRUE(client.listenUntil([&] {
    return client.record.endsByText[lastMail] != 0 && client.record.endsByText[static_cast<uint16_t>(mail - 1)] != 0;
  })) << where << ": the last texts did not end";
  aPackageBytes asks;
  uint16_t ask = 1000;
  for (const aControlCharacter &c : ControlCharacters())
    Append(asks, GetValuePackage(channel, ask++, "Sp" + std::string(1, c.character) + "eed"));
  Append(asks, GetValuePackage(channel, ask++, longRun));
  client.send(asks);
  ASSERT_TRUE(client.listenUntil([&] { return client.record.replies.count(static_cast<uint16_t>(ask - 1)) != 0; }))
      << where;
  const aTTSRunResult result = client.exit();
  const std::string messages = OneLineMessages(result.errors);

  EXPECT_EQ(client.record.opened.size(), 2u) << where << ": a refused OPEN opened";
  EXPECT_GE(CountOccurrences(messages, "[TTS35713]"), 1u) << where << ": no mail part was unreadable";
  EXPECT_GE(CountOccurrences(messages, "[TTS26188]"), 1u) << where << ": no speech control was refused";
  ExpectShowableMessages(result.errors, where, 1400);
  for (const std::string &shown : missingShown)
    EXPECT_GE(CountOccurrences(messages, "loadChannelInitializationFile: " + shown), 1u)
        << where << ": " << shown << "\n" << messages.substr(0, 4000);
  for (const std::string &shown : presentShown)
    EXPECT_GE(CountOccurrences(messages, "line 1 of " + shown), 1u) << where << ": " << shown << "\n"
                                                                    << messages.substr(0, 4000);
  EXPECT_GE(CountOccurrences(messages, "nnn... (" + longNameBytes + " bytes)"), 1u)
      << where << ": the long name, cut\n" << messages.substr(0, 4000);
  EXPECT_EQ(result.errors.find("Sanitizer"), std::string::npos) << result.errors.substr(0, 4000);
}

INSTANTIATE_TEST_SUITE_P(InLineAndThreaded, EngineOutsideTextMessagesTest, ::testing::Values(uint8_t(1), ownThreadModel));

} // namespace
