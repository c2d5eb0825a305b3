#pragma once
// Mandarin intonation: two to four pitch targets per lexical tone, in
// registers that fall from tone to tone, joined into 5-ms frames, smoothed
// and appended to each major phrase's f0 buffer (1/100 Hz).

#include <cstdint>
#include <vector>

class aMajorPhrase;
class anAccent;

struct aMandarinRegisters {
  int32_t high = 14200;
  int32_t mid = 10500;
  int32_t low = 8000;
};

class aMandarinIntonationProcessor {
public:
  // Places the targets of every tone of the phrase and appends its contour.
  void intonate(aMajorPhrase &Phrase);

  // The steps, open for tests.
  void collectAccents(aMajorPhrase &Phrase);
  // Appends A's targets; B and C are its neighbours in the list (or null).
  void applyToneRule(const anAccent &A, const anAccent *B, const anAccent *C);
  // The registers after a tone.
  void fall();
  // Orders the points from t0 on; false when there are none.
  bool alignPoints(int64_t T0);
  // The smoothed frame contour of the aligned points.
  std::vector<int32_t> frameContour(int64_t T0) const;

  std::vector<const anAccent *> accents;
  std::vector<int64_t> pitchPoints;
  std::vector<int64_t> timePoints;
  aMandarinRegisters registers;
};

// The frame of a time: ((t − t0) × 819) >> 12, about one per 5 ms.
uint32_t MandarinFrame(int64_t Time, int64_t T0);
