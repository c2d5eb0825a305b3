// Closing constituents from accentual phrase up to paragraph, and the fixed
// order in which the intonation model meets a major phrase's accents.
#include <iostream>

#include "common/tree/accent.h"
#include "common/tree/phoneme.h"
#include "common/tree/phrases.h"
#include "common/tree/syllable.h"
#include "common/tree/tts_tree.h"
#include "common/tree/word.h"
#include "tree/tts_tree_raise.h"

namespace {

// Writes the entry and return trace lines of one end operation.
class anEndTrace {
 public:
  // Tracing starts with construction, so an end operation makes this object its first statement.
  // The operation text is kept as a pointer, not copied, so it must outlive the trace; the callers
  // pass string literals.
  anEndTrace(bool on, const char* operation) : onField(on), operationField(operation) {
    if (onField) std::cerr << "[tts_tree." << operationField << "] Entered." << std::endl;
  }
  // Hands its argument straight back, so one return statement both logs the outcome and delivers
  // it. True means the level had already been ended and the call changed nothing.
  bool done(bool alreadyEnded) const {
    if (onField)
      std::cerr << "[tts_tree." << operationField << "] Ended; returned "
                << (alreadyEnded ? "true" : "false") << "." << std::endl;
    return alreadyEnded;
  }

 private:
  bool onField;
  const char* operationField;
};

}  // namespace

bool aTTSTree::endAccentualPhrase() {
  const anEndTrace trace(debugTreeBuildField, "endAccentualPhrase");
  if (accentualPhraseLevelField.endMarker()) return trace.done(true);
  accentualPhraseLevelField.setEndMarker(true);
  return trace.done(false);
}

// Ending a level also ends the levels nested in it, so the accentual phrase is marked along with
// the intermediate phrase. The early return depends on this level's own marker alone.
bool aTTSTree::endIntermediatePhrase() {
  const anEndTrace trace(debugTreeBuildField, "endIntermediatePhrase");
  if (intermediatePhraseLevelField.endMarker()) return trace.done(true);
  accentualPhraseLevelField.setEndMarker(true);
  intermediatePhraseLevelField.setEndMarker(true);
  return trace.done(false);
}

bool aTTSTree::endMinorPhrase() {
  const anEndTrace trace(debugTreeBuildField, "endMinorPhrase");
  if (minorPhraseLevelField.endMarker()) return trace.done(true);
  // Runs while the three markers below are still unset by this call; a second call returns above
  // and does not process the queue again.
  processMinorPhraseSpeechControlQueue();
  accentualPhraseLevelField.setEndMarker(true);
  intermediatePhraseLevelField.setEndMarker(true);
  minorPhraseLevelField.setEndMarker(true);
  return trace.done(false);
}

bool aTTSTree::endMajorPhrase() {
  const anEndTrace trace(debugTreeBuildField, "endMajorPhrase");
  if (majorPhraseLevelField.endMarker()) return trace.done(true);
  // A minor phrase that was already ended had its queue processed by endMinorPhrase, so it is
  // processed here just for one still open. It comes before the major phrase's queue, inner level
  // first.
  if (!minorPhraseLevelField.endMarker()) processMinorPhraseSpeechControlQueue();
  processMajorPhraseSpeechControlQueue();
  accentualPhraseLevelField.setEndMarker(true);
  intermediatePhraseLevelField.setEndMarker(true);
  minorPhraseLevelField.setEndMarker(true);
  majorPhraseLevelField.setEndMarker(true);
  // The pitch scaling and speech rate in force at this end are saved as the major phrase's initial
  // values. A repeated call returns earlier and leaves the saved values alone.
  majorPhraseInitialPitchScalingField = pitchScalingField;
  majorPhraseInitialSpeechRateField = speechRateField;
  return trace.done(false);
}

bool aTTSTree::endParagraph() {
  const anEndTrace trace(debugTreeBuildField, "endParagraph");
  if (paragraphLevelField.endMarker()) return trace.done(true);
  processMinorPhraseSpeechControlQueue();
  processMajorPhraseSpeechControlQueue();
  accentualPhraseLevelField.setEndMarker(true);
  intermediatePhraseLevelField.setEndMarker(true);
  minorPhraseLevelField.setEndMarker(true);
  majorPhraseLevelField.setEndMarker(true);
  paragraphLevelField.setEndMarker(true);
  return trace.done(false);
}

void aTTSTree::endTree() {
  if (!isValidTreeField)
    RaiseTreeFailure(27149, operationError,
                     "A write has been attempted on a TTS tree object that is still being "
                     "constructed or read.",
                     TTS_HERE);
  // Results are ignored, because a level that is already ended is no error here. The order must
  // run from inner to outer: endParagraph sets the major phrase marker too, so calling it first
  // would make endMajorPhrase return early and skip saving the initial pitch scaling and speech
  // rate.
  endAccentualPhrase();
  endIntermediatePhrase();
  endMinorPhrase();
  endMajorPhrase();
  endParagraph();
  purgeSpeechControlQueues(true);
}

namespace {

// One walk over a major phrase's accents; stops for good once the visitor
// says no.
class anAccentWalk {
 public:
  anAccentWalk(anAccentVisitor visitor, void* userData)
      : visitorField(visitor), userDataField(userData) {}

  // False once the walk has been stopped.
  bool visit(anAccent* accent) {
    // A missing accent is skipped and does not stop the walk. After a refusal goingField stays
    // false, so the visitor is not called again through this object.
    if (goingField && accent != nullptr) goingField = visitorField(*accent, userDataField);
    return goingField;
  }
  // The && chain fixes the order and ends at the first refusal: nuclear accent, phrase accent,
  // final boundary tone.
  bool closeAccentualPhrase(anAccentualPhrase* phrase) {
    return visit(phrase->nuclearAccentField) && visit(phrase->accentualPhraseAccentField) &&
           visit(phrase->finalBoundaryToneField);
  }
  // The initial boundary tone is absent here because it is visited when the minor phrase opens.
  bool closeMinorPhrase(aMinorPhrase* phrase) {
    return visit(phrase->phraseAccentField) && visit(phrase->finalBoundaryToneField);
  }

 private:
  anAccentVisitor visitorField;
  void* userDataField;
  bool goingField = true;
};

}  // namespace

// Phrases are not walked themselves; their starts and ends are inferred from changes in the words'
// phrase pointers. For two words in accentual phrases A and B of one minor phrase, the order is:
// initial boundary tone, first word, A's accents, second word, B's accents, the minor phrase's
// closing accents.
void VisitMajorPhraseAccents(aMajorPhrase& majorPhrase, anAccentVisitor visitor, void* userData) {
  anAccentWalk walk(visitor, userData);
  anAccentualPhrase* accentualPhrase = nullptr;
  aMinorPhrase* minorPhrase = nullptr;
  aWord* const lastWord = majorPhrase.lastWordField;
  for (aWord* word = majorPhrase.firstWordField; word != nullptr;
       word = static_cast<aWord*>(word->nextNodeField)) {
    // A new minor phrase is looked for just where the accentual phrase changes as well. This
    // relies on no accentual phrase spanning two minor phrases, which endMinorPhrase keeps by
    // ending both.
    if (word->accentualPhraseField != accentualPhrase) {
      if (accentualPhrase != nullptr && !walk.closeAccentualPhrase(accentualPhrase)) return;
      if (word->minorPhraseField != minorPhrase) {
        if (minorPhrase != nullptr && !walk.closeMinorPhrase(minorPhrase)) return;
        minorPhrase = word->minorPhraseField;
        if (minorPhrase != nullptr && !walk.visit(minorPhrase->initialBoundaryToneField)) return;
      }
      accentualPhrase = word->accentualPhraseField;
    }
    aSyllable* syllable = nullptr;
    for (aPhoneme* phoneme = word->firstPhonemeField; phoneme != nullptr;
         phoneme = static_cast<aPhoneme*>(phoneme->nextNodeField)) {
      // A syllable's accent follows those of its phonemes, so it is visited once a phoneme of
      // another syllable appears. With p1 and p2 in S1 and p3 in S2 the order is p1, p2, S1, p3,
      // S2, then the word.
      if (phoneme->syllableField != syllable) {
        if (syllable != nullptr && !walk.visit(syllable->accentField)) return;
        syllable = phoneme->syllableField;
      }
      if (!walk.visit(phoneme->accentField)) return;
      // The phoneme list runs on past the word, so the walk must stop at the word's own last
      // phoneme.
      if (phoneme == word->lastPhonemeField) break;
    }
    // No later phoneme reveals the end of the word's last syllable, so it is closed here.
    if (syllable != nullptr && !walk.visit(syllable->accentField)) return;
    if (!walk.visit(word->accentField)) return;
    if (word == lastWord) break;
  }
  // The last phrases have no following word to trigger their closing. The final result is dropped
  // because nothing is left to stop.
  if (accentualPhrase != nullptr && !walk.closeAccentualPhrase(accentualPhrase)) return;
  if (minorPhrase != nullptr) walk.closeMinorPhrase(minorPhrase);
}
