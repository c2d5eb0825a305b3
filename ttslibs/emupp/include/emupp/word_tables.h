#pragma once
// The word tables of line processing: emoticons, e-mail abbreviations and
// words written in capitals. Each is sorted by its key and searched by
// bisection with exact comparison.

#include <string_view>

struct aWordReading {
  std::string_view word;
  std::string_view reading;
};

// The description of an emoticon symbol, or null when it is none.
const aWordReading* FindEmoticon(std::string_view symbol);
// The reading of an e-mail abbreviation, or null.
const aWordReading* FindAbbreviation(std::string_view word);
// The reading of a word of capitals, or null.
const aWordReading* FindCapitalisedWord(std::string_view word);
