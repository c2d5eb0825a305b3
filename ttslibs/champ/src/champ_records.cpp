// The records of the amplitude profile: one per phoneme of a major phrase,
// with word- and phrase-boundary records between them.

#include <algorithm>
#include <iostream>

#include "champ/champ.h"
#include "champ_support.h"
#include "common/tree/phoneme.h"
#include "common/tree/phrases.h"
#include "common/tree/tts_tree.h"
#include "common/tree/word.h"
#include "cppbase/images.h"
#include "cppbase/message_list.h"

namespace {

// No utterance runs anywhere near an hour; a contour that long comes from
// times that are not real and would only fill memory.
constexpr int32_t longestContour = 3600000;

}  // namespace

// Levels and factors are fixed-point numbers with 4096 standing for one, so an entry of 4096
// leaves an amplitude as it is. Traces go to std::cerr until setTraceStream names another stream.
aChamp::aChamp()
    : endLevelField{2800, 2600, 2150, 1850, 1700, 2300, 4096},
      leadLevelField{2750, 2750, 3800, 4096, 3750, 3850, 4096},
      gainField(4096),
      functionWordFactorField(3973),
      shortVowelFactorField(3973),
      finalWeightField(4096),
      traceField(&std::cerr) {}

// Handles the major phrases one after another, each with its own records and points. The records
// are emptied at the end, while the points of the last phrase stay readable through points().
void aChamp::processTree(aTTSTree& tree) {
  if ((printFlagsField & printTree) != 0)
    *traceField << "aChamp::processTree " << static_cast<const void*>(&tree) << '\n';
  recordsField.reserve(2000);
  for (aTreeNode* node = tree.majorPhraseLevel().first(); node != nullptr;
       node = node->nextNodeField)
    processMajorPhrase(*static_cast<aMajorPhrase*>(node));
  recordsField.clear();
}

void aChamp::processMajorPhrase(aMajorPhrase& majorPhrase) {
  if ((printFlagsField & printTree) != 0)
    *traceField << "aChamp::processTree, major " << static_cast<const void*>(&majorPhrase) << '\n';
  // processMinorPhrase only appends, so both the records and the boundary flag must be reset
  // before the walk. processWord clears the flag once it has placed a word boundary.
  recordsField.clear();
  noBoundaryField = true;
  aMinorPhrase* last = majorPhrase.lastMinorPhrase();
  ForRange(majorPhrase.firstMinorPhrase(), last,
           [&](aMinorPhrase& minor) { processMinorPhrase(minor, *last); });
  // Regions depend on the boundary records, so they are marked only after the last minor phrase
  // has been added.
  markRegions();
  pointsField.clear();
  pointsField.reserve(3 * recordsField.size() + 2);
  forEachRegion([&](std::size_t first, std::size_t lastOfRegion, std::size_t) {
    computeProfile(first, lastOfRegion);
  });
  // The records cannot be empty here, because processMinorPhrase ends with a phrase boundary. That
  // record carries the end of the last phoneme, so the contour closes at 0 there.
  addPoint(recordsField.back().end, 0);
  int32_t latest = 0;
  // The maximum is taken over all points, not read from the last one, so a late time in the middle
  // also counts.
  for (const anAmpProfile& point : pointsField) latest = std::max(latest, point.time);
  if (latest > longestContour) {
    if (majorPhrase.treeField != nullptr && majorPhrase.treeField->hasMessageHandler())
      majorPhrase.treeField->messageHandler().addMessage(
          aMessage(33108, warningSeverity,
                   "champ: A major phrase running to %(1) ms gets no amplitude contour.", TTS_HERE,
                   SignedImage(latest)));
    // The amplitude buffer is left untouched, and processTree goes on with the next major phrase.
    return;
  }
  computeSmooth(majorPhrase.amplitudeBufferField);
}

void aChamp::processMinorPhrase(aMinorPhrase& minorPhrase, const aMinorPhrase& lastMinorPhrase) {
  if ((printFlagsField & printTree) != 0)
    *traceField << "aChamp::processMinorPhrase " << static_cast<const void*>(&minorPhrase) << ", "
                << static_cast<const void*>(&lastMinorPhrase) << '\n';
  ForRange(minorPhrase.firstWord(), minorPhrase.lastWord(), [&](aWord& word) { processWord(word); });
  // A major phrase without any word boundary gets one here, before its closing phrase boundary.
  // The test compares addresses, so lastMinorPhrase must be the node itself.
  if (&minorPhrase == &lastMinorPhrase && noBoundaryField) appendBoundary(true, 0);
  appendBoundary(false, 0);
}

void aChamp::processWord(aWord& word) {
  if ((printFlagsField & printTree) != 0)
    *traceField << "aChamp::processWord (" << static_cast<const void*>(&word) << ") '"
                << word.orthography().text() << "'\n";
  const bool clitic = word.fateSetField.contains(isCliticFate);
  ForRange(word.firstPhoneme(), word.lastPhoneme(), [&](aPhoneme& phoneme) {
    anAmpInfo record;
    record.phoneme = &phoneme;
    if (HasFeature(phoneme, isSilence)) {
      record.attr = 1;
      record.skip = 1;
    } else if (HasFeature(phoneme, isVowel)) {
      record.attr = 2;
    } else if (HasFeature(phoneme, isStop)) {
      // A stop that is also a fricative is an affricate and gets 8. Other consonants, and phonemes
      // without a definition, keep the default of 0.
      record.attr = HasFeature(phoneme, isFricative) ? 8 : 4;
    }
    const aStressLevel stress = phoneme.stressLevelField;
    // Tertiary stress is folded into secondary, so later steps meet one level fewer.
    record.stress = static_cast<int32_t>(stress == tertiaryStress ? secondaryStress : stress);
    record.funcw = clitic ? 1 : 0;
    record.start = static_cast<int32_t>(phoneme.startTimeField);
    record.end = static_cast<int32_t>(phoneme.endTimeField);
    // MidTime reads attr, so the kind must be settled first. A stop from 80 to 150 with a closure
    // of 50 gets 80 + 50 + 20 / 2 = 140.
    record.mid = MidTime(phoneme, record.attr);
    recordsField.push_back(record);
  });
  // An accented word gets a boundary even when it is a clitic; a deaccented one only when it is
  // not.
  if (word.fateSetField.contains(isAccentedFate) ||
      (word.fateSetField.contains(isDeAccentedFate) && !clitic)) {
    appendBoundary(true, 1);
    noBoundaryField = false;
  }
}

void aChamp::appendBoundary(bool wordBoundary, int32_t attr) {
  anAmpInfo record;
  // A boundary has no length: it sits at the end of the record before it, or at 0 when it comes
  // first.
  const int32_t time = recordsField.empty() ? 0 : recordsField.back().end;
  record.start = record.end = record.mid = time;
  record.skip = 1;
  record.attr = attr;
  if (wordBoundary) {
    record.w_bound = 1;
    record.stress = 4;
  } else {
    record.phr_bound = 1;
  }
  recordsField.push_back(record);
}
