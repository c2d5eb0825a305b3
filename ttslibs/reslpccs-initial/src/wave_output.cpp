// The packets of a tree's audio: filled, handed on early through the
// channel's step control, appended to the output file.

#include "reslpccs/wave_output.h"

#include <cerrno>
#include <cstring>
#include <utility>

#include "chanpack/module_step_control.h"
#include "cppbase/data_file_stream.h"
#include "cppbase/message.h"
#include "cppbase/message_list.h"
#include "cppbase/module_output_file.h"
#include "reslpccs_messages.h"

// Control may be null, and then nothing is handed on early. First must hold a packet, because
// handOn and finish use it unchecked.
aResLPCWaveOutput::aResLPCWaveOutput(std::unique_ptr<aWaveSyntPacket> First, aModuleStepControl* Control,
                                     anAudioFormat Format, aModuleOutputFile& OutputFile, aMessageList& Messages)
    : packetField(std::move(First)),
      controlField(Control),
      formatField(Format),
      outputFileField(OutputFile),
      messagesField(Messages) {}

// A stop is remembered: once the control has said yes, it is not asked again.
bool aResLPCWaveOutput::stopRequested() {
  if (!stoppedField && controlField != nullptr) stoppedField = controlField->stopRequested();
  return stoppedField;
}

bool aResLPCWaveOutput::takesStretches() { return controlField != nullptr && !stopRequested() && controlField->takesAudio(); }

// The successor is built before the old packet leaves, as it takes its ids from it. If the control
// refuses, the return comes before packetField is replaced or appendedField reset, so filling goes
// on in the old packet.
bool aResLPCWaveOutput::handOn() {
  if (!takesStretches()) return false;
  aWaveSyntPacket& old = *packetField;
  auto fresh = std::make_unique<aWaveSyntPacket>(old.getChannelId(), old.getModuleId(), old.getPacketId(),
                                                 old.messageList(), old.streamSize());
  packetField->setOutputEncoding(formatField);
  appendToOutputFile(*packetField);
  if (!controlField->handOnAudio(packetField)) return false;
  packetField = std::move(fresh);
  appendedField = 0;
  return true;
}

// Moves the packet out and leaves packetField null, so this must be the last call on the object.
std::unique_ptr<aWaveSyntPacket> aResLPCWaveOutput::finish() {
  packetField->setOutputEncoding(formatField);
  appendToOutputFile(*packetField);
  return std::move(packetField);
}

void aResLPCWaveOutput::appendToOutputFile(const aWaveSyntPacket& Wave) {
  if (!outputFileField.isNamed()) return;
  // The file the setup judged, never the name opened again.
  aDataOutputStream file(outputFileField, aDataOutputStream::append, &messagesField);
  // A packet that could not leave is appended again when it ends: only
  // what it gained since.
  if (file.is_open() && Wave.streamSize() > appendedField)
    file.write(reinterpret_cast<const char*>(Wave.streamData() + appendedField),
               static_cast<std::streamsize>(Wave.streamSize() - appendedField));
  appendedField = Wave.streamSize();
  if (!file.is_open() || !file.flush())
    messagesField.addMessage(aMessage(reslpccsMessages::outputFileNotWritten.number, warningSeverity,
                                      reslpccsMessages::outputFileNotWritten.text, TTS_HERE,
                                      outputFileField.name().text(), std::strerror(errno)));
}
