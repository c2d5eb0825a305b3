/*
 * Attaches markers in the text to words: part of speech, book mark, emphasis and comments. For the
 * first three, record hands the word to the base class and then writes the marker's value into it.
 * When a book mark or comment finds no word, diagnose leaves its text on the last minor phrase
 * instead.
 */
#include "common/controls/word_marker_controls.h"

#include <iostream>
#include <limits>

#include "common/tree/phrases.h"
#include "common/tree/tts_tree.h"
#include "controls/speech_control_print.h"
#include "cppbase/images.h"

namespace {

// A marker that found no word leaves its text on the last minor phrase.
void KeepOnMinorPhrase(const aSpeechControl& control, const char* traceName,
                       aMinorPhrase& minorPhrase) {
  // Tracing writes to the error stream and has no effect on the phrase; the address appears only
  // when showAddress allows it.
  if (control.trace()) {
    const std::string address = control.showAddress() ? " at " + AddressImage(&control) : "";
    std::cerr << "[" << traceName << ".diagnose] Entered for speech control" << address << " {\n";
    control.print(std::cerr, "   ", false);
    std::cerr << "} // end speech control" << address << std::endl;
  }
  aString& text = minorPhrase.speechControlTextField;
  // Several markers can end up on one phrase; the space keeps their texts apart, and the first
  // gets none in front.
  if (!text.isEmpty()) text += ' ';
  text += control.text();
}

}  // namespace

aPartOfSpeechControl::aPartOfSpeechControl(const char* text, std::size_t length,
                                           aPartOfSpeech partOfSpeech)
    : aSpeechControl(text, length, wordSpeechControlScope), partOfSpeechField(partOfSpeech) {}

void aPartOfSpeechControl::record(aWord& word) {
  aSpeechControl::record(word);
  word.assignPartOfSpeech(partOfSpeechField);
}

void aPartOfSpeechControl::print(std::ostream& stream, const std::string& indentation,
                                 bool) const {
  aControlPrint(stream, indentation, *this, addressSuffix(), "Part of speech speech control object")
      .field("partOfSpeechField", PartOfSpeechImage(partOfSpeechField));
}

aBookMarkControl::aBookMarkControl(const char* text, std::size_t length, uint32_t bookMark)
    : aSpeechControl(text, length, wordSpeechControlScope), bookMarkField(bookMark) {}

void aBookMarkControl::record(aWord& word) {
  aSpeechControl::record(word);
  word.assignBookMark(bookMarkField);
}

// The phrase receives the number as well as the text, so the book mark still has a place though no
// word carries it.
void aBookMarkControl::diagnose(aMinorPhrase& lastMinorPhrase) {
  KeepOnMinorPhrase(*this, "aBookMarkControl", lastMinorPhrase);
  lastMinorPhrase.assignBookMark(bookMarkField);
}

void aBookMarkControl::print(std::ostream& stream, const std::string& indentation, bool) const {
  aControlPrint(stream, indentation, *this, addressSuffix(), "Book mark speech control object")
      .field("bookMarkField", UnsignedImage(bookMarkField));
}

// The largest float marks a missing prominence and becomes NoProminence. It is tested before
// scaling because 1024 times that value is beyond a float's range.
anEmphasizeWordControl::anEmphasizeWordControl(const char* text, std::size_t length,
                                               float prominence)
    : aSpeechControl(text, length, wordSpeechControlScope),
      prominenceField(prominence == std::numeric_limits<float>::max()
                          ? NoProminence
                          : Scaled(prominence, 1024.0f)) {}

void anEmphasizeWordControl::record(aWord& word) {
  aSpeechControl::record(word);
  // The accent is added through the word's own tree, so the word must already belong to one. With
  // accentNone it carries the prominence without naming an accent shape.
  word.treeField->appendAccent(word, accentNone, prominenceField);
  word.fateSetField.insert(isAccentedFate);
  word.fateSetField.insert(isMarkedFate);
  word.fateSetField.insert(isProminenceMarkedFate);
}

void anEmphasizeWordControl::print(std::ostream& stream, const std::string& indentation,
                                   bool) const {
  aControlPrint(stream, indentation, *this, addressSuffix(),
                "Emphasize word speech control object")
      .field("prominenceField", ProminenceImage(prominenceField));
}

aCommentControl::aCommentControl(const char* text, std::size_t length)
    : aSpeechControl(text, length, wordSpeechControlScope) {}

// A comment has no value to hand on, so keeping its text is all that happens.
void aCommentControl::diagnose(aMinorPhrase& lastMinorPhrase) {
  KeepOnMinorPhrase(*this, "aCommentControl", lastMinorPhrase);
}

void aCommentControl::print(std::ostream& stream, const std::string& indentation, bool) const {
  aControlPrint(stream, indentation, *this, addressSuffix(), "Comment speech control object");
}
