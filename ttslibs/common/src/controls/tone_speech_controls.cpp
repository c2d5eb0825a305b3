/*
 * Controls that act on words and their minor phrases: silences, accents, boundary tones, word
 * fates and phrase features. Their work is done in record(), which first lets the base class add
 * the control's text to the word and then changes the word, its minor phrase or the accents kept
 * by the tree. The word must therefore already be linked to its tree, and for the phrase controls
 * to a minor phrase. The focus control also needs a later revert(), which takes the accents from
 * the words after the focus.
 */
#include "common/controls/tone_speech_controls.h"

#include <iostream>
#include <limits>

#include "common/tree/tts_tree.h"
#include "common/tree/word.h"
#include "controls/speech_control_print.h"
#include "cppbase/images.h"
#include "tree/tts_tree_raise.h"

namespace {

// The largest float means that no prominence was given. It has to be caught before Scaled(), which
// would turn it into 65535. The caller chooses what stands for "none": 0 for phrase accents and
// boundary tones, NoProminence for accents on words. A given prominence of 0.5 becomes 512.
uint16_t Prominence(float prominence, uint16_t noProminence) {
  return prominence == std::numeric_limits<float>::max() ? noProminence
                                                         : Scaled(prominence, 1024.0f);
}

// accentL, accentH and accentNone become `low`, `high` and `none`; any other
// profile is refused with the class's own message.
anAccentProfile MappedProfile(anAccentProfile profile, anAccentProfile low, anAccentProfile high,
                              anAccentProfile none, uint16_t number) {
  switch (profile) {
    case accentL: return low;
    case accentH: return high;
    case accentNone: return none;
    // The raise must not return, as no profile follows it. The constructors call this for an
    // argument of their base class, so a refused profile stops them before any part of the control
    // is built.
    default:
      RaiseTreeFailure(number, valueError,
                       "Profile is %(1), but is required to be one of the set {accentH, accentL, "
                       "accentNone}.",
                       TTS_HERE, AccentProfileImage(profile));
  }
}

// The accent that takes the word's accent away.
void DeAccent(aWord& word, bool clitic) {
  // The dash accent is appended with prominence 0, and the fates are then brought in line with it:
  // the word loses its accented mark and is noted as marked and de-accented. A clitic gets one
  // fate more and is otherwise treated the same.
  word.treeField->appendAccent(word, accentDash, 0);
  word.fateSetField.remove(isAccentedFate);
  word.fateSetField.insert(isMarkedFate);
  word.fateSetField.insert(isDeAccentedFate);
  if (clitic) word.fateSetField.insert(isCliticFate);
}

}  // namespace

// ---- silences ---------------------------------------------------------------------------------

aPhraseSilenceControl::aPhraseSilenceControl(const char* text, std::size_t length,
                                             uint32_t milliseconds, bool initial,
                                             const char* label)
    : aSpeechControl(text, length, localSpeechControlScope),
      silenceField(milliseconds),
      initialField(initial),
      labelField(label) {}

void aPhraseSilenceControl::record(aWord& word) {
  aSpeechControl::record(word);
  // The phrase is used without a null test, so the word has to be placed in its minor phrase
  // before the control is recorded. The flag set by the derived class chooses between the silence
  // before and the one after the phrase.
  aMinorPhrase& minor = *word.minorPhrase();
  (initialField ? minor.initialSilenceField : minor.finalSilenceField).assignDuration(silenceField);
}

void aPhraseSilenceControl::print(std::ostream& stream, const std::string& indentation,
                                  bool) const {
  aControlPrint(stream, indentation, *this, addressSuffix(), labelField)
      .field("silenceField", UnsignedImage(silenceField) + "ms");
}

anInitialSilenceControl::anInitialSilenceControl(const char* text, std::size_t length,
                                                 uint32_t milliseconds)
    : aPhraseSilenceControl(text, length, milliseconds, true,
                            "Initial silence speech control object") {}

aFinalSilenceControl::aFinalSilenceControl(const char* text, std::size_t length,
                                           uint32_t milliseconds)
    : aPhraseSilenceControl(text, length, milliseconds, false,
                            "Final silence speech control object") {}

// ---- accents and tones --------------------------------------------------------------------------

anAccentingControl::anAccentingControl(const char* text, std::size_t length,
                                       aSpeechControlScope scope, anAccentProfile profile,
                                       float prominence, uint16_t noProminence, const char* label,
                                       bool printsFields)
    : aSpeechControl(text, length, scope),
      profileField(profile),
      prominenceField(Prominence(prominence, noProminence)),
      labelField(label),
      printsFieldsField(printsFields) {}

void anAccentingControl::print(std::ostream& stream, const std::string& indentation, bool) const {
  // The frame is a named object because its destructor writes the closing line. It has to live
  // until the optional fields are out; a temporary would close the frame before them.
  aControlPrint frame(stream, indentation, *this, addressSuffix(), labelField);
  if (printsFieldsField)
    frame.field("profileField", AccentProfileImage(profileField))
        .field("prominenceField", ProminenceImage(prominenceField));
}

// The profile passes through unchanged, but the mapping still refuses anything other than the
// three simple accents. The scope is local, because the accent belongs to the minor phrase and not
// to the word.
aPhraseAccentControl::aPhraseAccentControl(const char* text, std::size_t length,
                                           anAccentProfile profile, float prominence)
    : anAccentingControl(text, length, localSpeechControlScope,
                         MappedProfile(profile, accentL, accentH, accentNone, 26201), prominence,
                         0, "Phrase accent speech control object", false) {}

void aPhraseAccentControl::record(aWord& word) {
  aSpeechControl::record(word);
  // The word serves just to find the phrase, so any word of the phrase would give the same result.
  word.minorPhrase()->attachPhraseAccent(profileField, prominenceField);
}

// An initial tone uses the percent forms: accentL becomes accentLPercent and accentH becomes
// accentHPercent, while accentNone stays.
anInitialBoundaryToneControl::anInitialBoundaryToneControl(const char* text, std::size_t length,
                                                           anAccentProfile profile,
                                                           float prominence)
    : anAccentingControl(text, length, localSpeechControlScope,
                         MappedProfile(profile, accentLPercent, accentHPercent, accentNone, 26001),
                         prominence, 0, "Initial boundary tone speech control object", false) {}

void anInitialBoundaryToneControl::record(aWord& word) {
  aSpeechControl::record(word);
  word.minorPhrase()->attachInitialBoundaryTone(profileField, prominenceField);
}

// Unlike the initial tone, the final one keeps the plain accentL and accentH. It shares the
// mapping of the phrase accent and differs in its message number.
aFinalBoundaryToneControl::aFinalBoundaryToneControl(const char* text, std::size_t length,
                                                     anAccentProfile profile, float prominence)
    : anAccentingControl(text, length, localSpeechControlScope,
                         MappedProfile(profile, accentL, accentH, accentNone, 25801), prominence,
                         0, "Final boundary tone speech control object", false) {}

void aFinalBoundaryToneControl::record(aWord& word) {
  aSpeechControl::record(word);
  word.minorPhrase()->attachFinalBoundaryTone(profileField, prominenceField);
}

// There is no "none" for a floating accent: accentNone becomes accentL. It sits on a word, so its
// scope is the word and a missing prominence is kept as NoProminence and not as 0.
aFloatingPhraseAccentControl::aFloatingPhraseAccentControl(const char* text, std::size_t length,
                                                           anAccentProfile profile,
                                                           float prominence)
    : anAccentingControl(text, length, wordSpeechControlScope,
                         MappedProfile(profile, accentL, accentH, accentL, 25901), prominence,
                         NoProminence, "Floating phrase accent speech control object", true) {}

void aFloatingPhraseAccentControl::record(aWord& word) {
  aSpeechControl::record(word);
  // The accent goes on the word like that of an accent control, but the three features below mark
  // it as a floating phrase tone. The word's fates are left alone, so it does not count as
  // accented because of this.
  word.treeField->appendAccent(word, profileField, prominenceField);
  word.wordFeatureSetField.insert(isFloatingFeature);
  word.wordFeatureSetField.insert(isPhraseAccentFeature);
  word.wordFeatureSetField.insert(isToneFeature);
}

anAccentWordControl::anAccentWordControl(const char* text, std::size_t length,
                                         anAccentProfile profile, float prominence)
    : anAccentWordControl(text, length, wordSpeechControlScope, profile, prominence,
                          "Accent word speech control object") {}

// Shared with the focus control, which passes a wider scope and its own label. The profile is
// stored as given, without the mapping that the phrase tones use.
anAccentWordControl::anAccentWordControl(const char* text, std::size_t length,
                                         aSpeechControlScope scope, anAccentProfile profile,
                                         float prominence, const char* label)
    : anAccentingControl(text, length, scope, profile, prominence, NoProminence, label, true) {}

void anAccentWordControl::record(aWord& word) {
  aSpeechControl::record(word);
  word.treeField->appendAccent(word, profileField, prominenceField);
  // The accented and marked fates are set whatever the profile is.
  word.fateSetField.insert(isAccentedFate);
  word.fateSetField.insert(isMarkedFate);
  // The extra fate tells a prominence given by the user from one left open. A given 0 is stored as
  // 0, which counts as given as long as NoProminence is another number.
  if (prominenceField != NoProminence) word.fateSetField.insert(isProminenceMarkedFate);
}

// The extended word scope sets it apart from a plain accent: the control accents one word now and
// affects the words behind it when it is reverted.
aFocusWordControl::aFocusWordControl(const char* text, std::size_t length,
                                     anAccentProfile profile, float prominence)
    : anAccentWordControl(text, length, extendedWordSpeechControlScope, profile, prominence,
                          "Focus word speech control object") {}

void aFocusWordControl::record(aWord& word) {
  // Kept for revert(), which is handed a voice but no word. It is set before the base call so that
  // a trace made there already shows the node. The pointer does not own the word, which must stay
  // alive until revert() is done.
  wordField = &word;
  anAccentWordControl::record(word);
}

// Ends the focus by de-accenting the words behind it up to the end of the minor phrase. In a
// phrase of five words with the focus on the second, words three to five lose their accents and
// the second keeps its own. The voice is not used.
void aFocusWordControl::revert(aVoice&) {
  aWord* w = wordField;
  // A control that was never recorded has no word and nothing to undo.
  if (w == nullptr) return;
  // The last word is looked up now and not in record(), because words may have joined the phrase
  // since then.
  const aWord* last = w->minorPhrase()->lastWord();
  // Stepping comes before the change, so the focus word itself is skipped, and a focus on the last
  // word changes nothing. The nodes up to the last word must all be words, as the cast does not
  // check.
  while (w != last) {
    w = static_cast<aWord*>(w->nextNode());
    DeAccent(*w, false);
  }
}

void aFocusWordControl::print(std::ostream& stream, const std::string& indentation, bool) const {
  aControlPrint(stream, indentation, *this, addressSuffix(), labelField)
      .field("profileField", AccentProfileImage(profileField))
      .field("prominenceField", ProminenceImage(prominenceField))
      .field("wordField", wordField == nullptr ? std::string("NULL")
                                               : "node " + UnsignedImage(wordField->nodeIdField) +
                                                     " at " + AddressImage(wordField));
}

// ---- word fates ---------------------------------------------------------------------------------

aCliticizeWordControl::aCliticizeWordControl(const char* text, std::size_t length)
    : aSpeechControl(text, length, wordSpeechControlScope) {}

void aCliticizeWordControl::record(aWord& word) {
  aSpeechControl::record(word);
  // A clitic is a de-accented word with the clitic fate on top, so both controls share one
  // routine.
  DeAccent(word, true);
}

void aCliticizeWordControl::print(std::ostream& stream, const std::string& indentation,
                                  bool) const {
  aControlPrint(stream, indentation, *this, addressSuffix(), "Cliticize word speech control object");
}

aDeAccentWordControl::aDeAccentWordControl(const char* text, std::size_t length)
    : aSpeechControl(text, length, wordSpeechControlScope) {}

void aDeAccentWordControl::record(aWord& word) {
  aSpeechControl::record(word);
  DeAccent(word, false);
}

void aDeAccentWordControl::print(std::ostream& stream, const std::string& indentation,
                                 bool) const {
  aControlPrint(stream, indentation, *this, addressSuffix(), "De-accent word speech control object");
}

aDownStepWordControl::aDownStepWordControl(const char* text, std::size_t length)
    : aSpeechControl(text, length, wordSpeechControlScope) {}

void aDownStepWordControl::record(aWord& word) {
  aSpeechControl::record(word);
  // Only a fate is added: the word keeps the accent it has, unlike with the two controls above.
  word.fateSetField.insert(isDownStepFate);
}

void aDownStepWordControl::print(std::ostream& stream, const std::string& indentation,
                                 bool) const {
  aControlPrint(stream, indentation, *this, addressSuffix(), "Down-step word speech control object");
}

// ---- phrase features ------------------------------------------------------------------------------

aPhraseFeatureControl::aPhraseFeatureControl(const char* text, std::size_t length,
                                             aMinorPhraseFeature feature, const char* label)
    : aSpeechControl(text, length, localSpeechControlScope), featureField(feature), labelField(label) {}

void aPhraseFeatureControl::record(aWord& word) {
  aSpeechControl::record(word);
  // The feature is set on the whole phrase, whichever of its words the control came with.
  word.minorPhrase()->minorPhraseFeatureSetField.insert(featureField);
}

void aPhraseFeatureControl::print(std::ostream& stream, const std::string& indentation,
                                  bool) const {
  aControlPrint(stream, indentation, *this, addressSuffix(), labelField);
}

// The classes made here differ in feature and label alone; their scope is local, and the base
// class does the recording and printing.
#define TTS_PHRASE_FEATURE_CONTROL(Name, Feature, Label)                \
  Name::Name(const char* text, std::size_t length)                      \
      : aPhraseFeatureControl(text, length, Feature, Label) {}
TTS_PHRASE_FEATURE_CONTROL(aDownStepNonInitialPitchControl, downStepNonInitialPitchPhraseFeature,
                           "Down-step non-initial pitch speech control object")
TTS_PHRASE_FEATURE_CONTROL(aDownStepFirstAccentControl, downStepFirstAccentPhraseFeature,
                           "Down-step first accent speech control object")
TTS_PHRASE_FEATURE_CONTROL(aContinuationRiseControl, continuationRisePhraseFeature,
                           "Continuation rise speech control object")
TTS_PHRASE_FEATURE_CONTROL(aParentheticalIntonationControl, parentheticalIntonationPhraseFeature,
                           "Parenthetical intonation speech control object")
TTS_PHRASE_FEATURE_CONTROL(aYesNoQuestionIntonationControl, yesNoQuestionIntonationPhraseFeature,
                           "Yes/No question intonation speech control object")
#undef TTS_PHRASE_FEATURE_CONTROL

void aYesNoQuestionIntonationControl::diagnose(aMinorPhrase&) {
  // Takes the place of the base warning about a control with no words after it. This control may
  // end the input, so nothing is reported and the call shows up just in a trace.
  if (!trace()) return;
  std::cerr << "[aYesNoQuestionIntonationControl.diagnose] Entered for speech control"
            << addressSuffix() << " {\n";
  // The false has no effect on the output, since the phrase feature print ignores it and writes
  // its own frame.
  print(std::cerr, "   ", false);
  std::cerr << "} // end speech control" << addressSuffix() << std::endl;
}
