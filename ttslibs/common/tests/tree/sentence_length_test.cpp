// How a warning names a sentence: its words' spellings, at most 40 bytes
// of them, what a terminal would take as a control byte escaped.
#include "common/tree/sentence_length.h"

#include "tree_fixture.h"

namespace {

TEST(SentenceExcerptTest, TheWordsUpToTheBoundWithControlBytesEscaped) {
  const std::string forty(40, 'a');
  const struct {
    std::vector<std::string> words;
    std::string excerpt;
  } cases[] = {
      {{}, ""},
      {{"Piove"}, "Piove"},
      {{"Hello", "there"}, "Hello there"},
      {{forty}, forty},
      {{forty + "b"}, forty + "..."},
      {{forty, "b", "c"}, forty + "..."},
      {{std::string(20, 'a'), std::string(19, 'b')}, std::string(20, 'a') + " " + std::string(19, 'b')},
      {{std::string(20, 'a'), std::string(20, 'b')}, std::string(20, 'a') + " " + std::string(19, 'b') + "..."},
      {{"a\x01" "b", "\x7f", "\x9b" "c", "citt\xe0"}, "a\\x01b \\x7F \\x9Bc citt\xe0"},
  };
  for (const auto& c : cases) {
    aTTSTree tree(100, MakeInventory(), maleVoice);
    uint32_t position = 0;
    for (const std::string& word : c.words)
      tree.wordLevel().createNode<aWord>(tree, nullptr, &tree, aString(word.c_str()), position++, aString(),
                                         aString(), aWordFeatureSet(), aWordFateSet());
    EXPECT_EQ(SentenceExcerpt(tree), c.excerpt) << c.excerpt;
  }
}

}  // namespace
