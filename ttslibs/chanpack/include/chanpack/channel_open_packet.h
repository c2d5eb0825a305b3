#ifndef CHANPACK_CHANNEL_OPEN_PACKET_H
#define CHANPACK_CHANNEL_OPEN_PACKET_H

// The client's request to open a channel (type 1).

#include <cstdint>
#include <string>

#include "chanpack/packet.h"
#include "chanpack/speaker_parameter_block.h"
#include "cppbase/astring.h"

// The server's own audio format: 16-bit linear at 11025 Hz.
constexpr uint32_t defaultAudioFormat = 0x12100000 + 11025;
// Threading model that gives a channel a thread of its own.
constexpr uint8_t ownThreadModel = 2;

class aChannelOpenPacket : public aPacket {
 public:
  static constexpr uint32_t fixedPartSize = 48;
  // Longest set-up file name the binary stream form reads.
  static constexpr uint32_t maximumStreamFileNameLength = 259;

  // fileName null means empty.
  aChannelOpenPacket(uint16_t channelId, uint16_t moduleId, uint16_t packetId, uint16_t languageCode,
                     uint32_t audioFormat, uint8_t threadingModel, uint8_t emailSupport, uint32_t bookmarkRules,
                     const aSpeakerParameterBlock& speakerParameters, const char* fileName);

  uint16_t languageCode() const { return languageCodeField; }
  uint32_t audioFormat() const { return audioFormatField; }
  uint8_t threadingModel() const { return threadingModelField; }
  uint8_t emailSupport() const { return emailSupportField; }
  uint32_t bookmarkRules() const { return bookmarkRulesField; }
  const aSpeakerParameterBlock& startingVoice() const { return speakerParametersField; }
  const aString& fileName() const { return fileNameField; }
  void setFileName(const aString& name);
  // The name as the request's bytes give it: a NUL inside them (not only
  // at their end) is remembered, since the name kept stops before it.
  void setFileNameBytes(const std::string& bytes);
  // The bytes held a NUL with more after it: they name no file.
  bool fileNameHeldNul() const { return fileNameHeldNulField; }

  // The default name for these values, each out-of-range value replaced by
  // its default (language 4, gender 2, 11025 Hz, e-mail 2), with the set-up
  // directory in front when it is not empty. False when no name results.
  static bool buildDefaultInitFileName(aString& name, const std::string& setupDirectory, uint16_t languageCode,
                                       uint16_t genderCode, uint32_t samplingRate, uint32_t emailSetting);
  // Empty name: the default name. Absolute name: unchanged. Relative name:
  // the set-up directory in front when the directory is not empty.
  bool resolveInitFileName(const std::string& setupDirectory);

  std::vector<aTTSPackage> package() const override;  // raises 56009
  bool readFrom(std::istream& stream) override;
  bool writeTo(std::ostream& stream) override;
  void print(std::ostream& stream) const override;

  // The 48-byte body of a type-1 package.
  void storeFixedPart(uint8_t* body) const;
  void loadFixedPart(const uint8_t* body);

 private:
  uint32_t audioFormatField;
  aSpeakerParameterBlock speakerParametersField;
  uint16_t languageCodeField;
  uint8_t threadingModelField;
  uint8_t emailSupportField;
  uint32_t bookmarkRulesField;
  uint32_t fileNameLengthField = 0;
  aString fileNameField;
  bool fileNameHeldNulField = false;
};

#endif
