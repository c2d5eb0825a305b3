// A bracketed duration after a phone of a transcription: "[80]", or for a
// stop "[40,10]" (closure and burst). Strict: every fault is fatal.
#include <string>

#include "common/tree/tts_tree.h"
#include "cppbase/astring.h"
#include "cppbase/images.h"
#include "tree/tts_tree_raise.h"

namespace {

// Upper limit, inclusive, for a single duration and for the first of two.
constexpr uint32_t largestDuration = 30000;
constexpr uint32_t largestBurst = 999;
// Kept once a value passes the largest duration, so a long digit run cannot wrap.
constexpr uint32_t tooLarge = 0xFFFFFFFFu;

// Turns a zero-based index into the one-based position used in the messages: index 0 is reported
// as 1.
std::string Position(uint32_t index) { return UnsignedImage(index + 1u); }

// The phone the duration follows, as its one character.
std::string PhonemeBefore(const aString& transcription, uint32_t bracket) {
  // A bracket at the very start has no character before it, so the result is empty instead of
  // reading index -1.
  return bracket == 0 ? std::string() : std::string(1, transcription[bracket - 1u]);
}

// Met at the comma (27178) or at the "]" (27180); both name the "[".
[[noreturn]] void FirstValueTooLarge(uint16_t number, uint32_t bracket, const std::string& text) {
  RaiseTreeFailure(number, rangeError,
                   "[tts_tree.handleDuration] The first duration value found in position %(1) of "
                   "the transcription \"%(2)\" must be in the range 0 .. 30000.",
                   TTS_HERE, Position(bracket), text);
}

}  // namespace

// Parses from the "[" at index bracket and returns the index of the matching "]", so the caller
// can continue behind it. durationValues is how many values the phone takes: 0 refuses the
// bracket, 1 wants one number, 2 wants two. The output arguments are written just before a
// successful return, and secondValue stays untouched when one value is wanted.
uint32_t aTTSTree::handleDuration(const aString& transcription, uint32_t bracket,
                                  uint32_t durationValues, uint32_t& firstValue,
                                  uint32_t& secondValue) {
  const std::string text(transcription.text(), transcription.length());
  if (durationValues == 0)
    RaiseTreeFailure(27173, formatError,
                     "[tts_tree.handleDuration] The left square bracket in position %(1) of "
                     "\"%(2)\" is not a valid phoneme character and occurs where a duration is "
                     "not valid.",
                     TTS_HERE, Position(bracket), text);
  if (durationValues > 2)
    RaiseTreeFailure(27174, valueError,
                     "[tts_tree.handleDuration] DurationValues is %(1), but must be in the range "
                     "0 .. 2.",
                     TTS_HERE, UnsignedImage(durationValues));

  // Both markers start at the bracket and serve as state: lastSeparator equal to bracket means no
  // comma yet, and lastDigit equal to lastSeparator means no digit since the last separator.
  uint32_t value = 0, first = 0, lastSeparator = bracket, lastDigit = bracket;
  const uint32_t length = transcription.length();
  // A bracket index at or past the end starts the loop at length, so nothing is read and the
  // missing "]" failure follows.
  for (uint32_t i = bracket < length ? bracket + 1u : length; i < length; ++i) {
    const char c = transcription[i];
    if (c >= '0' && c <= '9') {
      // Before saturation the largest result is 30000 * 10 + 9 = 300009, which fits easily in 32
      // bits. Any digit after a value above 30000 yields tooLarge, and it stays there. Leading
      // zeros are accepted.
      value = value > largestDuration ? tooLarge : value * 10u + static_cast<uint32_t>(c - '0');
      lastDigit = i;
    } else if (c == ',') {
      if (durationValues == 1)
        RaiseTreeFailure(27175, formatError,
                         "[tts_tree.handleDuration] A comma was found in position %(1) of the "
                         "transcription \"%(2)\"; the phoneme %(3) is neither a stop nor an "
                         "affricate and therefore does not allow the specification of a closure "
                         "and a burst duration.",
                         TTS_HERE, Position(i), text, PhonemeBefore(transcription, bracket));
      if (lastSeparator != bracket)
        RaiseTreeFailure(27176, formatError,
                         "[tts_tree.handleDuration] A comma was found in position %(1) of the "
                         "transcription \"%(2)\"; a duration can have at most one comma.",
                         TTS_HERE, Position(i), text);
      // Catches "[,10]", where lastDigit and lastSeparator both still stand at the bracket.
      if (lastDigit == lastSeparator)
        RaiseTreeFailure(27177, formatError,
                         "[tts_tree.handleDuration] A comma was found in position %(1) of the "
                         "transcription \"%(2)\"; at least one digit must precede the comma.",
                         TTS_HERE, Position(i), text);
      // The first value must be checked before it is set aside, because value is reused for the
      // second number.
      if (value > largestDuration) FirstValueTooLarge(27178, bracket, text);
      first = value;
      value = 0;
      lastSeparator = i;
    } else if (c == ']') {
      // "[4,]" has digits, but none after its comma.
      if (lastDigit <= lastSeparator)
        RaiseTreeFailure(27179, formatError,
                         "[tts_tree.handleDuration] A digit is missing in position %(1) of the "
                         "transcription \"%(2)\".",
                         TTS_HERE, Position(i), text);
      // A comma was already refused for such a phone, so value holds the whole number here.
      if (durationValues == 1) {
        if (value > largestDuration) FirstValueTooLarge(27180, bracket, text);
        firstValue = value;
        return i;
      }
      // Two values are wanted but no comma was seen, as in "[80]" after a stop.
      if (lastSeparator == bracket)
        RaiseTreeFailure(27181, formatError,
                         "[tts_tree.handleDuration] The duration beginning in position %(1) of "
                         "the transcription \"%(2)\" follows the phoneme %(3), which is defined "
                         "as a stop or an affricate and therefore requires two comma-separated "
                         "integers to specify both a closure and a burst duration.",
                         TTS_HERE, Position(bracket), text, PhonemeBefore(transcription, bracket));
      // For "[40,10]" with the bracket at index 0, the comma at index 3 stores 40 and the "]" at
      // index 6 finds 10, so the call returns 6. A faulty second value is reported at the position
      // just behind the comma, here 5.
      if (value > largestBurst)
        RaiseTreeFailure(27182, rangeError,
                         "[tts_tree.handleDuration] The second duration value found in position "
                         "%(1) of the transcription \"%(2)\" must be in the range 0 .. 999.",
                         TTS_HERE, Position(lastSeparator + 1u), text);
      firstValue = first;
      secondValue = value;
      return i;
    } else {
      // Spaces, signs and decimal points end up here too; nothing but digits, one comma and the
      // closing bracket is accepted.
      RaiseTreeFailure(27183, formatError,
                       "[tts_tree.handleDuration] The character %(1) in position %(2) of the "
                       "transcription \"%(3)\" is not allowed in a duration.",
                       TTS_HERE, std::string(1, c), Position(i), text);
    }
  }
  // Both successful returns lie inside the loop, so running off the end means the bracket was not
  // closed.
  RaiseTreeFailure(27184, formatError,
                   "[tts_tree.handleDuration] No right square bracket matching the left square "
                   "bracket in position %(1) of \"%(2)\" was found.",
                   TTS_HERE, Position(bracket), text);
}
