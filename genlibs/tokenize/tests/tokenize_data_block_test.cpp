/*
 * Checks that a new block's status is empty, that a failed library call leaves its code and
 * message there, and that deleting the block releases the message.
 */
#include "tokenize/tokenize_data_block.h"

#include <gtest/gtest.h>

#include <memory>

#include "fsm/fsmbasic.h"
#include "fsm/fsmstates.h"

namespace {

TEST(TokenizeDataBlock, StartsEmptyAndKeepsTheLastFailure) {
  auto block = std::make_unique<aTokenizeDataBlock>();
  EXPECT_EQ(block->status.message, nullptr);
  EXPECT_EQ(block->status.code, 0);
  EXPECT_EQ(block->status.capacity, 0u);
  FSM* acceptor = FSMNew(FSMAccep, &FSMBasicClass, &block->status);
  // Projection needs a transducer, so an acceptor reliably provokes a failure.
  EXPECT_EQ(FSMProject(acceptor, 1, 1, &block->status), nullptr);
  EXPECT_EQ(block->status.code, 7);
  EXPECT_STREQ(block->status.message, "FSM must be a transducer -- FSMProject");
  FSMFree(acceptor, &block->status);
  // Deleted through its virtual destructor, the message with it (ASan checks).
  std::unique_ptr<aTokenizeDataBlock> owner = std::move(block);
}

}  // namespace
