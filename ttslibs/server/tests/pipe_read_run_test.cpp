// What the reading thread takes for packages read together: the next one
// lies whole in what the reader holds, or comes whole with one read that
// does not wait. A run that says so of a package still on its way would
// hold the channel's queue while the reader waits for the client.

#include <gtest/gtest.h>
#include <unistd.h>

#include <string>
#include <vector>

#include "chanpack/package.h"
#include "server/pipe.h"
#include "tts_test_client.h"

namespace {

const std::string twoSentences = "The committee met again on Tuesday. They talked about the new library.";

struct aReadRunCase {
  const char *name;
  std::vector<aPackageBytes> writes;      // written before any package is read
  std::vector<bool> wholeAfter;           // holdsWholePackage after each package read
};

aPackageBytes Swapped(aPackageBytes bytes) {
  // The header's magic in the other byte order: a foreign package.
  std::swap(bytes[0], bytes[3]);
  std::swap(bytes[1], bytes[2]);
  return bytes;
}

std::vector<aReadRunCase> ReadRunCases() {
  const aPackageBytes textPackage = TextPackage(1, twoSentences, 100), value = SetValuePackage(1, 200, "Speed", "2");
  const aPackageBytes longText = TextPackage(1, std::string(40000, 'a') + ".", 101);
  // Header and body there, the value's last bytes not.
  const aPackageBytes longValue = SetValuePackage(1, 201, "Speed", "2.000000");
  const aPackageBytes cut(longValue.begin(), longValue.end() - 3);
  return {
      {"a text and a value in one write", {Concatenate({textPackage, value})}, {true, false}},
      {"each in a write of its own, both there", {textPackage, value}, {true, false}},
      {"a text past what the reader holds, a value behind it", {Concatenate({longText, value})}, {true, false}},
      {"a value without its last bytes behind the text", {Concatenate({textPackage, cut})}, {false}},
      {"a value in the other byte order", {Concatenate({textPackage, Swapped(value)})}, {false}},
      {"no package behind the text", {textPackage}, {false}},
  };
}

TEST(PipeReadRun, ThePackageBehindCountsOnlyWhenItIsWholeAlready) {
  for (const aReadRunCase &c : ReadRunCases()) {
    int fds[2];
    ASSERT_EQ(pipe(fds), 0);
    for (const aPackageBytes &bytes : c.writes)
      ASSERT_EQ(::write(fds[1], bytes.data(), bytes.size()), static_cast<ssize_t>(bytes.size())) << c.name;
    aTTSPacketFileReader reader(fds[0], nullptr);
    for (size_t i = 0; i < c.wholeAfter.size(); ++i) {
      aTTSPackage package;
      ASSERT_TRUE(package.readFrom(reader)) << c.name << ", package " << i + 1;
      EXPECT_EQ(reader.holdsWholePackage(), c.wholeAfter[i]) << c.name << ", after package " << i + 1;
    }
    ::close(fds[1]);
    ::close(fds[0]);
  }
}

TEST(PipeReadRun, TheRestOfAPackageWrittenLaterMakesItWhole) {
  const aPackageBytes value = SetValuePackage(1, 200, "Speed", "2");
  int fds[2];
  ASSERT_EQ(pipe(fds), 0);
  const aPackageBytes first = Concatenate({TextPackage(1, twoSentences, 100), aPackageBytes(value.begin(), value.begin() + 30)});
  ASSERT_EQ(::write(fds[1], first.data(), first.size()), static_cast<ssize_t>(first.size()));
  aTTSPacketFileReader reader(fds[0], nullptr);
  aTTSPackage package;
  ASSERT_TRUE(package.readFrom(reader));
  EXPECT_FALSE(reader.holdsWholePackage());
  ASSERT_EQ(::write(fds[1], value.data() + 30, value.size() - 30), static_cast<ssize_t>(value.size() - 30));
  EXPECT_TRUE(reader.holdsWholePackage());
  aTTSPackage behind;
  ASSERT_TRUE(behind.readFrom(reader));
  EXPECT_EQ(behind.header().type, channelSetValuePacketType);
  EXPECT_FALSE(reader.holdsWholePackage());
  ::close(fds[1]);
  ::close(fds[0]);
}

} // namespace
