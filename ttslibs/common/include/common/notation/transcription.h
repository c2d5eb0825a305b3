// In-text phonetic transcriptions: "\(" an optional {orthography}, phones,
// tones and marks with optional [durations], "\)" on the same line. A front
// end hands the text from the back slash to CreateTranscription and gives
// the cleaned component to the word it builds.
#pragma once

#include <cstdint>

#include "cppbase/astring.h"

class aMessageHandler;
class aPhonemeInventory;

class aTranscription {
 public:
  // The raw text must not be empty, and holds two characters at least when
  // it begins with a back slash (indexError otherwise).
  aTranscription(const aString& rawText, const aString& orthography, const aString& transcription);

  // From the opening back slash through the closing parenthesis.
  const aString& rawText() const { return rawTextField; }
  // Without its braces; empty when there is none.
  const aString& orthography() const { return orthographyField; }
  // Cleaned and validated; may be empty, and the caller then ignores it.
  const aString& transcription() const { return transcriptionField; }

 private:
  aString rawTextField;
  aString orthographyField;
  aString transcriptionField;
};

// `text` begins with "\(" and `count` characters are available from it;
// `bufferPosition` is only reported. Returns the characters consumed and a
// new transcription, or 0 and null when no transcription starts here (the
// back slash is then ordinary text). Every repair is a message to `handler`.
// Throws 29716 for a null text, 29717 when the text does not begin with
// "\(", and the inventory's 28401 for a symbol it lacks.
uint32_t CreateTranscription(const char* text, uint32_t count, const aPhonemeInventory& inventory,
                             aTranscription*& transcription, aMessageHandler& handler,
                             uint32_t bufferPosition, bool trace);

// Checks the syllables of a component holding at least one phone and
// repairs them in place: breaks with the inventory's syllabification symbol
// (28406 when it has none), deletions, each reported to `handler`.
void ValidateTranscription(aString& transcription, const aPhonemeInventory& inventory,
                           aMessageHandler& handler, uint32_t bufferPosition, bool trace);
