// The finite-state front end reading Italian through the generated kit:
// set-up, words and their pronunciations, and the refusal of damaged data.
// Skipped, saying so, when the build had no public Italian lexicon.

#include <gtest/gtest.h>

#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <memory>
#include <string>
#include <vector>

#include "chanpack/channel_text_packet.h"
#include "chanpack/information_packet.h"
#include "chanpack/speech_tree_packet.h"
#include "common/tree/phoneme.h"
#include "common/tree/tts_tree.h"
#include "common/tree/word.h"
#include "cppbase/message_list.h"
#include "cppbase/text_functions.h"
#include "fslmlfe/fsl_front_end.h"
#include "fslmlfe/fslml_module.h"
#include "italian_channel.h"
#include "itadata/italian_held_out.h"
#include "itadata/italian_kit.h"
#include "itadata/italian_pronounce.h"
#include "ovfsl/fsm.h"
#include "itadata/italian_lexicon.h"
#include "testdata/test_data.h"

namespace {

namespace fs = std::filesystem;

bool KitExists() { return HasTestData(fs::path(TTS_ITALIAN_KIT_DIR) / "litaits.l2p.fsm"); }

class ItalianFrontEndTest : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!KitExists()) GTEST_SKIP() << "no Italian kit: the public Italian lexicon was not installed at build time";
  }
};

TEST_F(ItalianFrontEndTest, SentenceWithDateIsReadWordByWord) {
  anItalianChannel channel(TTS_ITALIAN_KIT_DIR);
  ASSERT_NE(channel.block, nullptr) << channel.setupMessages.highestSeverity();
  aMessageList messages;
  const auto words =
      channel.say("Buongiorno, come stai? Oggi \xE8 il 14 dicembre 2026 e fa freddo.", messages);
  std::vector<std::string> lemmas;
  for (const aWordSeen& w : words) lemmas.push_back(w.lemma);
  const std::vector<std::string> expected = {"buongiorno", "come", "stai",     "oggi",            "\xE8", "il",
                                             "quattordici", "dicembre", "duemilaventisei", "e",    "fa", "freddo"};
  EXPECT_EQ(lemmas, expected);
  EXPECT_LT(messages.highestSeverity(), warningSeverity) << Describe(messages);
  for (const aWordSeen& w : words) EXPECT_NE(w.phones, "*") << w.lemma << " has no pronunciation";
  ASSERT_EQ(words.size(), expected.size());
  EXPECT_EQ(words[0].orthography, "Buongiorno");
  EXPECT_EQ(words[6].orthography, "14");
  EXPECT_EQ(words[1].phones, "kome");   // from the lexicon
  EXPECT_EQ(words[6].phones, "kwattordiCi");
}

TEST_F(ItalianFrontEndTest, NumbersAbbreviationsAndUnknownWordsAreSpoken) {
  anItalianChannel channel(TTS_ITALIAN_KIT_DIR);
  ASSERT_NE(channel.block, nullptr);
  const struct {
    std::string text;
    std::vector<std::string> lemmas;
  } cases[] = {
      {"Alle 10:30 arriva il 2\xBA treno.", {"alle", "dieci", "e", "trenta", "arriva", "il", "secondo", "treno"}},
      {"Costa 3,50 euro, il 20% in meno.",
       {"costa", "tre", "euro", "e", "cinquanta", "centesimi", "il", "venti", "per", "cento", "in", "meno"}},
      {"Il dott. Rossi e la sig.ra Bianchi.", {"il", "dottor", "rossi", "e", "la", "signora", "bianchi"}},
      {"Zorblatinello 01234.", {"zorblatinello", "zero", "uno", "due", "tre", "quattro"}},
      {"Ho pagato 12.500 euro.", {"ho", "pagato", "dodicimilacinquecento", "euro"}},
      {"L'Italia, brr, x!", {"l'italia", "brr", "x"}},  // words without a vowel too
      {"Cuoci 1/2 cipolla a 180 \xB0" "C per 1 h, sale q.b.",
       {"cuoci", "mezza", "cipolla", "a", "centottanta", "gradi", "per", "un'ora", "sale", "quanto", "basta"}},
      {"Aggiungi 1/2 kg di farina, 1 l di latte e 3/4 h di riposo.",
       {"aggiungi", "mezzo", "chilogrammo", "di", "farina", "un", "litro", "di", "latte", "e", "tre", "quarti",
        "d'ora", "di", "riposo"}},
  };
  for (const auto& c : cases) {
    aMessageList messages;
    std::vector<std::string> lemmas;
    for (const aWordSeen& w : channel.say(c.text, messages)) {
      lemmas.push_back(w.lemma);
      EXPECT_NE(w.phones, "*") << c.text << ": " << w.lemma;
    }
    EXPECT_EQ(lemmas, c.lemmas) << c.text;
    EXPECT_LT(messages.highestSeverity(), warningSeverity) << c.text << " " << Describe(messages);
  }
}

// No text empties the cascade: numbers with dots and commas in every
// arrangement, symbols, mixed scripts and long runs without punctuation
// all come out as words with a pronunciation, and no Error.
TEST_F(ItalianFrontEndTest, EveryTextIsSpoken) {
  anItalianChannel channel(TTS_ITALIAN_KIT_DIR);
  ASSERT_NE(channel.block, nullptr);
  const std::string pieces[] = {"1", "0", "7", ".", ",", ":", "/", "-", "+", "'", "%", "\xBA", "\xAA", "ciao", "E",
                                "\xE8", "x", "XIV", "EUR", " ", " ", "?", "\xA7", "$", "\xFF", "12", "000", "31",
                                "\xD0\xB0", "\xCE\xB1", "@", "#", "l'", "\\", "&", "\xB2", "\xBD", "g", "kg",
                                " h ", "\xB0", "1/2", "q.b."};
  std::uint32_t seed = 2026;
  auto next = [&seed] { return seed = seed * 1103515245u + 12345u, (seed >> 16) & 0x7FFF; };
  std::vector<std::string> texts = {"Ho pagato 12.500 euro.", "1.2.3.4.5.6,7,8,9", ",,,...", "0,0.0,0", "1..2,,3",
                                    "-.-+,+", "'80", "12.34.567.8901", "1234567890123456789"};
  for (int t = 0; t < 80; ++t) {
    std::string text;
    for (std::uint32_t n = 1 + next() % 10; n > 0; --n) text += pieces[next() % std::size(pieces)];
    texts.push_back(text);
  }
  std::string unpunctuated;
  while (unpunctuated.size() < 1000) unpunctuated += "oggi 12.500 persone ";
  texts.push_back(unpunctuated);
  for (const std::string& text : texts) {
    aMessageList messages;
    const auto words = channel.say(text, messages);
    EXPECT_LT(messages.highestSeverity(), errorSeverity) << "[" << text << "] " << Describe(messages);
    for (const aWordSeen& w : words) EXPECT_NE(w.phones, "*") << text << ": " << w.lemma;
  }
}

TEST_F(ItalianFrontEndTest, CharactersTheLabelMapLacksAreWarnedAndSkipped) {
  anItalianChannel channel(TTS_ITALIAN_KIT_DIR);
  ASSERT_NE(channel.block, nullptr);
  aMessageList messages;
  const auto words = channel.say("ciao\x01 mondo", messages);
  ASSERT_EQ(words.size(), 2u);
  EXPECT_EQ(words[0].lemma, "ciao");
  EXPECT_TRUE(Has(Numbers(messages), 49201));
}

// A bench form as the module gets it: a form holding "\u20AC" stands for
// 16-bit text with the euro sign, narrowed to Latin-1 as the server does.
std::string BenchText(const std::string& form) {
  static const std::string euro = "\\u20AC";
  if (form.find(euro) == std::string::npos) return form;
  std::u16string wide;
  for (std::size_t i = 0; i < form.size();) {
    const bool sign = form.compare(i, euro.size(), euro) == 0;
    wide += sign ? u'\u20AC' : static_cast<char16_t>(static_cast<unsigned char>(form[i]));
    i += sign ? euro.size() : 1;
  }
  std::size_t length = 0;
  const std::unique_ptr<char[]> narrow = WideToMultiByte(wide.data(), wide.size() * sizeof(char16_t), length);
  return std::string(narrow.get(), length);
}

// The reading benchmark: written forms of numbers, money, dates, times,
// ordinals and the like with the words Italians say for them. Prints the
// share read right and the forms read wrong.
TEST_F(ItalianFrontEndTest, ReadingBenchmarkIsMostlyRight) {
  std::ifstream forms(TTS_ITALIAN_FORMS, std::ios::binary);
  ASSERT_TRUE(forms) << TTS_ITALIAN_FORMS;
  anItalianChannel channel(TTS_ITALIAN_KIT_DIR);
  ASSERT_NE(channel.block, nullptr);
  std::size_t total = 0, right = 0;
  for (std::string line; std::getline(forms, line);) {
    if (!line.empty() && line.back() == '\r') line.pop_back();
    const std::size_t tab = line.find('\t');
    if (line.empty() || line[0] == '#' || tab == std::string::npos) continue;
    aMessageList messages;
    std::string said;
    for (const aWordSeen& w : channel.say(BenchText(line.substr(0, tab)), messages)) said += (said.empty() ? "" : " ") + w.lemma;
    ++total;
    if (said == line.substr(tab + 1) && messages.firstMessage() == nullptr) ++right;
    else std::cout << "  [" << line.substr(0, tab) << "] read as [" << said << "] " << Describe(messages) << "\n";
  }
  std::cout << "reading benchmark: " << right << " of " << total << " forms right\n";
  ASSERT_GE(total, 200u);
  EXPECT_GE(right * 100, total * 90);
}

// The words the converter held out of the machine, said through it as the
// engine does: at least 88 in 100 with the lexicon's phones.
TEST_F(ItalianFrontEndTest, HeldOutWordsMostlyGetTheLexiconsPhones) {
  const std::unique_ptr<anFSM> model = ReadItalianMachine(TTS_ITALIAN_KIT_DIR "/litaits.l2p.fsm");
  ASSERT_NE(model, nullptr);
  const aHeldOutScore score = ScoreHeldOutWords(TTS_ITALIAN_LEXICON, *model, 200);
  ASSERT_EQ(score.words, 200u);
  EXPECT_GE(score.phonesEqual, 183u);
  EXPECT_GE(score.equal, 179u);  // stress and syllables too
}

// A kit written from the small lexicon of the tests into a folder of its
// own: written once per test program (its letter rules make it slow to
// build), copied for each kit.
class aMiniKit {
 public:
  aMiniKit() {
    static const fs::path theWritten = [] {
      const fs::path path = fs::temp_directory_path() / ("itakit-" + std::to_string(::getpid()) + "-0");
      std::ifstream in(TTS_TEST_DATA_DIR "/mini_lex.out", std::ios::binary);
      std::ifstream phondef(TTS_ITALIAN_PHONDEF, std::ios::binary);
      std::size_t rejected = 0;
      const std::string definitions((std::istreambuf_iterator<char>(phondef)), std::istreambuf_iterator<char>());
      std::string problem;
      const bool ok = WriteItalianKit(ReadItalianLexicon(in, rejected), definitions, path.string(), problem);
      std::atexit([] { fs::remove_all(fs::temp_directory_path() / ("itakit-" + std::to_string(::getpid()) + "-0")); });
      return ok ? path : fs::path();
    }();
    folder = fs::temp_directory_path() / ("itakit-" + std::to_string(::getpid()) + "-" + std::to_string(++serial));
    std::error_code error;
    if (!theWritten.empty()) fs::copy(theWritten, folder, error);
    written = !theWritten.empty() && !error;
  }
  ~aMiniKit() { fs::remove_all(folder); }
  aMiniKit(const aMiniKit&) = delete;
  aMiniKit& operator=(const aMiniKit&) = delete;

  fs::path folder;
  bool written = false;

 private:
  static inline int serial = 0;
};

TEST(ItalianMiniKitTest, KitFromASmallLexiconSpeaksItsWords) {
  aMiniKit kit;
  ASSERT_TRUE(kit.written);
  anItalianChannel channel(kit.folder.string());
  ASSERT_NE(channel.block, nullptr) << Numbers(channel.setupMessages).size();
  aMessageList messages;
  const auto words = channel.say("Oggi come stai? Gatto 21.", messages);
  std::vector<std::string> seen;
  for (const aWordSeen& w : words) seen.push_back(w.lemma + "/" + w.phones);
  EXPECT_EQ(seen, (std::vector<std::string>{"oggi/OGGi", "come/kome", "stai/stai", "gatto/gatto",
                                            "ventuno/" + words.back().phones}));
  EXPECT_LT(messages.highestSeverity(), warningSeverity) << Describe(messages);
}

// One machine of the kit missing or cut short: set-up refuses the kit with
// a numbered message and no front end.
TEST(ItalianMiniKitTest, MissingOrDamagedMachineIsRefusedAtSetUp) {
  for (const char* name : {"litaits.l2p.fsm", "litaits.swb.fsm", "litaits.s2l.fsm"})
    for (const bool missing : {true, false}) {
      aMiniKit kit;
      ASSERT_TRUE(kit.written);
      const fs::path file = kit.folder / name;
      if (missing) {
        fs::remove(file);
      } else {
        const auto size = fs::file_size(file);
        fs::resize_file(file, size / 2);
      }
      anItalianChannel channel(kit.folder.string());
      EXPECT_EQ(channel.block, nullptr) << name << (missing ? " missing" : " damaged");
      EXPECT_GE(channel.setupMessages.highestSeverity(), errorSeverity) << name;
      // The reader's own messages: the open failed, the body was short.
      EXPECT_TRUE(Has(Numbers(channel.setupMessages), missing ? 13803 : 13353)) << name;
    }
}

}  // namespace
