// The pipe's byte reader and writer on descriptors.

#include <gtest/gtest.h>
#include <unistd.h>

#include "server/pipe.h"

TEST(PipeReaderWriter, RefuseStandardDescriptorsTheyMayNotUse) {
  char buffer[4];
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
  ::close(fds[1]);
  char buffer[8] = {};
  size_t count = 0;
  EXPECT_FALSE(reader.read(buffer, 0, count));
  EXPECT_TRUE(reader.read(buffer, 4, count));
  EXPECT_EQ(count, 4u);
  EXPECT_FALSE(reader.read(buffer, 4, count)) << "the input ends after two more bytes";
  EXPECT_EQ(count, 2u);
  ::close(fds[0]);
}

TEST(PipeReaderWriter, AWokenReaderGivesUp) {
  int fds[2];
  ASSERT_EQ(pipe(fds), 0);
  aWakeUpSignal wakeUp;
  aTTSPacketFileReader reader(fds[0], &wakeUp);
  wakeUp.signal();
  char buffer[4];
  size_t count = 0;
  EXPECT_FALSE(reader.read(buffer, sizeof buffer, count));
  ::close(fds[0]);
  ::close(fds[1]);
}
