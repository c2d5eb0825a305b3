// Symbols that must be spoken ("&" reads "and", "#5" "number 5") and
// acronyms that must be spelled.

#include <algorithm>
#include <cstring>
#include <string_view>

#include "engfe/module/english_front_end.h"
#include "engfe/text/englex.h"
#include "engfe/text/english_lexer_token.h"
#include "engfe/text/number_flags.h"
#include "text/initialisms.h"
#include "text/word_list_text.h"

namespace {

// Turns symbols into the words that say them, editing the sentence's word list in place.
// actualizePunctuation walks the reading chain; for a punctuation word without a punctword,
// prepareSymbol looks at the neighbours and sets one, edits the list or leaves the word alone, and
// actualize then writes the spoken text. Words may be joined, split or removed on the way, so
// these steps hand back the word to go on from. spellAcronyms is a separate walk over the full
// chain that breaks initials into letters. Both walks stop before lastRWord.
constexpr Actualization andActualization = 6;
constexpr Actualization singleQuoteActualization = 7;
constexpr Actualization dashActualization = 14;
constexpr Actualization apostropheActualization = 55;
constexpr Actualization numberActualization = 56;

// A null neighbour matches no kind, so a word at the end of the chain needs no check of its own.
bool IsOneOf(const aCDSWord* word, std::initializer_list<int32_t> kinds) {
  if (word == nullptr) return false;
  for (int32_t kind : kinds)
    if (word->toktype == kind) return true;
  return false;
}

// One to three capital letters written as a word of their own.
bool IsCapitalLetters(const aCDSWord* word) {
  if (!IsOneOf(word, {S_WORD, S_ACRONYM}) || word->orthography == nullptr) return false;
  const std::string_view text(word->orthography);
  return !text.empty() && text.size() <= 3 &&
         std::all_of(text.begin(), text.end(), [](char c) { return c >= 'A' && c <= 'Z'; });
}

}  // namespace

void englex::actualizePunctuation() {
  for (aCDSWord* word = firstRWord; word != nullptr && word != &sentinel && word != lastRWord;) {
    aCDSWord* resume = word;
    if ((word->tokflags & PUNCT) && word->punctword == 0) resume = prepareSymbol(word);
    // Another word than the one passed in means that the symbol was joined or removed. Its links
    // are cleared by then, so the walk has to go on from the word handed back.
    if (resume == word) {
      if (word->punctword != 0) {
        resume = actualize(word, word->punctword);
      } else if ((word->tokflags & PUNCT) && (word->tokflags & COLON) == 0) {
        const unsigned char value = CharacterActualization(word->orthography[0]);
        if (value != NoActualization) resume = actualize(word, value);
      }
    }
    word = resume->rnext;
  }
}

aCDSWord* englex::actualize(aCDSWord* word, Actualization value) {
  word->orthography = engctree::newString(stores, ActualizationImage(value), 0);
  word->toktype = S_WORD;
  word->tokflags = COMMON;
  word->numflags = 0;
  word->punctword = 0;
  word->type = 0;
  // Taken before the split, because splitAtBlanks removes the word it splits and so clears its
  // links. An unsplit word has at least the sentinel behind it, which makes a null rlast the sign
  // of a split.
  aCDSWord* follower = word->rnext;
  splitAtBlanks(word);
  if (word->rlast != nullptr) return word;
  // Split: go on after the last part.
  return follower != nullptr ? follower->rlast : lastRWord;
}

aCDSWord* englex::prepareSymbol(aCDSWord* word) {
  aCDSWord* before = word->rlast;
  aCDSWord* after = word->rnext;
  switch (word->orthography[0]) {
    case '#':
      if (IsOneOf(after, {S_NUMBER, S_ACRONYM, S_ALPHANUM})) word->punctword = numberActualization;
      return word;
    case '&':
      // Capitals joined by a close "&" ("AT&T", "Q&A", "R&D") are letters.
      if (IsCapitalLetters(before) && IsCapitalLetters(after)) {
        spellWord(before);
        spellWord(after);
      }
      word->punctword = andActualization;
      return word;
    case '\'':
      // SPACE replaces PUNCT here, so the caller finds nothing left to speak.
      if (after != nullptr && (after->type & VEDOR_EXPANDED_NUMBER)) {
        word->toktype = S_WHITE;
        word->tokflags = SPACE;
        word->type = 0;
        return word;
      }
      // The word before takes the whole text, as "o", "'" and "clock" give "o'clock", and the two
      // later records go. The firstRWord test keeps the sentinel from being taken for that word.
      if (word != firstRWord && IsOneOf(before, {S_WORD, S_ACRONYM, S_ALPHANUM}) && IsOneOf(after, {S_WORD})) {
        before->orthography = JoinTexts(stores, before->orthography, "'", after->orthography);
        if (before->toktype != S_ACRONYM) before->toktype = S_WORD;
        removeWord(word);
        removeWord(after);
        return before;
      }
      if (singleQuoteCount == 1)
        word->punctword = apostropheActualization;
      else if (singleQuoteBalance != 0)
        word->punctword = singleQuoteActualization;
      else
        return makeCommaWord(word);
      return word;
    case ',':
      // This goes back over the full chain, so an escape between two commas ends the clean-up. In
      // a run after a word, each comma drops the white and commas before it, and the last one
      // stays.
      while (word->last != nullptr && word->last != &sentinel && word->last != firstWord &&
             IsOneOf(word->last, {S_COMMA, S_WHITE}))
        removeWord(word->last);
      return word;
    case '-': {
      const bool numeric = (word->numflags & numericHyphenFlag) != 0;
      if (numeric) {
        if (before != nullptr && before != &sentinel) before->fpart = K_NN;
        if (after != nullptr) after->fpart = K_NN;
      }
      // The verbose modes come first: a spaced hyphen turns into a comma only when the mode does
      // not ask for the dash to be said.
      if (word->inmode & (numeric ? verboseNumericHyphenInputMode : verboseAlphabeticHyphenInputMode))
        word->punctword = dashActualization;
      else if (word->numflags & spacedHyphenFlag)
        return makeCommaWord(word);
      return word;
    }
    case '/': {
      // White on either side is skipped, so "and / or" is caught as well as "and/or".
      const aCDSWord* left = IsOneOf(before, {S_WHITE}) ? before->rlast : before;
      const aCDSWord* right = IsOneOf(after, {S_WHITE}) ? after->rnext : after;
      if (TextIs(left, "and") && TextIs(right, "or")) {
        removeWord(word);
        return before;
      }
      return word;
    }
    case ':':
      if (word->toktype != S_COMMA && before != nullptr && (before->tokflags & (PHONETIC | PROPER | COMMON)) &&
          IsOneOf(after, {S_WHITE}) && after->rnext != nullptr &&
          (after->rnext->tokflags & (PHONETIC | PROPER | COMMON))) {
        // One comma goes before the colon and one between it and the white. The walk meets the
        // second comma next, whose clean-up stops at the colon because that is not an S_COMMA.
        for (aCDSWord* place : {word, after}) {
          aCDSWord* comma = makeWord(",", S_COMMA, PUNCT | COMMA, PUNCTUATION);
          comma->position = word->position;
          comma->inmode = word->inmode;
          comma->nummode = word->nummode;
          insertWordBefore(comma, place);
        }
      }
      return word;
    default:
      return word;
  }
}

void englex::spellAcronyms() {
  for (aCDSWord* word = firstWord; word != nullptr && word != &sentinel && word != lastRWord;) {
    // Read first, since spellWord removes the word and clears its links; the walk then steps over
    // the new letters.
    aCDSWord* next = word->next;
    if (word->tokflags & PHONETIC) {
      word->type = TRANSCRIPTION;
    } else if (word->toktype == S_ACRONYM && (word->tokflags & CACHE_HIT) == 0) {
      // A three-letter "IBM" is spelled on length alone, while a four-letter "NATO" stays whole if
      // the dictionary knows it or it can be said, unless the input mode asks for spelling.
      if ((word->inmode & acronymSpellInputMode) || std::strlen(word->orthography) < 4 ||
          (!services.dictionaryKnows(frontEndField, *word) && !SayableCapitals(word->orthography)))
        spellWord(word);
      else
        word->fpart = K_NN;
    } else if (word->toktype == S_ACRONYM && spelledAsInitials(word)) {
      spellWord(word);
    } else if (word->toktype == S_WORD && (word->tokflags & ~uint32_t{END_DOT}) == COMMON &&
               InitialsShapedShortWord(word->orthography) && !services.dictionaryKnows(frontEndField, *word) &&
               !services.knownAsCommonWord(frontEndField, word->orthography)) {
      // "call the api", "afk": initials written in lower case.
      spellWord(word);
    } else if (word->toktype == S_ALPHANUM && (word->tokflags & CACHE_HIT) == 0 &&
               (word->inmode & spellInputMode)) {
      spellWord(word);
    }
    word = next;
  }
}
