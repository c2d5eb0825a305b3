#pragma once
// Accent groups of a major phrase, the phrase curve and the accent curves
// that together give the phrase its F0 targets (1/100 Hz per 5 ms).

#include <cstdint>
#include <vector>

#include "common/tree/tree_node.h"
#include "cppbase/flag_set.h"
#include "qinton/intonation_model.h"

class aMajorPhrase;
class aMinorPhrase;
class aSyllable;
class anAbstractPhoneme;

enum anAccentGroupFlag : uint32_t {
  afterMinorPhraseBoundaryGroup = 1,
  firstGroup = 2,
  minorPhraseFinalGroup = 3,
  lastGroup = 4,
  medialGroup = 5
};
using anAccentGroupFlagSet = aFlagSet<anAccentGroupFlag, anAccentGroupFlag(31)>;

struct anAccentGroup {
  double startTime = 0.0; // seconds
  double endTime = 0.0;
  aSyllable *firstSyllable = nullptr;
  aSyllable *lastSyllable = nullptr;
  // The last vowel, sonorant or diphthong of the last syllable's minor phrase.
  anAbstractPhoneme *finalSonorant = nullptr;
  uint32_t type = unresolvedGroup;
  anAccentGroupFlagSet flags;
  double anchorValue = 0.0;
  double excursion = 0.0;
  double factor = 0.0;
  double baseProminence = 0.0;
  uint32_t minorPhraseIndex = 0;
  bool explicitProminence = false;
  bool noDownstep = false;

  // Minor-phrase-final or last: the nuclear groups.
  bool isNuclear() const { return flags.contains(minorPhraseFinalGroup) || flags.contains(lastGroup); }
  bool followsBoundary() const { return flags.contains(afterMinorPhraseBoundaryGroup) || flags.contains(firstGroup); }
};

// The levels of the minor phrase being shaped, in hertz.
struct aPhraseRegisters {
  double initialLevel = 0.0;
  double midLevel = 0.0;
  double baseLevel = 0.0;
  double questionFinalLevel = 0.0;
};

// One 10-ms frame of an accent group's walk.
struct anAccentFrame {
  double time; // seconds from the group's first phoneme
  const anAbstractPhoneme *phoneme;
  uint32_t syllableIndex;
  double weight;
};

// The work buffers of the curves, kept by the channel and reused phrase
// after phrase: each is emptied or resized before it is filled, so nothing
// of an earlier phrase is read.
struct anIntonationWorkspace {
  std::vector<anAccentGroup> groups;
  std::vector<anAccentFrame> frames;
  std::vector<double> points;
  std::vector<double> values;
  std::vector<double> accentCurve;
  std::vector<double> phraseCurve;
  std::vector<double> anchors;
};

// Fills Groups (emptied first) with the phrase's accent groups, their
// types, flags and excursions.
void collectAccentGroups(const anIntonationModel &Model, const aMajorPhrase &Phrase, aStressLevel AccentStress,
                         std::vector<anAccentGroup> &Groups);

// Builds the phrase and accent curves and appends the targets to the
// phrase's f0 buffer. Registers is the channel's scratch state; the curves
// are built in Workspace.
void computePhraseIntonation(const anIntonationModel &Model, aPhraseRegisters &Registers, aMajorPhrase &Phrase,
                             std::vector<anAccentGroup> &Groups, anIntonationWorkspace &Workspace);

// The accent curve of one group: two values per 10-ms frame from the
// group's first phoneme. Built in Workspace.accentCurve, which it returns.
const std::vector<double> &computeAccentCurve(const anIntonationModel &Model, const anAccentGroup &Group,
                                              anIntonationWorkspace &Workspace);

// Adds the accent curve, scaled by the group's excursion and limited by its
// ceiling, into the first N values of the phrase curve.
void addAccentCurve(std::vector<double> &PhraseCurve, const std::vector<double> &AccentCurve,
                    const aPhraseRegisters &Registers, const anAccentGroup &Group, int64_t N);

// The next draw, 0 to 32767, of this thread's generator (state 1 at thread
// start, never seeded).
uint32_t NextIntonationRandom();
