// The word node: constructors, book mark and part of speech, position
// queries, debug print and XML element.

#include "common/tree/word.h"

#include <iostream>
#include <sstream>
#include <utility>

#include "common/tree/accent.h"
#include "common/tree/paragraph.h"
#include "common/tree/phoneme.h"
#include "common/tree/phrases.h"
#include "common/tree/syllable.h"
#include "common/tree/tts_tree.h"
#include "common/tree/xml_speech_tag.h"
#include "cppbase/images.h"
#include "cppbase/message_list.h"
#include "tree/node_links.h"
#include "tree/node_xml.h"
#include "tree/tts_tree_raise.h"

namespace {

// Implements the word node of a TTS tree, from construction to its text and XML forms. Three
// constructors fill it with more and more detail, and each ends in the same test for an empty
// orthography. The setters report a refused or replaced value as a warning on the tree's message
// handler and carry on, while a missing link raises a failure. Position queries climb from the
// word to its minor phrase, major phrase and paragraph and compare word pointers. Print and
// writeXML read the link fields directly instead of the checked getters, so a word that is only
// partly linked can still be shown.
const char* const sourceFile = "ttslibs/common/word";
const char* const prefix = "tts-word:";
const char* const elementName = "aWord";

// Scalings are held in units of 1/1024, so 1536 gives "1.5". The division is in double and the
// stream's default six significant digits apply: 819 gives "0.799805".
std::string Quotient(uint16_t value) {
  std::ostringstream text;
  text << value / 1024.0;
  return text.str();
}

// Shows the stored value first and the factor after it, so 1536 becomes "1536 (1.5)" and no
// precision is lost to rounding.
std::string ScalingImage(uint16_t value) {
  return UnsignedImage(value) + " (" + Quotient(value) + ")";
}

// Only exactly 1024, a factor of one, gets the name; 1025 already falls through to "1025
// (1.00098)".
std::string PitchScalingImage(uint16_t value) {
  if (value == 1024) return UnsignedImage(value) + " (NoPitchScaling)";
  return ScalingImage(value);
}

// The names belong to exact values, not to ranges: 819 prints as "819 (fast)", but 512 prints as
// "512 (0.5)". Larger values are slower, as the value scales duration and not speed.
std::string SpeechRateImage(uint16_t value) {
  const char* name = nullptr;
  switch (value) {
    case 102: name = "fastest"; break;
    case 819: name = "fast"; break;
    case 1024: name = "normal"; break;
    case 1229: name = "slow"; break;
    case 2048: name = "slowest"; break;
    // Returning here guarantees that name is set when the line after the switch uses it.
    default: return ScalingImage(value);
  }
  return UnsignedImage(value) + " (" + name + ")";
}

// The quotation marks keep an empty string visible in the print. The text between them is not
// escaped.
std::string Quoted(const aString& text) { return std::string("\"") + text.text() + "\""; }

}  // namespace

// Takes the four prosody values from the tree as they stand at this moment; later changes to the
// tree's settings do not reach this word through this constructor. The tree is dereferenced in the
// initializer list, so it must not be null. Links, counts, syntax set, part of speech and book
// mark are not set here and start with whatever the class gives them.
aWord::aWord(aTTSTree* tree, const aString& orthography, uint32_t position, const aString& lemma,
             const aString& partOfSpeechString, aWordFeatureSet wordFeatureSet,
             aWordFateSet fateSet)
    : aTreeNode(tree),
      orthographyField(orthography),
      positionField(position),
      wordFeatureSetField(wordFeatureSet),
      fateSetField(fateSet),
      lemmaField(lemma),
      additionalAspirationField(tree->additionalAspiration()),
      additionalSpectralTiltField(tree->additionalSpectralTilt()),
      pitchScalingField(tree->pitchScaling()),
      speechRateField(tree->rateScalar()),
      partOfSpeechStringField(partOfSpeechString) {
  // Each constructor passes its own number, which is how a reported failure tells which of them
  // was used.
  checkOrthography(27401, "[word.constructor] Orthography is the empty string.");
}

// Sets the word's own values one by one, so the tree's current prosody settings play no part. It
// sets no phrase, syllable, phoneme or accent links; those must be made before the checked getters
// and position queries can be used.
aWord::aWord(aTTSTree* tree, const aString& orthography, uint32_t position,
             aWordFeatureSet wordFeatureSet, aWordFateSet fateSet, aWordSyntaxSet syntaxSet,
             const aString& lemma, uint16_t additionalAspiration,
             uint16_t additionalSpectralTilt, uint16_t pitchScaling, uint16_t speechRate,
             aPartOfSpeech partOfSpeech, const aString& partOfSpeechString, uint32_t bookMark)
    : aTreeNode(tree),
      orthographyField(orthography),
      positionField(position),
      wordFeatureSetField(wordFeatureSet),
      fateSetField(fateSet),
      syntaxSetField(syntaxSet),
      lemmaField(lemma),
      additionalAspirationField(additionalAspiration),
      additionalSpectralTiltField(additionalSpectralTilt),
      pitchScalingField(pitchScaling),
      speechRateField(speechRate),
      partOfSpeechField(partOfSpeech),
      partOfSpeechStringField(partOfSpeechString),
      bookMarkField(bookMark) {
  checkOrthography(27402, "Orthography is the empty string.");
}

// Sets the links and counts along with the values. They are stored as given: nothing here compares
// syllableCount or phonemeCount with the ranges, or makes the linked nodes point back to this
// word, so the caller must pass a consistent set. Both counts are 8 bits wide and hold at most
// 255.
aWord::aWord(aTTSTree* tree, const aString& orthography, uint32_t position,
             aMinorPhrase* minorPhrase, anIntermediatePhrase* intermediatePhrase,
             anAccentualPhrase* accentualPhrase, aSyllable* firstSyllable,
             aSyllable* lastSyllable, uint8_t syllableCount, aPhoneme* firstPhoneme,
             aPhoneme* lastPhoneme, uint8_t phonemeCount, aWordFeatureSet wordFeatureSet,
             aWordFateSet fateSet, aWordSyntaxSet syntaxSet, const aString& lemma,
             uint16_t additionalAspiration, uint16_t additionalSpectralTilt,
             uint16_t pitchScaling, uint16_t speechRate, aSyllable* accentedSyllable,
             anAccent* accent, aPartOfSpeech partOfSpeech, const aString& partOfSpeechString,
             uint32_t bookMark, const aString& speechControlText)
    : aTreeNode(tree),
      orthographyField(orthography),
      positionField(position),
      minorPhraseField(minorPhrase),
      intermediatePhraseField(intermediatePhrase),
      accentualPhraseField(accentualPhrase),
      firstSyllableField(firstSyllable),
      lastSyllableField(lastSyllable),
      syllableCountField(syllableCount),
      firstPhonemeField(firstPhoneme),
      lastPhonemeField(lastPhoneme),
      phonemeCountField(phonemeCount),
      wordFeatureSetField(wordFeatureSet),
      fateSetField(fateSet),
      syntaxSetField(syntaxSet),
      lemmaField(lemma),
      additionalAspirationField(additionalAspiration),
      additionalSpectralTiltField(additionalSpectralTilt),
      pitchScalingField(pitchScaling),
      speechRateField(speechRate),
      accentedSyllableField(accentedSyllable),
      accentField(accent),
      partOfSpeechField(partOfSpeech),
      partOfSpeechStringField(partOfSpeechString),
      bookMarkField(bookMark),
      speechControlTextField(speechControlText) {
  // The test comes after all members are initialized. If it raises, the body of the destructor
  // does not run, as the word was never fully constructed.
  checkOrthography(27403, "[word.constructor] Orthography is the empty string.");
}

// Does no more than trace when node debugging is on; the body releases none of the linked phrases,
// syllables, phonemes or accent.
aWord::~aWord() {
  if (debugNodes())
    std::cerr << "[word.destructor] Entered for node " << nodeIdField << "; orthography is \""
              << orthographyField.text() << "\"." << std::endl;
}

// The line reported is that of this helper for all three constructors, so the number must stay
// different for each caller.
void aWord::checkOrthography(uint16_t number, const char* text) const {
  if (orthographyField.isEmpty())
    RaiseTreeFailure(number, emptyStringError, text, sourceFile, __LINE__);
}

// Fixes the meaning of the message inserts: %(1) is the node identifier, %(2) the orthography, and
// %(3) and %(4) are the caller's own, usually the old and the new value. A text that uses the last
// two needs both arguments.
void aWord::warn(uint16_t number, const char* text, std::string insert3,
                 std::string insert4) const {
  aMessage message(number, warningSeverity, text, sourceFile, __LINE__,
                   UnsignedImage(nodeIdField), orthographyField.text(), std::move(insert3),
                   std::move(insert4));
  // Reaches the handler through the tree, so a word can warn only while its tree exists. Control
  // returns to the setter, which decides whether the new value is stored.
  treeField->messageHandler().addMessage(message);
}

// Zero stands for "no book mark", so it can't be assigned and an existing mark can't be removed
// this way. Assigning 5, 5 and then 7 stores 5 without a message, ignores the repeat, then warns
// with 5 as %(3) and 7 as %(4) and keeps 7.
void aWord::assignBookMark(uint32_t value) {
  if (value == 0) {
    warn(27404,
         "An attempt has been made to assign the book mark value zero to word node "
         "%(1) with the orthography \"%(2)\".  Zero is reserved as a book mark "
         "value.  The attempted assignment has therefore been ignored.");
    return;
  }
  // Must come before the test for an existing mark, or repeating the same mark would be reported
  // as a replacement.
  if (value == bookMarkField) return;
  if (bookMarkField != 0) {
    warn(27405,
         "Word node %(1) with the orthography \"%(2)\" already has the book mark "
         "%(3), but is now being assigned the new book mark %(4).  A word node can "
         "have at most one book mark.  The new book mark has therefore replaced the "
         "previous book mark.",
         UnsignedImage(bookMarkField), UnsignedImage(value));
  }
  // Stored only after the warning, which still needs the old value.
  bookMarkField = value;
}

// Works like assignBookMark, except that the empty value is not refused: assigning
// unassignedPartOfSpeech to a word that has a part of speech gives the replacement warning and
// then clears it. A first assignment and a repeated one are silent.
void aWord::assignPartOfSpeech(aPartOfSpeech value) {
  if (value == partOfSpeechField) return;
  if (partOfSpeechField != unassignedPartOfSpeech) {
    warn(27406,
         "Word node %(1) with the orthography \"%(2)\" already has the part of "
         "speech %(3), but is now being assigned the new part of speech %(4).  A "
         "word node can have at most one part of speech.  The new part of speech has "
         "therefore replaced the previous part of speech.",
         PartOfSpeechImage(partOfSpeechField), PartOfSpeechImage(value));
  }
  partOfSpeechField = value;
}

// Compares node identity, not orthography, so a repeated word in the same phrase is not confused
// with this one. In a phrase of one word this query and the next are both true.
bool aWord::isFirstInMinorPhrase() const { return minorPhrase()->firstWord() == this; }

bool aWord::isLastInMinorPhrase() const { return minorPhrase()->lastWord() == this; }

// The minor phrase is tested first, so the major phrase link is asked for only when the word ends
// its minor phrase.
bool aWord::isLastInMajorPhrase() const {
  aMinorPhrase* phrase = minorPhrase();
  return phrase->lastWord() == this && phrase->majorPhrase()->lastWord() == this;
}

// The first word of a paragraph must also be first in its minor and its major phrase, so the climb
// stops at the first level where it is not. The links above that level are then never followed.
bool aWord::isFirstInParagraph() const {
  aMinorPhrase* phrase = minorPhrase();
  if (phrase->firstWord() != this) return false;
  aMajorPhrase* major = phrase->majorPhrase();
  if (major->firstWord() != this) return false;
  return major->paragraph()->firstWord() == this;
}

// The four position queries go through here. A word outside a minor phrase therefore ends in
// failure 29507 and does not simply answer false.
aMinorPhrase* aWord::minorPhrase() const {
  return RequiredLink(minorPhraseField, 29507, noParentError, "minorPhraseField is NULL.", sourceFile, __LINE__);
}

// Code that must cope with a word without phonemes should not ask here; print and writeXML use the
// field itself for that reason.
aPhoneme* aWord::firstPhoneme() const {
  return RequiredLink(firstPhonemeField, 29502, emptyListError, "firstPhonemeField is NULL.", sourceFile, __LINE__);
}

aPhoneme* aWord::lastPhoneme() const {
  return RequiredLink(lastPhonemeField, 29505, emptyListError, "lastPhonemeField is NULL.", sourceFile, __LINE__);
}

// Both judge by the first syllable: a word has syllables or it has none.
aSyllable* aWord::firstSyllable() const {
  if (firstSyllableField == nullptr)
    RaiseTreeFailure(29503, emptyListError,
                     "firstSyllable was invoked for a word with no syllables.", sourceFile,
                     __LINE__);
  return firstSyllableField;
}

aSyllable* aWord::lastSyllable() const {
  // The two syllable fields must be set and cleared together: a word with only lastSyllableField
  // set counts as having no syllables.
  if (firstSyllableField == nullptr)
    RaiseTreeFailure(29506, emptyListError,
                     "lastSyllable was invoked for a word with no syllables.", sourceFile,
                     __LINE__);
  return lastSyllableField;
}

// Prints the heading and closing line at the given indentation and the fields three columns
// deeper. Links appear as references only, so printing a word does not descend into its syllables
// or phonemes.
void aWord::print(std::ostream& stream, const std::string& indentation,
                  bool printAddresses) const {
  // Decided once and handed to the heading, the base class, the references and the closing line,
  // so they agree about showing addresses.
  const bool show = showAddresses(printAddresses);
  const std::string inner = indentation + "   ";
  printHeading(stream, indentation, "Word node ", show);
  // The qualified call runs the base version for the common node fields; an unqualified one would
  // come back to this method.
  aTreeNode::print(stream, inner, show);
  PrintNodeField(stream, inner, "orthography", Quoted(orthographyField));
  PrintNodeField(stream, inner, "position", UnsignedImage(positionField));
  PrintNodeField(stream, inner, "minorPhrase", nodeReference(minorPhraseField, show));
  PrintNodeField(stream, inner, "intermediatePhrase",
                 nodeReference(intermediatePhraseField, show));
  PrintNodeField(stream, inner, "accentualPhrase", nodeReference(accentualPhraseField, show));
  PrintNodeField(stream, inner, "firstSyllable", nodeReference(firstSyllableField, show));
  PrintNodeField(stream, inner, "lastSyllable", nodeReference(lastSyllableField, show));
  PrintNodeField(stream, inner, "syllableCount", UnsignedImage(syllableCountField));
  PrintNodeField(stream, inner, "firstPhoneme", nodeReference(firstPhonemeField, show));
  PrintNodeField(stream, inner, "lastPhoneme", nodeReference(lastPhonemeField, show));
  PrintNodeField(stream, inner, "phonemeCount", UnsignedImage(phonemeCountField));
  PrintNodeField(stream, inner, "wordFeatureSet", EmptyFlagSetImage(wordFeatureSetField));
  PrintNodeField(stream, inner, "fateSet", EmptyFlagSetImage(fateSetField));
  PrintNodeField(stream, inner, "syntaxSet", EmptyFlagSetImage(syntaxSetField));
  PrintNodeField(stream, inner, "lemma", Quoted(lemmaField));
  PrintNodeField(stream, inner, "additionalAspiration", ScalingImage(additionalAspirationField));
  PrintNodeField(stream, inner, "additionalSpectralTilt",
                 ScalingImage(additionalSpectralTiltField));
  PrintNodeField(stream, inner, "pitchScaling", PitchScalingImage(pitchScalingField));
  PrintNodeField(stream, inner, "speechRate", SpeechRateImage(speechRateField));
  PrintNodeField(stream, inner, "accentedSyllable", nodeReference(accentedSyllableField, show));
  PrintNodeField(stream, inner, "accent", nodeReference(accentField, show));
  PrintNodeField(stream, inner, "partOfSpeech", PartOfSpeechImage(partOfSpeechField));
  PrintNodeField(stream, inner, "partOfSpeechString", Quoted(partOfSpeechStringField));
  PrintNodeField(stream, inner, "bookMark", UnsignedImage(bookMarkField));
  PrintNodeField(stream, inner, "speechControlText", Quoted(speechControlTextField));
  printClosing(stream, indentation, "} // end word node ", show);
}

// Writes the word as an element with its syllables nested inside. Other relations, such as
// phrases, phonemes and accent, are written only as reference attributes.
void aWord::writeXML(std::ostream& stream, unsigned indentation,
                     const char* documentType) const {
  // Writes the prolog only when documentType is not null. Pass null when the word is nested in a
  // larger document, since an XML declaration may stand only at the very start.
  WriteXMLDocumentStart(stream, prefix, elementName, documentType);
  anXMLTagAbstraction tag(prefix, elementName, indentation, stream);
  // The id goes through the same node overload as the links below, so a reference to this word
  // elsewhere has the same form as its id.
  tag.addAttribute("id", static_cast<const aTreeNode*>(this));
  tag.addAttribute("next", nextNodeField);
  tag.addAttribute("orthography", std::string(orthographyField.text()));
  tag.addAttribute("firstPhoneme", firstPhonemeField);
  tag.addAttribute("lastPhoneme", lastPhonemeField);
  tag.addAttribute("accentualPhrase", accentualPhraseField);
  tag.addAttribute("intermediatePhrase", intermediatePhraseField);
  tag.addAttribute("minorPhrase", minorPhraseField);
  tag.addAttribute("accent", accentField);
  tag.addAttribute("accentedSyllable", accentedSyllableField);
  tag.addAttribute("speechControl", std::string(speechControlTextField.text()));
  tag.addAttribute("partOfSpeechString", std::string(partOfSpeechStringField.text()));
  tag.addAttribute("partOfSpeech", PartOfSpeechImage(partOfSpeechField));
  tag.addAttribute("bookMark", bookMarkField);
  // Dividing by 1024.0 keeps the fraction; an integer division would turn 819 into 0. Unlike
  // print, the XML holds the factor alone and not the stored value.
  tag.addAttribute("speechRate", speechRateField / 1024.0);
  tag.addAttribute("pitchScaling", pitchScalingField / 1024.0);
  tag.addAttribute("lemma", std::string(lemmaField.text()));
  tag.addAttribute("syntax", EmptyFlagSetImage(syntaxSetField));
  tag.addAttribute("fate", EmptyFlagSetImage(fateSetField));
  tag.addAttribute("additionalSpectralTilt", additionalSpectralTiltField / 1024.0);
  tag.addAttribute("additionalAspiration", additionalAspirationField / 1024.0);
  tag.addAttribute("wordFeatures", EmptyFlagSetImage(wordFeatureSetField));
  tag.addAttribute("position", positionField);
  // Attributes must be added before this call. The tag ends in ">" and not "/>", so the element
  // stays open for the syllables and needs the end tag below.
  tag.write();
  WriteNodeRange<aSyllable>(stream, indentation + 3, firstSyllableField, lastSyllableField);
  WriteXMLEndTag(stream, indentation, prefix, elementName);
}

// Adds the orthography to the usual node reference. A null word gets the bare reference and is not
// dereferenced.
std::string WordReference(const aWord* word, bool show) {
  std::string text = aTreeNode::nodeReference(word, show);
  if (word != nullptr) text += std::string(" (\"") + word->orthographyField.text() + "\")";
  return text;
}
