// Trees whose phonemes select units of a small residual-LPC inventory, for
// the walk, module and channel tests.
#pragma once

#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "cppbase/message_list.h"
#include "timed_tree.h"
#include "tree/tree_fixture.h"
#include "unit_files.h"

// Unit A: three segments, lengths (closure, burst) (0, 20), (10, 20), (0, 30).
inline aUnitLayout ThreeSegmentUnit() {
  aUnitLayout u;
  u.header = {3, 4, 80};
  u.segments = {0, 0, 20, 30, 50, 0, 80};
  u.pitchmarks = {5, 25, 45, 65};
  u.unvoiced = {0, 0, 0, 0};
  return u;
}

// Unit B: one segment, a burst of 60.
inline aUnitLayout OneSegmentUnit() {
  aUnitLayout u;
  u.header = {1, 3, 60};
  u.segments = {0, 0, 60};
  u.pitchmarks = {10, 30, 50};
  u.unvoiced = {0, 0, 0};
  return u;
}

// A member-5 item set of the units (the phoneme starts them), or one item
// without member 5 (the phoneme goes on in the unit in use).
inline aReadActionSet StartsUnits(bool starts) {
  aReadActionSet set;
  if (starts) set.insert(aReadAction(5));
  return set;
}

class aWalkTree {
 public:
  enum { unitA = 0, unitB = 1 };

  aWalkTree() {
    inventoryPath = SaveUnitsInventory({ThreeSegmentUnit(), OneSegmentUnit()}, false, &offsets);
    tree->setMessageHandler(&messages);
  }
  ~aWalkTree() { tree->setMessageHandler(nullptr); }

  // A minor phrase of the words, every phoneme (silences included) timed
  // one after the other from Start with Duration ms and selecting unit B
  // as a unit of its own; the major phrase's contour is 100 Hz.
  aMinorPhrase* phrase(const std::vector<std::string>& Words, uint32_t Start = 0, uint32_t Duration = 20,
                       bool NewMajorPhrase = false) {
    aMinorPhrase* minor = build.minorPhrase(Words, NewMajorPhrase);
    build.major->f0BufferField.assign(400, 10000);
    uint32_t t = Start;
    for (anAbstractPhoneme* p : phonemes(*minor)) {
      time(*p, t, Duration);
      select(*p, {unitB}, true);
      t += Duration;
    }
    return minor;
  }

  // Initial silence, the phonemes of every word, final silence.
  static std::vector<anAbstractPhoneme*> phonemes(aMinorPhrase& Minor) {
    std::vector<anAbstractPhoneme*> all{&Minor.initialSilence()};
    for (aWord* w = Minor.firstWordField; w != nullptr; w = static_cast<aWord*>(w->nextNodeField)) {
      for (aPhoneme* p = w->firstPhonemeField; p != nullptr; p = static_cast<aPhoneme*>(p->nextNodeField)) {
        all.push_back(p);
        if (p == w->lastPhonemeField) break;
      }
      if (w == Minor.lastWordField) break;
    }
    all.push_back(&Minor.finalSilence());
    return all;
  }

  static void time(anAbstractPhoneme& P, uint32_t Start, uint32_t Duration, uint32_t Closure = 0,
                   uint32_t Burst = 0) {
    if (auto* phoneme = dynamic_cast<aPhoneme*>(&P)) {
      phoneme->startTimeField = Start;
      phoneme->durationField = Duration;
      phoneme->endTimeField = Start + Duration;
      phoneme->closureDurationField = Closure;
      phoneme->burstDurationField = Burst;
    } else if (auto* silence = dynamic_cast<aSilencePhoneme*>(&P)) {
      silence->startTimeField = Start;
      silence->durationField = Duration;
      silence->endTimeField = Start + Duration;
    }
  }

  // Replaces the phoneme's items with one item per unit, all with or all
  // without member 5.
  void select(anAbstractPhoneme& P, const std::vector<int>& Units, bool Starts) {
    auto* phoneme = dynamic_cast<aPhoneme*>(&P);
    auto* silence = dynamic_cast<aSilencePhoneme*>(&P);
    if (phoneme != nullptr) phoneme->firstAIESelectionItemField = phoneme->lastAIESelectionItemField = nullptr;
    if (silence != nullptr) silence->firstAIESelectionItemField = silence->lastAIESelectionItemField = nullptr;
    for (int unit : Units) {
      const anAIEDatum datum(0, 0, offsets[unit]);
      if (phoneme != nullptr)
        tree->appendAIESelectionItem(phoneme, completedElement, 0, StartsUnits(Starts), datum);
      else
        tree->appendAIESelectionItem(silence->minorPhraseField, silence->isInitial(), completedElement, 0,
                                     StartsUnits(Starts), datum);
    }
  }

  std::vector<uint32_t> messageNumbers() {
    std::vector<uint32_t> numbers;
    messages.forEachMessage(false, [&](const aMessage& m, const std::string&) {
      numbers.push_back(m.messageNumber());
      return true;
    });
    return numbers;
  }

  std::vector<uint32_t> offsets;
  std::string inventoryPath;
  aMessageList messages;
  // The source tests' phonemes ('#', '*', 'a', 'n', 't', 'h'): a stored
  // tree needs the boundary symbol.
  std::unique_ptr<aTTSTree> tree = std::make_unique<aTTSTree>(100, MakeSourceInventory(), maleVoice);
  aTreeBuilder build{*tree};
};
