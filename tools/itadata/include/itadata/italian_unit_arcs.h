#pragma once
// The part of the surface machine that reads a unit after a number, with
// or without a blank between: "320 g" as "trecentoventi grammi", "1 l" as
// "un litro", "1/2 kg" as "mezzo chilogrammo", "3/4 l" as "tre quarti di
// litro".

#include <cstdint>
#include <functional>
#include <vector>

#include "itadata/machine_draft.h"

struct anItalianUnitStates {
  std::uint32_t afterNumber = 0;         // after a number said in full: the plural
  std::vector<std::uint32_t> oneStarts;  // where a lone "1" may stand: the singular
  std::uint32_t fractionStart = 0;       // where a fraction may stand
  // Adds to a state the arcs that end a word there (the blank, the marks).
  std::function<void(std::uint32_t)> addWordEnd;
};

void AddItalianUnitArcs(aMachineDraft &Machine, const anItalianUnitStates &States);
