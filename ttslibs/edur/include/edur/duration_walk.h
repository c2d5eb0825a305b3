#pragma once
// The English duration module's walk: durations, start and end times of every
// phoneme and minor-phrase silence, relative to the start of their major phrase.

class aTTSTree;
struct aDurationContext;

// Times every major phrase of the tree; the context is cleared before every
// major phrase but the first.
void TimeTree(aTTSTree& tree, aDurationContext& context);
