#pragma once
// The "wavesynt" module: a frames packet (type 14) in, a wave packet (type
// 7) out, with the samples in the channel's audio format and the bookmarks
// reached. Its data block holds the audio format, the synthesis settings
// and the fixed formants of one channel, and the pitch carry between packets.

#include <cstdint>

#include "chanpack/module_contract.h"
#include "wavesynt/audio_format.h"
#include "wavesynt/fixed_formant.h"
#include "wavesynt/ws_frame.h"

class aPacket;
class anEngineControlPacket;
class anInformationPacket;

class aWaveSyntDataBlock : public aTTSModuleDataBlock {
 public:
  aWaveSyntDataBlock() = default;
  ~aWaveSyntDataBlock() override;

  // A non-empty name is kept only when that file can be created for
  // writing (it is created or emptied now); otherwise the name becomes empty.
  void setOutputFileName(const aString& name) override;

  anAudioFormat audioFormat() const { return audioFormatField; }
  void setAudioFormat(anAudioFormat format) { audioFormatField = format; }
  float samplingRate() const { return static_cast<float>(SamplingRateOf(audioFormatField)); }
  // Stored truncated in the rate bits; the upper 12 bits are kept.
  void setSamplingRate(float rate);
  anAudioFormat outputEncoding() const { return OutputEncoding(audioFormatField); }
  float volumeScale() const { return settingsField.volumeScale; }
  void setVolumeScale(float scale) { settingsField.volumeScale = scale; }

  // Interval, damping, the six offsets and the volume scale.
  aSynthesisSettings& settings() { return settingsField; }
  const aSynthesisSettings& settings() const { return settingsField; }
  bool hostByteOrder() const { return hostByteOrderField; }
  void setHostByteOrder(bool host) { hostByteOrderField = host; }
  bool noFixedFormants() const { return noFixedFormantsField; }
  void setNoFixedFormants(bool none) { noFixedFormantsField = none; }
  aFixedFormantList& fixedFormants() { return fixedFormantsField; }
  const aFixedFormantList& fixedFormants() const { return fixedFormantsField; }
  void addDefaultFixedFormants() { fixedFormantsField.addDefaultFixedFormants(); }
  // After an accepted change of the audio format or sampling rate.
  void updateFixedFormants() { fixedFormantsField.updateFixedFormants(noFixedFormantsField, samplingRate()); }
  float& pitchCarry() { return pitchCarryField; }

 private:
  anAudioFormat audioFormatField = defaultAudioFormat;
  aSynthesisSettings settingsField;
  bool hostByteOrderField = true;
  bool noFixedFormantsField = false;
  aFixedFormantList fixedFormantsField;
  float pitchCarryField = 0.0f;
};

// Setup: a new aWaveSyntDataBlock, or null after an error in the
// arguments, a missing "-file" or "-help".
aModuleParameterBlock* WaveSyntSetup(int32_t argumentCount, char** arguments,
                                     anInformationPacket** information);
// Module: a new wave packet made from a frames packet; null for any other
// packet. After a failure, the wave packet made so far.
aPacket* WaveSyntModule(aModuleParameterBlock* block, aPacket* packet);
// Control: the audio format, sampling rate and volume of the channel.
anEngineControlPacket* WaveSyntControl(aModuleParameterBlock* block, anEngineControlPacket* packet);
