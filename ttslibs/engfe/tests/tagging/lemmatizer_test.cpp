/*
 * Checks the lemmatizer at three depths: the lemma and tag of single words, the suffix rule that a
 * spelling selects, and a walk over linked words in the sentence stores. The first goes through a
 * small helper that hands over a writable copy of the word and passes the tag by reference,
 * because lemmatizing can change the tag as well as return a text. The last builds its word chain
 * by hand and then reads the results back from the same store records.
 */
#include "engfe/tagging/lemmatizer.h"

#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>

namespace {

// Copies Word into a local buffer, so it must be at most 63 characters long. Tag is both input and
// output: the caller sees any change made to it. The returned string owns its characters and so
// outlives the buffer.
std::string Lemma(const char *Word, aPartOfSpeechTag &Tag) {
  char text[64];
  std::strcpy(text, Word);
  return anEnglishLemmatizer::lemmatize(text, Tag);
}

} // namespace

TEST(Lemmatizer, LemmasAndTagsOfTheExamples) {
  // The tag before and the tag after differ where the lemmatizer refines it: "faster" enters as
  // K_JJ and leaves as K_JJR, and a capital decides between K_NP for "Iraqi" and K_NN for "iraqi".
  // The incoming tag also steers the lemma, as "lives" gives "life" as a noun and "live" as a
  // verb. "bus" tagged as a plural loses its s, and "s" leaves an empty lemma.
  const struct {
    const char *word;
    aPartOfSpeechTag tag;
    const char *lemma;
    aPartOfSpeechTag tagAfter;
  } cases[] = {
      {"running", K_VBG, "run", K_VBG},      {"making", K_VBG, "make", K_VBG},     {"stopped", K_VBD, "stop", K_VBD},
      {"hoped", K_VBD, "hope", K_VBD},       {"tried", K_VBD, "try", K_VBD},       {"agreed", K_VBD, "agree", K_VBD},
      {"studies", K_VBZ, "study", K_VBZ},    {"goes", K_VBZ, "go", K_VBZ},         {"boxes", K_NNS, "box", K_NNS},
      {"cats", K_NNS, "cat", K_NNS},         {"bigger", K_JJR, "big", K_JJR},      {"happier", K_JJR, "happy", K_JJR},
      {"larger", K_JJR, "large", K_JJR},     {"faster", K_JJ, "fast", K_JJR},      {"fastest", K_JJ, "fast", K_JJT},
      {"better", K_JJR, "good", K_JJR},      {"best", K_JJT, "good", K_JJT},       {"worse", K_JJR, "bad", K_JJR},
      {"ran", K_VBD, "run", K_VBD},          {"went", K_VBD, "go", K_VBD},         {"saw", K_VBD, "see", K_VBD},
      {"brought", K_VBD, "bring", K_VBD},    {"made", K_VBD, "make", K_VBD},       {"taken", K_VBN, "take", K_VBN},
      {"written", K_VBN, "write", K_VBN},    {"had", K_HVD, "have", K_HVD},        {"has", K_HVZ, "have", K_HVZ},
      {"did", K_DOD, "do", K_DOD},           {"is", K_BEZ, "be", K_BEZ},           {"was", K_BEDZ, "be", K_BEDZ},
      {"children", K_NNS, "child", K_NNS},   {"mice", K_NNS, "mouse", K_NNS},      {"geese", K_NNS, "goose", K_NNS},
      {"feet", K_NNS, "foot", K_NNS},        {"teeth", K_NNS, "tooth", K_NNS},     {"men", K_NNS, "man", K_NNS},
      {"women", K_NNS, "woman", K_NNS},      {"knives", K_NNS, "knife", K_NNS},    {"wives", K_NNS, "wife", K_NNS},
      {"alumni", K_NNS, "alumnus", K_NNS},   {"criteria", K_NNS, "criterion", K_NNS}, {"data", K_NNS, "datum", K_NNS},
      {"fathers-in-law", K_NNS, "father-in-law", K_NNS},
      {"things", K_NNS, "thing", K_NNS},     {"lives", K_NNS, "life", K_NNS},      {"lives", K_VBZ, "live", K_VBZ},
      {"red", K_JJ, "red", K_JJ},            {"bus", K_NNS, "bu", K_NNS},          {"yes", K_NNS, "ye", K_NNS},
      {"Iraqi", K_NNS, "Iraqi", K_NP},       {"iraqi", K_NNS, "iraqi", K_NN},      {"s", K_NNS, "", K_NNS},
      {"shelves", K_NNS, "shelf", K_NNS},    {"worst", K_JJT, "bad", K_JJT},
  };
  for (const auto &c : cases) {
    // A fresh copy, since the table is const and the call may write to the tag.
    aPartOfSpeechTag tag = c.tag;
    EXPECT_EQ(Lemma(c.word, tag), c.lemma) << c.word;
    EXPECT_EQ(tag, c.tagAfter) << c.word;
  }
}

TEST(Lemmatizer, TellingSuffixesChooseTheirRules) {
  // Rule 0 means that no suffix matched, which covers the empty word too. Longer endings must be
  // told apart from shorter ones inside them: "lives" takes rule 157, yet "olives" falls back to
  // the plain plural rule 5.
  const struct {
    const char *word;
    int rule;
  } cases[] = {{"walked", 1},   {"walking", 2}, {"colder", 3},   {"coldest", 4},  {"cats", 5},     {"buzzes", 6},
               {"ladies", 6},   {"heroes", 6},  {"gases", 6},    {"foxes", 6},    {"churches", 6}, {"wishes", 6},
               {"loaves", 156}, {"elves", 156}, {"dwarves", 156}, {"sheaves", 156}, {"leaves", 156}, {"calves", 156},
               {"halves", 156}, {"wolves", 156}, {"hooves", 156}, {"turves", 156}, {"thieves", 156}, {"scarves", 156},
               {"wives", 157},  {"knives", 157}, {"lives", 157},  {"olives", 5},   {"cat", 0},      {"", 0}};
  for (const auto &c : cases) EXPECT_EQ(anEnglishLemmatizer::ruleOf(c.word, std::strlen(c.word)), c.rule) << c.word;
}

TEST(Lemmatizer, OnlyWordsWhoseTagHasALemmaGetOne) {
  auto stores = std::make_unique<engfecds>();
  // A null lemma marks words to be passed over: a tag without a lemma, an unset tag, a deleted
  // word, or punctuation even when its tag is K_NNS.
  const struct {
    const char *text;
    aPartOfSpeechTag tag;
    uint32_t type;
    uint8_t fate;
    const char *lemma;
  } cases[] = {{"running", K_VBG, 0, 0, "run"},        {"dog", K_NN, 0, 0, nullptr},
               {"cats", K_NNS, 0, DELETED, nullptr},   {"cats", K_NNS, PUNCTUATION, 0, nullptr},
               {"cats", K_UNSET, 0, 0, nullptr},       {"fastest", K_JJ, 0, 0, "fast"}};
  aCDSWord *previous = nullptr;
  for (const auto &c : cases) {
    aCDSWord *word = stores->newVedorWord();
    word->orthography = engctree::newString(*stores, c.text, 0);
    word->fpart = c.tag;
    word->type = c.type;
    word->fate = c.fate;
    // findLemmas is handed only the first word, so the chain along next has to be complete before
    // the call.
    if (previous != nullptr) previous->next = word;
    previous = word;
  }
  anEnglishLemmatizer(*stores).findLemmas(&stores->wordStore.records[0]);
  // The store was empty and took one word for each case, so record i belongs to case i.
  for (size_t i = 0; i < std::size(cases); ++i) {
    const aCDSWord &word = stores->wordStore.records[i];
    if (cases[i].lemma == nullptr)
      EXPECT_EQ(word.lemma, nullptr) << i;
    else
      EXPECT_STREQ(word.lemma, cases[i].lemma) << i;
  }
  // Record 5 is "fastest", which came in as K_JJ: the refined tag is written back to the word,
  // while its orthography stays as it was.
  EXPECT_EQ(stores->wordStore.records[5].fpart, K_JJT);
  EXPECT_STREQ(stores->wordStore.records[5].orthography, "fastest");
}
