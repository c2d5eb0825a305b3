#pragma once
// The wave synthesizer: plays one synthesis frame stream into samples and
// the bookmarks reached in them. Each data record is synthesized when its
// successor has been read (the successor is the target of interpolation),
// so the last data record of a stream makes no samples of its own, unless
// it is the only one.

#include <cstdint>
#include <istream>
#include <ostream>

#include "chanpack/wave_synt_packet.h"
#include "wavesynt/dotr_frame.h"
#include "wavesynt/frame_synthesis.h"
#include "wavesynt/ws_frame.h"

class aWaveSynthesizer : public aFrameSynthesizer<aRoundingConversion> {
 public:
  // Bookmarks go to the list; pitchCarry is the channel's, kept between packets.
  aWaveSynthesizer(aBookMarkList& bookMarks, float& pitchCarry);
  aWaveSynthesizer(const aWaveSynthesizer&) = delete;
  aWaveSynthesizer& operator=(const aWaveSynthesizer&) = delete;

  // The stream's settings: sampling rate, version, record size and the
  // voice-source values of the commands.
  aDotRFrameCommonInfo& commonInfo() { return infoField; }

  // Plays the whole stream, then writes the samples (also when a failure
  // is thrown through). True when the input was read to its end and the
  // output is good.
  bool run(std::istream& input, std::ostream& output);

  // One command record; false only without a view.
  bool decodeCommands(aDotRFrame::aCommandFrame* view);
  // Code 15: a bookmark of kind 1, 2, 4 or 8..0x100000; false for any other
  // kind, or when a text is longer than the input holds.
  bool addTypedBookMark(const aCommandArguments& arguments);
  // Code 14.
  bool addNumberBookMark(const aCommandArguments& arguments);

  // Synthesizes the current state toward the record in the frame; the
  // bytes produced.
  uint32_t synthesizeFrame();
  // One record into the frame; true when usable.
  bool readFrameRecord();

  // Samples so far times the bytes per sample of the output encoding.
  uint32_t bytePosition() const;
  bool isStarted() const { return startedField; }
  int16_t storedSetting() const { return storedSettingField; }

 private:
  void applyCommand(int32_t code, const aCommandArguments& arguments);
  void appendBookMark(aBookMarkElement element);
  // After a reset: reads on past command records (decoding them) to the
  // next data record; at the end or an invalid record the frame keeps the
  // record it held and playback stops.
  void readAhead();
  // Bytes left in the input; the largest value when it cannot be told.
  uint64_t bytesLeft();

  aBookMarkList& bookMarksField;
  float& pitchCarryField;
  aDotRFrameCommonInfo infoField;
  aDotRFrame frameField;
  aWSFrame statesField[2];
  unsigned currentField = 0;
  bool startedField = false;
  bool stopField = false;
  int16_t storedSettingField = 0;
  std::istream* inputField = nullptr;
  std::streamoff inputEndField = -1;
};
