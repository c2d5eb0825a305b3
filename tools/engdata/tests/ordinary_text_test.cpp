// Ordinary English read by a channel's front end on the kit the build made
// gives no message at all: the tagger's statistics agree with the search,
// and nothing common is out of the ordinary. Skipped without the kit.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "common/tree/tts_tree.h"
#include "module/engfe_test_support.h"
#include "tagging/tagger_fixture.h"
#include "testdata/test_data.h"

namespace {

const std::string theBuiltKit = TTS_BINARY_DIR "/data/languages/engusg";

std::string OrdinaryText(const std::filesystem::path &Path) {
  std::ifstream in(Path, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

// News, letters, mail, instructions, a story, a travel guide.
TEST(OrdinaryTextTest, FrontEndReadsOrdinaryEnglishWithoutAMessage) {
  if (!HasTestData(theBuiltKit + "/xengusg.phondef")) GTEST_SKIP() << "no generated kit";
  anEnglishSetupRun run({"-dd", theBuiltKit});
  ASSERT_FALSE(run.failed()) << ::testing::PrintToString(run.numbers());
  anEnglishFrontEnd &frontEnd = *run.frontEnd();
  for (const auto &entry : std::filesystem::directory_iterator(TTS_TEST_DATA_DIR "/ordinary")) {
    run.messages.clear();
    frontEnd.messageListField = &run.messages;
    const std::string text = OrdinaryText(entry.path()) + "\n";
    frontEnd.takeText(noTextPosition, text.data(), static_cast<uint32_t>(text.size()));
    int sentences = 0;
    const std::string errors = ErrorStreamOf([&] {
      for (bool more = true; more; ++sentences) {
        more = frontEnd.execute();
        frontEnd.tree()->clear(true, false);
      }
    });
    frontEnd.messageListField = nullptr;
    EXPECT_GE(sentences, 20) << entry.path();
    EXPECT_EQ(errors, "") << entry.path();
    std::string found;
    for (const aMessage *m = run.messages.firstMessage(); m != nullptr; m = m->next())
      found += std::to_string(m->messageNumber()) + " " + run.messages.formatMessage(*m, false) + "\n";
    EXPECT_EQ(found, "") << entry.path();
  }
}

}  // namespace
