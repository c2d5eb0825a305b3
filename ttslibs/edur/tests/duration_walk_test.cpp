// The duration module's walk over a tree: the time line, silences, presets,
// reductions and stops.

#include <gtest/gtest.h>

#include <string>

#include "cppbase/exception.h"
#include "cppbase/message_list.h"
#include "edur/duration_model.h"
#include "edur/duration_walk.h"
#include "prosody_trees.h"

namespace {

class DurationWalkTest : public ::testing::Test {
 protected:
  void time() {
    clearDurationContext(context);
    TimeTree(*builder.tree, context);
  }

  // Every phoneme starts where the one before ended, inside its minor phrase.
  static void ExpectContiguous(const aMinorPhrase& minor) {
    uint32_t at = minor.initialSilence().endTimeField;
    for (aTreeNode* node = minor.firstPhonemeField;; node = node->nextNodeField) {
      auto* phoneme = static_cast<aPhoneme*>(node);
      EXPECT_EQ(phoneme->startTimeField, at);
      EXPECT_EQ(phoneme->endTimeField, at + phoneme->durationField);
      EXPECT_NE(phoneme->durationField, UndefinedTiming);
      at = phoneme->endTimeField;
      if (phoneme == minor.lastWordField->lastPhonemeField) break;
    }
    EXPECT_EQ(minor.finalSilence().startTimeField, at);
  }

  anEnglishTreeBuilder builder;
  aDurationContext context;
};

TEST_F(DurationWalkTest, SilencesFrameEveryMinorPhraseAndMajorPhrasesStartAtZero) {
  builder.majorPhrase({{{"sat", {{"sat"}}}}, {{"in", {{"in"}}}, {"mist", {{"mist"}}}}});
  builder.majorPhrase({{{"on", {{"an"}}}}});
  time();
  const std::vector<aMinorPhrase*> minors = builder.minorPhrases();
  ASSERT_EQ(minors.size(), 3u);
  const struct {
    uint32_t initialStart, initialDuration, finalDuration;
  } expected[] = {{0, 150, 50}, {minors[0]->finalSilence().endTimeField, 50, 50}, {0, 150, 50}};
  for (std::size_t i = 0; i < minors.size(); ++i) {
    const aMinorPhrase& minor = *minors[i];
    EXPECT_EQ(minor.initialSilence().startTimeField, expected[i].initialStart) << i;
    EXPECT_EQ(minor.initialSilence().durationField, expected[i].initialDuration) << i;
    EXPECT_EQ(minor.initialSilence().endTimeField,
              expected[i].initialStart + expected[i].initialDuration)
        << i;
    EXPECT_EQ(minor.finalSilence().durationField, expected[i].finalDuration) << i;
    EXPECT_EQ(minor.finalSilence().endTimeField,
              minor.finalSilence().startTimeField + expected[i].finalDuration)
        << i;
    ExpectContiguous(minor);
  }
  for (aPhoneme* phoneme : builder.phonemes()) EXPECT_EQ(phoneme->durationField % 10, 0u);
}

TEST_F(DurationWalkTest, PresetsAreKeptButTimed) {
  builder.majorPhrase({{{"sat", {{"sat"}}}}});
  std::vector<aPhoneme*> phonemes = builder.phonemes();
  phonemes[1]->durationField = 77;
  aMinorPhrase* minor = builder.minorPhrases()[0];
  minor->initialSilence().durationField = 33;
  time();
  EXPECT_EQ(phonemes[1]->durationField, 77u);
  EXPECT_EQ(minor->initialSilence().durationField, 33u);
  EXPECT_EQ(phonemes[0]->startTimeField, 33u);
  ExpectContiguous(*minor);
}

TEST_F(DurationWalkTest, StopsAreClosurePlusBurst) {
  builder.majorPhrase({{{"tip", {{"tip"}}}, {"to", {{"ta"}}}}});
  time();
  for (aPhoneme* phoneme : builder.phonemes()) {
    if (!phoneme->definitionField->hasFeature(isStop)) continue;
    EXPECT_NE(phoneme->closureDurationField, UndefinedTiming);
    EXPECT_NE(phoneme->burstDurationField, UndefinedTiming);
    EXPECT_EQ(phoneme->durationField, phoneme->closureDurationField + phoneme->burstDurationField);
    EXPECT_GT(phoneme->closureDurationField, 0u);
  }
  ExpectContiguous(*builder.minorPhrases()[0]);
}

TEST_F(DurationWalkTest, OneWordPhraseTimedThroughTheModel) {
  builder.majorPhrase({{{"ta", {{"ta"}}}}});
  time();
  const std::vector<aPhoneme*> phonemes = builder.phonemes();
  // Onset "t" after the silence, both parts times the onset lengthening
  // 1.4: closure 40 ms (R1), burst 50 ms (R2: bursts round up).
  EXPECT_EQ(phonemes[0]->closureDurationField, 40u);
  EXPECT_EQ(phonemes[0]->burstDurationField, 50u);
  EXPECT_EQ(phonemes[0]->startTimeField, 150u);
  // The vowel ends its major phrase: acc_1stress × a × "*"/tC% × OTHER × 1 ×
  // open = 0.31946, mapped to 0.27293 s.
  EXPECT_EQ(phonemes[1]->durationField, 270u);
  EXPECT_EQ(phonemes[1]->startTimeField, 240u);
  EXPECT_EQ(builder.minorPhrases()[0]->finalSilence().endTimeField, 560u);
}

TEST_F(DurationWalkTest, CliticAndLosesItsDOnlyInsideItsMinorPhrase) {
  const anEnglishWord clitic{"and", {{"&nd", unstressed}}, {isCliticFate}};
  builder.majorPhrase({{clitic, {"sat", {{"sat"}}}}, {{"it", {{"it"}}}, clitic}});
  time();
  std::vector<aPhoneme*> phonemes = builder.phonemes();
  aPhoneme* inside = phonemes[2];
  aPhoneme* last = phonemes.back();
  ASSERT_EQ(inside->symbol(), 'd');
  ASSERT_EQ(last->symbol(), 'd');
  EXPECT_EQ(inside->closureDurationField, 0u);
  EXPECT_EQ(inside->burstDurationField, 0u);
  EXPECT_EQ(inside->durationField, 0u);
  EXPECT_EQ(inside->endTimeField, inside->startTimeField);
  EXPECT_GT(last->durationField, 0u);
}

TEST_F(DurationWalkTest, VowelReductions) {
  const struct {
    anEnglishWord word;
    bool lastInMinorPhrase;
    const char* symbols;  // the word's phonemes afterwards
  } cases[] = {
      // Unstressed "a" in a two-vowel word becomes a schwa, in a one-vowel word it stays.
      {{"sofa", {{"so"}, {"fa", unstressed}}}, true, "sof&"},
      {{"at", {{"at", unstressed}}}, true, "at"},
      // A clitic word's "^" and "a" reduce unless the word ends its minor phrase.
      {{"but", {{"b^t"}}, {isCliticFate}}, false, "b&t"},
      {{"but", {{"b^t"}}, {isCliticFate}}, true, "b^t"},
      {{"as", {{"as"}}, {isCliticFate}}, false, "&s"},
  };
  for (const auto& c : cases) {
    anEnglishTreeBuilder tree;
    const anEnglishWord other{"sit", {{"sit"}}};
    if (c.lastInMinorPhrase)
      tree.majorPhrase({{other, c.word}});
    else
      tree.majorPhrase({{c.word, other}});
    clearDurationContext(context);
    TimeTree(*tree.tree, context);
    std::string symbols;
    for (aPhoneme* phoneme : tree.phonemes()) symbols += phoneme->symbol();
    const std::string word =
        c.lastInMinorPhrase ? symbols.substr(3) : symbols.substr(0, symbols.size() - 3);
    EXPECT_EQ(word, c.symbols) << c.word.orthography;
    for (aPhoneme* phoneme : tree.phonemes()) EXPECT_NE(phoneme->durationField, UndefinedTiming);
  }
}

TEST_F(DurationWalkTest, ModelFailureStopsTheWalkWithIts34001) {
  // "M" between two vowels has no intervocalic entry.
  builder.majorPhrase({{{"aMa", {{"a"}, {"Ma"}}}}});
  try {
    time();
    ADD_FAILURE();
  } catch (const anException& failure) {
    EXPECT_EQ(failure.message().messageNumber(), 34001);
    EXPECT_EQ(failure.message().insertImage(1), "ID_CSTS_POS_ivc_f()  j_ID");
  }
  // What was timed before the failure stays.
  EXPECT_EQ(builder.minorPhrases()[0]->initialSilence().durationField, 150u);
  EXPECT_NE(builder.phonemes()[0]->durationField, UndefinedTiming);
}

// A sentence that would pass the longest spoken is cut where it passes:
// that phoneme and all after it, in this and later major phrases, get no
// time, and one Warning says so. A sentence within the bound is untouched.
TEST_F(DurationWalkTest, ASentencePastTheLongestSpokenIsCutWithAWarning) {
  struct aCase {
    uint32_t first, second;  // preset durations of "s" in each major phrase
    bool cut;
  } cases[] = {{200000, 200000, false}, {400000, 400000, true}, {maximumSentenceMilliseconds, 1, true}};
  for (const aCase& c : cases) {
    anEnglishTreeBuilder tree;
    tree.majorPhrase({{{"sat", {{"sat"}}}}});
    tree.majorPhrase({{{"sit", {{"sit"}}}}});
    aMessageList messages(true);
    tree.tree->setMessageHandler(&messages);
    std::vector<aPhoneme*> phonemes = tree.phonemes();
    phonemes[0]->durationField = c.first;
    phonemes[3]->durationField = c.second;
    clearDurationContext(context);
    TimeTree(*tree.tree, context);
    uint64_t total = 0;
    for (aMinorPhrase* minor : tree.minorPhrases()) total += minor->finalSilence().endTimeField;
    EXPECT_LE(total, maximumSentenceMilliseconds) << c.second;
    EXPECT_EQ(phonemes[3]->durationField, c.cut ? 0u : c.second) << c.second;
    EXPECT_EQ(phonemes[5]->durationField == 0, c.cut) << "everything after the cut is cut too";
    EXPECT_EQ(messages.messageCount(), c.cut ? 1u : 0u) << c.second;
    if (c.cut) {
      EXPECT_EQ(messages.firstMessage()->messageNumber(), 34108);
    }
    tree.tree->setMessageHandler(nullptr);
  }
}

// At the bound itself: a sentence lasting exactly the longest spoken is
// spoken whole, one a millisecond longer is cut at the node that passes it
// (the last one, whose end is past the bound). The first "s" is set so that
// the sentence, whatever its other nodes last, ends there.
TEST_F(DurationWalkTest, ASentenceOfExactlyTheLongestSpokenIsWholeAndOneMillisecondMoreIsCut) {
  const auto run = [&](uint32_t first, aMessageList& messages) {
    auto tree = std::make_unique<anEnglishTreeBuilder>();
    tree->majorPhrase({{{"sat", {{"sat"}}}}});
    tree->majorPhrase({{{"sit", {{"sit"}}}}});
    tree->tree->setMessageHandler(&messages);
    tree->phonemes()[0]->durationField = first;
    clearDurationContext(context);
    TimeTree(*tree->tree, context);
    tree->tree->setMessageHandler(nullptr);
    return tree;
  };
  const auto total = [](anEnglishTreeBuilder& tree) {
    uint64_t sum = 0;
    for (aMinorPhrase* minor : tree.minorPhrases()) sum += minor->finalSilence().endTimeField;
    return sum;
  };
  aMessageList unbounded(true);
  auto plain = run(1000, unbounded);
  const uint64_t others = total(*plain) - 1000;
  ASSERT_EQ(unbounded.messageCount(), 0u);
  const struct {
    const char* name;
    uint32_t past;  // milliseconds past the bound without the cut
  } cases[] = {{"exactly the bound", 0}, {"a millisecond past it", 1}};
  for (const auto& c : cases) {
    aMessageList messages(true);
    auto tree = run(static_cast<uint32_t>(maximumSentenceMilliseconds - others + c.past), messages);
    const std::vector<aPhoneme*> phonemes = tree->phonemes();
    const std::vector<aPhoneme*> before = plain->phonemes();
    const std::vector<aMinorPhrase*> minors = tree->minorPhrases();
    const bool cut = c.past != 0;
    const uint32_t lastSilence = plain->minorPhrases().back()->finalSilence().durationField;
    ASSERT_GT(lastSilence, 1u);
    EXPECT_EQ(total(*tree), cut ? maximumSentenceMilliseconds + c.past - lastSilence : maximumSentenceMilliseconds)
        << c.name;
    // Every phoneme keeps the time it has without the bound, the first apart.
    for (size_t index = 1; index < phonemes.size(); ++index)
      EXPECT_EQ(phonemes[index]->durationField, before[index]->durationField) << c.name << ", phoneme " << index;
    EXPECT_EQ(minors.back()->finalSilence().durationField == 0, cut) << c.name;
    ASSERT_EQ(messages.messageCount(), cut ? 1u : 0u) << c.name;
    if (cut) {
      EXPECT_EQ(messages.firstMessage()->messageNumber(), 34108) << c.name;
    }
  }
}

TEST_F(DurationWalkTest, TreeWithoutMajorPhrasesIsLeftAlone) {
  aDurationContext before;
  clearDurationContext(before);
  EXPECT_NO_THROW(TimeTree(*builder.tree, before));
}

}  // namespace
