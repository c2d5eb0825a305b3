/*
 * Packs speech data and control commands into frames and writes them to an output stream. Commands
 * gather in one command frame, while data frames go out at once; a pending flag sends the gathered
 * commands ahead of the next data frame, so the stream keeps the order of the calls. A full
 * command frame, a change of stream version and a text bookmark force an earlier flush. A failed
 * write sets a flag, and the calls still return normally.
 */
#include "cataie/frame_writer.h"

#include <algorithm>
#include <cmath>

namespace {
uint16_t Rounded(float Value) { return static_cast<uint16_t>(std::lround(Value)); }
uint16_t High(uint32_t Value) { return static_cast<uint16_t>(Value >> 16); }
uint16_t Low(uint32_t Value) { return static_cast<uint16_t>(Value); }
}  // namespace

aDotRFrameWriter::aDotRFrameWriter() {
  commandFrameField.setMarkerWord(aDotRFrame::markerValue);
  commandFrameField.setTypeWord(aDotRFrame::commandFrameType);
  dataFrameField.setMarkerWord(aDotRFrame::markerValue);
}

void aDotRFrameWriter::writeFrameWords(aDotRFrame& Frame) {
  if (outputField == nullptr) return;
  if (!WriteFrameRecord(*outputField, Frame)) failedField = true;
}

// The frame is cleared even when no output is set or the write fails, so its commands are dropped
// and not tried again.
void aDotRFrameWriter::flushCommands() {
  writeFrameWords(commandFrameField);
  commandFrameField.commandInterface()->clear();
  pendingField = false;
}

void aDotRFrameWriter::addCommand(uint16_t Code, const aCommandArguments& Arguments) {
  aDotRFrame::aCommandFrame& commands = *commandFrameField.commandInterface();
  // The command's last word must lie inside the frame as it is written.
  const auto fits = [&] {
    // recordSize counts bytes and position counts 16-bit words: a 46-byte record has 23 words, so
    // the sum must stay below 23.
    return commands.position() + CommandArgumentCount(Code) < uint32_t(infoField.recordSize) / 2;
  };
  if (!fits()) flushCommands();
  commands.appendCommand(Code, Arguments);
}

void aDotRFrameWriter::writeStreamStart(uint16_t Rate, uint16_t CoefficientCount, anIVoiceParams& Voice,
                                        int32_t Version) {
  const uint32_t size = aDotRFrameCommonInfo::frameSizeForVersion(Version);
  const float scale = infoField.scale163;
  addCommand(resetCommand, {});
  addCommand(samplingRateCommand, {Rate});
  addCommand(filterOrderCommand, {CoefficientCount});
  addCommand(openQuotientCommand, {Rounded(Voice.openQuotient() * scale)});
  addCommand(spectralTiltCommand, {Rounded(Voice.spectralTilt() * scale)});
  addCommand(aspirationCommand, {Rounded(Voice.aspiration() * scale)});
  addCommand(dampingCommand, {Rounded(Voice.damping() * scale)});
  pendingField = true;
  if (Version == infoField.version) return;
  addCommand(versionCommand, {static_cast<uint16_t>(Version)});
  // The version command must leave in a frame of the old size, since a reader learns of the new
  // size from it; version and record size change after the flush.
  flushCommands();
  infoField.version = Version;
  infoField.recordSize = static_cast<int32_t>(size);
}

void aDotRFrameWriter::writeFrame(uint16_t Type, int16_t Pitch, uint8_t Symbol, int16_t Stress, uint16_t Length,
                                  const int16_t* Coefficients, int16_t Gain, const int16_t* Residual,
                                  uint32_t ResidualCount, anIVoiceParams& Voice) {
  dataFrameField.setTypeWord(Type);
  aDataFrameInterface<aDotRFrame>* view = dataFrameField.dataInterface(Type);
  if (view == nullptr) return;
  // Clamped before setLength, so the length stored in the frame matches the residual words filled
  // below.
  if (Type == aDotRFrame::useResidualFrameType) Length = std::min<uint16_t>(Length, aDotRFrame::residualWordCount);
  view->setPitch(Pitch);
  view->setPhoneme(Symbol);
  view->setPhonemeNumber(Stress);
  view->setLength(Length);
  view->setGain(Gain);
  if (infoField.version == aDotRFrameCommonInfo::version2) {
    *view->dataWord(21) = Rounded(Voice.openQuotient() * 100.0f);
    *view->dataWord(22) = Rounded(Voice.spectralTilt() * 100.0f);
    *view->dataWord(23) = Rounded(Voice.aspiration() * 100.0f);
  }
  for (unsigned i = 0; i < 16; ++i) view->setCoefficient(i, Coefficients[i]);
  if (Type == aDotRFrame::useResidualFrameType) {
    uint16_t* words = dataFrameField.residualWords();
    // With Length 100 and 60 residual values, at most 60 are copied and the rest up to 100 is
    // zeroed, so no words of an earlier frame remain.
    const uint32_t copied = Residual == nullptr ? 0 : std::min({uint32_t(Length), ResidualCount, maximumCopiedResidual});
    for (uint32_t i = 0; i < copied; ++i) words[i] = static_cast<uint16_t>(Residual[i]);
    std::fill(words + copied, words + Length, 0);
  }
  if (pendingField) flushCommands();
  writeFrameWords(dataFrameField);
}

void aDotRFrameWriter::writeBookmark(const aBookMarkElement& Element) {
  const uint32_t kind = Element.type();
  if (kind == invalidBookMark) return;
  uint32_t value = 0;
  uint16_t extra = 0;
  if (kind == userNumberBookMark) {
    value = Element.number();
  } else if (kind == userTextBookMark) {
    value = static_cast<uint32_t>(Element.text().size());
  } else if (kind == phonemeBookMark) {
    value = Element.internalValue();
    extra = Element.phoneme();
  } else if (IsInternalBookMarkKind(kind)) {
    value = Element.internalValue();
  }
  // Kind and value are split into 16-bit halves: 0x00012345 travels as 0x0001, 0x2345.
  addCommand(typedBookMarkCommand, {High(kind), Low(kind), High(value), Low(value), extra});
  pendingField = true;
  if (kind != userTextBookMark) return;
  // The raw text follows the command frame directly, and the command's value gives its byte count,
  // so the frame has to go out first.
  flushCommands();
  if (outputField != nullptr && !outputField->write(Element.text().data(), std::streamsize(Element.text().size())))
    failedField = true;
}

void aDotRFrameWriter::writeNumberBookmark(uint32_t Number) {
  addCommand(numberBookMarkCommand, {High(Number), Low(Number)});
  pendingField = true;
}
