// The shared tree-module runner's promise that nothing leaves a module entry.

#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>

#include "chanpack/speech_tree_packet.h"
#include "chanpack/tree_module.h"
#include "cppbase/exception.h"
#include "cppbase/message_list.h"
#include "timed_tree.h"

namespace {

// Every message gets its own small number, so a test can tell from the number alone which of the
// runner's paths reported.
const aTreeModuleDescription testModule = {
    "TTS Engine's test module", "test_top",
    {1, "input"},   {2, "usage"},   {3, "no tree"}, {4, "test: The main program caught an unexpected exception."},
    {5, "setup"},   {6, "block"},   {7, "xml %(1)"},
};

class TreeModuleRunTest : public ::testing::Test {
 protected:
  // Runs the given work on a fresh one-word phrase. The packet is kept in the fixture, so a test
  // can still compare it with the result after the call.
  aPacket* run(const std::function<void(aTTSTree&)>& work) {
    builder.minorPhrase(1000, 2000, {aTimedWord{{{'a', 1100, 100}}, 0, 0}});
    packet = std::make_unique<aChannelSpeechTreePacket>(1, 0, 9, builder.tree.get(), &messages);
    return RunTreeModule(testModule, &block, packet.get(), false, stored, work);
  }

  aTimedTreeBuilder builder;
  aMessageList messages{true};
  aTTSModuleDataBlock block;
  std::unique_ptr<aTTSTree> stored;
  std::unique_ptr<aChannelSpeechTreePacket> packet;
};

// An exception from the standard library becomes the module's message 4 with fatal severity. The
// packet is still handed on, and the tree's handler is removed even though the work ended by
// throwing.
TEST_F(TreeModuleRunTest, ForeignExceptionBecomesTheModulesFatalError) {
  aPacket* result = run([](aTTSTree&) { throw std::runtime_error("boom"); });
  EXPECT_EQ(result, packet.get());
  ASSERT_EQ(messages.messageCount(), 1u);
  EXPECT_EQ(messages.firstMessage()->messageNumber(), 4);
  EXPECT_EQ(messages.firstMessage()->severity(), fatalErrorSeverity);
  // The tree's handler was only lent for the work.
  EXPECT_FALSE(builder.tree->hasMessageHandler());
}

// An int has no common base with std::exception, so a handler for standard exceptions would not
// stop it; the runner has to catch everything.
TEST_F(TreeModuleRunTest, NonStandardExceptionIsCaughtToo) {
  aPacket* result = run([](aTTSTree&) { throw 42; });
  EXPECT_EQ(result, packet.get());
  EXPECT_EQ(messages.firstMessage()->messageNumber(), 4);
}

// An exception that brings its own message is reported with that message, here 12345, and message
// 4 is not added to it.
TEST_F(TreeModuleRunTest, AnExceptionKeepsItsOwnMessage) {
  aPacket* result = run([](aTTSTree&) {
    anException(valueError, aMessage(12345, fatalErrorSeverity, "own", TTS_HERE)).raise();
  });
  EXPECT_EQ(result, packet.get());
  ASSERT_EQ(messages.messageCount(), 1u);
  EXPECT_EQ(messages.firstMessage()->messageNumber(), 12345);
}

TEST_F(TreeModuleRunTest, PacketWithoutTreeIsReportedAndNotHandedOn) {
  builder.minorPhrase(1000, 2000, {aTimedWord{{{'a', 1100, 100}}, 0, 0}});
  aChannelSpeechTreePacket empty(1, 0, 9, builder.tree.get(), &messages);
  // The packet is made with a tree that is then taken away. The runner must notice this before
  // calling the work, which could not get a valid tree reference.
  empty.setTree(nullptr);
  bool ran = false;
  EXPECT_EQ(RunTreeModule(testModule, &block, &empty, false, stored, [&](aTTSTree&) { ran = true; }),
            nullptr);
  EXPECT_FALSE(ran);
  ASSERT_EQ(messages.messageCount(), 1u);
  EXPECT_EQ(messages.firstMessage()->messageNumber(), 3);
  EXPECT_EQ(messages.firstMessage()->severity(), fatalErrorSeverity);
}

// The module's keywords sort before and after the shared ones, which shows a merge in alphabetical
// order rather than an appended list. The empty keyword ends the table and is compared as well.
TEST_F(TreeModuleRunTest, SharedOptionsMergeWithTheModulesOwnKeywords) {
  aProgramOptionWithValue<bool> own(false);
  const aProgramArgumentsDescriptor keywords[] = {{"-aaa", 1, &own}, {"-zzz", 1, &own}, {"", 0, nullptr}};
  aTreeModuleOptions options(keywords);
  const char* expected[] = {"-aaa", "-file", "-help", "-output", "-xmloutput", "-zzz", ""};
  const aProgramArgumentsDescriptor* entry = options.descriptor();
  for (const char* keyword : expected) EXPECT_STREQ((entry++)->keyword, keyword);
  // The processor accepts the merged table as it is.
  EXPECT_NO_THROW(aProgramArgumentsProcessor("test", options.descriptor()));
}

// A null first argument means no keywords of its own. The name "-o" takes the place of "-output"
// and is sorted in like the others.
TEST_F(TreeModuleRunTest, OutputKeywordIsTheModulesOwn) {
  aTreeModuleOptions options(nullptr, "-o");
  const char* expected[] = {"-file", "-help", "-o", "-xmloutput", ""};
  const aProgramArgumentsDescriptor* entry = options.descriptor();
  for (const char* keyword : expected) EXPECT_STREQ((entry++)->keyword, keyword);
}

// The same exception as in the test of an exception's own message, but the flag turns 12345 into
// the module's message 4. The runner is called directly because run() is tied to testModule.
TEST_F(TreeModuleRunTest, EveryFailureCanBeReportedAsTheModulesOwn) {
  aTreeModuleDescription everyFailure = testModule;
  everyFailure.reportEveryFailureAsUnexpected = true;
  builder.minorPhrase(1000, 2000, {aTimedWord{{{'a', 1100, 100}}, 0, 0}});
  packet = std::make_unique<aChannelSpeechTreePacket>(1, 0, 9, builder.tree.get(), &messages);
  aPacket* result = RunTreeModule(everyFailure, &block, packet.get(), false, stored, [](aTTSTree&) {
    anException(valueError, aMessage(12345, fatalErrorSeverity, "own", TTS_HERE)).raise();
  });
  EXPECT_EQ(result, packet.get());
  ASSERT_EQ(messages.messageCount(), 1u);
  EXPECT_EQ(messages.firstMessage()->messageNumber(), 4);
  EXPECT_FALSE(builder.tree->hasMessageHandler());
}

}  // namespace
