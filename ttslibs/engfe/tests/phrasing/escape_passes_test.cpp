/*
 * Checks the two passes in which engphras turns escape words into settings on words and phrases.
 * The first pass needs only the word list and sets rates, pitch scales, accents and parts of
 * speech. The second needs each word to belong to a minor phrase, so the tests assign phrases
 * between the two calls. The phraser lives for a whole test and carries its permanent settings
 * from one sentence to the next, which many tests use by building a second sentence. Rates, scales
 * and prominences are mostly fixed-point numbers with 1024 for 1.0.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "common/controls/voice_speech_controls.h"
#include "common/tree/tts_tree.h"
#include "cppbase/exception.h"
#include "cppbase/message_list.h"
#include "engfe/phrasing/escape_words.h"
#include "engfe/phrasing/phrase_boundaries.h"
#include "module/engfe_test_support.h"
#include "tagging/tagged_sentence.h"

namespace {

class EscapePassesTest : public ::testing::Test, protected aSentenceUnitState {
protected:
  // The stores, flags, trace and message list belong to the base class, which is constructed
  // before this member, so the phraser can refer to them.
  engphras phraser{stores, debugFlags, trace, messageList};

  // Replaces the sentence but not the phraser, so permanent settings of an earlier call are still
  // in force.
  void before(const std::vector<aTaggedWordSpec> &Specs) {
    sentence.build(Specs);
    phraser.doEscapesIndependentOfPhrasing(stores.firstWord);
  }

  // Minor phrases of the given word counts; a count in Majors starts a new
  // major phrase.
  std::vector<aCDSMinorPhrase *> phrases(const std::vector<int> &Counts, const std::vector<int> &Majors = {}) {
    std::vector<aCDSMinorPhrase *> minors;
    aCDSMajorPhrase *major = nullptr;
    std::size_t index = 0;
    // Escape words count like any others, so Counts must not add up to more than the number of
    // specs. With counts {2, 3} and majors {1}, words 0 and 1 form the first minor phrase, words 2
    // to 4 the second, in a major phrase of its own.
    for (std::size_t i = 0; i < Counts.size(); ++i) {
      if (major == nullptr || std::find(Majors.begin(), Majors.end(), static_cast<int>(i)) != Majors.end())
        major = stores.newMajor();
      aCDSMinorPhrase *minor = stores.newMinor();
      minor->major = major;
      for (int k = 0; k < Counts[i]; ++k) sentence.words[index++]->minor = minor;
      minors.push_back(minor);
    }
    return minors;
  }

  // Both passes over one minor phrase holding every word.
  aCDSMinorPhrase &both(const std::vector<aTaggedWordSpec> &Specs) {
    before(Specs);
    aCDSMinorPhrase *minor = phrases({static_cast<int>(Specs.size())}).front();
    phraser.doEscapesDependentOnPhrasing(stores.firstWord);
    return *minor;
  }

  static bool Deleted(const aCDSWord &Word) { return (Word.fate & DELETED) != 0; }
};

TEST_F(EscapePassesTest, SpeedWordLastsIntoLaterSentences) {
  // A larger factor is slower speech: 1024 is normal and "fast" is 0.8 of it, 819. The escape
  // works only on what follows, so "slow" keeps 1024.
  before({{"slow"}, Escape("\\spd=fast\\"), {"quick"}, Period()});
  EXPECT_EQ(sentence["slow"].rate, 1024);
  EXPECT_EQ(sentence["quick"].rate, 819);
  EXPECT_TRUE(Deleted(*sentence.words[1]));
  before({{"later"}, Period()});
  EXPECT_EQ(sentence["later"].rate, 819);
}

TEST_F(EscapePassesTest, SpeedOperands) {
  struct aCase {
    const char *escape;
    int32_t rate;
  } cases[] = {{"\\spd=SLOWEST\\", 2048}, {"\\spd=slow\\", 1229},  {"\\spd=normal\\", 1024},
               {"\\spd=fastest\\", 102},  {"\\spd=75\\", 2048},     {"\\spd=310\\", 102},
               {"\\spd=65611\\", 102},    {"\\spd=0\\", 1000},      {"\\spd=abc\\", 1000},
               {"\\spd=-5\\", 1000}};
  for (const aCase &c : cases) {
    // 1000 is not the normal rate, so an ignored operand can be told apart from a reset to 1024.
    phraser.rateFactor = 1000;
    before({Escape(c.escape), {"word"}});
    EXPECT_EQ(sentence["word"].rate, c.rate) << c.escape;
    EXPECT_EQ(phraser.rateFactor, c.rate) << c.escape;
  }
}

TEST_F(EscapePassesTest, EngineRates) {
  struct aCase {
    const char *escape;
    int32_t rate, permanent;
  } cases[] = {{"\\!r1.5", 1536, 1024}, {"\\!R5", 2048, 2048},   {"\\!Rxyz", 102, 102},
               {"\\!R0.01", 102, 102},  {"\\!rslowest", 2048, 1024}, {"\\!Rfastest", 102, 102},
               {"\\!Rw75", 2048, 2048}, {"\\!Rw99999999", 102, 102}};
  for (const aCase &c : cases) {
    phraser.rateFactor = 1024;
    before({{"first"}, Escape(c.escape), {"rest"}});
    EXPECT_EQ(sentence["first"].rate, 1024) << c.escape;
    EXPECT_EQ(sentence["rest"].rate, c.rate) << c.escape;
    EXPECT_EQ(phraser.rateFactor, c.permanent) << c.escape;
  }
  // Only the rest of the sentence for "r".
  phraser.rateFactor = 1024;
  before({Escape("\\!r1.5"), {"word"}});
  before({{"next"}});
  EXPECT_EQ(sentence["next"].rate, 1024);
}

TEST_F(EscapePassesTest, WordsPerMinuteRatesAreRelativeToTheCurrentRate) {
  const uint16_t base = RateFactorToWordsPerMinute(1.0f);
  // Cuts the words per minute to a whole number first and rounds the resulting factor to the
  // nearest 1024th. The expected values go through the same conversion functions as the rates, so
  // they stay right if the base speed changes.
  const auto rateOf = [](double words) {
    return static_cast<int32_t>(std::floor(WordsPerMinuteToRateFactor(static_cast<uint16_t>(words)) * 1024 + 0.5));
  };
  struct aCase {
    const char *escape;
    int32_t rate;
  } cases[] = {{"\\!Rw+10%", rateOf(base + std::trunc(base * 10 * 0.01))},
               {"\\!Rw-20", rateOf(base - 20)},
               {"\\!Rw50%", rateOf(std::trunc(0.5 * base))},
               {"\\!Rw200", rateOf(200)}};
  for (const aCase &c : cases) {
    phraser.rateFactor = 1024;
    before({Escape(c.escape), {"word"}});
    EXPECT_EQ(sentence["word"].rate, c.rate) << c.escape;
  }
}

TEST_F(EscapePassesTest, PitchScales) {
  // "falsetto" is permanent, a single "%" is not: "half" gets 512 while the phraser keeps 2048,
  // which the next sentence starts with. The doubled "%%" below is permanent again.
  // "Normal,monotone" shows that names are read without regard to case and may come in a list.
  before({Escape("\\chr=falsetto\\"), {"high"}, Escape("\\!%0.5"), {"half"}});
  EXPECT_EQ(sentence["high"].pscale, 2048);
  EXPECT_EQ(sentence["half"].pscale, 512);
  EXPECT_EQ(phraser.pitchScale, 2048);
  EXPECT_FALSE(Deleted(*sentence.words[0])); // stays for the second pass
  before({{"later"}, Escape("\\!%%0.75"), {"lower"}, Escape("\\CHR=Normal,monotone\\"), {"normal"}});
  EXPECT_EQ(sentence["later"].pscale, 2048);
  EXPECT_EQ(sentence["lower"].pscale, 768);
  EXPECT_EQ(sentence["normal"].pscale, 1024);
  EXPECT_EQ(phraser.pitchScale, 1024);
  // Without a number the scale is set to the unset marker instead of being left alone.
  before({Escape("\\!%%"), {"unset"}});
  EXPECT_EQ(sentence["unset"].pscale, UnsetEscapeValue);
}

TEST_F(EscapePassesTest, ResetRestoresRateAndScale) {
  phraser.rateFactor = 2048;
  phraser.pitchScale = 512;
  before({{"slow"}, Escape("\\rst\\"), {"normal"}});
  // The word before the reset keeps the old rate; only later words and the permanent factor return
  // to 1024.
  EXPECT_EQ(sentence["slow"].rate, 2048);
  EXPECT_EQ(sentence["normal"].rate, 1024);
  EXPECT_EQ(sentence["normal"].pscale, 1024);
  EXPECT_EQ(phraser.rateFactor, 1024);
}

TEST_F(EscapePassesTest, AspirationAndTiltGoToLaterWords) {
  before({{"plain"}, Escape("\\!wH0.5"), Escape("\\!wS-2"), Escape("\\!wX9"), {"breathy"}});
  EXPECT_EQ(sentence["plain"].add_aspiration, 0);
  // These two are kept in thousandths, not 1024ths: 0.5 is 500 and -2 is -2000. Negative values
  // are not cut off at this stage. The unknown letter "X" changes neither.
  EXPECT_EQ(sentence["breathy"].add_aspiration, 500);
  EXPECT_EQ(sentence["breathy"].add_spectral_tilt, -2000);
  before({{"later"}});
  EXPECT_EQ(sentence["later"].add_aspiration, 500);
}

TEST_F(EscapePassesTest, AccentsFromEngineEscapes) {
  // A form and a prominence may each stand alone. "H*0.5" is read as the form "H*" and 0.5, stored
  // as 512. "L+H*" leaves the prominence unset and does not set PMARKED, and "0.25" leaves the
  // form null. Text that is neither makes no accent at all.
  before({Escape("\\!*H*0.5"), {"one"}, Escape("\\!*L+H*"), {"two"}, Escape("\\!*xyz"), {"three"},
          Escape("\\!*0.25"), {"four"}});
  ASSERT_NE(sentence["one"].accent, nullptr);
  EXPECT_STREQ(sentence["one"].accent->lex, "H*");
  EXPECT_EQ(sentence["one"].accent->prom, 512);
  EXPECT_EQ(sentence["one"].fate, ACCENTED | MARKED | PMARKED);
  EXPECT_STREQ(sentence["two"].accent->lex, "L+H*");
  EXPECT_EQ(sentence["two"].accent->prom, UnsetEscapeValue);
  EXPECT_EQ(sentence["two"].fate, ACCENTED | MARKED);
  EXPECT_EQ(sentence["three"].accent, nullptr);
  EXPECT_EQ(sentence["three"].fate, 0);
  EXPECT_EQ(sentence["four"].accent->lex, nullptr);
  EXPECT_EQ(sentence["four"].accent->prom, 256);
}

TEST_F(EscapePassesTest, DeaccentsCliticsDownstepEmphasis) {
  // "\!|" acts on the word before it, the others on the next one. "flat" comes in ACCENTED, and
  // the deaccent escape has to clear that flag, not merely add its own. Two escapes in a row,
  // "\!@" and "\!#2", both reach "stepped".
  before({{"before"}, Escape("\\!|1.5"), Escape("\\!-"), {"flat", K_UNSET, nullptr, 0, ACCENTED}, Escape("\\!c"),
          {"clitic"}, Escape("\\!@"), Escape("\\!#2"), {"stepped"}, Escape("\\!#x"), {"plain"}});
  EXPECT_EQ(sentence["before"].boundary_emphasis, 1536);
  EXPECT_STREQ(sentence["flat"].accent->lex, "-");
  EXPECT_EQ(sentence["flat"].accent->prom, 0);
  EXPECT_EQ(sentence["flat"].fate, DEACCENTED | MARKED);
  EXPECT_EQ(sentence["clitic"].fate, DEACCENTED | MARKED | CLITIC);
  EXPECT_EQ(sentence["stepped"].fate, DOWNSTEP);
  EXPECT_EQ(sentence["stepped"].emphasis, 2048);
  EXPECT_EQ(sentence["plain"].emphasis, -1);
  for (aCDSWord *word : sentence.words)
    if ((word->type & ESCAPE) != 0) {
      EXPECT_TRUE(Deleted(*word)) << word->orthography;
    }
}

TEST_F(EscapePassesTest, FocusDeaccentsTheRestOfThePhrase) {
  // The focus accent goes to the next word and the deaccenting runs on to the comma, so "other" is
  // not touched.
  before({Escape("\\!!L*"), {"this"}, {"and"}, {"that"}, Comma(), {"other"}});
  EXPECT_STREQ(sentence["this"].accent->lex, "L*");
  EXPECT_EQ(sentence["and"].fate, DEACCENTED | MARKED);
  EXPECT_EQ(sentence["that"].fate, DEACCENTED | MARKED);
  EXPECT_EQ(sentence["other"].accent, nullptr);
}

TEST_F(EscapePassesTest, EmphasisAndItsMessage) {
  // The second escape is followed by a comma, so it has no word to stress. It is deleted, and
  // message 38302 quotes it as written; it does not reach over the comma to "after".
  before({Escape("\\emp\\"), {"strong"}, Escape("\\EMP\\"), Comma(), {"after"}});
  EXPECT_EQ(sentence["strong"].fate, ACCENTED | MARKED | PMARKED);
  EXPECT_EQ(sentence["strong"].accent->prom, UnsetEscapeValue);
  EXPECT_TRUE(Deleted(*sentence.words[2]));
  EXPECT_EQ(sentence["after"].accent, nullptr);
  ASSERT_EQ(MessageNumbers(messages), std::vector<uint16_t>{38302});
  EXPECT_NE(MessageText(messages, 38302).find("\\EMP\\"), std::string::npos);
  // The pass follows the front end's list as it changes.
  messageList = nullptr;
  // This escape has no word after it either, but with no list the message is dropped and the count
  // stays at one.
  before({Escape("\\emp\\")});
  EXPECT_EQ(MessageNumbers(messages).size(), 1u);
}

TEST_F(EscapePassesTest, PartOfSpeechOfTheNextWord) {
  // The new part of speech depends on the word's own tag as well: "Det" turns "that" from K_CS
  // into K_WDT, while "Noun" does not change the pronoun "it". "Unk" leaves the tag alone.
  before({Escape("\\prt=Det\\"), {"that", K_CS}, Escape("\\prt=Unk\\"), {"so", K_RB}, Escape("\\prt=Noun\\"),
          {"it", K_PPS}});
  EXPECT_EQ(sentence["that"].fpart, K_WDT);
  EXPECT_EQ(sentence["so"].fpart, K_RB);
  EXPECT_EQ(sentence["it"].fpart, K_PPS);
}

TEST_F(EscapePassesTest, ToneAndBoundaryWords) {
  // These escapes are not deleted but rewritten in place as tone and boundary words. A bare "\!f"
  // means the tone "L" with no prominence. A bare "\!}" has strength 1000, whereas a given 0.5 is
  // stored in 1024ths as 512.
  before({{"a"}, Escape("\\!fH0.5"), {"b"}, Escape("\\!f"), Escape("\\!}"), {"c"}, Escape("\\!}0.5")});
  const aCDSWord &high = *sentence.words[1], &low = *sentence.words[3];
  EXPECT_EQ(high.type, TONE | PHRASE_ACCENT | FLOATING);
  EXPECT_EQ(high.pscale, -1);
  EXPECT_STREQ(high.accent->lex, "H");
  EXPECT_EQ(high.accent->prom, 512);
  EXPECT_FALSE(Deleted(high));
  EXPECT_STREQ(low.accent->lex, "L");
  EXPECT_EQ(low.accent->prom, UnsetEscapeValue);
  const aCDSWord &boundary = *sentence.words[4], &weak = *sentence.words[6];
  EXPECT_STREQ(boundary.orthography, "}");
  EXPECT_EQ(boundary.type, BOUNDARY);
  EXPECT_EQ(boundary.fate, DEACCENTED);
  EXPECT_EQ(boundary.strength, 1000);
  EXPECT_EQ(weak.strength, 512);
}

TEST_F(EscapePassesTest, PitchLinesOfLaterMinorPhrases) {
  debugFlags = EscapeTraceFlag;
  phraser.pitchScale = 2048;
  before({Escape("\\pit=200\\"), {"one"}, {"two"}});
  auto minors = phrases({2, 1});
  phraser.doEscapesDependentOnPhrasing(stores.firstWord);
  for (aCDSMinorPhrase *minor : minors) {
    // Pitch is stored with 1024 for 10 Hz, so 200 Hz is 20480. The baseline lies at 0.8 of that,
    // 16384, and the top at 1.2, 24576.
    EXPECT_EQ(minor->params.baseline, 16384);
    EXPECT_EQ(minor->params.halfway, 20480);
    EXPECT_EQ(minor->params.top, 24576);
    EXPECT_EQ(minor->params.word_prom2, 717);
  }
  // A new pitch also undoes the permanent scale of 2048 set above.
  EXPECT_EQ(phraser.pitchScale, 1024);
  EXPECT_TRUE(Deleted(*sentence.words[0]));
  // The trace line appears once although two phrases were set: the second phrase takes its lines
  // from the new defaults.
  EXPECT_EQ(trace.str(), "[engphras.doEscapesDependentOnPhrasing]  New pitch:  16384 <- 20480 -> 24576\n");
  // Later sentences keep the new defaults.
  before({{"later"}});
  aCDSMinorPhrase *later = phrases({1}).front();
  phraser.doEscapesDependentOnPhrasing(stores.firstWord);
  EXPECT_EQ(later->params.halfway, 20480);
}

TEST_F(EscapePassesTest, NewPhrasesTakeDefaultsAndSettings) {
  phraser.genderLetter = 'f';
  phraser.backTractScaling = 900;
  // The "!" after the brace makes "K0.5" permanent, so both major phrases get downstep 512.
  // "F0.25" lacks it and sets only the phrase it stands in, the second, to 256.
  before({Escape("\\!{!K0.5"), {"one"}, {"two"}, Escape("\\!{F0.25"), {"three"}});
  auto minors = phrases({2, 3}, {1});
  // Has to be set between the passes: build() makes new words, and the second pass reads the flag
  // to raise the top line by the factor 1.13 checked below.
  sentence.words.front()->type |= PARAINITIAL;
  phraser.doEscapesDependentOnPhrasing(stores.firstWord);
  const aCDSMinorPhrase &first = *minors[0];
  EXPECT_EQ(first.u_gender, 'f');
  EXPECT_EQ(first.u_bactr, 900);
  EXPECT_EQ(first.i_pause, -1);
  EXPECT_EQ(first.params.baseline, 14336);
  EXPECT_EQ(first.params.top, static_cast<int32_t>(19968 * 1.13f));
  EXPECT_EQ(first.major->params.downstep, 512);
  EXPECT_EQ(first.major->params.final_lower, 870);
  EXPECT_EQ(minors[1]->major->params.downstep, 512); // the permanent value
  EXPECT_EQ(minors[1]->major->params.final_lower, 256);
  EXPECT_EQ(phraser.majorDefaults[1], 922);
}

TEST_F(EscapePassesTest, PhraseEscapes) {
  aCDSMinorPhrase &minor = both({Escape("\\!si2000"), Escape("\\!sf-5"), Escape("\\!?"), Escape("\\!/"),
                                 Escape("\\!^"), Escape("\\!iH"), Escape("\\!pL0.5"), Escape("\\!b0.25"),
                                 Escape("\\!uB0.5"), Escape("\\!uf0.03"), Escape("\\!us f"), Escape("\\!>"),
                                 Escape("\\!x"), {"word"}});
  // Pauses are held to the range 0 to 1000, so 2000 and -5 end at the limits.
  EXPECT_EQ(minor.i_pause, 1000);
  EXPECT_EQ(minor.f_pause, 0);
  EXPECT_EQ(minor.type, QUESTION | CONTINUATION | FREE_PHR_ACCENTS);
  ASSERT_NE(minor.i_bt, nullptr);
  // "\!iH" names just the tone; the boundary form "H%" is made from it, with prominence 0.
  EXPECT_STREQ(minor.i_bt->lex, "H%");
  EXPECT_EQ(minor.i_bt->prom, 0);
  EXPECT_STREQ(minor.phr_a->lex, "L");
  EXPECT_EQ(minor.phr_a->prom, 512);
  EXPECT_EQ(minor.f_bt->lex, nullptr);
  EXPECT_EQ(minor.f_bt->prom, 256);
  // The tract values behave as reciprocals in thousandths: 0.5 gives 2000, and 0.03 would give
  // 33333 but is held to 25000. The capital "B" also changes the phraser's own value, the small
  // "f" only the phrase.
  EXPECT_EQ(minor.u_bactr, 2000);
  EXPECT_EQ(phraser.backTractScaling, 2000);
  EXPECT_EQ(minor.u_frntr, 25000);
  EXPECT_EQ(phraser.frontTractScaling, 0);
  EXPECT_EQ(minor.u_gender, 'm'); // "s f" names no gender letter
  for (aCDSWord *word : sentence.words)
    if ((word->type & ESCAPE) != 0) {
      EXPECT_TRUE(Deleted(*word)) << word->orthography;
    }
}

TEST_F(EscapePassesTest, GenderAndLineEscapes) {
  aCDSMinorPhrase &minor = both({Escape("\\vce=gender=female\\"), Escape("\\!{!R+10"), Escape("\\!{X0.5"),
                                 Escape("\\chr=monotone\\"), {"word"}});
  EXPECT_EQ(phraser.genderLetter, 'f');
  EXPECT_EQ(minor.u_gender, 'f');
  // The halfway line moved by 10 Hz from the male default (the phrase began
  // male); monotone flattens the other lines onto it.
  EXPECT_EQ(minor.params.halfway, 9600 + 1024);
  EXPECT_EQ(minor.params.baseline, 9600 + 1024);
  EXPECT_EQ(minor.params.top, 9600 + 1024);
  EXPECT_EQ(minor.params.iphrase_prom1, 512);
  // The gender escape came first, so the permanent line change is stored with the female defaults,
  // although the phrase itself holds male lines. "X0.5" has no "!" and stays out of the defaults.
  EXPECT_EQ(phraser.femaleDefaults[1], 9600 + 1024);
  EXPECT_EQ(phraser.femaleDefaults[3], 614);
  // The gender and "chr" words stay undeleted even after both passes, unlike the pitch escape,
  // which the second pass deletes.
  EXPECT_FALSE(Deleted(*sentence.words[0]));
  EXPECT_FALSE(Deleted(*sentence.words[3]));
}

TEST_F(EscapePassesTest, NormalAndResetUseTheBuiltInLines) {
  // Spoils the current defaults, so the expected 7700, 9600 and 13824 can come only from the
  // built-in lines, which also replace the spoilt values.
  phraser.maleDefaults[0] = phraser.maleDefaults[1] = phraser.maleDefaults[2] = 1;
  aCDSMinorPhrase &minor = both({Escape("\\chr=normal\\"), {"word"}});
  EXPECT_EQ(minor.params.baseline, 7700);
  EXPECT_EQ(minor.params.top, 13824);
  EXPECT_EQ(phraser.maleDefaults[1], 9600);
  phraser.genderLetter = 'f';
  aCDSMinorPhrase &reset = both({Escape("\\rst\\"), {"word"}});
  EXPECT_EQ(phraser.genderLetter, 'm');
  EXPECT_EQ(reset.u_gender, 'm');
  EXPECT_EQ(reset.params.halfway, 9600);
}

TEST_F(EscapePassesTest, UnknownEscapesAreDeletedBySecondPass) {
  both({Escape("\\foo=1\\"), Escape("\\!*H\\"), Escape("\\!"), Escape("\\!Z"), {"word"}});
  for (int i = 0; i < 4; ++i) EXPECT_TRUE(Deleted(*sentence.words[i])) << sentence.words[i]->orthography;
  EXPECT_EQ(sentence["word"].accent, nullptr); // "\!*H\" is no accent escape
}

TEST_F(EscapePassesTest, MissingPhrasesAreAnError) {
  // No phrases are assigned here, so the second pass finds a word without a minor phrase and
  // throws.
  before({{"word"}});
  try {
    phraser.doEscapesDependentOnPhrasing(stores.firstWord);
    FAIL() << "no exception";
  } catch (const anException &failure) {
    EXPECT_EQ(failure.message().messageNumber(), 38301);
    EXPECT_EQ(failure.kind(), operationError);
  }
}

TEST_F(EscapePassesTest, VoiceSettingsComeFromTheTree) {
  aMessageList treeMessages{true};
  aTTSTree tree(10, nullptr, femaleVoice);
  tree.assignRateScalar(900);
  phraser.pitchScale = 700;
  phraser.initializeVoiceSettings(tree);
  EXPECT_EQ(phraser.rateFactor, 900);
  EXPECT_EQ(phraser.genderLetter, 'f');
  // The pitch scale is not taken from the tree, so the value set before the call is still there.
  EXPECT_EQ(phraser.pitchScale, 700);
}

} // namespace
