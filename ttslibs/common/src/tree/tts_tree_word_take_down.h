// Taking down a word whose building failed, shared by every appendWord form.
#pragma once

class aTTSTree;
class aWord;
class anAccent;

// Deletes the word's phonemes and syllables (from its first ones to the end
// of their levels), every accent they or the word carry and the loose one
// no node holds yet (a pending tone; an accent whose node failed), an accent
// shared by several of them once, and the word itself.
void TakeDownWord(aTTSTree& tree, aWord& word, anAccent* looseAccent);
