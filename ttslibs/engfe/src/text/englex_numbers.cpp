// Number words in the sentence: thousands groups joined, digit words
// replaced by the words a listener hears, Roman numerals made numbers.

#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "engfe/text/englex.h"
#include "engfe/text/english_lexer_token.h"
#include "engfe/text/number_flags.h"
#include "text/word_list_text.h"

namespace {

// The most digits read in one go; a longer number is read in chunks.
constexpr uint32_t chunkDigits = 100;

bool IsOrdinalSuffix(const aCDSWord* word) {
  if (word == nullptr) return false;
  for (const char* suffix : {"th", "st", "nd", "rd", "d"})
    if (std::strcmp(word->orthography, suffix) == 0) return true;
  return false;
}

}  // namespace

aCDSWord* englex::joinThousandsGroups(aCDSWord* comma) {
  if (!TextIs(comma, ",")) return comma;
  aCDSWord* next = comma->rnext;
  if (next == nullptr || next == &sentinel) return comma;
  if (next->toktype == S_ALPHANUM) splitAlphanumericSequences(next);
  aCDSWord* previous = comma->rlast;
  if (previous == nullptr || previous == &sentinel) return comma;
  if (!AllDigits(previous->orthography) || !AllDigits(next->orthography) || std::strlen(next->orthography) != 3)
    return comma;
  next->orthography = JoinTexts(stores, previous->orthography, next->orthography);
  next->numflags |= thousandsGroupsFlag;
  removeWord(previous);
  removeWord(comma);
  return next;
}

aCDSWord* englex::orderIsoDate(aCDSWord* year) {
  aCDSWord* parts[5] = {year};
  for (int i = 1; i < 5; ++i) {
    parts[i] = parts[i - 1]->next;
    if (parts[i] == nullptr || parts[i] == &sentinel) return year;
  }
  // A number of minLength to maxLength digits from low to high.
  auto number = [](const aCDSWord* word, std::size_t minLength, std::size_t maxLength, uint32_t low, uint32_t high) {
    const std::size_t length = std::strlen(word->orthography);
    if (!AllDigits(word->orthography) || length < minLength || length > maxLength) return false;
    const uint32_t value = static_cast<uint32_t>(std::atoi(word->orthography));
    return value >= low && value <= high;
  };
  // "2026-12-14", "2026/12/14" or "2026.12.14", one separator twice; the
  // month and the day may have one digit ("2019-3-7"), but not with points,
  // where "2024.1.3" is a version.
  const char* separator = TextIs(parts[1], "-") ? "-" : TextIs(parts[1], ".") ? "." : "/";
  const std::size_t shortest = *separator == '.' ? 2 : 1;
  if (!number(year, 4, 4, 1000, 2099) || !TextIs(parts[1], separator) || !number(parts[2], shortest, 2, 1, 12) ||
      !TextIs(parts[3], separator) || !number(parts[4], shortest, 2, 1, 31))
    return year;
  // A longer chain of such numbers is no date (a stop after the day ends the sentence).
  const aCDSWord* more = parts[4]->next;
  if (more != nullptr && more != &sentinel && TextIs(more, separator) && more->next != nullptr &&
      more->next != &sentinel && AllDigits(more->next->orthography))
    return year;
  aCDSWord* day = parts[4];
  aCDSWord* after = day->next != nullptr ? day->next : &sentinel;
  aCDSWord* hyphen = parts[1];
  removeWord(year);
  removeWord(hyphen);
  insertWordBefore(hyphen, after);
  insertWordBefore(year, after);
  // The slashes carry the hyphen's mark: the rules tell a date put month first
  // here from one written with slashes, whose order another date may fix.
  for (aCDSWord* slash : {hyphen, parts[3]}) {
    slash->orthography = engctree::newString(stores, "/", 0);
    slash->numflags |= numericHyphenFlag;
  }
  return day;
}

bool englex::numberToWords(aCDSWord* word) {
  // Digits alone: anything else is left for the later stages.
  if ((word->numflags & readNumberFlag) == 0 || !AllDigits(word->orthography)) return false;
  for (;;) {
    const char* text = word->orthography;
    const uint32_t n = static_cast<uint32_t>(std::strlen(text));
    uint32_t flags = word->numflags;
    const bool more = n > chunkDigits;
    const uint32_t read = more ? chunkDigits : n;
    if (more) {
      flags |= digitByDigitFlag;
    } else if (n == 4) {
      // "twelve hundred" for round hundreds only: "1234 people" is one thousand two hundred thirty four.
      if ((flags & (digitByDigitFlag | digitPairsFlag | thousandsGroupsFlag)) == 0 && text[1] != '0' &&
          text[2] == '0' && text[3] == '0')
        flags |= hundredsFlag;
    } else if (n >= 13 && n <= 33) {
      // Past the trillions without commas: a card or account number.
      if ((flags & thousandsGroupsFlag) == 0) flags |= digitByDigitFlag;
    } else if (n >= 34) {
      flags |= digitByDigitFlag;
    }
    // Pairs with the leading zero kept: four digits of a day's clock.
    const bool clock = n == 4 && (flags & digitPairsFlag) != 0 && (flags & leadingZeroFreeFlag) != 0;
    bool leadingZerosAsOh = false;
    if (text[0] == '0' && (flags & leadingZeroFreeFlag) == 0) {
      flags |= digitByDigitFlag;
      leadingZerosAsOh = (flags & leadingZerosOhFlag) != 0;
    }
    word->numflags = flags;
    numberReader.reset((flags & zeroAsOhFlag) != 0, leadingZerosAsOh);
    if (clock)
      numberReader.readClockHundreds(text);
    else if (flags & digitByDigitFlag)
      numberReader.readDigits(text, read);
    else if (flags & hundredsFlag)
      numberReader.readHundreds(text, read);
    else if (flags & digitPairsFlag)
      numberReader.readDigitPairs(text, read);
    else
      numberReader.readCardinal(text, read);
    // Zeros only, read as a cardinal, say nothing otherwise.
    if (numberReader.count() == 0) numberReader.push("zero");
    numberReader.takeLastWord();

    if (!more) {
      if (flags & ordinalFlag) {
        numberReader.makeOrdinal(text[n - 1], n > 1 ? text[n - 2] : '0', n);
        if (IsOrdinalSuffix(word->rnext)) removeWord(word->rnext);
      }
      if (flags & halfFlag) numberReader.makeHalf();
      if (flags & pluralFlag) numberReader.pluralizeNumberWord();
    }

    emitNumberWords(word);
    if (!more) return true;
    word->orthography += chunkDigits;
    word->numflags = readNumberFlag | digitByDigitFlag;
  }
}

void englex::emitNumberWords(aCDSWord* word) {
  word->numflags &= ~readNumberFlag;
  for (uint32_t i = 0; i < numberReader.count(); ++i)
    insertNewWord(word, numberReader.word(i), true)->type |= VEDOR_EXPANDED_NUMBER;
  word->numflags |= removeWordFlag;
}

bool englex::romanToNumber(aCDSWord* word) {
  const uint32_t value = RomanNumeralValue(word->orthography, (word->inmode & caseNotSignificantInputMode) != 0);
  if (value == 0) return false;
  if (word->numflags & ordinalFlag) {
    aCDSWord* article = stores.newVedorWord();
    article->orthography = engctree::newString(stores, "the", 0);
    article->toktype = S_WORD;
    article->tokflags = COMMON;
    article->position = word->position;
    article->word_id = word->word_id;
    article->inmode = word->inmode;
    article->nummode = word->nummode;
    insertWordBefore(article, word);
  }
  char* text = engctree::newString(stores, 16);
  std::snprintf(text, 17, "%u", static_cast<unsigned>(value));
  word->orthography = text;
  word->toktype = S_NUMBER;
  word->tokflags = PNUM;
  word->numflags |= readNumberFlag;
  return true;
}
