// Speech controls that mark the text after them in the tree's intonation:
// silences of the next word's minor phrase, its phrase accent and boundary
// tones, accents taken from or given to the next word, and phrase-wide
// intonation features. Their work is done in record.
#pragma once

#include <cstddef>
#include <cstdint>
#include <ostream>
#include <string>

#include "common/controls/speech_control.h"
#include "common/tree/phrases.h"
#include "common/tree/tree_node.h"

class aWord;

// The length of the initial or the final silence of the next word's minor phrase.
class aPhraseSilenceControl : public aSpeechControl {
 public:
  void print(std::ostream& stream, const std::string& indentation, bool framed) const override;
  void record(aWord& word) override;
  uint32_t silenceField;

 protected:
  aPhraseSilenceControl(const char* text, std::size_t length, uint32_t milliseconds, bool initial,
                        const char* label);

 private:
  bool initialField;
  const char* labelField;
};

class anInitialSilenceControl : public aPhraseSilenceControl {
 public:
  anInitialSilenceControl(const char* text, std::size_t length, uint32_t milliseconds);
};

class aFinalSilenceControl : public aPhraseSilenceControl {
 public:
  aFinalSilenceControl(const char* text, std::size_t length, uint32_t milliseconds);
};

// A profile and a prominence; the kind decides where they go.
class anAccentingControl : public aSpeechControl {
 public:
  void print(std::ostream& stream, const std::string& indentation, bool framed) const override;
  anAccentProfile profileField;
  uint16_t prominenceField;

 protected:
  // `noProminence`: what the largest finite float becomes (0xFFFF or 0).
  anAccentingControl(const char* text, std::size_t length, aSpeechControlScope scope,
                     anAccentProfile profile, float prominence, uint16_t noProminence,
                     const char* label, bool printsFields);
  const char* labelField;
  bool printsFieldsField;
};

// The phrase accent, initial or final boundary tone of the next word's minor
// phrase; the profile must be accentL, accentH or accentNone.
class aPhraseAccentControl : public anAccentingControl {
 public:
  aPhraseAccentControl(const char* text, std::size_t length, anAccentProfile profile,
                       float prominence);
  void record(aWord& word) override;
};

class anInitialBoundaryToneControl : public anAccentingControl {
 public:
  anInitialBoundaryToneControl(const char* text, std::size_t length, anAccentProfile profile,
                               float prominence);
  void record(aWord& word) override;
};

class aFinalBoundaryToneControl : public anAccentingControl {
 public:
  aFinalBoundaryToneControl(const char* text, std::size_t length, anAccentProfile profile,
                            float prominence);
  void record(aWord& word) override;
};

class aFloatingPhraseAccentControl : public anAccentingControl {
 public:
  aFloatingPhraseAccentControl(const char* text, std::size_t length, anAccentProfile profile,
                               float prominence);
  void record(aWord& word) override;
};

class anAccentWordControl : public anAccentingControl {
 public:
  anAccentWordControl(const char* text, std::size_t length, anAccentProfile profile,
                      float prominence);
  void record(aWord& word) override;

 protected:
  anAccentWordControl(const char* text, std::size_t length, aSpeechControlScope scope,
                      anAccentProfile profile, float prominence, const char* label);
};

// Accents the next word and de-accents the rest of its minor phrase when the
// phrase ends.
class aFocusWordControl : public anAccentWordControl {
 public:
  aFocusWordControl(const char* text, std::size_t length, anAccentProfile profile,
                    float prominence);
  void print(std::ostream& stream, const std::string& indentation, bool framed) const override;
  void record(aWord& word) override;
  void revert(aVoice& voice) override;
  aWord* wordField = nullptr;
};

// The next word unaccented (cliticize also marks it a clitic), or down-stepped.
class aCliticizeWordControl : public aSpeechControl {
 public:
  aCliticizeWordControl(const char* text, std::size_t length);
  void print(std::ostream& stream, const std::string& indentation, bool framed) const override;
  void record(aWord& word) override;
};

class aDeAccentWordControl : public aSpeechControl {
 public:
  aDeAccentWordControl(const char* text, std::size_t length);
  void print(std::ostream& stream, const std::string& indentation, bool framed) const override;
  void record(aWord& word) override;
};

class aDownStepWordControl : public aSpeechControl {
 public:
  aDownStepWordControl(const char* text, std::size_t length);
  void print(std::ostream& stream, const std::string& indentation, bool framed) const override;
  void record(aWord& word) override;
};

// A feature of the next word's minor phrase.
class aPhraseFeatureControl : public aSpeechControl {
 public:
  void print(std::ostream& stream, const std::string& indentation, bool framed) const override;
  void record(aWord& word) override;

 protected:
  aPhraseFeatureControl(const char* text, std::size_t length, aMinorPhraseFeature feature,
                        const char* label);

 private:
  aMinorPhraseFeature featureField;
  const char* labelField;
};

#define TTS_PHRASE_FEATURE_CONTROL(Name)                  \
  class Name : public aPhraseFeatureControl {             \
   public:                                                \
    Name(const char* text, std::size_t length);           \
  };
TTS_PHRASE_FEATURE_CONTROL(aDownStepNonInitialPitchControl)
TTS_PHRASE_FEATURE_CONTROL(aDownStepFirstAccentControl)
TTS_PHRASE_FEATURE_CONTROL(aContinuationRiseControl)
TTS_PHRASE_FEATURE_CONTROL(aParentheticalIntonationControl)
#undef TTS_PHRASE_FEATURE_CONTROL

// Left over at the end of the input it is dropped without a warning.
class aYesNoQuestionIntonationControl : public aPhraseFeatureControl {
 public:
  aYesNoQuestionIntonationControl(const char* text, std::size_t length);
  void diagnose(aMinorPhrase& lastMinorPhrase) override;
};
