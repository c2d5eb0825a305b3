// The parse driver over a set-up data block: pending messages and threads.

#include <gtest/gtest.h>

#include <thread>

#include "cppbase/exception.h"
#include "emupp_fixture.h"
#include "oslayer/os_thread.h"

namespace {

// Holds the arguments vavParse writes to. The driver sets done to true but never to false, so it
// starts false here and a test that calls again resets it itself.
class EmuppDriver : public anEmuppFolder {
 protected:
  std::string output;
  uint16_t reference = 3;
  bool done = false;
};

TEST_F(EmuppDriver, PendingMessagesRenderOldestFirst) {
  auto block = Block();
  ASSERT_NE(block, nullptr);
  std::string all;
  reference = 1;
  EXPECT_TRUE(block->vavParse("alpha\nbeta\n", output, reference, done));
  all += output;
  reference = 2;
  EXPECT_TRUE(block->vavParse("gamma\n", output, reference, done));
  all += output;
  // The call passes 2 in and gets 1 back, since the id belongs to the message rendered and not to
  // the one just loaded.
  EXPECT_EQ(reference, 1) << "the second packet's output continues the first message";
  EXPECT_EQ(block->pendingMessages(), 2u);
  std::vector<uint16_t> references;
  // Twenty calls are the limit, so a message that never finishes fails the test instead of hanging
  // it.
  for (int i = 0; i < 20 && block->pendingMessages() > 0; ++i) {
    done = false;
    EXPECT_TRUE(block->vavParse("", output, reference, done));
    all += output;
    if (done) references.push_back(reference);
  }
  EXPECT_EQ(references, (std::vector<uint16_t>{1, 2}));
  EXPECT_LT(all.find("alpha"), all.find("beta"));
  EXPECT_LT(all.find("beta"), all.find("gamma"));
  // Nothing left: empty output, done, true.
  done = false;
  EXPECT_TRUE(block->vavParse("", output, reference, done));
  EXPECT_TRUE(done);
  EXPECT_EQ(output, "");
}

TEST_F(EmuppDriver, TwoSeparatorLinesFailTheLoad) {
  auto block = Block();
  ASSERT_NE(block, nullptr);
  // The first separator drops "a" and starts a second message with "b"; the second separator then
  // ends that one too early, which posts 35405.
  EXPECT_FALSE(block->vavParse("a\n-~-~\nb\n-~-~\nc\n", output, reference, done));
  EXPECT_TRUE(Has(messages, 35405));
  EXPECT_EQ(block->pendingMessages(), 0u);
}

TEST_F(EmuppDriver, SecondThreadIsNamedWithTheFirst) {
  auto block = Block();
  ASSERT_NE(block, nullptr);
  // An empty call is enough to bind the block to this thread, as the thread is checked before the
  // text.
  block->vavParse("", output, reference, done);
  const uint32_t owner = CurrentThreadId();
  uint32_t other = 0;
  std::string text;
  std::thread([&] {
    other = CurrentThreadId();
    // Caught inside the thread, because an exception that leaves a thread's function ends the
    // program.
    try {
      block->vavParse("text\n", output, reference, done);
    } catch (const anException& failure) {
      aMessageList list;
      failure.report(list);
      text = AllText(list);
    }
  }).join();
  // The full stop and the brackets below are part of the search, so an id that merely begins with
  // the same digits does not match.
  EXPECT_NE(text.find("contains " + std::to_string(owner) + "."), std::string::npos) << text;
  EXPECT_NE(text.find("(" + std::to_string(other) + ")"), std::string::npos) << text;
}

}  // namespace
