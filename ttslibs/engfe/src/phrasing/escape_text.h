// Text helpers of the escape passes and the accenter: Latin-1 case-blind
// comparison, saturating numbers, and the two forms of escape word.
#pragma once

#include <cstdint>
#include <string>

#include "engfe/tagging/sentence_store.h"

// Equal (or Prefix begins Text), comparing Latin-1 letters without case.
bool equalIgnoringCase(const char *A, const char *B);
bool startsIgnoringCase(const char *Text, const char *Prefix);

// A real number truncated toward zero and held within +-2 000 000 000.
int32_t saturatingInt32(double Value);
// The text's leading integer as the standard conversion reads it (0 when it
// has no digits), held within +-2 000 000 000.
int32_t leadingInteger(const char *Text);

// The form of an escape word's orthography.
enum class anEscapeForm { tag, engine, other };

// "\...\" is a tag escape (even "\!...\"), "\!x..." an engine escape.
inline anEscapeForm EscapeForm(const char *Orthography, std::size_t Length) {
  if (Length >= 2 && Orthography[0] == '\\' && Orthography[Length - 1] == '\\') return anEscapeForm::tag;
  if (Length >= 3 && Orthography[0] == '\\' && Orthography[1] == '!') return anEscapeForm::engine;
  return anEscapeForm::other;
}

// The tag escape keywords, matched after the first backslash.
enum class aTagEscape { chr, com, emp, mrk, pit, pro, prt, rst, spd, vce, vol, unknown };

// The keyword of a tag escape's text after its first backslash: a keyword
// ending in "=" by its four characters, "emp\" and "rst\" by the whole rest.
aTagEscape TagEscapeKeyword(const char *Rest);

// The operand after a four-character keyword without its closing backslash.
inline std::string TagOperand(const char *Rest) {
  std::string operand(Rest + 4);
  if (!operand.empty() && operand.back() == '\\') operand.pop_back();
  return operand;
}

// Runs Item(text) for each comma-separated item of a "chr=" or "vce="
// operand, the text running to the end of the orthography.
template <typename anItem> void ForEachEscapeItem(const char *Operand, anItem &&Item) {
  for (const char *p = Operand; p != nullptr && *p != '\0';) {
    Item(p);
    while (*p != '\0' && *p != ',') ++p;
    if (*p == ',') ++p;
  }
}
