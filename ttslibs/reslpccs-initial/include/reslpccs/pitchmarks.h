#pragma once
// Target pitchmarks of one part of a segment record: each takes its filter,
// gain and residual stretches from the unit around the matching source
// position. The infos are then handed to the synthesizer as frames.

#include <array>
#include <cstdint>
#include <vector>

#include "reslpccs/pitchmark_math.h"
#include "reslpccs/synthesizer.h"
#include "reslpccs/unit.h"

class anAbstractPhoneme;

// The phoneme's symbol; '?' for a phoneme without a definition.
char PhonemeSymbol(const anAbstractPhoneme& Phoneme);

class aPitchmarkSynthesisInfo {
 public:
  static constexpr unsigned mostCodes = 64;
  // The element index of the gain code in smoothing.
  static constexpr unsigned gainElement = 33;

  // a(Index + 1), all N computed again after a change of a code.
  float coefficient(unsigned Index);
  const float* coefficients();
  int32_t code(unsigned k) const { return codesField[k]; }
  void setCode(unsigned k, int32_t Value) {
    codesField[k] = Value;
    coefficientsValid = false;
  }
  // The gain code for gainElement, else line spectral code Element.
  int32_t element(unsigned Element) const { return Element == gainElement ? gainCode : codesField[Element]; }
  void setElement(unsigned Element, int32_t Value);

  uint32_t leadInLength() const { return leadInEnd - leadInStart; }
  uint32_t mainLength() const { return mainEnd - mainStart; }

  const anAbstractPhoneme* phoneme = nullptr;
  int32_t closurePart = 0;
  bool boundary = false;
  bool join = false;
  uint16_t n = 0;
  uint32_t length = 0;
  int32_t position = 0;
  int32_t gainCode = 0;
  aResLPCUnit unit;  // whose residual the stretches index
  uint32_t leadInStart = 0, leadInEnd = 0, mainStart = 0, mainEnd = 0;
  uint32_t unvoiced = 0;

 private:
  std::array<int32_t, mostCodes> codesField{};
  std::array<float, mostCodes> coefficientsField{};
  bool coefficientsValid = false;
};

// Held by value: the channel's queue keeps its room from phrase to phrase.
using aSynthesisInfoQueue = std::vector<aPitchmarkSynthesisInfo>;

// Running state of a minor phrase's placement.
struct aPitchmarkPlacementState {
  int32_t partOffset = 0;    // samples placed beyond the current part's start
  float sourceCarry = 0.0f;  // source samples consumed in the current unit
  uint16_t chosen = 0, previous = 0, next = 0;
  float fraction = 0.0f;
  bool newUnit = true;
};

// What placement reads besides the unit.
struct aPitchmarkPlacementContext {
  const aResLPCUnit* unit = nullptr;
  const std::vector<int32_t>* contour = nullptr;  // hundredths of Hz per 5 ms
  uint32_t rateWord = 0;                          // the inventory's header word
  float samplingRate = 0.0f;                      // the block's
  bool keepBursts = true;
};

struct aPitchmarkPart {
  const anAbstractPhoneme* phoneme = nullptr;
  bool closure = false;
  bool boundary = false;
  bool join = false;
  int32_t start = 0;
  int32_t duration = 0;
  float warp = 1.0f;
};

// Places the part's pitchmarks onto Infos; true when the part was skipped.
bool PlacePitchmarks(const aPitchmarkPart& Part, const aPitchmarkPlacementContext& Context,
                     aPitchmarkPlacementState& State, aSynthesisInfoQueue& Infos);

// Turns infos into synthesis frames, remembering the last unvoiced lead-in
// played forward so that a repeat of it plays reversed.
class aPitchmarkHandOver {
 public:
  void startPhrase() { memoryValid = false; }
  // Fills and commits the synthesizer's current frame; flushes a full pool.
  void pass(aPitchmarkSynthesisInfo& Info, aResLPCCatSynthesizer& Synthesizer, float Gain);

 private:
  bool memoryValid = false;
  uint32_t memoryUnit = 0;
  uint32_t memoryStart = 0;
};
