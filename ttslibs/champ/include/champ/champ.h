#pragma once
// The amplitude profile: one value per 5 ms frame (4096 = full amplitude)
// appended to every major phrase's amplitude buffer. Final syllables of
// minor phrases that end in an accented or deaccented word are lowered,
// short vowels and function words attenuated, and the contour moves between
// its targets along a raised cosine.

#include <cstdint>
#include <iosfwd>
#include <vector>

class aMajorPhrase;
class aMinorPhrase;
class aPhoneme;
class aTTSTree;
class aWord;

// One record of a major phrase: a phoneme, or a word or phrase boundary.
struct anAmpInfo {
  int32_t v_left = 0;
  int32_t v_right = 0;
  int32_t c_left = 0;
  int32_t c_right = 0;
  uint8_t skip = 0;
  int32_t stress = 0;
  uint8_t final = 0;
  uint8_t w_bound = 0;
  uint8_t phr_bound = 0;
  uint8_t funcw = 0;
  // 1 silence or boundary after a marked word, 2 vowel, 4 stop, 8 affricate, 0 otherwise.
  int32_t attr = 0;
  int32_t start = 0;
  int32_t end = 0;
  int32_t mid = 0;
  const aPhoneme* phoneme = nullptr;
};

// One point of the contour: milliseconds and 1/4096 units.
struct anAmpProfile {
  int32_t time = 0;
  int32_t value = 0;
};

enum aChampPrintFlag : uint32_t {
  printCoarse = 1,
  printProsodic = 2,
  printSmooth = 4,
  printTree = 8
};

class aChamp {
 public:
  aChamp();

  uint32_t printFlags() const { return printFlagsField; }
  void setPrintFlags(uint32_t flags) { printFlagsField = flags; }
  // Where the traces go (the standard error stream unless a test says otherwise).
  void setTraceStream(std::ostream& stream) { traceField = &stream; }

  // Appends the contour of every major phrase to its amplitude buffer.
  void processTree(aTTSTree& tree);
  void processMinorPhrase(aMinorPhrase& minorPhrase, const aMinorPhrase& lastMinorPhrase);
  void processWord(aWord& word);
  // Marks the regions of the records and computes the profile of each.
  void markRegions();
  void computeProfile(std::size_t first, std::size_t last);
  int32_t targetAmplitude(const anAmpInfo& record, bool main) const;
  // Appends the frames of the points to the buffer.
  void computeSmooth(std::vector<int32_t>& amplitudeBuffer);

  // The records and points of the major phrase being worked on.
  std::vector<anAmpInfo>& records() { return recordsField; }
  std::vector<anAmpProfile>& points() { return pointsField; }

  static int32_t mul(int32_t a, int32_t b) { return static_cast<int32_t>(int64_t{a} * b / 4096); }

 private:
  void processMajorPhrase(aMajorPhrase& majorPhrase);
  void appendBoundary(bool wordBoundary, int32_t attr);
  // Calls visit(first, last, boundary) for every region: a run of records
  // from the second record on, ended by a word-boundary record.
  template <class Visit>
  void forEachRegion(Visit visit) const;
  void markRegion(std::size_t first, std::size_t last, bool final);
  void addPoint(int32_t time, int32_t value);
  void printRecord(const anAmpInfo& record) const;

  // Parameters, 1/4096 units.
  int32_t endLevelField[7];
  int32_t leadLevelField[7];
  int32_t gainField;
  int32_t functionWordFactorField;
  int32_t shortVowelFactorField;
  int32_t finalWeightField;

  bool noBoundaryField = true;
  std::vector<anAmpInfo> recordsField;
  std::vector<anAmpProfile> pointsField;
  uint32_t printFlagsField = 0;
  std::ostream* traceField;
};

template <class Visit>
void aChamp::forEachRegion(Visit visit) const {
  if (recordsField.size() < 2) return;
  const std::size_t lastRecord = recordsField.size() - 1;
  const auto skipFrom = [&](std::size_t at) {
    while (at < lastRecord && recordsField[at].skip != 0) ++at;
    return at;
  };
  std::size_t start = skipFrom(1);
  for (std::size_t at = start; at < lastRecord; ++at) {
    if (recordsField[at].w_bound == 0 || at == start) continue;
    visit(start, at - 1, at);
    start = skipFrom(at + 1);
    at = start - 1;
  }
}

// The raised-cosine table: entry i is 2048 × (1 + cos(π i / 100)), rounded down.
const int32_t* RaisedCosineTable();
