// What a set-up file and its name may make the engine do, over the engine
// process on both models (under an address-space cap: the variables are
// made to grow): a name with a NUL inside is refused by number; variables
// are bounded, each value and the whole file, by a message naming the line
// and the bound, and only a real loop of references is called one; a
// refused module line is named by file and line and quoted short, its
// module's own messages kept showable; a file that cannot be read is
// refused saying why.
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <map>
#include <string>
#include <vector>

#include "cppbase/value_image.h"
#include "message_stream_checks.h"
#include "open_replies.h"
#include "setup_file_draws.h"

namespace {

namespace fs = std::filesystem;

struct aSetupCase {
  std::string what;
  std::string file;   // the name the OPEN gives (NUL bytes and all)
  bool opens;
  std::string number; // the message that refuses it
  std::string says;   // what that message says
};

class EngineSetupLinesTest : public ::testing::TestWithParam<uint8_t> {};

TEST_P(EngineSetupLinesTest, EachRefusalIsNumberedNamedAndBounded) {
  const uint8_t model = GetParam();
  if (!HasDefaultVoiceData())
    GTEST_SKIP() << "the build generated no voice data";
  const aTestFolder scratch("sl", model);
  const std::string &folder = scratch.path();

  std::vector<std::string> english = ShippedLines("xengusg.16m.chn");
  english.resize(stageCount);
  std::vector<aSetupCase> cases;
  const auto file = [&](const std::string &name, const std::vector<std::string> &head, bool withChain) {
    const std::string path = folder + "/" + name + ".chn";
    std::ofstream out(path, std::ios::binary);
    for (const std::string &line : head)
      out << line << "\n";
    if (withChain)
      for (const std::string &line : english)
        out << line << "\n";
    return path;
  };
  const std::string good = file("good", {}, true);
  const auto line = [](size_t number, const std::string &path) { return "line " + std::to_string(number) + " of " + path; };

  // Names: a NUL inside refuses; NULs at the end (a C string's) do not.
  cases.push_back({"a NUL inside the name", good + std::string("\0x", 2), false, "46816",
                   "the set-up file's name " + good + " holds a NUL"});
  cases.push_back({"a NUL after the name", good + std::string("\0", 1), true, "", ""});

  // Values: one that only grows past its bound, and a file whose values
  // together pass theirs (at N = 1,000 lines as at 9); below both, it opens.
  const std::string half(512 * 1024, 'h'), over(600 * 1024, 'o');
  std::string grows = file("grows", {"OVER = " + over, "TWICE = ${OVER}${OVER}"}, true);
  cases.push_back({"a value past its bound", grows, false, "46518",
                   line(2, grows) + " is refused: its variables make more than 1048576 bytes"});
  std::vector<std::string> many = {"HALF = " + half};
  for (int n = 1; n <= 1000; ++n)
    many.push_back("V" + std::to_string(n) + " = ${HALF}");
  const std::string total = file("total", many, true);
  cases.push_back({"a file's values past their bound", total, false, "46518",
                   line(9, total) + " is refused: its variables make more than 4194304 bytes in all lines up to it"});
  many.resize(7);
  cases.push_back({"values below the bounds", file("below", many, true), true, "", ""});
  // Loops, through the engine's environment: one that stays short, one
  // that doubles at each step.
  const std::string loop = file("loop", {"X = ${TTS_TEST_LOOP}"}, true);
  cases.push_back({"a loop", loop, false, "46581", line(1, loop) + " cannot be read: its variables refer to each other without end"});
  const std::string doubling = file("doubling", {"X = ${TTS_TEST_DOUBLE}"}, true);
  cases.push_back({"a loop that doubles", doubling, false, "46581",
                   line(1, doubling) + " cannot be read: its variables refer to each other without end"});

  // Module lines their modules refuse: named by file and line, quoted short.
  const std::string million(1000000, 'm');
  std::vector<std::string> refused = english;
  refused[durations] += " -nosuchoption " + million;
  const std::string big = file("bigargument", refused, false);
  cases.push_back({"a 1,000,000-byte argument", big, false, "46516",
                   line(2, big) + " was refused: \"" + ValueImage(refused[durations]) + "\""});
  refused = english;
  refused[durations] += " -nosuch\x7Foption";
  const std::string del = file("del", refused, false);
  cases.push_back({"a DEL in an argument", del, false, "46516",
                   line(2, del) + " was refused: \"" + ValueImage(refused[durations]) + "\""});

  // Files that cannot be read, and why.
  const std::string missing = folder + "/missing.chn", loopA = folder + "/a.chn", loopB = folder + "/b.chn";
  fs::create_symlink(loopB, loopA);
  fs::create_symlink(loopA, loopB);
  cases.push_back({"a missing file", missing, false, "46519", "The set-up file " + missing + " cannot be read: it does not exist"});
  cases.push_back({"a folder", folder, false, "46519", "The set-up file " + folder + " cannot be read: it is a folder, not a regular file"});
  cases.push_back({"a loop of links", loopA, false, "46519", "The set-up file " + loopA + " cannot be read: its name is a loop of links"});
  cases.push_back({"a device", "/dev/null", false, "46519", "The set-up file /dev/null cannot be read: it is a device, not a regular file"});
  if (::geteuid() != 0) {
    const std::string closed = file("closed", {}, true);
    ::chmod(closed.c_str(), 0);
    cases.push_back({"a file not to be read", closed, false, "46519",
                     "The set-up file " + closed + " cannot be read: it may not be read (permission denied)"});
  }

  aListeningClient client({{"TTS_TEST_LOOP", "${TTS_TEST_LOOP}"}, {"TTS_TEST_DOUBLE", "${TTS_TEST_DOUBLE}${TTS_TEST_DOUBLE}"}});
  // Values that grew without bound would take the machine.
  anOpenListener listener(client, 3);
  ASSERT_TRUE(listener.capped);
  aPackageBytes opens;
  for (size_t i = 0; i < cases.size(); ++i) {
    std::vector<uint8_t> body(aChannelOpenPacket::fixedPartSize);
    aChannelOpenPacket(0, 0, static_cast<uint16_t>(100 + i), 4, Linear16Format(16000), model, 2, 0,
                       aSpeakerParameterBlock(), "")
        .storeFixedPart(body.data());
    // The name's length as its bytes have it, NULs included.
    PutU32(body.data() + 44, static_cast<uint32_t>(cases[i].file.size()));
    Append(opens, EncodePackage(channelOpenPacketType, 0, static_cast<uint16_t>(100 + i), body, cases[i].file));
  }
  client.send(opens);
  EXPECT_TRUE(listener.until([&] { return listener.results.size() == cases.size(); }, std::chrono::seconds(60)))
      << ModelName(model) << ": OPENs unanswered";
  const aTTSRunResult result = client.exit();
  EXPECT_FALSE(result.timedOut) << ModelName(model);
  EXPECT_EQ(result.exitCode, 0) << ModelName(model);
  for (size_t i = 0; i < cases.size(); ++i) {
    const aSetupCase &c = cases[i];
    const std::string at = std::string(ModelName(model)) + ", " + c.what;
    EXPECT_EQ(listener.results[static_cast<uint16_t>(100 + i)], c.opens ? 0 : 1) << at;
    if (!c.number.empty()) {
      EXPECT_EQ(MessagesNaming(result.errors, c.number, c.says), 1u)
          << at << ": no " << c.number << " says \"" << c.says << "\"\n" << OneLineMessages(result.errors).substr(0, 3000);
    }
  }
  // A value that only grew is no loop, and no module was asked to read it.
  EXPECT_EQ(MessagesNaming(result.errors, "46581", grows), 0u);
  EXPECT_EQ(MessagesNaming(result.errors, "46581", total), 0u);
  // The modules' own words for the refused lines still come, and the
  // general refusal after them; each message bounded and showable.
  EXPECT_GE(CountOccurrences(result.errors, "[TTS46505]"), 2u);
  ExpectShowableMessages(result.errors, ModelName(model), 5000);
}

INSTANTIATE_TEST_SUITE_P(InLineAndThreaded, EngineSetupLinesTest, ::testing::Values(uint8_t(1), ownThreadModel),
                         [](const auto &info) { return std::string(info.param == ownThreadModel ? "threaded" : "inline"); });

} // namespace
