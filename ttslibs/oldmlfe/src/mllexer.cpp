// The lexer: one character at a time from the front end's buffer, one token
// at a time to the analysis.

#include "oldmlfe/mllexer.h"

#include <cctype>
#include <cstring>
#include <utility>

#include "cppbase/exception.h"
#include "cppbase/images.h"
#include "oldmlfe/multilingual_front_end.h"

namespace {

// Splits the input into words, escapes, control tags, transcriptions and paragraph breaks with a
// state machine that reads one character at a time. nextToken drives it: getWord builds a token
// from getCharacter, which serves pushed-back characters before fresh ones. After a word,
// nextToken reads one token ahead to judge whether a sentence ends there, and keeps that token in
// the second of two buffers for the next call. Where a sentence ends and enough input has been
// used, it slips in a paragraph break of its own.
enum aLexerState { beforeToken, afterBackslash, inWord, inEscape, inTranscription, inControlTag, lineEnd };

}  // namespace

mllexer::mllexer(aMultiLingualFrontEnd& frontEnd) : frontEndField(frontEnd) {}

void mllexer::reset() {
  buffers[0][0] = buffers[1][0] = '\0';
  currentIndex = 0;
  pendingKind = noPendingKind;
  sentenceEndDue = false;
  endOfInputField = false;
}

mllexer::aCharacterResult mllexer::getCharacter(unsigned char& character) {
  // Pushed-back characters form a stack, so a caller returning several must push the last one
  // first.
  if (!pushBack.empty()) {
    character = static_cast<unsigned char>(pushBack.back());
    pushBack.pop_back();
    return character == '\n' ? newline : ordinaryCharacter;
  }
  if (endOfInputField) return endOfText;
  const auto take = [&](char& read) {
    // No buffer at all (nothing was ever given) reads as the end.
    const uint32_t delivered =
        frontEndField.bufferRemainingField == 0 ? 0 : frontEndField.getBuffer(&read, 1);
    if (delivered == 0) frontEndField.endOfInputField = true;
    // Only fresh bytes move the position, so a character that is pushed back and read again counts
    // once.
    frontEndField.bufferPositionField += delivered;
    if (delivered == 0) endOfInputField = true;
    return delivered != 0;
  };
  char read;
  if (!take(read)) return endOfText;
  character = static_cast<unsigned char>(read);
  if (read == '\n') return newline;
  if (read != '\r') return ordinaryCharacter;
  // CR LF is one newline, CR CR two.
  character = '\n';
  char next;
  // After a CR, an LF is swallowed, a second CR is put back as a newline, and another character is
  // put back unchanged.
  if (take(next) && next != '\n') pushBackCharacter(next == '\r' ? '\n' : static_cast<unsigned char>(next));
  return newline;
}

// Looks at three characters only and ignores case, so the text needs no terminator after them; a
// shorter string is refused at its end.
bool mllexer::isControlTagName(const char* text) {
  static const char* const names[] = {"chr", "com", "ctx", "emp", "eng", "mrk", "pau", "pit",
                                      "prn", "pro", "prt", "rst", "spd", "vce", "vol"};
  char lowered[4] = {};
  for (int index = 0; index < 3; ++index) {
    if (text[index] == '\0') return false;
    lowered[index] = static_cast<char>(std::tolower(static_cast<unsigned char>(text[index])));
  }
  for (const char* name : names)
    if (std::memcmp(name, lowered, 3) == 0) return true;
  return false;
}

bool mllexer::isSentenceEnd(const char* word, const char*) const {
  if (frontEndField.twoByteCharacters || word == nullptr || word[0] == '\0') return false;
  const std::size_t length = std::strlen(word);
  const char last = word[length - 1];
  if (last == '!' || last == ':' || last == '?') return true;
  if (last != '.') return false;
  // A period after nothing but digits, as in "3.", does not end a sentence, nor does a period
  // alone, since digits then stays true. For "end." the abbreviation check decides.
  bool digits = true;
  for (std::size_t index = 0; index + 1 < length; ++index)
    digits = digits && std::isdigit(static_cast<unsigned char>(word[index])) != 0;
  return !digits && !frontEndField.isAbbreviation(word);
}

// Fills buffer with at most longestToken bytes plus a terminator. Whitespace that ends a word is
// consumed, while a newline that ends one is pushed back so that it counts towards a paragraph
// break in the next call.
aRegionTextType mllexer::getWord(char* buffer, bool& endOfInput) {
  const bool twoByte = frontEndField.twoByteCharacters;
  const mlpunct& punctuation = frontEndField.punctuation;
  uint32_t length = 0, newlines = 0, blanks = 0, breakPosition = 0;
  aLexerState state = beforeToken;
  // An unfinished token at a newline or the end of the input is a word.
  const auto unfinished = [&] {
    // A control tag or transcription cut off before its closing mark is handed on as ordinary
    // text. An escape survives if it has at least three characters.
    if (state == afterBackslash || state == inTranscription || state == inControlTag ||
        (state == inEscape && length < 3))
      state = inWord;
  };
  for (bool ended = false; !ended;) {
    if (length >= longestToken) {
      // An overlong two-byte token is cut after its last punctuation mark and the rest is
      // returned. With length 10 and a break at 7, bytes 9, 8 and 7 are pushed in that order, so 7
      // is read next.
      if (twoByte && breakPosition > 0 && breakPosition < length) {
        for (uint32_t at = length; at > breakPosition; --at) pushBackCharacter(static_cast<unsigned char>(buffer[at - 1]));
        length = breakPosition;
      }
      break;
    }
    unsigned char character;
    aCharacterResult result = getCharacter(character);
    if (result == endOfText) {
      endOfInput = true;
      unfinished();
      break;
    }
    unsigned char lead = 0;
    if (twoByte && result == ordinaryCharacter && (character & 0x80) != 0) {
      unsigned char second;
      const aCharacterResult rest = getCharacter(second);
      // A lead byte counts as one only when an ordinary byte follows; otherwise lead stays 0 and
      // the byte is treated as a single character.
      if (rest == ordinaryCharacter) {
        lead = character;
        character = second;
      } else if (rest == newline) {
        pushBackCharacter('\n');
      } else {
        endOfInput = true;
      }
    }
    if (result == newline) {
      if (state == beforeToken) {
        if (frontEndField.lineMode) {
          state = lineEnd;
          break;
        }
        ++newlines;
        // Only blanks after the latest newline count, so trailing blanks on a line do not make a
        // paragraph.
        blanks = 0;
        continue;
      }
      pushBackCharacter('\n');
      unfinished();
      break;
    }
    const bool whitespace = lead == 0 ? (character == ' ' || character == '\t' ||
                                         punctuation.isListed(character, 0, mlpunct::whitespaceTable))
                                      : punctuation.isListed(character, lead, mlpunct::whitespaceTable);
    const bool backslash = lead == 0 && character == '\\';
    const auto store = [&] {
      if (lead != 0) {
        // A pair is never split over two tokens. The second byte is pushed first so that the lead
        // byte is read first. A single byte needs no such test, as the loop has already made sure
        // of room for one.
        if (length + 2 > longestToken) {
          pushBackCharacter(character);
          pushBackCharacter(lead);
          ended = true;
          return false;
        }
        buffer[length++] = static_cast<char>(lead);
      }
      buffer[length++] = static_cast<char>(character);
      return true;
    };
    switch (state) {
      case beforeToken:
        if (whitespace) {
          // Two newlines, or one followed by a blank, make a paragraph. In "one\n\ntwo" the "t"
          // triggers it and is pushed back to begin the next token.
          ++blanks;
        } else if (newlines >= 2 || (newlines == 1 && blanks > 0)) {
          pushBackCharacter(character);
          if (lead != 0) pushBackCharacter(lead);
          buffer[0] = '\0';
          return TEXT_NEWPARAGRAPH;
        } else {
          store();
          state = backslash ? afterBackslash : inWord;
        }
        break;
      case afterBackslash:
        if (whitespace) {
          state = inWord;
          ended = true;
        } else if (store()) {
          state = lead == 0 && character == '!'   ? inEscape
                  : lead == 0 && character == '(' ? inTranscription
                  : backslash                     ? inWord
                                                  : inControlTag;
        }
        break;
      case inWord:
        if (whitespace)
          ended = true;
        else if (store() && twoByte && punctuation.isListed(character, lead, mlpunct::endOfSentenceTable))
          ended = true;
        break;
      case inEscape:
        if (whitespace)
          ended = true;
        else
          store();
        break;
      case inTranscription:
        // Whitespace belongs to a transcription, which runs until a backslash and a closing
        // parenthesis.
        if (store() && length >= 2 && buffer[length - 2] == '\\' && buffer[length - 1] == ')') ended = true;
        break;
      case inControlTag:
        if (length < 4) {
          if (whitespace || backslash) {
            // The name is checked once, when the backslash and three letters are in. "\pau=300\"
            // passes at "\pau" and ends at its closing backslash, blanks in between being kept.
            state = inWord;
          } else if (store() && length == 4 && !isControlTagName(buffer + 1)) {
            state = inWord;
          }
        } else if (store() && backslash) {
          ended = true;
        }
        break;
      default:
        anException(controlFlowError, aMessage(43601, fatalErrorSeverity, "[mllexer.getWord]  Unknown state %(1).",
                                               TTS_HERE, UnsignedImage(state)))
            .raise();
    }
    if (twoByte && length > 0 && punctuation.isListed(character, lead, mlpunct::punctuationTable))
      breakPosition = length;
  }
  buffer[length] = '\0';
  switch (state) {
    case beforeToken: return TEXT_EOF;
    case lineEnd: return TEXT_NEWPARAGRAPH;
    case afterBackslash:
    case inWord: return TEXT_ORDINARY;
    case inEscape:
    case inControlTag: return TEXT_ESCAPE;
    case inTranscription: return TEXT_PRONUNC;
  }
  anException(controlFlowError, aMessage(43601, fatalErrorSeverity, "[mllexer.getWord]  Unknown state %(1).",
                                         TTS_HERE, UnsignedImage(state)))
      .raise();
}

aRegionTextType mllexer::nextToken() {
  // The end of the input may be reached while reading ahead, so a waiting token is still delivered
  // first.
  if (endOfInputField && pendingKind == noPendingKind && pushBack.empty()) return TEXT_EOF;
  if (sentenceEndDue) {
    sentenceEndDue = false;
    // The same threshold as in Gentex, so the break returned here ends the stretch there. The
    // token read ahead stays pending for the next call.
    if (frontEndField.bufferPositionField - frontEndField.executionStartPositionField >= frontEndField.breakMinField)
      return TEXT_NEWPARAGRAPH;
  }
  // Switching buffers makes the token read ahead the current one, without copying it.
  currentIndex ^= 1;
  buffers[currentIndex ^ 1][0] = '\0';
  bool endOfInput = false;
  const aRegionTextType kind =
      pendingKind == noPendingKind ? getWord(buffers[currentIndex], endOfInput) : static_cast<aRegionTextType>(pendingKind);
  pendingKind = noPendingKind;
  if (!endOfInputField && kind == TEXT_ORDINARY) {
    const aRegionTextType next = getWord(buffers[currentIndex ^ 1], endOfInput);
    // A sentence end is considered only between two words; a tag or a paragraph break after the
    // word leaves it unset.
    if (next == TEXT_ORDINARY) sentenceEndDue = isSentenceEnd(buffers[currentIndex], buffers[currentIndex ^ 1]);
    if (next != TEXT_EOF) pendingKind = next;
  }
  return kind;
}
