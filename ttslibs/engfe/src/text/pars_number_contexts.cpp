// The number contexts that PARS processing knows without rules: decimal
// points, percent and number signs, ordinal suffixes, plural "s", inch and
// foot marks, ranges and two numbers that would read as one.

#include <algorithm>
#include <cstring>
#include <string_view>

#include "engfe/module/english_front_end.h"
#include "engfe/text/englex.h"
#include "engfe/text/english_lexer_token.h"
#include "engfe/text/engpars.h"
#include "engfe/text/number_flags.h"
#include "text/word_list_text.h"

namespace {

constexpr uint32_t whiteSpaceFlags = SPACE | SPACES | NEWLINE | MUCHOWHITE;
constexpr uint32_t letterWordFlags = ALPHANUM | CAPLET | ACRONYM;
// A number word with any of these is followed by "inch", else "inches".
constexpr uint32_t singularUnitFlags = PHONETIC | SNUM | ALPHANUM | PROPER | COMMON | CAPLET | ACRONYM;

// A missing word or missing text reads as "", so the helpers below can be given a neighbour that
// may be null, and StartsWith then compares with the closing zero.
const char* Text(const aCDSWord* word) {
  return word != nullptr && word->orthography != nullptr ? word->orthography : "";
}
bool StartsWith(const aCDSWord* word, char c) { return Text(word)[0] == c; }
bool Digits(const aCDSWord* word) { return AllDigits(Text(word)); }
int32_t Kind(const aCDSWord* word) { return word != nullptr ? word->toktype : -1; }
uint32_t Length(const aCDSWord* word) { return static_cast<uint32_t>(std::strlen(Text(word))); }

}  // namespace

// The first number must be at least 20, have more digits than the second, and end in a zero for
// each digit of it. "100 50" passes, since "100" ends in "00" and could be heard as 150; "120 50"
// and "10 5" do not.
bool ReadsAsOneNumber(const char* before, const char* after) {
  const std::size_t beforeLength = std::strlen(before), afterLength = std::strlen(after);
  if (WordValue(before) < 20 || beforeLength <= afterLength) return false;
  // The cap matches the nine zeros of the literal below; a longer count would make the view run
  // past its end.
  const std::size_t zeros = std::min<std::size_t>(afterLength, 9);
  return std::string_view(before).ends_with(std::string_view("000000000", zeros));
}

// Returns the word itself when no context moved the position on, otherwise the word to go on from.
// The checks at the top give handleNumberWord a next word it can use without testing for null.
aCDSWord* engpars::handleNumberContext(aCDSWord* word) {
  if (word == nullptr || word == lexField.lastRWord || word->rnext == nullptr) return word;
  if (word->orthography == nullptr) return word;
  if (Digits(word)) return handleNumberWord(word);

  aCDSWord* before = word->rlast;
  if (word->toktype == S_DQUOTE && Digits(before) && lexField.doubleQuoteBalance != 0)
    return handleMark(word, lexField.doubleQuoteBalance, true);
  if (word->toktype == S_SQUOTE && Digits(before) && lexField.singleQuoteBalance != 0)
    return handleMark(word, lexField.singleQuoteBalance, false);
  // The number may stand directly before the sign or one word further back, as in "5 %"; the word
  // between is not looked at.
  if (StartsWith(word, '%') && (Digits(before) || (before != nullptr && Digits(before->rlast)))) word->punctword = 4;
  return word;
}

// Handles a quote after digits that the number itself did not take. Only measurement level 3 puts
// the unit in words, and then only after a fraction: 5 3/4" gets "inches", while 3/4" alone gets
// "of an inch".
aCDSWord* engpars::handleMark(aCDSWord* word, int32_t& balance, bool inches) {
  const uint32_t measurements = (word->nummode >> 14) & 3;
  if (measurements < 3) {
    word->punctword = inches ? 1 : 7;
  } else {
    aCDSWord* slash = word->rlast->rlast;
    aCDSWord* numerator = slash != nullptr ? slash->rlast : nullptr;
    if (StartsWith(slash, '/') && Digits(numerator)) {
      // Steps back over the word before the numerator, normally the blank in "5 3/4", to find a
      // whole number.
      const aCDSWord* whole = numerator->rlast != nullptr ? numerator->rlast->rlast : nullptr;
      if (Digits(whole)) {
        lexField.insertNewWord(word, inches ? "inches" : "feet", true);
      } else {
        // Each word goes in directly before the mark, so the list order is the spoken order.
        for (const char* text : {"of", inches ? "an" : "a", inches ? "inch" : "foot"})
          lexField.insertNewWord(word, text, true);
      }
    }
    word->numflags |= removeWordFlag;
  }
  // countQuote took one off the balance for a mark with no word or number after it; adding it back
  // takes the mark out of the quote tally.
  ++balance;
  // The count is unsigned, so it must not go below zero.
  if (!inches && lexField.singleQuoteCount > 0) --lexField.singleQuoteCount;
  word->tokflags &= ~TRANSPUNCT;
  return word->rnext;
}

// A rule that read the digits after a decimal point ("2.5 in", "1.5 L")
// left the point unnamed: it is "point", the digits are said one by one.
void engpars::markFractionDigits(aCDSWord* word) {
  aCDSWord* point = word->rlast;
  // Digits are wanted on both sides of a single point, and a point that already has a punctword
  // keeps it.
  if (!Digits(word) || !StartsWith(point, '.') || Length(point) != 1 || point->punctword != 0 ||
      point == &lexField.sentinel || !Digits(point->rlast))
    return;
  point->punctword = 18;
  word->numflags |= digitByDigitFlag;
}

// The contexts are tried in order and the first that fits returns, so moving a branch changes
// which reading wins. The marks set before the ordinal test are kept whichever branch follows.
aCDSWord* engpars::handleNumberWord(aCDSWord* word) {
  aCDSWord* before = word->rlast;
  aCDSWord* next = word->rnext;
  aCDSWord* afterNext = next->rnext;
  // Also true when nothing follows next, so a branch that tests !nextIsLast may use afterNext
  // freely.
  const bool nextIsLast = next == lexField.lastRWord || afterNext == nullptr;
  const uint32_t measurements = (word->nummode >> 14) & 3;

  word->numflags |= readNumberFlag;
  if (StartsWith(before, '.')) {
    before->punctword = 18;
    word->numflags |= digitByDigitFlag;
  }
  if (StartsWith(next, '%')) next->punctword = 4;
  if ((next->tokflags & whiteSpaceFlags) != 0 && StartsWith(afterNext, '%')) afterNext->punctword = 4;
  if (StartsWith(before, '#')) before->punctword = 56;

  const uint32_t ordinals = (word->nummode >> 12) & 3;
  // Level 0 leaves suffixes alone, level 1 has the digits said singly, and levels 2 and 3 make an
  // ordinal.
  if (ordinals != 0 && checkOrdinalSuffix(word, ordinals)) {
    word->numflags |= ordinals == 1 ? digitByDigitFlag : ordinalFlag;
    return next;
  }
  if (std::strcmp(Text(next), "s") == 0) {
    next->numflags |= removeWordFlag;
    word->numflags |= pluralFlag;
    return next;
  }
  // A decade: "1990s" was split into "1990", "'" and "s" ("1990's" comes
  // so), the quote standing between the number and its plural.
  if (next->toktype == S_SQUOTE && !nextIsLast && std::strcmp(Text(afterNext), "s") == 0) {
    next->numflags |= removeWordFlag;
    afterNext->numflags |= removeWordFlag;
    word->numflags |= pluralFlag;
    // "1990's" is read in pairs, but "90's" is only made plural.
    if (std::strlen(Text(word)) == 4) word->numflags |= digitPairsFlag;
    return afterNext;
  }
  // A balance of zero means the quotes pair up, so this one is taken as a quotation mark and not
  // as a unit.
  const bool inchMark = next->toktype == S_DQUOTE && lexField.doubleQuoteBalance != 0;
  const bool footMark = next->toktype == S_SQUOTE && lexField.singleQuoteBalance != 0;
  if ((inchMark || footMark) && (nextIsLast || afterNext->toktype != S_WORD)) {
    if (measurements == 3) {
      next->numflags |= removeWordFlag;
      const bool singular = (word->tokflags & singularUnitFlags) != 0;
      lexField.insertNewWord(word, inchMark ? (singular ? "inch" : "inches") : (singular ? "foot" : "feet"), false);
    } else {
      next->punctword = inchMark ? 1 : 7;
    }
    if (inchMark) {
      ++lexField.doubleQuoteBalance;
    } else {
      ++lexField.singleQuoteBalance;
      if (lexField.singleQuoteCount > 0) --lexField.singleQuoteCount;
    }
    // This is null when the mark ends the list; handleNumberContext accepts null.
    return afterNext;
  }

  const uint32_t length = Length(word);
  if (!nextIsLast && next->toktype == S_HYPHEN && afterNext->toktype == S_NUMBER) {
    // A chain such as "555-123-4567", or a pair that ends the text, goes to markRangeChain instead
    // of being read as a plain range.
    if (afterNext == lexField.lastRWord || Kind(before) == S_HYPHEN || Kind(afterNext->rnext) == S_HYPHEN) {
      if (word->toktype != S_NUMBER) return word;
      aCDSWord* result = word;
      markRangeChain(word, result);
      return result;
    }
    word->numflags |= readNumberFlag;
    afterNext->numflags |= readNumberFlag;
    // With thousands groups in either number, the hyphen is marked only if the values rise, as in
    // "1,000-2,000". Without them length decides: "1990-1995" goes in pairs, five digits or more
    // singly, and shorter numbers get no further flag.
    if (((word->numflags | afterNext->numflags) & thousandsGroupsFlag) != 0) {
      if (WordValue(word->orthography) < WordValue(afterNext->orthography)) next->punctword = 57;
    } else {
      for (aCDSWord* number : {word, afterNext}) {
        const uint32_t numberLength = Length(number);
        if (numberLength >= 5) number->numflags |= digitByDigitFlag;
        if (numberLength == 4) number->numflags |= digitPairsFlag;
      }
    }
    return afterNext;
  }
  // Catches the number in "F-16", where the letters and hyphen come first; the test below adds the
  // opposite order, "747-B".
  const bool hyphenBefore =
      Kind(before) == S_HYPHEN && before->rlast != nullptr && (before->rlast->tokflags & letterWordFlags) != 0;
  if ((!nextIsLast && next->toktype == S_HYPHEN && (afterNext->tokflags & letterWordFlags) != 0) || hyphenBefore) {
    word->numflags |= length >= 5 && (word->numflags & thousandsGroupsFlag) == 0 ? digitByDigitFlag : digitPairsFlag;
    return next;
  }
  if (!nextIsLast && next->toktype == S_WHITE && afterNext->toktype == S_NUMBER) {
    word->numflags |= readNumberFlag;
    afterNext->numflags |= readNumberFlag;
    // The blank becomes a comma, which keeps "100 50" apart as two numbers.
    if (ReadsAsOneNumber(Text(word), Text(afterNext))) lexField.makeCommaWord(next);
    return afterNext;
  }
  if ((word->tokflags & ALPHANUM) == 0) return word;
  if ((word->numflags & thousandsGroupsFlag) != 0)
    word->numflags |= readNumberFlag;
  else
    word->numflags |= length >= 5 ? digitByDigitFlag : digitPairsFlag;
  return next;
}

// Walks number, hyphen, number and flags each one. The result is the last number, or whatever
// follows a hyphen when that is no number, which may be null.
void engpars::markRangeChain(aCDSWord* word, aCDSWord*& result) {
  for (aCDSWord* number = word;;) {
    number->numflags |= readNumberFlag;
    // A number with thousands groups is read whole unless an S_ALPHANUM word touches it; the
    // others are read digit by digit.
    const bool keepGroups = (number->numflags & thousandsGroupsFlag) != 0 && Kind(number->rlast) != S_ALPHANUM &&
                            Kind(number->rnext) != S_ALPHANUM;
    if (!keepGroups) number->numflags |= digitByDigitFlag;
    aCDSWord* after = number->rnext;
    if (after == nullptr || after == lexField.lastRWord || after->toktype != S_HYPHEN) {
      result = number;
      return;
    }
    number = after->rnext;
    if (number == nullptr || number->toktype != S_NUMBER) {
      result = number;
      return;
    }
  }
}

// Tells whether the next word is an ordinal suffix that suits the number. Level 3 takes any listed
// suffix after any number; lower levels want the right one. A plural such as "5ths" also flags the
// number and cuts the suffix to "th".
bool engpars::checkOrdinalSuffix(aCDSWord* word, uint32_t level) {
  aCDSWord* next = word->rnext;
  std::string_view suffix = Text(next);
  if (suffix.empty()) return false;
  const bool plural = suffix.back() == 's';
  // A lone "s" becomes empty here and fails the list below, which leaves it to the plural test in
  // handleNumberWord.
  if (plural) suffix.remove_suffix(1);
  if (suffix != "th" && suffix != "st" && suffix != "nd" && suffix != "rd" && suffix != "d") return false;
  if (level != 3) {
    const std::string_view number = Text(word);
    std::string_view needed = "th";
    bool dAllowed = false;
    // A 1 in the tens place keeps "th", so "11" and "112" take "th", while "21" takes "st" and
    // "22" takes "nd" or "d".
    if (number.size() < 2 || number[number.size() - 2] != '1') {
      switch (number.back()) {
        case '1':
          needed = "st";
          break;
        case '2':
          needed = "nd";
          dAllowed = true;
          break;
        case '3':
          needed = "rd";
          dAllowed = true;
          break;
        default:
          break;
      }
    }
    if (suffix != needed && !(dAllowed && suffix == "d")) return false;
  }
  if (plural) {
    word->numflags |= pluralFlag;
    // The view still points into the old text with its "s", so the shortened suffix needs a string
    // of its own.
    char* shortened = engctree::newString(frontEndField.stores, static_cast<int32_t>(suffix.size()));
    std::memcpy(shortened, suffix.data(), suffix.size());
    next->orthography = shortened;
  }
  return true;
}
