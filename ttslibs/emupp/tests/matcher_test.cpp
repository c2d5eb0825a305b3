// Rule matching, and the recognisers it gives line processing and headers.

#include <gtest/gtest.h>

#include "emupp/fsm_matcher.h"
#include "emupp_fixture.h"
#include "render_kit.h"

namespace {

// One final state copying every character but '~', and turning '@' into '#'
// and '!' into '|'.
FSM* AtRule(FSMStatus* status) {
  FSM* rule = FSMNew(FSMTrans, &FSMBasicClass, status);
  rule->cls->addstates(rule, 1, status);
  rule->cls->setstart(rule, 0, status);
  rule->cls->setfinal(rule, 0, 0.0f, status);
  for (int c = 1; c < 256; ++c) {
    if (c == '~') continue;
    const FSMArc arc{c, c == '@' ? '#' : c == '!' ? '|' : c, 0.0f, 0};
    rule->cls->addarcs(rule, 0, &arc, 1, status);
  }
  return rule;
}

struct aMatcherKit : aRenderKit {
  FSM* rule = AtRule(&work.status);
  anFsmMatcher matcher{rule, false, false, nullptr, false, &messages, &work};
  ~aMatcherKit() { FSMFree(rule, &work.status); }
  aMessageResources with(std::initializer_list<aMessageResources::aMatcherSlot> slots) {
    aMessageResources r = resources();
    for (auto slot : slots) r.matchers[slot - 3] = &matcher;
    return r;
  }
};

TEST(EmuppMatcher, TextsAndMachines) {
  aMatcherKit kit;
  std::string text;
  EXPECT_TRUE(kit.matcher.bestText("me@here", nullptr, text));
  EXPECT_EQ(text, "me#here");
  // The empty text is a one-state acceptor: an empty path.
  EXPECT_TRUE(kit.matcher.bestText("", nullptr, text));
  EXPECT_EQ(text, "");
  // No result: a character the rule does not take, or no text at all.
  EXPECT_FALSE(kit.matcher.bestText("a~b", nullptr, text));
  EXPECT_EQ(kit.matcher.match(nullptr, nullptr), nullptr);
  // With a machine given the text is not used.
  FSM* path = kit.matcher.match("x@y", nullptr);
  ASSERT_NE(path, nullptr);
  EXPECT_TRUE(kit.matcher.bestText("ignored", path, text));
  EXPECT_EQ(text, "x#y");  // '#' is kept as it is
  FSMFree(path, &kit.work.status);
  anFsmMatcher empty(nullptr, false, false, nullptr, false, &kit.messages, &kit.work);
  EXPECT_EQ(empty.match("a", nullptr), nullptr);
}

TEST(EmuppMatcher, AddressesInLines) {
  aMatcherKit kit;
  anEMAILMessage message(kit.context(), kit.with({aMessageResources::addressSlot}));
  EXPECT_EQ(message.processLine("mail <me@here.com>, now\n", 0), "mail <me#here.com>, now\n");
  // No result from the reader: the word unchanged.
  EXPECT_EQ(message.processLine("(a~b@c)\n", 0), "(a~b@c)\n");
  // A bookmark is the front end's, never an address; words like it are read.
  EXPECT_EQ(message.processLine("one \\!Mw12 two \\!Mw3@x \\!Mwx now!\n", 0),
            "one \\!Mw12 two \\|Mw3#x \\|Mwx now!\n");
  // Flag 8: the e-mail recogniser reads the core of every word.
  anEMAILMessage email(kit.context(), kit.with({aMessageResources::emailSlot}));
  EXPECT_EQ(email.processLine("Mail: x\n", 8), "Mail: x\n");
  // Flag 16 falls back to the extension recogniser.
  anEMAILMessage phone(kit.context(), kit.with({aMessageResources::extensionSlot}));
  EXPECT_EQ(phone.processLine("ext 12\n", 16), "ext 12\n");
}

TEST(EmuppMatcher, HeaderAnnouncements) {
  aMatcherKit kit;
  aMessageResources resources =
      kit.with({aMessageResources::fromSlot, aMessageResources::fromAddressSlot,
                aMessageResources::addressSlot, aMessageResources::subjectSlot});
  auto message = std::make_unique<anEMAILMessage>(kit.context(), resources);
  std::istringstream input("From: ann@here\nDate: Mon, 1 Jan 2001 09:05:00\nSubject: Hi FYI\n\nbody\n");
  ASSERT_EQ(message->initialParse(input, false), 1);
  ASSERT_TRUE(message->initialScan());
  const std::string text = kit.renderAll(*message);
  // The sender's address read through its rules (no name rules: the address).
  EXPECT_NE(text.find("{fromtext} From: ann#here {break} \n"), std::string::npos) << text;
  EXPECT_NE(text.find("{datetext}  Mon, 1 Jan 2001 09:05:00 {break}\n"), std::string::npos) << text;
  EXPECT_NE(text.find("{subjecttext} Hi for your information \n{break}\n"), std::string::npos) << text;
  EXPECT_NE(text.find("body \n"), std::string::npos);
}

TEST(EmuppStepping, CursorAtTheEndDoesNothing) {
  aRenderKit kit;
  // The closing boundary is deleted: the cursor passes it and stands at the end.
  auto message = kit.load("Content-Type: multipart/mixed; boundary=\"B\"\n\nonly\n--B--\n");
  EXPECT_NE(kit.renderAll(*message).find("only"), std::string::npos);
  kit.take();
  EXPECT_TRUE(message->renderStep(kit.out));
  message->process(0);
  EXPECT_EQ(kit.take(), "");
  // A message of nothing but deleted lines is done at its first advance.
  auto headers = kit.load("From: a\nTo: b\n");
  headers->advance();
  EXPECT_TRUE(headers->isDone());
}

}  // namespace
