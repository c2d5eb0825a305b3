#include "reslpccs/synthesizer.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace {
// Truncated toward zero, kept inside 16 bits; the same as std::trunc and a
// clamp, without a library call per sample.
int16_t Saturate(float Value) {
  if (!(Value > float(std::numeric_limits<int16_t>::min())))
    return std::isnan(Value) ? 0 : std::numeric_limits<int16_t>::min();
  if (Value >= -float(std::numeric_limits<int16_t>::min())) return std::numeric_limits<int16_t>::max();
  return static_cast<int16_t>(static_cast<int32_t>(Value));
}

// std::trunc: floats of 2^23 and more are whole already (NaN stays NaN).
float Truncate(float Value) {
  return std::fabs(Value) < 8388608.0f ? float(static_cast<int32_t>(Value)) : Value;
}
}  // namespace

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

bool aResLPCWSFramePool::commit() {
  if (fullField || framesField.empty()) return fullField;
  emptyField = false;
  writeField = before(writeField);
  if (writeField == readField) fullField = true;
  return fullField;
}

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
  poolField = std::make_unique<aResLPCWSFramePool>(parametersField, FrameCount);
}

void aResLPCCatSynthesizer::dropWaitingFrames() {
  if (poolField) poolField->start();
  pendingField.clear();
}

void aResLPCCatSynthesizer::addPendingBookmark(aBookMarkElement Element) {
  const uint16_t index = poolField ? poolField->writeIndex() : 0;
  pendingField.push_back(std::make_unique<aBookMarkStreamPoint>(index, std::move(Element)));
}

uint32_t aResLPCCatSynthesizer::flush() {
  if (!poolField || poolField->oldest() == nullptr) return 0;
  const uint32_t bytesPerSample = BytesPerSample(parametersField.outputEncoding);
  uint32_t produced = 0;
  // Frames are filtered two at a time (their filters are independent), then
  // synthesized one after the other, oldest first.
  bool more = true;
  while (more) {
    const uint16_t firstIndex = poolField->readIndex();
    const aResLPCSynthesisFrame& first = *poolField->oldest();
    if (!poolField->next()) {
      const aVTractFilter::aStretch alone = StretchOf(first);
      filterField.clear(alone.coefficients);
      filterField.run(alone.leadIn, alone.leadInCount);
      filterField.run(alone.main, alone.mainCount);
      produced += synthesizeFiltered(first, firstIndex, filterField.output());
      break;
    }
    const uint16_t secondIndex = poolField->readIndex();
    const aResLPCSynthesisFrame& second = *poolField->oldest();
    filterField.runPair(StretchOf(first), StretchOf(second));
    produced += synthesizeFiltered(first, firstIndex, filterField.output(0));
    produced += synthesizeFiltered(second, secondIndex, filterField.output(1));
    more = poolField->next();
  }
  return bytesPerSample * produced;
}

aResLPCCatSynthesizer::aVTractFilter::aStretch aResLPCCatSynthesizer::StretchOf(const aResLPCSynthesisFrame& Frame) {
  aVTractFilter::aStretch stretch;
  stretch.coefficients = Frame.coefficients.data();
  stretch.leadIn = Frame.leadInSamples.data();
  stretch.leadInCount = std::min(Frame.leadInLength, aResLPCSynthesisFrame::mostLeadInSamples);
  stretch.main = Frame.mainSamples.data();
  stretch.mainCount = std::min(Frame.mainLength, aResLPCSynthesisFrame::mostMainSamples);
  return stretch;
}

uint32_t aResLPCCatSynthesizer::synthesizeFiltered(const aResLPCSynthesisFrame& Frame, uint16_t Index, float* Filtered) {
  const uint32_t bytesPerSample = BytesPerSample(parametersField.outputEncoding);
  while (!pendingField.empty() && pendingField.front()->location() == Index) {
    std::unique_ptr<aBookMarkStreamPoint> point = std::move(pendingField.front());
    pendingField.pop_front();
    point->setLocation(static_cast<uint32_t>(bytesPerSample * samples().size()));
    if (bookmarkListField != nullptr) bookmarkListField->push_back(std::move(point));
  }
  shapeFrame(Frame, Filtered);
  overlapAdd(Frame, Filtered);
  previousFrameLengthField = std::min(Frame.mainLength, aResLPCSynthesisFrame::mostMainSamples);
  return previousFrameLengthField;
}

void aResLPCCatSynthesizer::shapeFrame(const aResLPCSynthesisFrame& Frame, float* Filtered) {
  const uint32_t c = std::min(Frame.mainLength, aResLPCSynthesisFrame::mostMainSamples);
  const uint32_t d = std::min(Frame.leadInLength, aResLPCSynthesisFrame::mostLeadInSamples);
  const uint32_t e = std::min(previousFrameLengthField / 2, d);
  const uint32_t firstHalf = (c + 1) / 2, half = c / 2;
  for (uint32_t k = 0; k < e; ++k) risingField[k] = float(k) / float(e);
  for (uint32_t k = 0; k < half; ++k) fallingField[k] = float(half - k) / float(half);
  marksField[0] = d - e;
  marksField[1] = d;
  marksField[2] = d + firstHalf;
  marksField[3] = d + c;
  if (deEmphasisOnField) {
    const float a1 = deEmphasisField;
    float previous = 0.0f;
    for (uint32_t i = 0; i < d + c; ++i) previous = Filtered[i] = (1.0f - a1) * Filtered[i] + a1 * previous;
  }
}

void aResLPCCatSynthesizer::overlapAdd(const aResLPCSynthesisFrame& Frame, float* Filtered) {
  const uint32_t m0 = marksField[0], m1 = marksField[1], m2 = marksField[2], total = marksField[3];
  float* frame = Filtered;
  // The filtered samples are this frame's alone: a reversed frame is turned
  // round in place, so every loop below reads forward.
  if (Frame.reverse && frameReversalField) std::reverse(frame, frame + total);
  const float* rising = risingField.data();
  const float* falling = fallingField.data();
  double energy = 0.0;
  for (uint32_t i = m0; i < m1; ++i) energy += 2.0 * double(frame[i]) * frame[i] * rising[i - m0];
  for (uint32_t i = m1; i < m2; ++i) energy += double(frame[i]) * frame[i];
  for (uint32_t i = m2; i < total; ++i) energy += 2.0 * double(frame[i]) * frame[i] * falling[i - m2];
  const uint32_t count = total - m0;
  const float g = count > 0 && energy >= count
                      ? Frame.gain * static_cast<float>(std::exp(Frame.level - 0.5 * std::log(energy / count)))
                      : Frame.gain * std::exp(Frame.level - 1.0f);
  std::vector<int16_t>& queue = samples();
  const uint32_t risingCount = m1 - m0;
  const size_t added = std::min<size_t>(queue.size(), risingCount);
  int16_t* onto = queue.data() + (queue.size() - added);
  const uint32_t skipped = static_cast<uint32_t>(risingCount - added);
  for (size_t j = 0; j < added; ++j) {
    const uint32_t r = skipped + static_cast<uint32_t>(j);
    onto[j] = Saturate(float(onto[j]) + Truncate(rising[r] * g * frame[m0 + r]));
  }
  // Room for the appended samples at once, not one sample at a time.
  const size_t end = queue.size();
  queue.resize(end + (total - m1));
  int16_t* appended = queue.data() + end;
  for (uint32_t i = m1; i < m2; ++i) appended[i - m1] = Saturate(g * frame[i]);
  for (uint32_t i = m2; i < total; ++i) appended[i - m1] = Saturate(falling[i - m2] * g * frame[i]);
  marksField[0] = marksField[1] = marksField[2] = marksField[3] = 0;
}
