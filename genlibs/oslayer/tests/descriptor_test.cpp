/*
 * Tests the interruptible pipe transfers and the process helpers against the real system. Each
 * transfer test makes its own pipe; the blocking cases run the transfer on a second thread, signal
 * it from the main one, and look at the results only after the join.
 */
#include <cerrno>
#include <chrono>
#include <gtest/gtest.h>
#include <thread>
#include <unistd.h>

#include "oslayer/process.h"
#include "oslayer/wake_up_signal.h"

namespace {
// Owns both ends of a pipe. A closed end is set to -1, so the destructor does not close again what
// a test closed early.
struct aPipePair {
  int readEnd = -1, writeEnd = -1;
  aPipePair() {
    int fds[2];
    if (pipe(fds) == 0) {
      readEnd = fds[0];
      writeEnd = fds[1];
    }
  }
  ~aPipePair() {
    closeRead();
    closeWrite();
  }
  void closeRead() {
    if (readEnd >= 0)
      close(readEnd);
    readEnd = -1;
  }
  void closeWrite() {
    if (writeEnd >= 0)
      close(writeEnd);
    writeEnd = -1;
  }
};
} // namespace

TEST(InterruptibleRead, ReadsDataThenEndOfInput) {
  aPipePair pipe;
  aWakeUpSignal wakeUp;
  ASSERT_EQ(write(pipe.writeEnd, "abc", 3), 3);
  // With the write end closed, the second read gets 0 for end of input instead of waiting.
  pipe.closeWrite();
  char buffer[8];
  EXPECT_EQ(InterruptibleRead(pipe.readEnd, buffer, sizeof buffer, &wakeUp), 3);
  EXPECT_EQ(InterruptibleRead(pipe.readEnd, buffer, sizeof buffer, &wakeUp), 0);
}

TEST(InterruptibleRead, ABlockedReadIsWokenBySignal) {
  aPipePair pipe;
  aWakeUpSignal wakeUp;
  ASSERT_TRUE(wakeUp.isValid());
  ssize_t result = 1;
  int error = 0;
  std::thread reader([&] {
    char buffer[8];
    result = InterruptibleRead(pipe.readEnd, buffer, sizeof buffer, &wakeUp);
    // errno belongs to each thread, so it is copied before the reader ends.
    error = errno;
  });
  // Gives the reader time to block. A signal that came earlier would still wake it, as the signal
  // stays set.
  std::this_thread::sleep_for(std::chrono::milliseconds(20));
  wakeUp.signal();
  reader.join();
  EXPECT_EQ(result, -1);
  EXPECT_EQ(error, ECANCELED);
  EXPECT_TRUE(wakeUp.isSignalled());
}

TEST(InterruptibleWrite, AClosedReaderGivesEPIPENotASignal) {
  // By default the signal would end the test program before EPIPE could be seen.
  IgnoreBrokenPipeSignal();
  aPipePair pipe;
  pipe.closeRead();
  EXPECT_EQ(InterruptibleWrite(pipe.writeEnd, "x", 1, nullptr), -1);
  EXPECT_EQ(errno, EPIPE);
}

TEST(InterruptibleWrite, AFullPipeWriterIsWokenBySignal) {
  aPipePair pipe;
  aWakeUpSignal wakeUp;
  ssize_t result = 0;
  int error = 0;
  std::thread writer([&] {
    static char block[4096] = {};
    // Nobody reads, so the writes succeed until the pipe is full; the next one then waits, and
    // only the signal ends the loop.
    for (;;) {
      result = InterruptibleWrite(pipe.writeEnd, block, sizeof block, &wakeUp);
      if (result < 0) {
        error = errno;
        return;
      }
    }
  });
  std::this_thread::sleep_for(std::chrono::milliseconds(50));
  wakeUp.signal();
  writer.join();
  EXPECT_EQ(result, -1);
  EXPECT_EQ(error, ECANCELED);
}

TEST(Process, ProgramPathAndErrorText) {
  EXPECT_EQ(ProgramPath().front(), '/');
  EXPECT_FALSE(SystemErrorText(ENOENT).empty());
  EXPECT_EQ(SetCurrentFolder("/nonexistent/folder/for/sure"), ENOENT);
}
