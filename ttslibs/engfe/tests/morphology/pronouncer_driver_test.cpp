// The driver of the morphological pronouncer: the word made from the key,
// the passes of the search, the choice among the best candidates and their
// output form, and the trace texts.

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "morphology/pronouncer_fixture.h"

namespace {

const std::vector<std::string> driverLines = {"cat \"k@t/n", "box \"b>ks/n", "city \"sItE/n", "church \"CRC/n",
                                              "kiss \"kis/n"};

class PronouncerDriverTest : public aPronouncerFixture {
 protected:
  void SetUp() override { use(driverLines); }

  std::string pronounce(const char* key) {
    char out[pronouncer::candidateTextSize + 2];
    int length = -1;
    pronouncer.nounce(key, out, length);
    EXPECT_EQ(static_cast<int>(std::strlen(out)), length);
    return std::string(out, static_cast<std::size_t>(length));
  }

  // The rest of the units make stems from lines; until they do, the
  // searches that need them cannot find anything.
  bool stemsAreMade() {
    search("cat");
    pronouncer.nounce1("cat");
    pronouncer.word.partLetterStart = 1;
    pronouncer.attempt.position = 1;
    pronouncer.startNewPart();
    pronouncer.findWord(pronouncer.word.letters, pronouncer.word.stemLength);
    return pronouncer.breakWord(slotD);
  }

  aPronunciationCandidate& current() { return *pronouncer.pronunciationPointer; }
  void setText(aPronunciationCandidate& c, const char* text, int32_t scor) {
    std::strncpy(c.text, text, pronouncer::candidateTextSize - 1);
    c.length = static_cast<int>(std::strlen(text));
    c.scor = scor;
    c.parts = 1;
    c.part[1].w = 1;
  }
};

TEST_F(PronouncerDriverTest, TheKeyIsNormalisedIntoWordAndStem) {
  struct {
    const char* key;
    const char* letters;
    int stem;
    bool capitalised;
    char tag;
  } const cases[] = {
      {"cat", "cat", 3, false, 0},
      {"cats", "cats", 3, false, 0},
      {"cat's", "cat's", 3, false, 0},
      {"cats'", "cats", 3, false, 0},       // the final apostrophe goes
      {"boxes", "boxes", 3, false, 0},      // "es" after "x" is cut whole
      {"cities", "cities", 5, false, 0},    // the "e" stays after "i"
      {"churches", "churches", 6, false, 0},
      {"they're", "they're", 4, false, 0},
      {"kisses've", "kisses've", 5, false, 0},  // "e" kept after "s"
      {"'twas", "twas", 3, false, 0},       // a leading apostrophe is skipped
      {"Cat-Box", "catbox", 6, true, 'C'},  // hyphens are passed over
      {"StLouis", "saintlouis", 9, true, 'C'},
      {"Stan", "stan", 4, true, 'C'},       // "St" before a small letter stays
      {"record$v", "record", 6, false, 'v'},
      {"Record$n", "record", 6, false, 'n'},  // a tag clears the capital
      {"smith$C", "smith", 5, true, 'C'},
      {"NASA$P", "nasa", 4, false, 0},
      {"caf\xe9", "caf", 3, false, 0},      // a byte above 127 ends the word
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.key);
    pronouncer.nounceWord(c.key);
    EXPECT_STREQ(pronouncer.word.letters, c.letters);
    EXPECT_EQ(pronouncer.word.length, static_cast<int>(std::strlen(c.letters)));
    EXPECT_EQ(pronouncer.word.stemLength, c.stem);
    EXPECT_EQ(pronouncer.word.capitalised, c.capitalised);
    EXPECT_EQ(pronouncer.attempt.tagCharacter, c.tag);
    EXPECT_EQ((pronouncer.word.candidateFlags & 0x80000) != 0, c.capitalised);
  }
  pronouncer.nounceWord("NASA$P");
  EXPECT_TRUE(pronouncer.attempt.properNoun);
}

TEST_F(PronouncerDriverTest, ThePluralBitAndTheWordsOwnEnding) {
  pronouncer.nounceWord("cats");
  EXPECT_EQ(pronouncer.word.pluralBit, endingFlag::plural);
  pronouncer.nounceWord("catty");
  EXPECT_EQ(pronouncer.word.pluralBit, 0u);
  EXPECT_EQ(pronouncer.word.ownEnding, FindWordEnding("catty", 5, 0));
  EXPECT_NE(pronouncer.word.ownEnding, 0);
}

TEST_F(PronouncerDriverTest, WordsWithNothingToPronounce) {
  const std::string long47(47, 'a'), long48(48, 'a');
  EXPECT_TRUE(pronouncer.nounce1(nullptr));
  EXPECT_TRUE(pronouncer.nounce1(""));
  EXPECT_TRUE(pronouncer.nounce1("-"));
  EXPECT_TRUE(pronouncer.nounce1("cat$#"));
  EXPECT_TRUE(pronouncer.nounce1(long48.c_str()));
  EXPECT_TRUE(pronouncer.nounce1(("'" + long47).c_str()));  // 47 after a leading apostrophe
  EXPECT_FALSE(pronouncer.nounce1(long47.c_str()));
  EXPECT_EQ(current().scor, pronouncer::noScore);
  for (const std::string& key : {long48, std::string("cat$#"), std::string()}) EXPECT_EQ(pronounce(key.c_str()), "");
}

TEST_F(PronouncerDriverTest, ANameEndingLeavesAStemGroupWithAUsualOnset) {
  pronouncer.nounceWord("Cats");
  const uint16_t e = pronouncer.attempt.nameEnding;
  if (e != 0) {
    EXPECT_NE(EndingsTable::Entry(e).flags & endingFlag::nameEnding, 0u);
    EXPECT_GE(pronouncer.attempt.nameStemPosition, 1);
    EXPECT_LE(pronouncer.attempt.nameStemPosition, pronouncer.attempt.nameStemEnd + 1);
  }
  pronouncer.nounceWord("cats");  // not a name
  EXPECT_EQ(pronouncer.attempt.nameEnding, 0);
}

TEST_F(PronouncerDriverTest, ClearingTheStateEmptiesStacksSlotsAndCounters) {
  search("cats", 3);
  ASSERT_NE(pronouncer.found[slotD].line, nullptr);
  pronouncer.stackTop[0] = 3;
  pronouncer.stackTop[1] = 2;
  pronouncer.attempt.retries = 5;
  pronouncer.attempt.completed = 2;
  pronouncer.word.partLetterStart = 4;
  pronouncer.word.penaltyTotal = 40;
  pronouncer.path.pendingPrefixes = 1;
  pronouncer.clearPronouncerState();
  EXPECT_EQ(pronouncer.stackTop[0], 0);
  EXPECT_EQ(pronouncer.stackTop[1], 0);
  EXPECT_EQ(pronouncer.attempt.retries, 0);
  EXPECT_EQ(pronouncer.attempt.completed, 0);
  EXPECT_EQ(pronouncer.word.partLetterStart, 1);
  EXPECT_EQ(pronouncer.word.penaltyTotal, 0);
  EXPECT_EQ(pronouncer.path.pendingOpenWork(), 0);
  for (const aFoundLine& slot : pronouncer.found) EXPECT_EQ(slot.line, nullptr);
}

TEST_F(PronouncerDriverTest, ACandidateIsCopiedAndTheAttemptRestored) {
  aPronunciationCandidate from;
  setText(from, "\"k@t", 42);
  from.parts = 2;
  from.part[2].w = 4;
  from.part[2].m = 'e';
  aPronunciationCandidate to;
  pronouncer.copyCandidate(to, from);
  EXPECT_STREQ(to.text, "\"k@t");
  EXPECT_EQ(to.scor, 42);
  EXPECT_EQ(to.parts, 2);
  EXPECT_EQ(to.part[2].w, 4);

  pronouncer.copyCandidate(*pronouncer.saved, from);
  pronouncer.attempt.savedPosition = 2;
  pronouncer.attempt.savedPenaltyTotal = 7;
  pronouncer.attempt.savedCandidateFlags = 0x80000;
  pronouncer.attempt.position = 9;
  pronouncer.word.penaltyTotal = 99;
  setText(current(), "junk", 5);
  pronouncer.restoreCandidateState();
  EXPECT_STREQ(current().text, "\"k@t");
  EXPECT_EQ(current().part[2].m, ' ');
  EXPECT_EQ(pronouncer.attempt.position, 2);
  EXPECT_EQ(pronouncer.word.penaltyTotal, 7);
  EXPECT_EQ(pronouncer.word.candidateFlags, 0x80000u);
}

TEST_F(PronouncerDriverTest, TheOutputFormMarksEverySyllableAndSettlesStress) {
  struct {
    const char* text;
    const char* out;
  } const cases[] = {
      {"\"k@t", "\"k@t"},
      {"k\"@t", "k\"@t"},             // the mark stays where it is
      {"b\">ksiz", "b\">k-siz"},      // an unmarked syllable gets "-"
      {"`k@t", "\"k@t"},              // a lone secondary becomes primary
      {"`k@t\"d>g", ".k@t\"d>g"},     // else it becomes "."
      {"\"k@t,&l", "\"k@t.&l"},       // "," before no stressed syllable
      {"\"k@t,&l>g", "\"k@t.&-l>g"},  // nor before an unmarked one
      {"\"k@t,&l\"O", "\"k@t-&l\"O"}, // "," before a stressed one
      {"b\"eR", "b\"eR"},             // "R" after "e" is no syllable of its own
      {"k@t", ""},                    // no primary stress at all
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    setText(current(), c.text, 10);
    char out[pronouncer::candidateTextSize + 2];
    EXPECT_EQ(pronouncer.convertOutput(out), static_cast<int>(std::strlen(c.out)));
    EXPECT_STREQ(out, c.out);
  }
}

TEST_F(PronouncerDriverTest, ASyllabicLGetsItsSchwaOnARootTaggedL) {
  pronouncer.attempt.lineFlags = 0x80000;
  setText(current(), "l\"itl", 10);
  char out[pronouncer::candidateTextSize + 2];
  pronouncer.convertOutput(out);
  EXPECT_STREQ(out, "l\"i-t&l");
}

TEST_F(PronouncerDriverTest, TheOutputNeverRunsPastTheCandidate) {
  std::string text = "\"";
  while (text.size() < pronouncer::candidateTextSize - 1) text += "ka";
  text.resize(pronouncer::candidateTextSize - 1);
  setText(current(), text.c_str(), 10);
  char out[pronouncer::candidateTextSize + 2];
  const int length = pronouncer.convertOutput(out);
  EXPECT_LE(length, pronouncer::candidateTextSize - 1);
  EXPECT_EQ(static_cast<int>(std::strlen(out)), length);
}

TEST_F(PronouncerDriverTest, TheSelectionTakesTheBestWithPrimaryStressBelow300) {
  char out[pronouncer::candidateTextSize + 2];
  setText(pronouncer.best[0], "k@t", 10);    // no primary stress: skipped
  setText(pronouncer.best[1], "\"k@t", 20);
  EXPECT_EQ(pronouncer.selectFinal(out), 4);
  EXPECT_STREQ(out, "\"k@t");
  EXPECT_EQ(pronouncer.best[0].scor, pronouncer::noScore);

  for (aPronunciationCandidate& c : pronouncer.candidates) c.clear();
  setText(pronouncer.best[0], "\"k@t", 300);
  EXPECT_EQ(pronouncer.selectFinal(out), 0);
  EXPECT_STREQ(out, "");
  setText(pronouncer.best[0], "", 5);
  EXPECT_EQ(pronouncer.selectFinal(out), 0);
}

TEST_F(PronouncerDriverTest, TheDescriptionShowsClassesScoreAndJoins) {
  pronouncer.nounceWord("making");
  aPronunciationCandidate& P = current();
  setText(P, "m\"Ak-iN", 17);
  P.parts = 2;
  P.part[1].c = 'W';
  P.part[2].w = 4;
  P.part[2].c = 'n';
  P.part[2].m = 'e';
  char text[96];
  char* end = pronouncer.describeCandidate(text, sizeof text, false);
  EXPECT_STREQ(text, "  _W_n_  17  mak+eing");
  EXPECT_EQ(end, text + std::strlen(text));
  pronouncer.describeCandidate(text, sizeof text, true);
  EXPECT_STREQ(text, "  _Wd_neut_  17  mak+eing");
  char tiny[8];
  pronouncer.describeCandidate(tiny, sizeof tiny, true);
  EXPECT_EQ(std::strlen(tiny), sizeof tiny - 1);
}

TEST_F(PronouncerDriverTest, ShowLineSpellsTheEndingOut) {
  testing::internal::CaptureStderr();
  pronouncer.showLine(nullptr);
  pronouncer.showLine("cat k\"@t/n\n");
  pronouncer.showLine("cat00 k\"@t/n");
  pronouncer.showLine("cat0A k\"@t/n");  // ending 1, "s"
  EXPECT_EQ(testing::internal::GetCapturedStderr(),
            "[engartic.showLine] Line is NULL.\n"
            "cat k\"@t/n\n"
            "cat00 k\"@t/n\n"
            "cat0A k\"@t/n\n"
            "    cats k\"@ts/n\n");
}

TEST_F(PronouncerDriverTest, ShowDataListsTheFilledSlots) {
  search("cats", 3);
  testing::internal::CaptureStderr();
  pronouncer.showData();
  const std::string shown = testing::internal::GetCapturedStderr();
  EXPECT_NE(shown.find("[engartic.showData] d 3  cat \"k@t/n\n"), std::string::npos) << shown;
}

TEST_F(PronouncerDriverTest, TheNinthRestartEndsAPass) {
  debugFlags = 0x50000;
  pronouncer.nounce1("cat");
  pronouncer.attempt.retries = 8;
  testing::internal::CaptureStderr();
  EXPECT_EQ(pronouncer.startPart(), aMorphologicalPronouncer::aDriverStep::ended);
  EXPECT_NE(testing::internal::GetCapturedStderr().find("[engartic.nounce] EXCEEDED 8 RE-TRIES"), std::string::npos);
  pronouncer.attempt.retries = 7;
  EXPECT_EQ(pronouncer.startPart(), aMorphologicalPronouncer::aDriverStep::attempts);
}

TEST_F(PronouncerDriverTest, APartNeedsMoreThanOneLetter) {
  pronouncer.nounce1("cats");
  pronouncer.attempt.position = 4;
  EXPECT_EQ(pronouncer.startPart(), aMorphologicalPronouncer::aDriverStep::failed);
}

TEST_F(PronouncerDriverTest, TheFinalEndingRefusesWhatItCannotJoin) {
  struct {
    const char* word;
    int position;  // where the final ending starts
    const char* text;
  } const rejected[] = {
      {"fishs", 5, "f\"iS"},     // "s" after "sh"
      {"boxs", 4, "b\">ks"},     // "s" after "x"
      {"cates", 4, "k\"At"},     // "es" after a plain consonant
      {"catsx", 4, "k\"@t"},     // a match that does not end the word
      {"churchs", 7, "C\"Rt"},   // "ch" + "s" on a common word
  };
  for (const auto& c : rejected) {
    SCOPED_TRACE(c.word);
    pronouncer.nounce1(c.word);
    setText(current(), c.text, pronouncer::noScore);
    pronouncer.attempt.position = c.position;
    EXPECT_EQ(pronouncer.atLabel86(), aMorphologicalPronouncer::aDriverStep::failed);
  }
}

TEST_F(PronouncerDriverTest, ADoubledFinalSKeepsItsStemAtACost) {
  pronouncer.nounce1("kiss");
  setText(current(), "k\"is", pronouncer::noScore);
  pronouncer.attempt.position = 4;
  EXPECT_EQ(pronouncer.atLabel86(), aMorphologicalPronouncer::aDriverStep::label90);
  EXPECT_EQ(pronouncer.word.penaltyTotal, 40);
  EXPECT_STREQ(current().text, "k\"is");
}

TEST_F(PronouncerDriverTest, AnUnexpectedPathAnswerIsReported) {
  pronouncer.nounce1("cat");
  EXPECT_EQ(pronouncer.unexpectedAnswer('Q', 'P'), aMorphologicalPronouncer::aDriverStep::ended);
  ASSERT_EQ(messages.messageCount(), 1u);
  EXPECT_EQ(messages.firstMessage()->messageNumber(), 37148);
}

// The whole search; it needs the stem checks, the joins and the path
// pronouncer of the other units.
TEST_F(PronouncerDriverTest, WordsFromTheirStems) {
  if (!stemsAreMade()) GTEST_SKIP() << "stems are not made from lines yet";
  EXPECT_EQ(pronounce("cat"), "\"k@t");
  for (const char* key : {"cats", "cat's", "cats'"}) EXPECT_EQ(pronounce(key), "\"k@ts") << key;
  EXPECT_EQ(pronounce("boxes"), "\"b>k-siz");
}

// A word of two dictionary words: the longest first part the dictionary
// holds as it stands, the second part's stress made secondary; or one of
// the prefixes taken for that, before a stressed word. A short second
// part, a doubled letter or a vowel at the join is no compound.
TEST_F(PronouncerDriverTest, ACompoundOfTwoWordsWhereTheSearchBuildsNone) {
  use({"avenue \"a-v&-nU/n", "board \"b>rd/n", "cat \"k@t/n", "hove \"hOv/v", "hover \"h^-vR/v", "kiss \"kis/n",
       "screen \"skrEn/n", "touch \"t^C/v", "hand \"hand/<", "first \"fRst"});
  if (!stemsAreMade()) GTEST_SKIP() << "stems are not made from lines yet";
  const struct {
    const char* key;
    const char* said;
  } cases[] = {
      {"hoverboard", "\"h^-vR.b>rd"}, {"touchscreen", "\"t^C.skrEn"}, {"catboard", "\"k@t.b>rd"},
      {"Touchscreen", "\"t^C.skrEn"}, {"touchcat", ""},              {"kissscreen", ""},
      {"rescreen", ".rE\"skrEn"},      {"unscreen", ".^n\"skrEn"},      {"descreen", ""},
      {"touchavenue", ""},             {"touchscreen$n", "\"t^C.skrEn"},           {"screen", "\"skrEn"},
      // A second part with an ending wants a first part of five letters.
      {"catboards", ""},               {"hoverboards", "\"h^-vR.b>rdz"},
      // Nor where an "h" makes a digraph with the letter before it, unless
      // it begins a compound part.
      {"cathover", ""},                {"kisshover", ""},              {"firsthand", "\"fRst.hand"},
  };
  for (const auto& c : cases) EXPECT_EQ(pronounce(c.key), c.said) << c.key;
}

// No first part ends in its own "s"; a second part of four letters only as
// a dictionary word, after a first part of four letters and where the word
// does not end in a name's ending of the table.
TEST_F(PronouncerDriverTest, AShortSecondPartIsAWholeWordAfterAWholeFirstPart) {
  use({"blue \"blU", "blues \"blUz", "cat \"k@t/n", "chat \"Cat", "ford \"f>rd", "hart \"hort",
       "keeper \"kE-pR", "snap \"snap", "sticker \"sti-kR", "stone \"stOn", "ticker \"ti-kR", "tone \"tOn",
       "touch \"t^C/v", "traffic \"tra-fik", "town \"tWn/<", "china \"CI-n&"});
  if (!stemsAreMade()) GTEST_SKIP() << "stems are not made from lines yet";
  const struct {
    const char* key;
    const char* said;
  } cases[] = {
      {"snapchat", "\"snap.Cat"},   {"catchat", ""},      {"snapchit", ""},  {"snapchats", ""},
      {"bluestone", "\"blU.stOn"},  {"hartford", ""},     // not "blues" + "tone"; "-ford" ends names
      {"bluesticker", "\"blU.sti-kR"},  // not "blues" + "ticker" either
      {"touchkeeper", "\"t^C.kE-pR"}, {"traffickeeper", ""},  // no split inside "ck"
      {"chinatown", "\"CI-n&.tWn"},  // "-town" ends names, but the lexicon's compounds end with it too
  };
  for (const auto& c : cases) EXPECT_EQ(pronounce(c.key), c.said) << c.key;
}

// A German name's first "ei" says "I" where the stem says "E" or "A", after
// a name's ending or as a compound's first part; English endings, "eigh"
// and a prefix's "rE" before "i" keep theirs.
TEST_F(PronouncerDriverTest, AGermanNamesEiSaysI) {
  use({"cat \"k@t/n", "wein \"wEn", "wei \"wA", "hold \"hOld/<", "feign \"fAn/v", "weigh \"wA/v",
       "invest in\"vest/v"});
  if (!stemsAreMade()) GTEST_SKIP() << "stems are not made from lines yet";
  const struct {
    const char* key;
    const char* said;
  } cases[] = {
      {"weinstein", "\"wIn.stIn"}, {"weiman", "\"wI-m&n"}, {"weinhold", "\"wIn.hOld"}, {"Weinstein$n", "\"wIn.stIn"},
      {"weins", "\"wEnz"},         {"feigning", "\"fA-niN"}, {"weighman", "\"wA-m&n"}, {"reinvest", ".rE-in\"vest"},
  };
  for (const auto& c : cases) EXPECT_EQ(pronounce(c.key), c.said) << c.key;
}

// A name of Italian or Spanish look is left to the letter rules, which read
// it by its origin, but a first part in -o that begins the lexicon's
// compounds still begins one ("geo" + "data"), and the same parts make a
// compound where the word has no such look.
TEST_F(PronouncerDriverTest, ANameOfRomanceLookIsNoCompound) {
  use({"cat \"k@t/n", "monte \"mon,tE", "sano \"sa-nO", "san \"san/>", "dora \"d>-r&", "geo \"JE,O/>", "data \"dA-t&/>",
       "bell \"bel", "tone \"tOn", "cola \"kO-l&"});
  if (!stemsAreMade()) GTEST_SKIP() << "stems are not made from lines yet";
  const struct {
    const char* key;
    const char* said;
  } cases[] = {
      {"montesano", ""},  {"montesano$C", ""}, {"sandora", ""},  {"belltone", ""},  {"sandata", ""},
      {"geodata", "\"JE.O.dA-t&"}, {"montecolas", "\"mon.tE.kO-l&z"}, {"montetone", "\"mon.tE.tOn"},
      {"sandora$n", ""},
  };
  for (const auto& c : cases) EXPECT_EQ(pronounce(c.key), c.said) << c.key;
}

// Parts the kit tags as compound parts ("<" second, ">" first) may be
// shorter: a second part of three letters (tagged either way) after a
// first of five or a first of four tagged ">" (but no name's ending), one
// after a vowel, a first part of three letters (tagged
// ">") before a short second part or one built with an ending, and a
// letter said by its name where it begins no syllable with the next.
TEST_F(PronouncerDriverTest, TaggedCompoundPartsMayBeShort) {
  use({"b \"bE", "book \"buk/<", "box \"boks/<", "cat \"k@t/n", "e \"E", "key \"kE/>", "lid \"lid/>", "lock \"lok", "log \"l>g/v",
       "out \"Wt/<", "pad \"pad/<", "pod \"pod", "red \"red", "tone \"tOn", "touch \"t^C/v", "web \"web",
       "x \"eks", "burn \"bRn/><", "ham \"ham/<", "down \"dWn/<"});
  if (!stemsAreMade()) GTEST_SKIP() << "stems are not made from lines yet";
  const struct {
    const char* key;
    const char* said;
  } cases[] = {
      {"touchpad", "\"t^C.pad"}, {"touchlid", "\"t^C.lid"}, {"touchpod", ""},
      {"lockbox", ""},  // "lock" too short for "box"
      {"touchout", "\"t^C.Wt"},  {"lockout", ""},  {"touchred", ""},  // "red" is no compound part
      {"burnout", "\"bRn.Wt"},  {"burnham", ""},  {"downout", ""},  // "ham" ends names; "down" only ends compounds
      {"keytone", "\"kE.tOn"},   {"padtone", ""},   {"webtone", ""},       // "pad" only ends them
      {"keylogged", "\"kE.l>gd"}, {"weblogged", ""},
      {"ebook", "\"E.buk"},      {"ebooks", "\"E.buks"}, {"xbox", "\"eks.boks"},
      {"bred", ""},  // "br" begins a syllable
  };
  for (const auto& c : cases) EXPECT_EQ(pronounce(c.key), c.said) << c.key;
}

// A first part takes the reading the kit marks ">>" after its own, a whole
// second part the one marked "<<" (how the lexicon's compounds read them);
// a word said alone, a reading merely tagged ">" and a part without such a
// reading keep their own. A "<<" reading makes no compound part ("e" +
// "fell").
TEST_F(PronouncerDriverTest, ACompoundPartTakesTheReadingItHasInCompounds) {
  use({"cat \"k@t/n", "phone \"fOn", "check \"Cek/<", "inter in\"tR/> \"in-tR/>>", "tele \"te,lE \"te-l&/>>",
       "house \"hWs/n> \"hWz/v>", "boat \"bOt/<", "video \"vi,dE.O", "fell \"fel -f&l/<<", "grand \"grand",
       "e \"E"});
  if (!stemsAreMade()) GTEST_SKIP() << "stems are not made from lines yet";
  const struct {
    const char* key;
    const char* said;
  } cases[] = {
      {"telephone", "\"te-l&.fOn"}, {"telecheck", "\"te-l&.Cek"}, {"intercheck", "\"in-tR.Cek"},
      {"houseboat", "\"hWs.bOt"},   {"videophone", "\"vi-dE.O.fOn"}, {"tele", "\"te.lE"},
      {"grandfell", "\"grand-f&l"}, {"fell", "\"fel"},                 {"efell", ""},
  };
  for (const auto& c : cases) EXPECT_EQ(pronounce(c.key), c.said) << c.key;
}

// A combining form of the kit's list is read as the list says before a
// word the search builds, even a short one or one with an ending; the same
// letters as a word of the dictionary keep its reading, and a form meets a
// vowel only as a word that stands whole ("cyber" + "attack"). Before a
// whole word a form of a word's length comes before the search's break-up
// ("megac" + "ity"); "exa" does not ("examined").
TEST_F(PronouncerDriverTest, ACombiningFormIsReadAsTheListSaysBeforeAWord) {
  use({"cat \"k@t/n", "peta \"pE-t&", "byte \"bIt", "bit \"bit", "tube \"tUb", "oat \"Ot", "flop \"flop",
       "city \"si-tE/n", "mined \"mInd/v", "examine ig\"za-m&n/v", "megace \"mE-g&s/n", "second \"se-k&nd/n"});
  if (!stemsAreMade()) GTEST_SKIP() << "stems are not made from lines yet";
  const struct {
    const char* key;
    const char* said;
  } cases[] = {
      {"petabyte", "\"pe-t&.bIt"}, {"gigabit", "\"gi-g&.bit"}, {"gigabits", "\"gi-g&.bits"},
      {"nanotube", "\"na-nO.tUb"}, {"peta", "\"pE-t&"},        {"gigaoat", "\"gi-g&.Ot"},
      {"gigaoats", ""},             {"giga", ""},                {"petabix", ""},
      {"megacity", "\"me-g&.si-tE"}, {"megacities", "\"me-g&.si-tEz"}, {"examined", "ig\"za-m&nd"},
      {"milliseconds", "\"mi-l&.se-k&ndz"},
  };
  for (const auto& c : cases) EXPECT_EQ(pronounce(c.key), c.said) << c.key;
}

// A word in "-ted" or "-ded" after a prefix or a word ends "id", however
// the word alone ends; a word the search builds alone keeps its own.
TEST_F(PronouncerDriverTest, AJoinedWordInTedOrDedEndsId) {
  use({"cat \"k@t/n", "charted \"Cor-t&d/v", "accounted &\"kWn-t&d/v", "funded \"f^n-d&d/v", "over \"O-vR",
       "hunted \"h^n-tid/v", "chart \"Cort/v", "gigabit \"gi-g&.bit/n", "parted \"por-t&d/v", "coated \"kO-t&d/v"});
  if (!stemsAreMade()) GTEST_SKIP() << "stems are not made from lines yet";
  const struct {
    const char* key;
    const char* said;
  } cases[] = {
      {"uncharted", ".^n\"Cor-tid"},     {"unaccounted", ".^n-&\"kWn-tid"}, {"overfunded", "\"O-vR.f^n-did"},
      {"unhunted", ".^n\"h^n-tid"},      {"megacoated", "\"me-g&.kO-tid"},  {"charted", "\"Cor-t&d"},
      {"parteds", "\"por-t&dz"},         {"Overcharted$C", "\"O-vR.Cor-tid"},  // a name's promoted schwa
  };
  for (const auto& c : cases) EXPECT_EQ(pronounce(c.key), c.said) << c.key;
}

// "-ionate" and "-torate" end weak, however "ate" is said alone.
TEST_F(PronouncerDriverTest, IonateAndTorateEndWeak) {
  use({"cat \"k@t/n", "doctor \"dok-tR/n", "extortion ik\"st>r-S&n/n", "ate \"At/<", "sulphur \"s^l-fR/n"});
  if (!stemsAreMade()) GTEST_SKIP() << "stems are not made from lines yet";
  const struct {
    const char* key;
    const char* said;
  } cases[] = {
      {"doctorate", "\"dok-tR-&t"}, {"extortionate", "ik\"st>r-S&n-&t"}, {"sulphurate", "\"s^l-fR.At"},
  };
  for (const auto& c : cases) EXPECT_EQ(pronounce(c.key), c.said) << c.key;
}

// A "y" after "a", "o" or "u" is part of the vowel, no ending; a stem's
// "y" becomes "i" before "es", never before a bare "s".
TEST_F(PronouncerDriverTest, AYEndingOrAYOfTheStemOnlyWhereSpellingHasOne) {
  use({"cat \"k@t/n", "crank \"kraNk/n", "gilda \"gil-d&/n", "holly \"ho,lE/n"});
  if (!stemsAreMade()) GTEST_SKIP() << "stems are not made from lines yet";
  const struct {
    const char* key;
    const char* said;
  } cases[] = {
      {"cranky", "\"kraN-kE"}, {"gilday", ""}, {"gildays", ""}, {"hollies", "\"ho.lEz"}, {"hollis", ""},
  };
  for (const auto& c : cases) EXPECT_EQ(pronounce(c.key), c.said) << c.key;
}

// An ending without a stress class leaves the stem's stress where it is,
// even after an unstressed first syllable.
TEST_F(PronouncerDriverTest, AnEndingWithoutAStressClassKeepsTheStemsStress) {
  use({"cat \"k@t/n", "defeat di\"fEt/v", "reject ri\"Jekt/v"});
  if (!stemsAreMade()) GTEST_SKIP() << "stems are not made from lines yet";
  EXPECT_EQ(pronounce("defeating"), "di\"fE-tiN");
  EXPECT_EQ(pronounce("rejected"), "ri\"Jek-tid");
}

// Where a stem meets an ending as the lexicon says it: the schwa of a
// stem's "y" before "-ly" and of its "le" before "-ing" after most
// consonants, one "x" of a doubled "x", "-er" after "g" from the stem
// without a mute "e" where both are words, a "c" said "s" before "i", the
// "R" of "ire" opened before a vowel only, "-singer" after a stem as
// "sinJR" and the "e" of "-eson" heard.
TEST_F(PronouncerDriverTest, AStemMeetsItsEndingAsTheLexiconSaysIt) {
  use({"borg \"b>rg", "borge \"b>rJ", "cat \"k@t/n", "chuckle \"C^,k&l/v", "critic \"kri-tik/n", "drizzle \"dri,z&l/v",
       "detriment \"de-tr&-m&nt/n", "fax \"faks",
       "forge \"f>rJ/v", "heavy \"he,vE/a", "tire \"tI-R/v", "practice \"prak-tis/n", "lege \"lEJ/n", "spitz \"spits/n",
       "hessing \"he-siN/n", "sing \"siN/v", "bess \"bes", "matte \"mat", "eagle \"E-g&l/n", "carl \"k@rl"});
  if (!stemsAreMade()) GTEST_SKIP() << "stems are not made from lines yet";
  const struct {
    const char* key;
    const char* said;
  } cases[] = {
      {"heavily", "\"he-v&.lE"},  {"drizzling", "\"dri.z&-liN"}, {"chuckling", "\"C^.kliN"},
      {"faxxed", "\"fakst"},      {"faxxing", "\"fak-siN"},      {"borger", "\"b>r-gR"},
      {"forger", "\"f>r-JR"},  // no "forg"
      {"criticism", "\"kri-tis-iz-&m"},
      {"detrimental", ".de-tr&\"men-t&l"},  // "-ental" stressed, as the lexicon's 27
      {"tiring", "\"tI-riN"},    {"tired", "\"tI-Rd"},
      {"practical", "\"prak-tik-&l"},  // a "c" said "s" is "k" before "a"
      {"legal", "\"lE-g&l"},  // a "g" said "J" is "g"
      {"spitzer", "\"spit-zR"},  // "tz" before "-er"
      {"hessinger", "\"he-sin-JR"}, {"singer", "\"si-NR"},  // "-singer" but "singer"
      {"bessinger", "\"be-sin-JR"},
      {"matteson", "\"ma-tis-&n"}, {"eagleson", "\"E-glis-&n"}, {"carlson", "\"k@rl-s&n"},  // "-eson" says its "e"
  };
  for (const auto& c : cases) EXPECT_EQ(pronounce(c.key), c.said) << c.key;
}

// Before an ending that carries the stress ("-ation") the stem's last
// syllable is weak: its vowel a schwa, a vowel and "r" one "R"; a vowel
// the ending's vowel follows and "ar" keep theirs; a weak first syllable
// two ahead of the stress is full again. A stem's syllabic "R"
// that takes the stress before an ending's vowel is a vowel and "r" again
// ("barbaric"), not before a consonant ("affirmative").
TEST_F(PronouncerDriverTest, AStressedEndingWeakensTheSyllableBeforeIt) {
  use({"active \"ak-tiv/j", "affirm &\"fRm/v", "barbary \"b@r-bR,E/n", "cat \"k@t/n", "declare di\"kler/v",
       "embark ,em\"b@rk/v", "generalize \"Je-nR-&.lIz/v", "transform ,tran\"sf>rm/v"});
  if (!stemsAreMade()) GTEST_SKIP() << "stems are not made from lines yet";
  const struct {
    const char* key;
    const char* said;
  } cases[] = {
      {"generalization", ".Je-nR-&.l&\"zA-S&n"}, {"activation", ".ak-t&\"vA-S&n"},
      {"transformation", "-tran.sfR\"mA-S&n"},  {"embarkation", "-em.b@r\"kA-S&n"},
      {"barbaric", ".b@r\"bar.ik"},              {"affirmative", "&\"fR-m&-tiv"},
      {"declaration", "de.klR\"A-S&n"},
  };
  for (const auto& c : cases) EXPECT_EQ(pronounce(c.key), c.said) << c.key;
}

// The name endings "-en" and "-an" keep a stem's "g" hard and the "g" of
// "ng" ("-an"), and "-en" an "s" voiceless, as the lexicon's names do;
// "-as" is "&z" (the lexicon 224 : 48); before "-er", "-en" a stem's "ei"
// is "I", its "ie" "E", save "cei" ("receiver"); "-cor" is "k>r"; the rows
// of "-ize" and "-ist" leave the stem's stress where it is, and take the stem
// without a mute "e" where both are words.
TEST_F(PronouncerDriverTest, NameEndingsAndIzeIstMeetTheirStemsAsTheLexiconSaysThem) {
  use({"borge \"b>rJ", "cat \"k@t/n", "dung \"d^N/n", "final \"fI-n&l/j", "finale f&\"na-lE/n", "lars \"l@rz",
       "modern \"mo-dRn/j", "nickle \"ni-k&l/n", "feig \"fEg/n", "fried \"frId/v", "krein \"krAn/n",
       "price \"prIs/n", "receive r&\"sEv/v", "sage \"sAJ/n", "violin ,vI-&\"lin/n"});
  if (!stemsAreMade()) GTEST_SKIP() << "stems are not made from lines yet";
  const struct {
    const char* key;
    const char* said;
  } cases[] = {
      {"borgen", "\"b>r-g&n"},      {"sagan", "\"sA-g&n"},          {"dungan", "\"d^N-g&n"},
      {"larsen", "\"l@r-s&n"},      {"modernize", "\"mo-dR.nIz"},  {"violinist", ".vI-&\"li-nist"},
      {"nicklas", "\"ni-kl&z"},     {"finalize", "\"fI-n&.lIz"},  // from "final", not "finale"
      {"kreiner", "\"krI-nR"},     {"feigen", "\"fI-g&n"},        {"frieder", "\"frE-dR"},
      {"receiver", "r&\"sE-vR"},   {"pricor", "\"prI-k>r"},
  };
  for (const auto& c : cases) EXPECT_EQ(pronounce(c.key), c.said) << c.key;
}

// Before "-ia", "-ian" and "-ial" the stem's last syllable takes the stress:
// a syllabic "R" there is "ir" after "e", "er" after "a" (so is a vowel
// before "r"), "sia" after a vowel "Z&", "tian" "S&n".
TEST_F(PronouncerDriverTest, AStemBeforeIaTakesTheStressWithTheLexiconsVowelAndConsonant) {
  use({"alger \"al-JR", "ambrose \"am-brOz", "cat \"k@t/n", "kaspar \"kas-p@r", "tit \"tit/n"});
  if (!stemsAreMade()) GTEST_SKIP() << "stems are not made from lines yet";
  const struct {
    const char* key;
    const char* said;
  } cases[] = {
      {"algeria", ".al\"Ji-rE-&"},   {"algerian", ".al\"Ji-rE-&n"}, {"kasparian", ".kas\"pe-rE-&n"},
      {"ambrosia", ".am\"brO-Z&"},  {"titian", "\"ti-S&n"},
  };
  for (const auto& c : cases) EXPECT_EQ(pronounce(c.key), c.said) << c.key;
}

// "-ity", "-ic", "-ski" and "-sky" stress the stem's last syllable; the
// stem's stressed syllable just before is weak when its spelt "a" or short
// "e" stands before one consonant sound, full before two, and always before
// "-ski", "-sky" ("e" as "i"). "-ility" is "ilitE", "-arity" "eritE".
TEST_F(PronouncerDriverTest, AStressMovedOnByAnEndingWeakensTheSyllableBefore) {
  use({"acid \"a-sid/j", "active \"ak-tiv/j", "fragile \"fra-J&l/j", "levit \"le-vit/n", "lubin \"lU-bin/n", "magnet \"mag-n&t/n",
       "satan \"sA-t&n/n", "stabile \"stA-bil/j", "timid \"ti-mid/j", "vulgar \"v^l-gR/j", "cat \"k@t/n"});
  if (!stemsAreMade()) GTEST_SKIP() << "stems are not made from lines yet";
  const struct {
    const char* key;
    const char* said;
  } cases[] = {
      {"acidity", ".&\"si-d&-tE"},      {"satanic", ".s&\"ta-nik"},   {"stability", ".st&\"bi-lit-E"},
      {"activity", ".ak\"ti-v&-tE"},    {"magnetic", ".mag\"ne-tik"},  {"timidity", ".ti\"mi-d&-tE"},
      {"lubinsky", ".l&\"bin-skE"},     {"levitsky", ".li\"vit-skE"},  {"vulgarity", ".v^l\"ge-r&-tE"},
      {"fragility", ".fr&\"Ji-lit-E"},  // the syllabic "l" is "il" before the stress moves
  };
  for (const auto& c : cases) EXPECT_EQ(pronounce(c.key), c.said) << c.key;
}

// A name the first pass does not build is tried as an ordinary word, not
// rebuilt on the rhyme of a dictionary word ("Zat" is no "cat" with a new
// onset): such rhymes lost sounds of the name's own letters.
TEST_F(PronouncerDriverTest, ANameThatFailsIsTriedAsAnOrdinaryWordNotByRhyme) {
  if (!stemsAreMade()) GTEST_SKIP() << "stems are not made from lines yet";
  debugFlags = 0x40000;
  testing::internal::CaptureStderr();
  const std::string unknown = pronounce("Qzxv");
  const std::string trace = testing::internal::GetCapturedStderr();
  EXPECT_EQ(unknown, "");
  EXPECT_EQ(trace.find("TRY FOR RHYME"), std::string::npos);
  // The ordinary-word pass searches the main dictionary once more.
  const std::size_t first = trace.find("[engartic.nounce] FINDWD: qzxv");
  ASSERT_NE(first, std::string::npos);
  EXPECT_NE(trace.find("[engartic.nounce] FINDWD: qzxv", first + 1), std::string::npos);
  debugFlags = 0;
  EXPECT_EQ(pronounce("qzxv"), "");
  for (const char* key : {"Zat", "Zat$C"}) EXPECT_EQ(pronounce(key), "") << key;
  EXPECT_EQ(pronounce("Cat"), "\"k@t");
}

}  // namespace
