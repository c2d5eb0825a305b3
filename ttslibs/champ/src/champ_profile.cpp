// Regions, targets, profile points and the smoothed frames of the amplitude profile.

#include <cmath>
#include <iostream>

#include "champ/champ.h"
#include "champ_support.h"

namespace {

// 0 lax vowel, 1 tense vowel, 2 voiced and 3 unvoiced consonant, 4 unvoiced
// and 5 voiced stop, 6 anything else.
int32_t AmplitudeClass(const aPhoneme* phoneme) {
  // The result indexes the seven-entry level tables, so it must stay within 0 to 6. Records
  // without a phoneme take the last entry.
  if (phoneme == nullptr) return 6;
  if (HasFeature(*phoneme, isVowel)) return HasFeature(*phoneme, isTenseVowel) ? 1 : 0;
  // Tested before isConsonant, so that a stop which is also a consonant does not end up in class 2
  // or 3.
  if (HasFeature(*phoneme, isStop))
    return !HasFeature(*phoneme, isVoiced) && !HasFeature(*phoneme, isVowel) ? 4 : 5;
  if (HasFeature(*phoneme, isConsonant))
    return HasFeature(*phoneme, isVoiced) || HasFeature(*phoneme, isVowel) ? 2 : 3;
  return 6;
}

// Attribute 1 counts like a vowel here, so it also separates consonant clusters.
bool IsVowelLike(const anAmpInfo& record) { return record.attr == 1 || record.attr == 2; }

}  // namespace

const int32_t* RaisedCosineTable() {
  // Built once, on the first call. The entries fall from 4096 at index 0 to 0 at index 100.
  static const struct aTable {
    int32_t entries[101];
    aTable() {
      for (int i = 0; i <= 100; ++i) {
        const float angle = 3.14159265358979f * static_cast<float>(i) / 100.0f;
        entries[i] = static_cast<int32_t>(2048.0f * (1.0f + std::cos(angle)));
      }
    }
  } table;
  return table.entries;
}

void aChamp::markRegions() {
  forEachRegion([&](std::size_t first, std::size_t last, std::size_t boundary) {
    const std::size_t lastRecord = recordsField.size() - 1;
    // forEachRegion only visits boundaries before the last record, so boundary + 1 exists;
    // boundary + 2 may not and is checked.
    const bool final = recordsField[boundary + 1].phr_bound != 0 ||
                       (boundary + 2 <= lastRecord && recordsField[boundary + 2].phr_bound != 0);
    markRegion(first, last, final);
  });
  if ((printFlagsField & printProsodic) != 0)
    for (const anAmpInfo& record : recordsField) printRecord(record);
}

// Counts in a first pass and reduces the counts to 0 or 1 in a second. For s-t-a-n-d there are two
// clusters and one vowel: 'a' ends with c_left 1, c_right 2 - 1 = 1 and v_right 0, while 'n' gets
// c_right 0, as the rest of its own cluster does not count.
void aChamp::markRegion(std::size_t first, std::size_t last, bool final) {
  // Forward: what lies before each record; c_right and v_right hold for now
  // the clusters and vowel-like records up to and including it.
  int32_t clusters = 0;
  int32_t vowels = 0;
  bool inCluster = false;
  for (std::size_t at = first; at <= last; ++at) {
    anAmpInfo& record = recordsField[at];
    if (final) record.final = 1;
    record.c_left = clusters;
    record.v_left = vowels;
    if (IsVowelLike(record)) {
      ++vowels;
      inCluster = false;
    } else if (!inCluster) {
      ++clusters;
      inCluster = true;
    }
    record.c_right = clusters;
    record.v_right = vowels;
  }
  for (std::size_t at = first; at <= last; ++at) {
    anAmpInfo& record = recordsField[at];
    record.c_right = clusters - record.c_right;
    record.v_right = vowels - record.v_right;
    record.c_left = record.c_left != 0 ? 1 : 0;
    record.v_left = record.v_left != 0 ? 1 : 0;
    record.c_right = record.c_right != 0 ? 1 : 0;
    record.v_right = record.v_right != 0 ? 1 : 0;
  }
}

int32_t aChamp::targetAmplitude(const anAmpInfo& record, bool main) const {
  const int32_t amplitudeClass = AmplitudeClass(record.phoneme);
  // Blends between full level and the class's level by the final weight: weight 2048 and level
  // 2048 give 1024 + 4096 - 2048 = 3072.
  const int32_t endLevel = mul(finalWeightField, endLevelField[amplitudeClass]) + 4096 - finalWeightField;
  const int32_t leadLevel =
      mul(finalWeightField, leadLevelField[amplitudeClass]) + 4096 - finalWeightField;

  int32_t base;
  // A vowel is lowered only when it is the last one of a final region, to the end level if no
  // consonant follows and to the lead level otherwise.
  if (record.attr == 2) {
    if (record.final == 0 || record.v_right == 1)
      base = gainField;
    else
      base = mul(gainField, record.c_right == 0 ? endLevel : leadLevel);
  } else if (record.final == 0 || record.c_right == 1) {
    base = gainField;
  } else if (record.v_right == 0) {
    // Consonants after the last vowel. The second point applies the end level twice, so 3072
    // becomes 2304 and the contour keeps falling within the record.
    base = mul(gainField, main ? endLevel : mul(endLevel, endLevel));
  } else {
    base = mul(gainField, leadLevel);
  }

  int32_t vowelFactor = 4096;
  if (record.attr == 2 && record.phoneme != nullptr) {
    // A vowel loses one factor for each full 10 ms below the threshold: 55 ms against 80 gives two
    // steps, 75 ms gives none.
    const int32_t threshold = HasFeature(*record.phoneme, isDiphthong) ? 120 : 80;
    const int64_t duration = int64_t{record.end} - record.start;
    if (duration < threshold)
      // Once the factor is 0 further steps change nothing.
      for (int64_t steps = (threshold - duration) / 10; steps > 0 && vowelFactor > 0; --steps)
        vowelFactor = mul(vowelFactor, shortVowelFactorField);
  }
  const int32_t functionWordFactor = record.funcw == 1 ? functionWordFactorField : 4096;
  return mul(base, mul(vowelFactor, functionWordFactor));
}

// Reads the record after each one it handles, so last + 1 must exist; for a region that is its
// boundary record.
void aChamp::computeProfile(std::size_t first, std::size_t last) {
  if ((printFlagsField & printCoarse) != 0)
    *traceField << "aChamp::computeProfile " << static_cast<const void*>(&recordsField[first])
                << ", " << static_cast<const void*>(&recordsField[last]) << '\n';
  // The first region also gets a point at time 0, so that the contour starts with the phrase.
  if (first == 1) {
    const anAmpInfo& record = recordsField[1];
    addPoint(0, record.attr == 4 ? gainField : targetAmplitude(record, true));
  }
  for (std::size_t at = first; at <= last; ++at) {
    const anAmpInfo& record = recordsField[at];
    if ((printFlagsField & printCoarse) != 0) printRecord(record);
    const anAmpInfo& after = recordsField[at + 1];
    const bool stop = record.attr == 4;
    // A stop after another sound gets two points at its middle, this one and then its own at full
    // gain. computeSmooth adds no frames between equal times, so the contour glides to the first
    // value and then jumps.
    const bool secondPoint = after.attr == 4 && !stop;
    const int32_t main = stop ? gainField : targetAmplitude(record, true);
    const int32_t second = targetAmplitude(record, false);
    if (at == 1) {
      addPoint(record.start, main);
      addPoint(record.mid, main);
      if (secondPoint) addPoint(after.mid, second);
    } else if (record.final == 0 || record.v_right == 1) {
      addPoint(record.mid, main);
      if (secondPoint) addPoint(after.mid, second);
    } else {
      // A final region's closing records also get a point at their end, which carries the fall to
      // the end of the sound.
      addPoint(record.mid, main);
      addPoint(record.end, second);
    }
  }
}

void aChamp::addPoint(int32_t time, int32_t value) {
  pointsField.push_back(anAmpProfile{time, value});
  if ((printFlagsField & printCoarse) != 0)
    *traceField << "anAmpProfile: " << time << ", " << value << '\n';
}

void aChamp::computeSmooth(std::vector<int32_t>& buffer) {
  const bool trace = (printFlagsField & printSmooth) != 0;
  if (trace) *traceField << "aChamp :: computeSmooth ()\n";
  if (pointsField.empty()) return;
  // One frame per 5 ms up to the last point; room for them at once.
  const int64_t frames = int64_t{pointsField.back().time} / 5 + 2;
  if (frames > 0 && frames < (int64_t{1} << 20))
    buffer.reserve(buffer.size() + static_cast<std::size_t>(frames));
  const int32_t* cosine = RaisedCosineTable();
  const auto append = [&](int64_t value) {
    buffer.push_back(static_cast<int32_t>(value));
    if (trace) *traceField << value << '\n';
  };
  int64_t previous = pointsField.front().value;
  if (trace) *traceField << "anAmpProfile: " << pointsField.front().time << ", " << previous << '\n';
  append(previous);
  // Time of the next frame to be written; the frame at time 0 was just appended.
  int64_t frameTime = 5;
  for (std::size_t k = 1; k < pointsField.size(); ++k) {
    const int64_t time = pointsField[k].time;
    const int64_t value = pointsField[k].value;
    if (trace) *traceField << "anAmpProfile: " << time << ", " << value << '\n';
    int64_t frames = 0;
    if (frameTime < time) {
      // Rounds up to count the frames strictly before the point. From 5 to 20 that is (15 + 4) / 5
      // = 3, at 5, 10 and 15, and the frame at 20 belongs to the next stretch.
      frames = (time - frameTime + 4) / 5;
      frameTime += 5 * frames;
    }
    if (frames == 1) {
      append(value);
    } else if (value == previous) {
      for (int64_t i = 0; i < frames; ++i) append(previous);
    } else {
      // With four frames the table is read at 25, 50, 75 and 100. The last entry is 0, so the
      // final frame lands exactly on the target.
      for (int64_t i = 1; i <= frames; ++i)
        append(value + cosine[100 * i / frames] * (previous - value) / 4096);
    }
    // Updated even when no frame was added, which is what makes two points at one time a step.
    previous = value;
  }
}
