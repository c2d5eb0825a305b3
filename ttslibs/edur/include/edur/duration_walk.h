#pragma once
// The English duration module's walk: durations, start and end times of every
// phoneme and minor-phrase silence, relative to the start of their major phrase.

#include <cstdint>

class aTTSTree;
struct aDurationContext;

// The longest sentence spoken, in milliseconds: slow rates and long texts
// would otherwise ask the later modules for hours of frames at once.
constexpr uint32_t maximumSentenceMilliseconds = 10 * 60 * 1000;

// Times every major phrase of the tree; the context is cleared before every
// major phrase but the first. Phonemes and silences that would end past
// maximumSentenceMilliseconds get no time, with Warning 34108 to the tree's
// message handler.
void TimeTree(aTTSTree& tree, aDurationContext& context);
