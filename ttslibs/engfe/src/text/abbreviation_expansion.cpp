// Expanding abbreviations while a sentence is assembled: the table lookup,
// fitting an entry's patterns against the words around the abbreviation,
// and rewriting or removing the words a fitted pattern names.

#include <algorithm>
#include <cstring>
#include <iostream>
#include <string>

#include "cppbase/images.h"
#include "engfe/text/englex.h"
#include "common/frontend/latin1_character_classes.h"
#include "engfe/module/english_front_end.h"
#include "engfe/text/english_lexer_token.h"
#include "engfe/text/unit_prefixes.h"

namespace {

constexpr uint32_t abbreviationTraceFlag = 0x2;
constexpr uint32_t whiteTokenFlags = SPACE | SPACES | NEWLINE | MUCHOWHITE;
constexpr const char* handleTrace = "[englex.handleAbbreviation] ";
constexpr const char* expandTrace = "[englex.expandWord] ";

// A unit named without a number: the plural, a common word.
const anExpansion unitNamed = {PLURAL_FORM_RETRIEVED_FROM_TABLE, COMMON, S_WORD, 0, 0};

// A pattern needs at most 8 words before its abbreviation and 4 after.
constexpr uint32_t maximumMatchedElements = 13;

}  // namespace

// Gives the word that stands index + 1 places before the abbreviation, following the rlast links
// on demand and keeping what it finds for later patterns. precedingWord[0] must already be set,
// because each step starts from the last word kept.
aCDSWord* englex::precedingAt(uint32_t index) {
  while (precedingCount <= index) {
    // The array is full; fitSide takes the null as a pattern that does not fit.
    if (precedingCount == precedingCapacity) return nullptr;
    aCDSWord* before = precedingWord[precedingCount - 1]->rlast;
    // Before the start of the sentence the sentinel stands in for a word, so that a pattern can
    // still test its flags and text.
    precedingWord[precedingCount++] = before != nullptr ? before : &sentinel;
  }
  return precedingWord[index];
}

// Gives the word index + 1 places after the abbreviation, fetching as far as needed. The words
// fetched are shared by all patterns and by periodEndsSentence, so an index keeps its word for the
// whole call of handleAbbreviation, whichever caller asked first.
aCDSWord* englex::followingAt(uint32_t index, bool chainAllowed) {
  while (followingCount <= index) {
    if (followingCount == followingCapacity) return nullptr;
    aCDSWord* next = nullptr;
    // For an abbreviation already in the sentence, the words linked after it come first; once the
    // cursor is null, reading goes on with the look-ahead.
    if (chainAllowed && inPlaceCall && inPlaceCursor != nullptr) {
      next = inPlaceCursor;
      inPlaceCursor = inPlaceCursor->rnext;
    } else if (chainAllowed && lineMode && followingCount > 0 &&
               (followingWord[followingCount - 1]->tokflags & NEWLINE)) {
      // In line mode the newline word is given again for each further index, so that fitting a
      // pattern does not read into the next line.
      next = followingWord[followingCount - 1];
    } else {
      next = nextLookAheadWord();
    }
    // A null is kept like a word, so callers have to test each result.
    followingWord[followingCount++] = next;
  }
  return followingWord[index];
}

// Fits the elements on one side of the abbreviation, going outwards from it: step is -1 for the
// words before and 1 for those after. j counts words and moves on a match alone, so a word that an
// optional element refuses is tried again on the next element. With an optional space and then a
// number, a number right beside the abbreviation fails element 0 and matches element 1. A side
// with no elements fits.
bool englex::fitSide(const aPatternElement* element, int step, uint32_t count, bool following, int number,
                     const aPatternElement** matched, aCDSWord** matchedWords, uint32_t& matchedCount) {
  const bool trace = frontEndField.debugFlags & abbreviationTraceFlag;
  const char* side = following ? "followingWord[" : "precedingWord[";
  uint32_t j = 0;
  for (uint32_t e = 0; e < count; ++e, element += step) {
    aCDSWord* word = following ? followingAt(j, true) : precedingAt(j);
    // Running out of words rejects the pattern, even when the element at hand is optional.
    if (word == nullptr) return false;
    // One shared bit is enough. With noFlagElement the sense is turned round, and the word may
    // have none of the bits.
    bool flagsPass = (word->tokflags & element->bitmap) != 0;
    if (element->kind & noFlagElement) flagsPass = !flagsPass;
    const bool textPasses = flagsPass && MatchTextPasses(*element, word->orthography, frontEndField.EnglishVariant);
    if (textPasses) {
      // Guards both caller's arrays, which hold maximumMatchedElements entries; a pattern with
      // more matches is rejected rather than cut short.
      if (matchedCount == maximumMatchedElements) return false;
      matched[matchedCount] = element;
      matchedWords[matchedCount++] = word;
      ++j;
      continue;
    }
    if (element->flags & optionalPatternElement) continue;
    if (trace && !flagsPass)
      std::cerr << handleTrace << "Pattern " << number << " rejected:\n   " << side << j << "] with orthography \""
                << word->orthography << "\" failed tokflags test for pattern element " << e << ";\n   bitmap is "
                << HexadecimalImage(element->bitmap, 8, true) << "; tokflags is "
                << HexadecimalImage(word->tokflags, 8, true) << "; accept is false." << std::endl;
    else if (trace)
      std::cerr << handleTrace << "Pattern " << number << " rejected:  " << side << j << "] with orthography \""
                << word->orthography << "\" failed MatchText test for pattern element " << e << "." << std::endl;
    return false;
  }
  return true;
}

// Fits one pattern, the elements from begin up to end, and returns its abbreviation element or
// null. Tests on the abbreviation itself come first, and the words after it come last, so further
// input is fetched only for a pattern that has passed everything else. The matched arrays mean
// something only when the result is not null.
const aPatternElement* englex::fitPattern(const aPatternElement* begin, const aPatternElement* end, aCDSWord* word,
                                          int number, const aPatternElement** matched, aCDSWord** matchedWords,
                                          uint32_t& matchedCount) {
  const bool trace = frontEndField.debugFlags & abbreviationTraceFlag;
  const aPatternElement* abbreviation = begin;
  while (abbreviation < end && (abbreviation->kind & abbreviationElement) == 0) ++abbreviation;
  const long size = end - begin;
  if (trace)
    std::cerr << handleTrace << "Pattern " << number << " has " << size << " element" << (size == 1 ? "" : "s") << "."
              << std::endl;
  // A pattern without an abbreviation element cannot fit, since nothing ties it to the word.
  if (abbreviation == end) return nullptr;
  if ((abbreviation->flags & REQUIRE_I_NOCASE) && (word->inmode & caseNotSignificantInputMode) == 0) {
    if (trace)
      std::cerr << handleTrace << "Pattern " << number
                << " rejected:  has REQUIRE_I_NOCASE, but I_NOCASE not set in Abbreviation." << std::endl;
    return nullptr;
  }
  if (!NumberModeAllows(abbreviation->bitmap, word->nummode)) {
    if (trace) {
      std::cerr << handleTrace << "Pattern " << number << " rejected:  failed nummode test;\n   mabbr -> bitmap is\n";
      PrintNumberModes(abbreviation->bitmap, std::cerr, "      ");
      std::cerr << "   Abbreviation -> nummode is\n";
      PrintNumberModes(word->nummode, std::cerr, "      ");
      std::cerr << std::flush;
    }
    return nullptr;
  }
  if (!MatchTextPasses(*abbreviation, word->orthography, frontEndField.EnglishVariant)) {
    if (trace)
      std::cerr << handleTrace << "Pattern " << number << " rejected:  failed MatchText test;\n   mabbr -> match is "
                << abbreviation->MatchText << "." << std::endl;
    return nullptr;
  }
  // An earlier pattern may have failed halfway and left matches behind.
  matchedCount = 0;
  // Starts at the element just before the abbreviation. When the abbreviation is the first element
  // the count is 0, and that address is not read.
  if (!fitSide(abbreviation - 1, -1, static_cast<uint32_t>(abbreviation - begin), false, number, matched,
               matchedWords, matchedCount))
    return nullptr;
  if (!fitSide(abbreviation + 1, 1, static_cast<uint32_t>(end - abbreviation - 1), true, number, matched,
               matchedWords, matchedCount))
    return nullptr;
  return abbreviation;
}

// Looks up the word, collects its context lazily and expands it by the first pattern that fits.
// InPlace tells whether the word is already linked into the sentence: then its neighbours come
// from its own links, otherwise from lastRWord and the read-ahead queue.
void englex::handleAbbreviation(aCDSWord* word, bool InPlace) {
  const bool trace = frontEndField.debugFlags & abbreviationTraceFlag;
  if (trace)
    std::cerr << handleTrace << "Entered for orthography \"" << word->orthography << "\"; InPlace is " << InPlace
              << "." << std::endl;
  bool allUpper = false;
  const char* lower = engctree::newString(stores, word->orthography, allUpper);
  // An all-capitals word the auxiliary dictionary knows untagged is read
  // as that word, not expanded.
  std::string known;
  if (allUpper && frontEndField.auxiliaryDictionaries.has(lower, NoLLCTag, known)) {
    word->tokflags |= CACHE_HIT;
    if (trace) std::cerr << handleTrace << "No expansion:  found in cache." << std::endl;
    return;
  }
  // Computed for the trace; the lookup below works from the lower-case text.
  const uint32_t bucket = AbbreviationBucket(lower);
  if (trace) std::cerr << handleTrace << "hash for \"" << lower << "\" is " << bucket << std::endl;
  const anAbbreviationEntry* entry = FindAbbreviation(abbreviationsTable, lower);
  // A unit with a prefix the table does not list ("mmol", "hPa", and "mA"
  // where the entry is a state's) reads as the table's units do.
  anAbbreviationEntry prefixedUnit{};
  // prefixedUnit points into this buffer, so the entry is good for this call alone; expandWord
  // puts a copy of the text into the word.
  char unitExpansion[40];
  const bool unit = PrefixedUnitExpansion(word->orthography, unitExpansion, sizeof unitExpansion);
  if (unit) prefixedUnit = {lower, UnitAfterNumberPatterns, unitExpansion, nullptr};
  // A capital after the first letter is the unit's own case ("mM"
  // millimolar, not the table's "mm").
  if (unit && (entry == nullptr || std::any_of(word->orthography + 1, word->orthography + std::strlen(word->orthography),
                                               [](char c) { return IsLatin1UpperCase(c); })))
    entry = &prefixedUnit;
  if (entry == nullptr) {
    if (trace) std::cerr << handleTrace << "No expansion:  not found in AbbreviationsTable." << std::endl;
    return;
  }
  peekCursor = readAheadHead;
  if (peekKind(S_HYPHEN) != nullptr || (lastRWord->toktype == S_DQUOTE && peekKind(S_DQUOTE) != nullptr)) {
    if (trace) std::cerr << handleTrace << "No expansion:  is either hyphenated or quoted." << std::endl;
    return;
  }
  if (trace) std::cerr << handleTrace << "Trying to expand potential abbreviation \"" << lower << "\"." << std::endl;
  // A word not yet in the sentence is marked as soon as an entry is found, even if no pattern fits
  // later. In place, the mark waits until an expansion is made.
  if (!InPlace) word->tokflags |= ABBREVS;
  precedingWord[0] = InPlace ? (word->rlast != nullptr ? word->rlast : &sentinel) : lastRWord;
  // From here to the cursors below, the state behind precedingAt and followingAt is reset; left
  // over from the last abbreviation, it would give that one's neighbours.
  precedingCount = 1;
  followingCount = 0;
  inPlaceCall = InPlace;
  inPlaceCursor = InPlace ? word->rnext : nullptr;
  // Both cursors go back to the head, as the peeking above was only for the hyphen and quote test.
  peekCursor = nextLookAheadCursor = readAheadHead;

  const aPatternElement* matched[maximumMatchedElements];
  aCDSWord* matchedWords[maximumMatchedElements];
  uint32_t matchedCount = 0;
  const aPatternElement* fitted = nullptr;
  int number = 0;
  // An entry's patterns lie end to end in one array. Each runs up to the next element flagged
  // firstPatternElement or endOfPatternTable: with those flags on elements 2 and 3, the patterns
  // are 0 to 1 and 2 alone. The first fit ends the loop, so the order in the table is the order of
  // preference.
  const auto fitEntry = [&](const anAbbreviationEntry& tried) {
    for (const aPatternElement* begin = tried.patterns; (begin->flags & endOfPatternTable) == 0 && fitted == nullptr;) {
      const aPatternElement* end = begin + 1;
      while ((end->flags & (firstPatternElement | endOfPatternTable)) == 0) ++end;
      fitted = fitPattern(begin, end, word, ++number, matched, matchedWords, matchedCount);
      begin = end;
    }
  };
  fitEntry(*entry);
  // The table's own reading did not fit, so the word gets a second try as a prefixed unit. Words
  // already fetched are used again, and the pattern numbers in the trace run on.
  if (fitted == nullptr && unit && entry != &prefixedUnit) {
    entry = &prefixedUnit;
    fitEntry(*entry);
  }
  if (trace) {
    std::cerr << handleTrace << "Context preceding the abbreviation:" << std::endl;
    printWordList(precedingWord[precedingCount - 1] == &sentinel ? sentinel.next : precedingWord[precedingCount - 1]);
    std::cerr << handleTrace << "Context following the abbreviation:" << std::endl;
    if (followingCount > 0) printWordList(followingWord[0]);
    std::cerr << handleTrace << "End of context." << std::endl;
  }
  if (fitted == nullptr) {
    // The micro sign makes a unit wherever it stands: "in \xB5m" micro meters.
    if (unit && word->orthography[0] == '\xB5') {
      if (InPlace) word->tokflags |= ABBREVS;
      expandWord(word, word, unitExpansion, unitNamed);
      word->tokflags = (word->tokflags & ~(PROPER | ACRONYM | CAPLET)) | COMMON;
    }
    return;
  }
  if (trace) std::cerr << handleTrace << "Performing expansion on the listed context for pattern " << number << "." << std::endl;
  // Set before the expansion, because expandWord drops ABBREVS again when the expansion brings
  // token flags of its own.
  if (InPlace) word->tokflags |= ABBREVS;
  expandWord(word, word, entry->expansion, *fitted->Expansion);
  // Preceding matches were recorded nearest first, then the following ones.
  for (uint32_t i = 0; i < matchedCount; ++i) expandWord(matchedWords[i], word, entry->expansion, *matched[i]->Expansion);
  // A unit written in capitals ("MW", "GHz") is no name.
  if (entry == &prefixedUnit || entry->patterns == UnitAnyCasePatterns) {
    // Has to follow expandWord, which sets PROPER for any word that starts with a capital.
    word->tokflags = (word->tokflags & ~(PROPER | ACRONYM | CAPLET)) | COMMON;
    word->orthography[0] = Latin1LowerCase(word->orthography[0]);
  }
  if (trace) std::cerr << handleTrace << "Expansion of pattern " << number << " is complete." << std::endl;
}

// Decides whether the period after an abbreviation also closes the sentence. Index 0 is taken to
// be the period, so the look ahead starts at 1. It passes over at most five white or TRANSPUNCT
// words, gathering the kinds of white space seen, and then judges the next word and the one after
// it. Running out of words means no.
bool englex::periodEndsSentence(const aCDSWord* period, const aCDSWord* abbreviation) {
  uint32_t white = 0;
  uint32_t n = 1;
  for (; n <= 5; ++n) {
    const aCDSWord* word = followingAt(n, false);
    if (word == nullptr) return false;
    if (word->tokflags & whiteTokenFlags) {
      white |= word->tokflags;
      // In line mode the end of the line settles it.
      if (lineMode && (white & NEWLINE)) return true;
      continue;
    }
    if (word->tokflags & TRANSPUNCT) continue;
    break;
  }
  const aCDSWord* next = followingAt(n, false);
  const aCDSWord* after = followingAt(n + 1, false);
  if (next == nullptr || after == nullptr) return false;
  const bool longAbbreviation = std::strlen(abbreviation->orthography) >= 2;
  // A single SPACE or a NEWLINE is not enough. "etc." before SPACES and "The" can end a sentence;
  // with one SPACE it does not.
  const bool wideWhite = (white & (SPACES | MUCHOWHITE)) != 0;
  if ((period->inmode & caseNotSignificantInputMode) == 0)
    return (next->tokflags & (PHONETIC | PROPER | CAPLET | ACRONYM)) && (after->tokflags & PUNCT) == 0 && wideWhite &&
           longAbbreviation;
  // Where case is not significant, a capital proves nothing, so the next token must be a word and
  // the words after it are weighed instead.
  if (next->toktype != S_WORD || (after->tokflags & PUNCT) || !wideWhite || !longAbbreviation) return false;
  // These words carry a phrase on, so the period before them belongs to the abbreviation.
  for (const char* joining : {"and", "of", "per", "by"})
    if (std::strcmp(next->orthography, joining) == 0) return false;
  // Asks for three words before the next closing mark, counting the next word itself: "call me
  // now" gives true at "now", while "call me" and a period gives false. White space is passed over
  // uncounted. The loop cannot run on for ever, as followingAt gives null once its array is full.
  int counted = 0;
  for (uint32_t i = n;; ++i) {
    const aCDSWord* word = followingAt(i, false);
    if (word == nullptr || (word->tokflags & (PERIOD | QUESTMARK | EXCLAMATION))) return false;
    if ((word->tokflags & (PHONETIC | SNUM | PNUM | ALPHANUM | COMMON | CAPLET)) && ++counted == 3) return true;
  }
}

// Takes a word out of whichever list holds it, the read-ahead queue or the sentence. A removed
// period leaves END_DOT on the word before it, so that the mark is not lost.
void englex::removeExpandedWord(aCDSWord* word, aCDSWord* abbreviation) {
  const bool trace = frontEndField.debugFlags & abbreviationTraceFlag;
  const bool period = word->orthography[0] == '.';
  aCDSWord* previous = nullptr;
  aCDSWord* queued = readAheadHead;
  while (queued != nullptr && queued != word) {
    previous = queued;
    queued = queued->next;
  }
  // Not null means the word was found in the queue.
  if (queued != nullptr) {
    if (previous != nullptr)
      previous->next = word->next;
    else
      readAheadHead = word->next;
    if (readAheadTail == word) readAheadTail = previous;
    // The cursors must not be left on a word that is no longer in the queue.
    if (peekCursor == word) peekCursor = readAheadHead;
    if (nextLookAheadCursor == word) nextLookAheadCursor = word->next;
    // With no queued word before the period, the abbreviation itself is its neighbour.
    if (period) (previous != nullptr ? previous : abbreviation)->tokflags |= END_DOT;
    if (trace) std::cerr << expandTrace << "The word was deleted from the read-ahead queue." << std::endl;
    return;
  }
  // Must come before removeWord, while rlast still leads to the neighbour. The sentinel is no word
  // and gets no flag.
  if (period && word->rlast != nullptr && word->rlast != &sentinel) word->rlast->tokflags |= END_DOT;
  removeWord(word);
  if (trace) std::cerr << expandTrace << "The word was deleted from the sentence being constructed." << std::endl;
}

// Applies one expansion to one word, be it the abbreviation or a word its pattern matched. KEEP,
// DELETE and EOS_PERIOD are recognised by address, so a copy with the same fields would be treated
// as an ordinary expansion.
void englex::expandWord(aCDSWord* word, aCDSWord* abbreviation, const char* expansionText,
                        const anExpansion& Expansion) {
  const bool trace = frontEndField.debugFlags & abbreviationTraceFlag;
  if (trace) std::cerr << expandTrace << "Entered for \"" << word->orthography << "\"." << std::endl;
  if (word->toktype == S_STOP || word->toktype == S_ALLDONE) {
    if (trace)
      std::cerr << expandTrace << "Processing suppressed because of the token type ("
                << HexadecimalImage(static_cast<uint32_t>(word->toktype), 8, true) << ")." << std::endl;
    return;
  }
  if (word->type & END_OF_SENTENCE) {
    if (trace)
      std::cerr << expandTrace << "Processing suppressed because of the END_OF_SENTENCE type flag ("
                << HexadecimalImage(word->type, 8, true) << ")." << std::endl;
    return;
  }
  if (&Expansion == &KEEP) {
    if (trace) std::cerr << expandTrace << "processing suppressed because Expansion is KEEP." << std::endl;
    return;
  }
  // Removes the period unless it also ends the sentence. Any other word this expansion meets is
  // left alone.
  if (&Expansion == &EOS_PERIOD) {
    if (word->orthography[0] != '.') {
      if (trace)
        std::cerr << expandTrace << "processing suppressed because Expansion is EOS_PERIOD and the word is not a period."
                  << std::endl;
      return;
    }
    if (periodEndsSentence(word, abbreviation)) {
      if (trace)
        std::cerr << expandTrace
                  << "processing suppressed because Expansion is EOS_PERIOD and the period is the end of a sentence."
                  << std::endl;
      return;
    }
  }
  if (&Expansion == &DELETE || &Expansion == &EOS_PERIOD) {
    removeExpandedWord(word, abbreviation);
    return;
  }

  // The special texts are compared as pointers, not by their letters.
  if (Expansion.text != KEEP_ORIGINAL_STRING) {
    if (Expansion.text == SINGULAR_FORM_RETRIEVED_FROM_TABLE || Expansion.text == PLURAL_FORM_RETRIEVED_FROM_TABLE) {
      char* copy = engctree::newString(stores, expansionText, 0);
      // "megabit:s_per_second": the plural ending runs from the colon to
      // the next word of the expansion.
      if (char* colon = std::strchr(copy, ':')) {
        const bool singular = Expansion.text == SINGULAR_FORM_RETRIEVED_FROM_TABLE;
        // In "megabit:s_per_second" the colon is at 7 and the underscore 2 further on. The
        // singular resumes at 9 and gives "megabit_per_second"; the plural resumes at 8 and gives
        // "megabits_per_second". Without an underscore the singular simply ends at the colon.
        const char* rest = singular ? colon + std::strcspn(colon, "_") : colon + 1;
        // Source and target overlap, hence memmove; the 1 brings the closing NUL along.
        std::memmove(colon, rest, std::strlen(rest) + 1);
      }
      word->orthography = copy;
    } else {
      word->orthography = engctree::newString(stores, Expansion.text, 0);
    }
    word->tokflags |= VEDOR_EXPANDED;
  }
  if (Expansion.toktype != S_KEEPI) word->toktype = Expansion.toktype;
  if (Expansion.tokflags != 0) {
    // Adds to the flags the word already has; apart from ABBREVS, old ones stay unless cleared
    // below.
    word->tokflags = (word->tokflags & ~ABBREVS) | Expansion.tokflags;
    // A mark read as a word ("/" as "per") is a word from now on.
    if ((Expansion.tokflags & (COMMON | PROPER)) != 0 && (Expansion.tokflags & PUNCT) == 0) {
      word->tokflags &= ~PUNCT;
      word->type &= ~PUNCTUATION;
    }
    if ((Expansion.tokflags & PROPER) && HasLatin1Class(word->orthography[0], latin1LowerCaseClass))
      word->orthography[0] = Latin1UpperCase(word->orthography[0]);
  }
  // flagField chooses where the bits go; with any value but 1 or 2 they are not used.
  if (Expansion.flagField == 1) word->inmode |= Expansion.bits;
  if (Expansion.flagField == 2) word->numflags |= Expansion.bits;
  // Checked after the capital above is set, and also catches expansions whose text is already
  // capitalised.
  if (IsLatin1UpperCase(word->orthography[0])) word->tokflags |= PROPER;
  if (Expansion.tokflags & PUNCT) word->type |= PUNCTUATION;
  if (Expansion.tokflags & whiteTokenFlags) word->type |= WHITESPACE;
  // An underscore joins the words of one expansion, as in "megabits_per_second", and the flag
  // records that the text holds several.
  if (std::strchr(word->orthography, '_') != nullptr) word->inmode |= severalWordsInputFlag;
  if (trace) std::cerr << expandTrace << "The word was replaced by \"" << word->orthography << "\"." << std::endl;
}
