// The pipe's byte reader and writer on descriptors.

#include <gtest/gtest.h>
#include <fcntl.h>
#include <unistd.h>

#include <chrono>
#include <string>
#include <thread>

#include "server/pipe.h"

// The reader and writer are driven over real pipes to show that a call either moves the whole
// length asked for or fails. Failure is told apart by cause: an unusable descriptor, a bad length,
// the end of the input or a wake-up signal. Where the data may not fit in the pipe, one side runs
// on a thread of its own, since a single thread would wait on itself. An end of input appears only
// when both the writer's own hold on the pipe and the test's descriptor are closed.
TEST(PipeReaderWriter, RefuseStandardDescriptorsTheyMayNotUse) {
  char buffer[4];
  // Starts off zero to show that a refused read still resets the count.
  size_t count = 99;
  for (int descriptor : {-1, 1, 2}) {
    aTTSPacketFileReader reader(descriptor, nullptr);
    EXPECT_FALSE(reader.read(buffer, sizeof buffer, count)) << descriptor;
    EXPECT_EQ(count, 0u);
  }
  for (int descriptor : {-1, 0}) {
    aTTSPacketFileWriter writer(descriptor, nullptr);
    EXPECT_FALSE(writer.write("x", 1)) << descriptor;
  }
}

TEST(PipeReaderWriter, WholeLengthsOrFailure) {
  int fds[2];
  ASSERT_EQ(pipe(fds), 0);
  aTTSPacketFileWriter writer(fds[1], nullptr);
  aTTSPacketFileReader reader(fds[0], nullptr);
  EXPECT_FALSE(writer.write(nullptr, 3));
  EXPECT_FALSE(writer.write("abc", 0));
  ASSERT_TRUE(writer.write("abcdef", 6));
  // The writer's own description of the pipe goes with it.
  writer.close();
  ::close(fds[1]);
  char buffer[8] = {};
  size_t count = 0;
  // A length of zero is refused without consuming anything: the next read still gets the first
  // four of the six bytes.
  EXPECT_FALSE(reader.read(buffer, 0, count));
  EXPECT_TRUE(reader.read(buffer, 4, count));
  EXPECT_EQ(count, 4u);
  // Only two bytes are left of the four asked for, so the read fails, yet count tells how many
  // arrived.
  EXPECT_FALSE(reader.read(buffer, 4, count)) << "the input ends after two more bytes";
  EXPECT_EQ(count, 2u);
  ::close(fds[0]);
}

TEST(PipeReaderWriter, PiecesOfAnyLengthComeInOrderWhateverOneReadBrought) {
  // Short pieces (headers, bodies) share one read; long ones (data larger
  // than what is held back) bypass it; both mixed must keep every byte in order.
  const size_t lengths[] = {12, 48, 15, 12, 3, 20000, 1, 16384, 40000, 7, 16383, 12};
  size_t total = 0;
  for (size_t length : lengths) total += length;
  std::string data(total, '\0');
  // The pattern repeats only every 251 bytes, a prime, so pieces lost or swapped at power-of-two
  // boundaries show up in the comparison.
  for (size_t i = 0; i < data.size(); ++i) data[i] = static_cast<char>(i * 13 % 251);
  int fds[2];
  ASSERT_EQ(pipe(fds), 0);
  // The pieces add up to 92877 bytes, more than a Linux pipe holds by default (65536), so the
  // writer needs a reader at work meanwhile.
  std::thread writing([&] {
    aTTSPacketFileWriter writer(fds[1], nullptr);
    EXPECT_TRUE(writer.write(data.data(), data.size()));
    writer.close();
    ::close(fds[1]);
  });
  aTTSPacketFileReader reader(fds[0], nullptr);
  std::string received;
  for (size_t length : lengths) {
    std::string piece(length, '\0');
    size_t count = 0;
    ASSERT_TRUE(reader.read(piece.data(), length, count)) << "piece of " << length;
    EXPECT_EQ(count, length);
    received += piece;
  }
  char extra = 0;
  size_t count = 0;
  EXPECT_FALSE(reader.read(&extra, 1, count));
  EXPECT_TRUE(reader.inputClosed());
  writing.join();
  EXPECT_TRUE(received == data);
  ::close(fds[0]);
}

TEST(PipeReaderWriter, AWokenReaderGivesUp) {
  int fds[2];
  ASSERT_EQ(pipe(fds), 0);
  aWakeUpSignal wakeUp;
  aTTSPacketFileReader reader(fds[0], &wakeUp);
  // Signalled before the read begins: the wake-up must be remembered, because the pipe is empty
  // with its writing end open and nothing else would end the wait.
  wakeUp.signal();
  char buffer[4];
  size_t count = 0;
  EXPECT_FALSE(reader.read(buffer, sizeof buffer, count));
  ::close(fds[0]);
  ::close(fds[1]);
}

TEST(PipeReaderWriter, WaitingForInputKeepsEveryByteAndTellsAnEndFromAWakeUp) {
  int fds[2];
  ASSERT_EQ(pipe(fds), 0);
  std::string data(40000, '\0');
  for (size_t i = 0; i < data.size(); ++i) data[i] = static_cast<char>(i * 13 % 251);
  std::thread writing([&] {
    aTTSPacketFileWriter writer(fds[1], nullptr);
    EXPECT_TRUE(writer.write(data.data(), data.size()));
    writer.close();
    ::close(fds[1]);
  });
  aWakeUpSignal wakeUp;
  aTTSPacketFileReader reader(fds[0], &wakeUp);
  std::string received;
  // Waits between short and long pieces: what a wait brought is read first.
  for (size_t length : {3u, 1u, 30000u, 12u, 9984u}) {
    ASSERT_TRUE(reader.awaitInput()) << "before a piece of " << length;
    std::string piece(length, '\0');
    size_t count = 0;
    ASSERT_TRUE(reader.read(piece.data(), length, count)) << "piece of " << length;
    received += piece;
  }
  // Once joined, the thread has closed the writing end, which the end-of-input check below relies
  // on.
  writing.join();
  EXPECT_TRUE(received == data);
  EXPECT_FALSE(reader.awaitInput());
  EXPECT_TRUE(reader.inputClosed()) << "the end of input is told apart";
  ::close(fds[0]);

  ASSERT_EQ(pipe(fds), 0);
  aTTSPacketFileReader woken(fds[0], &wakeUp);
  // Here the writing end stays open, so a failed wait can only come from the signal, and
  // inputClosed must stay false.
  wakeUp.signal();
  EXPECT_FALSE(woken.awaitInput());
  EXPECT_FALSE(woken.inputClosed()) << "woken, the input is still open";
  ::close(fds[0]);
  ::close(fds[1]);
  for (int descriptor : {-1, 1, 2})
    EXPECT_FALSE(aTTSPacketFileReader(descriptor, nullptr).awaitInput()) << descriptor;
}

TEST(PipeReaderWriter, DataLargerThanThePipeArrivesWholeAndInOrder) {
  // The writer takes what the pipe holds at each write and waits for room
  // between writes; a slow reader gets every byte in order.
  int fds[2];
  ASSERT_EQ(pipe(fds), 0);
  // Shrinks the pipe so that 300000 bytes have to pass in many partial writes. The kernel may
  // round the size up, hence at least 4096.
  ASSERT_GE(fcntl(fds[1], F_SETPIPE_SZ, 4096), 4096);
  std::string data(300000, '\0');
  for (size_t i = 0; i < data.size(); ++i) data[i] = static_cast<char>(i * 7 % 251);
  std::string received;
  std::thread reader([&] {
    char buffer[1000];
    for (ssize_t n; (n = ::read(fds[0], buffer, sizeof buffer)) > 0;) received.append(buffer, static_cast<size_t>(n));
  });
  {
    // The inner block destroys the writer before the descriptor is closed; the reading thread's
    // loop ends only when no writing end is left, and join would otherwise wait forever.
    aTTSPacketFileWriter writer(fds[1], nullptr);
    EXPECT_TRUE(writer.write(data.data(), data.size()));
  }
  ::close(fds[1]);
  reader.join();
  EXPECT_TRUE(received == data) << received.size() << " bytes of " << data.size();
  ::close(fds[0]);
}

TEST(PipeReaderWriter, AWokenWriterGivesUpOnAFullPipe) {
  int fds[2];
  ASSERT_EQ(pipe(fds), 0);
  // Status flags belong to the open file description, which every duplicate of the descriptor
  // shares. They are read before the writer exists, to be compared once its write has given up.
  const int flags = fcntl(fds[1], F_GETFL);
  aWakeUpSignal wakeUp;
  aTTSPacketFileWriter writer(fds[1], &wakeUp);
  const std::string data(2 * aTTSPacketFileWriter::outputPipeBytes, 'x'); // more than the pipe takes
  std::thread waker([&] {
    // Once the pipe is full the writer waits; the signal ends the wait.
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    wakeUp.signal();
  });
  // Nobody reads from this pipe, so without the signal the write would never return.
  EXPECT_FALSE(writer.write(data.data(), data.size()));
  waker.join();
  EXPECT_EQ(fcntl(fds[1], F_GETFL), flags) << "the shared description keeps its flags";
  writer.close();
  ::close(fds[0]);
  ::close(fds[1]);
}
