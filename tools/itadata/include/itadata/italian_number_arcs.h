#pragma once
// The part of the surface machine that reads a cardinal number: up to
// 999.999.999.999, written with the thousands dot or without, as the
// words Italians say ("dodicimilacinquecento", "due milioni trecentomila").

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "itadata/machine_draft.h"

struct anItalianCardinalArcs {
  std::vector<std::uint32_t> entries;  // states the number may start from
  std::uint32_t target = 0;            // where its words lead
  float entryCost = 0.0F;              // on the first digit
  bool oneAsUn = false;                // "un" for a lone 1 ("un euro")
  // Called for every number below a thousand written plainly, with the
  // state after its last digit (before its words), for ordinal endings.
  std::function<void(std::uint32_t, std::uint32_t)> atSmallNumber;
};

void AddItalianCardinalArcs(aMachineDraft &Machine, const anItalianCardinalArcs &Reader);

// The characters of Text read from From and said as nothing; returns the
// state after them.
std::uint32_t AddItalianSilentText(aMachineDraft &Machine, std::uint32_t From, const std::string &Text);

// The labels of words, with a word boundary between two words (an empty
// word opens the list with a boundary).
std::vector<std::uint16_t> ItalianWordLabels(const std::vector<std::string> &Words);

// The blank-separated words of Text.
std::vector<std::string> SplitItalianWords(const std::string &Text);
