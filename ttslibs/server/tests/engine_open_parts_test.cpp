// What an OPEN of one module line, or of part of a chain, gets over the
// engine process: the module's own set-up refusal with 46505 and result 1,
// or a channel (result 0) on which each text ends once with what its
// modules make: the e-mail preprocessor alone sends back the text it
// rendered, a front end alone its trees, a synthesizer alone no samples.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <unistd.h>

#include "listening_client.h"
#include "open_replies.h"
#include "setup_file_draws.h"

using namespace std::chrono_literals;

namespace open_parts {

// One row is one set-up file and what must come of it. The test writes each row's content to a
// file of its own, opens it over one engine process shared by every row, sends a text if a channel
// opened, and checks the replies at once. The messages in said are checked only after the engine
// has exited, in one pass over its error output, so the rows' order is part of what is tested.
struct aPartRow {
  const char *what;
  std::string content;
  uint16_t result;
  std::vector<std::string> said; // in this order among the messages
  uint16_t outputType;           // a package the text brings back besides its end; 0 for none
};

TEST(EngineOpenPartsTest, EachLineIsSetUpAsItSaysAndEachChannelEndsItsTexts) {
  if (!HasDefaultVoiceData())
    GTEST_SKIP() << "the build generated no voice data";
  // The process id keeps two runs at the same time out of each other's files.
  const std::string folder = "/tmp/open-parts-" + std::to_string(getpid());
  std::filesystem::create_directories(folder);
  // Removes the folder on each way out, a failed ASSERT's early return included. Declared before
  // the client, it is destroyed after it.
  struct aRemover {
    std::string path;
    ~aRemover() { std::filesystem::remove_all(path); }
  } remover{folder};
  const std::vector<std::string> english = ShippedLines("xengusg.16me.chn");
  const std::string voice = std::string(TTS_BINARY_DIR) + "/data/voices/kal16usenm";
  // A row's place gives its file name, which some expected messages spell out: the unregistered
  // module is row 5, hence f5.chn. A row put in before it would make that f6.chn, so add rows at
  // the end or renumber the names.
  const std::vector<aPartRow> rows = {
      {"an argument its module does not take", "dur dur -zzbogus\n", 1,
       {"[TTS15612]", "is \"-zzbogus\". This keyword is not defined for the TTS Engine's english duration module", "[TTS46505]"}, 0},
      {"a unit selection without its index", "getaie getaie\n", 1,
       {"[TTS39103]", "No index file specified", "[TTS46505]"}, 0},
      {"a synthesizer without its inventory", "reslpccs reslpccs -zeromean\n", 1,
       {"[TTS10053]", "No inventory file specified", "[TTS46505]"}, 0},
      {"a tree file that is not there", "source source -file " + folder + "/none.tree\n", 1,
       {"[TTS47101]", "specified input file not found", "[TTS46505]"}, 0},
      {"the e-mail preprocessor without its rules", "emupp emupp -americanenglish\n", 1,
       {"[TTS35302]", "[TTS46505]"}, 0},
      {"a module the engine does not register", english[frontEnd] + "\nx nosuchmodule -x\n", 1,
       {"[TTS46401]", "line 2 of " + folder + "/f5.chn", "[TTS46505]"}, 0},
      {"a THREAD line", "reslpccs THREAD reslpccs -i " + voice + ".inv\n", 1, {"[TTS46505]"}, 0},
      {"the e-mail preprocessor alone", english[stageCount] + "\n", 0,
       {"[TTS46551]", folder + "/f7.chn has no front end"}, channelTextPacketType},
      {"the front end alone", english[frontEnd] + "\n", 0, {}, 16},
      {"the wave synthesizer alone", "wavesynt wavesynt\n", 0,
       {"[TTS46551]", "line 1 of " + folder + "/f9.chn: the wave synthesizer needs a concatenation", "[TTS46302]"}, 0},
      {"the residual-LPC synthesizer alone", "reslpccs reslpccs -i " + voice + ".inv\n", 0,
       {"[TTS46551]", "line 1 of " + folder + "/f10.chn: the synthesizer needs a unit selection", "[TTS46302]"}, 0},
  };
  aListeningClient client;
  anOpenListener listener(client, 4);
  ASSERT_TRUE(listener.capped);
  listener.keepPackages = true;
  std::map<uint16_t, uint16_t> &results = listener.results;
  std::vector<aDecodedPackage> &heard = listener.packages;
  const auto listenUntil = [&](auto done) { return listener.until(done, 60s); };
  // One at a time: each row's messages come after the row before's.
  for (size_t i = 0; i < rows.size(); ++i) {
    const std::string file = folder + "/f" + std::to_string(i) + ".chn";
    // The unnamed stream is closed at the end of this statement, so the content is on disk before
    // the OPEN names the file.
    std::ofstream(file) << rows[i].content;
    // Row 7 opens as request 107 and speaks as text 1007.
    const uint16_t request = static_cast<uint16_t>(100 + i), text = static_cast<uint16_t>(1000 + i);
    client.send(OpenRequestPackage(aChannelOpenPacket(0, 0, request, 4, Linear16Format(16000), 1, 2, 0,
                                                      aSpeakerParameterBlock(), file.c_str())));
    // Without an answer the lookup below would insert 0, which reads as a successful open, so the
    // test stops here.
    ASSERT_TRUE(listenUntil([&] { return results.count(request) != 0; })) << rows[i].what;
    EXPECT_EQ(results[request], rows[i].result) << rows[i].what;
    // Asks whether a channel opened, not whether the row expected one.
    if (const auto opened = client.record.opened.find(request); opened != client.record.opened.end()) {
      // Drops what earlier rows and this OPEN brought, so that only this text's packages are
      // counted.
      heard.clear();
      client.send(TextPackage(opened->second, "Good day.", text));
      EXPECT_TRUE(listenUntil([&] { return client.record.ended(text); })) << rows[i].what;
      EXPECT_EQ(client.record.endsByText[text], 1u) << rows[i].what;
      EXPECT_EQ(client.record.sampleBytes(text), 0u) << rows[i].what << ": no module makes samples";
      size_t others = 0;
      for (const aDecodedPackage &package : heard)
        others += package.type() == rows[i].outputType ? 1 : 0;
      // Only presence is compared: one tree package or five satisfy the front end's row alike.
      EXPECT_EQ(others != 0, rows[i].outputType != 0) << rows[i].what;
    }
  }
  const aTTSRunResult result = client.exit();
  const std::string said = OneLineMessages(result.errors);
  // Carried from row to row and left in place by a miss, so one missing message does not stop the
  // search for the rest.
  size_t at = 0;
  for (const aPartRow &row : rows)
    for (const std::string &text : row.said) {
      const size_t found = said.find(text, at);
      EXPECT_NE(found, std::string::npos) << row.what << ": no \"" << text << "\" after what the rows before said";
      at = found == std::string::npos ? at : found;
    }
  EXPECT_EQ(result.exitCode, 0);
}

} // namespace open_parts
