// The later units' steps of sentence assembly; see sentence_steps.h.

#include "sentence_steps.h"

#include "engfe/englex.h"

namespace sentenceSteps {

void runRepairsAndNumbers(englex&) {}
void limitSentenceLength(englex&) {}
void determinePartsOfSpeech(englex&) {}
void markYesNoQuestion(englex&) {}

bool scanSentenceContent(englex& lex) {
  // The walk ends at null or at the sentinel, which is not looked at itself. An empty list, or
  // words that are all punctuation, escapes or MUCHOWHITE, give false.
  for (const aCDSWord* word = lex.firstWord; word != nullptr && word != &lex.sentinel; word = word->next)
    if ((word->type & (PUNCTUATION | ESCAPE)) == 0 && (word->tokflags & MUCHOWHITE) == 0) return true;
  return false;
}

void executeEscapesOnly(englex&) {}
void markBoundaries(englex&) {}

}  // namespace sentenceSteps
