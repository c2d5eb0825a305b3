// Number readers, stack operations and endings; see number_words.h.

#include "engfe/text/number_words.h"

#include <algorithm>
#include <cstring>

namespace {

// Turns strings of digits into spoken English words by pushing pointers to constant text on a
// stack in reading order. A caller starts with reset, runs readers, and may then reshape the final
// word into an ordinal, a half or a plural. Reshaping needs takeLastWord first: it copies the top
// word into the object's one buffer and points the stack entry there, and the ending methods edit
// that buffer. RomanNumeralValue stands apart and works on letters alone.
constexpr const char* digitWords[10] = {"zero", "one", "two",   "three", "four",
                                        "five", "six", "seven", "eight", "nine"};
constexpr const char* teenWords[10] = {"ten",     "eleven",  "twelve",    "thirteen", "fourteen",
                                       "fifteen", "sixteen", "seventeen", "eighteen", "nineteen"};
constexpr const char* tensWords[10] = {nullptr, nullptr, "twenty",  "thirty", "forty",
                                       "fifty", "sixty", "seventy", "eighty", "ninety"};

// How the last word of an ordinal changes.
enum anOrdinalChange : uint8_t { appendTh, appendH, replaceY, replaceWord };
struct anOrdinalRule {
  anOrdinalChange change;
  const char* word;
};
constexpr anOrdinalRule th{appendTh, nullptr};
// By the last digit, then the column: 0 single digit or tens "0", 1 teens, 2 other tens.
constexpr anOrdinalRule ordinalRules[10][3] = {
    {th, th, {replaceY, nullptr}},
    {{replaceWord, "first"}, th, {replaceWord, "first"}},
    {{replaceWord, "second"}, {replaceWord, "twelfth"}, {replaceWord, "second"}},
    {{replaceWord, "third"}, th, {replaceWord, "third"}},
    {th, th, th},
    {{replaceWord, "fifth"}, th, {replaceWord, "fifth"}},
    {th, th, th},
    {th, th, th},
    {{appendH, nullptr}, th, {appendH, nullptr}},
    {{replaceWord, "ninth"}, th, {replaceWord, "ninth"}},
};

int Digit(char c) { return c >= '0' && c <= '9' ? c - '0' : 0; }

}  // namespace

// Indexed by the number of three-digit groups still to come, so 1 is thousand and 2 is million;
// index 0 holds "hundred" instead.
const aScaleTable AmericanScaleWords = {{{"hundred", nullptr},
                                         {"thousand", nullptr},
                                         {"million", nullptr},
                                         {"billion", nullptr},
                                         {"trillion", nullptr},
                                         {"quadrillion", nullptr},
                                         {"quintillion", nullptr},
                                         {"sextillion", nullptr},
                                         {"septillion", nullptr},
                                         {"octillion", nullptr},
                                         {"nonillion", nullptr}}};

const aScaleTable BritishScaleWords = {{{"hundred", nullptr},
                                        {"thousand", nullptr},
                                        {"million", nullptr},
                                        {"thousand", "million"},
                                        {"billion", nullptr},
                                        {"thousand", "billion"},
                                        {"trillion", nullptr},
                                        {"thousand", "trillion"},
                                        {"quadrillion", nullptr},
                                        {"thousand", "quadrillion"},
                                        {"quintillion", nullptr}}};

aNumberWordReader::aNumberWordReader(aLanguage variant)
    : scaleField(variant == BritishEnglish ? &BritishScaleWords : &AmericanScaleWords),
      britishField(variant == BritishEnglish) {}

void aNumberWordReader::reset(bool zeroAsOh, bool leadingZerosAsOh) {
  countField = 0;
  zeroAsOhField = zeroAsOh;
  leadingZerosField = leadingZerosAsOh;
  buffer[0] = '\0';
}

void aNumberWordReader::push(const char* word) {
  // A word that finds the stack full is dropped, and the caller is not told.
  if (countField < stackCapacity) stack[countField++] = word;
}

void aNumberWordReader::pop() {
  if (countField > 0) --countField;
}

void aNumberWordReader::pushDigitWord(char digit) {
  push(zeroAsOhField && digit == '0' ? "oh" : digitWords[Digit(digit)]);
}

bool aNumberWordReader::pushTwoDigits(char tens, char units) {
  if (tens == '0') {
    // "00" pushes nothing and answers false, which lets a caller take back an "and" it pushed
    // ahead of the pair. "05" gives just "five".
    if (units == '0') return false;
    push(digitWords[Digit(units)]);
  } else if (tens == '1') {
    push(teenWords[Digit(units)]);
  } else {
    push(tensWords[Digit(tens)]);
    if (units != '0') push(digitWords[Digit(units)]);
  }
  return true;
}

void aNumberWordReader::pushScaleWords(uint32_t index) {
  if (index >= scaleField->size()) return;
  const aScaleEntry& entry = (*scaleField)[index];
  push(entry.first);
  if (entry.second != nullptr) push(entry.second);
}

void aNumberWordReader::readDigits(const char* text, uint32_t n) {
  uint32_t i = 0;
  // The leading zero setting holds for one call: "007" becomes "oh oh seven", and a later run of
  // digits then follows zeroAsOhField alone.
  if (leadingZerosField) {
    for (; i < n && text[i] == '0'; ++i) push("oh");
    leadingZerosField = false;
  }
  for (; i < n; ++i) pushDigitWord(text[i]);
}

void aNumberWordReader::readHundreds(const char* text, uint32_t n) {
  // "1905" becomes "nineteen hundred five", but "2005" has 0 as its second digit and goes to the
  // cardinal reader as "two thousand five".
  if (n != 4 || text[1] == '0') {
    readCardinal(text, n);
    return;
  }
  pushTwoDigits(text[0], text[1]);
  pushScaleWords(0);
  if (britishField) push("and");
  const bool any = pushTwoDigits(text[2], text[3]);
  if (britishField && !any) pop();
}

void aNumberWordReader::readDigitPairs(const char* text, uint32_t n) {
  // Two zeros side by side anywhere rule out pairs: "1900" would end in an empty pair, and "10056"
  // goes through readHundreds to the cardinal reader.
  for (uint32_t i = 0; i + 1 < n; ++i)
    if (text[i] == '0' && text[i + 1] == '0') {
      readHundreds(text, n);
      return;
    }
  uint32_t i = 0;
  if (n % 2 != 0) pushDigitWord(text[i++]);
  for (; i + 1 < n; i += 2) {
    // pushTwoDigits leaves out a leading zero, so it is pushed here: "1905" is "nineteen oh five"
    // or "nineteen zero five" by the zero setting.
    if (text[i] == '0') pushDigitWord('0');
    pushTwoDigits(text[i], text[i + 1]);
  }
}

// Reads four characters without a length check, so the caller must supply all four. "0000" is
// "zero hundred", and "1305" is "thirteen oh five" when zeros are read as "oh".
void aNumberWordReader::readClockHundreds(const char* text) {
  if (text[0] == '0' && text[1] == '0') {
    push("zero");
  } else if (text[0] == '0') {
    pushDigitWord('0');
    pushDigitWord(text[1]);
  } else {
    pushTwoDigits(text[0], text[1]);
  }
  if (text[2] == '0' && text[3] == '0') {
    pushScaleWords(0);
    return;
  }
  if (text[2] == '0') pushDigitWord('0');
  pushTwoDigits(text[2], text[3]);
}

// Here r is the count of digits left, and r modulo 3 tells the place: 0 is a hundreds digit, 2 a
// tens and units pair, 1 a lone digit opening the number. "1234567" gives "one", at r = 6 scale 2
// "million", then "two hundred thirty four", at r = 3 scale 1 "thousand", and so on. A text of
// zeros alone pushes nothing.
void aNumberWordReader::readCardinal(const char* text, uint32_t n) {
  uint32_t r = n;
  bool group = false;
  while (r > 0) {
    const char* digit = text + (n - r);
    if (r % 3 != 2) {
      if (*digit != '0') {
        pushDigitWord(*digit);
        if (r % 3 == 0) pushScaleWords(0);
        group = true;
      }
      --r;
    } else if (britishField && r == 2 && n > 2) {
      // The British "and" goes in ahead of the last pair alone, and n > 2 keeps it out of plain
      // "42". If the pair is "00", as in "1300", it is popped and the reading ends.
      push("and");
      if (pushTwoDigits(digit[0], digit[1])) {
        group = true;
        r -= 2;
      } else {
        pop();
        r = 0;
      }
    } else {
      if (pushTwoDigits(digit[0], digit[1])) group = true;
      r -= 2;
    }
    if (r % 3 == 0) {
      // Without the group flag, "1000005" would say "thousand" after "million" for its empty
      // middle group.
      if (r > 0 && group) pushScaleWords(r / 3);
      group = false;
    }
  }
}

void aNumberWordReader::setBuffer(const char* text) {
  const std::size_t length = std::min<std::size_t>(std::strlen(text), bufferSize - 1);
  // The text may be the buffer itself, when takeLastWord runs twice on the same entry, so the copy
  // has to allow overlap.
  std::memmove(buffer.data(), text, length);
  buffer[length] = '\0';
}

void aNumberWordReader::appendToBuffer(const char* text) {
  const std::size_t used = std::strlen(buffer.data());
  const std::size_t length = std::min(std::strlen(text), bufferSize - 1 - used);
  std::memcpy(buffer.data() + used, text, length);
  buffer[used + length] = '\0';
}

bool aNumberWordReader::takeLastWord() {
  if (countField == 0) return false;
  setBuffer(stack[countField - 1]);
  // There is one buffer, so taking a second stack entry after a further push would change the
  // first one's text too.
  stack[countField - 1] = buffer.data();
  return true;
}

void aNumberWordReader::makeOrdinal(char units, char tens, uint32_t n) {
  // The column comes from the tens digit: "20" uses column 2 and turns "twenty" into "twentieth",
  // "12" uses column 1 for "twelfth", and "100" uses column 0, so "hundred" gains "th".
  const int column = n == 1 || tens == '0' ? 0 : tens == '1' ? 1 : 2;
  const anOrdinalRule& rule = ordinalRules[Digit(units)][column];
  switch (rule.change) {
    case appendTh:
      appendToBuffer("th");
      break;
    case appendH:
      appendToBuffer("h");
      break;
    case replaceY:
      if (buffer[0] != '\0') buffer[std::strlen(buffer.data()) - 1] = '\0';
      appendToBuffer("ieth");
      break;
    case replaceWord:
      setBuffer(rule.word);
      break;
  }
}

void aNumberWordReader::makeHalf() { setBuffer("half"); }

void aNumberWordReader::pluralizeNumberWord() {
  const std::size_t length = std::strlen(buffer.data());
  if (length == 0) return;
  char& last = buffer[length - 1];
  const char before = length > 1 ? buffer[length - 2] : '\0';
  switch (last) {
    case 'f':
      last = '\0';
      appendToBuffer("ves");
      break;
    case 'h':
      appendToBuffer(before == 'c' || before == 's' ? "es" : "s");
      break;
    case 's':
    case 'x':
    case 'z':
      appendToBuffer("es");
      break;
    case 'y':
      last = '\0';
      appendToBuffer("ies");
      break;
    default:
      appendToBuffer("s");
      break;
  }
}

uint32_t RomanNumeralValue(const char* text, bool lowerAllowed) {
  // The value read letter by letter (a smaller letter before a larger one
  // subtracts), then kept only when its usual writing is the text: "IIII",
  // "VX" and "IC" are no numerals.
  static constexpr struct {
    const char* text;
    uint32_t value;
  } steps[] = {{"M", 1000}, {"CM", 900}, {"D", 500}, {"CD", 400}, {"C", 100}, {"XC", 90}, {"L", 50},
               {"XL", 40},  {"X", 10},   {"IX", 9},  {"V", 5},    {"IV", 4},  {"I", 1}};
  const auto letterValue = [](char c) -> uint32_t {
    for (const auto& step : steps)
      if (step.text[1] == '\0' && step.text[0] == c) return step.value;
    return 0;
  };
  char upper[16];
  size_t length = 0;
  for (; text[length] != '\0'; ++length) {
    // The longest usual numeral, MMMDCCCLXXXVIII for 3888, has 15 letters, so a text that does not
    // fit with its end mark can be refused.
    if (length + 1 >= sizeof upper) return 0;
    char c = text[length];
    if (lowerAllowed && c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
    if (letterValue(c) == 0) return 0;
    upper[length] = c;
  }
  if (length == 0) return 0;
  upper[length] = '\0';
  uint32_t value = 0;
  for (size_t i = 0; i < length; ++i) {
    const uint32_t here = letterValue(upper[i]);
    // In "XIV" the value goes 10, 9, 14. In "IV" the unsigned value wraps below 0 for one step and
    // the larger letter brings it back to 4.
    if (i + 1 < length && here < letterValue(upper[i + 1]))
      value -= here;
    else
      value += here;
  }
  if (value == 0 || value > 3999) return 0;
  char usual[16];
  size_t written = 0;
  uint32_t left = value;
  for (const auto& step : steps)
    for (; left >= step.value; left -= step.value)
      for (const char* c = step.text; *c != '\0' && written + 1 < sizeof usual; ++c) usual[written++] = *c;
  usual[written] = '\0';
  // "IC" sums to 99, whose usual writing is "XCIX", so the texts differ and the answer is 0.
  return std::strcmp(usual, upper) == 0 ? value : 0;
}
