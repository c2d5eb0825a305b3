// The cut of a sentence too big for the stores, step by step: each cut keeps
// half of what the sentence was allowed, one allowed a single token is not
// cut again (it would be read whole for ever), and the sentence after the
// pieces is read whole.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engfe/text/english_lexer_token.h"
#include "text/sentence_fixture.h"

namespace {

// What a cut keeps, by what the sentence assembled and the limit a cut
// before set (0: none): half of what it is allowed; nothing once it is
// allowed fewer than two tokens, however many it assembled.
TEST(SentenceCutKeepsTest, HalfOfWhatThePieceIsAllowed) {
  const struct {
    std::size_t assembled;
    uint32_t limit;
    uint32_t keeps;
  } cases[] = {{1, 0, 0}, {2, 0, 1}, {3, 0, 1}, {7, 0, 3},  {2, 1, 0}, {8, 1, 0},
               {2, 2, 1}, {9, 2, 1}, {3, 3, 1}, {5, 3, 1}, {2, 3, 1}, {10, 6, 3}};
  for (const auto& c : cases)
    EXPECT_EQ(SentenceCutKeeps(c.assembled, c.limit), c.keeps)
        << c.assembled << " tokens assembled, " << c.limit << " allowed";
}

class SentenceCutTest : public anEnglishSentenceFixture {
 protected:
  // The sentence's words, white ones left out.
  static std::vector<std::string> Words(const aCDSWord* word) {
    std::vector<std::string> texts;
    for (; word != nullptr; word = word->next)
      if (word->toktype != S_WHITE) texts.emplace_back(word->orthography);
    return texts;
  }
};

// Each row a sentence cut again and again, as the stores would refuse each
// piece, until a piece allowed one token is not cut: what each cut keeps
// (half of what the piece was allowed, white tokens counted) and the piece
// read after it. The lost piece's words are not read again; the rest of
// its sentence and the next sentence are read whole.
TEST_F(SentenceCutTest, EachCutHalvesWhatThePieceIsAllowedAndTheNextSentenceIsWhole) {
  using aWords = std::vector<std::string>;
  const struct {
    const char* text;
    std::vector<std::pair<uint32_t, aWords>> cuts;  // kept, then the piece read
    aWords rest;                                  // after the piece that is not cut
  } cases[] = {
      // 6 tokens allowed, then 3 ("one", " ", "two"), then 1.
      {"One two three. Four five six seven.",
       {{3, {"one", "two", "."}}, {1, {"one", "."}}},
       {"two", "three", "."}},
      // 18, 9, 4, 2 ("one", " "), then 1.
      {"One two three four five six seven eight nine. Four five six seven.",
       {{9, {"one", "two", "three", "four", "five", "."}},
        {4, {"one", "two", "."}},
        {2, {"one", "."}},
        {1, {"one", "."}}},
       {"two", "three", "four", "five", "six", "seven", "eight", "nine", "."}},
  };
  for (const auto& c : cases) {
    frontEnd->clearTextBuffer();
    lex().sentenceRead();
    start(c.text);
    const aCDSWord* first = lex().getSentence();
    for (const auto& [kept, piece] : c.cuts) {
      uint32_t cut = 0;
      ASSERT_TRUE(lex().cutSentenceAfterOverflow(cut)) << c.text << ", keeping " << kept;
      EXPECT_EQ(cut, kept) << c.text;
      first = lex().getSentence();
      EXPECT_EQ(Words(first), piece) << c.text << ", keeping " << kept;
    }
    uint32_t cut = 0;
    EXPECT_FALSE(lex().cutSentenceAfterOverflow(cut)) << c.text << ": a piece allowed one token is cut again";
    lex().sentenceRead();
    EXPECT_EQ(Words(lex().getSentence()), c.rest) << c.text;
    lex().sentenceRead();
    EXPECT_EQ(Words(lex().getSentence()), (aWords{"four", "five", "six", "seven", "."})) << c.text;
  }
}

}  // namespace
