// Made-up tokens read by the finite-state front end on the Italian kit:
// the words of the sentence around a code, a password or a base64 string
// are all said and nothing is reported above Information.
// TTS_TOKEN_COUNT (tokens of each kind; fewer than the English test takes,
// each sentence costing ten times as much) and TTS_TOKEN_SEED search more
// widely. Skipped without the kit.

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "../../engdata/tests/random_tokens.h"
#include "italian_channel.h"
#include "testdata/test_data.h"

namespace {

const std::vector<aTokenFrame> theItalianFrames = {
    {"Il codice ", " ti arriva oggi per posta.", {"il", "codice", "ti", "arriva", "oggi", "per", "posta"}},
    {"Inserisci ", " entro dieci minuti.", {"inserisci", "entro", "dieci", "minuti"}},
    {"La tua nuova parola chiave ", ", scade domani sera.",
     {"la", "tua", "nuova", "parola", "chiave", "scade", "domani", "sera"}},
    {"", " resta valido fino a sera.", {"resta", "valido", "fino", "a", "sera"}},
    {"Il tuo codice: ", "", {"il", "tuo", "codice"}},
};

TEST(ItalianMadeUpTokensTest, EveryOtherWordOfTheSentenceIsSaidWithoutAProblem) {
  if (!HasTestData(std::filesystem::path(TTS_ITALIAN_KIT_DIR) / "litaits.l2p.fsm"))
    GTEST_SKIP() << "no Italian kit";
  anItalianChannel channel(TTS_ITALIAN_KIT_DIR);
  ASSERT_NE(channel.block, nullptr) << Describe(channel.setupMessages);
  const auto fault = [&](const std::string &text, const aTokenFrame &frame) {
    aMessageList messages(true);
    std::vector<std::string> said;
    for (const aWordSeen &word : channel.say(text, messages)) said.push_back(word.orthography);
    return MessagesAboveInformation(messages) + LostFrameWord(said, frame);
  };
  const int faults =
      CountTokenFaults(200, theItalianFrames, fault, [](const std::string &problem) { ADD_FAILURE() << problem; });
  EXPECT_EQ(faults, 0);
}

}  // namespace
