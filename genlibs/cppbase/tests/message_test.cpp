/*
 * Checks one message object on its own: what its two constructor forms store, how numbers and
 * severity become images, what a copy carries along, and the exact layout of the debug print. The
 * forms differ in whether an end user path, line and column stand before the inserts.
 */
#include <gtest/gtest.h>

#include <sstream>

#include "cppbase/images.h"
#include "cppbase/message.h"

namespace {

TEST(Message, FormWithoutLocationLeavesItEmptyAndMissingInsertsEmpty) {
  // The message must be constructed on the very next line, because TTS_HERE is expected to record
  // that line number.
  const uint32_t line = __LINE__ + 1;
  aMessage m(15612, errorSeverity, "raw", TTS_HERE, "a", "b");
  EXPECT_EQ(m.messageNumber(), 15612);
  EXPECT_EQ(m.severity(), errorSeverity);
  EXPECT_EQ(m.messageText(), "raw");
  EXPECT_EQ(m.sourceFileName(), "message_test.cpp");
  EXPECT_EQ(m.sourceFileLineNumber(), line);
  EXPECT_EQ(m.endUserPathName(), "");
  EXPECT_EQ(m.endUserLineNumber(), 0u);
  EXPECT_EQ(m.endUserColumnNumber(), 0u);
  EXPECT_EQ(m.insertImage(1), "a");
  EXPECT_EQ(m.insertImage(2), "b");
  // Inserts are numbered 1 to 5; one that was not given, or a number outside that range, gives an
  // empty string.
  EXPECT_EQ(m.insertImage(5), "");
  EXPECT_EQ(m.insertImage(0), "");
  EXPECT_EQ(m.insertImage(6), "");
  EXPECT_EQ(m.next(), nullptr);
}

TEST(Message, FormWithLocationAndImages) {
  aMessage m(25001, fatalErrorSeverity, "raw", "tree.cpp", 77, "data/x.def", 12, 3, "1", "2", "3", "4", "5");
  EXPECT_EQ(m.endUserPathName(), "data/x.def");
  EXPECT_EQ(m.messageNumberImage(), "25001");
  EXPECT_EQ(m.severityImage(), "Fatal Error");
  EXPECT_EQ(m.endUserLineNumberImage(), "12");
  EXPECT_EQ(m.endUserColumnNumberImage(), "3");
  EXPECT_EQ(m.sourceFileLineNumberImage(), "77");
  EXPECT_EQ(m.insertImage(5), "5");
}

TEST(Message, CopyKeepsEveryFieldAndTheLink) {
  aMessage other(1, informationSeverity, "o", "f", 1);
  // The empty second insert keeps its place, so "i3" remains insert 3.
  aMessage m(25001, usageSeverity, "raw", "tree.cpp", 77, "p", 1, 2, "i1", "", "i3");
  m.setNext(&other);
  const aMessage copy(m);
  EXPECT_EQ(copy.next(), &other);
  EXPECT_EQ(copy.severity(), usageSeverity);
  EXPECT_EQ(copy.insertImage(3), "i3");
  EXPECT_EQ(copy.endUserColumnNumber(), 2u);
}

TEST(Message, DebugPrintListsEveryFieldBetweenHeadingAndClosingLine) {
  aMessage m(16102, fatalErrorSeverity, "The value %(1) ...", "images.cpp", 40, "in.txt", 3, 0, "256", "2");
  std::ostringstream out;
  m.print(out, "  ");
  // The address changes from run to run, so the expected text is built around it. The print shows
  // the severity as fatalStatus, not as the "Fatal Error" of severityImage(), and puts the given
  // indent before each line.
  const std::string address = AddressImage(&m);
  EXPECT_EQ(out.str(),
            "  Message object at " + address + " {\n"
            "     nextMessageField is NULL;\n"
            "     messageNumberField is 16102;\n"
            "     severityField is fatalStatus;\n"
            "     messageTextField is \"The value %(1) ...\";\n"
            "     endUserPathNameField is \"in.txt\";\n"
            "     endUserLineNumberField is 3;\n"
            "     endUserColumnNumberField is 0;\n"
            "     sourceFileNameField is \"images.cpp\";\n"
            "     sourceFileLineNumberField is 40;\n"
            "     insert1Field is \"256\";\n"
            "     insert2Field is \"2\";\n"
            "     insert3Field is \"\";\n"
            "     insert4Field is \"\";\n"
            "     insert5Field is \"\";\n"
            "  } // end message object at " + address + "\n");
}

}  // namespace
