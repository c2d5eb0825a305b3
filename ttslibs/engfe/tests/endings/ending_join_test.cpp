// Joining an ending to a stem pronunciation: the allomorphs of plurals and
// past tenses, the short-root and duplicate penalties, the refusals, and the
// part the ending opens.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "morphology/pronouncer_fixture.h"

namespace {

// Goes into the ending's own flag word, not into the candidate flags. The cases set it for endings
// such as "ed", "tic", "le" and "cation".
constexpr uint32_t joinListed = 0x800;
// Set in debugFlags, it makes the join write its steps, penalties and refusals to stderr, which
// the tests capture and search.
constexpr uint32_t traceBit = 0x40000;

// A stem, the ending that follows it and what the join gives.
struct aJoinCase {
  const char* word;
  const char* stem;
  // Letters count from 1, so the "s" of "cats" is letter 4.
  int endingStart;
  const char* spelling;
  const char* pronunciation;
  uint32_t flags;           // the ending's flag word
  // State of the stem before the join, such as 0x400 for a dropped mute "e".
  uint32_t candidateFlags;
  // Null where a test reads the trace instead of the text.
  const char* joined;
};

// Sets up a stem by hand and then joins one ending to it. Calling ending() without a row depends
// on the ending number given to prepare(), while join() brings its own row and needs the number
// only as currentEnding. Both act on the state prepare() left, so each join needs a fresh
// prepare().
class EndingJoinTest : public aPronouncerFixture {
 protected:
  // The stem's pronunciation as one open part; the ending starts at letter
  // `endingStart` of the word.
  void prepare(const std::string& spelled, const std::string& stem, int endingStart, uint16_t ending,
               bool capitalised = false, uint32_t candidateFlags = 0) {
    setWord(spelled, -1, capitalised);
    aPronunciationCandidate& c = *pronouncer.pronunciationPointer;
    c.clear();
    // strncpy adds no terminator when the stem fills all candidateTextSize - 1 bytes, as the one
    // in AFullTextRefusesTheEndingInsteadOfOverflowing does. The last byte must therefore be zero
    // already.
    std::strncpy(c.text, stem.c_str(), pronouncer::candidateTextSize - 1);
    // The length is stored beside the text and has to be set with it, since the tests later check
    // that the two still agree.
    c.length = static_cast<int>(stem.size());
    // The stem becomes part 1. A join that succeeds opens a second part for the ending, and a
    // refused one must leave the count at 1.
    pronouncer.scnstit({{'n', 1}, {'w', 1}, {'p', 0}, {'c', 'W'}});
    pronouncer.word.currentEnding = ending;
    pronouncer.word.currentEndingStart = endingStart;
    // Letter positions start at 1 but text positions at 0, which is why this start is 1 and
    // partTextStart below is 0.
    pronouncer.word.partLetterStart = 1;
    pronouncer.word.candidateFlags = candidateFlags;
    pronouncer.attempt.partTextStart = 0;
  }
  bool join(std::string_view spelling, std::string_view pronunciation, uint32_t flags) {
    row = anEnding{spelling, "", pronunciation, "", flags, 0};
    return pronouncer.ending(row);
  }
  // Joins a case's own row under the number 99, in a word that is not capitalised. It does not
  // compare the result with joined; that is left to the caller.
  bool run(const aJoinCase& c) {
    prepare(c.word, c.stem, c.endingStart, 99, false, c.candidateFlags);
    return join(c.spelling, c.pronunciation, c.flags);
  }
  std::string text() const { return pronouncer.pronunciationPointer->text; }
  int32_t penalties() const { return pronouncer.word.penaltyTotal; }
  // parts is itself the index of the last part because the stem is part 1. After a successful join
  // this is the ending's part, after a refusal still the stem's.
  const aCandidatePart& lastPart() const {
    const aPronunciationCandidate& c = *pronouncer.pronunciationPointer;
    return c.part[static_cast<size_t>(c.parts)];
  }
  // Held by the fixture, so the row is still there after join() returns. Its spelling and
  // pronunciation come in as views of the caller's strings.
  anEnding row;
};

// The last phoneme of the stem picks the form, whichever way the plural is spelled: after "z",
// ending 1 ("s") and ending 559 ("es") both add "iz". The row is looked up by its number here, so
// the numbers matter.
TEST_F(EndingJoinTest, APluralTakesTheFormTheStemCalls) {
  struct aCase {
    const char* word;
    const char* stem;
    int endingStart;
    uint16_t ending;
    const char* joined;
  } const cases[] = {
      {"cats", "k@t", 4, 1, "k@ts"},          // voiceless: "s"
      {"quizs", "kwiz", 5, 1, "kwiziz"},      // sibilant: "iz"
      {"bees", "bE", 4, 1, "bEz"},            // vowel: "z"
      {"dogs", "d>g", 4, 1, "d>gz"},          // voiced consonant: "z"
      {"buzzes", "b^z", 5, 559, "b^ziz"},     // "es" after "z"
  };
  for (const aCase& c : cases) {
    prepare(c.word, c.stem, c.endingStart, c.ending);
    ASSERT_TRUE(pronouncer.ending()) << c.word;
    EXPECT_EQ(text(), c.joined) << c.word;
    EXPECT_EQ(pronouncer.pronunciationPointer->length, static_cast<int>(std::strlen(c.joined)));
    // A preferred ending.
    EXPECT_EQ(penalties(), -4) << c.word;
    EXPECT_EQ(pronouncer.join.lastAppliedEnding, c.ending);
  }
}

TEST_F(EndingJoinTest, APluralOpensTheEndingsPart) {
  prepare("cats", "k@t", 4, 1);
  ASSERT_TRUE(pronouncer.ending());
  const aPronunciationCandidate& c = *pronouncer.pronunciationPointer;
  ASSERT_EQ(c.parts, 2);
  EXPECT_EQ(lastPart().w, 4);
  EXPECT_EQ(lastPart().p, 3);
  EXPECT_EQ(lastPart().t, 5);
  EXPECT_EQ(lastPart().e, 1);
  EXPECT_EQ(lastPart().c, 'n');
  EXPECT_EQ(lastPart().T & 0x40, 0x40u);
  EXPECT_STREQ(pronouncer.word.letters, "cats");
}

// The row says plain "d" for "ed", and the stem's last phoneme changes it: after "t" or "d" it
// becomes "id", after voiceless "k" or "s" it becomes "t", and after "g" it stays "d".
TEST_F(EndingJoinTest, APastTenseTakesTheFormTheStemCalls) {
  struct aCase {
    const char* word;
    const char* stem;
    int endingStart;
    const char* joined;
  } const cases[] = {
      {"landed", "l@nd", 5, "l@ndid"},
      {"rusted", "r^st", 5, "r^stid"},
      {"backed", "b@k", 5, "b@kt"},
      {"kissed", "kis", 5, "kist"},
      {"begged", "beg", 5, "begd"},
  };
  for (const aCase& c : cases) {
    prepare(c.word, c.stem, c.endingStart, 423);
    ASSERT_TRUE(join("ed", "d", joinListed)) << c.word;
    EXPECT_EQ(text(), c.joined) << c.word;
  }
}

// Length means the letters before the ending, endingStart - 1, not the phonemes. "cubic" and
// "cubeic" share the stem text "kyUb", but the first has three letters before "ic" and costs 10,
// while the second has four and costs nothing.
TEST_F(EndingJoinTest, AShortRootCostsByItsLengthAndTheEnding) {
  struct aCase {
    aJoinCase join;
    int32_t penalty;
  } const cases[] = {
      {{"cubic", "kyUb", 4, "ic", "?ik", 0, 0, nullptr}, 10},          // a three-letter root before "ic"
      {{"abness", "@b", 3, "ness", "?n&s", 0, 0, nullptr}, 50},         // two letters, off the short list
      {{"abcness", "@bk", 4, "ness", "?n&s", 0, 0, nullptr}, 30},       // three letters
      {{"abness", "@b", 3, "ness", "?n&s", 0, 0x400, nullptr}, 5},      // with a dropped mute "e"
      {{"cuber", "kyUb", 4, "er", "?R", 0, 0, nullptr}, 0},             // "er" is free
      {{"cubeic", "kyUb", 5, "ic", "?ik", 0, 0, nullptr}, 0},           // a four-letter root
      {{"abness", "@b", 3, "ness", "n&s", 0, 0, nullptr}, 0},           // an ending without a class
  };
  for (const aCase& k : cases) {
    const aJoinCase& c = k.join;
    debugFlags = traceBit;
    testing::internal::CaptureStderr();
    run(c);  // the penalty comes before the stress step, which may still refuse
    const std::string trace = testing::internal::GetCapturedStderr();
    debugFlags = 0;
    const std::string line = "[engartic.ending] Penalty " + std::to_string(k.penalty) + ":  word too TTS_short for this ending";
    // A penalty of 0 in the table means that the line must be absent, not that it reports 0.
    EXPECT_EQ(trace.find(":  word too TTS_short for this ending") != std::string::npos, k.penalty != 0) << c.word;
    if (k.penalty != 0) {
      EXPECT_NE(trace.find(line), std::string::npos) << c.word << " + " << c.spelling << "\n" << trace;
    }
  }
}

// The stem "t@ksi" ends in the "i" that "ist" begins with, so the text gets one "i" and the
// candidate pays for it. A capitalised word pays 22 instead of 30.
TEST_F(EndingJoinTest, APhonemeSaidOnBothSidesCostsAndIsSaidOnce) {
  for (const bool name : {false, true}) {
    prepare("taxiist", "t@ksi", 6, 99, name);
    debugFlags = traceBit;
    testing::internal::CaptureStderr();
    ASSERT_TRUE(join("ist", "ist", 0));
    const std::string trace = testing::internal::GetCapturedStderr();
    debugFlags = 0;
    EXPECT_EQ(text(), "t@ksist");
    EXPECT_NE(trace.find(name ? "[engartic.ending3] Penalty 22:  Phon duplicated in root & ending"
                              : "[engartic.ending3] Penalty 30:  Phon duplicated in root & ending"),
              std::string::npos);
  }
}

// Ending number 0 is refused even though a usable row is passed with it. The other rows fail on
// the stem: a "y" flagged as changed before "ing", "tic" after the consonant "s", and "id" after a
// stem that does not end in "O".
TEST_F(EndingJoinTest, RefusalsLeaveTheirTraceAndTheWord) {
  struct aCase {
    const char* word;
    const char* stem;
    int endingStart;
    uint16_t ending;
    const char* spelling;
    const char* pronunciation;
    uint32_t flags;
    uint32_t candidateFlags;
    const char* trace;  // null: none expected
  } const cases[] = {
      {"cats", "k@t", 4, 0, "s", "s", joinListed, 0, nullptr},
      {"dying", "dI", 3, 908, "ing", "iN", 0, 0x600000, "[engartic.ending] ENDNG: no deleted Y + ING"},
      {"mastic", "m@s", 4, 393, "tic", "tik", joinListed, 0, "[engartic.ending] endng: 'tic/s/z' must follow vowel"},
      {"lucid", "lUs", 4, 99, "id", "id", joinListed, 0, "[engartic.ending] endng: 'id, idal, etc.' not after O"},
  };
  for (const aCase& c : cases) {
    prepare(c.word, c.stem, c.endingStart, c.ending, false, c.candidateFlags);
    debugFlags = traceBit;
    testing::internal::CaptureStderr();
    EXPECT_FALSE(join(c.spelling, c.pronunciation, c.flags)) << c.word;
    const std::string trace = testing::internal::GetCapturedStderr();
    debugFlags = 0;
    if (c.trace != nullptr) {
      EXPECT_NE(trace.find(c.trace), std::string::npos) << c.word << "\n" << trace;
    }
    // A refusal has to leave the letters and the stem's single part as prepare() set them. The
    // pronunciation text is not compared here.
    EXPECT_STREQ(pronouncer.word.letters, c.word);
    EXPECT_EQ(pronouncer.pronunciationPointer->parts, 1) << c.word;
  }
}

// The line "20" marks a later step of ending(). Its absence, with the text still "k@t", shows that
// number 0 turns back before anything is joined.
TEST_F(EndingJoinTest, EndingZeroRefusesAtOnce) {
  prepare("cats", "k@t", 4, 0);
  debugFlags = traceBit;
  testing::internal::CaptureStderr();
  EXPECT_FALSE(pronouncer.ending());
  const std::string trace = testing::internal::GetCapturedStderr();
  EXPECT_EQ(text(), "k@t");
  EXPECT_EQ(trace.find("[engartic.ending] 20"), std::string::npos);
}

// These are the accepted sides of two refusals above. "J&n" ends in a consonant, but after the
// letters "gene" the join supplies the "e" and puts the stress before the "n", giving J&"netik.
// The "O" of "@lk&lO" permits "id" and is itself dropped, giving "@lk&lid".
TEST_F(EndingJoinTest, TicAfterEnetiAndIdAfterO) {
  prepare("genetic", "J&n", 5, 393);
  ASSERT_TRUE(join("tic", "tik", joinListed));
  EXPECT_EQ(text(), "J&\"netik");

  prepare("alkaloid", "@lk&lO", 7, 99);
  ASSERT_TRUE(join("id", "id", joinListed));
  EXPECT_EQ(text(), "@lk&lid");
  EXPECT_EQ(lastPart().c, 'R');
}

TEST_F(EndingJoinTest, AFullTextRefusesTheEndingInsteadOfOverflowing) {
  // 61 times "b" plus "&z" makes 63 characters, which already fill the text. After "z" the plural
  // needs two more, "iz", so there is no room for it.
  const std::string stem = std::string(61, 'b') + "&z";
  prepare("quizs", stem, 5, 1);
  EXPECT_FALSE(pronouncer.ending());
  EXPECT_LE(pronouncer.pronunciationPointer->length, pronouncer::candidateTextSize - 1);
  // A half-written ending would show here as a stored length that no longer matches the
  // terminator.
  EXPECT_EQ(std::strlen(pronouncer.pronunciationPointer->text),
            static_cast<size_t>(pronouncer.pronunciationPointer->length));
}

// The 0x400 flag says that the stem lost a mute "e", as "hope" does before "ing". The "e" is kept
// in the ending's part, while the word's letters must read "hoping" again once the join is done.
TEST_F(EndingJoinTest, AMuteEShowsForTheStemAndIsRestored) {
  prepare("hoping", "hOp", 4, 908, false, 0x400);
  ASSERT_TRUE(join("ing", "iN", 0));
  EXPECT_EQ(text(), "hOpiN");
  EXPECT_STREQ(pronouncer.word.letters, "hoping");
  EXPECT_EQ(lastPart().m, 'e');
}

TEST_F(EndingJoinTest, LoadEndingReadsTheClassCharacter) {
  struct aCase {
    const char* pronunciation;
    int endingClass;
  } const cases[] = {{"_ik", 1}, {":ik", 2}, {"?ik", 3}, {"*ik", 4}, {"ik", 0}, {"", 0}};
  // The rows without a class character come last, after "*ik" has set class 4, so a class left
  // over from an earlier load would fail them.
  for (const aCase& c : cases) {
    pronouncer.loadEnding(c.pronunciation, true);
    EXPECT_EQ(pronouncer.join.endingClass, c.endingClass) << c.pronunciation;
  }
  const char text[] = "ab\"cd.e";
  // The result is an index into the whole text, and the end bound is excluded. The "." stands at
  // 5, so a search from 3 finds it with the bound 7 but gives -1 with the bound 5.
  EXPECT_EQ(pronouncer.findClassCharacter("\".", text, 0, 7), 2);
  EXPECT_EQ(pronouncer.findClassCharacter("\".", text, 3, 7), 5);
  EXPECT_EQ(pronouncer.findClassCharacter("\".", text, 3, 5), -1);
}

// The 8 stands alone in the total: "ist" has no class character, so the short-root cost does not
// apply, and "b" and "i" are no repeated phoneme. A preferred ending moves the total the other
// way, by -4.
TEST_F(EndingJoinTest, OtherEndingsPreferredCostsEight) {
  prepare("cubist", "kyUb", 5, 99);
  ASSERT_TRUE(join("ist", "ist", 0x100));
  EXPECT_EQ(penalties(), 8);
  EXPECT_EQ(text(), "kyUbist");
}

// The joins change the stem, the ending or both. In "actual" the "t" and the "y" merge into "C",
// so "@kt" and "y&l" give "@kC&l". In "catique" the ending brings the primary stress: the stem's
// own mark is lowered to "." and the new one goes before the "t" that opens the last syllable,
// giving .k@"tEk.
TEST_F(EndingJoinTest, JoinRulesFitStemAndEnding) {
  const aJoinCase cases[] = {
      {"codfy", "kOd", 4, "fy", "fI", joinListed, 0, "kOd&fI"},              // "&" after a consonant
      {"basically", "bAsik", 6, "ally", "&lE", joinListed, 0, "bAsiklE"},   // "ik" + "lE"
      {"furers", "fR", 3, "ers", "Rz", joinListed, 0, "fRRz"},               // "R" + "R": two syllables
      {"bingham", "biN", 5, "ham", "&m", joinListed, 0, "biNham"},           // unstressed: "ham"
      {"table", "tAb", 4, "le", "l", joinListed, 0, "tAb&l"},                // "le" after "b"
      {"settle", "set", 5, "le", "l", joinListed, 0, "set~l"},               // "le" after "t"
      {"kowski", "kOw", 4, "ski", "skI", joinListed, 0, "kWskI"},            // "Ow" + "ski"
      {"formative", "f>rm", 5, "ative", "&tiv", joinListed, 0, "f>r.mAtiv"}, // ".A" for "&"
      {"strathan", "str@t", 6, "han", "&n", joinListed, 0, "str@T&n"},       // "t" + "han"
      {"actual", "@kt", 4, "ual", "y&l", 0, 0, "@kC&l"},                     // "y&" palatalises
      {"catique", "\"k@t", 4, "ique", "\"Ek", 0, 0, ".k@\"tEk"},             // a stressed ending
      {"tickling", "tik&l", 6, "ing", "iN", 0, 0x400, "tikliN"},           // a syllabic "l"
      {"prismatic", "priz&m", 6, "atic", "@tik", 0, 0, "prizm@tik"},      // a syllabic "m"
  };
  for (const aJoinCase& c : cases) {
    ASSERT_TRUE(run(c)) << c.word;
    EXPECT_EQ(text(), c.joined) << c.word;
    // A stressed ending leaves the stem's syllables unstressable.
    if (c.pronunciation[0] == '"') {
      // Comparing with the whole mask requires both 0x20000 and 0x100; a test for nonzero would
      // pass with either one.
      EXPECT_EQ(pronouncer.word.candidateFlags & 0x20100, 0x20100u);
    }
  }
}

// The next phoneme alone does not decide. "wik" and "w&rT" both begin with "w", yet the first
// turns the stem's "z" into "s" and the second keeps it.
TEST_F(EndingJoinTest, ANameKeepsOrUnvoicesTheZOfAnS) {
  const aJoinCase cases[] = {
      {"roson", "rOz", 4, "on", "&n", 0, 0, "rOs&n"},
      {"roswick", "rOz", 4, "wick", "wik", 0, 0, "rOswik"},
      {"rosbrook", "rOz", 4, "brook", "br^k", 0, 0, "rOzbr^k"},
      {"rosworth", "rOz", 4, "worth", "w&rT", 0, 0, "rOzw&rT"},
  };
  for (const aJoinCase& c : cases) {
    // run() would prepare an uncapitalised word, so the name cases call prepare() and join()
    // themselves.
    prepare(c.word, c.stem, c.endingStart, 99, true);
    ASSERT_TRUE(join(c.spelling, c.pronunciation, c.flags)) << c.word;
    EXPECT_EQ(text(), c.joined) << c.word;
  }
}

// A stem's unstressed final "E" is "i" before "-son", marked or not.
TEST_F(EndingJoinTest, AnUnstressedFinalEIsIBeforeSon) {
  // The mark of the stem's last syllable decides. After "," or "-" the "E" becomes "i", but the
  // primary stress before the "f" in the third row keeps it.
  const aJoinCase cases[] = {
      {"edison", "\"e,dE", 4, "son", "s&n", 0x800, 0, "\"e,dis&n"},
      {"kellison", "\"ke-lE", 6, "son", "s&n", 0x800, 0, "\"ke-lis&n"},
      {"mcafeeson", "m&k\"a-f\"E", 8, "son", "s&n", 0x800, 0, "m&k\"a-f\"Es&n"},
  };
  for (const aJoinCase& c : cases) {
    ASSERT_TRUE(run(c)) << c.word;
    EXPECT_EQ(text(), c.joined) << c.word;
  }
}

// Taking in the syllable moves the ending's start back from letter 6 to letter 4 and the stem's
// bound from 5 to 3, so "creative" splits before "ative" instead of "ive". The "." of "kri.At"
// goes with its syllable, whereas the stress mark in vi"zit stays because the "z" after it stays.
TEST_F(EndingJoinTest, AnAlternativeEndingTakesInTheStemsLastSyllable) {
  struct aCase {
    const char* stem;
    bool absorbed;
    const char* left;
  } const cases[] = {
      {"kri.At", true, "kri"},     // "At" in a weak syllable
      {"vi\"zit", true, "vi\"z"},  // "it" in a stressed one
      {"kriAt", false, "kriAt"},   // "At" unmarked
      {"vizit", false, "vizit"},   // "it" unstressed
  };
  for (const aCase& c : cases) {
    prepare("creative", c.stem, 6, 819);
    pronouncer.join.alternativeEnding = 827;
    pronouncer.join.stemEndBound = 5;
    // absorbAtSyllable() is called directly here, without ending(), so the test fills the syllable
    // table from the stem first.
    ScanSyllables(c.stem, 0, static_cast<int>(std::strlen(c.stem)), pronouncer.syllables);
    EXPECT_EQ(pronouncer.absorbAtSyllable(), c.absorbed) << c.stem;
    EXPECT_EQ(text(), c.left);
    EXPECT_EQ(pronouncer.word.currentEndingStart, c.absorbed ? 4 : 6);
    EXPECT_EQ(pronouncer.join.stemEndBound, c.absorbed ? 3 : 5);
  }
  // The alternative must be spelled two letters longer.
  prepare("creative", "kri.At", 6, 819);
  // Ending 1 is the plural "s", shorter than the three letters "ive" it would have to replace.
  pronouncer.join.alternativeEnding = 1;
  ScanSyllables("kri.At", 0, 6, pronouncer.syllables);
  EXPECT_FALSE(pronouncer.absorbAtSyllable());
}

// The "y" at letter 8 is given up for "atory", which starts at letter 4, after "lav". The number
// becomes 2524, not the alternative 2523 set before the call, and replacements counts the one
// exchange.
TEST_F(EndingJoinTest, YAfterAtorBecomesAtory) {
  prepare("lavatory", "l@v&t&r", 8, 2332);
  pronouncer.join.alternativeEnding = 2523;
  pronouncer.ending();  // the stress step decides the result
  EXPECT_EQ(pronouncer.word.currentEnding, 2524);
  EXPECT_EQ(pronouncer.word.currentEndingStart, 4);
  EXPECT_EQ(pronouncer.join.replacements, 1);
  EXPECT_STREQ(pronouncer.word.letters, "lavatory");
}

TEST_F(EndingJoinTest, TracesMarkTheEntryStepTwentyAndEveryExit) {
  prepare("cats", "k@t", 4, 1);
  debugFlags = traceBit;
  testing::internal::CaptureStderr();
  ASSERT_TRUE(pronouncer.ending());
  const std::string trace = testing::internal::GetCapturedStderr();
  const char* const lines[] = {"[engartic.ending] In ENDNG\n", "[engartic.ending] 20\n",
                               "[engartic.ending3] Penalty -4:  preferred ending ($ + )\n", "[engartic.ending3] EXIT ENDING\n",
                               "[engartic.ending] EXIT ENDING\n"};
  // Each search goes on from the last hit, so the order counts too: the penalty and the exit of
  // ending3 must come after step 20 and before the exit of ending().
  size_t at = 0;
  for (const char* line : lines) {
    const size_t found = trace.find(line, at);
    ASSERT_NE(found, std::string::npos) << line << "\n" << trace;
    at = found;
  }
}

// The "e" of "-ed" is a vowel letter but no vowel sound: a syllabic "l"
// keeps its schwa. Before "-ing" and "-er" it keeps it after most
// consonants ("drizzling"), not after "k", "p", "r", "h" ("sampler"), and
// before other endings heard from a vowel it goes ("tickly"); a stem's
// final "R" stays whole before either.
TEST_F(EndingJoinTest, ASilentVowelLetterLeavesTheStemsLastSyllable) {
  struct aCase {
    const char* word;
    const char* stem;
    const char* spelling;
    const char* pronunciation;
    uint32_t candidateFlags;
    const char* joined;
  } const cases[] = {
      {"entered", "entR", "ed", "d", 0, "entRd"},
      {"angled", "aNg&l", "ed", "d", 0x400, "aNg&ld"},
      {"entering", "entR", "ing", "iN", 0, "entRiN"},  // as the lexicon says it
      {"laborer", "lAbR", "er", "R", 0, "lAbRR"},       // two syllables, no "R" said twice
      {"drizzling", "driz&l", "ing", "iN", 0x400, "driz&liN"},
      {"candler", "kand&l", "er", "R", 0x400, "kand&lR"},
      {"sampler", "samp&l", "er", "R", 0x400, "samplR"},
      {"tickly", "tik&l", "y", "E", 0x400, "tiklE"},
  };
  for (const aCase& c : cases) {
    // Each word here ends in its ending's spelling, so the lengths give the 1-based start: for
    // "entered" it is 7 - 2 + 1 = 6.
    prepare(c.word, c.stem, std::strlen(c.word) - std::strlen(c.spelling) + 1, 99, false, c.candidateFlags);
    ASSERT_TRUE(join(c.spelling, c.pronunciation, joinListed)) << c.word;
    EXPECT_EQ(text(), c.joined) << c.word;
  }
}

TEST_F(EndingJoinTest, AnEndingBringsBackAHiddenConsonant) {
  prepare("signal", "sIn", 5, 99);
  pronouncer.ending(anEnding{"al", "", "_&l", "", 0, 0});  // the stress step decides the result
  // Before "al" the silent "g" of the spelling is heard: "sIn" becomes "sign", with "I" changed to
  // "i" and "g" put in before the "n". Just these four characters are compared, because the stress
  // step may still change the rest.
  EXPECT_EQ(text().substr(0, 4), "sign");
  EXPECT_EQ(pronouncer.join.stemEndBound, 3);
}

// The word is prepared without a capital, which is the reason the trace gives. After a consonant
// the same spelling and pronunciation do join, as "tAb" gives "tAb&l" above.
TEST_F(EndingJoinTest, LeAfterAVowelIsNoEndingOfCommonWords) {
  prepare("tole", "tO", 3, 674);
  debugFlags = traceBit;
  testing::internal::CaptureStderr();
  EXPECT_FALSE(join("le", "l", joinListed));
  const std::string trace = testing::internal::GetCapturedStderr();
  EXPECT_NE(trace.find("[engartic.ending3] QUITTING -- LE endng on non - name"), std::string::npos);
  EXPECT_EQ(pronouncer.pronunciationPointer->parts, 1);
}

// The stem ends in "d". This refusal is traced by ending3, so it comes later in the join than
// those traced by ending().
TEST_F(EndingJoinTest, CationAfterAConsonantIsRefused) {
  prepare("indcation", "ind", 4, 99);
  debugFlags = traceBit;
  testing::internal::CaptureStderr();
  EXPECT_FALSE(join("cation", "kAS&n", joinListed));
  const std::string trace = testing::internal::GetCapturedStderr();
  EXPECT_NE(trace.find("[engartic.ending3] endng:  'cation' not allowed after consonant"), std::string::npos);
}

TEST_F(EndingJoinTest, AChangedFinalYShowsForTheStem) {
  // "ier" after a deleted "y" loses its first phoneme and its class.
  prepare("happier", "h@pE", 5, 1967, false, 0x600000);
  ASSERT_TRUE(join("ier", "?E&r", 0));
  EXPECT_EQ(text(), "h@pE&r");
  EXPECT_EQ(lastPart().m, 'Y');
  EXPECT_STREQ(pronouncer.word.letters, "happier");

  // The flag 0x600000 used above is 0x200000 and 0x400000 together. With 0x200000 alone the part
  // records a small 'y' instead of 'Y'. Here the "i" is the stem's last letter, whereas in
  // "happier" it is the first letter of the ending.
  prepare("happiness", "h@pE", 6, 99, false, 0x200000);
  ASSERT_TRUE(join("ness", "n&s", 0));
  EXPECT_EQ(text(), "h@pEn&s");
  EXPECT_EQ(lastPart().m, 'y');
  EXPECT_STREQ(pronouncer.word.letters, "happiness");
}

// The ending is given at letter 4 both times. Flag 0x40000 moves the start of its part on by one
// letter and 0x80000 by two.
TEST_F(EndingJoinTest, AnOverlappingEndingStartsItsPartLater) {
  prepare("cubist", "kyUb", 4, 99);
  ASSERT_TRUE(join("ist", "ist", 0x40000));
  EXPECT_EQ(lastPart().w, 5);
  // Prepared again because the first join has already added "ist" to the text and opened a part.
  prepare("cubist", "kyUb", 4, 99);
  ASSERT_TRUE(join("ist", "ist", 0x80000));
  EXPECT_EQ(lastPart().w, 6);
}

// The class character gives the letter, "w" for "?" and "i" for "_", and flag 0x20 makes it upper
// case. Only then does a "W" among the root's tags matter: it turns the ending's "W" into "M",
// while a small "w" or an "I" stays as it is.
TEST_F(EndingJoinTest, AWholeWordRootTurnsAnUpperWeakEndingIntoItsOwnClass) {
  struct aCase {
    const char* rootTags;
    const char* pronunciation;
    uint32_t flags;
    char partClass;
  } const cases[] = {
      {"", "?ik", 0x20, 'W'},   // a weak ending, upper case
      {"W", "?ik", 0x20, 'M'},  // beside a whole word it trades "W" for "M"
      {"W", "?ik", 0, 'w'},     // no upper case, nothing to trade
      {"W", "_ik", 0x20, 'I'},  // only "W" and "M" trade
  };
  for (const aCase& c : cases) {
    prepare("bolic", "bOl", 4, 99);
    pronouncer.word.rootTags = c.rootTags;
    ASSERT_TRUE(join("ic", c.pronunciation, c.flags)) << c.rootTags << c.pronunciation;
    EXPECT_EQ(lastPart().c, c.partClass) << c.rootTags << c.pronunciation << c.flags;
  }
}

}  // namespace
