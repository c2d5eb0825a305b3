// A small inventory of one unit (a voiced and an unvoiced frame of 100
// samples), blocks bound to it, and timed trees whose phonemes select it.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "catsynth/cat_synth_data_block.h"
#include "common/tree/aie_selection_item.h"
#include "cppbase/message_list.h"
#include "inventory_files.h"
#include "timed_tree.h"

struct aCatSynthInventory {
  aCatSynthInventory() {
    aTestFileWriter w = InventoryHeader(11025, "01.00");
    aTestRecord voiced, unvoiced;
    voiced.length = unvoiced.length = 100;
    voiced.type = 3;
    unvoiced.type = 1;
    voiced.gain = unvoiced.gain = 1000;
    voiced.coefficients = unvoiced.coefficients = Coefficients(10);
    unit = w.unit({}, {voiced, unvoiced});
    folder = FreshTestFolder();
    path = folder + "/inv012345m.inv";
    w.save(path);
  }

  std::unique_ptr<aCatSynthDataBlock> block(aCatSynthBookmarkSet bookmarks = aCatSynthBookmarkSet(userNumberBookmarks),
                                            uint16_t ringSize = 2) const {
    aCatSynthConfiguration configuration;
    configuration.inventory = aString(path.c_str());
    configuration.bookmarks = bookmarks;
    configuration.ringSize = ringSize;
    return std::make_unique<aCatSynthDataBlock>(configuration);
  }

  std::string folder, path;
  uint32_t unit = 0;
};

// Every phoneme of the minor phrase (silences aside) selects the unit.
inline void SelectUnit(aTTSTree& tree, aMinorPhrase& minor, uint32_t unit) {
  for (aPhoneme* p = minor.firstPhonemeField; p != nullptr; p = static_cast<aPhoneme*>(p->nextNodeField)) {
    tree.appendAIESelectionItem(p, completedElement, 0, aReadActionSet(), anAIEDatum(0, 0, unit));
    if (p == minor.lastPhoneme()) break;
  }
}

// The elements of a packet's bookmarks.
inline std::vector<aBookMarkElement> Elements(const aBookMarkList& marks) {
  std::vector<aBookMarkElement> elements;
  for (const auto& mark : marks) elements.push_back(mark->element());
  return elements;
}

// Silences of 50 ms before and after each minor phrase's words (the
// builder leaves them untimed, and an untimed silence counts as long).
inline void TimeSilences(aTTSTree& tree) {
  for (aTreeNode* node = tree.minorPhraseLevel().first(); node != nullptr; node = node->nextNodeField) {
    auto* minor = static_cast<aMinorPhrase*>(node);
    aSilencePhoneme& initial = minor->initialSilence();
    aSilencePhoneme& final = minor->finalSilence();
    initial.endTimeField = initial.startTimeField + 50;
    final.startTimeField = final.endTimeField - 50;
    initial.durationField = final.durationField = 50;
  }
}
