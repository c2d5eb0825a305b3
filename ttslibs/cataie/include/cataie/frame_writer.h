#pragma once
// Writes the synthesis frame stream that the wave synthesizer reads:
// start commands, data frames, bookmarks, and the closing command frame.

#include <cstdint>
#include <ostream>

#include "chanpack/bookmark.h"
#include "wavesynt/dotr_frame.h"
#include "wavesynt/voice_params.h"

class aDotRFrameWriter {
 public:
  // Residual words a data frame takes from its source; the rest are 0.
  static constexpr uint32_t maximumCopiedResidual = 800;

  aDotRFrameWriter();
  aDotRFrameWriter(const aDotRFrameWriter&) = delete;
  aDotRFrameWriter& operator=(const aDotRFrameWriter&) = delete;

  // No stream: every frame is dropped.
  void setOutput(std::ostream* Output) { outputField = Output; }
  // False: every word is written with its two bytes exchanged.
  void setHostOrder(bool HostOrder) { infoField.sameByteOrder = HostOrder; }

  // Reset, rate, coefficient count and the four voice values; a version
  // change adds command 11 and writes the command frame at once. Another
  // version than 1 or 2 throws "invalid version".
  void writeStreamStart(uint16_t Rate, uint16_t CoefficientCount, anIVoiceParams& Voice, int32_t Version);
  // One data frame (type 1, 2 or 3), pending commands first. A type-2
  // frame's length is capped at 1024 residual words.
  void writeFrame(uint16_t Type, int16_t Pitch, uint8_t Symbol, int16_t Stress, uint16_t Length,
                  const int16_t* Coefficients, int16_t Gain, const int16_t* Residual, uint32_t ResidualCount,
                  anIVoiceParams& Voice);
  // Command 15; a text bookmark's frame is written at once, its bytes after it.
  void writeBookmark(const aBookMarkElement& Element);
  // Command 14 with a 32-bit number.
  void writeNumberBookmark(uint32_t Number);
  // Writes the command frame and clears it.
  void flushCommands();
  // Writes one frame of the current size (and a type-2 frame's residual).
  void writeFrameWords(aDotRFrame& Frame);

  bool pending() const { return pendingField; }
  // Some write to the stream failed.
  bool failed() const { return failedField; }
  const aDotRFrameCommonInfo& commonInfo() const { return infoField; }
  aDotRFrame& commandFrame() { return commandFrameField; }

 private:
  void addCommand(uint16_t Code, const aCommandArguments& Arguments);

  aDotRFrameCommonInfo infoField;
  aDotRFrame dataFrameField{infoField};
  aDotRFrame commandFrameField{infoField};
  std::ostream* outputField = nullptr;
  bool pendingField = false;
  bool failedField = false;
};
