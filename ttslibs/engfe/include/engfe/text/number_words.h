#pragma once
// Digits to the words a listener hears: the readers (digit by digit,
// hundreds, pairs of digits, cardinal), the ordinal, "half" and plural
// endings. A stack of constant words; only the last word is copied, into a
// fixed buffer, so that endings can change it. Nothing is allocated.

#include <array>
#include <cstdint>

#include "common/frontend/language.h"

// One entry of a scale table: one or two words (second null when one).
struct aScaleEntry {
  const char* first;
  const char* second;
};
// Entry 0 the hundreds word, entry i the scale of a group followed by i more.
using aScaleTable = std::array<aScaleEntry, 11>;

extern const aScaleTable AmericanScaleWords;
extern const aScaleTable BritishScaleWords;

class aNumberWordReader {
 public:
  static constexpr uint32_t stackCapacity = 100;
  static constexpr uint32_t bufferSize = 40;

  // British English puts "and" before the last two digits.
  explicit aNumberWordReader(aLanguage variant);

  // Empties the stack for a new number and sets its two zero flags.
  void reset(bool zeroAsOh, bool leadingZerosAsOh);

  // The readers; text holds n digits.
  void readDigits(const char* text, uint32_t n);
  void readHundreds(const char* text, uint32_t n);
  void readDigitPairs(const char* text, uint32_t n);
  void readCardinal(const char* text, uint32_t n);
  // Four digits of a day's clock: "0800" oh eight hundred, "1000" ten
  // hundred, "1730" seventeen thirty, "0905" oh nine oh five, "0030" zero
  // thirty.
  void readClockHundreds(const char* text);

  void pushDigitWord(char digit);
  // False when both digits are "0" and nothing was pushed.
  bool pushTwoDigits(char tens, char units);
  // Nothing for an index above 10.
  void pushScaleWords(uint32_t index);
  void push(const char* word);
  void pop();

  // Copies the last word into the buffer, which the stack then refers to;
  // false when the stack is empty.
  bool takeLastWord();
  // Endings of the buffered last word: u the last digit read, t the one
  // before it, n the number of digits read.
  void makeOrdinal(char units, char tens, uint32_t n);
  void makeHalf();
  void pluralizeNumberWord();

  uint32_t count() const { return countField; }
  const char* word(uint32_t index) const { return stack[index]; }
  const aScaleTable& scaleWords() const { return *scaleField; }

 private:
  void setBuffer(const char* text);
  void appendToBuffer(const char* text);

  const aScaleTable* scaleField;
  bool britishField;
  bool zeroAsOhField = false;
  bool leadingZerosField = false;
  uint32_t countField = 0;
  std::array<const char*, stackCapacity> stack{};
  std::array<char, bufferSize> buffer{};
};

// The value of a Roman numeral written the usual way (lower case too when
// lowerAllowed), 1 to 3999; 0 when the text is not one.
uint32_t RomanNumeralValue(const char* text, bool lowerAllowed);
