#pragma once
// The pronouncer in the middle of a word: a candidate text, the current part
// and found lines filed by hand, as the search would leave them.

#include <cstring>
#include <string>

#include "morphology/pronouncer_fixture.h"

class aPathFixture : public aPronouncerFixture {
 protected:
  void SetUp() override { pronouncer.resetLineBuffers(); }

  aPronunciationCandidate& candidate() { return *pronouncer.pronunciationPointer; }
  std::string text() { return std::string(candidate().text, static_cast<size_t>(candidate().length)); }

  // The candidate's text, its parts and where the current part begins in
  // the word and in the text.
  void setPart(const std::string& textValue, int parts, int partLetterStart, int partTextStart) {
    aPronunciationCandidate& P = candidate();
    std::memset(P.text, 0, sizeof P.text);
    std::memcpy(P.text, textValue.data(), textValue.size());
    P.length = static_cast<int>(textValue.size());
    P.parts = parts;
    pronouncer.word.partLetterStart = partLetterStart;
    pronouncer.attempt.partTextStart = partTextStart;
    pronouncer.attempt.position = partLetterStart;
  }

  // Files a line into a found-line slot; the fixture owns its text.
  void fileLine(int slot, const std::string& line, int length) {
    lines[slot] = line;
    aFoundLine& f = pronouncer.found[static_cast<size_t>(slot)];
    f = aFoundLine();
    f.line = lines[slot].c_str();
    f.length = length;
  }

  void setRootTags(const char* tags) {
    std::memset(pronouncer.attempt.rootTags, 0, sizeof pronouncer.attempt.rootTags);
    std::memcpy(pronouncer.attempt.rootTags, tags, strnlen(tags, pronouncer::tagSize - 1));
    pronouncer.word.rootTags = pronouncer.attempt.rootTags;
  }

  std::string lines[pronouncer::foundLineCount];
};
