#pragma once
// Phone durations measured in a diphone voice: each diphone is cut at the
// boundary of its two phones (its middle frame), so its part before the
// boundary is the second half of its left phone and the part after it the
// first half of its right phone. A phone's duration is the median of its
// second halves plus the median of its first halves, over the diphones
// whose other phone is not the silence (those halves are lengthened at
// the recording's pauses). Stressed vowels (the phone set's fallback
// phones) are measured apart from the plain ones.

#include <map>
#include <string>
#include <vector>

#include "voicedata/group_file.h"
#include "voicedata/voice_phones.h"

struct aMeasuredPhone {
  double seconds = 0.0;          // unstressed
  double stressedSeconds = 0.0;  // 0 when the voice has no stressed form
  size_t halves = 0;             // halves measured, both forms
};

struct aPhoneDurations {
  std::map<char, aMeasuredPhone> phones;  // by the engine's symbol
  std::vector<std::string> problems;      // diphones that did not read
};

// Every diphone of Group named in Phones is read and measured. A phone
// with no first or no second half measured is left out.
aPhoneDurations MeasurePhoneDurations(const aGroupFile& Group, const aPhoneSet& Phones);

// The median of Values (the mean of the middle two for an even count); 0
// for none. Values is reordered.
double Median(std::vector<double>& Values);
