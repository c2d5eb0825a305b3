#pragma once
// Where a tree's audio goes while the module makes it: the wave packet
// being filled and, when a channel runs the module, the channel's step
// control, which may stop the synthesis early or take finished stretches
// of audio for the client before the tree ends. A long tree so leaves as a
// run of packets of bounded size instead of one packet that grows without
// bound (and could outgrow what a wave package carries).

#include <cstddef>
#include <memory>
#include <utility>

#include "chanpack/wave_synt_packet.h"
#include "cppbase/astring.h"
#include "wavesynt/audio_format.h"

class aMessageList;
class aModuleOutputFile;
class aModuleStepControl;

class aResLPCWaveOutput {
 public:
  // Samples a stretch holds at least before it may leave early.
  static constexpr std::size_t stretchSamples = 32768;

  // First: the packet to fill first. Control: the channel's, or null (the
  // whole tree then goes into First). Every packet is also appended to the
  // output file the set-up kept, when it is named.
  aResLPCWaveOutput(std::unique_ptr<aWaveSyntPacket> First, aModuleStepControl* Control, anAudioFormat Format,
                    aModuleOutputFile& OutputFile, aMessageList& Messages);

  aWaveSyntPacket& packet() { return *packetField; }
  // True from the first stop request on.
  bool stopRequested();
  // Whether a stretch may leave now.
  bool takesStretches();
  // The packet holds a finished stretch: it leaves, and a fresh packet
  // takes its place. False when it could not leave (a stop came first); it
  // then stays the one being filled.
  bool handOn();
  // The last packet, with its format, written to the output file.
  std::unique_ptr<aWaveSyntPacket> finish();
  // The packet as it stands, after a failure.
  std::unique_ptr<aWaveSyntPacket> release() { return std::move(packetField); }

 private:
  void appendToOutputFile(const aWaveSyntPacket& Wave);

  std::unique_ptr<aWaveSyntPacket> packetField;
  aModuleStepControl* controlField;
  anAudioFormat formatField;
  aModuleOutputFile& outputFileField;
  aMessageList& messagesField;
  bool stoppedField = false;
  std::size_t appendedField = 0;  // bytes of the packet already in the output file
};
