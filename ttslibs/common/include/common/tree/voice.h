#pragma once
// The speaker and intonation settings that shape how speech is rendered.

#include <cstdint>
#include <iosfwd>
#include <string>

#include "common/tree/tree_node.h"

class aVoice {
 public:
  // Ratios and prominences: 1024 = 1.0. Tract scalings: thousandths, 0 = no
  // scaling. Lines: 102.4 units per Hz.
  uint16_t downStepRatio = 0;
  uint16_t finalLoweringRatio = 0;
  uint16_t rateScalar = 0;
  uint16_t hStarLegsRatio = 0;
  uint16_t finalRaisingRatio = 0;
  uint16_t endEffectTime = 0;
  uint16_t hMinusTimeFraction = 0;
  aVoiceGender gender = neutralVoice;
  uint16_t backTractScaling = 0;
  uint16_t frontTractScaling = 0;
  uint16_t baseLine = 0;
  uint16_t referenceLine = 0;
  uint16_t topLine = 0;
  uint16_t alternatingWordProminence1 = 0;
  uint16_t alternatingWordProminence2 = 0;

  aVoice() = default;

  // The defaults of a gender; for a value other than 1 to 3 the three lines
  // keep their values and everything else is still set.
  void assignDefaults(aVoiceGender newGender);

  // Framed: a heading and a closing line of their own. Not framed: starts
  // with "{" on the caller's line and leaves the closing "}" line open.
  void print(std::ostream& stream, const std::string& indentation, bool framed,
             bool printAddresses) const;

  // One empty "tts-voice:aVoice" element; a document of its own when
  // `documentType` is given.
  void writeXML(std::ostream& stream, unsigned indentation,
                const char* documentType = nullptr) const;

  // Every field equal.
  bool operator==(const aVoice& other) const = default;
};

// A voice filled with the defaults of `gender`.
aVoice DefaultVoice(aVoiceGender gender);
