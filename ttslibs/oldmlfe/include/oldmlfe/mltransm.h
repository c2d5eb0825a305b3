#pragma once
// The transfer of a sentence from the stores into the TTS tree, and the
// store values as the tree takes them.

#include <cstdint>
#include <string>

#include "common/tree/tree_node.h"
#include "common/tree/word.h"
#include "oldmlfe/mlfecds.h"

class aMessageList;
class aTTSTree;

// A word of this many phonemes or more is cut down to fit the tree's count.
constexpr int32_t treeWordPhonemeLimit = 256;

// A tag outside 0 .. 84 gives unassigned.
aPartOfSpeech partOfSpeechFromTag(int32_t tag);
// The word's part-of-speech text, "???" (43801) for an empty one, else the
// tag's name ("NONE" outside the tags).
std::string partOfSpeechText(const aMLCDSWord& word, aMessageList& messages);
// "H*" 9, "L%" 2, "3" 15; none accentNone; empty 43802, unknown 43803.
anAccentProfile AccentProfileFromText(const char* label);
// Outside 0 .. 65535: 1024.
uint16_t convertPitchScaling(int32_t scaling);
// Held to 102 .. 2048.
uint16_t convertSpeechRate(int32_t rate);

struct aPhonemePlace {
  aSegment segment;
  bool startsSegment, endsSegment, endsSyllable, endsWord;
};
// The phoneme's segment in its syllable; one the walk of its syllable does
// not meet throws 43804.
aPhonemePlace locatePhonemeInSyllable(const aMLCDSPhoneme& phoneme);
// Drops syllables from the end, then phonemes from the last syllable's
// coda, onset and vocalic part, until fewer than 256 phonemes remain.
void truncateWord(aMLCDSWord& word);

// Builds the stores' sentence into the tree and finishes its paragraph.
// Traces (`verbose`) and reports go to the tree's message handler, refused
// speech controls to `frontEndMessages`. A failure is reported, the stores
// emptied and 43822 thrown.
void transmute(mlfecds& stores, aTTSTree& tree, aMessageList& frontEndMessages, bool verbose);
