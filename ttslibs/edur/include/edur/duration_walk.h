#pragma once
// The English duration module's walk: durations, start and end times of every
// phoneme and minor-phrase silence, relative to the start of their major phrase.

#include <cstdint>

#include "common/tree/sentence_length.h"

class aTTSTree;
struct aDurationContext;

// Times every major phrase of the tree; the context is cleared before every
// major phrase but the first. Phonemes and silences that would end past
// maximumSentenceMilliseconds get no time, with Warning 34108 to the tree's
// message handler.
void TimeTree(aTTSTree& tree, aDurationContext& context);
