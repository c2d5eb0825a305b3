#pragma once
// One diphone as a residual-LPC unit record: two segments split at the
// middle frame's pitchmark, the source pitchmarks, the residual, and per
// pitchmark the unvoiced flag, the line spectral frequency codes and the
// gain code of the level the synthesizer measures on that pitchmark's frame.

#include <cstdint>
#include <string>
#include <vector>

#include "voicedata/group_file.h"

struct aUnitPlan {
  bool leftUnvoiced = false;   // pitchmarks before the middle
  bool rightUnvoiced = false;  // pitchmarks from the middle on
  bool rightClosure = false;   // the second segment is a stop's closure
  float levelFactor = 0.0f;    // natural-log level per gain code unit
  bool leftRelease = false;    // the first segment is a stop's end: its silent lead is closure
};

// Where the silent lead of Residual[0, End) ends: the start of its first
// 5 ms window within 18 dB of its loudest, 0 when it has no lead.
uint32_t SilentLeadEnd(const std::vector<int16_t>& Residual, uint32_t End, uint32_t SamplingRate);

struct aUnitStatistics {
  double worstResponseDb = 0.0;  // coefficients rebuilt from the codes against the source
};

// The unit's 16-bit words (host order); false with Error set when its
// pitchmarks or residual do not fit the record or a frame's filter is
// unstable.
bool BuildUnitRecord(const aGroupDiphone& Diphone, const aUnitPlan& Plan, std::vector<uint16_t>& Words,
                     aUnitStatistics& Statistics, std::string& Error);

// Natural log of the root mean square the synthesizer measures on the frame
// of a pitchmark: lead-in [LeadInStart, Mark), main part [Mark, MainEnd),
// filtered through 1 / (1 + sum a_k z^-k) from a cleared state, with the
// rising window of the synthesizer after a previous frame of PreviousLength.
double MeasureFrameLevel(const int16_t* Residual, uint32_t LeadInStart, uint32_t Mark, uint32_t MainEnd,
                         uint32_t PreviousLength, const float* Coefficients, uint16_t N);
