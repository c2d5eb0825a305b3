#pragma once
// The typed values of the multilingual duration model: what a universal
// factor extracts from a phone and what a decision-tree test compares it
// with.

#include <cstdint>
#include <string>

enum anOperandType : int32_t {
  noOperand = 0,
  integerOperand = 1,
  realOperand = 2,
  characterOperand = 3,
  stringOperand = 4,
  featureSetOperand = 5
};

class anOperand {
public:
  // The value of the operand's type back to zero, the type to none; 42201
  // for an unknown type.
  void clear();
  // The integer as a real, or the real (42203 otherwise).
  double realValue() const;
  // The integer, or the real truncated toward zero (42204 otherwise).
  int32_t integerValue() const;
  // The image on the standard error stream (42206 for none or unknown).
  void print() const;

  void setInteger(int32_t Value) { type = integerOperand, integer = Value; }
  void setReal(double Value) { type = realOperand, real = Value; }
  void setCharacter(char Value) { type = characterOperand, character = Value; }
  // Keeps the text's storage: extracting a value per phone allocates nothing.
  void setString(const char *Value) { type = stringOperand, text.assign(Value), hasText = true; }
  void setFeatureSet(uint32_t RequiredHigh, uint32_t RequiredLow, uint32_t ExcludedHigh = 0, uint32_t ExcludedLow = 0) {
    type = featureSetOperand;
    requiredHigh = RequiredHigh, requiredLow = RequiredLow, excludedHigh = ExcludedHigh, excludedLow = ExcludedLow;
  }

  int32_t type = noOperand;
  union {
    int32_t integer;
    double real;
    char character;
  };
  std::string text;
  bool hasText = false;
  // Members 32 to 63 in the high words, 0 to 31 in the low words.
  uint32_t requiredHigh = 0, requiredLow = 0, excludedHigh = 0, excludedLow = 0;

  anOperand() : real(0.0) {}
};

// The type two different operand types compare as: real for integer and
// real; 42202 for any other pair.
int32_t OperandResultType(int32_t A, int32_t B);
// An extracted value against a decision-tree pattern (42205 for a type
// that cannot be compared).
bool OperandEqual(const anOperand &Value, const anOperand &Pattern);
// The value holds every required feature, no excluded one, no member above 54.
bool featureSetsEqual(const anOperand &Value, const anOperand &Pattern);
