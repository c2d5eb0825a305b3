/*
 * Pins the mapping between part-of-speech tags, their printed texts, their constant names and
 * their one-letter classes. The class mapping is lossy in one direction: several tags share a
 * letter, and a letter leads back to the lowest of them. Values outside the tag range are tested
 * as well.
 */
#include "engfe/tagging/part_of_speech_tag.h"

#include <gtest/gtest.h>

#include <set>
#include <string>

TEST(PartOfSpeechTag, ClassLettersGiveTheLowestTagOfTheirClass) {
  // A letter without a class, such as 'x', gives K_PERIOD just as '.' does, while the zero
  // character gives K_ILLEGAL.
  const struct {
    char letter;
    aPartOfSpeechTag tag;
  } cases[] = {{'n', K_NN}, {'v', K_VB},  {'P', K_IN}, {'D', K_RB},     {'c', K_BEZ},  {'K', K_PPS},
               {'R', K_PP_PS}, {'O', K_PPO}, {'B', K_BE}, {'j', K_JJ}, {'C', K_NP},   {'\0', K_ILLEGAL},
               {'x', K_PERIOD}, {'.', K_PERIOD}};
  for (const auto &c : cases) EXPECT_EQ(PartOfSpeechTagFromClass(c.letter), c.tag) << "letter " << int{c.letter};
  EXPECT_EQ(PartOfSpeechTagFromClass('c'), 22);
  // Going through the class does not return the same tag: K_NNS has the letter 'n', which comes
  // back as K_NN.
  EXPECT_EQ(PartOfSpeechTagFromClass(PartOfSpeechTagClass(K_NNS)), K_NN);
}

TEST(PartOfSpeechTag, ImagesAndClassesInAndOutOfRange) {
  // 85 and -100 are outside the range and read as K_PERIOD in all three functions. K_UNSET shares
  // the text and class of the period but keeps its own constant name.
  const struct {
    aPartOfSpeechTag tag;
    const char *text;
    const char *constant;
    char wordClass;
  } cases[] = {{K_UNSET, ".", "K_UNSET", '.'},        {85, ".", "K_PERIOD", '.'},
               {K_PERIOD, ".", "K_PERIOD", '.'},      {K_PP_PS, "PP$", "K_PP_PS", 'R'},
               {K_CLOSQ, "''", "K_CLOSQ", 'n'},       {K_ILLEGAL, "ILLEGAL", "K_ILLEGAL", '\0'},
               {K_NONE, "NONE", "K_NONE", '\0'},      {K_PART, "PART", "K_PART", '\0'},
               {K_NP_PS, "NP$", "K_NP_PS", 'C'},      {-100, ".", "K_PERIOD", '.'}};
  for (const auto &c : cases) {
    EXPECT_STREQ(PartOfSpeechTagImage(c.tag), c.text) << int{c.tag};
    EXPECT_STREQ(PartOfSpeechTagConstantImage(c.tag), c.constant) << int{c.tag};
    EXPECT_EQ(PartOfSpeechTagClass(c.tag), c.wordClass) << int{c.tag};
  }
}

TEST(PartOfSpeechTag, TextsAreUnique) {
  std::set<std::string> texts;
  // The set drops duplicates, so two tags with one text would bring the size below 85.
  for (int tag = 0; tag < PartOfSpeechTagCount; ++tag) texts.insert(PartOfSpeechTagImage(static_cast<aPartOfSpeechTag>(tag)));
  EXPECT_EQ(texts.size(), 85u);
}
