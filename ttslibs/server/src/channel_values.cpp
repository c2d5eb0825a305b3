// Settings a channel passes to the modules that own them: audio format,
// bookmark mask and volume, the front end's commands and the starting voice.
#include <array>
#include <charconv>
#include <cmath>
#include <cstring>
#include <limits>
#include <optional>

#include "chanpack/front_end_control.h"
#include "chanpack/language_codes.h"
#include "chanpack/speaker_parameter_block.h"
#include "cppbase/images.h"
#include "cppbase/text_functions.h"
#include "server/channel.h"
#include "server/decimal_text.h"
#include "cppbase/value_image.h"
#include "wavesynt/audio_format.h"

namespace {

const std::string frontEndRole = "frontend";
const std::string emailRole = "emupp";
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

// The shortest spelling that reads back as the float: the rate a client
// sends as 0.01 is 0.01, as SETVALUE would take it.
std::string ShortestImage(float value) {
  std::array<char, 32> text{};
  const auto [end, error] = std::to_chars(text.data(), text.data() + text.size(), value);
  return error == std::errc() ? std::string(text.data(), end) : std::string("?");
}

// A vocal-tract scaling the tree takes, in thousandths: 0 (none) or 0.01 to 25.
bool TractScalingFits(uint16_t thousandths) { return thousandths == 0 || (thousandths >= 10 && thousandths <= 25000); }

// A rate in the front ends' 1024ths.
double RateUnits(float value) { return std::floor(static_cast<double>(value) * frontEndRateUnitsPerOne + 0.5); }

// The text's end (its NUL) stops the comparison before the word's end.
bool StartsWithIgnoringCase(const std::string &text, size_t at, const char *word) {
  return CompareIgnoringCaseN(text.c_str() + at, word, static_cast<long>(std::strlen(word))) == 0;
}

// An escape or control tag that sets the rate outright ("\!Rw300", "\!R1.5",
// "\!Rfast", "\spd=300\", "\rst\"), whether or not it changes the rate the
// front end holds; a relative one ("\!Rw+10%") scales what it meets.
bool HoldsRateEscape(const std::string &text) {
  for (size_t at = text.find('\\'); at != std::string::npos; at = text.find('\\', at + 1)) {
    if (text.compare(at, 3, "\\!R") == 0) {
      const bool relative = at + 4 < text.size() && text[at + 3] == 'w' && (text[at + 4] == '+' || text[at + 4] == '-');
      if (!relative)
        return true;
    } else if (StartsWithIgnoringCase(text, at + 1, "spd=") || StartsWithIgnoringCase(text, at + 1, "rst\\")) {
      return true;
    }
  }
  return false;
}

} // namespace

aValueCheck CheckValue(const std::string &name, const std::string &value) {
  aValueCheck check;
  const bool pitch = name == "Pitch", speed = name == "Speed", volume = name == "Volume";
  if (!pitch && !speed && !volume && name != "AudioFormat")
    return check;
  check.passedOn = true;
  const std::optional<aDecimalNumber> number = ReadDecimal(value);
  if (!number) {
    check.verdict = valueNoNumber;
    return check;
  }
  check.number = *number;
  if (!pitch && !speed && !volume) {
    // A number that is no 32-bit word (a fraction, past 32 bits) is out of
    // range.
    const aDecimalWord word = DecimalWord(*number);
    check.verdict = word.verdict == wordTaken ? valueTaken : valueOutOfRange;
    check.whole = word.value;
    return check;
  }
  check.real = NearestDouble(*number);
  static const aDecimalNumber fastest = *ReadDecimal(fastestSpeechRate), zero, loudest = *ReadDecimal(loudestVolumeText);
  // A pitch the front end's lines can hold but that is no pitch.
  uint16_t line = 1;
  const bool inRange =
      pitch   ? !ScaledSixteenBitValue(static_cast<float>(check.real), voiceLineUnitsPerHertz, line) || line != 0
      : speed ? CompareDecimal(*number, fastest) >= 0
              : CompareDecimal(*number, zero) >= 0 && CompareDecimal(*number, loudest) <= 0;
  if (inRange)
    return check;
  check.verdict = valueOutOfRange;
  if (volume) {
    // Given to the synthesis module, which checks the same range in floats:
    // a number just past a bound must not round onto it.
    constexpr float least = std::numeric_limits<float>::denorm_min();
    check.real = number->negative ? std::min(check.real, -static_cast<double>(least))
                                  : std::max(check.real, static_cast<double>(std::nextafter(loudestVolume, 9.0f)));
  }
  return check;
}

float aChannel::clippedSpeechRate(double rate, const std::string &given) {
  if (!(CompareDecimal(given, maximumSpeechRateText) > 0))
    return static_cast<float>(rate);
  post(aMessage(46139, warningSeverity,
                "aChannel :: speech rate %(1) on channel %(2) is above the slowest rate %(3); %(3) is used",
                TTS_HERE, ValueImage(given), UnsignedImage(channelIdField), RealImage(maximumSpeechRate, 6, true)));
  return maximumSpeechRate;
}

std::string engineControlCommandName(uint32_t command) { return EngineControlCommandImage(command); }

aModule *aChannel::frontEnd() const { return sequenceField.findModule(frontEndRole); }
bool aChannel::readsMail() const { return sequenceField.findModule(emailRole) != nullptr; }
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

std::optional<float> aChannel::askFrontEnd(anEngineControlCommand command) {
  aModule *module = frontEnd();
  if (module == nullptr || module->controlEntry == nullptr)
    return std::nullopt;
  anEngineControlPacket packet(channelIdField, 0, hostField.nextPacketId(), command, messageList());
  if (!callControl(*module, packet))
    return std::nullopt;
  return packet.realValue();
}

bool aChannel::applyValue(const std::string &name, const std::string &value, const aValueCheck &check,
                          uint16_t channelId, uint16_t &moduleId) {
  const std::string id = UnsignedImage(channelIdField);
  const auto refused = [&](uint16_t number, const char *text, const std::string &more = std::string()) {
    post(aMessage(number, errorSeverity, text, TTS_HERE, id, ValueImage(value), name, more));
    return false;
  };
  if (check.verdict == valueNoNumber)
    return refused(46136, "aChannel :: processSetValuePacket failed on channel %(1).  Value %(2) for %(3) is not a number");
  const bool pitch = name == "Pitch", speed = name == "Speed", volume = name == "Volume";
  aModule *owner = pitch || speed ? frontEnd() : synthesisModule();
  bool inRange = check.verdict == valueTaken || (volume && owner != nullptr);
  // What no module owns the channel checks against the whole range.
  uint16_t line = 0;
  if (owner == nullptr && pitch)
    inRange = inRange && ScaledSixteenBitValue(static_cast<float>(check.real), voiceLineUnitsPerHertz, line);
  if (owner == nullptr && name == "AudioFormat")
    inRange = IsValidAudioFormat(check.whole) && SamplingRateOf(check.whole) != 0;
  if (!inRange)
    return refused(46135, "aChannel :: processSetValuePacket failed on channel %(1).  Value %(2) for %(3) is out of range");
  if (volume)
    return setVolume(static_cast<float>(check.real), moduleId);
  if (!pitch && !speed) {
    // The samples are made at the rate of the voice the channel opened with:
    // another rate would only mislabel them.
    const uint32_t made = SamplingRateOf(getOutputEncoding());
    if (owner != nullptr && made != 0 && SamplingRateOf(check.whole) != made)
      return refused(46145,
                     "aChannel :: processSetValuePacket failed on channel %(1).  Value %(2) for %(3) asks for a "
                     "sampling rate the synthesis module does not make; it makes %(4) Hz",
                     UnsignedImage(made));
    return setAudioFormat(check.whole, moduleId);
  }
  // The e-mail reader's speaker switches set the voice's lines outright: a
  // Pitch would never be heard.
  if (pitch && owner != nullptr && readsMail())
    return refused(46146,
                   "aChannel :: processSetValuePacket failed on channel %(1).  %(3) %(2) is not taken: the e-mail "
                   "reader's speakers set their own pitch lines");
  const float real = pitch ? static_cast<float>(check.real) : clippedSpeechRate(check.real, value);
  if (speed && owner != nullptr && owner->controlEntry != nullptr) {
    // What the front end holds is what counts, not the value last stored:
    // speaker parameters and a text's escapes change it too. A Pitch is
    // always passed on: the front end scales from the lines the last Pitch
    // scaled, so the same Pitch again changes nothing, and one of the same
    // reference line may still move the base or top line.
    // A rate an escape of the text in progress set holds for the rest of
    // it and after it, as over a value sent before the text: the value is
    // stored, the front end keeps the escape's rate.
    const std::optional<float> held = askFrontEnd(ECC_GetSpeechRate);
    if (held && (RateUnits(*held) == RateUnits(real) || textEscapeSetRate(*held))) {
      moduleId = owner->moduleId();
      return true;
    }
  }
  const bool sent =
      sendFontEndControl(channelId, moduleId, pitch ? ECC_SetReferenceFrequency : ECC_SetSpeechRate, real);
  if (sent && speed)
    noteFrontEndRate();
  return sent;
}

bool aChannel::textEscapeSetRate(float held) const {
  const bool metText = speechOpenField || textPendingField || requestOrdinalField <= queuedAtSpeechEndField;
  return metText && notedRateField && (textSetsRateField || RateUnits(held) != RateUnits(*notedRateField));
}

void aChannel::noteTextRate(const std::string &text) {
  noteFrontEndRate();
  textSetsRateField = HoldsRateEscape(text);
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

  // Values that do not fit the voice's fields, or that SETVALUE or the
  // front end would refuse (a rate below the fastest, a vocal-tract scaling
  // the tree refuses), are refused before the front end is touched: a
  // refused block changes nothing.
  const std::string rate = ShortestImage(voice.speechRate);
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
    const bool fits = i < scaled.size() ? ScaledSixteenBitValue(fields[i].value, fields[i].scale, scaled[i]) &&
                                              (i < 3 || TractScalingFits(scaled[i]))
                                        : std::isfinite(voice.speechRate) && CompareDecimal(rate, fastestSpeechRate) >= 0;
    if (!fits) {
      post(aMessage(46134, errorSeverity,
                    "aChannel :: setStartingVoice failed on channel %(1).  Value %(2) of the %(3) is out of range",
                    TTS_HERE, id, i < scaled.size() ? RealImage(fields[i].value, 8, true) : rate, fields[i].name));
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
  packet.setRealValue(clippedSpeechRate(voice.speechRate, rate));
  if (!callControl(*module, packet))
    return failed(46123,
                  "aChannel :: setStartingVoice failed on channel %(1). Control function for module '%(2)'failed on "
                  "command %(3)",
                  ECC_SetSpeechRate);
  return true;
}
