/*
 * Turns one part of a phoneme, with a target length in samples, into pitch periods and those into
 * synthesizer frames. PlacePitchmarks walks along the output time, finds the matching place in the
 * unit's residual and queues one info per period with interpolated gain and codes. Its state
 * carries the overshoot and the source position into the next part, so parts must be placed in
 * speaking order. The hand-over then fills a frame from each info, and there the filter
 * coefficients are worked out from the codes if they are not yet valid.
 */
#include "reslpccs/pitchmarks.h"

#include <algorithm>
#include <cmath>

#include "common/tree/phoneme.h"

char PhonemeSymbol(const anAbstractPhoneme& Phoneme) {
  // A phoneme node reads its symbol through its definition; a silence has its own.
  return Phoneme.definition() == nullptr && dynamic_cast<const aPhoneme*>(&Phoneme) != nullptr ? '?'
                                                                                           : Phoneme.symbol();
}

// Converts the codes on the first request and keeps the result until setElement marks it out of
// date.
const float* aPitchmarkSynthesisInfo::coefficients() {
  if (!coefficientsValid) {
    LineSpectralToCoefficients(codesField.data(), std::min<unsigned>(n, mostCodes), coefficientsField.data());
    coefficientsValid = true;
  }
  return coefficientsField.data();
}

float aPitchmarkSynthesisInfo::coefficient(unsigned Index) { return coefficients()[Index]; }

void aPitchmarkSynthesisInfo::setElement(unsigned Element, int32_t Value) {
  if (Element == gainElement)
    gainCode = Value;
  else
    codesField[Element] = Value;
  coefficientsValid = false;
}

namespace {
// The step is cut towards zero, so the result leans to Left: halfway from 100 to 103 gives 101,
// and from 103 to 100 gives 102.
int32_t Interpolate(int32_t Left, int32_t Right, float Fraction) {
  return Left + static_cast<int32_t>(Fraction * float(Right - Left));
}

// The contour has one entry per 5 ms. At 22050 Hz, sample 2205 is 100 ms and reads entry 20. A
// time outside the contour, or no contour at all, gives 0.
int32_t ContourValue(const aPitchmarkPlacementContext& Context, int64_t Time) {
  if (Context.contour == nullptr || Time < 0 || !(Context.samplingRate > 0.0f)) return 0;
  const int64_t entry = static_cast<int64_t>(double(Time) * 1000.0 / Context.samplingRate) / 5;
  return entry < int64_t(Context.contour->size()) ? (*Context.contour)[size_t(entry)] : 0;
}
}  // namespace

// Appends the periods of one part to Infos. The unit needs at least two pitchmarks, because the
// search works on a pair and p - 2 is unsigned.
bool PlacePitchmarks(const aPitchmarkPart& Part, const aPitchmarkPlacementContext& Context,
                     aPitchmarkPlacementState& State, aSynthesisInfoQueue& Infos) {
  const aResLPCUnit& unit = *Context.unit;
  const int32_t d = Part.duration;
  // An earlier period already reaches past this part, so nothing is placed and the state is left
  // unchanged.
  if (State.partOffset >= d) return true;
  const unsigned p = unit.pitchmarkCount();
  // The residual's end stands for the pitchmark after the last.
  auto mark = [&unit, p](unsigned i) -> int64_t { return i < p ? unit.pitchmark(i) : unit.residualCount(); };
  bool first = true, skipped = false;
  while (State.partOffset < d) {
    // Output time is mapped to the residual: with warp 0.5, offset 200 and carry 30, the place is
    // 130 samples after the start of segment 0.
    const int64_t m = static_cast<int64_t>(float(State.partOffset) * Part.warp + State.sourceCarry) +
                      unit.segmentStart(0);
    // The search starts from the last pair used, as the source place usually moves little between
    // periods, and the loops below move it either way.
    unsigned i = State.newUnit ? 1u : State.chosen;
    State.newUnit = false;
    i = std::min(i, p - 2);
    while (i > 0 && mark(i) >= m) --i;
    while (i < p - 2 && mark(i + 1) < m) ++i;
    // The nearer pitchmark supplies the residual, and a tie goes to the left one: between 100 and
    // 200, place 150 takes 100 and 160 takes 200.
    unsigned o = m - mark(i) <= mark(i + 1) - m ? i : i + 1;
    // Both neighbours of o are used below, so o may be neither the first pitchmark nor the
    // residual's end.
    o = std::clamp(o, 1u, p - 1);
    // Outside the unit's pitchmarks the nearest pair is used as it is.
    const float fraction = std::clamp(float(m - mark(i)) / float(mark(i + 1) - mark(i)), 0.0f, 1.0f);
    State.chosen = static_cast<uint16_t>(i);
    State.previous = static_cast<uint16_t>(o - 1);
    State.next = static_cast<uint16_t>(o + 1);
    State.fraction = fraction;

    aPitchmarkSynthesisInfo& info = Infos.emplace_back();
    info.phoneme = Part.phoneme;
    info.closurePart = Part.closure ? 1 : 0;
    info.boundary = first && Part.boundary;
    info.join = first && Part.join;
    info.n = std::min<uint16_t>(unit.coefficientCount(), aPitchmarkSynthesisInfo::mostCodes);
    info.position = Part.start + State.partOffset;
    // Gain and codes are blended from the pair around the source place, while the residual comes
    // whole from around the single pitchmark o.
    info.gainCode = Interpolate(unit.gainCode(i), unit.gainCode(i + 1), fraction);
    for (unsigned k = 0; k < info.n; ++k) info.setCode(k, Interpolate(unit.code(i, k), unit.code(i + 1, k), fraction));
    info.unit = unit;
    info.leadInStart = static_cast<uint32_t>(mark(o - 1));
    info.leadInEnd = info.mainStart = static_cast<uint32_t>(mark(o));
    info.mainEnd = static_cast<uint32_t>(mark(o + 1));
    info.unvoiced = unit.unvoiced(o);
    // An unvoiced value of 1 keeps the source period's own length; otherwise the length follows
    // the contour at the output position.
    const uint32_t length = info.unvoiced == 1 ? info.mainLength()
                                               : TargetPeriod(Context.rateWord, ContourValue(Context, info.position));
    // A period of 0 would never advance.
    info.length = std::max<uint32_t>(length, 1);
    first = false;
    // With bursts kept, a closure period that would run over the part's end is removed again. The
    // result is true if it carried the boundary or join mark, which is then not in the queue.
    if (Context.keepBursts && Part.closure && int64_t(State.partOffset) + info.length > d) {
      skipped = info.boundary || info.join;
      Infos.pop_back();
      break;
    }
    State.partOffset += static_cast<int32_t>(info.length);
  }
  // The next part starts where the last period ended. With d = 300, a period ending at 330 leaves
  // 30; a closure period dropped at 250 leaves -50, so the next part begins 50 samples early and
  // closes the gap.
  State.partOffset -= d;
  State.sourceCarry += Part.warp * float(d);
  return skipped;
}

// Fills the pool's current frame from Info and commits it, flushing the synthesizer when the
// commit asks for it. The pool is started on the first call, before a frame is requested; if there
// is no frame, the period is dropped.
void aPitchmarkHandOver::pass(aPitchmarkSynthesisInfo& Info, aResLPCCatSynthesizer& Synthesizer, float Gain) {
  aResLPCSynthesisParameters& parameters = Synthesizer.parameters();
  if (!parameters.poolStarted) {
    Synthesizer.pool().start();
    parameters.poolStarted = true;
  }
  aResLPCSynthesisFrame* frame = Synthesizer.pool().current();
  if (frame == nullptr) return;
  frame->unvoiced = Info.unvoiced;
  frame->mainLength = std::min(Info.length, aResLPCSynthesisFrame::mostMainSamples);
  const unsigned n = std::min<unsigned>(Info.n, unsigned(frame->coefficients.size()));
  std::copy_n(Info.coefficients(), n, frame->coefficients.begin());
  // The lead-in keeps its last samples when it is longer than a frame holds.
  const uint32_t leadIn = std::min(Info.leadInLength(), aResLPCSynthesisFrame::mostLeadInSamples);
  frame->leadInLength = leadIn;
  Info.unit.copyResidual(Info.leadInEnd - leadIn, leadIn, frame->leadInSamples.data());
  // A source period longer than the frame's main part is cut, and a shorter one is filled up with
  // zeros: 150 source samples for a length of 200 leave 50 zeros.
  const uint32_t source = std::min(frame->mainLength, Info.mainLength());
  Info.unit.copyResidual(Info.mainStart, source, frame->mainSamples.data());
  std::fill(frame->mainSamples.begin() + source, frame->mainSamples.begin() + frame->mainLength, int16_t(0));
  frame->reverse = false;
  frame->level = parameters.levelFactor * float(Info.gainCode);
  frame->gain = Gain;
  if (Info.unvoiced != 0) {
    // An unvoiced stretch used again is played reversed, and the memory is then cleared, so
    // repeats alternate: forward, reversed, forward.
    if (memoryValid && memoryUnit == Info.unit.offset() && memoryStart == Info.leadInStart) {
      frame->reverse = true;
      memoryValid = false;
    } else {
      memoryValid = true;
      memoryUnit = Info.unit.offset();
      memoryStart = Info.leadInStart;
    }
  }
  if (Synthesizer.pool().commit()) Synthesizer.flush();
}
