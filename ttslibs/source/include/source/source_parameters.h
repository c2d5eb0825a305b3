#pragma once
// The voice-source contours of every minor phrase: open quotient, spectral
// tilt and aspiration points for the synthesizers, from a fixed table of
// source parameters per voice gender, the words' additional tilt and
// aspiration and the phonemes' own additional aspiration.

#include <cstdint>
#include <vector>

#include "common/tree/phrases.h"
#include "common/tree/tree_node.h"

class aTTSTree;
class aParagraph;
class aMajorPhrase;
class aMinorPhrase;
class aWord;
class aSyllable;
class aPhoneme;

// One gender's source parameters. The kind (1, 2 or 3) chooses between the
// plain and the alternative intercept, slope or offset.
struct aSourceParameterRecord {
  float openQuotientIntercept;
  float openQuotientSlope;
  float openQuotientIntercept2;
  float openQuotientSlope2;
  float spectralTiltOffset;
  float spectralTiltOffset2;
  float aspirationOffset;
  float aspirationOffset3;

  // span in milliseconds
  float openQuotient(double span, int kind) const;
  float spectralTilt(float x, int kind) const;
  float aspiration(float x, int kind) const;
};

// Female, male and neutral records, in aVoiceGender order.
struct aSourceParameterTable {
  aSourceParameterRecord records[3];
  // A gender outside 1 .. 3 (possible in a stored tree) takes the neutral record.
  const aSourceParameterRecord& record(aVoiceGender gender) const;
};

extern const aSourceParameterTable theSourceParameterTable;

// Puts (time, value) into a time-ordered contour: the value of a point at
// the same time is replaced, otherwise the point goes after the last point
// not later than it.
void PutSourcePoint(std::vector<aSourcePoint>& contour, uint32_t time, float value);

class aSourceParametersController {
 public:
  explicit aSourceParametersController(const aSourceParameterTable& table = theSourceParameterTable);

  // Walks every paragraph of the tree. Failures inside a minor phrase, word,
  // syllable or phoneme are reported to the tree's message handler and the
  // walk goes on with the next node.
  void process(aTTSTree& tree);
  void processParagraph(aParagraph& paragraph);
  void processMajor(aMajorPhrase& majorPhrase);
  void processMinor(aMinorPhrase& minorPhrase);
  void processWord(aWord& word);
  void processSyllable(aSyllable& syllable);
  void processPhoneme(aPhoneme& phoneme);

  void setOpenQuotientPoint(uint32_t startTime, uint32_t pointTime, int kind);
  void setSpectralTiltPoint(float x, uint32_t pointTime, int kind);
  void setAspirationPoint(float x, uint32_t pointTime, int kind);

 private:
  const aSourceParameterRecord& record() const { return tableField.record(genderField); }

  const aSourceParameterTable& tableField;
  aVoiceGender genderField = neutralVoice;
  std::vector<aSourcePoint>* openQuotientField = nullptr;
  std::vector<aSourcePoint>* spectralTiltField = nullptr;
  std::vector<aSourcePoint>* aspirationField = nullptr;
  // Centre of the previous syllable; the phrase start at first.
  uint32_t lastTimeField = 0;
};
