// The letter-rule learner: words marked by the engine's passes, rules that
// say the training words, the budget kept, contexts pushed back.

#include "engdata/letter_rules.h"
#include "engfe/pronounce/speakm_table.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <sstream>

namespace {

std::vector<aLetterSoundWord> Words(const std::vector<std::pair<const char *, const char *>> &Table) {
  std::vector<aLetterSoundWord> words;
  for (const auto &[word, sounds] : Table) words.push_back({word, std::string("#") + word + "#", sounds, std::string(), -1, true});
  return words;
}

// "c" is s before e, i and y, else k; "th" is one sound; a final e is silent.
const std::vector<std::pair<const char *, const char *>> theSoftC = {
    {"cat", "kat"},   {"cot", "kot"},   {"cut", "k^t"},   {"cent", "sent"}, {"cell", "sel"},  {"city", "sitE"},
    {"cite", "sIt"},  {"cyst", "sist"}, {"act", "akt"},   {"ice", "Is"},    {"thin", "Tin"},  {"bath", "baT"},
    {"moth", "m>T"},  {"cod", "kod"},   {"cede", "sEd"},  {"lace", "lAs"},  {"cake", "kAk"},  {"coat", "kOt"},
};

size_t RightWords(const std::vector<std::pair<std::string, std::string>> &Rules, const std::vector<aLetterSoundWord> &Words) {
  const auto sounds = ApplyLetterRules(Rules, Words);
  size_t right = 0;
  for (size_t i = 0; i < Words.size(); ++i) right += sounds[i] == Words[i].phonemes;
  return right;
}

TEST(LetterRulesTest, LearnedRulesSayTheTrainingWords) {
  const auto words = Words(theSoftC);
  const auto rules = LearnLetterRules(words, {200, 4000});
  EXPECT_GE(RightWords(rules, words), words.size() - 2);
  // Every key is "%" and letters; a rule that only looks ahead pushes the
  // letters it looked at back after a byte 0x80.
  bool pushesBack = false;
  for (const auto &[key, value] : rules) {
    ASSERT_EQ(key[0], '%');
    const size_t push = value.find('\x80');
    if (push == std::string::npos) continue;
    pushesBack = true;
    EXPECT_TRUE(key.ends_with(value.substr(push + 1))) << key;
  }
  EXPECT_TRUE(pushesBack);
  EXPECT_EQ(std::count_if(rules.begin(), rules.end(), [](const auto &r) { return r.first == "%c"; }), 1);
}

TEST(LetterRulesTest, BudgetLimitsEntriesAndBytes) {
  const auto words = Words(theSoftC);
  // One rule per letter, nothing more.
  const auto single = LearnLetterRules(words, {0, 4000});
  for (const auto &[key, value] : single) EXPECT_EQ(key.size(), 2u) << key;
  EXPECT_TRUE(std::any_of(single.begin(), single.end(), [](const auto &r) { return r.first == "%#"; }));
  for (size_t bytes : {size_t{150}, size_t{220}}) {
    const auto rules = LearnLetterRules(words, {1000, bytes});
    size_t learned = 0;
    for (const auto &[key, value] : rules)
      if (key.size() > 2) learned += key.size() + value.size() + 2;
    EXPECT_LE(learned, bytes);
  }
  EXPECT_LT(RightWords(single, words), RightWords(LearnLetterRules(words, {200, 4000}), words));
}

// The budget counts the bytes the written table takes: each key, and each
// value once however many rules say it (or end with it).
TEST(LetterRulesTest, BudgetCountsSharedValuesOnce) {
  const auto words = Words(theSoftC);
  for (size_t bytes : {size_t{120}, size_t{160}, size_t{220}}) {
    const auto rules = LearnLetterRules(words, {1000, bytes});
    std::vector<std::string_view> values;
    size_t keys = 0, unshared = 0;
    for (const auto &[key, value] : rules) {
      keys += key.size() + 1;
      unshared += value.size() + 1;
      values.push_back(value);
    }
    EXPECT_LE(keys + PackSpeakMStrings(values).table.size(), bytes);
    EXPECT_LT(PackSpeakMStrings(values).table.size(), unshared);
  }
}

// Room for one rule beyond the letters': "ba" says /bo/ and puts three
// words right, while the "e" of "fekdddz" (/fikdddZ/) is wrong in ten words
// that its "z", too far for any key to reach both, keeps wrong. Words are
// right or wrong whole, so the rule goes to "ba".
TEST(LetterRulesTest, RuleThatPutsWordsRightBeatsOneFixingMoreLettersOfWordsStillWrong) {
  std::vector<std::pair<const char *, const char *>> table;
  for (int i = 0; i < 3; ++i) table.emplace_back("ba", "bo");
  for (int i = 0; i < 10; ++i) table.emplace_back("fekdddz", "fikdddZ");
  for (int i = 0; i < 20; ++i) table.emplace_back("daz", "daz");
  for (int i = 0; i < 20; ++i) table.emplace_back("dez", "dez");
  const auto words = Words(table);
  const size_t letters = 8;  // #, a, b, d, e, f, k, z
  const auto rules = LearnLetterRules(words, {letters + 1, 4000});
  ASSERT_EQ(rules.size(), letters + 1);
  EXPECT_EQ(RightWords(rules, words), 3u + 40u);
}

// Room for one rule again: "gu" (/Jo/) puts two letters right in each of
// four words, "ha" (/ho/) one in each of six. More words are right with "ha".
TEST(LetterRulesTest, RulePuttingMoreWordsRightBeatsOneFixingMoreLetters) {
  std::vector<std::pair<const char *, const char *>> table;
  for (int i = 0; i < 4; ++i) table.emplace_back("gu", "Jo");
  for (int i = 0; i < 6; ++i) table.emplace_back("ha", "ho");
  for (const char *filler : {"daz", "duz", "gaz"})
    for (int i = 0; i < 20; ++i) table.emplace_back(filler, filler);
  const auto words = Words(table);
  const size_t letters = 7;  // #, a, d, g, h, u, z
  const auto rules = LearnLetterRules(words, {letters + 1, 4000});
  ASSERT_EQ(rules.size(), letters + 1);
  EXPECT_EQ(RightWords(rules, words), 6u + 60u);
}

// The words' stress falls on "ee" where the passes put none: the rule that
// says "ee" marks it, and an unseen word gets it there; the plain sounds
// carry no mark.
TEST(LetterRulesTest, RuleMarksTheStressWhereItPutsMoreWordsRight) {
  std::vector<aLetterSoundWord> words;
  for (const char *stem : {"bad", "kad", "tad", "bakad", "takad", "dakad", "katad"})
    words.push_back({std::string(stem) + "ee", "#" + std::string(stem) + "ee#", std::string(stem) + "E",
                     std::string(stem) + "'E", -1, true});
  for (const char *word : {"bak", "tak", "dak"})
    words.push_back({word, "#" + std::string(word) + "#", word, std::string(1, word[0]) + "'" + (word + 1), -1, true});
  const auto rules = LearnLetterRules(words, {200, 4000});
  EXPECT_TRUE(std::any_of(rules.begin(), rules.end(), [](const auto &r) { return r.second.find('"') != std::string::npos; }));
  std::vector<std::string> stressed;
  const auto sounds = ApplyLetterRules(rules, {{"babadee", "#babadee#", "babadE", "babad'E", -1, true}}, &stressed);
  EXPECT_EQ(sounds[0], "babadE");
  EXPECT_EQ(stressed[0], "babad'E");
}

TEST(LetterRulesTest, LexiconWordsAreMarkedAsTheEngineMarksThem) {
  std::ifstream in(TTS_TEST_DATA_DIR "/twenty.cmu", std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  aLineProblems problems;
  const auto words = LetterSoundWords(ParseCmuLexicon(text.str(), "twenty.cmu", problems));
  ASSERT_FALSE(words.empty());
  for (const aLetterSoundWord &word : words) {
    EXPECT_EQ(word.letters.front(), '#');
    EXPECT_EQ(word.letters.back(), '#');
    EXPECT_GE(word.word.size(), 2u);
    EXPECT_EQ(word.phonemes.find_first_of("\".,-@&"), std::string::npos) << word.word;
  }
  const auto smith = std::find_if(words.begin(), words.end(), [](const auto &w) { return w.word == "smith"; });
  ASSERT_NE(smith, words.end());
  EXPECT_EQ(smith->phonemes, "smiT");
  EXPECT_EQ(PlainPhonemes("\"k@r.&,E"), "kor^E");
}

// Digraphs are one sound: the h of th, sh, ch and ph says nothing of its
// own, in training words and in words the rules never saw.
TEST(LetterRulesTest, DigraphsAreLearnedAsOneSound) {
  const auto training = Words({
      {"thin", "Tin"},   {"thud", "T^d"},   {"path", "paT"},   {"moth", "m>T"},   {"bath", "baT"},   {"with", "wiT"},
      {"ship", "Sip"},   {"shop", "Sop"},   {"dash", "daS"},   {"mesh", "meS"},   {"fish", "fiS"},   {"shed", "Sed"},
      {"chin", "Cin"},   {"chop", "Cop"},   {"much", "m^C"},   {"rich", "riC"},   {"chat", "Cat"},   {"such", "s^C"},
      {"phon", "fon"},   {"graph", "graf"}, {"phat", "fat"},   {"hat", "hat"},    {"hip", "hip"},    {"hop", "hop"},
      {"tip", "tip"},    {"sip", "sip"},    {"cat", "kat"},    {"pin", "pin"},    {"top", "top"},    {"pat", "pat"},
  });
  const auto rules = LearnLetterRules(training, {200, 4000});
  const auto unseen = Words({{"thop", "Top"}, {"shin", "Sin"}, {"chip", "Cip"}, {"phin", "fin"},
                             {"math", "maT"}, {"dish", "diS"}, {"chum", "C^m"}});
  const auto sounds = ApplyLetterRules(rules, unseen);
  for (size_t i = 0; i < unseen.size(); ++i) EXPECT_EQ(sounds[i], unseen[i].phonemes) << unseen[i].word;
}

TEST(LetterRulesTest, HeldOutScoreCountsWordsAndPhonemeEdits) {
  EXPECT_EQ(PhonemeEditDistance("kat", "kat"), 0u);
  EXPECT_EQ(PhonemeEditDistance("hErEon", "DerEon"), 2u);  // two changed
  EXPECT_EQ(PhonemeEditDistance("", "kat"), 3u);
  EXPECT_EQ(PhonemeEditDistance("kats", "kat"), 1u);       // one too many
  aHeldOutScore score;
  score.add("kat", "kat");
  score.add("kt", "kat");
  score.add("", "dOg");
  EXPECT_EQ(score.right, 1u);
  EXPECT_EQ(score.errors, 4u);
  EXPECT_EQ(score.phonemes, 9u);
  EXPECT_EQ(score.image(), "1 of 3 held-out words right (33.3%, stress aside), phoneme error rate 0.444");
}

} // namespace
