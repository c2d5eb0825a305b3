#pragma once
// The shape the phone cursor and the universal factors walk a tree by:
// every major phrase's minor phrases, every minor phrase's words, every
// word's phonemes and syllables run from its first to its last along their
// level, each pointing back to it, and a word's phonemes lie in its
// syllables in order. A tree read from a file may break any of these.

#include <string>

class aTTSTree;

// What breaks that shape first, named by its place ("word 2 of minor
// phrase 1 of major phrase 1: ..."); empty for a sound tree.
std::string PhoneTreeFault(aTTSTree &Tree);
