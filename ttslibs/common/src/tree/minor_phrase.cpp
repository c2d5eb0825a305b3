// The minor phrase node: its tones, book mark and nuclear word, its two
// silences, debug print and XML element.

#include <cmath>
#include <ostream>

#include "common/tree/accent.h"
#include "common/tree/phoneme.h"
#include "common/tree/phrases.h"
#include "common/tree/speech_rendering.h"
#include "common/tree/tts_tree.h"
#include "common/tree/word.h"
#include "cppbase/images.h"
#include "cppbase/message_list.h"
#include "tree/node_links.h"
#include "tree/node_xml.h"

namespace {

// Reported together with __LINE__ in the failures and warnings raised below, so the text
// identifies this source in a message without depending on the path used by the build.
const char* const sourceFile = "ttslibs/common/minorphr";
// The colon is part of the prefix, so element names are passed to the XML helpers without one.
const char* const prefix = "tts-minphrase:";
const char* const elementName = "aMinorPhrase";

// Truncation toward zero; values outside 0 .. 65535 (and NaN) are held to
// the range rather than left to an undefined conversion.
uint16_t ProminenceFromReal(double prominence) {
  // The comparison is negated on purpose: NaN fails every ordered comparison, so it lands here
  // with zero and the negatives. Written as prominence <= 0.0, the test would let NaN through to
  // the cast.
  if (!(prominence > 0.0)) return 0;
  if (prominence >= 65535.0) return 65535;
  // Only values above 0 and below 65535 get here, so the cast is defined. For example 12.9 gives
  // 12 and 0.4 gives 0, while 70000 has already been returned as 65535.
  return static_cast<uint16_t>(prominence);
}

// Accepts accentNone besides the two given profiles, so callers name just the real tones and a
// tone can still be attached explicitly as "none".
bool OneOf(anAccentProfile profile, anAccentProfile a, anAccentProfile b) {
  return profile == a || profile == b || profile == accentNone;
}

// Each tone and the phrase accent is attached at most once; Text names the
// phrase's id and address.
void RequireNoAccentYet(const anAccent* accent, const aMinorPhrase* phrase, uint16_t number,
                        anExceptionKind kind, const char* text) {
  // The attach methods call this before they create an accent, so a refused second attachment
  // leaves the existing accent in place and makes no new one. The caller supplies the number, kind
  // and text, which lets each tone report its own failure.
  if (accent != nullptr)
    RaiseTreeFailure(number, kind, text, sourceFile, __LINE__, UnsignedImage(phrase->nodeId()),
                     AddressImage(phrase));
}

// The final boundary tone and the phrase accent are plain high or low.
void RequireHighOrLow(anAccentProfile profile, uint16_t number) {
  // Passes accentL, accentH and accentNone. The percent profiles used for the initial boundary
  // tone are refused here.
  if (!OneOf(profile, accentL, accentH))
    RaiseTreeFailure(number, valueError,
                     "Profile is %(1), but is required to be one of the set {accentH, accentL, "
                     "accentNone}.",
                     sourceFile, __LINE__, AccentProfileImage(profile));
}

// Writes one group element with an empty element per point, three columns further in. The group is
// written even when the vector is empty, so a reader finds the start and end tags with nothing
// between them. With a phrase at indentation 0 the group stands at 3 and its points at 6.
void WriteSourcePoints(std::ostream& stream, unsigned indentation, const char* groupName,
                       const char* pointPrefix, const char* pointName,
                       const std::vector<aSourcePoint>& points) {
  anXMLTagAbstraction group(prefix, groupName, indentation, stream);
  group.write();
  for (const aSourcePoint& point : points) {
    anXMLEmptyTagAbstraction tag(pointPrefix, pointName, indentation + 3, stream);
    tag.addAttribute("time", point.time);
    tag.addAttribute("value", static_cast<double>(point.value));
    tag.write();
  }
  // The group's start tag was written by group.write(), and its end tag is written here, after the
  // last point. An early return between the two would leave the element open.
  WriteXMLEndTag(stream, indentation, prefix, groupName);
}

}  // namespace

// Builds the smallest phrase: one intermediate phrase and one word, each serving as both first and
// last. The word is dereferenced for its first phoneme, so it must be non-null and already have
// its phonemes linked. The two silences receive this phrase as their owner while it is still being
// constructed.
aMinorPhrase::aMinorPhrase(aTTSTree* tree, anIntermediatePhrase* intermediatePhrase,
                           aWord* word, aSpeechRendering* speechRendering)
    : aTreeNode(tree),
      firstIntermediatePhraseField(intermediatePhrase),
      lastIntermediatePhraseField(intermediatePhrase),
      firstWordField(word),
      lastWordField(word),
      firstPhonemeField(word->firstPhoneme()),
      speechRenderingField(speechRendering),
      initialSilenceField(this, true),
      finalSilenceField(this, false) {}

// Rebuilds a phrase from complete state. The links are stored as given, with no check that first
// and last belong together or are set; an empty one shows up when its accessor is called. The
// point vectors are taken by value and moved into place, so a caller that passes temporaries pays
// for no extra copy.
aMinorPhrase::aMinorPhrase(
    aTTSTree* tree, aMajorPhrase* majorPhrase, anIntermediatePhrase* firstIntermediatePhrase,
    anIntermediatePhrase* lastIntermediatePhrase, aWord* firstWord, aWord* lastWord,
    aPhoneme* firstPhoneme, aSpeechRendering* speechRendering,
    aMinorPhraseFeatureSet minorPhraseFeatureSet, anAccent* initialBoundaryTone,
    anAccent* finalBoundaryTone, anAccent* phraseAccent, aWord* nuclearAccentedWord,
    std::vector<aSourcePoint> aspirationSourcePoints,
    std::vector<aSourcePoint> openQuotientSourcePoints,
    std::vector<aSourcePoint> spectralTiltSourcePoints, const aSilencePhoneme& initialSilence,
    const aSilencePhoneme& finalSilence, uint32_t bookMark, const aString& speechControlText)
    : aTreeNode(tree),
      majorPhraseField(majorPhrase),
      firstIntermediatePhraseField(firstIntermediatePhrase),
      lastIntermediatePhraseField(lastIntermediatePhrase),
      firstWordField(firstWord),
      lastWordField(lastWord),
      firstPhonemeField(firstPhoneme),
      speechRenderingField(speechRendering),
      minorPhraseFeatureSetField(minorPhraseFeatureSet),
      initialBoundaryToneField(initialBoundaryTone),
      finalBoundaryToneField(finalBoundaryTone),
      phraseAccentField(phraseAccent),
      nuclearAccentedWordField(nuclearAccentedWord),
      aspirationSourcePointsField(std::move(aspirationSourcePoints)),
      openQuotientSourcePointsField(std::move(openQuotientSourcePoints)),
      spectralTiltSourcePointsField(std::move(spectralTiltSourcePoints)),
      initialSilenceField(initialSilence),
      finalSilenceField(finalSilence),
      bookMarkField(bookMark),
      speechControlTextField(speechControlText) {
  // The silences always belong to the phrase that holds them.
  initialSilenceField.minorPhraseField = this;
  // The silences were copied from the arguments and may carry another phrase's link and either
  // flag value. Both are overwritten, so the flag follows from the member that holds the silence
  // and not from what the caller passed.
  initialSilenceField.initialField = true;
  finalSilenceField.minorPhraseField = this;
  finalSilenceField.initialField = false;
}

// Deletes none of the linked words, phrases or accents; it just traces. The two silences are
// members and end with the phrase, so pointers to them must not outlive it.
aMinorPhrase::~aMinorPhrase() { traceDestructor("minorPhrase"); }

// The link accessors from here to majorPhrase() never return null: an empty field throws with a
// number of its own, so callers can chain on the result. Code that must cope with a partly linked
// phrase has to read the fields directly, as print does.
anIntermediatePhrase* aMinorPhrase::firstIntermediatePhrase() const {
  return RequiredLink(firstIntermediatePhraseField, 28001, emptyListError,
                      "firstIntermediatePhraseField is NULL.", sourceFile, __LINE__);
}

aPhoneme* aMinorPhrase::firstPhoneme() const {
  return RequiredLink(firstPhonemeField, 28002, emptyListError, "firstPhonemeField is NULL.",
                      sourceFile, __LINE__);
}

aWord* aMinorPhrase::firstWord() const {
  return RequiredLink(firstWordField, 28003, emptyListError, "firstWordField is NULL.",
                      sourceFile, __LINE__);
}

anIntermediatePhrase* aMinorPhrase::lastIntermediatePhrase() const {
  return RequiredLink(lastIntermediatePhraseField, 28004, emptyListError,
                      "lastIntermediatePhraseField is NULL.", sourceFile, __LINE__);
}

aWord* aMinorPhrase::lastWord() const {
  return RequiredLink(lastWordField, 28005, emptyListError, "lastWordField is NULL.",
                      sourceFile, __LINE__);
}

// An empty parent link is reported as noParentError, whereas the empty child links above give
// emptyListError. A phrase made by the short constructor is not given a major phrase there, so the
// link must be set before this is called.
aMajorPhrase* aMinorPhrase::majorPhrase() const {
  return RequiredLink(majorPhraseField, 28006, noParentError, "majorPhraseField is NULL.",
                      sourceFile, __LINE__);
}

aSyllable* aMinorPhrase::firstSyllable() const { return firstWord()->firstSyllable(); }
aSyllable* aMinorPhrase::lastSyllable() const { return lastWord()->lastSyllable(); }
// Derived through the last word, while the first phoneme is a stored field. A change at the start
// of the phrase therefore has to update firstPhonemeField as well as the word; at the end,
// updating the last word is enough.
aPhoneme* aMinorPhrase::lastPhoneme() const { return lastWord()->lastPhoneme(); }

// Compares node identity, not position, and throws 28006 when the phrase has no major phrase yet.
bool aMinorPhrase::isFirstInMajorPhrase() const {
  return majorPhrase()->firstMinorPhrase() == this;
}

bool aMinorPhrase::isLastInMajorPhrase() const {
  return majorPhrase()->lastMinorPhrase() == this;
}

// Zero stands for "no book mark" in bookMarkField, so it cannot be assigned. Problems here are
// warnings sent to the tree's message handler, not exceptions. Starting from 0, assigning 7 stores
// it silently, 7 again does nothing, 9 warns with 25102 and replaces it, and 0 warns with 25101
// and leaves 9.
void aMinorPhrase::assignBookMark(uint32_t value) {
  if (value == 0) {
    aMessage message(25101, warningSeverity,
                     "An attempt has been made to assign the book mark value zero to minor "
                     "phrase node %(1).  Zero is reserved as a book mark value.  The attempted "
                     "assignment has therefore been ignored.",
                     sourceFile, __LINE__, UnsignedImage(nodeIdField));
    treeField->messageHandler().addMessage(message);
    return;
  }
  // Must come before the test for an existing mark, otherwise repeating the same value would warn
  // about a replacement that changes nothing.
  if (value == bookMarkField) return;
  if (bookMarkField != 0) {
    aMessage message(25102, warningSeverity,
                     "Minor phrase node %(1) already has the book mark %(2), but is now being "
                     "assigned the new book mark %(3).  A minor phrase node can have at most one "
                     "book mark.  The new book mark has therefore replaced the previous book "
                     "mark.",
                     sourceFile, __LINE__, UnsignedImage(nodeIdField),
                     UnsignedImage(bookMarkField), UnsignedImage(value));
    treeField->messageHandler().addMessage(message);
  }
  // Reached for a first mark and, after the warning, for a replacement: the latest non-zero value
  // wins.
  bookMarkField = value;
}

// Both checks run before the accent is created, so a failure leaves the phrase unchanged. The
// accent comes from the tree's newAccent, and the phrase keeps a link to it that is also returned.
anAccent* aMinorPhrase::attachInitialBoundaryTone(anAccentProfile profile, double prominence) {
  RequireNoAccentYet(initialBoundaryToneField, this, 25105, operationError,
                     "An attempt has been made to attach a second initial boundary tone accent "
                     "to minor phrase node %(1) at %(2).  A minor phrase can have at most one "
                     "initial boundary tone accent.");
  // The initial tone takes the percent profiles, unlike the final tone and the phrase accent,
  // which go through RequireHighOrLow.
  if (!OneOf(profile, accentLPercent, accentHPercent))
    RaiseTreeFailure(25106, valueError,
                     "Profile is %(1), but is required to be one of the set {accentHPercent, "
                     "accentLPercent, accentNone}.",
                     sourceFile, __LINE__, AccentProfileImage(profile));
  initialBoundaryToneField = treeField->newAccent(profile, ProminenceFromReal(prominence));
  return initialBoundaryToneField;
}

// Follows the same order as the initial tone: refuse a second one, check the profile, then create
// and link. If both conditions fail, the report is the duplicate (25103), not the profile (25104).
anAccent* aMinorPhrase::attachFinalBoundaryTone(anAccentProfile profile, double prominence) {
  RequireNoAccentYet(finalBoundaryToneField, this, 25103, operationError,
                     "An attempt has been made to attach a second final boundary tone accent to "
                     "minor phrase node %(1) at %(2).  A minor phrase can have at most one final "
                     "boundary tone accent.");
  RequireHighOrLow(profile, 25104);
  finalBoundaryToneField = treeField->newAccent(profile, ProminenceFromReal(prominence));
  return finalBoundaryToneField;
}

anAccent* aMinorPhrase::attachPhraseAccent(anAccentProfile profile, double prominence) {
  RequireNoAccentYet(phraseAccentField, this, 25109, valueError,
                     "An attempt has been made to attach a second phrase accent to minor phrase "
                     "node %(1) at %(2).  A minor phrase can have at most one phrase accent.");
  RequireHighOrLow(profile, 25110);
  // The real prominence is truncated and held to 16 bits here, so 3.7 is handed to the tree as 3.
  phraseAccentField = treeField->newAccent(profile, ProminenceFromReal(prominence));
  return phraseAccentField;
}

// Can succeed once per phrase: there is no replacement as with book marks, and assigning the same
// word a second time also throws 25108.
void aMinorPhrase::assignNuclearAccentedWord(aWord* word) {
  if (word == nullptr)
    RaiseTreeFailure(25107, NULLError,
                     "An attempt has been made to assign a NULL nuclear accented word to minor "
                     "phrase node %(1) at %(2).  A nuclear accented word must reference a word "
                     "node already in the TTS tree.",
                     sourceFile, __LINE__, UnsignedImage(nodeIdField), AddressImage(this));
  if (nuclearAccentedWordField != nullptr)
    RaiseTreeFailure(25108, operationError,
                     "An attempt has been made to assign a second nuclear accented word to minor "
                     "phrase node %(1) at %(2).  A minor phrase can have at most one nuclear "
                     "accented word.",
                     sourceFile, __LINE__, UnsignedImage(nodeIdField), AddressImage(this));
  nuclearAccentedWordField = word;
}

// Fills the tone fields that are still empty with accentNone accents and leaves attached ones
// alone, so a second call changes nothing. Call it after the attach methods: a filled field counts
// as attached, and attaching a real tone afterwards throws as a second one.
anAccent* aMinorPhrase::supplyMissingTones() {
  if (initialBoundaryToneField == nullptr)
    initialBoundaryToneField = treeField->newAccent(accentNone, 0);
  if (finalBoundaryToneField == nullptr)
    finalBoundaryToneField = treeField->newAccent(accentNone, NoProminence);
  if (phraseAccentField == nullptr) phraseAccentField = treeField->newAccent(accentNone, NoProminence);
  // Returns the phrase accent, whether it was attached earlier or has just been supplied, so the
  // result is the one tone the caller need not look up again.
  return phraseAccentField;
}

// Reads the link fields rather than the accessors, because a debug print must also work on a
// phrase whose links are still empty, where an accessor would throw.
void aMinorPhrase::print(std::ostream& stream, const std::string& indentation,
                         bool printAddresses) const {
  // The caller's wish is passed through showAddresses once and the result used throughout, so the
  // heading, the fields and the closing line agree.
  const bool show = showAddresses(printAddresses);
  const std::string inner = indentation + "   ";
  printHeading(stream, indentation, "Minor phrase node ", show);
  aTreeNode::print(stream, inner, show);
  PrintNodeField(stream, inner, "majorPhrase", nodeReference(majorPhraseField, show));
  PrintNodeField(stream, inner, "firstIntermediatePhrase",
                 nodeReference(firstIntermediatePhraseField, show));
  PrintNodeField(stream, inner, "lastIntermediatePhrase",
                 nodeReference(lastIntermediatePhraseField, show));
  PrintNodeField(stream, inner, "firstWord", WordReference(firstWordField, show));
  PrintNodeField(stream, inner, "lastWord", WordReference(lastWordField, show));
  PrintNodeField(stream, inner, "firstPhoneme", nodeReference(firstPhonemeField, show));
  PrintNodeField(stream, inner, "speechRendering", nodeReference(speechRenderingField, show));
  PrintNodeField(stream, inner, "minorPhraseFeatureSet", EmptyFlagSetImage(minorPhraseFeatureSetField));
  PrintNodeField(stream, inner, "initialBoundaryTone",
                 nodeReference(initialBoundaryToneField, show));
  PrintNodeField(stream, inner, "finalBoundaryTone", nodeReference(finalBoundaryToneField, show));
  PrintNodeField(stream, inner, "phraseAccent", nodeReference(phraseAccentField, show));
  PrintNodeField(stream, inner, "nuclearAccentedWord",
                 nodeReference(nuclearAccentedWordField, show));
  PrintNodeField(stream, inner, "bookMark", UnsignedImage(bookMarkField));
  PrintNodeField(stream, inner, "speechControlText",
                 std::string("\"") + speechControlTextField.text() + "\"");
  printClosing(stream, indentation, "} // end minor phrase node ", show);
}

// Writes the phrase as one element: scalar values and references as attributes, then accents,
// ranges, silences, intermediate phrases and source points as children. Attributes have to be
// added before tag.write(), which puts out the start tag; the end tag is written separately at the
// very end.
void aMinorPhrase::writeXML(std::ostream& stream, unsigned indentation,
                            const char* documentType) const {
  WriteXMLDocumentStart(stream, prefix, elementName, documentType);
  anXMLTagAbstraction tag(prefix, elementName, indentation, stream);
  tag.addAttribute("id", static_cast<const aTreeNode*>(this));
  tag.addAttribute("next", nextNodeField);
  tag.addAttribute("majorPhrase", majorPhraseField);
  tag.addAttribute("nuclearAccentWord", nuclearAccentedWordField);
  tag.addAttribute("phraseFeatures", EmptyFlagSetImage(minorPhraseFeatureSetField));
  tag.addAttribute("speechControlText", std::string(speechControlTextField.text()));
  tag.addAttribute("bookMark", bookMarkField);
  tag.addAttribute("speechRenderingNode", speechRenderingField);
  tag.write();
  const unsigned inner = indentation + 3;
  // The three accents may be null, in which case WriteWrappedNode leaves out the whole wrapper
  // element.
  WriteWrappedNode(stream, inner, prefix, "phraseAccent", phraseAccentField);
  WriteWrappedNode(stream, inner, prefix, "initialBoundaryTone", initialBoundaryToneField);
  WriteWrappedNode(stream, inner, prefix, "finalBoundaryTone", finalBoundaryToneField);
  WriteRangeElement(stream, inner, prefix, "words", firstWordField, lastWordField);
  // The phonemes go through accessors, unlike the words above. A phrase without a first phoneme or
  // last word throws here, when its start tag is already in the stream.
  WriteRangeElement(stream, inner, prefix, "phonemes", firstPhoneme(), lastPhoneme());
  // The silences are members, so their addresses are never null and both wrappers are always
  // written.
  WriteWrappedNode(stream, inner, prefix, "initialSilence", &initialSilenceField);
  WriteWrappedNode(stream, inner, prefix, "finalSilence", &finalSilenceField);
  // The intermediate phrases are nested in full, whereas words and phonemes appear above just as
  // first and last references.
  WriteNodeRange<anIntermediatePhrase>(stream, inner, firstIntermediatePhraseField,
                                       lastIntermediatePhraseField);
  WriteSourcePoints(stream, inner, "openQuotientSourcePoints", "tts-openquot:",
                    "anOpenQuotientSourcePoint", openQuotientSourcePointsField);
  WriteSourcePoints(stream, inner, "aspirationSourcePoints", "tts-aspirpt:",
                    "anAspirationSourcePoint", aspirationSourcePointsField);
  WriteSourcePoints(stream, inner, "spectralTiltSourcePoints", "tts-spectilt:",
                    "anSpectralTiltSourcePoint", spectralTiltSourcePointsField);
  WriteXMLEndTag(stream, indentation, prefix, elementName);
}
