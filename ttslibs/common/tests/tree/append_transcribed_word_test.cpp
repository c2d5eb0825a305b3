// Words from phonetic transcriptions: syllable structure, stress and tones,
// durations, the reported repairs and the failures that leave no node.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "common/tree/accent.h"
#include "common/tree/phoneme.h"
#include "common/tree/phrases.h"
#include "common/tree/syllable.h"
#include "common/tree/word.h"
#include "tree/word_building_fixture.h"

namespace {

// The symbols of a syllable's phonemes, first to last.
std::string SyllableSymbols(const aSyllable& syllable) {
  std::string symbols;
  // Stops at lastPhonemeField and has no null test, so the syllable must hold at least one phoneme
  // and its last one must be reachable from its first.
  for (aPhoneme* p = syllable.firstPhonemeField;; p = static_cast<aPhoneme*>(p->nextNodeField)) {
    symbols += p->symbol();
    if (p == syllable.lastPhonemeField) break;
  }
  return symbols;
}

// The word's syllables as their symbols joined by '.'.
std::string Syllabification(const aWord& word) {
  std::string text;
  // The break comes before the dot is added, so dots stand only between syllables: "ta" for one,
  // "ta.ka" for two. The word must have at least one syllable, since its first is dereferenced at
  // once.
  for (aSyllable* s = word.firstSyllableField;; s = static_cast<aSyllable*>(s->nextNodeField)) {
    text += SyllableSymbols(*s);
    if (s == word.lastSyllableField) break;
    text += '.';
  }
  return text;
}

TEST(AppendTranscribedWordTest, OneVowelIsAWholeSyllableWithTheDefaultAccent) {
  aWordBuildingTree t;
  aWord& word = t.append("a");
  ASSERT_EQ(word.syllableCountField, 1);
  ASSERT_EQ(word.phonemeCountField, 1);
  aSyllable& s = *word.firstSyllableField;
  aPhoneme* a = word.firstPhonemeField;
  for (aPhoneme* link : {s.firstPhonemeField, s.lastPhonemeField, s.nucleusStartField,
                         s.nucleusEndField, s.vowelField, s.sonorantStartField,
                         s.sonorantEndField})
    EXPECT_EQ(link, a);
  EXPECT_EQ(s.onsetStartField, nullptr);
  EXPECT_EQ(s.codaStartField, nullptr);
  EXPECT_TRUE(a->syllableEndFlagField);
  EXPECT_EQ(a->syllableField, &s);
  EXPECT_EQ(a->segmentField, nucleusSegment);
  EXPECT_TRUE(a->initialInSegmentField && a->finalInSegmentField);
  EXPECT_EQ(s.stressLevelField, unstressed);
  EXPECT_EQ(a->startTimeField, 0u);
  EXPECT_EQ(a->durationField, UndefinedTiming);
  ASSERT_NE(word.accentField, nullptr);
  EXPECT_EQ(word.accentField->profile(), accentNone);
  EXPECT_EQ(word.accentField->prominence(), 65535);
  EXPECT_EQ(word.accentField->wordField, &word);
  EXPECT_TRUE(word.fateSetField.contains(isAccentedFate));
  // Placed: the phrase levels hold the word.
  EXPECT_NE(word.minorPhraseField, nullptr);
  EXPECT_EQ(s.accentualPhraseField, word.accentualPhraseField);
  EXPECT_TRUE(t.messageNumbers().empty());
}

TEST(AppendTranscribedWordTest, SyllableStructure) {
  const struct {
    const char* transcription;
    const char* syllables;
    const char* onset;     // of the last syllable
    const char* nucleus;   // of the last syllable
    const char* coda;      // of the last syllable
    // The sonorant span starts in the nucleus and goes on through sonorants that follow it without
    // a gap. In "tant" the n directly follows a, so the span ends at n; in "tatn" a t comes
    // between, so it ends at a.
    char sonorantEnd;
  } cases[] = {
      {"ta", "ta", "t", "a", "", 'a'},
      {"tant", "tant", "t", "a", "nt", 'n'},
      {"tatn", "tatn", "t", "a", "tn", 'a'},
      {"taj", "taj", "t", "aj", "", 'j'},
      {"tajn", "tajn", "t", "aj", "n", 'n'},
      {"ta.ka", "ta.ka", "k", "a", "", 'a'},
      {"t", "t", "", "t", "", 't'},
      {"*", "*", "", "*", "", '*'},
      {"a#", "a#", "", "a", "#", 'a'},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.transcription);
    aWordBuildingTree t;
    aWord& word = t.append(c.transcription);
    EXPECT_EQ(Syllabification(word), c.syllables);
    const aSyllable& s = *word.lastSyllableField;
    // An empty constituent has a null start, so the loop body is not entered and the result is "",
    // which is how the table writes a missing onset or coda.
    const auto span = [](aPhoneme* from, aPhoneme* to) {
      std::string symbols;
      for (aPhoneme* p = from; p != nullptr; p = static_cast<aPhoneme*>(p->nextNodeField)) {
        symbols += p->symbol();
        if (p == to) break;
      }
      return symbols;
    };
    EXPECT_EQ(span(s.onsetStartField, s.onsetEndField), c.onset);
    EXPECT_EQ(span(s.nucleusStartField, s.nucleusEndField), c.nucleus);
    EXPECT_EQ(span(s.codaStartField, s.codaEndField), c.coda);
    EXPECT_EQ(s.sonorantEndField->symbol(), c.sonorantEnd);
    // Checks the link in both directions: each phoneme of the last syllable points back to it, and
    // the end flag is set on its last phoneme and on no other.
    for (aPhoneme* p = s.firstPhonemeField;; p = static_cast<aPhoneme*>(p->nextNodeField)) {
      EXPECT_EQ(p->syllableField, &s);
      EXPECT_EQ(p->syllableEndFlagField, p == s.lastPhonemeField);
      if (p == s.lastPhonemeField) break;
    }
  }
}

// Follows the edge flags through one syllable with a two-phoneme onset and coda. The digits are
// the segments: 2 for the onset kt, 3 for the nucleus a, 4 for the coda nt. The first phoneme of a
// constituent has i, the last has f, and the lone a has both, so the text reads "2i- 2-f 3if 4i-
// 4-f ".
TEST(AppendTranscribedWordTest, SegmentFlagsMarkTheEdgesOfEachConstituent) {
  aWordBuildingTree t;
  aWord& word = t.append("ktant");
  std::string flags;
  for (aPhoneme* p = word.firstPhonemeField;; p = static_cast<aPhoneme*>(p->nextNodeField)) {
    flags += std::to_string(p->segmentField) + (p->initialInSegmentField ? "i" : "-") +
             (p->finalInSegmentField ? "f " : "- ");
    if (p == word.lastPhonemeField) break;
  }
  EXPECT_EQ(flags, "2i- 2-f 3if 4i- 4-f ");
}

TEST(AppendTranscribedWordTest, StressMarksGiveTheVowelAndSyllableTheirLevel) {
  aWordBuildingTree t;
  aWord& primary = t.append("t'a");
  EXPECT_EQ(primary.firstSyllableField->stressLevelField, primaryStress);
  EXPECT_EQ(primary.lastPhonemeField->stressLevelField, primaryStress);
  EXPECT_EQ(primary.accentedSyllableField, primary.firstSyllableField);
  // The mark stands before the k here, not next to the vowel as in "t'a", yet it still sets the
  // level of its syllable. The first syllable has no mark and stays unstressed.
  aWord& secondary = t.append("ta.\"ka");
  EXPECT_EQ(secondary.firstSyllableField->stressLevelField, unstressed);
  EXPECT_EQ(secondary.lastSyllableField->stressLevelField, secondaryStress);
  EXPECT_EQ(secondary.accentedSyllableField, nullptr);
  EXPECT_TRUE(t.messageNumbers().empty());
}

// The tone becomes an accent node of its own, tied to the vowel in both directions. It does not
// replace the word's accent, which is still the default accentNone, so "t5a" leaves two accents in
// the tree.
TEST(AppendTranscribedWordTest, ADigitToneAccentsTheVowelItPrecedes) {
  aWordBuildingTree t;
  aWord& word = t.append("t5a");
  anAccent* tone = word.lastPhonemeField->accentField;
  ASSERT_NE(tone, nullptr);
  EXPECT_EQ(tone->profile(), accentDigit5);
  EXPECT_EQ(tone->prominence(), 65535);
  EXPECT_EQ(tone->phonemeField, word.lastPhonemeField);
  EXPECT_EQ(word.accentField->profile(), accentNone);
}

// Each row has one or more slips that are mended while the word is built: a stray mark is dropped,
// as in "a'" or "t.a", or a missing boundary is put in, as in "ae", which becomes "a.e". The
// messages must come in the order listed, and no exception may leave the call.
TEST(AppendTranscribedWordTest, RepairsAreReportedAndTheWordIsStillBuilt) {
  const struct {
    const char* transcription;
    std::vector<uint16_t> messages;
    const char* syllables;
    // The word's own accent counts one, and a tone that found its vowel counts one more. So "55a"
    // gives 2, because only one of its two tones is kept, and "a5" gives 1, because no vowel
    // follows the tone.
    uint16_t accents;  // in the tree after the word
  } cases[] = {
      {"a'", {27126}, "a", 1},
      {"a'.ta", {27120}, "a.ta", 1},
      {"''a", {27116}, "a", 1},
      {"*'a", {27114}, "*.a", 1},
      {"*5a", {27117}, "*.a", 2},
      {"55a", {27118}, "a", 2},
      {"a5.a", {27121}, "a.a", 1},
      {"a5", {27127}, "a", 1},
      {"Ha", {27131}, "a", 1},
      {"t.a", {27119}, "ta", 1},
      {"*t", {27122}, "*.t", 1},
      {"t*a", {27123}, "ta", 1},
      {"5*a", {27123}, "a", 2},
      {"ae", {27125}, "a.e", 1},
      // No resyllabification: the consonant stays in the coda.
      {"tatea", {27125, 27125}, "tat.e.a", 1},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.transcription);
    aWordBuildingTree t;
    aWord& word = t.append(c.transcription);
    EXPECT_EQ(t.messageNumbers(), c.messages);
    EXPECT_EQ(Syllabification(word), c.syllables);
    EXPECT_EQ(t.tree.accentLevel().activeElements(), c.accents);
  }
}

TEST(AppendTranscribedWordTest, RepairMessagesNameThePositionAndTranscription) {
  aWordBuildingTree t;
  t.append("t.a");
  const aMessage* message = t.messages.firstMessage();
  ASSERT_NE(message, nullptr);
  EXPECT_EQ(message->messageNumber(), 27119);
  EXPECT_EQ(message->severity(), errorSeverity);
  EXPECT_EQ(message->insertImage(1), "2");
  EXPECT_EQ(message->insertImage(2), "t.a");
  aWord& word = *static_cast<aWord*>(t.tree.wordLevel().last());
  EXPECT_EQ(word.firstSyllableField->onsetStartField->symbol(), 't');
  EXPECT_EQ(word.firstSyllableField->vowelField->symbol(), 'a');

  aWordBuildingTree u;
  u.append("*t");
  // This message has the symbol first and the position second, the other way round from the
  // position-first messages before and after it.
  EXPECT_EQ(u.messages.firstMessage()->insertImage(1), "t");
  EXPECT_EQ(u.messages.firstMessage()->insertImage(2), "2");

  aWordBuildingTree v;
  v.append("tHa");
  EXPECT_EQ(v.messages.firstMessage()->messageNumber(), 27131);
  EXPECT_EQ(v.messages.firstMessage()->insertImage(1), "2");
  EXPECT_EQ(v.messages.firstMessage()->insertImage(2), "tHa");
}

// The e cannot join the syllable of a, so it opens a syllable of its own, and the repair is
// reported only as information. The node of e must be neither lost nor made twice, which the
// identifier generator shows by standing at 2 after two phonemes.
TEST(AppendTranscribedWordTest, ASecondVowelReusesTheNodeTakenBack) {
  aWordBuildingTree t;
  aWord& word = t.append("ae");
  EXPECT_EQ(t.messages.firstMessage()->severity(), informationSeverity);
  EXPECT_EQ(word.phonemeCountField, 2);
  EXPECT_EQ(word.syllableCountField, 2);
  // Two phoneme nodes ever made: the second vowel's node was made once.
  EXPECT_EQ(t.tree.phonemeLevel().idGenerator(), 2);
  EXPECT_EQ(word.lastSyllableField->firstPhonemeField, word.lastPhonemeField);
  EXPECT_EQ(word.lastPhonemeField->symbol(), 'e');
  EXPECT_TRUE(word.firstPhonemeField->syllableEndFlagField);
}

TEST(AppendTranscribedWordTest, DurationsGoToThePhoneBeforeTheBracket) {
  const struct {
    const char* transcription;
    char symbol;
    // A single value is the whole duration and leaves closure and burst undefined. Two values are
    // closure and burst, and the duration is their sum: "t[40,10]" gives 40 + 10 = 50. Zero is a
    // value like the others, so "t[0,999]" gives 999.
    uint32_t duration, closure, burst;
  } cases[] = {
      {"ta[80]", 'a', 80, UndefinedTiming, UndefinedTiming},
      {"t[40,10]a", 't', 50, 40, 10},
      {"a[007]", 'a', 7, UndefinedTiming, UndefinedTiming},
      {"a[30000]", 'a', 30000, UndefinedTiming, UndefinedTiming},
      {"t[0,999]a", 't', 999, 0, 999},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.transcription);
    aWordBuildingTree t;
    aWord& word = t.append(c.transcription);
    aPhoneme* p = word.firstPhonemeField;
    while (p->symbol() != c.symbol) p = static_cast<aPhoneme*>(p->nextNodeField);
    EXPECT_EQ(p->durationField, c.duration);
    EXPECT_EQ(p->closureDurationField, c.closure);
    EXPECT_EQ(p->burstDurationField, c.burst);
  }
}

// The * after n is ignored with a message, but its bracket still has to be consumed. The 5 must
// not fall to n, the last phoneme kept, so the duration of n stays undefined and the word has just
// n and a.
TEST(AppendTranscribedWordTest, TheDurationOfAnIgnoredSilenceIsReadAndDropped) {
  aWordBuildingTree t;
  aWord& word = t.append("n*[5]a");
  EXPECT_EQ(t.messageNumbers(), std::vector<uint16_t>{27123});
  EXPECT_EQ(word.firstPhonemeField->durationField, UndefinedTiming);
  EXPECT_EQ(word.phonemeCountField, 2);
}

TEST(AppendTranscribedWordTest, FateSetsGiveTheWordItsAccent) {
  const struct {
    aWordFateSet fates;
    anAccentProfile profile;
  } cases[] = {
      {aWordFateSet(isAccentedFate), accentStar},
      {aWordFateSet(isDeAccentedFate), accentDash},
      {aWordFateSet(), accentNone},
  };
  for (const auto& c : cases) {
    aWordBuildingTree t;
    aWord& word = t.append("a", c.fates);
    EXPECT_EQ(word.accentField->profile(), c.profile);
    EXPECT_EQ(t.tree.accentLevel().activeElements(), 1);
  }
  // The default accent clears the fates that deny one.
  aWordFateSet clitic(isCliticFate);
  aWordBuildingTree t;
  aWord& word = t.append("a", clitic);
  EXPECT_FALSE(word.fateSetField.contains(isCliticFate));
  EXPECT_TRUE(word.fateSetField.contains(isAccentedFate));
}

// Several rows go wrong only near their end: "taP" has t and a in front of the bad symbol, and
// "ae[5" needs a repair before its open bracket. Whatever was made up to there must be gone again,
// so the snapshots before and after the failure are equal.
TEST(AppendTranscribedWordTest, FailuresLeaveNoNodeOfTheWord) {
  const std::string tooLong(256, 't');
  const struct {
    std::string transcription;
    aWordFateSet fates;
    uint16_t number;
    anExceptionKind kind;
  } cases[] = {
      {tooLong, aWordFateSet(), 27124, capacityError},
      {"a", aWordFateSet(aWordFateSet(isAccentedFate), isDeAccentedFate), 27112, valueError},
      {"taP", aWordFateSet(), 27113, valueError},
      {"5tP", aWordFateSet(), 27113, valueError},
      {"tax", aWordFateSet(), 28401, noEntryError},
      {".", aWordFateSet(), 27128, formatError},
      {"a[30001]", aWordFateSet(), 27180, rangeError},
      {"a[99999999999]", aWordFateSet(), 27180, rangeError},
      {"[5]a", aWordFateSet(), 27173, formatError},
      {"t[40]a", aWordFateSet(), 27181, formatError},
      {"ae[5", aWordFateSet(), 27184, formatError},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.transcription);
    aWordBuildingTree t;
    // A good word goes in first, so the failing one has neighbours and phrases it could damage,
    // and the next word has something to link to.
    t.append("ta");
    const aLevelSnapshot before(t.tree);
    ExpectFailure([&] { t.append(c.transcription, c.fates); }, c.number, c.kind);
    EXPECT_EQ(aLevelSnapshot(t.tree), before);
    // The tree goes on: the next word is built and placed as usual.
    aWord& next = t.append("ka");
    EXPECT_EQ(next.previousNodeField, before.lastWord);
    EXPECT_EQ(next.accentualPhraseField, static_cast<aWord*>(before.lastWord)->accentualPhraseField);
  }
}

TEST(AppendTranscribedWordTest, TheCapacityFailureNamesItsLimit) {
  aWordBuildingTree t;
  const std::string transcription(256, 't');
  const anException failure =
      ExpectFailure([&] { t.append(transcription); }, 27124, capacityError);
  EXPECT_EQ(failure.message().insertImage(1), "256");
  EXPECT_EQ(failure.message().insertImage(2), transcription);
  EXPECT_EQ(failure.message().insertImage(3), "255");
  EXPECT_EQ(t.tree.nodeCount(), 0u);
  EXPECT_EQ(t.tree.phonemeLevel().activeElements(), 0);
}

// Each call is refused for its arguments or its tree before a node is made, so both trees still
// count 0 nodes at the end. An empty transcription and an empty orthography have their own message
// numbers.
TEST(AppendTranscribedWordTest, CheckedBeforeAnythingIsBuilt) {
  aWordBuildingTree t;
  ExpectFailure([&] { t.append(""); }, 27111, emptyStringError);
  aTTSTree bare(10, MakeTranscriptionInventory(), maleVoice);
  ExpectFailure(
      [&] {
        bare.appendWord(aString("w"), 0, aString(), aString("a"), aString(), aWordFeatureSet(),
                        aWordFateSet());
      },
      29201, NULLError);
  ExpectFailure(
      [&] {
        t.tree.appendWord(aString(""), 0, aString(), aString("a"), aString(), aWordFeatureSet(),
                          aWordFateSet());
      },
      27401, emptyStringError);
  EXPECT_EQ(t.tree.nodeCount(), 0u);
  EXPECT_EQ(bare.nodeCount(), 0u);
}

TEST(AppendTranscribedWordTest, TraceShowsTheArguments) {
  aWordBuildingTree t;
  t.tree.setDebugTreeBuild(true);
  testing::internal::CaptureStderr();
  t.tree.appendWord(aString("cat"), 7, aString("cat"), aString("ta"), aString("NN"),
                    aWordFeatureSet(isFloatingFeature), aWordFateSet(isDeAccentedFate));
  const std::string trace = testing::internal::GetCapturedStderr();
  // Only the part before the first "[aTTSTree" is compared, since further trace entries may
  // follow. The sets print the numbers of their members, so the feature set with its one member
  // shows as { 3 }.
  EXPECT_EQ(trace.substr(0, trace.find("[aTTSTree")),
            "[appendWord] Entered; Orthography is \"cat\"; Position is 7;\n"
            "   Lemma is \"cat\"; Transcription is /ta/;\n"
            "   PartOfSpeechString is \"NN\"; FeatureSet = { 3 };\n"
            "   FateSet = { 5 }.\n");
}

}  // namespace
