// Mixed letters and digits: "B52" into "B" and "52", "5km" into "5" and an
// abbreviation, "1960s" into "1960", "'" and "s" when it names a decade.

#include <cstring>

#include "engfe/module/english_front_end.h"
#include "engfe/text/englex.h"
#include "engfe/text/english_lexer_token.h"
#include "text/word_list_text.h"

namespace {

// The kinds that the decade test steps over to find a neighbour with text.
bool IsSkippedByDecade(int32_t kind) {
  switch (kind) {
    case S_PUNCT:
    case S_ENDPUNCT:
    case S_STOP:
    case S_DQUOTE:
    case S_COMMA:
    case S_HYPHEN:
    case S_WHITE:
    case S_ESCAPE:
    case S_UNPRINT:
      return true;
    default:
      return false;
  }
}

// Position of a text in a list, or -1.
template <std::size_t N> int IndexIn(const char* text, const char* const (&list)[N]) {
  for (std::size_t i = 0; i < N; ++i)
    if (std::strcmp(text, list[i]) == 0) return static_cast<int>(i);
  return -1;
}

constexpr const char* decadeBefore[] = {"my",   "our", "your",  "his",  "her",  "their", "high", "low",
                                        "mid",  "for", "in",    "the",  "under", "at",   "over", "near",
                                        "is",   "was", "has",   "have", "does", "did",   "goes", "went",
                                        "flew", "last", "lasts", "lasted", "only", "wait", "every", "within",
                                        "took", "takes", "timeout"};
constexpr int decadeBeforeYes = 9;  // "my" to "mid"
constexpr int decadeBeforeWeak = 11;  // "for", "in"
constexpr int decadeBeforeStrong = 11;  // "the"
constexpr const char* decadeAfter[] = {"in", "for", "to", "left", "is", "are", "were", "dies", "generation"};
constexpr int decadeAfterNo = 5;

// Lengths written with a 2 or 3 for square and cube: "m2", "km2", "cm3".
constexpr const char* squaredLengths[] = {"m", "km", "cm", "mm", "dm", "\xB5m", "nm", "ft", "yd", "mi", "in"};

// A code of capitals and digits, said one character at a time: four runs
// at least and six characters ("1Z999AA10123456784", "7GX42KQ9"); "MP3",
// "B52", "4x4", "H2O" and a lower-case "5h20m" stay as they read.
bool IsCode(const char* text) {
  int runs = 0, length = 0;
  bool digit = false;
  for (const char* c = text; *c != '\0'; ++c, ++length) {
    const bool isDigit = IsDigit(*c);
    if (!isDigit && !(*c >= 'A' && *c <= 'Z')) return false;
    if (c == text || isDigit != digit) ++runs;
    digit = isDigit;
  }
  return runs >= 4 && length >= 6;
}

// Two or three variables written together: "ac", "xy", "abc".
bool IsProductOfVariables(const char* text) {
  std::size_t n = 0;
  for (; text[n] != '\0'; ++n)
    if (n > 2 || std::strchr("abcnxyz", text[n]) == nullptr) return false;
  return n >= 2;
}

// The word before is an operator of a formula: "- 4ac", "= 2xy", "+ 3ab".
bool AfterOperator(const aCDSWord* word) {
  const aCDSWord* before = word->last;
  while (before != nullptr && before->toktype == S_WHITE) before = before->last;
  if (before == nullptr || before->orthography == nullptr) return false;
  const char* text = before->orthography;
  return text[0] != '\0' && text[1] == '\0' && std::strchr("-+=(\xB1", text[0]) != nullptr;
}

uint32_t DigitFlags(const char* digits) {
  return NUMERIC | ALPHANUM | (std::strcmp(digits, "1") == 0 ? SNUM : PNUM);
}

uint32_t LetterFlags(const char* letters) {
  if (!IsLatin1UpperCase(letters[0])) return ALPHANUM;
  return ALPHANUM | PROPER | (letters[1] == '\0' ? uint32_t{CAPLET} : 0u);
}

}  // namespace

bool englex::isDecade(const char* text, aCDSWord* before, const aCDSWord* after) {
  const std::size_t n = std::strlen(text);
  bool shape = false;
  if (n >= 2 && text[n - 2] == '0') {
    if (n == 3) {
      shape = text[0] != '0';
    } else if (n == 5) {
      if (std::strcmp(text, "3600s") == 0) return false;
      if (text[0] >= '1' && text[0] <= '3') return true;
      shape = text[0] != '0';
    }
  }
  while (before != nullptr && before != &sentinel &&
         (IsSkippedByDecade(before->toktype) || before->orthography[0] == '\0'))
    before = before->last;
  if (before == &sentinel) before = nullptr;
  bool weak = false, strong = false;
  if (before != nullptr) {
    if (before->toktype == S_SQUOTE) {
      // "'60s": the quote only marks the missing century.
      before->toktype = S_WHITE;
      before->tokflags = SPACE;
      before->type = 0;
      return true;
    }
    const std::size_t length = std::strlen(before->orthography);
    const int index = length >= 2 && length <= 5 ? IndexIn(before->orthography, decadeBefore) : -1;
    if (index >= 0 && index < decadeBeforeYes) return true;
    if (index > decadeBeforeStrong) return false;
    weak = index >= decadeBeforeYes && index < decadeBeforeWeak;
    strong = index == decadeBeforeStrong;
  }
  while (after != nullptr && (IsSkippedByDecade(after->toktype) || after->toktype == S_SQUOTE ||
                              after->orthography[0] == '\0'))
    after = after->next;
  bool plural = false;
  if (after != nullptr) {
    const std::size_t length = std::strlen(after->orthography);
    plural = length > 0 && after->orthography[length - 1] == 's';
    const int index = length >= 2 && length <= 10 ? IndexIn(after->orthography, decadeAfter) : -1;
    if (index >= 0) return index >= decadeAfterNo;
  }
  return shape && (strong || plural || (!weak && (before != nullptr || after != nullptr)));
}

// "50 m2", "12 km2", "9.8 m/s2": a length after a number, or a second after
// "/", with a 2 or 3 is read as with "\xB2" or "\xB3" written, the length as
// a unit.
bool englex::isSquaredLength(aCDSWord* word, aCDSWord* power) {
  const char* digit = power->orthography;
  if (std::strcmp(digit, "2") != 0 && std::strcmp(digit, "3") != 0) return false;
  const aCDSWord* before = word->last;
  while (before != nullptr && before != &sentinel && (before->tokflags & (SPACE | SPACES)) != 0) before = before->last;
  if (before == nullptr || before == &sentinel) return false;
  const bool length = before->toktype == S_NUMBER && IndexIn(word->orthography, squaredLengths) >= 0;
  const bool perSecond = std::strcmp(before->orthography, "/") == 0 && std::strcmp(word->orthography, "s") == 0;
  if (!length && !perSecond) return false;
  power->orthography[0] = digit[0] == '2' ? '\xB2' : '\xB3';
  power->toktype = S_PUNCT;
  power->tokflags = PUNCT;
  power->type |= PUNCTUATION;
  word->toktype = S_WORD;
  word->tokflags = COMMON;
  // "45m2": the letters and digit were marked to be spelled as one unknown
  // word before they were cut; the unit is read, not spelled.
  word->inmode &= ~spellInputMode;
  if (word->fpart <= 0) word->fpart = K_NN;
  handleAbbreviation(word, true);
  return true;
}

void englex::splitAlphanumericSequences(aCDSWord* word) {
  traceSplit("splitAlphanumericSequences", "Entered", word, "");
  char* text = word->orthography;
  if (IsCode(text)) {
    word->inmode |= spellInputMode;
    traceSplit("splitAlphanumericSequences", "Ended [5]", word, "");
    return;
  }
  std::size_t cut = 0;
  while (text[cut] != '\0' && !IsDigit(text[cut])) ++cut;
  if (text[cut] == '\0') {
    if (word->toktype == S_ALPHANUM) spellIfUnknown(word);
    traceSplit("splitAlphanumericSequences", "Ended [1]", word, "");
    return;
  }
  if (AllDigits(text)) {
    word->fpart = K_CD;
    word->tokflags = NUMERIC | (std::strcmp(text, "1") == 0 ? SNUM : PNUM) |
                     (word->toktype == S_ALPHANUM ? uint32_t{ALPHANUM} : 0u);
    traceSplit("splitAlphanumericSequences", "Ended [2]", word, "");
    return;
  }
  const bool lettersFirst = cut > 0;
  if (!lettersFirst)
    while (IsDigit(text[cut])) ++cut;
  aCDSWord* rest = insertNewWord(word, text + cut, false);
  const bool decade = !lettersFirst && std::strcmp(rest->orthography, "s") == 0 &&
                      isDecade(text, word->last, rest->next);
  text[cut] = '\0';
  aCDSWord* digits = lettersFirst ? rest : word;
  aCDSWord* letters = lettersFirst ? word : rest;

  if (lettersFirst && isSquaredLength(word, rest)) {
    traceSplit("splitAlphanumericSequences", "Ended [4]", word, "");
    return;
  }
  if (lettersFirst) {
    word->toktype = S_ALPHANUM;
    word->tokflags = LetterFlags(text);
    if (word->fpart <= 0) word->fpart = K_NN;
    spellIfUnknown(word);
    if (AllDigits(rest->orthography)) {
      rest->toktype = S_NUMBER;
      rest->tokflags = DigitFlags(rest->orthography);
      if (rest->fpart <= 0) rest->fpart = K_CD;
    } else {
      rest->toktype = S_ALPHANUM;
      rest->tokflags = ALPHANUM;
    }
  } else {
    digits->toktype = S_NUMBER;
    digits->tokflags = DigitFlags(text);
    if (digits->fpart <= 0) digits->fpart = K_CD;
    if (decade) {
      letters->tokflags = COMMON;
      aCDSWord* quote = makeWord("'", S_SQUOTE, TRANSPUNCT | PUNCT, PUNCTUATION);
      quote->position = word->position;
      quote->inmode = word->inmode;
      quote->nummode = word->nummode;
      insertWordBefore(quote, letters);
    } else if (IsProductOfVariables(letters->orthography) && AfterOperator(word)) {
      // "- 4ac": a coefficient and variables, said as letters, not acres.
      letters->toktype = S_ALPHANUM;
      letters->tokflags = ALPHANUM;
      if (letters->fpart <= 0) letters->fpart = K_NN;
      letters->inmode |= spellInputMode;
    } else {
      letters->toktype = S_ALPHANUM;
      letters->tokflags = LetterFlags(letters->orthography);
      if (letters->fpart <= 0) letters->fpart = K_NN;
      // Letters, digits and letters in one name ("DeV0ps") hold no unit.
      if (word->last == nullptr || word->last->toktype != S_ALPHANUM) handleAbbreviation(letters, true);
      if (letters->tokflags & VEDOR_EXPANDED)
        digits->tokflags &= ~uint32_t{ALPHANUM};
      else
        spellIfUnknown(letters);
    }
  }
  traceSplit("splitAlphanumericSequences", "Ended [3]", word, "");
}
