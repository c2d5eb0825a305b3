// Rule-list matching of the morphological pronouncer.
#include <gtest/gtest.h>

#include <iterator>

#include "engfe/morphology/morph_lists.h"

namespace {

// Rule lists are matched against short texts and the results compared with fixed numbers. A list
// is a string of alternatives separated by "|", tried from left to right; the number of the first
// that fits counts from 1, and 0 means that none did. Forward matching starts at a position and
// backward matching ends at one, while the pair variants want letters and phonemes to fit at the
// same time.
struct aForwardCase {
  const char* list;
  const char* text;
  int at;
  int number;
  int length;
  // The position just past the match, or -1 if there is none: "arie" at 1 in "variety" has length
  // 4 and ends at 5.
  int end;
};

TEST(MorphListsTest, ForwardListsTakeTheFirstMatchAndHonourLeadingDigits) {
  const aForwardCase cases[] = {
      {"ary|arie|ed |s ", "variety", 1, 2, 4, 5},
      {"arie|ary", "various", 1, 0, 0, -1},
      {"s |es ", "cats ", 3, 1, 2, 5},          // a blank stands for the word's end
      {"s |es ", "catsup ", 3, 0, 0, -1},
      {"2ss|1ss|1c", "kissed", 4, 1, 2, 4},     // "ss" two letters back
      {"2ss|1ss|1c", "kissed", 3, 2, 2, 4},
      {"2ss|1ss|1c", "tacit", 3, 3, 1, 3},
      {"2ss|1ss", "ss", 0, 0, 0, -1},           // nothing before the text is read
      {"|abc", "xyz", 1, 1, 0, 1},              // an empty alternative matches everything
      {"xyzw", "xyz", 0, 0, 0, -1},             // nor past its end
  };
  for (const aForwardCase& c : cases) {
    // A leading digit moves the start back and is not part of the length. For "kissed" at 4, "2ss"
    // compares from 2 and fits, ending at 4; at 3 it would compare "is", so "1ss" matches instead.
    const aListMatch m = MatchForward(c.list, c.text, c.at);
    EXPECT_EQ(m.number, c.number) << c.list << " on " << c.text << " at " << c.at;
    EXPECT_EQ(m.length, c.length) << c.list << " on " << c.text;
    EXPECT_EQ(m.end, c.end) << c.list << " on " << c.text;
    EXPECT_EQ(StartsWithAny(c.list, c.text, c.at), c.number != 0);
  }
}

TEST(MorphListsTest, BackwardListsCompareTheTextThatEndsAtThePosition) {
  // The position names the last character of the match, which belongs to it: in "nature" position
  // 5 is the "e" of "ure".
  EXPECT_EQ(MatchBackward(".fI|plI", "h&.pI.fI", 7), 1);
  EXPECT_EQ(MatchBackward(".fI|plI", "plI", 2), 2);
  EXPECT_EQ(MatchBackward(".fI|plI", "fI", 1), 0);  // ".fI" would start before the text
  EXPECT_EQ(MatchBackward("ist|ude|ure", "nature", 5), 3);
  EXPECT_EQ(MatchBackward("ist|ude|ure", "nature", 4), 0);
}

TEST(MorphListsTest, PairListsCompareLettersAndPhonemesTogether) {
  const char* pairs = "dz/z|ksh/S|tk/k";
  // Letters stand before the slash and phonemes after it. "ksh" runs from 3 to 6 in the spelling,
  // and "S" from 3 to 4 in the phonemes.
  aListMatch m = MatchPairForward(pairs, "backshop", 3, "b@kS^p", 3);
  EXPECT_EQ(m.number, 2);
  EXPECT_EQ(m.length, 3);
  EXPECT_EQ(m.otherLength, 1);
  EXPECT_EQ(m.end, 6);
  EXPECT_EQ(m.otherEnd, 4);
  // Letters alone are not enough.
  EXPECT_EQ(MatchPairForward(pairs, "backshop", 3, "b@ks^p", 3).number, 0);
  m = MatchPairBackward("hl/l|ng/n", "sing", 3, "sin", 2);
  EXPECT_EQ(m.number, 2);
  // Going backward, the end is where the match begins: "ng" covers 2 and 3 of "sing".
  EXPECT_EQ(m.end, 2);
  EXPECT_EQ(m.otherEnd, 2);
  EXPECT_EQ(MatchPairBackward("hl/l|ng/n", "ng", 1, "", -1).number, 0);
}

TEST(MorphListsTest, ClassesAndOnsetPairs) {
  EXPECT_TRUE(InSet("sfptkCST", 'C'));
  // The zero that terminates the set is not a member, although strchr() would find it.
  EXPECT_FALSE(InSet("sfptkCST", '\0'));
  EXPECT_TRUE(IsTalvoVowel('~'));
  EXPECT_TRUE(IsTalvoVowel('R'));
  EXPECT_FALSE(IsTalvoVowel('y'));
  EXPECT_TRUE(IsTalvoConsonant('N'));
  EXPECT_TRUE(IsTalvoSyllableMark(','));
  EXPECT_FALSE(IsTalvoSyllableMark('-'));
  EXPECT_TRUE(IsTalvoBoundary('_'));
  const char* onsets[] = {"fk", "sk", "bl", "fl", "gl", "kl", "pl", "sl", "fm", "sm", "fn", "sn", "fp", "sp",
                          "Tr", "br", "dr", "fr", "gr", "kr", "pr", "tr", "ft", "st", "Tw", "bw", "dw", "fw",
                          "gw", "hw", "kw", "sw", "tw", "by", "dy", "fy", "gy", "hy", "ky", "my", "ny", "py",
                          "ty", "vy"};
  int count = 0;
  for (char a = 'A'; a <= 'z'; ++a)
    for (char b = 'A'; b <= 'z'; ++b) count += MayBeginSyllable(a, b) ? 1 : 0;
  // The total over the whole range and the check of each listed pair together prove that these
  // pairs are accepted and no others in that range.
  EXPECT_EQ(count, static_cast<int>(std::size(onsets)));
  for (const char* pair : onsets) EXPECT_TRUE(MayBeginSyllable(pair[0], pair[1])) << pair;
  EXPECT_FALSE(MayBeginSyllable('r', 't'));
  EXPECT_FALSE(MayBeginSyllable('N', 'k'));
}

}  // namespace
