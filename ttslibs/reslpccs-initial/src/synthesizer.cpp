/*
 * Turns waiting frames into 16-bit samples by filtering, shaping and overlap-adding them. Frames
 * collect in a ring pool and bookmarks wait under the pool index of their frame; flush drains the
 * pool, filtering frames in pairs, then shaping each one, measuring its energy and adding it to
 * the sample queue. A frame fades in over the faded end of the one before, so the order of frames
 * matters, and previousFrameLengthField carries the last length from one flush to the next.
 * configure must come first, as it builds the pool and sizes the filter.
 */
#include "reslpccs/synthesizer.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace {
// Truncated toward zero, kept inside 16 bits; the same as std::trunc and a
// clamp, without a library call per sample.
int16_t Saturate(float Value) {
  // The comparison is negated so that NaN, for which it fails, comes here too and becomes 0.
  if (!(Value > float(std::numeric_limits<int16_t>::min())))
    return std::isnan(Value) ? 0 : std::numeric_limits<int16_t>::min();
  // The bound is 32768, not 32767: a value such as 32767.6 goes on to the cast, which truncates it
  // to 32767.
  if (Value >= -float(std::numeric_limits<int16_t>::min())) return std::numeric_limits<int16_t>::max();
  return static_cast<int16_t>(static_cast<int32_t>(Value));
}

// std::trunc: floats of 2^23 and more are whole already (NaN stays NaN).
float Truncate(float Value) {
  // Below 2^23 the value fits an int32_t; for one that does not, the cast would be undefined.
  return std::fabs(Value) < 8388608.0f ? float(static_cast<int32_t>(Value)) : Value;
}
}  // namespace

// The frames are made once and reused round the ring. Each keeps a pointer to Parameters, which
// must therefore outlive the pool and stay at its address.
aResLPCWSFramePool::aResLPCWSFramePool(const aResLPCSynthesisParameters& Parameters, uint16_t Count) {
  framesField.reserve(Count);
  for (uint16_t i = 0; i < Count; ++i) {
    auto frame = std::make_unique<aResLPCSynthesisFrame>();
    frame->coefficients.assign(Parameters.coefficientCount, 0.0f);
    frame->parameters = &Parameters;
    framesField.push_back(std::move(frame));
  }
}

void aResLPCWSFramePool::start() {
  emptyField = true;
  fullField = false;
  writeField = readField = 0;
}

aResLPCSynthesisFrame* aResLPCWSFramePool::current() {
  return fullField || framesField.empty() ? nullptr : framesField[writeField].get();
}

aResLPCSynthesisFrame* aResLPCWSFramePool::oldest() {
  return emptyField || framesField.empty() ? nullptr : framesField[readField].get();
}

// Equal indices can mean an empty or a full pool, and the two flags tell which. Once this returns
// true, current() gives null until next() frees a frame.
bool aResLPCWSFramePool::commit() {
  if (fullField || framesField.empty()) return fullField;
  emptyField = false;
  writeField = before(writeField);
  if (writeField == readField) fullField = true;
  return fullField;
}

// Lets go of the oldest frame without clearing it. flush relies on that: it still reads the frame
// after this call, so nothing may refill the pool in between. The result says whether another
// frame waits.
bool aResLPCWSFramePool::next() {
  if (emptyField || framesField.empty()) return false;
  readField = before(readField);
  if (readField == writeField) emptyField = true;
  fullField = false;
  return !emptyField;
}

aResLPCCatSynthesizer::aResLPCCatSynthesizer(bool FrameReversal, float DeEmphasis)
    : frameReversalField(FrameReversal), deEmphasisOnField(DeEmphasis != 0.0f), deEmphasisField(DeEmphasis) {}

void aResLPCCatSynthesizer::configure(anAudioFormat AudioFormat, bool LittleEndian, uint16_t CoefficientCount,
                                      float InventoryScale, const aFixedFormantList* FixedFormants,
                                      uint16_t FrameCount) {
  parametersField.poolStarted = false;
  parametersField.littleEndian = LittleEndian;
  parametersField.coefficientCount = CoefficientCount;
  parametersField.inventoryScale = InventoryScale;
  parametersField.levelFactor = InventoryScale * aResLPCSynthesisParameters::levelFactorPerScale;
  parametersField.outputEncoding = IsValidAudioFormat(AudioFormat) ? OutputEncoding(AudioFormat) : linear16Encoding;
  parametersField.fixedFormants = FixedFormants;
  setOutputEncoding(parametersField.outputEncoding);
  setHostByteOrder(LittleEndian);
  setFixedFormants(FixedFormants);
  filterField.resize(CoefficientCount);
  // Left uninitialised, since EnergyTerms writes the terms before SumTerms reads them.
  termsField = std::make_unique_for_overwrite<double[]>(aVTractFilter::lanes * size_t(frameSampleCapacity));
  // Comes after the parameters are set, because the new frames take their coefficient count from
  // them.
  poolField = std::make_unique<aResLPCWSFramePool>(parametersField, FrameCount);
}

void aResLPCCatSynthesizer::dropWaitingFrames() {
  if (poolField) poolField->start();
  pendingField.clear();
}

// With the previous length at 0 the next frame gets no fade-in and is not laid over older samples.
// dropWaitingFrames, in contrast, leaves the samples and that length alone.
void aResLPCCatSynthesizer::restart() {
  pendingField.clear();
  if (poolField) poolField = std::make_unique<aResLPCWSFramePool>(parametersField, poolField->count());
  parametersField.poolStarted = false;
  previousFrameLengthField = 0;
  samples().clear();
  endOutput();
}

// Until its frame is synthesized, a bookmark's location is a pool index; placeBookmarks then
// replaces it with a byte position.
void aResLPCCatSynthesizer::addPendingBookmark(aBookMarkElement Element) {
  const uint16_t index = poolField ? poolField->writeIndex() : 0;
  pendingField.push_back(std::make_unique<aBookMarkStreamPoint>(index, std::move(Element)));
}

void aResLPCCatSynthesizer::placeWaitingTextBookmarks() {
  const uint32_t end = queueStartField + BytesPerSample(parametersField.outputEncoding) *
                                             static_cast<uint32_t>(samples().size());
  // User bookmarks are settled at the present end of the samples, while the others go on waiting
  // for their frames in unchanged order. With no bookmark list, a settled one is discarded.
  for (auto point = pendingField.begin(); point != pendingField.end();) {
    const uint32_t type = (*point)->element().type();
    if (type != userNumberBookMark && type != userTextBookMark) {
      ++point;
      continue;
    }
    (*point)->setLocation(end);
    if (bookmarkListField != nullptr) bookmarkListField->push_back(std::move(*point));
    point = pendingField.erase(point);
  }
}

uint32_t aResLPCCatSynthesizer::flush() {
  if (!poolField || poolField->oldest() == nullptr) return 0;
  const uint32_t bytesPerSample = BytesPerSample(parametersField.outputEncoding);
  uint32_t produced = 0;
  // Frames are filtered two at a time (their filters are independent), then
  // synthesized one after the other, oldest first.
  bool more = true;
  while (more) {
    const aResLPCSynthesisFrame* frames[aVTractFilter::lanes] = {poolField->oldest(), nullptr};
    uint16_t indices[aVTractFilter::lanes] = {poolField->readIndex(), 0};
    // The frame's pointer and index are taken before this call moves the pool on. Three waiting
    // frames run as one pair and then one alone.
    if (!poolField->next()) {
      const aVTractFilter::aStretch alone = StretchOf(*frames[0]);
      // The filter is cleared once for both runs, so the main samples follow on from the lead-in.
      filterField.clear(alone.coefficients);
      filterField.run(alone.leadIn, alone.leadInCount);
      filterField.run(alone.main, alone.mainCount);
      float* const filtered[] = {filterField.output()};
      produced += synthesizeFiltered(frames, indices, filtered, 1);
      break;
    }
    frames[1] = poolField->oldest();
    indices[1] = poolField->readIndex();
    filterField.runPair(StretchOf(*frames[0]), StretchOf(*frames[1]));
    float* const filtered[] = {filterField.output(0), filterField.output(1)};
    produced += synthesizeFiltered(frames, indices, filtered, 2);
    more = poolField->next();
  }
  return bytesPerSample * produced;
}

aResLPCCatSynthesizer::aVTractFilter::aStretch aResLPCCatSynthesizer::StretchOf(const aResLPCSynthesisFrame& Frame) {
  aVTractFilter::aStretch stretch;
  stretch.coefficients = Frame.coefficients.data();
  stretch.leadIn = Frame.leadInSamples.data();
  // The same caps are applied in shapeFrame and synthesizeFiltered. They have to agree, or the
  // marks would not match the samples that were filtered.
  stretch.leadInCount = std::min(Frame.leadInLength, aResLPCSynthesisFrame::mostLeadInSamples);
  stretch.main = Frame.mainSamples.data();
  stretch.mainCount = std::min(Frame.mainLength, aResLPCSynthesisFrame::mostMainSamples);
  return stretch;
}

namespace {
// The weighted squares of a shaped frame, each formed as the energy's
// terms always were.
uint32_t EnergyTerms(const float* Frame, const uint32_t Marks[4], const float* Rising, const float* Falling,
                     double* Terms) {
  // With both ramps present, doubling them makes the weights add up to the sample count: four
  // rising samples (0, 0.25, 0.5, 0.75) give 3 and four falling ones (1 down to 0.25) give 5,
  // together 8. That lets overlapAdd divide the energy by the count to get a mean square.
  const uint32_t m0 = Marks[0], m1 = Marks[1], m2 = Marks[2], total = Marks[3];
  double* term = Terms - m0;
  for (uint32_t i = m0; i < m1; ++i) term[i] = 2.0 * double(Frame[i]) * Frame[i] * Rising[i - m0];
  for (uint32_t i = m1; i < m2; ++i) term[i] = double(Frame[i]) * Frame[i];
  for (uint32_t i = m2; i < total; ++i) term[i] = 2.0 * double(Frame[i]) * Frame[i] * Falling[i - m2];
  return total - m0;
}

// Each frame's terms summed in order; two frames' sums side by side, so
// that neither waits on the other's additions.
void SumTerms(const double* const Terms[], const uint32_t Counts[], unsigned Frames, double Energies[]) {
  Energies[0] = Energies[1] = 0.0;
  uint32_t i = 0;
  if (Frames == 2) {
    for (const uint32_t common = std::min(Counts[0], Counts[1]); i < common; ++i) {
      Energies[0] += Terms[0][i];
      Energies[1] += Terms[1][i];
    }
  }
  // Goes on where the shared part ended: the rest of the longer frame or, for a single frame,
  // everything from 0.
  for (unsigned f = 0; f < Frames; ++f)
    for (uint32_t k = i; k < Counts[f]; ++k) Energies[f] += Terms[f][k];
}

// The sum of Weights[k] Values[k] (of Values[k] without weights), in four
// running sums so that no addition waits on the one before.
template <bool Weighted>
float WeightedSum(const float* Values, const float* Weights, uint32_t Count) {
  float sums[4] = {0.0f, 0.0f, 0.0f, 0.0f};
  uint32_t k = 0;
  for (; k + 4 <= Count; k += 4)
    for (unsigned lane = 0; lane < 4; ++lane)
      sums[lane] += Weighted ? Weights[k + lane] * Values[k + lane] : Values[k + lane];
  float sum = (sums[0] + sums[1]) + (sums[2] + sums[3]);
  // Up to three values are left over: ten values make two rounds of four and a tail of two.
  for (; k < Count; ++k) sum += Weighted ? Weights[k] * Values[k] : Values[k];
  return sum;
}
}  // namespace

void aResLPCCatSynthesizer::RemoveWindowedMean(float* Frame, const aFrameShape& Shape) {
  const uint32_t m0 = Shape.marks[0], m1 = Shape.marks[1], m2 = Shape.marks[2], total = Shape.marks[3];
  // The rising weights k / e sum to (e - 1) / 2, the falling (h - k) / h to
  // (h + 1) / 2 over h of them.
  const uint32_t e = m1 - m0, h = total - m2;
  // With e = 4, two flat samples and h = 4 this is 1.5 + 2 + 2.5 = 6.
  const float weight = (e > 0 ? float(e - 1) / 2.0f : 0.0f) + float(m2 - m1) + (h > 0 ? float(h + 1) / 2.0f : 0.0f);
  // A lone rising sample, for instance, has weight 0, and the division below would have no usable
  // result.
  if (!(weight > 0.0f)) return;
  const float sum = WeightedSum<true>(Frame + m0, Shape.rising.data(), e) + WeightedSum<false>(Frame + m1, nullptr, m2 - m1) +
                    WeightedSum<true>(Frame + m2, Shape.falling.data(), h);
  const float mean = sum / weight;
  // The mean is taken off unweighted, which brings the windowed sum to zero, apart from rounding.
  for (uint32_t i = m0; i < total; ++i) Frame[i] -= mean;
}

uint32_t aResLPCCatSynthesizer::synthesizeFiltered(const aResLPCSynthesisFrame* const Frames[],
                                                   const uint16_t Indices[], float* const Filtered[],
                                                   unsigned Count) {
  const double* terms[aVTractFilter::lanes];
  uint32_t termCounts[aVTractFilter::lanes];
  // The second frame's fade-in depends on the first one's length, which previousFrameLengthField
  // does not hold until the output loop below; this copy carries it ahead.
  uint32_t previous = previousFrameLengthField;
  for (unsigned f = 0; f < Count; ++f) {
    aFrameShape& shape = shapesField[f];
    shapeFrame(*Frames[f], Filtered[f], previous, shape);
    double* frameTerms = termsField.get() + f * size_t(frameSampleCapacity);
    termCounts[f] = EnergyTerms(Filtered[f], shape.marks, shape.rising.data(), shape.falling.data(), frameTerms);
    terms[f] = frameTerms;
    previous = std::min(Frames[f]->mainLength, aResLPCSynthesisFrame::mostMainSamples);
  }
  double energies[aVTractFilter::lanes];
  SumTerms(terms, termCounts, Count, energies);
  uint32_t produced = 0;
  for (unsigned f = 0; f < Count; ++f) {
    // Must precede overlapAdd: the queue's end is then where the frame's first main sample will
    // go, after its fade-in.
    placeBookmarks(Indices[f]);
    overlapAdd(Filtered[f], shapesField[f], energies[f], Frames[f]->gain, Frames[f]->level);
    previousFrameLengthField = std::min(Frames[f]->mainLength, aResLPCSynthesisFrame::mostMainSamples);
    produced += previousFrameLengthField;
  }
  return produced;
}

void aResLPCCatSynthesizer::placeBookmarks(uint16_t Index) {
  const uint32_t bytesPerSample = BytesPerSample(parametersField.outputEncoding);
  // Looks at the front alone, so bookmarks have to wait in the order of their frames; one for a
  // later frame ends the loop.
  while (!pendingField.empty() && pendingField.front()->location() == Index) {
    std::unique_ptr<aBookMarkStreamPoint> point = std::move(pendingField.front());
    pendingField.pop_front();
    point->setLocation(queueStartField + static_cast<uint32_t>(bytesPerSample * samples().size()));
    if (bookmarkListField != nullptr) bookmarkListField->push_back(std::move(point));
  }
}

void aResLPCCatSynthesizer::shapeFrame(const aResLPCSynthesisFrame& Frame, float* Filtered, uint32_t PreviousLength,
                                       aFrameShape& Shape) const {
  const uint32_t c = std::min(Frame.mainLength, aResLPCSynthesisFrame::mostMainSamples);
  const uint32_t d = std::min(Frame.leadInLength, aResLPCSynthesisFrame::mostLeadInSamples);
  // For a previous length of 100, a lead-in of 60 and 81 main samples, e is 50, the halves are 41
  // and 40, and the marks 10, 60, 101 and 141.
  const uint32_t e = std::min(PreviousLength / 2, d);
  const uint32_t firstHalf = (c + 1) / 2, half = c / 2;
  // When e is half the previous length, the weight k / e and the previous frame's (e - k) / e add
  // up to 1 at each overlapped sample. A shorter lead-in shortens the fade-in and breaks that
  // match.
  for (uint32_t k = 0; k < e; ++k) Shape.rising[k] = float(k) / float(e);
  for (uint32_t k = 0; k < half; ++k) Shape.falling[k] = float(half - k) / float(half);
  Shape.marks[0] = d - e;
  Shape.marks[1] = d;
  Shape.marks[2] = d + firstHalf;
  Shape.marks[3] = d + c;
  if (deEmphasisOnField) {
    // Each output mixes the input with the output before it, so direction matters: this runs in
    // the filter's order, ahead of the reversal.
    const float a1 = deEmphasisField;
    float previous = 0.0f;
    for (uint32_t i = 0; i < d + c; ++i) previous = Filtered[i] = (1.0f - a1) * Filtered[i] + a1 * previous;
  }
  // The filtered samples are this frame's alone: a reversed frame is turned
  // round in place, so every loop after this reads forward.
  if (Frame.reverse && frameReversalField) std::reverse(Filtered, Filtered + d + c);
  // Follows the reversal because the marks and weights describe the frame as it is laid into the
  // queue.
  if (zeroMeanField) RemoveWindowedMean(Filtered, Shape);
}

void aResLPCCatSynthesizer::overlapAdd(const float* Filtered, const aFrameShape& Shape, double Energy, float Gain,
                                       float Level) {
  const uint32_t m0 = Shape.marks[0], m1 = Shape.marks[1], m2 = Shape.marks[2], total = Shape.marks[3];
  const float* frame = Filtered;
  const float* rising = Shape.rising.data();
  const float* falling = Shape.falling.data();
  const uint32_t count = total - m0;
  // Divides by the frame's root mean square: if that is 100, g is Gain * exp(Level) / 100. For a
  // mean square below 1 the divisor is fixed at exp(1), which keeps the logarithm away from 0 and
  // limits how far a near-silent frame is raised.
  const float g = count > 0 && Energy >= count
                      ? Gain * static_cast<float>(std::exp(Level - 0.5 * std::log(Energy / count)))
                      : Gain * std::exp(Level - 1.0f);
  std::vector<int16_t>& queue = samples();
  const uint32_t risingCount = m1 - m0;
  // A queue shorter than the fade-in takes just the fade-in's end: with 30 samples queued and 50
  // rising, skipped is 20 and samples 20 to 49 are added.
  const size_t added = std::min<size_t>(queue.size(), risingCount);
  int16_t* onto = queue.data() + (queue.size() - added);
  const uint32_t skipped = static_cast<uint32_t>(risingCount - added);
  for (size_t j = 0; j < added; ++j) {
    const uint32_t r = skipped + static_cast<uint32_t>(j);
    onto[j] = Saturate(float(onto[j]) + Truncate(rising[r] * g * frame[m0 + r]));
  }
  // Room for the appended samples at once, not one sample at a time.
  const size_t end = queue.size();
  // The resize may move the samples, so onto must not be used after it.
  queue.resize(end + (total - m1));
  int16_t* appended = queue.data() + end;
  for (uint32_t i = m1; i < m2; ++i) appended[i - m1] = Saturate(g * frame[i]);
  // This faded end is not final yet, as the next frame's fade-in is added onto it.
  for (uint32_t i = m2; i < total; ++i) appended[i - m1] = Saturate(falling[i - m2] * g * frame[i]);
}
