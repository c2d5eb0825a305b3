// The wavesynt module's module and control entries.

#include "wavesynt/wavesynt_module.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <memory>
#include <string>

#include "chanpack/dotr_frames_packet.h"
#include "chanpack/engine_control_packet.h"
#include "chanpack/package_layout.h"
#include "chanpack/packet_id.h"
#include "cppbase/data_file_stream.h"
#include "cppbase/message_list.h"
#include "wavesynt/wave_synthesizer.h"
#include "wavesynt_messages.h"

namespace {

namespace messages = wavesyntMessages;

// The caller passes its own __LINE__, because one written in here would name this line for every
// message. The file name can be taken here, as all callers are in this file.
void Post(aMessageList& list, const aTreeModuleMessage& message, aMessageSeverity severity, uint32_t line,
          const std::string& insert1 = std::string(), const std::string& insert2 = std::string(),
          const std::string& insert3 = std::string()) {
  list.addMessage(aMessage(message.number, severity, message.text, SourceFileBaseName(__FILE__), line,
                           insert1, insert2, insert3));
}

// Bytes from the read position to the end; the position is kept.
uint64_t InputSize(std::istream& input) {
  const std::streamoff start = input.tellg();
  if (start < 0 || !input.seekg(0, std::ios::end)) {
    // The failed seek must not leave the stream unusable for the run that follows. A size of 0
    // then means unknown as well as empty, which suffices for a hint.
    input.clear();
    return 0;
  }
  const std::streamoff end = input.tellg();
  input.seekg(start);
  return end > start ? static_cast<uint64_t>(end - start) : 0;
}

void SetUpSynthesizer(aWaveSynthesizer& synthesizer, const aWaveSyntDataBlock& block) {
  // The settings are copied, so commands in the stream that change the filter order or damping
  // alter this run and leave the data block as it was.
  synthesizer.settings() = block.settings();
  // Replaces whatever order the block holds and applies until a filter order command in the stream
  // sets another.
  synthesizer.settings().filterOrder = 14;
  synthesizer.setOutputEncoding(IsValidAudioFormat(block.audioFormat()) ? block.outputEncoding()
                                                                        : linear16Encoding);
  synthesizer.setHostByteOrder(block.hostByteOrder());
  // Passed by address, so the data block has to outlive the synthesizer.
  synthesizer.setFixedFormants(&block.fixedFormants());
  aDotRFrameCommonInfo& info = synthesizer.commonInfo();
  info.samplingRate = block.samplingRate();
  // Starting values for a stream that opens without a version command; such a command replaces
  // both.
  info.version = aDotRFrameCommonInfo::version1;
  info.recordSize = 46;
}

void WriteOutputFile(aWaveSyntDataBlock& block, const aWaveSyntPacket& wave, aMessageList& list) {
  aModuleOutputFile& output = block.outputFile();
  if (!output.isNamed()) return;
  // The file the setup judged, never the name opened again.
  aDataOutputStream file(output, aDataOutputStream::truncate, &list);
  if (file.is_open() && wave.streamSize() != 0)
    file.write(reinterpret_cast<const char*>(wave.streamData()), wave.streamSize());
  // The flush brings a failure of the buffered writes to light here, while it can still be
  // reported.
  if (!file.is_open() || !file.flush())
    Post(list, messages::outputFileNotWritten, warningSeverity, __LINE__, output.name().text(),
         std::strerror(errno));
}

}  // namespace

aPacket* WaveSyntModule(aModuleParameterBlock* block, aPacket* packet) {
  if (packet == nullptr || packet->getType() != dotRFramesPacketType) return nullptr;
  auto* frames = dynamic_cast<aDotRFramesPacket*>(packet);
  auto* waveBlock = dynamic_cast<aWaveSyntDataBlock*>(block);
  if (frames == nullptr || waveBlock == nullptr) return nullptr;
  // The list may be null, so each use below tests it; errors then show only in the result.
  aMessageList* list = frames->messageList();
  std::unique_ptr<aWaveSyntPacket> wave;
  try {
    aDataFileStream file;
    std::istream* input = &frames->stream();
    // A named input file takes the place of the packet's own stream, while the packet still
    // supplies the ids and the message list.
    if (!waveBlock->getInputFileName().isEmpty()) {
      // A pipe, a folder or a device is refused (15106) without waiting on it.
      file.open(waveBlock->getInputFileName());
      if (!file.is_open()) {
        if (list != nullptr) Post(*list, messages::inputFileNotFound, errorSeverity, __LINE__);
        return nullptr;
      }
      input = &file;
    }
    // The initial size is only a hint: never more than one wave package holds.
    const uint64_t inputSize = InputSize(*input);
    // For example, 1000 input bytes in a two-byte encoding give a hint of 2000 bytes.
    const uint64_t hint =
        std::min<uint64_t>(inputSize * BytesPerSample(waveBlock->audioFormat()), maximumWaveDataLength);
    wave = std::make_unique<aWaveSyntPacket>(frames->getChannelId(), frames->getModuleId(),
                                             frames->getPacketId(), list, static_cast<std::size_t>(hint));
    // The pitch carry lives in the data block, so the rounding remainder of one packet's last
    // period goes on into the next packet. The bookmarks go straight into the wave packet, which
    // therefore has to exist first.
    aWaveSynthesizer synthesizer(wave->bookMarks(), waveBlock->pitchCarry());
    SetUpSynthesizer(synthesizer, *waveBlock);
    // About two and a half samples per stream byte; the queue grows past it only rarely.
    synthesizer.samples().reserve(
        static_cast<std::size_t>(std::min<uint64_t>(3 * inputSize, maximumWaveDataLength / 2)));
    try {
      synthesizer.run(*input, wave->stream());
    } catch (...) {
      // run writes out what it has before it throws, so the partial packet needs its encoding as
      // much as a complete one does.
      wave->setOutputEncoding(waveBlock->audioFormat());
      throw;
    }
    wave->setOutputEncoding(waveBlock->audioFormat());
    if (list != nullptr) WriteOutputFile(*waveBlock, *wave, *list);
  } catch (...) {
    if (list != nullptr)
      ReportModuleFailure(*list, SourceFileBaseName(__FILE__), messages::unexpectedException);
  }
  // After a failure this still hands over the partial packet, or null if none had been made. The
  // output file is not written in that case.
  return wave.release();
}

anEngineControlPacket* WaveSyntControl(aModuleParameterBlock* block, anEngineControlPacket* packet) {
  if (packet == nullptr || packet->getType() != engineControlPacketType || packet->messageList() == nullptr)
    return nullptr;
  aMessageList& list = *packet->messageList();
  try {
    auto* waveBlock = dynamic_cast<aWaveSyntDataBlock*>(block);
    if (waveBlock == nullptr) {
      Post(list, messages::invalidDataBlock, errorSeverity, __LINE__);
      return nullptr;
    }
    switch (packet->command()) {
      case ECC_GetOutputEncoding:
        packet->setUnsignedValue(waveBlock->audioFormat());
        return packet;
      case ECC_GetSamplingRate:
        // Joins the encoding of the packet's value with the block's rate: 0x21200000 asked of a
        // block at 0x12102B11 gives 0x21202B11.
        packet->setUnsignedValue(OutputEncoding(packet->unsignedValue()) |
                                 SamplingRateOf(waveBlock->audioFormat()));
        return packet;
      case ECC_GetVolume:
        packet->setRealValue(waveBlock->volumeScale());
        return packet;
      case ECC_SetOutputEncoding:
        if (!IsValidAudioFormat(packet->unsignedValue())) {
          Post(list, messages::invalidControlAudioFormat, errorSeverity, __LINE__,
               std::to_string(packet->unsignedValue()));
          return nullptr;
        }
        waveBlock->setAudioFormat(packet->unsignedValue());
        // Comes after the format change, so that the update works from the new rate.
        waveBlock->updateFixedFormants();
        return packet;
      case ECC_SetSamplingRate: {
        // The value is read as a format word and only its rate field counts: 0x12102B11 sets
        // 11025. Both limits, 8000 and 48000, are accepted.
        const uint32_t rate = SamplingRateOf(packet->unsignedValue());
        if (rate < 8000 || rate > 48000) {
          Post(list, messages::invalidSamplingRate, errorSeverity, __LINE__, std::to_string(rate));
          return nullptr;
        }
        waveBlock->setSamplingRate(static_cast<float>(rate));
        waveBlock->updateFixedFormants();
        return packet;
      }
      case ECC_SetVolume: {
        const float volume = packet->realValue();
        // Written as a negated range because NaN fails both comparisons and is thus refused.
        if (!(volume >= 0.0f && volume <= 8.0f)) {
          // Converting NaN or a value beyond the int32_t range to an integer is undefined, so NaN
          // is shown as 0 and 1e20 as 2147483647. A volume of 9.5 appears as 9.
          const double shown =
              volume != volume ? 0.0 : std::clamp<double>(volume, -2147483648.0, 2147483647.0);
          Post(list, messages::invalidVolume, errorSeverity, __LINE__,
               std::to_string(static_cast<int32_t>(shown)));
          return nullptr;
        }
        waveBlock->setVolumeScale(volume);
        return packet;
      }
      default:
        Post(list, messages::invalidCommand, errorSeverity, __LINE__,
             EngineControlCommandImage(packet->command()), EngineControlCommandImage(ECC_ClearTextBuffer),
             EngineControlCommandImage(ECC_SetVolume));
        return nullptr;
    }
  } catch (...) {
    ReportModuleFailure(list, SourceFileBaseName(__FILE__), messages::controlException);
  }
  return nullptr;
}
