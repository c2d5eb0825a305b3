// The pronouncer's dictionary files made from lexicon lines: sorted lines
// of stems with their readings and tags, an index table that starts every
// walk at or before its prefix, rhyming lists of the built-in starts, and
// a pronouncer over them that builds words the lexicon lacks.

#include "engdata/american_dictionary_files.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <vector>

#include "cppbase/message_list.h"
#include "engfe/pronounce/american_dictionaries.h"
#include "engfe/morphology/morphological_pronouncer.h"
#include "engfe/morphology/rhyming_tables.h"

namespace {

const char *const theLexicon = R"(("cat" nil (((k ae t) 1)))
("box" nil (((b aa k s) 1)))
("record" n (((r eh) 1) ((k er d) 0)))
("record" v (((r ax) 0) ((k ao r d) 1)))
("o'brien" nil (((ow) 0) ((b r ay) 1) ((ax n) 0)))
("aardvark" nil (((aa r d) 1) ((v aa r k) 0)))
("a" dt (((ax) 0)))
("zebra" nil (((z iy) 1) ((b r ax) 0)))
("dog" nil (((d ao g) 1)))
("Dog" nil (((d ao g) 1)))
("dogs" nil (((d ao g z) 1)))
)";

std::vector<aCmuEntry> Lexicon() {
  aLineProblems problems;
  return ParseCmuLexicon(theLexicon, "fixture", problems);
}

std::vector<std::string> Lines(const std::string &Text) {
  std::vector<std::string> lines;
  for (size_t at = 0, end; at < Text.size(); at = end + 1) {
    end = Text.find('\n', at);
    lines.push_back(Text.substr(at, end - at));
  }
  return lines;
}

template <typename aWord> std::vector<aWord> Words(const std::string &Bytes) {
  std::vector<aWord> words(Bytes.size() / sizeof(aWord));
  std::memcpy(words.data(), Bytes.data(), words.size() * sizeof(aWord));
  return words;
}

TEST(AmericanDictionaryFilesTest, OneSortedLinePerSpellingWithItsReadingsAndTags) {
  const anAmericanDictionaryFiles files = AmericanDictionaryKit(Lexicon());
  const std::vector<std::string> expected = {
      "a &",
      "aardvark \"@rd,v@rk",
      "box \"boks",
      "cat \"kat",
      "dog \"d>g",
      "dogs \"d>gz",
      "o'brien ,O\"brI-&n",
      "record \"re-kRd/n r&\"k>rd/v",
      "zebra \"zE-br&",
  };
  EXPECT_EQ(Lines(files.main), expected);  // "Dog" is no dictionary spelling
  EXPECT_EQ(files.index.size(), 18954u * 2);
  EXPECT_EQ(files.rhyming.size(), (33255u + 618 + 2) * 4);
}

// Each line's offset with the byte its index word starts a walk at.
std::vector<std::pair<size_t, size_t>> WalkStarts(const anAmericanDictionaryFiles &Files) {
  const auto index = Words<uint16_t>(Files.index);
  std::vector<std::pair<size_t, size_t>> starts;
  size_t offset = 0;
  for (const std::string &line : Lines(Files.main)) {
    const std::string spelling = line.substr(0, line.find(' '));
    const auto code = [&](size_t at) -> size_t {
      return at < spelling.size() && spelling[at] > 96 ? static_cast<size_t>(spelling[at] - 'a' + 1) : 0;
    };
    const size_t v = index[729 * static_cast<size_t>(spelling[0] - 'a') + 27 * code(1) + code(2)];
    starts.emplace_back(offset, 64 * (v < 2 ? 0 : v - 2));
    offset += line.size() + 1;
  }
  return starts;
}

// Every spelling's index word starts the walk before its line (the walk
// goes on to the end of the line it lands in), at the first line at its
// first byte. Shifted by a longer first line, every line begins on a
// 64-byte step once, where a start at the step itself missed it.
TEST(AmericanDictionaryFilesTest, IndexPlacesEveryWalkAtOrBeforeItsPrefix) {
  const anAmericanDictionaryFiles files = AmericanDictionaryKit(Lexicon());
  const auto index = Words<uint16_t>(files.index);
  for (size_t pad = 0; pad < 64; ++pad) {
    const std::string lexicon = "(\"ab" + std::string(pad, 'a') + "\" nil (((ae b) 1)))\n" + theLexicon;
    aLineProblems problems;
    for (const auto &[offset, start] : WalkStarts(AmericanDictionaryKit(ParseCmuLexicon(lexicon, "fixture", problems)))) {
      if (offset == 0) {
        EXPECT_EQ(start, 0u) << pad;
      } else {
        EXPECT_LT(start, offset) << offset << " after " << pad;
      }
    }
  }
  // A prefix without lines starts where the next one does: "zz" past "zebra".
  EXPECT_EQ(index[729 * 25 + 27 * 26 + 26], files.main.size() / 64 + 2);
}

TEST(AmericanDictionaryFilesTest, RhymingListsFollowTheBuiltInPairStarts) {
  const anAmericanDictionaryFiles files = AmericanDictionaryKit(Lexicon());
  const auto elements = Words<uint32_t>(files.rhyming);
  const uint32_t *second = elements.data() + 33255;
  // "aardvark" begins with a vowel: its rhyme "aar..." is on the list of
  // "a" then "a", which starts at element 1; two zeros end the list.
  EXPECT_EQ(second[1], files.main.find("aardvark "));
  EXPECT_EQ(second[2], 0u);
  // The rhyme "at" of "cat" has no list in the built-in starts.
  for (size_t e = 0; e < 618; ++e) EXPECT_NE(second[e], files.main.find("cat ")) << e;
}

// Every spelling with a rhyme is on the list of its rhyme index, which
// begins where the built-in rhyme start table says and ends in two zeros
// before the next list begins.
TEST(AmericanDictionaryFilesTest, RhymingListsFollowTheBuiltInRhymeStarts) {
  const anAmericanDictionaryFiles files = AmericanDictionaryKit(Lexicon());
  const auto elements = Words<uint32_t>(files.rhyming);
  const aRhymeStartTables &starts = BuiltInRhymeStarts();
  int rhymed = 0;
  size_t offset = 0;
  for (const std::string &line : Lines(files.main)) {
    const std::string spelling = line.substr(0, line.find(' '));
    const int rhyme = RhymeIndex(spelling.c_str());
    if (rhyme != 0) {
      ++rhymed;
      const size_t start = starts.rhymeStart[rhyme];
      ASSERT_GT(start, 0u) << spelling;
      size_t end = start;
      while (elements[end] != 0 || elements[end + 1] != 0) ++end;
      EXPECT_LT(end + 1, rhyme + 1 < aRhymeStartTables::rhymeCount ? starts.rhymeStart[rhyme + 1] : 33255u);
      EXPECT_NE(std::find(elements.begin() + static_cast<long>(start), elements.begin() + static_cast<long>(end), offset),
                elements.begin() + static_cast<long>(end))
          << spelling;
    }
    offset += line.size() + 1;
  }
  EXPECT_GT(rhymed, 4);
  // The starts rise with the index and leave element 0 unused.
  for (int r = 2; r < aRhymeStartTables::rhymeCount; ++r) EXPECT_GT(starts.rhymeStart[r], starts.rhymeStart[r - 1]);
  EXPECT_EQ(starts.rhymeStart[0], 0u);
  EXPECT_EQ(elements[0], 0u);
}

// A pronouncer over the files builds the plural of a stem the lexicon has
// and says nothing for a word it cannot build.
TEST(AmericanDictionaryFilesTest, PronouncerBuildsDerivedWordsFromTheStems) {
  const anAmericanDictionaryFiles files = AmericanDictionaryKit(Lexicon());
  const auto index = Words<uint16_t>(files.index);
  auto rhymes = Words<uint32_t>(files.rhyming);
  rhymes.insert(rhymes.begin() + 33255 + 618 + 2, {0, 0});
  rhymes.insert(rhymes.begin() + 33255 + 618, {0, 0});
  rhymes.insert(rhymes.begin() + 33255, {0, 0});
  anAmericanDictionaries dictionaries = AmericanDictionariesOver(
      files.main, index.data(), rhymes.data(), rhymes.data() + 33257, rhymes.data() + 33257 + 620);
  uint32_t debugFlags = 0;
  aMessageList messages(true);
  aMessageList *messageList = &messages;
  aMorphologicalPronouncer pronouncer(debugFlags, messageList, dictionaries);
  const auto say = [&](const char *Key) {
    char out[pronouncer::candidateTextSize + 2];
    int length = 0;
    pronouncer.nounce(Key, out, length);
    return std::string(out, static_cast<size_t>(length));
  };
  EXPECT_EQ(say("cats"), "\"kats");
  EXPECT_EQ(say("boxes"), "\"bok-siz");
  EXPECT_EQ(say("zebras"), "\"zE-br&z");
  EXPECT_EQ(say("cat"), "\"kat");
  EXPECT_EQ(say("qwxyz"), "");
}

} // namespace
