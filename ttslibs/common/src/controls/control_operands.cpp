// The operand readers of escape sequences and control tags: numbers, quoted
// strings, tone labels, rate words and the end of a token.
#include <cfloat>
#include <cstring>
#include <string>

#include "controls/control_parsing.h"
#include "cppbase/exception.h"
#include "cppbase/images.h"

// Scanning starts at index 1, so `"ab"` gives 4 with stop '"', while `"ab` followed by a back
// slash gives 3 with that back slash as stop. The stop character is counted only when it is the
// closing quote.
uint32_t QuotedStringLength(const char* text, char& stop) {
  if (text[0] == '\0') {  // the "C" form at the very end: nothing to open
    stop = '\0';
    return 0;
  }
  uint32_t i = 1;
  for (;; ++i) {
    const auto c = static_cast<unsigned char>(text[i]);
    if (c == '"') {
      stop = '"';
      return i + 1;
    }
    // The NUL falls under c < ' ', which keeps the loop inside the text. The unsigned cast above
    // keeps bytes over 127 from counting as control characters.
    if ((c < ' ' && c != '\t') || c == 127 || c == '\\') {
      stop = static_cast<char>(c);
      return i;
    }
  }
}

anOperand ParseQuotedStringOperand(const aControlContext& context, const char* text) {
  anOperand result;
  char stop = '\0';
  result.consumed = QuotedStringLength(text, stop);
  if (stop == '"') return result;
  const std::string begun(text, result.consumed);
  // A control character goes into its message as a hexadecimal image, since it may not be
  // printable; a back slash has a message of its own.
  if (stop == '\\')
    result.rejection = context.reject<aMalformedControl>(text, result.consumed, 26210, begun);
  else
    result.rejection = context.reject<aMalformedControl>(
        text, result.consumed, 26209,
        HexadecimalImage(static_cast<unsigned char>(stop), 2, true), begun);
  return result;
}

// White space inside quotes does not end the token: `a"b c"d e` gives 7. When a quoted string
// breaks off, i lands on its stop character, which is itself a token end, so the next pass
// returns.
uint32_t SkipControlToken(const char* text) {
  uint32_t i = 0;
  for (;;) {
    if (text[i] == '"') {
      char stop = '\0';
      i += QuotedStringLength(text + i, stop);
    } else if (IsControlTextEnd(text[i])) {
      return i;
    } else {
      ++i;
    }
  }
}

anUnsignedOperand ParseUnsignedOperand(const aControlContext& context, const char* text) {
  anUnsignedOperand result;
  uint32_t n = 0;
  while (text[n] >= '0' && text[n] <= '9') ++n;
  result.consumed = n;
  if (n == 0) {
    // The insert stays empty at the end of the text, because a string of one NUL would put that
    // NUL into the message.
    result.rejection = context.reject<aMalformedControl>(
        text, 0, 26201, text[0] == '\0' ? std::string() : std::string(1, text[0]));
    return result;
  }
  const std::string digits(text, n);
  try {
    result.value = UnsignedValue(digits);
  } catch (const anException&) {  // only an overflow is possible for digits
    // The digits still count as consumed and the value is held at the maximum, so
    // ParseControlTagForm can go on to check the closing back slash.
    result.value = 0xFFFFFFFFu;
    result.rejection = context.reject<anInvalidControl>(text, n, 26202, digits);
  }
  return result;
}

aRealOperand ParseRealOperand(const aControlContext& context, const char* text, bool strict) {
  aRealOperand result;
  uint32_t i = 0;
  bool point = false;
  bool bad = false;
  for (;; ++i) {
    const char c = text[i];
    if (c >= '0' && c <= '9') continue;
    if (c == '.' && !point) {
      point = true;
      continue;
    }
    // A second point is bad in either mode. For "1.5x", the non-strict mode accepts "1.5" and
    // leaves the "x"; strict refuses it.
    bad = c == '.' || (strict && !IsControlTextEnd(c));
    break;
  }
  // A lone point has no digits, but "5." and ".5" pass this test.
  if (bad || i == 0 || (i == 1 && point)) {
    // The rejection covers the whole token: "1.2.3" stops at i = 3 and the skip adds 2.
    result.consumed = i + SkipControlToken(text + i);
    result.rejection = context.reject<aMalformedControl>(text, result.consumed, 26206,
                                                         std::string(text, result.consumed));
    return result;
  }
  result.consumed = i;
  const std::string scanned(text, i);
  try {
    const double value = RealValue(scanned);
    if (value > FLT_MAX) {  // beyond a 32-bit real: no defined conversion
      result.value = FLT_MAX;
      result.rejection = context.reject<anInvalidControl>(text, i, 26204, scanned);
    } else {
      result.value = static_cast<float>(value);
    }
  } catch (const anException& failure) {
    const bool overflow = failure.kind() == overflowError;
    result.value = overflow ? FLT_MAX : 0.0f;
    result.rejection =
        context.reject<anInvalidControl>(text, i, overflow ? 26204 : 26205, scanned);
  }
  return result;
}

anAccentProfileOperand ParseAccentProfileOperand(const char* text) {
  // Longer labels first, so that "H*+L" is not read as "H*".
  static constexpr struct {
    const char* label;
    anAccentProfile profile;
  } labels[] = {{"L+H*", accentLPlusHStar}, {"L*+H", accentLStarPlusH}, {"H*+L", accentHStarPlusL},
                {"H*+H", accentHStarPlusH}, {"L%", accentLPercent},     {"L*", accentLStar},
                {"H%", accentHPercent},     {"H*", accentHStar},        {"L", accentL},
                {"H", accentH},             {"-", accentDash}};
  // The first match wins, and what follows the label is not checked. Without a match nothing is
  // consumed and no rejection is made.
  for (const auto& entry : labels) {
    const std::size_t length = std::strlen(entry.label);
    if (std::strncmp(text, entry.label, length) == 0)
      return {static_cast<uint32_t>(length), entry.profile};
  }
  return {0, accentNone};
}

aRealOperand ParseSpeechRateWord(const aControlContext& context, const char* text) {
  static constexpr struct {
    const char* word;
    float factor;
  } rates[] = {{"normal", 1.0f}, {"fastest", 0.1f}, {"slowest", 2.0f}, {"slow", 1.2f}, {"fast", 0.8f}};
  aRealOperand result;
  const auto n = static_cast<uint32_t>(std::strspn(text, "aeflmnorstwAEFLMNORSTW"));
  // Comparing whole lengths keeps "fast" from matching the start of "fastest".
  if (IsControlTextEnd(text[n]))
    for (const auto& rate : rates)
      if (std::strlen(rate.word) == n && std::strncmp(text, rate.word, n) == 0) {
        result.consumed = n;
        result.value = rate.factor;
        return result;
      }
  // A refused word leaves the neutral factor and is consumed to its token end: "fast," has n = 4
  // and consumes 5.
  result.value = 1.0f;
  result.consumed = n + SkipControlToken(text + n);
  result.rejection = context.reject<aMalformedControl>(text, result.consumed, 26203,
                                                       std::string(text, result.consumed));
  return result;
}
