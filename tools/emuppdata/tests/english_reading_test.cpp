// The e-mail reader with the American English rules, word lists and
// parameters on whole messages: what a listener is told of the headers,
// the body, quoted and forwarded parts, attachments and the signature.
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "chanpack/channel_text_packet.h"
#include "chanpack/information_packet.h"
#include "cppbase/message_list.h"
#include "emupp/emupp_module.h"
#include "emupp/vav_data_block.h"
#include "emuppdata/rule_compiler.h"
#include "rule_application.h"

namespace {

class EnglishReading : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    rules = new std::filesystem::path(std::filesystem::temp_directory_path() /
                                      ("emuppdata_rules_" + std::to_string(getpid())));
    std::filesystem::create_directories(*rules);
    for (const aRuleNet& net : CompileRuleSources(EnglishRuleSources()))
      ASSERT_TRUE(WriteRuleMachine(net, (*rules / ("lengusg." + net.name + ".rfs")).string()));
  }
  static void TearDownTestSuite() {
    std::filesystem::remove_all(*rules);
    delete rules;
    rules = nullptr;
  }

  // The set-up of a channel line with the English data, then the message
  // read to its end (one packet: every part rendered).
  std::string read(const std::string& message) {
    const std::string data = TTS_EMUPP_DATA_DIR;
    std::vector<std::string> words = {"emupp", "-americanenglish", "-fsmbase", rules->string(), "-dictdir",
                                      data + "/dict", "-params", data + "/params.txt", "-minwords", "100000"};
    std::vector<char*> argv;
    for (std::string& w : words) argv.push_back(w.data());
    argv.push_back(nullptr);
    anInformationPacket* info = &information;
    std::unique_ptr<aModuleParameterBlock> block(
        EMUPPSetup(static_cast<int32_t>(words.size()), argv.data(), &info));
    if (block == nullptr) {
      ADD_FAILURE() << "the set-up failed";
      return {};
    }
    aChannelTextPacket packet(1, 2, 3, 0, message.data(), static_cast<uint32_t>(message.size()),
                              byteTextEncoding, &packetMessages);
    if (EMUPPModule(block.get(), &packet) != &packet) {
      ADD_FAILURE() << "no packet handed on";
      return {};
    }
    return packet.text();
  }

  static std::string Fixture(const char* name) {
    return ReadAll(std::string(TTS_LIBRARY_SOURCE_DIR) + "/../../data/texts/" + name);
  }

  static std::string All(aMessageList& list) {
    std::string all;
    list.forEachMessage(true, [&](const aMessage&, const std::string& text) {
      all += text + "\n";
      return true;
    });
    return all;
  }

  // Each piece appears, in this order.
  static void ExpectInOrder(const std::string& text, const std::vector<std::string>& pieces) {
    size_t at = 0;
    for (const std::string& piece : pieces) {
      const size_t found = text.find(piece, at);
      EXPECT_NE(found, std::string::npos) << "\"" << piece << "\" after position " << at << " in\n" << text;
      if (found != std::string::npos) at = found + piece.size();
    }
  }

  static std::filesystem::path* rules;
  aMessageList setupMessages;
  anInformationPacket information{0, 0, 0, &setupMessages};
  aMessageList packetMessages;
};
std::filesystem::path* EnglishReading::rules = nullptr;

TEST_F(EnglishReading, AReplyWithAQuotationAndASignature) {
  const std::string text = read(Fixture("reply.eml"));
  ExpectInOrder(text, {"\\!uSm \\!{!T160", "Message from Jane Doe", "Sent on Tuesday, 15 December 2026, 1:05 PM",
                       "Subject: Reply: Lunch on Friday", "Hi John,", "the Power Point training room",
                       "w w w dot example dot org slash menu", "Basic  smiley.",
                       // The quotation in the second voice, then back.
                       "\\!{!T185", "Quoted text, level 1 follows.", "Are you free for lunch on Friday?",
                       "\\!{!T160", "Back to the message.", "Thanks,",
                       // The signature: the name first, the title without an
                       // introduction, the address read aloud.
                       "Signed, Jane Doe", "Senior Software Engineer", "Example Corp.",
                       "E-mail: jane dot doe at example dot com"});
  // The header lines themselves are not read.
  EXPECT_EQ(text.find("Message-ID"), std::string::npos);
  EXPECT_EQ(text.find("To:"), std::string::npos);
  // Mail as it comes over the wire, with CR LF line ends, reads the same.
  std::string crlf;
  for (char c : Fixture("reply.eml")) crlf += c == '\n' ? std::string("\r\n") : std::string(1, c);
  EXPECT_EQ(read(crlf), text);
  // Nothing went wrong on the way.
  EXPECT_EQ(setupMessages.messageCount(), 0u) << All(setupMessages);
  EXPECT_EQ(packetMessages.messageCount(), 0u) << All(packetMessages);
}

TEST_F(EnglishReading, AForwardedMessageIsAnnouncedInItsOwnVoice) {
  const std::string text = read(Fixture("forwarded.eml"));
  ExpectInOrder(text, {"Message from Smith, John", "Sent on Monday, 14 December 2026, 9:30 AM",
                       "Subject: Forwarded: Agenda for the review", "Please read the agenda",
                       "\\!{!T185", "Forwarded message, level 1 follows.", "Message from Alice Brown",
                       "Sent on Friday, 11 December 2026, 4:45 PM", "the release plan", "the open bugs",
                       "See you there.", "\\!{!T160", "Back to the message.", "John"});
  EXPECT_EQ(text.find("Forwarded message ---"), std::string::npos);
}

// A number with its ordinal ending stays one word for the front end ("the
// 24th", not "the 24 th"); words of mixed case and numbers run into words
// are still split.
TEST_F(EnglishReading, OrdinalsStayWholeWhereMixedCaseWordsSplit) {
  const std::string text = read(
      "From: Ann Lee <ann@example.com>\nSubject: Dates\n\n"
      "We meet Tue 24th - Thu 26th Sept, the 2nd, the 103RD, the 21st. and the 11th; bring the PowerPoint.\n");
  ExpectInOrder(text, {" 24th - Thu 26th Sept", "the 2nd", "the 103RD", "the 21st.", "the 11th;",
                       "the Power Point"});
}

TEST_F(EnglishReading, AnAttachmentIsAnnouncedNotRead) {
  const std::string text = read(Fixture("photo.eml"));
  ExpectInOrder(text, {"Message from Bob Lee", "Sent on Saturday, 12 December 2026, 8:15 PM",
                       "Subject: Photo from the trip", "The photo from the trip is attached.",
                       "The message has", "attached."});
  EXPECT_EQ(text.find("/9j/"), std::string::npos);
  EXPECT_EQ(text.find("Content-Type"), std::string::npos);
}

}  // namespace
