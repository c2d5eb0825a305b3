#pragma once
// Phrase phonology: the second escape pass, the lexical words of every
// phrase, the tone words of every minor phrase (initial boundary tone,
// phrase accent, final boundary tone), the sentence's accent chain and the
// placeholder phonemes that anchor the boundary tones.

#include "oldmlfe/mlfecds.h"

class aMessageList;
class aTTSTree;

// The steps below on the sentence in the stores; nothing without words.
void vphrphon(mlfecds& stores, const aTTSTree& tree, aMessageList& messages);

void countPhraseWords(aMLCDSMajorPhrase* first);
void vexpressTones(mlfecds& stores, aMLCDSMajorPhrase* first);
void chainAccents(const mlfecds& stores, aMLCDSMajorPhrase* first);
void makeBoundaryToneCarriers(mlfecds& stores, aMLCDSWord* first);
