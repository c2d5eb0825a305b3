// The phrase curve of a major phrase, the accent curves on top of it and
// the conversion to F0 targets.

#include <cmath>
#include <cstdint>
#include <limits>

#include "common/tree/phoneme.h"
#include "common/tree/phrases.h"
#include "common/tree/speech_rendering.h"
#include "common/tree/syllable.h"
#include "common/tree/word.h"
#include "cppbase/exception.h"
#include "qinton/accent_groups.h"

namespace {

using P = anIntonationParameter;

// Seconds per curve sample; it must match the division of millisecond times by 5 that gives the
// frame count.
constexpr double step = 0.005;
constexpr double positionFactors[5] = {1.0, 0.798, 0.741, 0.662, 0.63};

// Indexes from 4 up share the last factor, 0.63. It is asked both for a zero-based position and
// for a count, so a lone minor phrase gets 1.0 for the one and 0.798 for the other.
double PositionFactor(uint32_t Index) { return positionFactors[Index < 4 ? Index : 4]; }

// Tree lines are in 1/102.4 Hz; the divisor is a single-precision value.
double Hertz(uint16_t Line) { return static_cast<double>(Line) / static_cast<double>(102.4f); }

[[noreturn]] void RaisePhraseFailure(uint16_t Number, const char *Text, const aTreeNode &Node) {
  anException(dataError, aMessage(Number, fatalErrorSeverity, Text, TTS_HERE, std::to_string(Node.nodeId()))).raise();
}

// Sets the registers from the minor phrase's voice; returns its anchor value.
double SetRegisters(const anIntonationModel &Model, const aMinorPhrase &Minor, aPhraseRegisters &Registers) {
  if (Minor.speechRenderingField == nullptr)
    RaisePhraseFailure(40311, "intonation: The minor phrase %(1) has no speech rendering.", Minor);
  const aVoice &voice = Minor.speechRenderingField->voice();
  double reference = Hertz(voice.referenceLine), base = Hertz(voice.baseLine), top = Hertz(voice.topLine);
  double ratio = Model.parameter(P::DInit2MidRatio);
  // The initial and middle levels lie on either side of the reference: 100 Hz with a ratio of 1.25
  // gives 125 and 80.
  Registers.initialLevel = reference * ratio;
  Registers.midLevel = reference / ratio;
  Registers.baseLevel = base;
  Registers.questionFinalLevel = reference * Model.parameter(P::QDInitRatio) / Model.parameter(P::QInit2MidRatio) *
                                 Model.parameter(P::QFinal2MidRatio);
  // Two percent of the span from reference to top, the unit that excursions are later multiplied
  // by: 100 and 200 Hz give 2 Hz.
  return (top - reference) * 0.02;
}

// Appends the phrase curve from the running time t on; stops adding once
// the curve covers the Limit frames that become targets.
class aPhraseCurveWriter {
public:
  aPhraseCurveWriter(std::vector<double> &Curve, double Start, int64_t Limit)
      : curveField(Curve), timeField(Start), limitField(Limit) {}
  double time() const { return timeField; }
  bool full() const { return static_cast<int64_t>(curveField.size()) >= limitField; }
  template <typename Value> void appendWhile(double End, Value value) {
    // The end is inclusive and the time runs on between calls, so the next piece starts one step
    // after the last sample and an end already passed adds nothing.
    while (timeField <= End && !full()) {
      curveField.push_back(value(timeField));
      timeField += step;
    }
  }

private:
  std::vector<double> &curveField;
  double timeField;
  int64_t limitField;
};

// Each minor phrase decays from its start to a plateau L at the accent's start, then stays level;
// the last one slopes on from L to its end value. The registers are left with the last minor
// phrase's levels, which addAccentCurve then gets.
void BuildPhraseCurve(const anIntonationModel &Model, aPhraseRegisters &Registers, const aMajorPhrase &Phrase,
                      const std::vector<anAccentGroup> &Groups, int64_t N, std::vector<double> &Curve,
                      std::vector<double> &Anchors) {
  const double steepness = Model.parameter(P::Steepness);
  uint32_t n = 0;
  for (const aMinorPhrase *minor = Phrase.firstMinorPhrase();; minor = static_cast<const aMinorPhrase *>(minor->nextNode())) {
    ++n;
    if (minor == Phrase.lastMinorPhrase()) break;
  }
  aPhraseCurveWriter writer(Curve, Phrase.startTime() * 0.001, N);
  uint32_t k = 0;
  for (const aMinorPhrase *minor = Phrase.firstMinorPhrase();; minor = static_cast<const aMinorPhrase *>(minor->nextNode()), ++k) {
    Anchors.push_back(SetRegisters(Model, *minor, Registers));
    const anAccentGroup *group = &Groups.front();
    // No break here: the last group of the minor phrase wins, and the first group of all stands in
    // when it has none.
    for (const anAccentGroup &candidate : Groups)
      if (candidate.firstSyllable->word()->minorPhrase() == minor) group = &candidate;
    const double tg = group->startTime, tp = group->finalSonorant->endTime() * 0.001;
    const double t0 = minor->initialSilence().startTime() * 0.001, tE = minor->finalSilence().endTime() * 0.001;
    const bool lastMinor = minor == Phrase.lastMinorPhrase();

    const double initial = Registers.initialLevel, mid = Registers.midLevel, base = Registers.baseLevel;
    double start = initial * std::pow(PositionFactor(k), Model.parameter(P::MnPosEffect)) *
                   std::pow(PositionFactor(n), Model.parameter(P::MnCntEffect));
    // End values step evenly from mid down to base: with n = 3 they are mid, halfway and base. The
    // test for n == 1 also avoids a division by zero.
    double end = (n == 1 || k == n - 1) ? base : base + (mid - base) * (n - k - 1) / (n - 1);
    // Equal initial and base levels leave no fall to share out.
    double L = initial == base ? start : start - (initial - mid) * (start - end) / (initial - base);
    double v = start - L;
    // A linear term that takes away what is left of the exponential at tg, so the decay meets L
    // exactly there and the next piece joins without a jump.
    double c = tg == t0 ? 0.0 : std::exp(-steepness * (tg - t0)) * v / (tg - t0);
    double slope = lastMinor && tp != tg ? (end - L) / (tp - tg) : 0.0;
    // Makes the line pass through L at tg.
    double offset = L - slope * tg;

    writer.appendWhile(tg, [&](double t) { return L + v * std::exp(-steepness * (t - t0)) - (t - t0) * c; });
    writer.appendWhile(tp, [&](double t) { return slope * t + offset; });
    if (lastMinor) {
      writer.appendWhile(tE, [&](double) { return slope * tp + offset; });
      break;
    }
    writer.appendWhile(tE, [&](double) { return L; });
  }
}

// Cuts toward zero (123.9 gives 123) and clamps first, since converting an out-of-range double to
// an integer is undefined.
int32_t Target(double Value) {
  if (std::isnan(Value)) return 0;
  double truncated = std::trunc(Value);
  if (truncated >= static_cast<double>(std::numeric_limits<int32_t>::max())) return std::numeric_limits<int32_t>::max();
  if (truncated <= static_cast<double>(std::numeric_limits<int32_t>::min())) return std::numeric_limits<int32_t>::min();
  return static_cast<int32_t>(truncated);
}

} // namespace

// A linear congruential generator with values from 0 to 32767. Each thread starts from state 1 and
// so repeats the same sequence, beginning with 41.
uint32_t NextIntonationRandom() {
  thread_local uint32_t state = 1;
  state = state * 214013u + 2531011u;
  return (state >> 16) & 0x7FFFu;
}

void computePhraseIntonation(const anIntonationModel &Model, aPhraseRegisters &Registers, aMajorPhrase &Phrase,
                             std::vector<anAccentGroup> &Groups, anIntonationWorkspace &Workspace) {
  uint32_t startTime = Phrase.startTime(), endTime = Phrase.endTime();
  if (startTime == UndefinedTiming || endTime == UndefinedTiming)
    RaisePhraseFailure(40312, "intonation: The major phrase %(1) has no times; durations must be computed first.",
                       Phrase);
  // Both ends are cut to the 5 ms grid before subtracting, so phrases that meet share no frame and
  // lose none: 1004 to 1011 gives 202 - 200 = 2.
  int64_t N = int64_t{endTime / 5} - int64_t{startTime / 5};
  if (N <= 0 || Groups.empty()) return;

  std::vector<double> &curve = Workspace.phraseCurve, &anchors = Workspace.anchors;
  // The workspace is reused from phrase to phrase and the builder appends, so old samples must go
  // first.
  curve.clear();
  anchors.clear();
  BuildPhraseCurve(Model, Registers, Phrase, Groups, N, curve, anchors);
  const double random = Model.parameter(P::Random);
  for (anAccentGroup &group : Groups) {
    group.anchorValue = group.minorPhraseIndex < anchors.size() ? anchors[group.minorPhraseIndex] : 0.0;
    const std::vector<double> &accentCurve = computeAccentCurve(Model, group, Workspace);
    // Drawn for every group even when Random is 0, so the sequence advances alike. With Random 0.1
    // the excursion is scaled by 0.9 to 1.1.
    double u = static_cast<double>(NextIntonationRandom()) / 32767.0;
    double r = random * (2.0 * u - 1.0);
    // Changes the group in place from a relative excursion to one in Hz, after computeAccentCurve
    // has seen the relative one. A second run over the same groups would scale them again.
    group.excursion = (1.0 + r) * group.anchorValue * group.excursion;
    addAccentCurve(curve, accentCurve, Registers, group, N);
  }
  // The loop below falls back on the last sample, which an empty curve does not have.
  if (curve.empty()) return;
  const double slope = Model.parameter(P::Slope), intercept = Model.parameter(P::Intercept);
  std::vector<int32_t> &targets = Phrase.f0BufferField;
  targets.reserve(targets.size() + static_cast<std::size_t>(N));
  // Writes exactly N targets after those already in the buffer, in hundredths: 120.5 becomes
  // 12050.
  for (int64_t i = 0; i < N; ++i) {
    // A curve a step short of the frames repeats its last value.
    double value = i < static_cast<int64_t>(curve.size()) ? curve[static_cast<std::size_t>(i)] : curve.back();
    targets.push_back(Target((slope * value + intercept) * 100.0));
  }
}
