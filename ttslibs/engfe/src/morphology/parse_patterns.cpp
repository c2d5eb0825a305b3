// The syllable parser's terminal patterns.
#include "engfe/morphology/parse_patterns.h"

namespace {
#include "morphology/parse_patterns.inc"

// Indexed by terminal number, so the order here must match parseTerminal and `names`; a missing
// entry would still compile and leave an empty span at the end.
constexpr std::span<const std::string_view> patterns[parseTerminal::count] = {
    stressPatterns, stress2Patterns, onsetPatterns,  onset2Patterns,   peakPatterns, peak2Patterns,
    codaPatterns,   coda2Patterns,   silentPatterns, appendixPatterns, endPatterns,
};
constexpr const char* names[parseTerminal::count] = {"stress", "stress2", "onset",  "onset2",   "peak", "peak2",
                                                     "coda",   "coda2",   "silent", "appendix", "end"};
}  // namespace

// Negative or too large numbers give the text "(null)", not a null pointer.
const char* ParseTerminalName(int terminal) {
  return terminal >= 0 && terminal < parseTerminal::count ? names[terminal] : "(null)";
}

// An out-of-range terminal yields an empty span, so a loop over the result runs zero times.
std::span<const std::string_view> ParseTerminalPatterns(int terminal) {
  return terminal >= 0 && terminal < parseTerminal::count ? patterns[terminal] : std::span<const std::string_view>();
}
