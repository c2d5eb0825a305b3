// The pipe's writing side on its own: packets that cannot be packaged.

#include <gtest/gtest.h>
#include <fcntl.h>
#include <poll.h>
#include <unistd.h>

#include <cstdio>
#include <new>
#include <sstream>
#include <stdexcept>

#include "chanpack/packet.h"
#include "cppbase/exception.h"
#include "server/pipe.h"
#include "server/server.h"

namespace {
// A packet whose packaging fails the way the case says.
class aFailingPacket : public aPacket {
public:
  explicit aFailingPacket(int failure) : aPacket(3, 1, 0, 1), failureField(failure) {}
  std::vector<aTTSPackage> package() const override {
    if (failureField == 1)
      anException(valueError, aMessage(57999, errorSeverity, "no packages here", TTS_HERE)).raise();
    if (failureField == 2)
      throw std::length_error("too long to package");
    if (failureField == 3)
      throw std::bad_alloc();
    return {};
  }

private:
  int failureField;
};

constexpr int lackOfMemory = 3;
} // namespace

// A packet whose content cannot be packaged is dropped and the writer goes
// on; memory that has run out may have lost the very reply the client waits
// for, so the output ends.
TEST(PipeWriting, APacketThatCannotBePackagedIsReportedAndTheWriterGoesOn) {
  struct aCase {
    int failure;
    std::string expected;
    bool outputEnds;
  } cases[] = {
      {0, "", false},
      {1, "[TTS57999]   Error", false},
      {2, "[TTS46002]   Fatal Error   <<<<<<<<<\nAn exception caught on writing to a pipe:too long to package", false},
      {lackOfMemory, "[TTS46013]   Fatal Error   <<<<<<<<<\naServer :: out of memory: a reply could not be made", true},
  };
  for (const aCase &c : cases) {
    aServer server;
    std::ostringstream stream;
    server.setMessageStream(&stream);
    anAsynchronousIOPipe pipe(server, nullptr, nullptr);
    aFailingPacket packet(c.failure);
    bool written = true;
    EXPECT_NO_THROW(written = pipe.writePacket(&packet)) << c.failure;
    EXPECT_FALSE(written) << c.failure;
    EXPECT_EQ(server.isOutputLost(), c.outputEnds) << c.failure;
    EXPECT_EQ(server.exitStatus(), c.outputEnds ? 1 : 0) << c.failure;
    server.flushMessages();
    if (c.expected.empty())
      EXPECT_EQ(stream.str(), "");
    else
      EXPECT_NE(stream.str().find(c.expected), std::string::npos) << stream.str();
  }
}

// The client reading the engine's output sees its end at once, while the
// engine still runs, instead of waiting for a reply that was lost.
TEST(PipeWriting, AReplyLostForWantOfMemoryEndsTheOutputTheClientReads) {
  int toEngine[2];
  int fromEngine[2];
  ASSERT_EQ(::pipe2(toEngine, O_CLOEXEC), 0);
  ASSERT_EQ(::pipe2(fromEngine, O_CLOEXEC), 0);
  std::FILE *input = ::fdopen(toEngine[0], "rb");
  std::FILE *output = ::fdopen(fromEngine[1], "wb");
  ASSERT_NE(input, nullptr);
  ASSERT_NE(output, nullptr);
  std::ostringstream stream; // outlives the server, which writes to it last
  aServer server;
  server.setMessageStream(&stream);
  bool ended = false;
  {
    anAsynchronousIOPipe pipe(server, input, output);
    ASSERT_TRUE(pipe.initialize());
    server.outputQueue().pushBack(new aFailingPacket(lackOfMemory), 1);
    pipe.outputReadyEvent().set();
    pollfd entry{fromEngine[0], POLLIN, 0};
    char byte = 0;
    ended = ::poll(&entry, 1, 10000) == 1 && ::read(fromEngine[0], &byte, 1) == 0;
    ::close(toEngine[1]);
  }
  ::close(fromEngine[0]);
  EXPECT_TRUE(ended) << "the output did not end within 10 s of the failed packaging";
  EXPECT_TRUE(server.isOutputLost());
  EXPECT_NE(stream.str().find("[TTS46013]"), std::string::npos) << stream.str();
}
