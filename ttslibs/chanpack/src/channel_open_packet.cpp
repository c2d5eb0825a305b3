/*
 * Gathers the settings for opening a channel, stores and restores them as a stream record, and
 * works out which init file they lead to. The record is the common header, a 48-byte fixed part
 * and then the file name, whose length stands in the last four bytes of the fixed part. If no name
 * was given, one is built from the language, speaker gender, sampling rate and e-mail setting; a
 * relative name is placed under the setup directory. This packet cannot be packaged.
 */
#include "chanpack/channel_open_packet.h"

#include <cstring>
#include <istream>
#include <ostream>

#include "chanpack/language_codes.h"
#include "packet_support.h"
#include "wire_bytes.h"

aChannelOpenPacket::aChannelOpenPacket(uint16_t channelId, uint16_t moduleId, uint16_t packetId,
                                       uint16_t languageCode, uint32_t audioFormat, uint8_t threadingModel,
                                       uint8_t emailSupport, uint32_t bookmarkRules,
                                       const aSpeakerParameterBlock& speakerParameters, const char* fileName)
    : aPacket(channelOpenPacketType, channelId, moduleId, packetId),
      audioFormatField(audioFormat),
      speakerParametersField(speakerParameters),
      languageCodeField(languageCode),
      threadingModelField(threadingModel),
      emailSupportField(emailSupport),
      bookmarkRulesField(bookmarkRules) {
  if (fileName != nullptr) setFileName(aString(fileName));
}

// Keeps the stored length in step with the name. writeTo puts this length in the fixed part but
// writes as many bytes as the name holds, so changing the name elsewhere would break the record.
void aChannelOpenPacket::setFileName(const aString& name) {
  fileNameField = name;
  fileNameLengthField = fileNameField.length();
}

void aChannelOpenPacket::storeFixedPart(uint8_t* body) const {
  storeU32(body, audioFormatField);
  // The speaker block is copied as it lies in memory into bytes 4 to 35. It must not outgrow 32
  // bytes, or the language code stored next would overwrite its tail.
  std::memcpy(body + 4, &speakerParametersField, sizeof speakerParametersField);
  storeU16(body + 36, languageCodeField);
  body[38] = threadingModelField;
  body[39] = emailSupportField;
  storeU32(body + 40, bookmarkRulesField);
  storeU32(body + 44, fileNameLengthField);
}

void aChannelOpenPacket::loadFixedPart(const uint8_t* body) {
  audioFormatField = loadU32(body);
  std::memcpy(&speakerParametersField, body + 4, sizeof speakerParametersField);
  languageCodeField = loadU16(body + 36);
  threadingModelField = body[38];
  emailSupportField = body[39];
  bookmarkRulesField = loadU32(body + 40);
  fileNameLengthField = loadU32(body + 44);
}

void aChannelOpenPacket::setFileNameBytes(const std::string& bytes) {
  // A client may end the name with NULs, as a C string is ended.
  const size_t nul = bytes.find('\0');
  // NULs at the end are accepted, but a NUL with other bytes after it is remembered: "abc\0\0"
  // leaves the flag false and "abc\0d" sets it.
  fileNameHeldNulField = nul != std::string::npos && bytes.find_first_not_of('\0', nul) != std::string::npos;
  setFileName(aString(bytes));
}

bool aChannelOpenPacket::buildDefaultInitFileName(aString& name, const std::string& setupDirectory,
                                                  uint16_t languageCode, uint16_t genderCode,
                                                  uint32_t samplingRate, uint32_t emailSetting) {
  // Values out of range are replaced, not refused. Language 19 becomes 4, gender 0 becomes 2, a
  // rate of 7999 becomes 11025 and an e-mail setting of 0 becomes 2. An empty result from
  // initFileName makes the call fail with name untouched.
  if (languageCode < 1 || languageCode > 18) languageCode = 4;
  if (genderCode < 1 || genderCode > 3) genderCode = 2;
  if (samplingRate < 8000 || samplingRate > 48000) samplingRate = 11025;
  if (emailSetting != 1 && emailSetting != 2) emailSetting = 2;
  const std::string built = initFileName(languageCode, genderCode, samplingRate, emailSetting);
  if (built.empty()) return false;
  name = setupDirectory.empty() ? built : setupDirectory + "/" + built;
  return true;
}

bool aChannelOpenPacket::resolveInitFileName(const std::string& setupDirectory) {
  if (fileNameField.isEmpty()) {
    aString built;
    // The low 20 bits of the audio format are taken as the sampling rate: 0x102B11 masks to
    // 0x2B11, which is 11025.
    const bool made = buildDefaultInitFileName(built, setupDirectory, languageCodeField,
                                               speakerParametersField.genderCode, audioFormatField & 0xFFFFF,
                                               emailSupportField);
    if (made) setFileName(built);
    return made;
  }
  const std::string name = fileNameField.text();
  // The name is not empty at this point, so its first character can be read. Either slash counts
  // as a root.
  const bool rooted = name[0] == '\\' || name[0] == '/';
  const bool drive = name.size() > 2 && name[1] == ':' && (name[2] == '\\' || name[2] == '/');
  // With "/opt/tts" as directory, "voice.ini" becomes "/opt/tts/voice.ini", while "/voice.ini" and
  // "C:/voice.ini" stay as they are. A name left unchanged still counts as success.
  if (!rooted && !drive && !setupDirectory.empty()) setFileName(aString(setupDirectory + "/" + name));
  return true;
}

std::vector<aTTSPackage> aChannelOpenPacket::package() const {
  RefusePackaging(56009,
                  "aChannelOpenPacket :: package should not be called since packets of typeaChannelOpenPacket are "
                  "not to be sent out",
                  TTS_HERE);
}

bool aChannelOpenPacket::readFrom(std::istream& stream) {
  if (!aPacket::readFrom(stream)) return false;
  uint8_t body[fixedPartSize];
  if (!readStreamBytes(stream, body, sizeof body)) return false;
  const uint32_t length = loadU32(body + 44);
  // A longer name cannot name a file; refusing it keeps the stream's records aligned.
  if (length > maximumStreamFileNameLength) return false;
  std::string name(length, '\0');
  if (!readStreamBytes(stream, name.data(), length)) return false;
  // Loaded once the name has been read in full, so a short record does not alter the settings. The
  // name must be set afterwards, because setFileName replaces the length that loadFixedPart has
  // just taken from the record.
  loadFixedPart(body);
  setFileNameBytes(name);
  return true;
}

bool aChannelOpenPacket::writeTo(std::ostream& stream) {
  if (!aPacket::writeTo(stream)) return false;
  uint8_t body[fixedPartSize];
  storeFixedPart(body);
  return writeStreamBytes(stream, body, sizeof body) &&
         writeStreamBytes(stream, fileNameField.text(), fileNameField.length());
}

void aChannelOpenPacket::print(std::ostream& stream) const {
  stream << "Open Channel Packet: ";
  aPacket::print(stream);
  stream << " Language: " << languageCodeField << " Audio Format: " << audioFormatField
         << " Threading model: " << unsigned(threadingModelField) << " EMail Support: " << unsigned(emailSupportField)
         << " Bookmark Rules: " << bookmarkRulesField << " Init File Name: " << fileNameField.text();
}
