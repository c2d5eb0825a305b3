/*
 * Runs tagged sentences through the accenter and checks which words it accents or deaccents, and
 * the reason it records. A sentence is built from word specs, execute() fills in the words' fate,
 * accent_info and accent, and the tests look the words up by spelling. The accenter keeps a local
 * focus of words already mentioned, in levels opened phrase by phrase, which lasts from one run to
 * the next. The order of the runs in a test therefore matters: paragraph() starts the focus
 * afresh, while a plain run() goes on with what earlier sentences left.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "module/engfe_test_support.h"
#include "phrasing/accent_fixture.h"

namespace {

class AccentAssignmentTest : public anAccentFixture {
protected:
  // A paragraph's first sentence.
  void paragraph(std::vector<aTaggedWordSpec> Specs) {
    Specs.front().type |= PARAINITIAL;
    run(Specs);
  }
  static bool Accented(const aCDSWord &Word) { return (Word.fate & ACCENTED) != 0; }
  static bool Deaccented(const aCDSWord &Word) { return (Word.fate & DEACCENTED) != 0; }
};

TEST_F(AccentAssignmentTest, FunctionWordsByClass) {
  struct aCase {
    aTaggedWordSpec word;
    uint8_t fate;
  } cases[] = {
      {{"the", K_AT}, DEACCENTED | CLITIC},        {{"every", K_AT}, ACCENTED},
      {{"of", K_IN}, DEACCENTED | CLITIC},         {{"without", K_IN}, ACCENTED},
      {{"in", K_IN}, DEACCENTED},                  {{"said", K_VBD, "say"}, DEACCENTED},
      {{"reported", K_VBD}, DEACCENTED},           {{"Said", K_VBD}, ACCENTED}, // exact case: open, accented
      {{"because", K_CS}, ACCENTED},               {{"as", K_CS}, DEACCENTED | CLITIC},
      {{"can", K_MD}, DEACCENTED | CLITIC},        {{"might", K_MD}, ACCENTED},
      {{"there", K_RB}, DEACCENTED},               {{"just", K_JJ}, DEACCENTED},
      {{"your", K_JJ}, DEACCENTED | CLITIC},       {{"he", K_PPS}, DEACCENTED},
      {{"and", K_CC}, DEACCENTED | CLITIC},        {{"all", K_ABN}, ACCENTED},
  };
  for (const aCase &c : cases) {
    // The word under test stands at index 2, after a filler word and a comma, so it opens its
    // phrase but not the paragraph.
    paragraph({{"x", K_UNSET}, Comma(), c.word, Period()});
    const aCDSWord &word = *sentence.words[2];
    EXPECT_EQ(word.fate, c.fate) << c.word.orthography;
    // Both the tag and the spelling are needed here: "said" and "reported" have the same tag but
    // are settled by CLASS.
    const bool open = (c.word.tag == K_VBD && std::string(c.word.orthography) == "Said");
    EXPECT_EQ(word.accent_info.reason, open ? NO_REASON : CLASS) << c.word.orthography;
    EXPECT_EQ(HasInfo(word, OPEN), open) << c.word.orthography;
    ASSERT_NE(word.accent, nullptr) << c.word.orthography;
    if (Deaccented(word)) {
      EXPECT_STREQ(word.accent->lex, "-");
    }
    if (Accented(word)) {
      EXPECT_EQ(word.accent->prom, -99000);
    }
  }
}

TEST_F(AccentAssignmentTest, NounNamedTwiceIsGiven) {
  paragraph({{"the", K_AT}, {"dog", K_NN}, {"barked", K_VBD, "bark"}, Period()});
  EXPECT_TRUE(Accented(sentence["dog"]));
  EXPECT_FALSE(HasInfo(sentence["dog"], GIVEN));
  // "dogs" is looked up by its lemma "dog", while "Dog" has no lemma and goes by its spelling.
  run({{"a", K_AT}, {"dogs", K_NNS, "dog"}, {"Dog", K_NP}, Period()});
  aCDSWord &again = sentence["dogs"];
  EXPECT_TRUE(HasInfo(again, GIVEN));
  EXPECT_TRUE(Deaccented(again));
  EXPECT_EQ(again.accent_info.reason, INFOSTAT);
  EXPECT_FALSE(HasInfo(sentence["Dog"], GIVEN)); // the focus is case-sensitive
  // A new paragraph forgets.
  paragraph({{"dog", K_NN}, Period()});
  EXPECT_FALSE(HasInfo(sentence["dog"], GIVEN));
}

TEST_F(AccentAssignmentTest, GivenOverridesTheChartButNotEscapes) {
  useRules({{Text("dog", LowerCaseText), Text("food", LemmaText), K_NN, 0, "FEED"}});
  paragraph({{"dog", K_NN}, Period()});
  // "dog" is given already, so INFOSTAT outranks the rule for "dog food". This run also makes
  // "food" given for the next one.
  run({{"dog", K_NN}, {"food", K_NN}, Period()});
  EXPECT_TRUE(Deaccented(sentence["dog"]));
  EXPECT_EQ(sentence["dog"].accent_info.reason, INFOSTAT);
  // The preset fates keep the accent although the words are given. The MARKED word gets the reason
  // USER, the PMARKED one stays at NO_REASON.
  run({{"dog", K_NN, nullptr, 0, ACCENTED | MARKED}, {"food", K_NN, nullptr, 0, ACCENTED | PMARKED}, Period()});
  EXPECT_TRUE(Accented(sentence["dog"]));
  EXPECT_EQ(sentence["dog"].accent_info.reason, USER);
  EXPECT_TRUE(HasInfo(sentence["food"], GIVEN));
  EXPECT_TRUE(Accented(sentence["food"]));
  EXPECT_EQ(sentence["food"].accent_info.reason, NO_REASON);
}

TEST_F(AccentAssignmentTest, OnlyNewWordOfANounPhraseGetsContrast) {
  debugFlags = AccentTraceFlag;
  paragraph({{"car", K_NN}, Period()});
  trace.str("");
  // build() and execute() are called apart here so that the NP flags can be set in between.
  sentence.build({{"the", K_AT}, {"just", K_JJ}, {"car", K_NN}, Period()});
  for (aCDSWord *word : sentence.words) word->accent_info.flags |= NP;
  // The loop above also marked the full stop, which is no part of the noun phrase.
  sentence["."].accent_info.flags = 0;
  accenter.execute();
  aCDSWord &just = sentence["just"];
  EXPECT_TRUE(HasInfo(just, CONTRAST));
  // By its class "just" would be deaccented, as FunctionWordsByClass shows. Being the one new word
  // beside the given "car", it is accented instead, and its lex is null rather than "-".
  EXPECT_EQ(just.accent_info.reason, INFOSTAT);
  EXPECT_TRUE(Accented(just));
  EXPECT_EQ(just.accent->lex, nullptr);
  EXPECT_TRUE(Deaccented(sentence["car"]));
  EXPECT_NE(trace.str().find("Within its NP, \"just\" is the only word not given [case 3].\n"), std::string::npos)
      << trace.str();
  // Two new words: no contrast.
  sentence.build({{"big", K_JJ}, {"red", K_JJ}, {"car", K_NN}, Period()});
  for (aCDSWord *word : sentence.words) word->accent_info.flags |= NP;
  accenter.execute();
  EXPECT_FALSE(HasInfo(sentence["big"], CONTRAST));
  EXPECT_FALSE(HasInfo(sentence["red"], CONTRAST));
}

TEST_F(AccentAssignmentTest, ReturnCueForgetsThePreviousPhrase) {
  paragraph({{"dog", K_NN}, Period()});
  // "Anyway" and "well" are both cues, but of the two only "Anyway" is a return cue: it drops the
  // focus level of the sentence before, and "dog" is new again.
  run({{"Anyway", K_RB}, Comma(), {"dog", K_NN}, Period()});
  EXPECT_TRUE(HasInfo(sentence["Anyway"], CUE));
  EXPECT_FALSE(HasInfo(sentence["dog"], GIVEN));
  paragraph({{"dog", K_NN}, Period()});
  run({{"well", K_RB}, Comma(), {"dog", K_NN}, Period()});
  EXPECT_TRUE(HasInfo(sentence["well"], CUE));
  EXPECT_TRUE(HasInfo(sentence["dog"], GIVEN));
}

TEST_F(AccentAssignmentTest, CuePhrasesAreLongestMatchesWithinPunctuation) {
  paragraph({{"First", K_RB}, {"OF", K_IN}, {"all", K_ABN}, {"cats", K_NNS}, Period()});
  for (const char *cue : {"First", "OF", "all"}) EXPECT_TRUE(HasInfo(sentence[cue], CUE)) << cue;
  EXPECT_FALSE(HasInfo(sentence["cats"], CUE));
  EXPECT_EQ(accenter.matchPhrase(&sentence["First"], 0, AccentData::CuePhrases(), false, 0), 3u);
  // The comma stops the match after "of", so the longest cue left is "first" alone and the result
  // is 1. For "by the, way" no shorter cue remains and the result is 0.
  paragraph({{"first", K_RB}, {"of", K_IN}, Comma(), {"all", K_ABN}, Period()});
  EXPECT_EQ(accenter.matchPhrase(&sentence["first"], 0, AccentData::CuePhrases(), false, 0), 1u);
  paragraph({{"by", K_IN}, {"the", K_AT}, Comma(), {"way", K_NN}, Period()});
  EXPECT_EQ(accenter.matchPhrase(&sentence["by"], 0, AccentData::ReturnCuePhrases(), false, 0), 0u);
  EXPECT_EQ(accenter.matchPhrase(nullptr, 0, AccentData::CuePhrases(), false, 0), 0u);
  EXPECT_EQ(AccentData::ReturnCuePhrases().size(), 20u);
  EXPECT_EQ(AccentData::CuePhrases().size(), 28u);
}

TEST_F(AccentAssignmentTest, PreposedPrepositionalPhrase) {
  sentence.build({{"in", K_IN}, {"town", K_NN}, {"centre", K_NN}, {"now", K_RB}, Period()});
  // "centre" alone is marked NP, and that carries PREPOSE on from "town"; "now" has no mark and
  // stays outside.
  sentence["centre"].accent_info.flags |= NP;
  accenter.execute();
  EXPECT_TRUE(HasInfo(sentence["in"], PREPOSE));
  EXPECT_TRUE(HasInfo(sentence["town"], PREPOSE));
  EXPECT_TRUE(HasInfo(sentence["centre"], PREPOSE));
  EXPECT_FALSE(HasInfo(sentence["now"], PREPOSE));
  EXPECT_EQ(sentence["town"].accent->prom, 1024);
  EXPECT_TRUE((sentence["town"].fate & PMARKED) != 0);
  EXPECT_TRUE(Deaccented(sentence["in"]));
  EXPECT_EQ(sentence["in"].accent->prom, 0);
  paragraph({{"Slowly", K_RB}, {"it", K_PPS}, Period()});
  EXPECT_TRUE(HasInfo(sentence["Slowly"], PREPOSE));
  EXPECT_EQ(sentence["Slowly"].accent->prom, 1024);
}

TEST_F(AccentAssignmentTest, PhrasalVerbs) {
  paragraph({{"they", K_PPSS}, {"give", K_VB, "give"}, {"up", K_IN}, Period()});
  for (const char *word : {"give", "up"}) {
    EXPECT_TRUE(HasInfo(sentence[word], PHRASAL_VERB)) << word;
    EXPECT_TRUE(Accented(sentence[word])) << word;
    EXPECT_EQ(sentence[word].accent_info.reason, CLASS) << word;
  }
  EXPECT_EQ(sentence["up"].fpart, K_PART);
  // "got" comes with the lemma "get", and the verb takes in both following words. "of" is accented
  // here, though as a plain preposition it is a deaccented clitic.
  paragraph({{"he", K_PPS}, {"got", K_VBD, "get"}, {"out", K_IN}, {"of", K_IN}, {"it", K_PPO}, Period()});
  for (const char *word : {"got", "out", "of"}) EXPECT_TRUE(HasInfo(sentence[word], PHRASAL_VERB)) << word;
  EXPECT_TRUE(Accented(sentence["of"]));
  EXPECT_FALSE(HasInfo(sentence["it"], PHRASAL_VERB));
}

TEST_F(AccentAssignmentTest, FullLocalFocusStartsAgain) {
  std::vector<aTaggedWordSpec> specs;
  std::vector<std::string> keys;
  for (int i = 0; i < 82; ++i) keys.push_back("word" + std::to_string(10000 + i)); // 9 characters each
  // The specs hold pointers into the strings, so keys must be complete first: a later push_back
  // could move the strings.
  for (const std::string &key : keys) specs.push_back({key.c_str(), K_NN});
  specs.push_back(Period());
  paragraph(specs);
  ASSERT_EQ(MessageNumbers(messages), std::vector<uint16_t>{37001});
  EXPECT_NE(MessageText(messages, 37001)
                .find("[engaccnt.assignAccents]  The local focus stack, whose size is 810, is full, so the string "
                      "\"word10081\" cannot be added:  popping everything."),
            std::string::npos)
      << MessageText(messages, 37001);
  // A key takes its length plus a terminator, 10 bytes here, so 81 words fill the 810 exactly. The
  // 82nd empties the focus and is then stored alone, leaving 10 in use.
  EXPECT_EQ(accenter.localFocus.used, 10u);
  EXPECT_TRUE(accenter.isGiven("word10081"));
  EXPECT_FALSE(accenter.isGiven("word10000"));
  EXPECT_FALSE(accenter.isGiven(nullptr));
}

TEST_F(AccentAssignmentTest, OverlongKeyIsLeftOut) {
  paragraph({{"dog", K_NN}, Period()});
  const std::string huge(810, 'a');
  // With its terminator the key needs 811 bytes, more than an empty focus holds, so it is skipped
  // without a message and "dog" survives.
  run({{"cat", K_NN, huge.c_str()}, Period()});
  EXPECT_TRUE(messages.firstMessage() == nullptr);
  EXPECT_TRUE(accenter.isGiven("dog"));
  EXPECT_FALSE(accenter.isGiven(huge.c_str()));
  const std::string longest(809, 'b');
  // 809 plus the terminator is exactly 810: the key fits, but not beside "dog", so everything is
  // popped first, hence the message.
  run({{"cat", K_NN, longest.c_str()}, Period()});
  EXPECT_TRUE(accenter.isGiven(longest.c_str()));
  EXPECT_EQ(MessageNumbers(messages), std::vector<uint16_t>{37001});
}

TEST_F(AccentAssignmentTest, DeepParagraphDropsOldestLevels) {
  std::vector<aTaggedWordSpec> specs;
  std::vector<std::string> words;
  for (int i = 0; i < 150; ++i) words.push_back("w" + std::to_string(i));
  for (const std::string &word : words) {
    specs.push_back({word.c_str(), K_NN});
    specs.push_back(Comma());
  }
  specs.back() = Period();
  paragraph(specs);
  // The 150 keys need 30 + 360 + 250 = 640 bytes, which fits in the 810, so it is the levels that
  // run out. The index then stays at the top level, and the lowest one still starts at 0.
  EXPECT_EQ(accenter.localFocus.stackIndex, engaccnt::localFocusLevels - 1);
  EXPECT_EQ(accenter.localFocus.savedLengths[0], 0);
  // The top level was saved before the last word's phrase.
  const uint32_t last = static_cast<uint32_t>(words.back().size()) + 1;
  EXPECT_EQ(accenter.localFocus.savedLengths[accenter.localFocus.stackIndex], accenter.localFocus.used - last);
  // The return cue takes away the top level, which holds "w149" alone; "w148" lies one level lower
  // and stays given.
  run({{"anyway", K_RB}, Comma(), {"w149", K_NN}, Period()});
  EXPECT_FALSE(HasInfo(sentence["w149"], GIVEN));
  EXPECT_TRUE(accenter.isGiven("w148"));
}

TEST_F(AccentAssignmentTest, Traces) {
  debugFlags = AccentTraceFlag;
  paragraph({{"the", K_AT}, {"dog", K_NN}, {"barked", K_VBD, "bark"}, Period()});
  trace.str("");
  run({{"cat", K_NN}, Period()});
  // Levels are printed newest first, and the dump already includes the words of this sentence.
  EXPECT_EQ(trace.str(), "Local Focus:\n   [ cat, ]\n   [ dog, bark, ]\n"
                         "cat: { OPEN, NO_REASON }\n");
  trace.str("");
  // "cat" is given, so it is not stored again, and "the" is not stored at all; the phrase still
  // opens a level, which is printed empty.
  run({{"the", K_AT}, {"cat", K_NN}, Period()});
  EXPECT_EQ(trace.str(), "Local Focus:\n   [ ]\n   [ cat, ]\n   [ dog, bark, ]\n"
                         "the: { 0, CLASS }\ncat: { OPEN|GIVEN, INFOSTAT }\n");
}

} // namespace
