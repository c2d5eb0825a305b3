// The client's account as its holders use it: a reply is taken by force and
// what it took given back however it leaves (sent, held by a PAUSE and
// shipped, dropped), so that a client's account never keeps what the
// engine no longer holds; a request past the limit is refused.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "chanpack/channel_reply_packets.h"
#include "server/client_account.h"
#include "server/packet_queue.h"
#include "server/queue_bounds.h"

namespace {

aPacket *Value(size_t bytes) { return new aChannelValuePacket(1, 0, 7, 3, 0, "Note", std::string(bytes, 'v')); }

TEST(ClientAccountTest, RepliesAreTakenByForceAndGivenBackHoweverTheyLeave) {
  aClientAccount account(4096);
  const size_t reply = replyByteCount(*std::unique_ptr<aPacket>(Value(10000)));
  {
    // The output queue: past the limit, as a reply is never refused.
    aThreadSafeDoubleEndedContainer output;
    output.setAccount(&account);
    output.pushBack(Value(10000), reply);
    output.pushBack(Value(10000), reply);
    EXPECT_EQ(account.held(), 2 * reply);
    // A request now finds no room.
    EXPECT_FALSE(account.take(1));
    aPacket *sent = nullptr;
    ASSERT_TRUE(output.popFront(sent));
    delete sent;
    EXPECT_EQ(account.held(), reply);
  } // the rest goes with the queue
  EXPECT_EQ(account.held(), 0u);

  // A step's speech a PAUSE holds: shipped, replaced or dropped.
  const struct {
    const char *name;
    void (*leave)(aHeldReply &);
  } cases[] = {
      {"shipped", [](aHeldReply &held) { delete held.release(); }},
      {"dropped", [](aHeldReply &held) { held.reset(); }},
      {"replaced by a small one, then gone", [](aHeldReply &held) { held.reset(Value(1)); }},
  };
  for (const auto &c : cases) {
    {
      aHeldReply held(&account);
      held.reset(Value(10000));
      EXPECT_EQ(account.held(), reply) << c.name;
      c.leave(held);
      EXPECT_LT(account.held(), reply) << c.name;
    }
    EXPECT_EQ(account.held(), 0u) << c.name;
  }
}

} // namespace
