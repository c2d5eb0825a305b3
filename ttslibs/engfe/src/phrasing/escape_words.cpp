/*
 * Turns the text of escape words into keywords, tags and bounded numbers, and finds the words that
 * an escape acts on. Both escape passes rest on it: they take the keyword of a tag escape, convert
 * its operand, then store the result in a neighbouring word, a phrase or a pending value.
 * Comparisons ignore Latin-1 case, and text that matches nothing gives a neutral result such as
 * unknown or K_NONE, not an error. The line setter works on values and flags owned by its caller,
 * so these must be filled with the current defaults before a relative operand is applied.
 */
#include "engfe/phrasing/escape_words.h"

#include <cmath>
#include <cstdlib>
#include <cstring>

#include "common/controls/escape_operands.h"
#include "common/frontend/latin1_character_classes.h"
#include "phrasing/escape_text.h"

namespace {

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

struct aPartOfSpeechWord {
  const char *word;
  aPartOfSpeechTag tag;
};

// K_NONE stands for listed words such as "Unk" as well as for words not found, and the "prt="
// escape then leaves the word's tag as it was.
constexpr aPartOfSpeechWord partOfSpeechWords[] = {
    {"Unk", K_NONE},  {"Cont", K_NONE}, {"Interj", K_NONE}, {"Abbr", K_NONE}, {"N", K_NN},
    {"V", K_VB},      {"Adv", K_RB},    {"Adj", K_JJ},      {"Propn", K_NP},  {"Pron", K_PPS},
    {"Conj", K_CS},   {"Card", K_CD},   {"Ord", K_CD},      {"Quant", K_CD},  {"Det", K_WDT},
    {"Punct", K_PERIOD}, {"Prep", K_IN},
};

bool IsSkippedByRealWalk(const aCDSWord &Word) {
  return (Word.fate & DELETED) != 0 || (Word.type & ESCAPE) != 0 || (Word.tokflags & MUCHOWHITE) != 0;
}

// Starts at the neighbour, never at Word itself, and the link passed in sets the direction. The
// boundary test comes before the skip test, so even a deleted boundary ends the walk with null.
aCDSWord *RealWordAlong(aCDSWord *Word, aCDSWord *aCDSWord::*Link) {
  for (aCDSWord *w = Word == nullptr ? nullptr : Word->*Link; w != nullptr; w = w->*Link) {
    if ((w->type & BOUNDARY) != 0) return nullptr;
    if (!IsSkippedByRealWalk(*w)) return w;
  }
  return nullptr;
}

} // namespace

bool equalIgnoringCase(const char *A, const char *B) {
  for (; *A != '\0' && *B != '\0'; ++A, ++B)
    if (Latin1LowerCase(*A) != Latin1LowerCase(*B)) return false;
  // At least one text has ended here, so the two are equal only if both have.
  return *A == *B;
}

bool startsIgnoringCase(const char *Text, const char *Prefix) {
  for (; *Prefix != '\0'; ++Text, ++Prefix)
    if (*Text == '\0' || Latin1LowerCase(*Text) != Latin1LowerCase(*Prefix)) return false;
  return true;
}

int32_t saturatingInt32(double Value) {
  // NaN fails both limit tests below, and casting it to an integer would be undefined.
  if (std::isnan(Value)) return 0;
  if (Value >= escapeOperandLimit) return escapeOperandLimit;
  if (Value <= -escapeOperandLimit) return -escapeOperandLimit;
  return static_cast<int32_t>(Value);
}

int32_t leadingInteger(const char *Text) {
  while (IsLatin1Space(*Text)) ++Text;
  const bool negative = *Text == '-';
  if (*Text == '-' || *Text == '+') ++Text;
  int64_t value = 0;
  // Once the limit is reached, further digits are read but no longer added, so a digit string of
  // any length cannot overflow the 64-bit value.
  for (; IsDigit(*Text); ++Text)
    if (value < escapeOperandLimit) value = value * 10 + (*Text - '0');
  if (value > escapeOperandLimit) value = escapeOperandLimit;
  return static_cast<int32_t>(negative ? -value : value);
}

// Gives the reciprocal in thousandths: 1250 becomes 1000000 / 1250 = 800. Zero stays 0, values
// below 40 give 25000 and values above 100000 give 10.
int32_t tractScalingValue(const char *Text) {
  int32_t t = parseThousandths(Text);
  if (t == 0) return 0;
  if (t < 40) return 25000;
  if (t > 100000) t = 100000;
  return 1000000 / t;
}

aPartOfSpeechTag partOfSpeechFromWord(const char *Text) {
  for (const aPartOfSpeechWord &entry : partOfSpeechWords)
    if (equalIgnoringCase(Text, entry.word)) return entry.tag;
  return K_NONE;
}

aCDSWord *nextRealWord(aCDSWord *Word) { return RealWordAlong(Word, &aCDSWord::next); }
aCDSWord *previousRealWord(aCDSWord *Word) { return RealWordAlong(Word, &aCDSWord::last); }

// With 16896 pending, "+10%" adds 1689 and gives 18585, while "50%" gives 8448. Percentages use
// the plain number, the other forms a tenth of the scaled one.
void setLineValue(const char *Text, int32_t &PendingValue, uint32_t &PendingFlag, bool Permanent) {
  const std::size_t length = std::strlen(Text);
  const bool percent = length > 0 && Text[length - 1] == '%';
  const bool relative = *Text == '+' || *Text == '-';
  const double sign = *Text == '-' ? -1.0 : 1.0;
  const char *number = relative ? Text + 1 : Text;
  const double x = std::strtod(number, nullptr);
  const int64_t v = parseScaled(number);
  const double value = PendingValue;
  if (relative && percent)
    PendingValue = saturatingInt32(value + std::trunc(sign * value * x * 0.01));
  else if (relative)
    PendingValue = saturatingInt32(value + static_cast<double>(static_cast<int64_t>(sign) * v / 10));
  else if (percent)
    PendingValue = saturatingInt32(std::trunc(x * 0.01 * value));
  else
    PendingValue = static_cast<int32_t>(v / 10);
  // Bit 1 applies the value to the current minor phrase; bit 2 makes closeMinorPhrase store it as
  // the new default too.
  PendingFlag |= Permanent ? 3u : 1u;
}

aTagEscape TagEscapeKeyword(const char *Rest) {
  struct aKeyword {
    const char *text;
    aTagEscape escape;
  };
  static constexpr aKeyword keywords[] = {
      {"chr=", aTagEscape::chr}, {"com=", aTagEscape::com}, {"mrk=", aTagEscape::mrk}, {"pit=", aTagEscape::pit},
      {"pro=", aTagEscape::pro}, {"prt=", aTagEscape::prt}, {"spd=", aTagEscape::spd}, {"vce=", aTagEscape::vce},
      {"vol=", aTagEscape::vol}};
  // These two take no operand, so the closing backslash is part of the match and any extra text
  // makes the escape unknown.
  if (equalIgnoringCase(Rest, "emp\\")) return aTagEscape::emp;
  if (equalIgnoringCase(Rest, "rst\\")) return aTagEscape::rst;
  for (const aKeyword &keyword : keywords)
    if (startsIgnoringCase(Rest, keyword.text)) return keyword.escape;
  return aTagEscape::unknown;
}
