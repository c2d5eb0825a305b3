// The pronunciation step: keys, the cascade of methods, the phonemes and
// syllables every word gets, and the checks on the sentence afterwards.

#include <gtest/gtest.h>

#include "engfe/text/englex_services.h"
#include "pronounce/pronunciation_fixture.h"

namespace {

const char* const theDictionary =
    "lead  \"led\n"
    "lead$v  \"lEd\n"
    "read$v  \"rEd\n"
    "Tomato  &\"mA-tO\n"
    "nasa  \"n@-s&\n"
    "the  D&\n"
    "apple  \"a-p&l\n"
    "pear  \"per\n"
    "two  \"tU\n"
    "cafe  k@\"fA\n"
    "rose  \"rOz\n"
    "ros\xe9  rO\"zA\n"
    "pose  \"pOz\n"
    "simon  \"sI-m&n\n";

class PronunciationCascadeTest : public aPronunciationFixture {
 protected:
  void SetUp() override { start(theSmithTable, theDictionary); }
};

TEST_F(PronunciationCascadeTest, KeysCarryTheNumberWordOrTheTagClass) {
  const struct {
    const char* text;
    aPartOfSpeechTag tag;
    uint8_t numword;
    const char* key;
  } cases[] = {
      {"lead", K_NN, 0, "lead$n"},   {"lead", K_VB, 0, "lead$v"},     {"lead", 0, 0, "lead"},
      {"two", K_CD, 2, "two$2"},     {"NASA$C", K_NN, 0, "NASA$C$n"}, {"x", K_ILLEGAL, 0, "x"},
      {"lead", K_UNSET, 0, "lead$."}, {"ten", 0, 10, "ten$10"},
  };
  for (const auto& c : cases) {
    newSentence();
    aCDSWord* w = word(c.text, c.tag);
    w->numword = c.numword;
    std::string key;
    engartic::PronunciationKey(*w, key);
    EXPECT_EQ(key, c.key) << c.text;
  }
}

TEST_F(PronunciationCascadeTest, TheAuxiliaryDictionaryComesFirst) {
  const struct {
    const char* text;
    aPartOfSpeechTag tag;
    uint32_t type;
    anArticulationMethod method;
    const char* pronunciation;
  } cases[] = {
      {"lead", K_VB, 0, FromTheAuxiliaryDictionary, "\"lEd"},
      {"lead", K_NN, 0, FromTheAuxiliaryDictionary, "\"led"},
      {"lead", 0, 0, FromTheAuxiliaryDictionary, "\"led"},
      {"Lead", K_VB, 0, FromTheAuxiliaryDictionary, "\"lEd"},
      {"tomato", K_NN, 0, FromTheAuxiliaryDictionary, "&\"mA-tO"},  // the line said "Tomato"
      {"read", K_NN, 0, FromHomographProcessing, "\"rEd"},         // tagged line alone: no noun
      {"NASA$C", K_NN, LEX_MARKED_AS_PROPER_NOUN, FromTheAuxiliaryDictionary, "\"n@-s&"},
      {"Smith", K_NP, 0, FromTadrinsLetterToSoundRules, "sm\"iT"},
      {"Smith$C", K_NP, LEX_MARKED_AS_PROPER_NOUN, FromTadrinsLetterToSoundRules, "sm\"iT"},
      {"Smith$C", 0, LEX_MARKED_AS_PROPER_NOUN, FromTadrinsLetterToSoundRules, "sm\"iT"},
      {"smIth", K_NP, 0, FromTadrinsLetterToSoundRules, "sm\"iT"},  // a capital after a lowered first letter
      {"pst", K_NN, 0, FromTadrinsSpelling, "pE-*-es-*-tE"},
  };
  for (const auto& c : cases) {
    newSentence();
    const aResult result = cascade(word(c.text, c.tag, c.type));
    EXPECT_EQ(result.method, c.method) << c.text;
    EXPECT_EQ(result.pronunciation, c.pronunciation) << c.text;
  }
  // A number word's digit only finds untagged lines.
  newSentence();
  aCDSWord* two = word("two", K_CD);
  two->numword = 2;
  EXPECT_EQ(cascade(two).pronunciation, "\"tU");
}

// A letter with a mark is the letter without it, where no line holds the
// word as written: the dictionary's "cafe", the rules' "smith" (no rule
// knows a marked letter: "Sm\xeeth" was spelt, the pronouncer cut a word
// short at one).
TEST_F(PronunciationCascadeTest, MarkedLettersAreSaidAsTheLettersWithoutTheirMarks) {
  const struct {
    const char* text;
    aPartOfSpeechTag tag;
    anArticulationMethod method;
    const char* pronunciation;
  } cases[] = {
      {"caf\xe9", K_NN, FromTheAuxiliaryDictionary, "k@\"fA"},
      {"CAF\xc9", K_NN, FromTheAuxiliaryDictionary, "k@\"fA"},
      {"\xe0pple", K_NN, FromTheAuxiliaryDictionary, "\"a-p&l"},
      {"ros\xe9", K_NN, FromTheAuxiliaryDictionary, "rO\"zA"},  // as written first
      {"Sm\xeeth", K_NP, FromTadrinsLetterToSoundRules, "sm\"iT"},
      {"Smi\xfe", K_NP, FromTadrinsLetterToSoundRules, "sm\"iT"},  // one letter, two
      {"p\xdft", K_NN, FromTadrinsSpelling, "pE-*-es-*-es-*-tE"},
  };
  for (const auto& c : cases) {
    newSentence();
    const aResult result = cascade(word(c.text, c.tag));
    EXPECT_EQ(result.method, c.method) << c.text;
    EXPECT_EQ(result.pronunciation, c.pronunciation) << c.text;
  }
}

// Folded, a final e-acute went silent ("pose") and an acute on the last
// vowel lost the stress it marks ("simon"); a line for the word as
// written is kept as it is.
TEST_F(PronunciationCascadeTest, AMarkedLetterTheFoldLeftSilentOrUnstressedIsSaid) {
  const struct {
    const char* text;
    aPartOfSpeechTag tag;
    const char* phonemes;
    int stressed;  // the syllable with the primary stress
  } cases[] = {
      {"pos\xe9", K_NN, "pO|zA", 1},    // the dictionary's "pose", stressed after one vowel
      {"appl\xe9", K_NN, "a|p&1|A", 0},  // after two
      {"ros\xe9", K_NN, "rO|zA", 1},    // a line as written
      {"caf\xe9", K_NN, "k@|fA", 1},    // said already
      {"Sim\xf3n", K_NP, "sI|mOn", 1},  // the dictionary's "simon"
      {"Sim\xeds", K_NP, "si|mEs", 1},  // the rules' "simis"
      {"S\xedm", K_NP, "sim", 0},       // one vowel
      {"S\xedmis", K_NP, "", 0},        // not the last vowel
  };
  for (const auto& c : cases) {
    newSentence();
    aCDSWord* w = word(c.text, c.tag);
    pronunciation().pronounce(w);
    if (*c.phonemes == '\0') {
      // As the word without its mark.
      std::string plain = c.text;
      plain[1] = 'i';
      newSentence();
      aCDSWord* unmarked = word(plain.c_str(), c.tag);
      pronunciation().pronounce(unmarked);
      EXPECT_EQ(Phonemes(w), Phonemes(unmarked)) << c.text;
      continue;
    }
    EXPECT_EQ(Phonemes(w), c.phonemes) << c.text;
    int index = 0;
    for (const aCDSSyllable* s = w->first_syl; s != nullptr && s != w->acc_syl; s = s->next) ++index;
    EXPECT_EQ(index, c.stressed) << c.text;
  }
}

TEST_F(PronunciationCascadeTest, LongConsonantRunsAreSpelled) {
  const std::string nine(9, 's');
  newSentence();
  const aResult ruled = cascade(word((nine + "ith").c_str(), K_NN));
  EXPECT_EQ(ruled.method, FromTadrinsLetterToSoundRules);
  // The rules say each s; one consonant said twice in a row is said once.
  EXPECT_EQ(ruled.pronunciation, "s\"iT");
  newSentence();
  const aResult spelled = cascade(word(("s" + nine + "ith").c_str(), K_NN));
  EXPECT_EQ(spelled.method, FromTadrinsSpelling);
  std::string letters;
  for (int i = 0; i < 10; ++i) letters += "es-*-";
  EXPECT_EQ(spelled.pronunciation, letters + "-*-tE-*-");
}

TEST_F(PronunciationCascadeTest, LookUpJudgesSingleWords) {
  const struct {
    const char* text;
    uint32_t type;
    uint8_t fate;
    uint32_t tokflags;
    anArticulationMethod method;
  } cases[] = {
      {"lead", 0, 0, 0, FromTheAuxiliaryDictionary},
      {"Smith", 0, 0, 0, FromTadrinsLetterToSoundRules},
      {"pst", 0, 0, 0, FromTadrinsSpelling},
      {"lead", PUNCTUATION, 0, 0, NoArticulationMethod},
      {"lead", TRANSCRIPTION, 0, 0, NoArticulationMethod},
      {"lead", TONE, 0, 0, NoArticulationMethod},
      {"lead", 0, DELETED, 0, NoArticulationMethod},
      {"lead", 0, 0, MUCHOWHITE, NoArticulationMethod},
      {"", 0, 0, 0, NoArticulationMethod},
  };
  for (const auto& c : cases) {
    newSentence();
    aCDSWord* w = word(c.text, 0, c.type);
    w->fate = c.fate;
    w->tokflags = c.tokflags;
    EXPECT_EQ(pronunciation().lookUp(w, true), c.method) << c.text << c.type;
  }
  newSentence();
  aCDSWord* absent = word("x");
  absent->orthography = nullptr;
  EXPECT_EQ(pronunciation().lookUp(absent, false), NoArticulationMethod);
  // A word being assembled keeps its key as the letter text: "$n" is no
  // rule, so the word is spelled.
  newSentence();
  EXPECT_EQ(pronunciation().lookUp(word("smith", K_NN), true), FromTadrinsSpelling);
  newSentence();
  EXPECT_EQ(pronunciation().lookUp(word("smith", K_NN), false), FromTadrinsLetterToSoundRules);
}

TEST_F(PronunciationCascadeTest, SentenceAssemblyAsksTheCascadeWhetherAWordIsKnown) {
  const struct {
    const char* text;
    uint32_t type;
    bool known;
  } cases[] = {{"NASA", 0, true},   {"lead", 0, true}, {"IBM", 0, false},
               {"Smith", 0, false}, {"pst", 0, false}, {",", PUNCTUATION, false}};
  for (const auto& c : cases) {
    newSentence();
    aCDSWord* w = word(c.text, 0, c.type);
    EXPECT_EQ(DefaultEnglexServices().dictionaryKnows(frontEnd(), *w), c.known) << c.text;
  }
}

TEST_F(PronunciationCascadeTest, MethodNamesAndDescriptions) {
  EXPECT_STREQ(ArticulationMethodImage(FromTheTrie), "FromTheTrie");
  EXPECT_STREQ(ArticulationMethodDescription(FromTadrinsLetterToSoundRules), "Tadrin's letter-to-sound rules");
  EXPECT_STREQ(ArticulationMethodDescription(NoArticulationMethod), "??? NoArticulationMethod ???");
  EXPECT_STREQ(ArticulationMethodImage(static_cast<anArticulationMethod>(12)), "??? anArticulationMethod ???");
}

TEST_F(PronunciationCascadeTest, SmithGetsOneSyllableFromTheRules) {
  aCDSWord* smith = word("Smith", K_NP);
  pronunciation().pronounce(smith);
  EXPECT_EQ(Phonemes(smith), "smiT");
  ASSERT_EQ(smith->nsyl, 1);
  const aCDSSyllable* s = smith->first_syl;
  EXPECT_EQ(smith->acc_syl, s);
  EXPECT_EQ(s->ons_start->name, 's');
  EXPECT_EQ(s->ons_end->name, 'm');
  EXPECT_EQ(s->nucl_start->name, 'i');
  EXPECT_EQ(s->nucl_start->stress, 1);
  EXPECT_EQ(s->cod_start->name, 'T');
  EXPECT_EQ(s->cod_end->name, 'T');
  EXPECT_EQ(smith->last_phon, s->cod_end);
}

TEST_F(PronunciationCascadeTest, TheBeforeAVowelSaysE) {
  aCDSWord* the = word("the");
  word("apple");
  word("the");
  aCDSWord* pear = word("pear");
  pronunciation().pronounce(the);
  EXPECT_EQ(Phonemes(the), "DE");
  EXPECT_EQ(Phonemes(pear->rlast), "D&");
  EXPECT_EQ(Phonemes(the->rnext), "a|p&L");  // a coda l
  for (const aCDSWord* w = the; w != nullptr; w = w->rnext) {
    ASSERT_NE(w->last_phon, nullptr);
    EXPECT_EQ(w->last_phon->next, nullptr);
  }
  EXPECT_EQ(the->last_phon, the->first_phon->next);
}

TEST_F(PronunciationCascadeTest, TracesNameEachPronunciationAndItsSource) {
  frontEnd().debugFlags = 0xFFFFFFFE;
  aCDSWord* the = word("the");
  word("apple");
  aCDSWord* smith = word("Smith", K_NP);
  ::testing::internal::CaptureStderr();
  pronunciation().pronounce(the);
  const std::string trace = ::testing::internal::GetCapturedStderr();
  frontEnd().debugFlags = 0;
  EXPECT_EQ(Phonemes(the), "DE");
  EXPECT_EQ(Phonemes(smith), "smiT");
  for (const char* line : {
           "[engartic.pronounce] The pronunciation /D&/ for \"the\" came from the (merged) auxiliary dictionary.\n",
           "[engartic.pronounce] The pronunciation /\"a-p&L/ for \"apple\" came from the (merged) auxiliary "
           "dictionary.\n",
           "[engartic.pronounce] The pronunciation /sm\"iT/ for \"Smith\" came from Tadrin's letter-to-sound "
           "rules.\n",
           "[engartic.createPronunciation] The word \"smith\" has 1 vowel(s) and 4 consonant(s);\n",
       })
    EXPECT_NE(trace.find(line), std::string::npos) << line;
}

TEST_F(PronunciationCascadeTest, SkippedWordsTranscriptionsAndEmptyResults) {
  aCDSWord* first = word(",", 0, PUNCTUATION);
  aCDSWord* gone = word("lead");
  gone->fate = DELETED;
  aCDSWord* transcribed = word("b&\"gin", 0, TRANSCRIPTION);
  aCDSWord* silent = word("q");  // no rule, no letter name: nothing at all
  pronunciation().pronounce(first);
  EXPECT_EQ(first->first_phon, nullptr);
  EXPECT_EQ(gone->first_phon, nullptr);
  EXPECT_EQ(Phonemes(transcribed), "b&|gin");
  EXPECT_EQ(transcribed->first_phon->next->type & SYLLEND, 0u);  // StressFlag 0
  EXPECT_EQ(Phonemes(silent), "*");
  EXPECT_EQ(numbers(), std::vector<uint16_t>{37150});
  EXPECT_EQ(run->text(37150),
            "[engartic.pronounce] The word \"q\" unexpectedly resulted in an empty pronunciation.  The empty "
            "pronunciation has therefore been replaced by a silence phoneme.  Processing continues.");
}

TEST_F(PronunciationCascadeTest, ContextVariantsNeedTheInventorysFour) {
  aCDSWord* bell = word("\"bel", 0, TRANSCRIPTION);
  pronunciation().pronounce(bell);
  EXPECT_EQ(Phonemes(bell), "beL");
}

class ContextVariantTest : public aPronunciationFixture {};

TEST_F(ContextVariantTest, AnInventoryWithoutFourKeepsRAndL) {
  phonemeDefinitions = theKit + "/xengusg.phondef";
  start(theSmithTable);
  aCDSWord* pell = word("pel", 0, TRANSCRIPTION);
  pronunciation().pronounce(pell);
  EXPECT_EQ(Phonemes(pell), "pel");
}

TEST_F(PronunciationCascadeTest, ASentenceGetsPhonemesThroughTheFrontEnd) {
  const std::string text = "the apple.";
  frontEnd().takeText(noTextPosition, text.data(), static_cast<uint32_t>(text.size()));
  frontEnd().execute();
  std::vector<std::string> words;
  for (const aCDSWord* w = stores().firstWord; w != nullptr; w = w->rnext)
    if (w->first_phon != nullptr) words.push_back(Phonemes(w));
  // The first is the initial boundary tone's word.
  EXPECT_EQ(words, (std::vector<std::string>{"*", "DE", "a|p&L"}));
}

class BritishPronunciationTest : public aPronunciationFixture {};

TEST_F(BritishPronunciationTest, TheFixUpDropsCodesTheBritishInventoryDoesNotDefine) {
  start(theSmithTable, "", true);
  aCDSWord* smith = word("Smith", K_NP);
  std::string key;
  engartic::PronunciationKey(*smith, key);
  std::string result;
  EXPECT_EQ(pronunciation().createPronunciation(smith, key, true, result), FromTadrinsLetterToSoundRules);
  // Four codes deleted; the code of the stress mark is the British mark.
  EXPECT_EQ(result, "\"");
  EXPECT_EQ(numbers(), (std::vector<uint16_t>{37153, 37153, 37153, 37153}));
  run->messages.clear();
  pronunciation().pronounce(smith);
  EXPECT_EQ(smith->first_phon, nullptr);
  EXPECT_EQ(numbers(), (std::vector<uint16_t>{37153, 37153, 37153, 37153, 37122}));
}

// A capital after a small letter begins a part; read whole, the lower-cased
// letters may make one sound across it ("t" + "h" of "SmitHub"). Such a
// word is said by its parts first, and where a sound would straddle the
// capital, a part may come from the letter rules.
class InnerCapitalTest : public aPronunciationFixture {
 protected:
  void SetUp() override {
    aSpeakMEntryList table = theSmithTable;
    table.insert(table.end(), {{"%t", "\x21"}, {"%h", "\x2B"}, {"%u", "\x0B"}, {"%b", "\x1D"}});
    start(table,
          "mcsmith  m&k\"smiT\n"
          "hub  \"h^b\n"
          "hubs  \"h^bz\n"
          "sit  \"sit\n");
  }

  // The cascade on a word the front end hands over as a name.
  void expectSaid(const char* text, anArticulationMethod method, const char* pronunciation) {
    newSentence();
    const aResult result = cascade(word(text, K_NP, LEX_MARKED_AS_PROPER_NOUN));
    EXPECT_EQ(result.method, method) << text;
    EXPECT_EQ(result.pronunciation, pronunciation) << text;
  }
};

TEST_F(InnerCapitalTest, PartsAreSaidFirstAndMayComeFromTheRulesAtASplitSound) {
  const struct {
    const char* text;
    anArticulationMethod method;
    const char* pronunciation;
  } cases[] = {
      {"SitHub$C", FromSegmentalDecomposition, "\"sit#\"h^b"},  // dictionary parts
      {"SmitHub$C", FromSegmentalDecomposition, "sm\"it#\"h^b"},  // "th" split: rules' parts
      {"SmitSub$C", FromTadrinsLetterToSoundRules, "sm\"its&b"},  // nothing split: whole
      {"Smithub$C", FromTadrinsLetterToSoundRules, "sm\"iT&b"},  // no inner capital
      {"McSmith$C", FromTheAuxiliaryDictionary, "m&k\"smiT"},    // a word known as written
      {"SMITHUB$C", FromTadrinsLetterToSoundRules, "sm\"iT&b"},  // capitals only
  };
  for (const auto& c : cases) expectSaid(c.text, c.method, c.pronunciation);
}

// Capitals after a small letter at the end are an initialism after a word
// ("ChatGPT"); read whole, the letter rules made one word of them.
TEST_F(InnerCapitalTest, AWordThenCapitalsIsSaidThenSpelt) {
  const struct {
    const char* text;
    anArticulationMethod method;
    const char* pronunciation;
  } cases[] = {
      {"SitPST$C", FromSegmentalDecomposition, "\"sit#pE-*-es-*-tE"},     // dictionary word, letters
      {"SmitPST$C", FromSegmentalDecomposition, "sm\"it#pE-*-es-*-tE"},   // the rules' word, letters
      {"SitPSTs$C", FromSegmentalDecomposition, "\"sit#pE-*-es-*-tEz"},   // a plural
      {"SitHUBS$C", FromSegmentalDecomposition, "\"sit#\"h^bz"},          // four making a known word
      {"SitPSST$C", FromSegmentalDecomposition, "\"sit#pE-*-es-*-es-*-tE"},  // four making none
      {"SitT$C", FromTadrinsLetterToSoundRules, "s\"it"},                  // one capital
      {"SMITHUBS$C", FromTadrinsLetterToSoundRules, "sm\"iT&bs"},         // capitals only
  };
  for (const auto& c : cases) expectSaid(c.text, c.method, c.pronunciation);
}

}  // namespace
