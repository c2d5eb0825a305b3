// The speak.m table: decoding with its checks, look-up, spelling and the
// American alphabet.

#include "engfe/pronounce/speakm_table.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "cppbase/exception.h"
#include "engfe/pronounce/engartic.h"
#include "module/engfe_test_support.h"

namespace {

using anEntryList = std::vector<std::pair<std::string, std::string>>;

// The number of the exception decoding throws; 0 when it decodes.
uint16_t DecodeFailure(const std::string& bytes) {
  try {
    DecodeSpeakMFile(bytes, "t.speak.m");
    return 0;
  } catch (const anException& failure) {
    return failure.message().messageNumber();
  }
}

std::string Little16(uint32_t value) {
  return std::string{static_cast<char>(value & 0xFF), static_cast<char>(value >> 8)};
}

// count entries all naming the empty string at offset 0.
std::string ManyEntries(uint32_t count) {
  return Little16(count) + std::string(8 * count, '\0') + Little16(1) + std::string(1, '\0');
}

TEST(SpeakMTableTest, LimitsOnCountAndStringTable) {
  const struct {
    std::string bytes;
    uint16_t failure;
  } cases[] = {
      {ManyEntries(1200), 37155},  // loads as far as the key order check
      {ManyEntries(1201), 37136},
      {Little16(0) + Little16(12000) + std::string(12000, '\0'), 0},
      {Little16(0) + Little16(12001) + std::string(12001, '\0'), 37139},
      {"", 37137},
      {Little16(2) + std::string(12, '\0'), 37138},
      {Little16(0) + "x", 37140},
      {Little16(0) + Little16(4) + "ab", 37141},
  };
  for (const auto& c : cases) EXPECT_EQ(DecodeFailure(c.bytes), c.failure) << c.bytes.size();
  // 1201 is refused before the entries are read.
  EXPECT_EQ(DecodeFailure(Little16(1201)), 37136);
}

TEST(SpeakMTableTest, CorruptEntriesAreRefused) {
  const std::string good = EncodeSpeakMFile({{"*a", "x"}, {"ab", "y"}});
  EXPECT_EQ(DecodeFailure(good), 0);
  std::string outside = good;
  outside[2] = 100;  // the first key offset
  std::string unterminated = good;
  unterminated.back() = 'y';
  const struct {
    std::string bytes;
    const char* what;
  } cases[] = {
      {outside, "offset outside"},
      {unterminated, "no terminator"},
      {EncodeSpeakMFile({{"b", "x"}, {"a", "y"}}), "out of order"},
      {EncodeSpeakMFile({{"a", "x"}, {"a", "y"}}), "same key twice"},
      {EncodeSpeakMFile({{"%" + std::string(31, 'a'), "x"}}), "rule key of 32"},
      {EncodeSpeakMFile({{"a", std::string(33, 'v')}}), "value of 33"},
  };
  for (const auto& c : cases) EXPECT_EQ(DecodeFailure(c.bytes), 37155) << c.what;
  EXPECT_EQ(DecodeFailure(EncodeSpeakMFile({{"%" + std::string(30, 'a'), std::string(32, 'v')}})), 0);
}

TEST(SpeakMTableTest, FindTakesWholeKeysOnly) {
  const aSpeakMFileInformation table = DecodeSpeakMFile(
      EncodeSpeakMFile({{"%", ""}, {"%th", "\x28"}, {"*a", "\x04"}, {"dog", "d"}, {"\xE9t", "e"}}),
      "t");
  ASSERT_NE(table.find("%"), nullptr);
  EXPECT_STREQ(table.find("%th"), "\x28");
  EXPECT_STREQ(table.find("\xE9t"), "e");  // the last key, above every ASCII key
  EXPECT_EQ(table.find("do"), nullptr);
  EXPECT_EQ(table.find("dogs"), nullptr);
  EXPECT_EQ(aSpeakMFileInformation().find("a"), nullptr);
}

TEST(SpeakMTableTest, EqualStringsAndTailsShareBytes) {
  const aPackedSpeakMStrings packed = PackSpeakMStrings({"abc", "bc", "", "abc", "xbc", "c", "zz"});
  // "abc", "xbc" and "zz" are stored; the rest point into them.
  EXPECT_EQ(packed.table.size(), 4u + 4u + 3u);
  const std::vector<std::string> expected = {"abc", "bc", "", "abc", "xbc", "c", "zz"};
  for (size_t i = 0; i < expected.size(); ++i)
    EXPECT_STREQ(packed.table.c_str() + packed.offsets[i], expected[i].c_str()) << i;
  EXPECT_EQ(packed.offsets[0], packed.offsets[3]);

  const anEntryList entries = {{"%a", "\x1D\x02"}, {"%b", "\x02"}, {"%ba", "\x1D\x02\x80" "a"}, {"*a", "\x1D\x02"}};
  const std::string bytes = EncodeSpeakMFile(entries);
  const aSpeakMFileInformation table = DecodeSpeakMFile(bytes, "t");
  // The keys, "\x1D\x02" once (with "\x02" in it) and the pushed-back value.
  EXPECT_EQ(table.dgStringTableSize, 3u + 3u + 4u + 3u + 3u + 5u);
  for (const auto& [key, value] : entries) EXPECT_EQ(std::string(table.find(key)), value) << key;
}

TEST(ConvertToAmericanAlphabetTest, CodesStressMarksAndEnds) {
  const struct {
    std::string codes;
    std::string american;
  } cases[] = {
      {"\x29\x16\x03\x22\x28", "sm\"iT"},  // stress moves in front of the vowel
      {"\x0B\x22\x16", "\"^m"},             // a "^" moved by a stress mark stays
      {"\x0B\x16", "&m"},
      {"\x2D\x2A\x2D\x48\x4D", "-*-  "},
      {"\x1D\x0D\x02", "b"},  // 0x0D has no symbol and ends the text
      {"\x1D\x34\x02", "b"},
  };
  for (const auto& c : cases) {
    std::string text = c.codes;
    ConvertToAmericanAlphabet(text);
    EXPECT_EQ(text, c.american);
  }
}

class EngarticSpeakMTest : public ::testing::Test {
 protected:
  void TearDown() override {
    for (const auto& folder : kits) std::filesystem::remove_all(folder);
  }
  // A data folder of its own with both phoneme sets and the table: a table
  // once loaded stays for the process under its path.
  std::string kit(const std::string& speakM) {
    static int made = 0;
    const std::filesystem::path folder =
        std::filesystem::temp_directory_path() /
        ("engfe_speakm_" + std::to_string(getpid()) + "_" + std::to_string(++made));
    std::filesystem::create_directories(folder);
    for (const char* name : {"xengusg.phondef", "xenggbr.phondef", "xengusg.cache", "xenggbr.cache",
                             "lengusg.ftspec.b", "lenggbr.ftspec.b", "yenggbr.trie", "yengusg.dict_ci",
                             "lengusg.dict_ci.tab", "lengusg.dict_ci.rym"})
      std::filesystem::copy_file(theKit + "/" + name, folder / name,
                                 std::filesystem::copy_options::overwrite_existing);
    for (const char* name : KitTaggerFiles) std::filesystem::copy_file(theKit + "/" + name, folder / name);
    for (const char* name : {"lengusg.speak.m", "lenggbr.speak.m"})
      std::ofstream(folder / name, std::ios::binary) << speakM;
    kits.push_back(folder);
    return folder.string();
  }

  std::vector<std::filesystem::path> kits;
};

TEST_F(EngarticSpeakMTest, SpellingNamesEachCharacter) {
  const std::string folder = kit(EncodeSpeakMFile({{"*a", "\x04"}, {"*b", "\x1D\x02"}}));
  anEnglishSetupRun american({"-dd", folder});
  ASSERT_FALSE(american.failed()) << ::testing::PrintToString(american.numbers());
  EXPECT_EQ(american.frontEnd()->pronunciation.spelling("a?B"), "e-*--*-bE");
  anEnglishSetupRun british({"-ukenglish", "-dd", folder});
  ASSERT_FALSE(british.failed());
  EXPECT_EQ(british.frontEnd()->pronunciation.spelling("a?B"), "\x04-*--*-\x1D\x02");
  EXPECT_EQ(british.frontEnd()->pronunciation.spelling(""), "");
  std::string found;
  EXPECT_TRUE(british.frontEnd()->pronunciation.searchSpeakMFile("*b", found));
  EXPECT_FALSE(british.frontEnd()->pronunciation.searchSpeakMFile("*", found));
  EXPECT_EQ(found, "\x1D\x02");
}

TEST_F(EngarticSpeakMTest, SharedValuesAreReadWhole) {
  // "*b" points into the value of "*a", "*c" at the same bytes.
  const std::string folder = kit(EncodeSpeakMFile({{"*a", "\x1D\x02"}, {"*b", "\x02"}, {"*c", "\x1D\x02"}}));
  anEnglishSetupRun american({"-dd", folder});
  ASSERT_FALSE(american.failed()) << ::testing::PrintToString(american.numbers());
  EXPECT_EQ(american.frontEnd()->pronunciation.spelling("abc"), "bE-*-E-*-bE");
}

TEST_F(EngarticSpeakMTest, ABadTableEndsTheSetUp) {
  const struct {
    std::string bytes;
    uint16_t failure;
  } cases[] = {{ManyEntries(1201), 37136}, {EncodeSpeakMFile({{"b", ""}, {"a", ""}}), 37155}};
  for (const auto& c : cases) {
    anEnglishSetupRun run({"-dd", kit(c.bytes)});
    EXPECT_TRUE(run.failed());
    EXPECT_TRUE(HasMessage(run.messages, c.failure)) << ::testing::PrintToString(run.numbers());
  }
}

}  // namespace
