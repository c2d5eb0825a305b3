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

namespace {

struct anItalianFrame {
  const char *before, *after;
  std::vector<std::string> words;
};

const anItalianFrame theItalianFrames[] = {
    {"Il codice ", " ti arriva oggi per posta.", {"il", "codice", "ti", "arriva", "oggi", "per", "posta"}},
    {"Inserisci ", " entro dieci minuti.", {"inserisci", "entro", "dieci", "minuti"}},
    {"La tua nuova parola chiave ", ", scade domani sera.",
     {"la", "tua", "nuova", "parola", "chiave", "scade", "domani", "sera"}},
};

std::string LowerCaseItalian(std::string text) {
  for (char &c : text)
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  return text;
}

TEST(ItalianMadeUpTokensTest, EveryOtherWordOfTheSentenceIsSaidWithoutAProblem) {
  if (!std::filesystem::exists(std::filesystem::path(TTS_ITALIAN_KIT_DIR) / "litaits.l2p.fsm"))
    GTEST_SKIP() << "no Italian kit";
  anItalianChannel channel(TTS_ITALIAN_KIT_DIR);
  ASSERT_NE(channel.block, nullptr) << Describe(channel.setupMessages);
  const uint64_t count = EnvironmentNumber("TTS_TOKEN_COUNT", 200);
  const auto reports = static_cast<int>(EnvironmentNumber("TTS_TOKEN_REPORTS", 20));
  aTokenSource source(EnvironmentNumber("TTS_TOKEN_SEED", 98));
  int faults = 0;
  for (uint64_t i = 0; i < count; ++i)
    for (const aTokenKind kind : everyTokenKind) {
      const anItalianFrame &frame = theItalianFrames[source.below(std::size(theItalianFrames))];
      const std::string text = frame.before + source.token(kind) + frame.after;
      aMessageList messages(true);
      const std::vector<aWordSeen> said = channel.say(text, messages);
      std::string problems;
      for (const aMessage *m = messages.firstMessage(); m != nullptr; m = m->next())
        if (m->severity() > informationSeverity)
          problems += std::to_string(m->messageNumber()) + " " + messages.formatMessage(*m, true) + "; ";
      std::size_t found = 0;
      for (const aWordSeen &word : said)
        if (found < frame.words.size() && LowerCaseItalian(word.orthography) == frame.words[found]) ++found;
      if (found < frame.words.size()) problems += "lost \"" + frame.words[found] + "\"; ";
      if (!problems.empty() && ++faults <= reports)
        ADD_FAILURE() << TokenKindName(kind) << ": " << text << "\n  " << problems;
    }
  EXPECT_EQ(faults, 0);
}

}  // namespace
