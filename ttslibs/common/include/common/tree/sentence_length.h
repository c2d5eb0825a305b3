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

// Holds a tree to that bound for a module that takes its times as given (a
// chain without a durations module, a tree read from a file): from the
// first silence or phoneme that would end past it, through its minor
// phrases in order, every sound gets no time and starts and ends where the
// bound was met. A time not given counts as none. True when one was cut.
bool KeepWithinSentenceBound(aTTSTree& tree);

// The sentence as a message names it: its words' spellings joined by blanks,
// at most sentenceExcerptBytes of them and then "...", a byte outside the
// printable Latin-1 range as \xNN.
constexpr std::size_t sentenceExcerptBytes = 40;
std::string SentenceExcerpt(aTTSTree& tree);
