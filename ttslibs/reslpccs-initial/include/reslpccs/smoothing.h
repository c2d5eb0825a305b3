#pragma once
// Level and spectrum smoothing across the unit joins of a minor phrase:
// around each join the gain codes and line spectral codes ramp from both
// sides towards their mean, over a window chosen by the phone class.

#include <cstddef>
#include <ostream>

#include "reslpccs/pitchmarks.h"

struct aSmoothingSettings {
  bool power = true;
  bool spectral = true;
  float samplingRate = 0.0f;
  bool warnings = false;    // the window warning
  bool classTrace = false;  // the class of every join
  std::ostream* trace = nullptr;
};

// Smooths elements First .. End - 1 around the join before info I, within
// infos A .. B - 1; PowerWindow picks the class's power window, else its
// spectral window.
void SmoothJoin(aSynthesisInfoQueue& Infos, size_t I, size_t A, size_t B, unsigned First, unsigned End,
                bool PowerWindow, const aSmoothingSettings& Settings);

// Every join of a phrase of more than two infos.
void SmoothPhrase(aSynthesisInfoQueue& Infos, const aSmoothingSettings& Settings);

// The phoneme's symbol and "cl" for a closure part, else two blanks.
std::string PhoneText(const aPitchmarkSynthesisInfo& Info);
