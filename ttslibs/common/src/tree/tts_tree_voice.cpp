// The tree's voices: the starting voice, the reference frequency of the
// current voice, and one shared speech-rendering node per distinct voice.
#include <cmath>

#include "common/tree/speech_rendering.h"
#include "common/tree/tts_tree.h"
#include "cppbase/images.h"
#include "tree/tts_tree_raise.h"

namespace {

// 102.4 units per Hz, in single precision as the lines were always computed.
constexpr float unitsPerHertz = 102.4f;
constexpr float highestFrequency = 639.990234375f;  // line value 65535

bool InFrequencyRange(float hertz) { return hertz >= 0.0f && hertz <= highestFrequency; }

uint16_t LineValue(float hertz) {
  return static_cast<uint16_t>(std::floor(hertz * unitsPerHertz + 0.5f));
}

uint16_t AddHeld(uint16_t line, uint16_t addend) {
  const uint32_t sum = uint32_t{line} + addend;
  return static_cast<uint16_t>(sum > 65535 ? 65535 : sum);
}

std::string HertzImage(float hertz) { return RealImage(hertz, 6, true); }

// The lowest frequency whose line value is not 0.
constexpr float lowestLineFrequency = 0.5f / unitsPerHertz;

// The base or top line that a new reference frequency would give must stay a
// line value, and one that was not 0 must not become 0: no later frequency
// could give it back.
void CheckAdjustedLine(uint16_t number, const char* line, float ratio, float current,
                       float adjusted) {
  if (InFrequencyRange(adjusted) && (current == 0.0f || LineValue(adjusted) != 0)) return;
  const std::string text = std::string("After the adjustment %(1) is applied to %(2), the current ") +
                           line + " line frequency, the resulting " + line +
                           " line frequency of %(3) would be outside the required range %(4) .. "
                           "%(5).";
  RaiseTreeFailure(number, operationError, text.c_str(), TTS_HERE, HertzImage(ratio),
                   HertzImage(current), HertzImage(adjusted),
                   HertzImage(current == 0.0f ? 0.0f : lowestLineFrequency),
                   HertzImage(highestFrequency));
}

void CheckTractScaling(uint16_t number, const char* text, uint16_t scaling) {
  if (scaling != 0 && (scaling < 10 || scaling > 25000))
    RaiseTreeFailure(number, valueError, text, TTS_HERE, UnsignedImage(scaling),
                     UnsignedImage(10), UnsignedImage(25000));
}

}  // namespace

long double LineValueToHertz(uint16_t lineValue) {
  return static_cast<long double>(lineValue) / static_cast<long double>(unitsPerHertz);
}

void aTTSTree::assignVoice(aVoice voice) {
  if (!isValidTreeField)
    RaiseTreeFailure(27139, operationError,
                     "This TTS tree object (at %(1)) is not marked as valid", TTS_HERE,
                     AddressImage(this));
  if (nodeCountField != 0)
    RaiseTreeFailure(27140, operationError, "This TTS tree object (at %(1)) is not empty.",
                     TTS_HERE, AddressImage(this));
  if (voice.gender < femaleVoice || voice.gender > neutralVoice)
    RaiseTreeFailure(27141, valueError,
                     "Voice.gender is %(1), but must be in the range %(2) .. %(3).", TTS_HERE,
                     UnsignedImage(voice.gender), UnsignedImage(1), UnsignedImage(3));
  CheckTractScaling(27142, "Voice.backTractScaling is %(1), but must be in the range %(2) .. %(3).",
                    voice.backTractScaling);
  CheckTractScaling(27143,
                    "Voice.frontTractScaling is %(1), but must be in the range %(2) .. %(3).",
                    voice.frontTractScaling);
  initialVoiceField = voice;
  currentVoiceField = voice;
  hasPitchOriginField = false;
}

void aTTSTree::assignReferenceFrequency(float hertz) {
  aVoice& voice = currentVoiceField;
  // Lines the last frequency gave are scaled again from the lines it
  // scaled: rounding to line values would otherwise build up, and a
  // frequency could never give back what an earlier one cut away. Lines
  // changed since (speech controls, a new voice) are scaled as they are.
  const aPitchLines current{voice.referenceLine, voice.baseLine, voice.topLine};
  const aPitchLines origin =
      hasPitchOriginField && current == pitchScaledField ? pitchOriginField : current;
  // NaN fails the range test as well; a reference that is not 0 stays one.
  if (!InFrequencyRange(hertz) || (origin.reference != 0 && LineValue(hertz) == 0))
    RaiseTreeFailure(27136, valueError,
                     "assignReferenceFrequency was passed a Frequency value of %(1), but requires "
                     "a Frequency value in the range %(2) .. %(3).",
                     TTS_HERE, HertzImage(hertz),
                     HertzImage(origin.reference == 0 ? 0.0f : lowestLineFrequency),
                     HertzImage(highestFrequency));
  aPitchLines scaled;
  if (origin.reference != 0) {
    const float ratio = hertz / (origin.reference / unitsPerHertz);
    const float baseHertz = origin.base / unitsPerHertz;
    const float topHertz = origin.top / unitsPerHertz;
    const float newBase = baseHertz * ratio;
    const float newTop = topHertz * ratio;
    CheckAdjustedLine(27137, "base", ratio, baseHertz, newBase);
    CheckAdjustedLine(27138, "top", ratio, topHertz, newTop);
    scaled = {LineValue(hertz), LineValue(newBase), LineValue(newTop)};
  } else {
    const uint16_t line = LineValue(hertz);
    scaled = {line, origin.base == 0 ? line : AddHeld(origin.base, line),
              origin.top == 0 ? line : AddHeld(origin.top, line)};
  }
  voice.referenceLine = scaled.reference;
  voice.baseLine = scaled.base;
  voice.topLine = scaled.top;
  pitchOriginField = origin;
  pitchScaledField = scaled;
  hasPitchOriginField = true;
}

aSpeechRendering* aTTSTree::speechRenderingForCurrentVoice() {
  const uint32_t key = VoiceKey(currentVoiceField);
  aTreeNode* node = speechRenderingLevelField.first();
  for (uint32_t seen = 0; node != nullptr && seen < speechRenderingLevelField.activeElements();
       ++seen, node = node->nextNodeField) {
    auto* rendering = static_cast<aSpeechRendering*>(node);
    if (rendering->voiceKeyField == key && rendering->voiceField == currentVoiceField)
      return rendering;
  }
  return speechRenderingLevelField.createNode<aSpeechRendering>(*this, nullptr, this,
                                                                currentVoiceField, key);
}
