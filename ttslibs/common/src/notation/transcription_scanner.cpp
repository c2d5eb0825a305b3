// CreateTranscription: finds the closing "\)", reads the characters between
// the two pairs once in six states, repairs what it can (a message for each
// repair), and validates the syllables of what is left.
#include <algorithm>
#include <iostream>
#include <limits>
#include <string>

#include "common/notation/transcription.h"
#include "common/phonemes/phoneme_inventory.h"
#include "cppbase/exception.h"
#include "cppbase/images.h"
#include "cppbase/message_handler.h"
#include "notation/transcription_messages.h"

namespace {

// Both limits are inclusive: the checks use >, so 30000 and 999 themselves are kept.
constexpr uint32_t largestDuration = 30000;
constexpr uint32_t largestBurst = 999;

// Reading leaves startState at a "{" for the orthography, or at another accepted character for the
// component. A "}" leads from either orthography state to componentState. A "[" after a phone
// enters firstValueState, and only a comma in a stop's duration leads on to secondValueState; both
// return to componentState when the duration ends.
enum aScanState {
  startState,
  orthographyState,
  closedOrthographyState,  // a blank ended the orthography's word
  componentState,
  firstValueState,
  secondValueState
};

// Indexed by aScanState, so the order has to match the enumeration.
const char* const stateNames[] = {"start", "orthography", "orthography closed", "transcription",
                                  "first duration value", "second duration value"};

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

// Positions in messages count from 1 at the opening back slash.
std::string Position(uint32_t index) { return UnsignedImage(index + 1); }

// Reads the text once and builds the output as it goes. A duration is appended to the component
// while it is being read, and is cut off again if it turns out unusable. The text is held by
// pointer and must outlive the scan; raw is a copy used in messages.
class aTranscriptionScan {
 public:
  // The terminator is the index of the closing back slash, so two more characters take in the
  // whole closing pair: for "\(ab\)" it is 4 and raw has 6 characters.
  aTranscriptionScan(const char* text, uint32_t terminator, const aPhonemeInventory& inventory,
                     aMessageHandler& handler)
      : raw(text, terminator + 2), text(text), end(terminator), inventory(inventory),
        handler(handler) {
    orthography.reserve(raw.size());
    component.reserve(raw.size());
  }

  // Every character between the two pairs, then the repairs at the end.
  void run(bool trace) {
    // A step may return the same index after changing state, or `end` to give up the rest. The
    // loop still ends, because an index is handed back only on a change to componentState, which
    // always moves forward.
    for (uint32_t i = 2; i < end;) i = step(i);
    if (trace)
      std::cerr << "[transcrp.CreateTranscription] After the scan: state " << stateNames[state]
                << ", orthography \"" << orthography << "\", component \"" << component << "\"\n";
    endRepairs();
  }

  const std::string raw;
  aScanState state = startState;
  std::string orthography;
  std::string component;
  // Set once a phone is kept. CreateTranscription validates the component only when this is true.
  bool hasPhone = false;

 private:
  // The default for sourceLine is evaluated where report() is called, and passing it on makes the
  // message carry that line rather than the one in here.
  void report(uint16_t number, std::string insert1, std::string insert2 = {},
              std::string insert3 = {}, std::string insert4 = {},
              uint32_t sourceLine = __builtin_LINE()) {
    handler.handleMessage(TranscriptionMessage(number, std::move(insert1), std::move(insert2),
                                               std::move(insert3), std::move(insert4), sourceLine));
  }
  // Where `c` next occurs before the closing pair, or `end`.
  uint32_t find(uint32_t from, char c) const {
    while (from < end && text[from] != c) ++from;
    return from;
  }
  // Cuts the component back to the phone, removing the "[" and all that followed it. Valid only
  // after leftBracket() has recorded the length for the current duration.
  void dropDuration() { component.resize(lengthBeforeDuration); }
  // Digits accumulate up to the largest 32-bit value and no further, so a
  // long run cannot wrap back into range.
  static void Accumulate(uint32_t& value, char digit) {
    // The product is formed in 64 bits: 429496729 followed by the digit 6 gives 4294967296, which
    // is stored as 4294967295.
    const uint64_t next = uint64_t{value} * 10 + static_cast<uint32_t>(digit - '0');
    value = static_cast<uint32_t>(std::min<uint64_t>(next, std::numeric_limits<uint32_t>::max()));
  }
  std::string phoneImage() const { return CharacterImage(phone); }

  // Each handles the character at `i` and returns where reading goes on
  // (`i` itself when the character is examined again in the new state).
  uint32_t step(uint32_t i);
  uint32_t leftBrace(uint32_t i);
  uint32_t leftBracket(uint32_t i);
  uint32_t rightBracket(uint32_t i);
  uint32_t comma(uint32_t i);
  uint32_t blank(uint32_t i);
  uint32_t other(uint32_t i);
  // A digit of the duration value being read, or the character that ends it.
  uint32_t durationValue(uint32_t i);
  // A character in the component's state: kept when it is a phone, a tone or
  // a mark; else deleted with `notKept` (or `undefined` without a definition).
  void appendSymbol(uint32_t i, uint16_t undefined, uint16_t notKept, bool characterFirst);
  void endRepairs();

  const char* const text;
  const uint32_t end;  // index of the closing back slash
  const aPhonemeInventory& inventory;
  aMessageHandler& handler;
  uint32_t leftBraceIndex = 0;
  uint32_t leftBracketIndex = 0;
  std::size_t lengthBeforeDuration = 0;
  char phone = 0;
  bool twoValues = false;
  uint32_t firstValue = 0;
  uint32_t secondValue = 0;
};

uint32_t aTranscriptionScan::step(uint32_t i) {
  // Read as unsigned, so bytes from 128 up meet the c >= 127 test whether or not char is signed.
  const auto c = static_cast<unsigned char>(text[i]);
  // Blanks are taken out first because the next test would otherwise report them as characters
  // that are not graphic.
  if (c == ' ' || c == '\t') return blank(i);
  if (c <= ' ' || c >= 127) {  // not graphic in the "C" locale
    report(29757, CharacterImage(static_cast<char>(c)), Position(i), raw);
    return i + 1;
  }
  switch (c) {
    case '\\':
      // This back slash cannot be followed by ")", since the first such pair ended the text. It is
      // deleted and the state stays as it is.
      report(29720, Position(i), raw);
      return i + 1;
    case '{': return leftBrace(i);
    case '}':
      if (state == orthographyState || state == closedOrthographyState)
        state = componentState;
      else
        report(29723, Position(i), raw);
      return i + 1;
    case '[': return leftBracket(i);
    case ']': return rightBracket(i);
    case ',': return comma(i);
    default: return other(i);
  }
}

// Opens the orthography only in startState. Elsewhere the text through the next "}" is deleted, or
// just the brace when none follows. In "{a{b}c}" the inner "{b}" goes and the orthography becomes
// "ac".
uint32_t aTranscriptionScan::leftBrace(uint32_t i) {
  if (state == startState) {
    state = orthographyState;
    leftBraceIndex = i;
    return i + 1;
  }
  const uint32_t right = find(i + 1, '}');
  if (right < end) {
    report(29722, Position(i), raw, Position(right));
    return right + 1;
  }
  report(29721, Position(i), raw);
  return i + 1;
}

// A duration is accepted only when the last character kept in the component is a phone; blanks and
// deleted characters between the two do not matter. Otherwise the bracketed text is deleted as a
// whole if it is closed.
uint32_t aTranscriptionScan::leftBracket(uint32_t i) {
  const uint32_t right = find(i + 1, ']');
  if (state == componentState && !component.empty()) {
    const char last = component.back();
    // A closed duration ends in "]", which names no phoneme.
    const aPhonemeDefinition* definition = last == ']' ? nullptr : inventory.definition(last);
    if (definition != nullptr && definition->isPhone()) {
      leftBracketIndex = i;
      lengthBeforeDuration = component.size();
      phone = last;
      // A stop takes two values, as in "[90,20]", and other phones take one, as in "[90]".
      twoValues = definition->hasFeature(isStop);
      // Clears what an earlier duration left. A phone with one value keeps secondValue at 0, so it
      // passes the second limit check in rightBracket().
      firstValue = secondValue = 0;
      component += '[';
      state = firstValueState;
      return i + 1;
    }
    if (right < end) {
      report(29725, Position(i), raw, Position(right));
      return right + 1;
    }
    report(29724, Position(i), raw);
    // With no "]" to mark where the duration ends, the rest of the text is given up.
    return end;
  }
  if (right < end) {
    report(29727, Position(i), raw, Position(right));
    return right + 1;
  }
  report(29726, Position(i), raw);
  return i + 1;
}

uint32_t aTranscriptionScan::rightBracket(uint32_t i) {
  if (state != firstValueState && state != secondValueState) {
    report(29743, Position(i), raw);
    return i + 1;
  }
  // Noted before the state is overwritten, as it tells whether a stop's comma was read.
  const bool commaRead = state == secondValueState;
  state = componentState;
  const char last = component.back();
  // The collected text is tested, not the value, because a missing number and a written 0 both
  // leave the value at 0.
  if (last == '[') {
    report(29738, Position(i), raw);
    dropDuration();
  } else if (last == ',' || (twoValues && !commaRead)) {
    // Reached by "[90,]" and, for a stop, by "[90]". Half a stop's duration is not kept.
    report(29739, Position(i), raw, phoneImage());
    dropDuration();
  } else if (firstValue > largestDuration) {
    report(twoValues ? 29741 : 29740, Position(i), raw, UnsignedImage(firstValue),
           UnsignedImage(largestDuration));
    dropDuration();
  } else if (secondValue > largestBurst) {
    report(29742, Position(i), raw, UnsignedImage(secondValue), UnsignedImage(largestBurst));
    dropDuration();
  } else {
    component += ']';
  }
  return i + 1;
}

uint32_t aTranscriptionScan::comma(uint32_t i) {
  switch (state) {
    case startState:
      state = componentState;
      // The comma is not consumed: it is read again in componentState, where the inventory decides
      // whether it is kept.
      return i;
    case orthographyState:
      orthography += ',';
      return i + 1;
    case closedOrthographyState: {
      const uint32_t right = find(i + 1, '}');
      if (right < end) {
        report(29729, Position(i), raw);
        // Goes on at the "}" itself, not after it, so that step() closes the orthography in the
        // usual way.
        return right;
      }
      report(29728, Position(i), raw, Position(leftBraceIndex));
      // Without a "}" it is unknown where the orthography ends, so it is emptied and the rest of
      // the text is not read.
      orthography.clear();
      return end;
    }
    case componentState:
      appendSymbol(i, 29731, 29730, false);
      return i + 1;
    case firstValueState: {
      // A comma before the first digit is deleted and the first value is still awaited, so "[,90]"
      // reads as "[90]".
      if (component.back() == '[') {
        report(29732, Position(i), raw);
        return i + 1;
      }
      // The first value is checked here, so in secondValueState it is known to be within its limit
      // and only the second remains to be tested.
      if (twoValues && firstValue <= largestDuration) {
        state = secondValueState;
        component += ',';
        return i + 1;
      }
      // What is left is a phone that takes one value, or a first value over its limit. If "]"
      // follows, the text up to it is skipped: "[90,20]" after a phone that is not a stop becomes
      // "[90]", while a value too large loses the whole duration.
      state = componentState;
      const uint32_t right = find(i + 1, ']');
      if (right < end && firstValue > largestDuration) {
        report(29734, Position(i), raw, UnsignedImage(firstValue), UnsignedImage(largestDuration));
        dropDuration();
        return right + 1;
      }
      if (right < end) {
        report(29735, Position(i), raw, phoneImage());
        component += ']';
        return right + 1;
      }
      report(29733, Position(leftBracketIndex), raw);
      dropDuration();
      return end;
    }
    // A second comma spoils the whole duration: "[90,20,5]" is dropped with both its values, and
    // reading goes on after the "]".
    case secondValueState: {
      state = componentState;
      const uint32_t right = find(i + 1, ']');
      dropDuration();
      if (right < end) {
        report(29737, Position(i), raw, phoneImage());
        return right + 1;
      }
      report(29736, Position(leftBracketIndex), raw);
      return end;
    }
  }
  return i + 1;
}

// The first blank in the orthography ends its word, and further blanks there are skipped. In the
// component, blanks separate nothing and vanish.
uint32_t aTranscriptionScan::blank(uint32_t i) {
  if (state == orthographyState) {
    state = closedOrthographyState;
    return i + 1;
  }
  if (state != firstValueState && state != secondValueState) return i + 1;
  const char opening = state == firstValueState ? '[' : ',';
  if (component.back() == opening) return i + 1;
  // Looks ahead to see whether digits go on after the blank. If they do, a message is issued and
  // the value continues, so "[1 2]" is read as 12.
  uint32_t next = i + 1;
  while (next < end && (text[next] == ' ' || text[next] == '\t')) ++next;
  if (next < end && IsDigit(text[next]))
    report(state == firstValueState ? 29755 : 29756, Position(i), raw);
  return i + 1;
}

uint32_t aTranscriptionScan::other(uint32_t i) {
  const char c = text[i];
  switch (state) {
    case startState:
      state = componentState;
      return i;
    case orthographyState:
      orthography += c;
      return i + 1;
    case closedOrthographyState: {
      const uint32_t right = find(i + 1, '}');
      if (right < end) {
        report(29745, CharacterImage(c), Position(i), raw);
        // As in comma(), the "}" is left for step() to close the orthography.
        return right;
      }
      report(29744, Position(leftBraceIndex), raw);
      orthography.clear();
      return end;
    }
    case componentState:
      appendSymbol(i, 29754, 29753, true);
      return i + 1;
    case firstValueState:
    case secondValueState:
      return durationValue(i);
  }
  return i + 1;
}

// Digits are kept as written, leading zeros included; the number is used only for the limit
// checks. Any other character ends the duration as if a "]" stood before it, and is then read
// again as a symbol: "[90a" after a phone with one value gives "[90]" and then "a".
uint32_t aTranscriptionScan::durationValue(uint32_t i) {
  const char c = text[i];
  const bool second = state == secondValueState;
  uint32_t& value = second ? secondValue : firstValue;
  if (IsDigit(c)) {
    Accumulate(value, c);
    component += c;
    return i + 1;
  }
  state = componentState;
  const std::string character = CharacterImage(c);
  // No digit has been read, so only the bracket goes and the phone stays without a duration.
  if (!second && component.back() == '[') {
    component.pop_back();
    report(29746, character, Position(i), raw);
  } else if (second ? component.back() == ',' : twoValues) {
    report(second ? 29750 : 29747, character, Position(i), raw);
    dropDuration();
  } else {
    report(second ? 29751 : 29748, character, Position(i), raw);
    component += ']';
    const uint32_t limit = second ? largestBurst : largestDuration;
    // Tested after the "]" was added, which does no harm because dropDuration() cuts from the "["
    // on.
    if (value > limit) {
      report(second ? 29752 : 29749, Position(leftBracketIndex), raw, UnsignedImage(value),
             UnsignedImage(limit));
      dropDuration();
    }
  }
  return i;  // read again in the component's state
}

// The caller supplies both message numbers because a comma is reported without naming the
// character; characterFirst selects the matching order of inserts.
void aTranscriptionScan::appendSymbol(uint32_t i, uint16_t undefined, uint16_t notKept,
                                      bool characterFirst) {
  const char c = text[i];
  const auto say = [&](uint16_t number) {
    if (characterFirst)
      report(number, CharacterImage(c), Position(i), raw);
    else
      report(number, Position(i), raw);
  };
  // A character from the text may be missing from the inventory, so the result is tested for null
  // before use.
  const aPhonemeDefinition* definition = inventory.findDefinition(c);
  if (definition == nullptr) return say(undefined);
  if (definition->isPhone()) {
    component += c;
    hasPhone = true;
  } else if (definition->isStressMark() || definition->isSyllableEndMark() ||
             definition->isToneSymbol()) {
    component += c;
  } else {
    say(notKept);
  }
}

// Handles a duration still open at the closing pair. One without digits loses its bracket, a
// stop's with a value missing is dropped, and the others are closed with "]" and then checked
// against the limit for the value last read.
void aTranscriptionScan::endRepairs() {
  if (state == firstValueState) {
    if (component.back() == '[') {
      report(29758, Position(leftBracketIndex), raw);
      component.pop_back();
    } else if (twoValues) {
      // Kept, a stop's duration with one value would fail the tree's reader.
      report(29761, Position(leftBracketIndex), raw);
      dropDuration();
    } else {
      report(29759, raw);
      component += ']';
      if (firstValue > largestDuration) {
        report(29760, raw, UnsignedImage(firstValue), UnsignedImage(largestDuration));
        dropDuration();
      }
    }
  } else if (state == secondValueState) {
    if (component.back() == ',') {
      report(29761, Position(leftBracketIndex), raw);
      dropDuration();
    } else {
      report(29762, raw);
      component += ']';
      if (secondValue > largestBurst) {
        report(29763, raw, UnsignedImage(secondValue), UnsignedImage(largestBurst));
        dropDuration();
      }
    }
  }
  state = componentState;
}

void Trace(const char* what, const std::string& text) {
  std::cerr << "[transcrp.CreateTranscription] " << what << " \"" << text << "\"\n";
}

}  // namespace

aTranscription::aTranscription(const aString& rawText, const aString& orthography,
                               const aString& transcription)
    : rawTextField(rawText), orthographyField(orthography), transcriptionField(transcription) {
  // The string's own index check reports a raw text too short.
  if (rawText[0] == '\\') static_cast<void>(rawText[1]);
}

// Returns the number of characters consumed, or 0 with a null transcription when none could be
// made. Wrong arguments raise an exception, while faults in the text go to the handler. The object
// is made with new and passes to the caller. bufferPosition is passed on for messages and tracing
// and does not affect what is read.
uint32_t CreateTranscription(const char* text, uint32_t count, const aPhonemeInventory& inventory,
                             aTranscription*& transcription, aMessageHandler& handler,
                             uint32_t bufferPosition, bool trace) {
  transcription = nullptr;
  if (text == nullptr)
    anException(NULLError, TranscriptionMessage(29716)).raise();
  if (count < 2 || text[0] != '\\' || text[1] != '(')
    anException(valueError, TranscriptionMessage(29717, UnsignedImage(count))).raise();
  if (trace)
    std::cerr << "[transcrp.CreateTranscription] Entered with count " << count
              << " at buffer position " << bufferPosition << "\n";
  // The shortest complete form, "\(\)", has four characters, so less than that cannot be closed.
  if (count < 4) return 0;

  uint32_t terminator = 2;
  for (;; ++terminator) {
    // Tested before the character is read, so nothing beyond `count` is touched.
    if (terminator == count) {
      handler.handleMessage(
          TranscriptionMessage(29719, UnsignedImage(count), UnsignedImage(bufferPosition)));
      return 0;
    }
    const char c = text[terminator];
    // A transcription has to close on the line where it opens.
    if (c == '\n' || c == '\r') {
      handler.handleMessage(TranscriptionMessage(29718, UnsignedImage(bufferPosition),
                                                 UnsignedImage(bufferPosition + terminator)));
      return 0;
    }
    // The length test keeps a back slash at the very end of the text from leading to a read past
    // it.
    if (c == '\\' && terminator + 1 < count && text[terminator + 1] == ')') break;
  }

  aTranscriptionScan scan(text, terminator, inventory, handler);
  if (trace) Trace("Raw text", scan.raw);
  scan.run(trace);
  if (trace) Trace("After the end repairs the component is", scan.component);
  aString component(scan.component);
  // Validation needs at least one phone. A component of marks or tones alone is reported and
  // emptied, but the object is still made and keeps the orthography.
  if (scan.hasPhone) {
    ValidateTranscription(component, inventory, handler, bufferPosition, trace);
  } else if (component.isEmpty()) {
    handler.handleMessage(TranscriptionMessage(29764, scan.raw));
  } else {
    handler.handleMessage(TranscriptionMessage(29765, scan.raw));
    component = aString();
  }
  // Counts both delimiters, so the caller can resume right after the ")": for "\(ab\)" this is 4 +
  // 2 = 6.
  const uint32_t consumed = terminator + 2;
  transcription = new aTranscription(aString(scan.raw), aString(scan.orthography), component);
  if (trace)
    std::cerr << "[transcrp.CreateTranscription] Consumed " << consumed
              << " characters; a transcription object was made\n";
  return consumed;
}
