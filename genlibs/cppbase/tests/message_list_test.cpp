/*
 * Checks the two modes of a message list. Built with false, it prints an added message to
 * std::cerr as banner, optional location line, wrapped text and rule, and does not keep it; built
 * with true, it keeps copies in the order of adding, linked through next(), and prints nothing. In
 * both modes addMessage returns the running count and the highest severity is tracked. A capture
 * of std::cerr has to exist before the message is added, since it swaps the stream's buffer only
 * while it lives.
 */
#include <gtest/gtest.h>

#include <sstream>

#include "cppbase/message_list.h"
#include "message_test_support.h"

namespace {

const char* const bannerRule = "======================================================\n";

TEST(MessageListPrint, UnknownKeywordMessageIsPrintedAsBannerWrappedTextAndRule) {
  aMessageList list(false, 80, 3);
  aStandardErrorCapture err;
  const uint32_t count = list.addMessage(aMessage(
      15612, errorSeverity,
      "[diagnoseUnknownKeyword] Command Line Error:  Token %(1) in the program arguments is \"%(2)\".  "
      "This keyword is not defined for the %(3).  The token has therefore been ignored.",
      TTS_HERE, "1", "-bogus", "TTS main module"));
  EXPECT_EQ(count, 1u);
  EXPECT_EQ(err.text(),
            ">>>>>>>>>   [TTS15612]   Error   <<<<<<<<<\n"
            "[diagnoseUnknownKeyword] Command Line Error:  Token 1 in the program arguments\n"
            "is \"-bogus\".  This keyword is not defined for the TTS main module.  The token\n"
            "has therefore been ignored.\n" +
                std::string(bannerRule));
  // The severity outlives the message, which was printed and not kept.
  EXPECT_EQ(list.highestSeverity(), errorSeverity);
  EXPECT_EQ(list.firstMessage(), nullptr);
}

struct aLocationCase {
  const char* path;
  uint32_t line, column;
  const char* locationLine;
};

TEST(MessageListPrint, EndUserLocationLine) {
  // Without a path there is no location line at all, and a column is dropped when the line is 0.
  // The %(w) prefix differs: it names a column or line on its own.
  const aLocationCase cases[] = {
      {"", 12, 4, ""},
      {"in.chn", 0, 0, "File in.chn:\n"},
      {"in.chn", 12, 0, "File in.chn; Line 12:\n"},
      {"in.chn", 12, 4, "File in.chn; Line 12; Column 4:\n"},
      {"in.chn", 0, 4, "File in.chn:\n"},
  };
  for (const auto& c : cases) {
    aMessageList list(false);
    aStandardErrorCapture err;
    list.addMessage(aMessage(46801, informationSeverity, "Done.", TTS_HERE, c.path, c.line, c.column));
    EXPECT_EQ(err.text(), ">>>>>>>>>   [TTS46801]   Information   <<<<<<<<<\n" + std::string(c.locationLine) +
                              "Done.\n" + bannerRule)
        << c.path << " " << c.line << " " << c.column;
  }
}

TEST(MessageListPrint, MessagesOutsideTheFormattedRangesPrintAnEmptyText) {
  // Banner and rule are still printed around an empty line, and the number is not padded, so 0
  // gives [TTS0].
  for (uint16_t number : {0, 9999, 40000, 60000}) {
    aMessageList list(false);
    aStandardErrorCapture err;
    list.addMessage(aMessage(number, warningSeverity, "never shown", TTS_HERE));
    EXPECT_EQ(err.text(), ">>>>>>>>>   [TTS" + std::to_string(number) + "]   Warning   <<<<<<<<<\n\n" + bannerRule);
  }
}

TEST(MessageListPrint, BadCodeIsReportedBeforeTheMessageHoldingIt) {
  aMessageList list(false);
  aStandardErrorCapture err;
  // Formatting has to finish before the message's own banner is written, or the report would land
  // in the middle of it. The report counts too, hence 2, and its error severity outranks the
  // warning that caused it.
  EXPECT_EQ(list.addMessage(aMessage(16001, warningSeverity, "x%(q)y", TTS_HERE)), 2u);
  const std::string out = err.text();
  const size_t bad = out.find("[TTS27203]   Error");
  const size_t own = out.find("[TTS16001]   Warning");
  ASSERT_NE(bad, std::string::npos);
  ASSERT_NE(own, std::string::npos);
  EXPECT_LT(bad, own);
  EXPECT_NE(out.find("beginning \"q...\" in the raw text of message\n16001 is malformed"), std::string::npos);
  EXPECT_NE(out.find("   <<<<<<<<<\nxy\n"), std::string::npos);
  EXPECT_EQ(list.highestSeverity(), errorSeverity);
}

TEST(MessageListCollect, KeepsCopiesCountAndHighestSeverityUntilClear) {
  aMessageList list(true);
  aStandardErrorCapture err;
  EXPECT_EQ(list.addMessage(aMessage(16001, warningSeverity, "one", TTS_HERE)), 1u);
  EXPECT_EQ(list.addMessage(aMessage(16002, fatalErrorSeverity, "two", TTS_HERE, "p", 1, 2, "i1")), 2u);
  EXPECT_EQ(list.addMessage(aMessage(16003, errorSeverity, "three", TTS_HERE)), 3u);
  EXPECT_EQ(err.text(), "");
  EXPECT_EQ(list.highestSeverity(), fatalErrorSeverity);
  EXPECT_EQ(KeptNumbers(list), "16001 16002 16003");
  const aMessage* second = list.firstMessage()->next();
  EXPECT_EQ(second->endUserPathName(), "p");
  EXPECT_EQ(second->endUserColumnNumber(), 2u);
  EXPECT_EQ(second->insertImage(1), "i1");
  EXPECT_EQ(list.lastMessage()->next(), nullptr);

  // Set to a value other than the default so that the check after clear() proves the exception
  // kind is reset along with the messages.
  list.setExceptionKind(valueError);
  list.clear();
  EXPECT_EQ(list.messageCount(), 0u);
  EXPECT_EQ(list.highestSeverity(), informationSeverity);
  EXPECT_EQ(list.exceptionKind(), noException);
  EXPECT_EQ(list.firstMessage(), nullptr);
  EXPECT_EQ(list.lastMessage(), nullptr);
  EXPECT_EQ(list.addMessage(aMessage(16004, informationSeverity, "again", TTS_HERE)), 1u);
  EXPECT_EQ(KeptNumbers(list), "16004");
}

TEST(MessageListCollect, AddedMessageIsACopyWithoutTheCallersLink) {
  aMessage other(16009, informationSeverity, "other", TTS_HERE);
  aMessage message(16010, informationSeverity, "text", TTS_HERE);
  // Copying a message copies its link as well, so the list has to cut the link in its own copy;
  // otherwise a walk from firstMessage() would run on into a message that was never added.
  message.setNext(&other);
  aMessageList list(true);
  list.addMessage(message);
  EXPECT_NE(list.firstMessage(), &message);
  EXPECT_EQ(list.firstMessage()->next(), nullptr);
  EXPECT_EQ(message.next(), &other);
}

TEST(MessageListCollect, ForEachMessageFormatsVisitsInOrderAndStops) {
  aMessageList list(true);
  list.addMessage(aMessage(16001, warningSeverity, "first %(1)", TTS_HERE, "A"));
  list.addMessage(aMessage(16002, warningSeverity, "second", TTS_HERE));
  list.addMessage(aMessage(16003, warningSeverity, "third", TTS_HERE));

  std::string seen;
  list.forEachMessage(true, [&](const aMessage& m, const std::string& text) {
    seen += m.messageNumberImage() + ":" + text + ";";
    // Returning false ends the walk after the current message: 16002 is still recorded, 16003 is
    // not reached.
    return m.messageNumber() != 16002;
  });
  EXPECT_EQ(seen, "16001:first A;16002:second;");

  struct aTally {
    int visits = 0;
    std::string texts;
  } tally;
  // This form hands the caller's pointer back as the last argument, so the lambda needs no
  // capture. With false as first argument the messages are visited but their texts arrive empty.
  list.forEachMessage(false, &tally, [](const aMessage&, const std::string& text, void* context) {
    auto* t = static_cast<aTally*>(context);
    ++t->visits;
    t->texts += text;
    return true;
  });
  EXPECT_EQ(tally.visits, 3);
  EXPECT_EQ(tally.texts, "");
}

TEST(MessageListCollect, ProblemsFoundWhileVisitingAreAppendedAndVisitedToo) {
  aMessageList list(true);
  list.addMessage(aMessage(16001, warningSeverity, "bad %(m) code", TTS_HERE));
  std::string seen;
  // Formatting 16001 appends the report 27202 while the walk is under way, so the next link must
  // be read after formatting. The report itself formats without a problem, which ends the walk at
  // two messages.
  list.forEachMessage(true, [&](const aMessage& m, const std::string& text) {
    seen += m.messageNumberImage() + (text.empty() ? "" : "+") + " ";
    return true;
  });
  EXPECT_EQ(seen, "16001+ 27202+ ");
  EXPECT_EQ(list.messageCount(), 2u);
}

TEST(MessageListLifetime, DestroyingTwiceDoesNothingTheSecondTime) {
  alignas(aMessageList) unsigned char storage[sizeof(aMessageList)];
  auto* list = new (storage) aMessageList(true);
  list->addMessage(aMessage(16001, errorSeverity, "kept", TTS_HERE));
  EXPECT_TRUE(list->isValid());
  list->~aMessageList();
  EXPECT_FALSE(list->isValid());
  list->~aMessageList();  // the mark is gone: nothing is freed again
  EXPECT_FALSE(list->isValid());
}

}  // namespace
