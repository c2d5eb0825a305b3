/*
 * Checks the text images of exception kinds, severities and program statuses, then follows one
 * exception from construction through raise and catch into a message list. The enumerations are
 * mostly probed by casting raw numbers, so the tests pin the numeric order as well as the names.
 * Severities and program statuses line up value by value, which is what lets a list's highest
 * severity be cast to a completion status.
 */
#include <gtest/gtest.h>

#include "cppbase/exception.h"
#include "cppbase/message_list.h"

namespace {

TEST(ExceptionImages, NameTables) {
  EXPECT_EQ(ExceptionKindImage(noException), "noException");
  EXPECT_EQ(ExceptionKindImage(static_cast<anExceptionKind>(31)), "NULLError");
  EXPECT_EQ(ExceptionKindImage(static_cast<anExceptionKind>(53)), "zeroError");
  EXPECT_EQ(ExceptionKindImage(IOError), "IOError");
  EXPECT_EQ(ExceptionKindImage(unsupportedOperationError), "unsupportedOperationError");
  // 53 still has a name, so 54 is the first value past the table; the fallback gives the type and
  // the number.
  EXPECT_EQ(ExceptionKindImage(static_cast<anExceptionKind>(54)), "??? anExceptionKind = 54 ???");

  // Parallel arrays: index 3 must yield "Usage", "helpStatus" and "with usage errors" together.
  const char* const severities[] = {"Information", "Warning", "Error", "Usage", "Fatal Error"};
  const char* const statuses[] = {"successStatus", "warningStatus", "errorStatus", "helpStatus", "fatalStatus"};
  const char* const completions[] = {"successfully", "with warnings", "with errors", "with usage errors",
                                     "with fatal errors"};
  for (uint32_t v = 0; v < 5; ++v) {
    EXPECT_EQ(SeverityImage(static_cast<aMessageSeverity>(v)), severities[v]);
    EXPECT_EQ(ProgramStatusImage(static_cast<aProgramStatus>(v)), statuses[v]);
    EXPECT_EQ(CompletionImage(static_cast<aProgramStatus>(v)), completions[v]);
  }
  EXPECT_EQ(SeverityImage(static_cast<aMessageSeverity>(9)), "??? aMessageSeverity = 9 ???");
  EXPECT_EQ(CompletionImage(static_cast<aProgramStatus>(5)), "??? aProgramStatus = 5 ???");
}

TEST(ExceptionImages, HighestSeverityOfAListIsItsCompletionStatus) {
  aMessageList list(true);
  list.addMessage(aMessage(15612, usageSeverity, "usage", TTS_HERE));
  list.addMessage(aMessage(15613, warningSeverity, "warning", TTS_HERE));
  // The milder warning comes second and must not lower the result, which stays at 3.
  const auto status = static_cast<aProgramStatus>(list.highestSeverity());
  EXPECT_EQ(ProgramStatusImage(status), "helpStatus");
  EXPECT_EQ(CompletionImage(status), "with usage errors");
}

TEST(Exception, RaisedCaughtAndReportedLeavesExactlyTheThrownMessage) {
  aMessageList list(true);
  try {
    anException(valueError, aMessage(16101, fatalErrorSeverity, "Width is %(1), but must be 2, 4, 6, or 8.",
                                     TTS_HERE, "3"))
        .raise();
    FAIL() << "raise returned";
  } catch (const anException& e) {
    EXPECT_EQ(e.kind(), valueError);
    e.report(list);
  }
  ASSERT_EQ(list.messageCount(), 1u);
  const aMessage& kept = *list.firstMessage();
  EXPECT_EQ(kept.messageNumber(), 16101);
  EXPECT_EQ(kept.severity(), fatalErrorSeverity);
  // Text and insert are stored apart; the %(1) mark is replaced when formatMessage runs.
  EXPECT_EQ(kept.messageText(), "Width is %(1), but must be 2, 4, 6, or 8.");
  EXPECT_EQ(kept.insertImage(1), "3");
  EXPECT_EQ(kept.sourceFileName(), "exception_test.cpp");
  EXPECT_EQ(list.formatMessage(kept, true), "Width is 3, but must be 2, 4, 6, or 8.");
  EXPECT_EQ(list.highestSeverity(), fatalErrorSeverity);
}

}  // namespace
