#pragma once
// How well a phonetic model machine says the lexicon words the converter
// held out of it: the words through the machine as the engine runs them,
// compared with the lexicon's transcriptions.

#include <cstddef>
#include <string>
#include <vector>

class anFSM;

struct aHeldOutScore {
  std::size_t words = 0;
  std::size_t equal = 0;        // the whole transcription
  std::size_t phonesEqual = 0;  // the phones, stress and syllable marks aside
  std::vector<std::string> misses;  // "word<TAB>lexicon<TAB>machine"
};

// Count words spread evenly over the lexicon file, as the converter holds
// them out; a score of no words when the file holds too few. With
// Development, the Development words held out of the rest after them
// instead (the part rules are tuned on), or with Test the as many words
// held out after those.
aHeldOutScore ScoreHeldOutWords(const std::string &LexiconPath, anFSM &Model, std::size_t Count,
                                std::size_t Development = 0, bool Test = false);
