// Files that are not text a person wrote: bytes above 127, NUL bytes, very
// long lines. They are read or refused with a numbered message; nothing
// crashes, hangs or runs past a buffer.

#include <iostream>
#include <random>
#include <sstream>

#include "phonemes/phoneme_definition_file_support.h"

namespace {

const std::string completeLines =
    "LANG \"T\"\nNONPHON # BOUNDARY\nNONPHON ' PRIMSTRESS\nNONPHON . SYLLEND\n"
    "PHON * SILENCE, \"\", 3, 0\n";

// The scanner echoes characters no rule wants to the standard error stream;
// keep the test output readable.
class QuietErrorStream {
 public:
  QuietErrorStream() : saved_(std::cerr.rdbuf(sink_.rdbuf())) {}
  ~QuietErrorStream() { std::cerr.rdbuf(saved_); }

 private:
  std::ostringstream sink_;
  std::streambuf* saved_;
};

TEST(PhonemeDefinitionFileBytes, HighBytesAreSymbolsAndStringCharacters) {
  aDefinitionReading r;
  ReadText(completeLines + "PHON \xe9 = {W=\"e\"} VOWEL|FRONT, \"\xe9\", 1, 0\n"
                           "LANG \"Fran\xe7" "ais\"\n",
           r);
  ASSERT_FALSE(r.thrown);
  EXPECT_EQ(r.numbers(), std::vector<uint16_t>{25398});
  const aPhonemeDefinition* e = r.definition('\xe9');
  ASSERT_NE(e, nullptr);
  EXPECT_STREQ(e->insertionString(), "\xe9");
  EXPECT_STREQ(r.result.language.text(), "\"Fran\xe7" "ais\"");
}

TEST(PhonemeDefinitionFileBytes, NulBytesAreReportedLikeControlCharacters) {
  std::string text = completeLines + "PHON a VOWEL, \"\", 1, 0\n";
  text += std::string("# comment with a NUL ", 21) + '\0' + '\0' + "\n";
  text += std::string("PHON b", 6) + '\0' + "VOWEL, \"\", 1, 0\n";
  aDefinitionReading r;
  {
    QuietErrorStream quiet;
    ReadText(text, r);
  }
  ASSERT_FALSE(r.thrown);
  // Two in the comment; in line 8 the NUL is no blank, so 'b' is rejected.
  EXPECT_EQ(r.numbers(), (std::vector<uint16_t>{25303, 25303, 25311, 25303}));
  EXPECT_EQ(r.message(25303)->insertImage(3), "0x00");
  EXPECT_EQ(r.result.lexicalErrors, 3u);
  EXPECT_NE(r.definition('a'), nullptr);
  EXPECT_EQ(r.definition('b'), nullptr);
}

TEST(PhonemeDefinitionFileBytes, VeryLongLinesAreScannedWhole) {
  const std::string longWord(3 << 20, 'x');
  std::string text = completeLines;
  text += longWord + "\n";                                   // a comment word of 3 MB
  text += "LANG \"" + longWord + "\"\n";                     // a 3 MB language
  text += "PHON a VOWEL, \"" + longWord + "\", 1, 0\n";      // insertion string cut to 8
  text += "PHON b = {W=\"" + std::string(100000, 'w') + "\"} VOWEL, \"\", 1, 0\n";
  text += "PHON c VOWEL" + std::string(200000, ' ') + ", \"\", 1, 0\n";
  aDefinitionReading r;
  ReadText(text, r);
  ASSERT_FALSE(r.thrown);
  // Eight x characters are kept of the insertion string, and dropped later.
  EXPECT_EQ(r.numbers(), (std::vector<uint16_t>{25398, 25333, 25329, 25365, 25365, 25365, 25365,
                                                25365, 25365, 25365, 25365}));
  EXPECT_EQ(r.result.language.length(), longWord.size() + 2);
  EXPECT_STREQ(r.definition('b')->worldbet(), "wwww");
  EXPECT_STREQ(r.definition('a')->insertionString(), "");  // no 'x' defined
  ASSERT_NE(r.definition('c'), nullptr);
  // Positions count every byte of the long lines.
  EXPECT_EQ(r.message(25333)->insertImage(1), "15");
  EXPECT_EQ(r.message(25333)->insertImage(2), "8");
}

TEST(PhonemeDefinitionFileBytes, RandomBytesAreReadOrRefused) {
  std::mt19937 generator(20240611);
  QuietErrorStream quiet;
  for (int round = 0; round < 200; ++round) {
    std::string bytes = completeLines;
    const size_t length = generator() % 2000;
    for (size_t i = 0; i < length; ++i) {
      // Mostly the characters statements are made of, sometimes anything.
      static const char alphabet[] = "PHON NONPHON TONE LANG VAR VOWEL|STOP,\"=;{}UW0123456789.\n\r";
      bytes += generator() % 4 == 0 ? static_cast<char>(generator())
                                    : alphabet[generator() % (sizeof alphabet - 1)];
    }
    aDefinitionReading r;
    ReadText(bytes, r);
    ASSERT_FALSE(r.thrown) << round << ": " << r.thrownNumber;
    unsigned filled = 0;
    for (const auto& slot : r.result.definitions) filled += slot ? 1 : 0;
    EXPECT_EQ(filled, r.result.phonemeDefinitions);
    // Every message formats.
    aMessageList sink(true);
    for (const aMessage* m = r.messages.firstMessage(); m != nullptr; m = m->next())
      EXPECT_FALSE(sink.formatMessage(*m, true).empty());
  }
}

}  // namespace
