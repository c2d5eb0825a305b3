/*
 * Implements a value tagged with its type and the comparison of an extracted value with a tree
 * pattern. OperandEqual settles on one type, through OperandResultType when the two differ, and
 * hands feature sets to featureSetsEqual. Readers and reset go by the tag, so tag and value must
 * be set together. A type that a function cannot handle ends in RaiseOperandError, which does not
 * return.
 */
#include "mldurcom/operand.h"

#include <cstdio>
#include <string>

#include "cppbase/exception.h"

namespace {

// A negative Type2 means there is no second type, and its message argument stays empty.
[[noreturn]] void RaiseOperandError(uint16_t Number, const char *Text, int32_t Type1, int32_t Type2 = -1) {
  anException(fatalError, aMessage(Number, fatalErrorSeverity, Text, TTS_HERE,
                                   std::to_string(static_cast<uint32_t>(Type1)),
                                   Type2 < 0 ? std::string() : std::to_string(static_cast<uint32_t>(Type2))))
      .raise();
}

// A missing text counts as the empty text.
const std::string &TextOf(const anOperand &Operand) {
  static const std::string empty;
  return Operand.hasText ? Operand.text : empty;
}

} // namespace

void anOperand::clear() {
  switch (type) {
  case noOperand:
  case integerOperand: integer = 0; break;
  case realOperand: real = 0.0; break;
  case characterOperand: character = 0; break;
  case stringOperand: text.clear(); break;
  case featureSetOperand: requiredHigh = requiredLow = excludedHigh = excludedLow = 0; break;
  default: RaiseOperandError(42201, "INTERNAL Error: unknown operand type '%(1)'.", type);
  }
  // Reached for known types only: an unknown number raises above and stays in the operand.
  type = noOperand;
}

double anOperand::realValue() const {
  if (type == integerOperand) return integer;
  if (type == realOperand) return real;
  RaiseOperandError(42203, "INTERNAL Error: operand type '%(1)' != '_REAL_'", type);
}

int32_t anOperand::integerValue() const {
  if (type == integerOperand) return integer;
  if (type == realOperand) return static_cast<int32_t>(real);
  RaiseOperandError(42204, "INTERNAL Error: operand type '%(1)' != '_INTEGER_'", type);
}

void anOperand::print() const {
  switch (type) {
  case integerOperand: std::fprintf(stderr, "%d", integer); break;
  case realOperand: std::fprintf(stderr, "%f", real); break;
  case characterOperand: std::fprintf(stderr, "%c", character); break;
  case stringOperand: std::fprintf(stderr, "%s", TextOf(*this).c_str()); break;
  case featureSetOperand:
    // The words print as signed 32-bit numbers.
    std::fprintf(stderr, "%ld|%ld ~%ld|~%ld", static_cast<long>(static_cast<int32_t>(requiredHigh)),
                 static_cast<long>(static_cast<int32_t>(requiredLow)),
                 static_cast<long>(static_cast<int32_t>(excludedHigh)),
                 static_cast<long>(static_cast<int32_t>(excludedLow)));
    break;
  default: RaiseOperandError(42206, "INTERNAL Error: unknown operand type '%(1)'.", type);
  }
}

int32_t OperandResultType(int32_t A, int32_t B) {
  // Equal types raise here as well; OperandEqual asks only when the two differ.
  if ((A == integerOperand && B == realOperand) || (A == realOperand && B == integerOperand)) return realOperand;
  RaiseOperandError(42202, "INTERNAL Error: operand type '%(1)' != '%(2)'", A, B);
}

bool featureSetsEqual(const anOperand &Value, const anOperand &Pattern) {
  // Required bits must all be in the value, and masking out the excluded ones must leave it
  // unchanged. With low words value 6, required 2 and excluded 4, the required test holds, but 6 &
  // ~4 is 2, not 6, so the result is false. The mask 0x7FFFFF keeps bits 0 to 22 of the high word,
  // members 32 to 54.
  return (Value.requiredHigh & Pattern.requiredHigh) == Pattern.requiredHigh &&
         (Value.requiredLow & Pattern.requiredLow) == Pattern.requiredLow &&
         (Value.requiredHigh & ~Pattern.excludedHigh & 0x7FFFFFu) == Value.requiredHigh &&
         (Value.requiredLow & ~Pattern.excludedLow) == Value.requiredLow;
}

bool OperandEqual(const anOperand &Value, const anOperand &Pattern) {
  const int32_t type = Value.type == Pattern.type ? Value.type : OperandResultType(Value.type, Pattern.type);
  switch (type) {
  case integerOperand: return Value.integer == Pattern.integer;
  // Goes through realValue because one side may be an integer: integer 2 equals real 2.0.
  case realOperand: return Value.realValue() == Pattern.realValue();
  case characterOperand: return Value.character == Pattern.character;
  case stringOperand: return TextOf(Value) == TextOf(Pattern);
  case featureSetOperand: return featureSetsEqual(Value, Pattern);
  // Two operands without a value land here too, since their equal types skip OperandResultType.
  default: RaiseOperandError(42205, "INTERNAL Error: operand type '%(1)' disallowed in 'OperandEqual'", type);
  }
}
