#pragma once
// The steps of sentence assembly that belong to later units: the repairs, numbers and pattern rules, the sentence limits,
// the tagger, questions and boundaries. Until those units join the front
// end each step here does the least the assembly needs.

#include "engfe/tagging/sentence_store.h"

class englex;

namespace sentenceSteps {
// Capital letters, the repair passes, alphanumeric splits, thousands
// groups, the pattern rules, numbers, punctuation and acronym spelling.
void runRepairsAndNumbers(englex& lex);
// Cuts an over-long sentence; the rest waits in englex's held-back words.
void limitSentenceLength(englex& lex);
void determinePartsOfSpeech(englex& lex);
void markYesNoQuestion(englex& lex);
// False for a sentence of nothing but punctuation, escapes and MUCHOWHITE.
bool scanSentenceContent(englex& lex);
void executeEscapesOnly(englex& lex);
void markBoundaries(englex& lex);
}  // namespace sentenceSteps
