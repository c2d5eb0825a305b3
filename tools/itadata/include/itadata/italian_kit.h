#pragma once
// The Italian data folder of the finite-state front end: label map, parts
// of speech, abbreviations, phoneme definitions and every machine of the
// cascade, under the file names the front end looks for by default.

#include <cstddef>
#include <string>
#include <vector>

#include "itadata/italian_lexicon.h"

inline constexpr const char *italianFilePrefix = "litaits.";
inline constexpr const char *italianSingleFilePrefix = "xitaits.v001";

// The machine names the front end composes, in order.
const std::vector<std::string> &ItalianMachineNames();

// The words the converter holds out of the letter rules to measure them.
inline constexpr std::size_t italianHeldOutWords = 200;

// The indices of the Count entries of Size held out, spread evenly; none
// when there are fewer than 2 Count.
std::vector<std::size_t> HeldOutIndices(std::size_t Size, std::size_t Count);

// Splits the lexicon into the words the machines learn and a held-out
// sample of Count words spread evenly over it.
void HoldOutItalianWords(std::vector<anItalianEntry> &Entries, std::size_t Count,
                         std::vector<anItalianEntry> &HeldOut);

// Writes the kit; false with Problem set when a file cannot be written.
bool WriteItalianKit(const std::vector<anItalianEntry> &Entries, const std::string &PhonemeDefinitions,
                     const std::string &Folder, std::string &Problem);
