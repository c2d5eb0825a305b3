// The pipe's writing side on its own: packets that cannot be packaged.

#include <gtest/gtest.h>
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
    return {};
  }

private:
  int failureField;
};
} // namespace

TEST(PipeWriting, APacketThatCannotBePackagedIsReportedAndTheWriterGoesOn) {
  struct aCase {
    int failure;
    std::string expected;
  } cases[] = {
      {0, ""},
      {1, "[TTS57999]   Error"},
      {2, "[TTS46002]   Fatal Error   <<<<<<<<<\nAn exception caught on writing to a pipe:too long to package"},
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
    server.flushMessages();
    if (c.expected.empty())
      EXPECT_EQ(stream.str(), "");
    else
      EXPECT_NE(stream.str().find(c.expected), std::string::npos) << stream.str();
  }
}
