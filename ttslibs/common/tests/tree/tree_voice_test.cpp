// Voices of the tree: the starting voice, the reference-frequency rule and
// the shared speech-rendering nodes.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "tree/tree_fixture.h"

namespace {

// Checks how a tree's current voice gets its three frequency lines, which voices a tree accepts
// and how phrases share rendering nodes. A line counts 1024 units per 10 Hz, so 12032 is 117.5 Hz.
// The frequency tests write a triple straight into the current voice, call
// assignReferenceFrequency and read the triple back. The rendering tests change the voice between
// phrases and compare the nodes they get.
struct Lines {
  uint16_t reference, base, top;
};

void SetLines(aTTSTree& tree, Lines lines) {
  aVoice& voice = tree.currentVoiceReference();
  voice.referenceLine = lines.reference;
  voice.baseLine = lines.base;
  voice.topLine = lines.top;
}

Lines LinesOf(const aTTSTree& tree) {
  const aVoice voice = tree.currentVoice();
  return {voice.referenceLine, voice.baseLine, voice.topLine};
}

TEST(TreeVoiceTest, ReferenceFrequencyMovesTheLines) {
  const struct {
    Lines before;
    float hertz;
    Lines after;
  } cases[] = {
      {{12032, 9472, 19200}, 235.0f, {24064, 18944, 38400}},  // doubles all three
      {{12032, 9472, 19200}, 117.5f, {12032, 9472, 19200}},   // unchanged
      {{0, 100, 0}, 100.0f, {10240, 10340, 10240}},           // no reference: added
      {{0, 65000, 0}, 100.0f, {10240, 65535, 10240}},         // held at 65535
      {{0, 0, 0}, 639.990234375f, {65535, 65535, 65535}},     // the highest line
      {{0, 0, 0}, 0.0f, {0, 0, 0}},                           // no reference to keep
      {{12032, 0, 19200}, 10.0f, {1024, 0, 1634}},            // a line of 0 stays 0
  };
  for (const auto& c : cases) {
    auto tree = MakeTree();
    SetLines(*tree, c.before);
    tree->assignReferenceFrequency(c.hertz);
    const Lines after = LinesOf(*tree);
    EXPECT_EQ(after.reference, c.after.reference) << c.hertz;
    EXPECT_EQ(after.base, c.after.base) << c.hertz;
    EXPECT_EQ(after.top, c.after.top) << c.hertz;
    // referenceFrequency answers in line units, not in hertz: 24064 after 235 Hz.
    EXPECT_EQ(tree->referenceFrequency(), c.after.reference);
    EXPECT_EQ(tree->voice(), DefaultVoice(maleVoice)) << "the initial voice keeps its lines";
  }
}

// The number tells which check refused: 27136 the frequency itself, 27137 the resulting base line,
// 27138 the resulting top line. At 450 Hz the reference fits, but the top line grows to about 718
// Hz. At 50 Hz a base of 1 shrinks to 0.43 and would round to 0.
TEST(TreeVoiceTest, RefusedFrequenciesChangeNothing) {
  const struct {
    Lines before;
    float hertz;
    uint16_t number;
    anExceptionKind kind;
  } cases[] = {
      {{12032, 9472, 19200}, 640.0f, 27136, valueError},
      {{12032, 9472, 19200}, -1.0f, 27136, valueError},
      {{12032, 9472, 19200}, std::numeric_limits<float>::quiet_NaN(), 27136, valueError},
      {{12032, 9472, 19200}, 450.0f, 27138, operationError},  // top above 639.99 Hz
      {{1024, 65000, 1024}, 20.0f, 27137, operationError},    // base above 639.99 Hz
      // A line that is not 0 never becomes 0: no later frequency could
      // give it back.
      {{9216, 6656, 16384}, 0.0f, 27136, valueError},
      {{9216, 6656, 16384}, 0.0048f, 27136, valueError},
      {{12032, 1, 19200}, 50.0f, 27137, operationError},
      {{12032, 0, 3}, 10.0f, 27138, operationError},
  };
  for (const auto& c : cases) {
    auto tree = MakeTree();
    SetLines(*tree, c.before);
    ExpectFailure([&] { tree->assignReferenceFrequency(c.hertz); }, c.number, c.kind);
    // At 450 Hz the new reference and base are in range, so the top line has to be checked before
    // any of the three is stored.
    const Lines after = LinesOf(*tree);
    EXPECT_EQ(after.reference, c.before.reference);
    EXPECT_EQ(after.base, c.before.base);
    EXPECT_EQ(after.top, c.before.top);
  }
  auto tree = MakeTree();
  SetLines(*tree, {12032, 9472, 19200});
  const anException top =
      ExpectFailure([&] { tree->assignReferenceFrequency(470.0f); }, 27138, operationError);
  EXPECT_EQ(top.message().messageText(),
            "After the adjustment %(1) is applied to %(2), the current top line frequency, the "
            "resulting top line frequency of %(3) would be outside the required range %(4) .. "
            "%(5).");
  EXPECT_EQ(top.message().insertImage(1), "4.0");
  EXPECT_EQ(top.message().insertImage(2), "187.5");
  EXPECT_EQ(top.message().insertImage(3), "750.0");
  EXPECT_EQ(top.message().insertImage(5), "639.99");
  const anException failure =
      ExpectFailure([&] { tree->assignReferenceFrequency(640.0f); }, 27136, valueError);
  EXPECT_EQ(failure.message().insertImage(1), "640.0");
  EXPECT_EQ(failure.message().insertImage(2), "0.00488281");
  // The lowest line that is not 0 bounds a line that was not.
  SetLines(*tree, {12032, 1, 19200});
  const anException base =
      ExpectFailure([&] { tree->assignReferenceFrequency(50.0f); }, 27137, operationError);
  EXPECT_EQ(base.message().insertImage(3), "0.00415559");
  EXPECT_EQ(base.message().insertImage(4), "0.00488281");
  // With no reference to keep, 0 Hz is allowed, so the lower limit in the message is 0.0.
  SetLines(*tree, {0, 6656, 16384});
  EXPECT_EQ(ExpectFailure([&] { tree->assignReferenceFrequency(640.0f); }, 27136, valueError)
                .message()
                .insertImage(2),
            "0.0");
}

// The lines a frequency gives are those it gives a fresh voice, whatever
// frequencies were set or refused before it; lines changed since the last
// one (a speech control, a new voice) are scaled as they are.
TEST(TreeVoiceTest, AFrequencyScalesTheLinesTheLastOneScaled) {
  const Lines male{9216, 6656, 16384};
  const auto linesAfter = [&](std::initializer_list<float> frequencies) {
    auto tree = MakeTree();
    SetLines(*tree, male);
    for (float hertz : frequencies) {
      // A refused step is ignored here so that the next one can show it left no trace: 0.0049 Hz
      // passes the frequency limit but takes the base to 0.36.
      try {
        tree->assignReferenceFrequency(hertz);
      } catch (const anException&) {
      }
    }
    return LinesOf(*tree);
  };
  // Scaling rounded results again would drift: 1 Hz takes the base 6656 to 74, then 2 and 3 Hz to
  // 148 and 222, and 97 Hz to 7178 instead of 7174. So the tree has to start from the lines it had
  // before the last frequency.
  const std::initializer_list<float> sequences[] = {
      {0.0049f, 97.0f},  {97.0f, 0.0049f, 97.0f}, {97.0f, 639.99f, 97.0f}, {200.0f, 97.0f},
      {359.0f, 45.5f, 97.0f}, {97.004f, 97.0f},  {1.0f, 2.0f, 3.0f, 97.0f}, {97.0f, 97.0f, 97.0f},
  };
  const Lines fresh = linesAfter({97.0f});
  for (const auto& sequence : sequences) {
    const Lines after = linesAfter(sequence);
    EXPECT_EQ(after.reference, fresh.reference) << *sequence.begin();
    EXPECT_EQ(after.base, fresh.base) << *sequence.begin();
    EXPECT_EQ(after.top, fresh.top) << *sequence.begin();
  }
  EXPECT_EQ(fresh.base, 7174);  // 6656 x 97 / 90
  EXPECT_EQ(linesAfter({0.0049f}).base, male.base) << "refused: a base of 0";

  auto tree = MakeTree();
  SetLines(*tree, male);
  tree->assignReferenceFrequency(180.0f);
  // The base was 13312 after 180 Hz. A line changed by hand no longer matches what the last
  // frequency stored, so 90 Hz halves 10240 to 5120 instead of going back to 6656.
  tree->currentVoiceReference().baseLine = 10240;  // a speech control: 100 Hz
  tree->assignReferenceFrequency(90.0f);
  EXPECT_EQ(LinesOf(*tree).base, 5120) << "the changed lines are scaled";
  tree->assignReferenceFrequency(180.0f);
  tree->assignVoice(DefaultVoice(maleVoice));
  tree->assignReferenceFrequency(90.0f);
  EXPECT_EQ(LinesOf(*tree).base, 6656) << "a new voice's lines are scaled";
}

TEST(TreeVoiceTest, LineValuesInHertz) {
  EXPECT_NEAR(static_cast<double>(LineValueToHertz(12032)), 117.5, 1e-5);
  EXPECT_NEAR(static_cast<double>(LineValueToHertz(65535)), 639.990234375, 1e-4);
  EXPECT_EQ(LineValueToHertz(0), 0.0L);
}

// A tract scaling is 0 or lies in 10 .. 25000. The first voice uses two allowed edges, 25000 and
// 0; the table then spoils one field at a time with values such as 9 and 25001.
TEST(TreeVoiceTest, AssignVoiceChecksEverythingFirst) {
  aVoice voice = DefaultVoice(femaleVoice);
  voice.backTractScaling = 25000;
  voice.frontTractScaling = 0;
  auto tree = MakeTree();
  tree->assignVoice(voice);
  EXPECT_EQ(tree->voice(), voice);
  EXPECT_EQ(tree->currentVoice(), voice);

  const struct {
    void (*spoil)(aVoice&);
    uint16_t number;
    anExceptionKind kind;
  } cases[] = {
      {[](aVoice& v) { v.gender = static_cast<aVoiceGender>(4); }, 27141, valueError},
      {[](aVoice& v) { v.gender = static_cast<aVoiceGender>(0); }, 27141, valueError},
      {[](aVoice& v) { v.backTractScaling = 9; }, 27142, valueError},
      {[](aVoice& v) { v.backTractScaling = 25001; }, 27142, valueError},
      {[](aVoice& v) { v.frontTractScaling = 9; }, 27143, valueError},
  };
  for (const auto& c : cases) {
    aVoice bad = DefaultVoice(neutralVoice);
    c.spoil(bad);
    ExpectFailure([&] { tree->assignVoice(bad); }, c.number, c.kind);
    EXPECT_EQ(tree->voice(), voice);
  }
  const anException range = ExpectFailure(
      [&] {
        aVoice bad = voice;
        bad.frontTractScaling = 9;
        tree->assignVoice(bad);
      },
      27143, valueError);
  EXPECT_EQ(range.message().insertImage(1), "9");
  EXPECT_EQ(range.message().insertImage(2), "10");
  EXPECT_EQ(range.message().insertImage(3), "25000");

  // One accent is enough to close the tree: the voice accepted above now fails, so a voice has to
  // be assigned before nodes are made.
  tree->newAccent(accentH, 1024);
  ExpectFailure([&] { tree->assignVoice(voice); }, 27140, operationError);
  aTTSTree invalid(10, nullptr, maleVoice);
  ExpectFailure([&] { invalid.assignVoice(voice); }, 27139, operationError);
}

// The rendering hash: twice the gender plus the first ratio, then doubled
// and added field by field.
uint32_t ExpectedKey(const aVoice& v) {
  // Each field weighs twice the next one: alternatingWordProminence2 counts once,
  // alternatingWordProminence1 twice, topLine four times. The order of the list is part of the
  // key.
  uint32_t h = 2u * v.gender + v.downStepRatio;
  for (uint16_t field : {v.finalLoweringRatio, v.rateScalar, v.hStarLegsRatio, v.finalRaisingRatio,
                         v.endEffectTime, v.hMinusTimeFraction, v.backTractScaling,
                         v.frontTractScaling, v.baseLine, v.referenceLine, v.topLine,
                         v.alternatingWordProminence1, v.alternatingWordProminence2})
    h = 2u * h + field;
  return h;
}

TEST(TreeVoiceTest, EqualVoicesShareOneRendering) {
  auto tree = MakeTree();
  aTreeBuilder build(*tree);
  aMinorPhrase* first = build.minorPhrase({"ta"});
  aMinorPhrase* second = build.minorPhrase({"ni"});
  EXPECT_EQ(first->speechRenderingField, second->speechRenderingField);
  EXPECT_EQ(tree->speechRenderingLevel().activeElements(), 1);
  aSpeechRendering* shared = first->speechRenderingField;
  EXPECT_EQ(shared->voiceField, tree->currentVoice());
  EXPECT_EQ(shared->voiceKeyField, ExpectedKey(tree->currentVoice()));

  tree->currentVoiceReference().alternatingWordProminence2 += 1;
  aMinorPhrase* third = build.minorPhrase({"ki"});
  EXPECT_NE(third->speechRenderingField, shared);
  EXPECT_EQ(third->speechRenderingField->voiceKeyField, ExpectedKey(tree->currentVoice()));
  EXPECT_EQ(tree->speechRenderingLevel().activeElements(), 2);

  // Taking the change back must find the first node although a newer one exists, so the lookup
  // cannot look at the latest node alone.
  tree->currentVoiceReference().alternatingWordProminence2 -= 1;
  EXPECT_EQ(tree->speechRenderingForCurrentVoice(), shared);
  EXPECT_EQ(tree->speechRenderingLevel().activeElements(), 2);
}

TEST(TreeVoiceTest, TheHashWrapsAndEqualHashesStillCompareVoices) {
  aVoice big = DefaultVoice(maleVoice);
  big.alternatingWordProminence1 = 65535;
  big.topLine = 65535;
  EXPECT_EQ(VoiceKey(big), ExpectedKey(big));
  // Two voices with one hash: the later field's extra unit makes up for the
  // earlier field's missing half.
  auto tree = MakeTree();
  aVoice a = DefaultVoice(maleVoice);
  aVoice b = a;
  // Minus 1 in a field that counts twice and plus 2 in one that counts once cancel out: 2 x 512 +
  // 717 is 1741, and so is 2 x 511 + 719.
  b.alternatingWordProminence1 -= 1;
  b.alternatingWordProminence2 += 2;
  // Without equal keys, two separate nodes would prove nothing about the comparison of the voices
  // themselves.
  ASSERT_EQ(ExpectedKey(a), ExpectedKey(b));
  tree->currentVoiceReference() = a;
  aSpeechRendering* ra = tree->speechRenderingForCurrentVoice();
  tree->currentVoiceReference() = b;
  aSpeechRendering* rb = tree->speechRenderingForCurrentVoice();
  EXPECT_NE(ra, rb);
  EXPECT_EQ(rb->voiceField, b);
}

}  // namespace
