// Token reading and sentence assembly: where sentences end, what becomes of
// quotes, colons and line ends, the mode readers, and the word list.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "cppbase/exception.h"
#include "engfe/text/english_lexer_token.h"
#include "text/sentence_fixture.h"

namespace {

using aSentenceList = std::vector<std::vector<std::string>>;

class SentenceAssemblyTest : public anEnglishSentenceFixture {};

TEST_F(SentenceAssemblyTest, SentencesEndWhereTheTextSays) {
  const struct {
    const char* text;
    aSentenceList sentences;
  } cases[] = {
      // A capital first word is lowered, an initial's period goes, and a
      // period between digits is spoken until the pattern rules read it.
      {"I saw J. Smith. It costs 3.5 dollars. Note: this ends here.",
       {{"I", "saw", "J", "Smith", "."},
        {"it", "costs", "3", "period", "5", "dollars", "."},
        {"note", ",", "this", "ends", "here", "."}}},
      {"He said, \"Stop.\" Then left.",
       {{"he", "said", ",", "\"", "Stop", "\"", "."}, {"then", "left", "."}}},
      {"one two\nthree\n  \nfour", {{"one", "two", "three", "."}, {"four", "."}}},
      {"Why? no!  yes", {{"why", "\\!?", "?"}, {"no", "!"}, {"yes", "."}}},
      {"At 12: 30 it rang", {{"at", "12", ":", "30", "it", "rang", "."}}},
      // A citation's abbreviation before an initial and a number: one sentence.
      {"See Pub. L. 104 here. Ask Ann. J. Smith came.",
       {{"see", "Pub", "L", "104", "here", "."}, {"ask", "Ann", "."}, {"J", "Smith", "came", "."}}},
      // A stop between two numbers ends a numbered clause; before a word it
      // ends the sentence as before, "3.5" stays one sentence.
      {"See Schedule 2. 3. Term.", {{"see", "Schedule", "2", "."}, {"3", "."}, {"term", "."}}},
      {"It was 40. 12 came.", {{"it", "was", "40", "."}, {"12", "came", "."}}},
      {"don't the dogs' bone", {{"don't", "the", "dogs'", "bone", "."}}},
      // A bookmark or a setting between two sentences joins nothing: the
      // words decide as without it.
      {"It rang. \\!Mw1 Then it stopped.", {{"it", "rang", "."}, {"\\!Mw1", "Then", "it", "stopped", "."}}},
      {"It rang. \\spd=180\\ Then it stopped.",
       {{"it", "rang", "."}, {"\\spd=180\\", "Then", "it", "stopped", "."}}},
      {"It rang. \\!Mw1 \\!Mw2 Then it stopped.",
       {{"it", "rang", "."}, {"\\!Mw1", "\\!Mw2", "Then", "it", "stopped", "."}}},
      {"It rang. \\!Mw1 then it stopped.", {{"it", "rang", "\\!Mw1", "then", "it", "stopped", "."}}},
      {"It rang. then it stopped.", {{"it", "rang", "then", "it", "stopped", "."}}},
      // Escapes that close the text stay with its last sentence, which keeps
      // its end.
      {"It rang? \\!Mw1", {{"it", "rang", "\\!?", "?", "\\!Mw1"}}},
      {"It rang!  \\!Mw1 \\!%%0.8 ", {{"it", "rang", "!", "\\!Mw1", "\\!%%0.8"}}},
      {"It rang.  \\!Mw1", {{"it", "rang", ".", "\\!Mw1"}}},
      // A closing mark after them closes nothing more.
      {"It rang? \\!Mw1 )", {{"it", "rang", "\\!?", "?", "\\!Mw1"}}},
      {"It rang.  \\!Mw1 )", {{"it", "rang", ".", "\\!Mw1"}}},
      {".", {}},
      {"   ", {}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(sentences(c.text), c.sentences);
  }
}

TEST_F(SentenceAssemblyTest, ColonsAndPossessivesGetTheirMarks) {
  start("Note: the dogs' bone");
  const aCDSWord* word = lex().getSentence();
  ASSERT_NE(word, nullptr);
  const aCDSWord* colon = word->next;
  EXPECT_STREQ(colon->orthography, ",");
  EXPECT_EQ(colon->toktype, S_COMMA);
  EXPECT_EQ(colon->tokflags, uint32_t{COLON | COMMA});
  const aCDSWord* dogs = colon->next->next;
  EXPECT_STREQ(dogs->orthography, "dogs'");
  EXPECT_EQ(dogs->fpart, K_PS);
  EXPECT_EQ(frontEnd->stores.firstWord, word);
}

TEST_F(SentenceAssemblyTest, LineModeEndsEverySentenceAtALineEnd) {
  lex().lineMode = true;
  EXPECT_EQ(sentences("one\ntwo"), (aSentenceList{{"one", "."}, {"two", "."}}));
}

TEST_F(SentenceAssemblyTest, TokensAreCutAndCleaned) {
  start(std::string(200, 'a') + " b_c Word$n The$3");
  aCDSWord* word = lex().getNextToken(false);
  EXPECT_EQ(std::string(word->orthography), std::string(189, 'a'));
  const std::string text = MessageText(messages, 37801);
  EXPECT_NE(text.find("has a length of 200 characters"), std::string::npos) << text;
  EXPECT_NE(text.find("maximum length allowed, 189 characters"), std::string::npos) << text;
  lex().getNextToken(false);
  // Letters joined by "_" keep one "_", where the word is split later.
  word = lex().getNextToken(false);
  EXPECT_STREQ(word->orthography, "b_c");
  EXPECT_NE(word->inmode & severalWordsInputFlag, 0u);
  lex().getNextToken(false);
  word = lex().getNextToken(false);
  EXPECT_EQ(word->toktype, S_UPARSED);
  EXPECT_STREQ(word->orthography, "Word");
  EXPECT_EQ(word->ident2, PartOfSpeechTagFromClass('n'));
  lex().getNextToken(false);
  word = lex().getNextToken(false);
  EXPECT_STREQ(word->orthography, "The");
  EXPECT_EQ(word->numword, 3);
  EXPECT_EQ(lex().getNextToken(false)->toktype, S_ALLDONE);
}

TEST_F(SentenceAssemblyTest, NamesJoinedByUnderscoresAreTheirWords) {
  const struct {
    const char* text;
    aSentenceList sentences;
  } cases[] = {
      {"set retry_count now", {{"set", "retry", "count", "now", "."}}},
      {"use snake__case_name", {{"use", "snake", "case", "name", "."}}},
      {"MAX_RETRIES is Retry_count", {{"MAX", "RETRIES", "is", "Retry", "count", "."}}},
      // "_" at either end and "_" alone are not said.
      {"edit __init__ now", {{"edit", "init", "now", "."}}},
      {"a _ b __ c", {{"a", "b", "c", "."}}},
      {"_", {}},
      {"x_2 y", {{"x", "2", "y", "."}}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(sentences(c.text), c.sentences);
  }
}

TEST_F(SentenceAssemblyTest, ModesChangeTheWords) {
  const struct {
    const char* text;
    aSentenceList sentences;
  } cases[] = {
      {"\\!ce The CAT", {{"the", "cat", "."}}},
      {"\\!pn smith came", {{"Smith", "came", "."}}},
      // Character names are split into words; a comma before the end goes.
      {"\\!rb a!\\!re ", {{"space", "."}, {"\\!r1.5", "a", "."}, {"\\!r1.5", "exclamation", "point", "."}}},
      {"\\!sb Ab\\!se ", {{"\\!r1.5", "cap", "A", ",", "b", "."}}},
      // Spelled, a name joined by "_" says the mark it keeps.
      {"\\!sb a_b\\!se ", {{"\\!r1.5", "a", ",", "underscore", ",", "b", "."}}},
      {"\\!mb 1+2\\!me ", {{"1", "plus", "2", "."}}},
      {"\\!rb \xCF\xFF\\!re ", {{"space", "."}, {"\\!r1.5", "i", "with", "diaeresis", ",", "y", "diaeresis", "."}}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    lex().resetModes();
    EXPECT_EQ(sentences(c.text), c.sentences);
  }
}

TEST_F(SentenceAssemblyTest, ALongSpelledTokenNeverOverfillsTheStore) {
  // Kept white words fill part of the store before the token arrives.
  std::string text = "\\!sb ";
  for (int i = 0; i < 30; ++i) text += "\t\n";
  text += std::string(189, 'A');
  start(text);
  int spelled = 0;
  for (int guard = 0; guard < 10; ++guard) {
    const aCDSWord* first = lex().getSentence();
    if (first == nullptr) break;
    for (const aCDSWord* w = first; w != nullptr; w = w->next)
      if (w->tokflags & F_SPELLED) ++spelled;
  }
  EXPECT_EQ(spelled, 189);
  EXPECT_FALSE(HasMessage(messages, 37301));
}

TEST_F(SentenceAssemblyTest, InsertingNeedsAWordAndAPlace) {
  start("a b");
  aCDSWord* first = lex().getSentence();
  ASSERT_NE(first, nullptr);
  const struct {
    aCDSWord* word;
    aCDSWord* before;
    uint16_t number;
  } cases[] = {{nullptr, first, 37802}, {first, nullptr, 37803}};
  for (const auto& c : cases) {
    try {
      lex().insertWordBefore(c.word, c.before);
      ADD_FAILURE() << c.number;
    } catch (const anException& failure) {
      EXPECT_EQ(failure.message().messageNumber(), c.number);
    }
  }
}

TEST_F(SentenceAssemblyTest, WordListOperationsKeepBothChains) {
  start("a \\Vol=5\\b c");
  lex().getSentence();
  // Along next: a, escape, b, c, "."; the escape is outside the reading chain.
  aCDSWord* a = lex().firstWord;
  aCDSWord* escape = a->next;
  aCDSWord* b = escape->next;
  EXPECT_EQ(escape->type, uint32_t{ESCAPE});
  EXPECT_EQ(a->rnext, b);
  aCDSWord* x = lex().insertNewWord(b, "x", true);
  EXPECT_EQ(Texts(lex().firstWord), (std::vector<std::string>{"a", "\\Vol=5\\", "x", "b", "c", "."}));
  EXPECT_EQ(a->rnext, x);
  EXPECT_EQ(x->rnext, b);
  lex().insertNewWord(b, "y", false);
  lex().removeWord(x);
  lex().removeWord(a);
  EXPECT_EQ(Texts(lex().firstWord), (std::vector<std::string>{"\\Vol=5\\", "b", "y", "c", "."}));
  EXPECT_EQ(lex().firstRWord, b);
  EXPECT_STREQ(b->rnext->orthography, "y");
  EXPECT_STREQ(b->rnext->rnext->orthography, "c");
}

TEST_F(SentenceAssemblyTest, ReadAheadTextDecidesWhetherInputRemains) {
  start("One. Two.");
  ASSERT_NE(lex().getSentence(), nullptr);
  EXPECT_TRUE(lex().readAheadHoldsInput());
  ASSERT_NE(lex().getSentence(), nullptr);
  EXPECT_FALSE(lex().readAheadHoldsInput());
  EXPECT_EQ(lex().getSentence(), nullptr);
}

TEST_F(SentenceAssemblyTest, LookAheadForAbbreviationsSkipsEscapes) {
  start("a \\Vol=1\\ b");
  std::vector<std::string> texts;
  for (int i = 0; i < 3; ++i) texts.emplace_back(lex().nextLookAheadWord()->orthography);
  EXPECT_EQ(texts, (std::vector<std::string>{"a", " ", "b"}));
  aCDSWord* end = lex().nextLookAheadWord();
  EXPECT_EQ(end->toktype, S_ALLDONE);
  EXPECT_EQ(lex().nextLookAheadWord(), end);
  // What was looked at stays queued for the sentence.
  EXPECT_EQ(sentences(""), (aSentenceList{{"a", "\\Vol=1\\", "b", "."}}));
}

}  // namespace
