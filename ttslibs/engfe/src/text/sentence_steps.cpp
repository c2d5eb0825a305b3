// The later units' steps of sentence assembly; see sentence_steps.h.

#include "text/sentence_steps.h"

#include "engfe/text/englex.h"
#include "engfe/text/english_lexer_token.h"
#include "engfe/text/number_flags.h"

namespace sentenceSteps {

namespace {

// Mixed letters and digits split, thousands groups joined.
void splitAndJoin(englex& lex) {
  for (aCDSWord* word = lex.firstRWord; word != nullptr && word != &lex.sentinel; word = word->rnext) {
    if ((word->tokflags & (PUNCT | ALPHANUM | PNUM | SNUM)) == 0) continue;
    lex.splitAlphanumericSequences(word);
    word = lex.joinThousandsGroups(word);
    if (word->tokflags & PNUM) word = lex.orderIsoDate(word);
  }
}

// Roman numerals and marked numbers become words; a word marked for removal
// goes. After a change the walk resumes before the word, so that what was
// inserted is read too.
void readNumbers(englex& lex) {
  for (aCDSWord* word = lex.firstRWord; word != nullptr && word != &lex.sentinel;) {
    aCDSWord* before = word->rlast != nullptr ? word->rlast : &lex.sentinel;
    if (word->numflags & removeWordFlag) {
      lex.removeWord(word);
    } else if (!((word->tokflags & ROMAN) && lex.romanToNumber(word)) &&
               !((word->tokflags & (SNUM | PNUM)) && lex.numberToWords(word))) {
      word = word->rnext;
      continue;
    }
    word = before->rnext;
  }
}

}  // namespace

void runRepairsAndNumbers(englex& lex) {
  lex.markCapitalLetters();
  lex.firstRepairPass();
  lex.repairPunctuation();
  splitAndJoin(lex);
  lex.traceList(" The word list as it exists before PARS processing:");
  lex.patternRules.processWordList();
  lex.firstRepairPass();
  lex.traceList("The word list as it exists after PARS processing:");
  readNumbers(lex);
  lex.actualizePunctuation();
  lex.spellAcronyms();
}

void limitSentenceLength(englex& lex) { lex.limitSentenceLength(); }
// A front end that was never set up (the scanner's and assembly's own
// checks) has no tagger tables; its words keep their preset tags.
void determinePartsOfSpeech(englex& lex) {
  if (lex.tagger.isLoaded() && lex.firstRWord != &lex.sentinel) lex.tagger.determinePartsOfSpeech(lex.firstRWord);
}
void markYesNoQuestion(englex& lex) { lex.markYesNoQuestion(); }

bool scanSentenceContent(englex& lex) {
  bool onlyMarks = true;
  bool hasEscape = false;
  lex.scanSentenceContent(lex.firstWord, onlyMarks, hasEscape);
  return !onlyMarks;
}

void executeEscapesOnly(englex& lex) { lex.executeEscapesOnly(lex.firstWord); }
void markBoundaries(englex& lex) { lex.markBoundaries(lex.firstWord); }

}  // namespace sentenceSteps
