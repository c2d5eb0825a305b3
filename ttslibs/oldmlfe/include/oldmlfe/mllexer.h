#pragma once
// The lexer of the older multilingual front end: cuts the buffered text into
// words, escapes, control tags, transcriptions and paragraph breaks.

#include <cstdint>
#include <string>

class aMultiLingualFrontEnd;

enum aRegionTextType : uint32_t {
  TEXT_EOF = 0,
  TEXT_DONE = 1,
  TEXT_ORDINARY = 2,
  TEXT_ESCAPE = 3,
  TEXT_PRONUNC = 4,
  TEXT_NEWPARAGRAPH = 5
};

class mllexer {
 public:
  static constexpr uint32_t bufferSize = 512;
  static constexpr uint32_t longestToken = 510;
  enum aCharacterResult { ordinaryCharacter = 0, endOfText = 1, newline = 2 };

  explicit mllexer(aMultiLingualFrontEnd& frontEnd);

  aRegionTextType nextToken();
  aRegionTextType getWord(char* buffer, bool& endOfInput);
  aCharacterResult getCharacter(unsigned char& character);
  bool isSentenceEnd(const char* word, const char* following) const;
  static bool isControlTagName(const char* text);
  bool hasLookAheadText() const { return pendingKind != noPendingKind; }
  void reset();
  // New text: only the end-of-input flag clears; the look-ahead stays.
  void resumeInput() { endOfInputField = false; }
  // "ECC_ClearTextBuffer" empties the push-back queue as well.
  void clearPushBack() { pushBack.clear(); }

  const char* current() const { return buffers[currentIndex]; }

 private:
  static constexpr uint32_t noPendingKind = 6;
  void pushBackCharacter(unsigned char character) { pushBack.push_back(static_cast<char>(character)); }

  aMultiLingualFrontEnd& frontEndField;
  char buffers[2][bufferSize] = {};
  int currentIndex = 0;
  uint32_t pendingKind = noPendingKind;
  bool sentenceEndDue = false;
  bool endOfInputField = false;
  // Last pushed is read first.
  std::string pushBack;
};
