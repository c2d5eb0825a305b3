#pragma once
// A duration information file for the multilingual duration module, made
// from the phone durations measured in a voice. Product method over three
// factors: the phone (a stop's closure and burst apart), the syllable's
// stress and the phrase boundary after the phone. The root asks whether
// the syllable is stressed; both leaves give every phone its duration
// (the stressed one the stressed vowels'), and lengthen the last phone of
// a minor or major phrase.

#include <cstdint>
#include <vector>

#include "voicedata/duration_fit.h"
#include "voicedata/voice_phones.h"

struct aDurationShape {
  double tempo = 1.0;          // every measured duration is multiplied by it
  double closureShare = 0.6;   // of a stop's or affricate's duration, its closure
  double minorFinal = 1.25;    // last phone of a minor phrase
  double majorFinal = 1.5;     // last phone of a major phrase
  double silenceSeconds = 0.1; // a silence inside a word
};

// Universal factor rows the file uses, in factor-map order.
constexpr int32_t phoneFactor = 0, syllableStressFactor = 16, rightBoundaryFactor = 29;

// The file's bytes, in little-endian order. Every phone of Phones gets a
// duration: its measured one, or for a phone the voice lacks the median of
// the measured ones.
std::vector<uint8_t> DurationInformationFile(const aPhoneDurations& Durations, const aPhoneSet& Phones,
                                             const aDurationShape& Shape);
