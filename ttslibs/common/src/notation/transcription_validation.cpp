// ValidateTranscription: walks the component's syllables (onset, nucleus,
// coda, or a silence alone), breaks them with the syllabification symbol
// where a new syllable must begin, and deletes what cannot stand.
#include <iostream>
#include <string>

#include "common/notation/transcription.h"
#include "common/phonemes/phoneme_inventory.h"
#include "cppbase/images.h"
#include "cppbase/message_handler.h"
#include "notation/transcription_messages.h"

namespace {

// Each character outside square brackets gets one class, and handle() chooses its action from that
// class and the state of the current syllable. Characters of noClass are deleted by run() and do
// not reach handle().
enum aSymbolClass { consonantClass, vowelClass, stressClass, syllableEndClass, silenceClass,
                    toneClass, noClass };
enum aSyllableState { onsetState, nucleusState, codaState, silenceState };

// The first matching test wins, so the order matters: a definition with both the consonant feature
// and a stress mark counts as a consonant.
aSymbolClass ClassOf(const aPhonemeDefinition& definition) {
  const aPhonemeFeatureSet features = definition.phonemeFeatureSet();
  if (features.contains(isConsonant)) return consonantClass;
  if (features.contains(isVowel)) return vowelClass;
  if (definition.isStressMark()) return stressClass;
  if (definition.isSyllableEndMark()) return syllableEndClass;
  if (features.contains(isSilence)) return silenceClass;
  if (definition.isToneSymbol()) return toneClass;
  return noClass;
}

bool CanBeNucleus(const aPhonemeDefinition& definition) {
  return definition.hasFeature(isSonorant) || definition.hasFeature(isNuclear);
}

// Edits the caller's component in place in one pass. While run() loops, index and syllableStart
// are positions in the text as edited so far; edits happen at index, which is never below
// syllableStart, so a deletion leaves syllableStart valid.
class aValidation {
 public:
  aValidation(aString& component, const aPhonemeInventory& inventory, aMessageHandler& handler,
              uint32_t bufferPosition, bool trace)
      : component(component), inventory(inventory), handler(handler),
        bufferPosition(UnsignedImage(bufferPosition)), trace(trace),
        mark(inventory.syllabificationSymbol()) {}

  void run();

 private:
  // Positions in messages count from 1 and refer to the text as it stands at the call, so a report
  // must come before the edit it describes. The default argument takes the caller's source line,
  // and remove() passes its own caller's line on.
  void report(uint16_t number, uint32_t index, uint32_t sourceLine = __builtin_LINE()) {
    handler.handleMessage(TranscriptionMessage(number, bufferPosition, UnsignedImage(index + 1),
                                               component.text(), {}, sourceLine));
  }
  void remove(uint16_t number, uint32_t index, uint32_t sourceLine = __builtin_LINE()) {
    report(number, index, sourceLine);
    component.remove(index);
  }
  // A new syllable begins at the character at `index`: the mark goes before it.
  void breakBefore(uint32_t& index) {
    // With index 3 the mark lands at 3, the character moves to 4, syllableStart becomes 4 and
    // index 5. The character is thereby consumed, so the caller must set the state, and any flag
    // the character earns, after this call.
    component.insertBefore(index, mark);
    syllableStart = index + 1;
    syllabicOnset = toneRecorded = stressRecorded = false;
    index += 2;
  }
  // After a syllable end mark at `index`.
  void newSyllableAfter(uint32_t& index) {
    state = onsetState;
    syllableStart = index + 1;
    syllabicOnset = toneRecorded = stressRecorded = false;
    ++index;
  }
  // Whether a vowel comes after `index` before any stress or syllable end mark.
  bool breakTest(uint32_t index) const;
  void handle(aSymbolClass symbolClass, const aPhonemeDefinition& definition, uint32_t& index);
  void finish();

  aString& component;
  const aPhonemeInventory& inventory;
  aMessageHandler& handler;
  const std::string bufferPosition;
  const bool trace;
  const char mark;
  aSyllableState state = onsetState;
  uint32_t syllableStart = 0;
  bool syllabicOnset = false;
  bool toneRecorded = false;
  bool stressRecorded = false;
};

bool aValidation::breakTest(uint32_t index) const {
  bool answer = false;
  for (uint32_t i = index + 1; i < component.length(); ++i) {
    // Bracketed stretches are skipped as in run(); the inner loop stops on the closing bracket and
    // the outer increment steps past it.
    if (component[i] == '[') {
      while (i < component.length() && component[i] != ']') ++i;
      continue;
    }
    const aSymbolClass symbolClass = ClassOf(*inventory.definition(component[i]));
    if (symbolClass == vowelClass) {
      answer = true;
      break;
    }
    // Consonants, tones and silences do not end the search. A stress or syllable end mark does,
    // because a vowel beyond it belongs to a later syllable.
    if (symbolClass == stressClass || symbolClass == syllableEndClass) break;
  }
  if (trace)
    std::cerr << "[transcrp.ValidateTranscription] Break test on \"" << component.text()
              << "\" at " << index << ": " << (answer ? "true" : "false") << "\n";
  return answer;
}

void aValidation::run() {
  if (trace)
    std::cerr << "[transcrp.ValidateTranscription] Entered with \"" << component.text() << "\"\n";
  uint32_t index = 0;
  // The length is read again on each turn because the edits change it. Each turn moves index
  // forward, deletes the character there, or, after a silence, inserts a mark and moves past it,
  // so the loop ends.
  while (index < component.length()) {
    const char c = component[index];
    if (c == '[') {
      while (index < component.length() && component[index] != ']') ++index;
      // An unclosed bracket leaves index beyond the length, which ends the loop with the rest of
      // the text untouched.
      ++index;
      continue;
    }
    const aPhonemeDefinition& definition = *inventory.definition(c);
    const aSymbolClass symbolClass = ClassOf(definition);
    if (symbolClass == noClass)
      remove(29701, index);
    else
      handle(symbolClass, definition, index);
  }
  finish();
  if (trace)
    std::cerr << "[transcrp.ValidateTranscription] Leaving with \"" << component.text() << "\"\n";
}

void aValidation::handle(aSymbolClass symbolClass, const aPhonemeDefinition& definition,
                         uint32_t& index) {
  // Taken before any edit, since breakBefore() and newSyllableAfter() move both index and
  // syllableStart.
  const bool atStart = index == syllableStart;
  switch (state) {
    case onsetState:
      switch (symbolClass) {
        case consonantClass:
          // A consonant that can be a nucleus lets the onset stand as a syllable without a vowel;
          // the stress, syllable end and silence cases below and finish() depend on this flag.
          if (CanBeNucleus(definition)) syllabicOnset = true;
          ++index;
          return;
        case vowelClass:
          state = nucleusState;
          ++index;
          return;
        case toneClass:
          if (toneRecorded) return remove(29702, index);
          toneRecorded = true;
          ++index;
          return;
        case stressClass:
          if (atStart) {
            ++index;
          } else if (syllabicOnset) {
            // The onset so far becomes a syllable of its own and the stress opens the next one.
            // The state stays at onset, and the flag is set after the call because breakBefore()
            // clears it.
            breakBefore(index);
            stressRecorded = true;
          } else {
            remove(stressRecorded ? 29703 : 29704, index);
          }
          return;
        case syllableEndClass:
          if (syllabicOnset) return newSyllableAfter(index);
          // Of two syllable end marks in a row, the second is at the start of its syllable and is
          // deleted with 29705; one after an onset that cannot stand alone gets 29706.
          return remove(atStart ? 29705 : 29706, index);
        case silenceClass:
          if (atStart) {
            state = silenceState;
            ++index;
          } else if (syllabicOnset) {
            breakBefore(index);
            state = silenceState;
          } else {
            remove(29707, index);
          }
          return;
        case noClass: return;
      }
      return;
    case nucleusState:
    case codaState:
      switch (symbolClass) {
        case consonantClass:
          // If a vowel still follows, the first consonant after the nucleus opens the next
          // syllable, so vowel, consonant, consonant, vowel is divided after the first vowel. With
          // a stress mark before that vowel, the consonants stay here and the break comes at the
          // stress.
          if (breakTest(index)) {
            breakBefore(index);
            syllabicOnset = CanBeNucleus(definition);
            state = onsetState;
          } else {
            if (state == nucleusState && !definition.hasFeature(isNuclear)) state = codaState;
            ++index;
          }
          return;
        case vowelClass:
          // Two vowels never share a syllable: the second gets a mark before it and is at once the
          // nucleus of the new one.
          breakBefore(index);
          state = nucleusState;
          return;
        case toneClass:
        case stressClass:
          // A tone or stress here has to open a new syllable, which needs a vowel ahead. A tone
          // directly followed by a stress mark therefore fails the test and is deleted.
          if (!breakTest(index)) return remove(symbolClass == toneClass ? 29708 : 29709, index);
          breakBefore(index);
          (symbolClass == toneClass ? toneRecorded : stressRecorded) = true;
          state = onsetState;
          return;
        case syllableEndClass: return newSyllableAfter(index);
        case silenceClass:
          // The silence is kept and only separated, so this is a report without a removal.
          report(29710, index);
          breakBefore(index);
          state = silenceState;
          return;
        case noClass: return;
      }
      return;
    case silenceState:
      if (symbolClass == syllableEndClass) return newSyllableAfter(index);
      if (symbolClass == silenceClass) {
        report(29712, index);
      } else {
        handler.handleMessage(TranscriptionMessage(29711, bufferPosition,
                                                   CharacterImage(component[index]),
                                                   UnsignedImage(index + 1), component.text()));
      }
      // A silence must be alone in its syllable. Unlike breakBefore(), this leaves index on the
      // character itself, so run() classifies it again in the onset state.
      component.insertBefore(index, mark);
      newSyllableAfter(index);  // the character is read again as the syllable's first
      return;
  }
}

void aValidation::finish() {
  // Only a last syllable still in its onset, with no consonant that could be its nucleus, needs
  // repair.
  if (state != onsetState || syllabicOnset) return;
  if (!component.isEmpty() && component.last() == mark) {
    report(29713, component.length() - 1);
    component.truncate(1);
    return;
  }
  if (syllableStart >= component.length()) return;
  // Copied before the deletion, because both messages below show the text with the part that is
  // lost.
  const std::string before = component.text();
  component.remove(syllableStart, component.length() - 1);
  // Removing the unfinished onset can leave the mark that preceded it at the end. For vowel, mark,
  // consonant, consonant, syllableStart is 2 and just the vowel remains.
  if (!component.isEmpty() && component.last() == mark) component.truncate(1);
  if (component.isEmpty())
    handler.handleMessage(TranscriptionMessage(29714, before, bufferPosition));
  else
    handler.handleMessage(TranscriptionMessage(29715, bufferPosition,
                                               UnsignedImage(syllableStart + 1), before));
}

}  // namespace

void ValidateTranscription(aString& transcription, const aPhonemeInventory& inventory,
                           aMessageHandler& handler, uint32_t bufferPosition, bool trace) {
  aValidation(transcription, inventory, handler, bufferPosition, trace).run();
}
