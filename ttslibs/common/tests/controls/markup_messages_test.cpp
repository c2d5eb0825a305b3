// The message blocks of the control parsers and of in-text transcriptions:
// every number has its severity and a text the formatter takes whole.
#include <gtest/gtest.h>

#include <set>

#include "controls/control_parsing.h"
#include "cppbase/message_list.h"
#include "notation/transcription_messages.h"

namespace {

// Formats the message through a fresh list, so a count of 0 afterwards proves that the formatting
// itself added no complaint. A leftover "%(" would be an insert marker such as "%(1)" that was not
// replaced. Callers pass "[1]" for each insert, so a message that has no inserts fails the last
// check and must be kept out by the caller.
void ExpectFormats(const aMessage& message) {
  aMessageList list(true);
  const std::string text = list.formatMessage(message, true);
  EXPECT_EQ(list.messageCount(), 0u) << message.messageNumber();  // no formatting complaint
  EXPECT_EQ(text.find("%("), std::string::npos) << message.messageNumber();
  EXPECT_NE(text.find("[1]"), std::string::npos) << message.messageNumber() << ": " << text;
}

TEST(MarkupMessagesTest, SpeechControlBlock) {
  const aControlContext context{"p", 1, 2};
  const std::set<uint16_t> unused = {26207};
  // A number in none of the severity sets is expected to be an error, so a new message of this
  // block needs an entry here unless it is one.
  const std::set<uint16_t> information = {26101, 26102, 26103, 26106, 26109, 26112, 26116, 26118,
                                          26122, 26124, 26126, 26128, 26136, 26137, 26138, 26141,
                                          26144, 26145, 26149, 26159, 26163, 26164, 26166, 26167,
                                          26168, 26169, 26170, 26171, 26172, 26173, 26179, 26181,
                                          26182, 26189, 26200};
  const std::set<uint16_t> warning = {26151, 26195, 26199};
  const std::set<uint16_t> fatal = {26152, 26153};
  // Messages without inserts, whose text cannot show one.
  const std::set<uint16_t> plain = {26154, 26181, 26182, 26190, 26191, 26193, 26194};
  for (uint16_t number = 26101; number <= 26210; ++number) {
    const aMessage message = context.message(number, "[1]", "[1]", "[1]", "[1]");
    // The unused number must still yield a message, with fatal severity; its path and text are not
    // checked.
    if (unused.count(number) != 0) {
      EXPECT_EQ(message.severity(), fatalErrorSeverity) << number;
      continue;
    }
    const aMessageSeverity expected = information.count(number) ? informationSeverity
                                      : warning.count(number)   ? warningSeverity
                                      : fatal.count(number)     ? fatalErrorSeverity
                                                                : errorSeverity;
    EXPECT_EQ(message.severity(), expected) << number;
    EXPECT_EQ(message.endUserPathName(), "p");
    // Numbers in plain skip the format check but have had their severity checked above; 26181 and
    // 26182 are in both plain and information.
    if (plain.count(number) == 0) ExpectFormats(message);
  }
}

// This block is built without a control context, so the path must stay empty. The severity of
// 29716 and 29717 is fatal, but 29716 alone is left out of the format check.
TEST(MarkupMessagesTest, TranscriptionBlock) {
  const std::set<uint16_t> warning = {29705, 29706, 29708, 29709, 29710, 29711, 29712, 29713};
  for (uint16_t number = 29701; number <= 29765; ++number) {
    const aMessage message = TranscriptionMessage(number, "[1]", "[1]", "[1]", "[1]");
    const aMessageSeverity expected = number == 29716 || number == 29717 ? fatalErrorSeverity
                                      : warning.count(number)           ? warningSeverity
                                                                        : errorSeverity;
    EXPECT_EQ(message.severity(), expected) << number;
    EXPECT_TRUE(message.endUserPathName().empty());
    if (number != 29716) ExpectFormats(message);
  }
}

}  // namespace
