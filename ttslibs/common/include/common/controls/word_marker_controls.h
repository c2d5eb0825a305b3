// Speech controls that mark the word after them instead of changing the
// voice: a part of speech, a book mark, an emphasis accent, a comment. The
// book mark and the comment that find no word stay on the last minor phrase.
#pragma once

#include <cstddef>
#include <cstdint>
#include <ostream>
#include <string>

#include "common/controls/speech_control.h"
#include "common/tree/word.h"

class aPartOfSpeechControl : public aSpeechControl {
 public:
  aPartOfSpeechControl(const char* text, std::size_t length, aPartOfSpeech partOfSpeech);
  void print(std::ostream& stream, const std::string& indentation, bool framed) const override;
  void record(aWord& word) override;
  aPartOfSpeech partOfSpeechField;
};

class aBookMarkControl : public aSpeechControl {
 public:
  aBookMarkControl(const char* text, std::size_t length, uint32_t bookMark);
  void diagnose(aMinorPhrase& lastMinorPhrase) override;
  void print(std::ostream& stream, const std::string& indentation, bool framed) const override;
  void record(aWord& word) override;
  uint32_t bookMarkField;
};

class anEmphasizeWordControl : public aSpeechControl {
 public:
  // The largest finite float stands for no prominence (0xFFFF).
  anEmphasizeWordControl(const char* text, std::size_t length, float prominence);
  void print(std::ostream& stream, const std::string& indentation, bool framed) const override;
  void record(aWord& word) override;
  uint16_t prominenceField;
};

class aCommentControl : public aSpeechControl {
 public:
  aCommentControl(const char* text, std::size_t length);
  void diagnose(aMinorPhrase& lastMinorPhrase) override;
  void print(std::ostream& stream, const std::string& indentation, bool framed) const override;
};
