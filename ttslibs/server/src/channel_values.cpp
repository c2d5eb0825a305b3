// Settings a channel passes to the modules that own them: audio format,
// bookmark mask and volume, the front end's commands and the starting voice.
#include <array>
#include <cfloat>
#include <charconv>
#include <cmath>
#include <optional>

#include "chanpack/language_codes.h"
#include "chanpack/speaker_parameter_block.h"
#include "cppbase/images.h"
#include "server/channel.h"

namespace {

const std::string frontEndRole = "frontend";
const std::array<const char *, 3> concatenationRoles = {"cataie", "catsynth", "reslpccs"};
const std::array<const char *, 3> synthesisRoles = {"wavesynt", "catsynth", "reslpccs"};

// Tract scalings are kept in thousandths.
constexpr float scalingUnits = 1000.0f;

aModule *firstOfRoles(const aModuleSequence &sequence, const std::array<const char *, 3> &roles) {
  for (const char *role : roles)
    if (aModule *module = sequence.findModule(role))
      return module;
  return nullptr;
}

} // namespace

bool ScaledSixteenBitValue(float value, float scale, uint16_t &field) {
  // In single precision, as the voice itself is computed.
  const float scaled = std::floor(value * scale + 0.5f);
  if (!(scaled >= 0.0f && scaled <= 65535.0f))
    return false;
  field = static_cast<uint16_t>(scaled);
  return true;
}

namespace {

// A decimal number and nothing else: no blank, no hexadecimal, no infinity.
std::optional<double> DecimalReal(const std::string &text) {
  const char *first = text.data(), *last = text.data() + text.size();
  if (first != last && *first == '+' && last - first > 1 && first[1] != '-')
    ++first;
  double value = 0.0;
  const auto [end, error] = std::from_chars(first, last, value, std::chars_format::general);
  if (first == last || error != std::errc() || end != last || !std::isfinite(value))
    return std::nullopt;
  return value;
}

std::optional<uint32_t> DecimalWhole(const std::string &text) {
  uint32_t value = 0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value, 10);
  if (text.empty() || error != std::errc() || end != text.data() + text.size())
    return std::nullopt;
  return value;
}

} // namespace

aValueCheck CheckValue(const std::string &name, const std::string &value) {
  aValueCheck check;
  if (name == "AudioFormat") {
    const std::optional<uint32_t> whole = DecimalWhole(value);
    check.passedOn = true;
    check.verdict = whole ? valueTaken : valueNoNumber;
    check.whole = whole.value_or(0);
    return check;
  }
  const bool pitch = name == "Pitch", speed = name == "Speed", volume = name == "Volume";
  if (!pitch && !speed && !volume)
    return check;
  check.passedOn = true;
  const std::optional<double> real = DecimalReal(value);
  if (!real) {
    check.verdict = valueNoNumber;
    return check;
  }
  check.real = *real;
  // A pitch the front end's lines can hold but that is no pitch.
  uint16_t line = 1;
  const bool inRange = pitch   ? !ScaledSixteenBitValue(static_cast<float>(*real), voiceLineUnitsPerHertz, line) || line != 0
                       : speed ? *real >= fastestSpeechRate && *real <= FLT_MAX
                               : *real >= 0.0 && *real <= loudestVolume;
  if (!inRange)
    check.verdict = valueOutOfRange;
  return check;
}

float aChannel::clippedSpeechRate(float rate) {
  if (!(rate > maximumSpeechRate))
    return rate;
  post(aMessage(46139, warningSeverity,
                "aChannel :: speech rate %(1) on channel %(2) is above the slowest rate %(3); %(3) is used",
                TTS_HERE, RealImage(rate, 6, true), UnsignedImage(channelIdField), RealImage(maximumSpeechRate, 6, true)));
  return maximumSpeechRate;
}

std::string engineControlCommandName(uint32_t command) { return EngineControlCommandImage(command); }

aModule *aChannel::frontEnd() const { return sequenceField.findModule(frontEndRole); }
aModule *aChannel::concatenationModule() const { return firstOfRoles(sequenceField, concatenationRoles); }
aModule *aChannel::synthesisModule() const { return firstOfRoles(sequenceField, synthesisRoles); }

bool aChannel::callControl(aModule &module, anEngineControlPacket &packet) {
  anEngineControlPacket *answer = module.controlEntry(module.dataBlock(), &packet);
  if (answer != nullptr && answer != &packet)
    delete answer;
  return answer != nullptr;
}

bool aChannel::sendSetting(aModule *module, anEngineControlPacket &packet, const aMessage &noModule,
                           const aMessage &noControl, uint16_t *moduleId) {
  if (module == nullptr) {
    post(noModule); // the channel simply has no such module
    return true;
  }
  if (module->controlEntry == nullptr) {
    post(noControl);
    return false;
  }
  if (moduleId != nullptr)
    *moduleId = module->moduleId();
  packet.setModuleId(module->moduleId());
  return callControl(*module, packet);
}

uint32_t aChannel::askModule(aModule *module, anEngineControlCommand command) {
  if (module == nullptr || module->controlEntry == nullptr)
    return 0;
  anEngineControlPacket packet(channelIdField, 0, hostField.nextPacketId(), command, messageList());
  return callControl(*module, packet) ? packet.unsignedValue() : 0;
}

bool aChannel::setAudioFormat(uint32_t audioFormat, uint16_t &moduleId) {
  aModule *module = synthesisModule();
  anEngineControlPacket packet(channelIdField, 0, hostField.nextPacketId(), ECC_SetOutputEncoding, audioFormat,
                               messageList());
  const std::string id = UnsignedImage(channelIdField);
  return sendSetting(
      module, packet,
      aMessage(46127, informationSeverity, "aChannel :: setAudioFormat failed on channel %(1). No synthesis module defined",
               TTS_HERE, id),
      aMessage(46128, errorSeverity,
               "aChannel :: setAudioFormat failed on channel %(1).  No control operation defined for module %(2)",
               TTS_HERE, id, module != nullptr ? module->name() : std::string()),
      &moduleId);
}

uint32_t aChannel::getOutputEncoding() { return askModule(synthesisModule(), ECC_GetOutputEncoding); }

bool aChannel::setBookMarkRules(uint32_t bookmarkMask) {
  aModule *module = concatenationModule();
  anEngineControlPacket packet(channelIdField, 0, hostField.nextPacketId(), ECC_SetBookmarkMask, bookmarkMask,
                               messageList());
  const std::string id = UnsignedImage(channelIdField);
  return sendSetting(
      module, packet,
      aMessage(46131, informationSeverity,
               "aChannel :: setBookMarkRules failed on channel %(1). No concatenate module defined", TTS_HERE, id),
      aMessage(46132, errorSeverity,
               "aChannel :: setAudioFormat failed on channel %(1).  No control operation defined for module %(2)",
               TTS_HERE, id, module != nullptr ? module->name() : std::string()),
      nullptr);
}

uint32_t aChannel::getBookmarkMask() { return askModule(concatenationModule(), ECC_GetBookmarkMask); }

bool aChannel::setVolume(float volume, uint16_t &moduleId) {
  aModule *module = synthesisModule();
  anEngineControlPacket packet(channelIdField, 0, hostField.nextPacketId(), ECC_SetVolume, volume, messageList());
  const std::string id = UnsignedImage(channelIdField);
  return sendSetting(
      module, packet,
      aMessage(46133, informationSeverity, "aChannel :: setVolume failed on channel %(1). No synthesis module defined",
               TTS_HERE, id),
      aMessage(46142, errorSeverity,
               "aChannel :: setVolume failed on channel %(1).  No control operation defined for module %(2)",
               TTS_HERE, id, module != nullptr ? module->name() : std::string()),
      &moduleId);
}

bool aChannel::sendFontEndControl(uint16_t channelId, uint16_t &moduleId, anEngineControlCommand command,
                                  float value) {
  anEngineControlPacket packet(channelId, moduleId, hostField.nextPacketId(), command, value, messageList());
  const std::string id = UnsignedImage(channelIdField);
  if (!isOpen()) {
    post(aMessage(46114, errorSeverity, "aChannel :: sendFontEndControl called for closed channel %(1).", TTS_HERE,
                  id));
    return false;
  }
  aModule *module = frontEnd();
  if (module == nullptr) {
    post(aMessage(46115, informationSeverity,
                  "aChannel :: sendFontEndControl failed on channel %(1).  No %(2) module defined", TTS_HERE, id,
                  frontEndRole));
    return true;
  }
  if (module->controlEntry == nullptr) {
    post(aMessage(46116, errorSeverity,
                  "aChannel :: sendFontEndControl failed on channel %(1). No control operation defined for module %(2)",
                  TTS_HERE, id, module->name()));
    return false;
  }
  moduleId = module->moduleId();
  packet.setModuleId(moduleId);
  if (callControl(*module, packet))
    return true;
  post(aMessage(46117, errorSeverity,
                "aChannel :: sendFontEndControl failed on channel %(1).  Control packet execution failed", TTS_HERE,
                id));
  return false;
}

bool aChannel::setStartingVoice(const aSpeakerParameterBlock &voice) {
  const std::string id = UnsignedImage(channelIdField);
  aModule *module = frontEnd();
  if (module == nullptr) {
    post(aMessage(46118, informationSeverity, "aChannel :: setStartingVoice failed on channel %(1). No %(2) module defined",
                  TTS_HERE, id, frontEndRole));
    return true;
  }
  if (module->controlEntry == nullptr) {
    post(aMessage(46119, errorSeverity,
                  "aChannel :: setStartingVoice failed on channel %(1).  No control operation defined for module %(2)",
                  TTS_HERE, id, module->name()));
    return false;
  }
  auto failed = [&](uint16_t number, const char *text, anEngineControlCommand command) {
    post(aMessage(number, errorSeverity, text, TTS_HERE, id, module->name(), engineControlCommandName(command)));
    return false;
  };

  // Values that do not fit the voice's fields are refused before the front
  // end is touched.
  const struct {
    float value;
    float scale;
    const char *name;
  } fields[] = {{voice.topLine, voiceLineUnitsPerHertz, "top line"},
                {voice.referenceLine, voiceLineUnitsPerHertz, "reference line"},
                {voice.baseLine, voiceLineUnitsPerHertz, "base line"},
                {voice.frontScaling, scalingUnits, "front vocal-tract scaling"},
                {voice.backScaling, scalingUnits, "back vocal-tract scaling"},
                {voice.speechRate, 0.0f, "speech rate"}};
  std::array<uint16_t, 5> scaled{};
  for (size_t i = 0; i < std::size(fields); ++i) {
    const bool fits = i < scaled.size() ? ScaledSixteenBitValue(fields[i].value, fields[i].scale, scaled[i])
                                        : std::isfinite(fields[i].value);
    if (!fits) {
      post(aMessage(46134, errorSeverity,
                    "aChannel :: setStartingVoice failed on channel %(1).  Value %(2) of the %(3) is out of range",
                    TTS_HERE, id, RealImage(fields[i].value, 8, true), fields[i].name));
      return false;
    }
  }

  // The front end's current voice, changed by the client's parameters.
  anEngineControlPacket packet(channelIdField, 0, hostField.nextPacketId(), ECC_GetStartingVoice, messageList());
  anEngineControlPacket *answer = module->controlEntry(module->dataBlock(), &packet);
  if (answer == nullptr)
    return failed(46120,
                  "aChannel :: setStartingVoice failed on channel %(1).  Control function for module '%(2)' failed on "
                  "command %(3)",
                  ECC_GetStartingVoice);
  if (answer != &packet) {
    packet.setVoice(answer->voice());
    delete answer;
  }
  anEngineControlPacket clear(channelIdField, 0, hostField.nextPacketId(), ECC_ClearTree, messageList());
  if (!callControl(*module, clear))
    return failed(46121,
                  "aChannel :: setStartingVoice failed on channel %(1). Control for module '%(2)' failed on command %(3)",
                  ECC_ClearTree);

  aVoice changed = packet.voice();
  changed.gender = static_cast<aVoiceGender>(genderIndex(voice.genderCode));
  changed.topLine = scaled[0];
  changed.referenceLine = scaled[1];
  changed.baseLine = scaled[2];
  changed.frontTractScaling = scaled[3];
  changed.backTractScaling = scaled[4];
  packet.setVoice(changed);
  packet.setCommand(ECC_SetStartingVoice);
  if (!callControl(*module, packet))
    return failed(46122,
                  "aChannel :: setStartingVoice failed on channel %(1).  Control for module '%(2)'failed on command %(3)",
                  ECC_SetStartingVoice);
  packet.setCommand(ECC_SetSpeechRate);
  packet.setRealValue(clippedSpeechRate(voice.speechRate));
  if (!callControl(*module, packet))
    return failed(46123,
                  "aChannel :: setStartingVoice failed on channel %(1). Control function for module '%(2)'failed on "
                  "command %(3)",
                  ECC_SetSpeechRate);
  return true;
}
