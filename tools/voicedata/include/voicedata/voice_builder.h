#pragma once
// Turns a grouped diphone file into the residual-LPC inventory and the unit
// selector's index and context files of one voice. Diphones that do not
// read, run past their data or carry an unstable filter are reported and
// left out; the selector then falls back as it does for any missing unit.

#include <cstdint>
#include <string>
#include <vector>

#include "voicedata/group_file.h"
#include "voicedata/index_builder.h"
#include "voicedata/voice_phones.h"

struct aVoiceFiles {
  std::vector<uint8_t> inventory;
  aUnitIndexBuilder index;
  std::vector<std::string> problems;  // "name: what is wrong", one per diphone left out
  size_t unitCount = 0;
  uint32_t samplingRate = 0;
  uint16_t order = 0;
  double worstResponseDb = 0.0;
};

// Inventory header: sampling rate (twice: the table's check word and the
// synthesizer's rate), level scale, coefficient count; then the units.
constexpr uint32_t inventoryHeaderSize = 16;
// Natural-log level range of the gain codes: 0 .. levelScale.
constexpr float inventoryLevelScale = 12.0f;

// False only when the group yields no unit at all. A Rate other than 0 and
// the group's own moves every diphone to that rate (resampled and analysed
// again); 0 keeps the group's rate and filters. Phones names the voice's
// phones; a cluster diphone ("s_-_t") replaces the plain one after the
// set's cluster vowels, and for s before a stop also after the liquids and
// glides that may follow in the same onset.
bool BuildVoiceFiles(const aGroupFile& Group, aVoiceFiles& Files, uint32_t Rate = 0,
                     const aPhoneSet& Phones = KalPhoneSet());
