#pragma once
// The bound on how long one sentence may last, which every duration module
// keeps: a silence escape, a slow rate or a long sentence would otherwise
// ask the later modules (intonation targets every 5 ms, unit selection,
// synthesis) for hours of frames at once.

#include <cstdint>
#include <string>

class aTTSTree;

// The longest sentence spoken, in milliseconds.
constexpr uint32_t maximumSentenceMilliseconds = 10 * 60 * 1000;

// The sentence as a message names it: its words' spellings joined by blanks,
// at most sentenceExcerptBytes of them and then "...", a byte outside the
// printable Latin-1 range as \xNN.
constexpr std::size_t sentenceExcerptBytes = 40;
std::string SentenceExcerpt(aTTSTree& tree);
