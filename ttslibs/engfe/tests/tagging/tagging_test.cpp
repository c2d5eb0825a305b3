/*
 * Runs the tagger's whole sentence step on short sentences and checks the tags that come out. The
 * fixture writes the lexicon and n-gram tables, links the words in both directions and hands the
 * first to determinePartsOfSpeech, which looks up or guesses candidates, searches for the best
 * path of tags and leaves the result in fpart. Along the way words are split at clitics and a
 * sentence-end word is added; both must be undone by the time the step ends, even when it fails.
 */
#include <gtest/gtest.h>

#include <string>

#include "tagging/tagging_fixture.h"

TEST(Tagging, PossessivesAreSplitSearchedAndJoinedBack) {
  // Boston's is no entry, so it is tagged as Boston (NP) and 's ($), and the pair joins to NP$.
  // can't and o'clock are entries themselves and keep their own tags.
  aTaggerSentence s("'s\t$/50\nBoston\tNP/20\ncan't\tMD/9\nit\tPPS/40\no'clock\tRB/3\n");
  aCDSWord *boston = s.add("Boston's");
  s.add("can't");
  s.add("o'clock");
  s.tag();
  EXPECT_EQ(s.image(), "Boston's/NP$ can't/MD o'clock/RB");
  EXPECT_EQ(boston->fpart, 83);
  EXPECT_EQ(s.words.back()->rnext, nullptr);  // the sentence-end word is gone

  aTaggerSentence it("'s\tBEZ/50\nit\tPPS/40\n");
  it.add("it's");
  it.tag();
  EXPECT_EQ(it.image(), "it's/PPS");  // "'s" tagged otherwise: the first part's tag stays
}

TEST(Tagging, JoiningMakesANewTextWhenTheSplitRoomIsNotThere) {
  aTaggerSentence s("'s\t$/50\nBoston\tNP/20\n");
  aCDSWord *boston = s.add("Boston's");
  static char outside[] = "Boston's";  // a text that is not in the character store
  boston->orthography = outside;
  s.tag();
  EXPECT_STREQ(boston->orthography, "Boston's");
  // Compares pointers, not text: the joined word must have been written to new storage, not into
  // outside.
  EXPECT_NE(boston->orthography, outside);
  EXPECT_EQ(boston->fpart, K_NP_PS);
}

TEST(Tagging, FinalApostrophesAndShortClitics) {
  // A lone apostrophe counts as a clitic too: Jones plus ' tagged $ gives NP$. 'll is MD, so we'll
  // keeps PPSS from its first part.
  aTaggerSentence s("'\t$/9\n'll\tMD/9\nJones\tNP/20\nwe\tPPSS/9\n");
  s.add("Jones'");
  s.add("we'll");
  s.tag();
  EXPECT_EQ(s.image(), "Jones'/NP$ we'll/PPSS");
}

TEST(Tagging, UnknownWordsAreGuessed) {
  aTaggerSentence s("blick\tVB/5\nclank\tNN/5\nknown\tVBN/4\nwell\tRB/9\n");
  engparts &tagger = *s.tagger;
  const struct {
    const char *word;
    const char *entry;
  } cases[] = {{"$5", "CD/1"},
               {"3rd", "CD/1"},
               {"well-known", "JJ/1"},
               {"New-York", "NP/1"},
               {"zzzq", "NN/10\tVB/1\tJJ/1"},
               {"blicks", "VBZ/1"},
               {"clanks", "NNS/1"},
               {"glasses", "NN/10\tVB/1\tJJ/1"},   // "ss": no -s guess
               {"running", "VBG/100\tNN/20"},     // the endings table
               {"sea-horse", "NN/1"},             // a last piece of the noun table
               // At most the five candidates the search takes: more would be
               // reported on every hyphenated word.
               {"qq-zz", "JJ/3222\tNN/2296\tNP/1004\tCD/483\tNNS/411"},
               {"-", "JJ/3222\tNN/2296\tNP/1004\tCD/483\tNNS/411"}};
  // A guess comes back in the form of a lexicon entry, tag/count pairs parted by tabs. blicks
  // becomes VBZ because blick is listed as VB, and clanks NNS because clank is NN.
  for (const auto &c : cases) EXPECT_STREQ(tagger.guessParts(c.word), c.entry) << c.word;
  EXPECT_TRUE(s.messageNumbers().empty());
  EXPECT_STREQ(tagger.guessParts("a-b-c-d-e-f-g-h-i-j-k-l-m-n-o-p-q-r-s-t"), ":/1");
  ASSERT_EQ(s.messageNumbers(), std::vector<uint16_t>{38201});
  EXPECT_EQ(s.messageText(0), "[engparts.guessPartsOfHyphenatedToken]  The token \"a-b-c-d-e-f-g-h-i-j-k-l-m-n-o-p-q-r-s-t\" has more than 20 pieces.");

  // The same guess through the sentence step: NN/10, VB/1 and JJ/1 fill the first three candidate
  // slots in that order.
  aCDSWord *unknown = s.add("zzzq");
  s.tag();
  EXPECT_EQ(unknown->parts[0], K_NN);
  EXPECT_EQ(unknown->part_counts[0], 10);
  EXPECT_EQ(unknown->parts[1], K_VB);
  EXPECT_EQ(unknown->parts[2], K_JJ);
  EXPECT_EQ(unknown->part_counts[2], 1);
}

TEST(Tagging, CapitalisedNeighboursMakeProperNouns) {
  aTaggerSentence s("I\tPPSS/9\nMary\tNP/9\nNew\tJJ/9\nYork\tNP/9\nhome\tNN/9\nsaw\tVBD/9\nwent\tVBD/9\n");
  s.add("I");
  s.add("saw");
  aCDSWord *fresh = s.add("New");
  aCDSWord *york = s.add("York");
  s.tag();
  EXPECT_NE(fresh->tokflags & PROPER, 0u);
  EXPECT_NE(york->tokflags & PROPER, 0u);
  // The lexicon has New as JJ alone; NP comes from standing beside the capitalised York.
  EXPECT_EQ(fresh->fpart, K_NP);
  EXPECT_EQ(s.words[0]->tokflags & PROPER, 0u);  // "i" is an unlikely proper noun

  aTaggerSentence m("Mary\tNP/9\nhome\tNN/9\nwent\tVBD/9\n");
  aCDSWord *mary = m.add("Mary");
  m.add("went");
  m.add("home");
  m.tag();
  // With no capitalised neighbour the flag stays clear, and Mary's NP comes from the lexicon.
  EXPECT_EQ(mary->tokflags & PROPER, 0u);
  EXPECT_EQ(m.image(), "Mary/NP went/VBD home/NN");
}

TEST(Tagging, TranscriptionsAndPresetsKeepTheirTags) {
  aTaggerSentence s("record\tNN/50\tVB/2\n");
  // The $v after the braced word picks the verb, so VB comes first although the lexicon gives NN
  // the higher count.
  aCDSWord *transcribed = s.add("r\\'Ek3`d {record$v}", PHONETIC);
  aCDSWord *white = s.add(" ", MUCHOWHITE);
  aCDSWord *after = s.add("record");
  white->fpart = K_CC;
  s.tag();
  EXPECT_EQ(transcribed->parts[0], K_VB);
  EXPECT_EQ(transcribed->fpart, K_VB);
  EXPECT_EQ(white->fpart, K_CC);  // neither looked up nor searched
  EXPECT_EQ(after->fpart, K_NN);
  EXPECT_EQ(transcribed->tag_spelling, nullptr);  // the braced copy is gone with the step
}

TEST(Tagging, MoneyWordsBeforeNounsBecomeSingular) {
  aTaggerSentence s("avoirdupois\tNN/3\nbill\tNN/9\ndollars\tNNS/9\nfive\tCD/9\npounds\tNNS/9\nten\tCD/9\n");
  s.add("five");
  aCDSWord *dollars = s.add("dollars", VEDOR_EXPANDED);
  s.add("bill");
  s.add("ten");
  aCDSWord *pounds = s.add("pounds", VEDOR_EXPANDED);
  s.add("avoirdupois");
  s.tag();
  // The text itself is changed, not just the tag; pounds before avoirdupois is left as it was.
  EXPECT_STREQ(dollars->orthography, "dollar");
  EXPECT_EQ(dollars->fpart, K_NN);
  EXPECT_STREQ(pounds->orthography, "pounds");
  EXPECT_EQ(pounds->fpart, K_NNS);
}

TEST(Tagging, AnEmptySentenceChangesNothing) {
  // With no words added, tag passes a null pointer.
  aTaggerSentence s("a\tAT/1\n");
  s.tag();
  EXPECT_TRUE(s.messageNumbers().empty());
}

TEST(Tagging, AFailedStepLeavesNoSentenceEndWordBehind) {
  aTaggerSentence s("'s\t$/50\nBoston\tNP/20\n");
  aCDSWord *boston = s.add("Boston's");
  s.stores->characterCount = engfecds::characterCapacity;  // the clitic's copy cannot be made
  EXPECT_EQ(FailureOf([&] { s.tag(); }).number, 37307);
  // Neither a split-off 's nor the sentence-end word may stay linked after the failure.
  EXPECT_EQ(boston->rnext, nullptr);
}

TEST(Tagging, TracesShowCandidatesTransitionsAndTags) {
  aTaggerSentence s("x\tNN/1\n");
  s.add("x");
  s.debugFlags = TaggingTraceFlag;
  const std::string trace = ErrorStreamOf([&] { s.tag(); });
  // The empty word with ./1 in the lookup trace is the sentence-end word, with tag 0 and count 1.
  const std::vector<std::string> lines = {
      "[engparts.ShowWordParts]  yrb_lookup got:\nx\tNN/1\t\n\t./1\t\n",
      "[engparts.ShowWordParts]  trisearch got:\n",
      "    0 =     0 old +     0 tri -     0 bi +     0 lex (best so far -100000000) x/NN *\n\n",
      "[engparts.determinePartsOfSpeech]  Word \"x\" has tokflags 0x00000000\nx |NN|\n"};
  for (const std::string &line : lines) EXPECT_NE(trace.find(line), std::string::npos) << line << "\nin\n" << trace;
}

TEST(Tagging, TransitionTracesNameThePathBeforeThem) {
  aTaggerSentence s("x\tNN/3\tVB/2\n");
  // Two words with two tags each give four transitions between them; the two that change tag are
  // looked for.
  s.add("x");
  s.add("x");
  s.debugFlags = TaggingTraceFlag;
  const std::string trace = ErrorStreamOf([&] { s.tag(); });
  // The second word's transitions follow paths through the first word's tags.
  EXPECT_NE(trace.find(") NN/x x/VB *"), std::string::npos) << trace;
  EXPECT_NE(trace.find(") VB/x x/NN *"), std::string::npos) << trace;
}
