#pragma once
// The Latin-1 lexer of the FSM-based front end: cuts the buffered text into
// chunks at sentence ends and breaks and turns each chunk into an input
// acceptor, one arc per character, "##" between words, each arc annotated
// with the buffer position of its character. A chunk is also cut where a
// text runs on without a sentence end: the cascade's cost grows faster
// than the chunk, so a bounded chunk keeps the cost of a text linear and
// each step short.

#include <array>
#include <cstdint>

#include "cppbase/astring.h"
#include "ovfsl/arcs.h"
#include "ovfsl/symbol_map.h"

class aStandardFSM;
class anFSLBasedMLFrontEnd;

class aFSLMLFELatin1Lexer {
 public:
  // A chunk ends at the first word boundary past this many characters.
  static constexpr uint32_t maximumChunkCharacters = 600;
  // A word is cut after this many characters when at least
  // wordCutMargin more of it follow, so that a long run of digits, read
  // digit by digit, is never cut into a number short enough to be read as
  // one (the longest has 15 characters: "999.999.999.999").
  static constexpr uint32_t maximumWordCharacters = 200;
  static constexpr uint32_t wordCutMargin = 16;
  // Characters ignored in one chunk that are each reported; the rest are
  // counted in one message (49210), so that a text of them cannot flood
  // the message list.
  static constexpr uint32_t maximumIgnoredReports = 20;

  aFSLMLFELatin1Lexer(anFSLBasedMLFrontEnd& FrontEnd, const anFSMSymbolMap& LabelMap);

  // Builds the acceptor of the next chunk; no states when nothing was built.
  void getInputText(aStandardFSM& Acceptor);
  // The last chunk in printable form, and its buffer position.
  aString chunkText(uint32_t& Position) const;
  void reset();

  // Skips white space and control characters; true when the skipped stretch
  // is a break (two line ends, or one followed by blanks or in line mode).
  bool advanceToNextGraphic();

  // The number of characters an escape at the read pointer takes; 0 when
  // the backslash is an ordinary character. Speech controls and in-text
  // transcriptions join here when they are available.
  uint32_t scanEscape();

 private:
  // How many characters the reading takes as an escape (or a break
  // "\!br") at Text, found without queueing or reporting anything.
  uint32_t escapeLength(const char* Text, uint32_t Unread) const;
  // How many characters the escapes at Text and the blanks after each take.
  uint32_t escapesLength(const char* Text, uint32_t Unread) const;
  void appendArc(aStandardFSM& Acceptor, uint16_t Label, int32_t Annotation);
  // A sentence-final mark: its arc, and whether the chunk ends after it.
  bool endMark(aStandardFSM& Acceptor, uint16_t Label, bool AbbreviationTest, bool& Pending,
               const char*& TokenStart, uint32_t ChunkBegin);
  void warnUnlabelled(char Character);
  // Whether the next ignored character is reported on its own.
  bool reportsIgnored();
  // 49210 for the ignored characters not reported on their own.
  void reportUnreported();
  // Whether the word at the read pointer goes on for wordCutMargin more
  // characters.
  bool wordGoesOn() const;

  anFSLBasedMLFrontEnd& frontEndField;
  std::array<uint16_t, 256> labelsField;
  uint16_t periodLabelField, exclamationLabelField, questionLabelField, backslashLabelField;
  anArcsWorkSpace arcField;
  uint32_t lastStateField = 0;
  const char* chunkStartField = nullptr;
  uint32_t chunkLengthField = 0;
  uint32_t chunkPositionField = 0xFFFFFFFFu;
  uint32_t ignoredReportsField = 0;
  uint32_t ignoredUnreportedField = 0;
};
