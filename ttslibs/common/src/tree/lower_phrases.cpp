// The intermediate and accentual phrase nodes.

#include <ostream>

#include "common/tree/accent.h"
#include "common/tree/phrases.h"
#include "common/tree/syllable.h"
#include "common/tree/word.h"
#include "tree/node_links.h"
#include "tree/node_xml.h"

namespace {

// Implements two phrase levels of the speech tree: an intermediate phrase spans a range of
// accentual phrases, and an accentual phrase spans a range of words and syllables. A range is held
// as a first and a last pointer, and a phrase built from a single child uses that child for both.
// Accessors pass range ends through RequiredLink, whereas print and writeXML use the raw fields.
// In XML the intermediate phrase hands its accentual phrases to WriteNodeRange, and those in turn
// hand over their words, so the output nests downwards.
const char* const intermediateSource = "ttslibs/common/interphr";
// Prefix and name are shared by the document start, the start tag and the end tag, which keeps the
// opening and closing of an element matched when either is changed.
const char* const intermediatePrefix = "tts-iphrase:";
const char* const intermediateName = "anIntermediatePhrase";
const char* const accentualSource = "ttslibs/common/accenphr";
const char* const accentualPrefix = "tts-aphrase:";
const char* const accentualName = "anAccentualPhrase";

}  // namespace

// Starts a phrase with one member: the same accentual phrase is both first and last, and so is the
// same word. The parent and both accent words are null and the feature set is empty until they are
// set elsewhere.
anIntermediatePhrase::anIntermediatePhrase(aTTSTree* tree, anAccentualPhrase* accentualPhrase,
                                           aWord* word)
    : anIntermediatePhrase(tree, nullptr, accentualPhrase, accentualPhrase, word, word,
                           aPhraseFeatureSet(), nullptr, nullptr) {}

// Stores the links as given. Nothing here checks that the first and last entries belong together
// or that the words match the accentual phrases, so the caller must pass consistent ranges.
anIntermediatePhrase::anIntermediatePhrase(aTTSTree* tree, aMinorPhrase* minorPhrase,
                                           anAccentualPhrase* firstAccentualPhrase,
                                           anAccentualPhrase* lastAccentualPhrase,
                                           aWord* firstWord, aWord* lastWord,
                                           aPhraseFeatureSet intermediatePhraseFeatureSet,
                                           aWord* nuclearAccentedWord, aWord* phraseAccentWord)
    : aTreeNode(tree),
      minorPhraseField(minorPhrase),
      firstAccentualPhraseField(firstAccentualPhrase),
      lastAccentualPhraseField(lastAccentualPhrase),
      firstWordField(firstWord),
      lastWordField(lastWord),
      intermediatePhraseFeatureSetField(intermediatePhraseFeatureSet),
      nuclearAccentedWordField(nuclearAccentedWord),
      phraseAccentWordField(phraseAccentWord) {}

anIntermediatePhrase::~anIntermediatePhrase() { traceDestructor("intermediatePhrase"); }

// A missing range end is reported as an empty list, not as a missing parent, since a phrase
// without a first member has no members. The four accessors of this class use the separate numbers
// 27701 to 27704, so the number identifies the link.
anAccentualPhrase* anIntermediatePhrase::firstAccentualPhrase() const {
  return RequiredLink(firstAccentualPhraseField, 27701, emptyListError,
                      "firstAccentualPhraseField is Null.", intermediateSource, __LINE__);
}

aWord* anIntermediatePhrase::firstWord() const {
  return RequiredLink(firstWordField, 27702, emptyListError, "firstWordField is Null.",
                      intermediateSource, __LINE__);
}

anAccentualPhrase* anIntermediatePhrase::lastAccentualPhrase() const {
  return RequiredLink(lastAccentualPhraseField, 27703, emptyListError,
                      "lastAccentualPhraseField is NULL.", intermediateSource, __LINE__);
}

aWord* anIntermediatePhrase::lastWord() const {
  return RequiredLink(lastWordField, 27704, emptyListError, "lastWordField is NULL.",
                      intermediateSource, __LINE__);
}

// Reads the fields directly instead of calling firstWord() and its siblings, so a phrase that is
// still incomplete can be printed without going through the RequiredLink checks.
void anIntermediatePhrase::print(std::ostream& stream, const std::string& indentation,
                                 bool printAddresses) const {
  const bool show = showAddresses(printAddresses);
  const std::string inner = indentation + "   ";
  printHeading(stream, indentation, "Intermediate phrase node ", show);
  aTreeNode::print(stream, inner, show);
  PrintNodeField(stream, inner, "minorPhrase", nodeReference(minorPhraseField, show));
  PrintNodeField(stream, inner, "firstAccentualPhrase",
                 nodeReference(firstAccentualPhraseField, show));
  PrintNodeField(stream, inner, "lastAccentualPhrase",
                 nodeReference(lastAccentualPhraseField, show));
  // The ends of the word range use WordReference, while the two accent words further down use
  // nodeReference like the other links.
  PrintNodeField(stream, inner, "firstWord", WordReference(firstWordField, show));
  PrintNodeField(stream, inner, "lastWord", WordReference(lastWordField, show));
  PrintNodeField(stream, inner, "intermediatePhraseFeatureSet",
                 EmptyFlagSetImage(intermediatePhraseFeatureSetField));
  PrintNodeField(stream, inner, "nuclearAccentedWord",
                 nodeReference(nuclearAccentedWordField, show));
  PrintNodeField(stream, inner, "phraseAccentWord", nodeReference(phraseAccentWordField, show));
  printClosing(stream, indentation, "} // end intermediate phrase node ", show);
}

void anIntermediatePhrase::writeXML(std::ostream& stream, unsigned indentation,
                                    const char* documentType) const {
  WriteXMLDocumentStart(stream, intermediatePrefix, intermediateName, documentType);
  anXMLTagAbstraction tag(intermediatePrefix, intermediateName, indentation, stream);
  tag.addAttribute("id", static_cast<const aTreeNode*>(this));
  tag.addAttribute("next", nextNodeField);
  tag.addAttribute("minorPhrase", minorPhraseField);
  tag.addAttribute("phraseAccentWord", phraseAccentWordField);
  // The attribute is spelled nuclearAccentWord, while print labels the same field
  // nuclearAccentedWord. Code that reads the XML depends on this spelling.
  tag.addAttribute("nuclearAccentWord", nuclearAccentedWordField);
  tag.addAttribute("phraseFeatures", EmptyFlagSetImage(intermediatePhraseFeatureSetField));
  tag.write();
  // The words are given here only as a range, because the accentual phrases written next carry the
  // words themselves. For a phrase at indentation 0, both calls receive 3.
  WriteRangeElement(stream, indentation + 3, intermediatePrefix, "words", firstWordField,
                    lastWordField);
  WriteNodeRange<anAccentualPhrase>(stream, indentation + 3, firstAccentualPhraseField,
                                    lastAccentualPhraseField);
  // Closes at the phrase's own indentation, after the children, so that they stay inside the
  // element.
  WriteXMLEndTag(stream, indentation, intermediatePrefix, intermediateName);
}

// Takes its syllable range from the word, so word must not be null and must already have its
// syllables. For a word with syllables s1, s2 and s3, the phrase runs from s1 to s3. The ends are
// read once, so syllables added to the word later do not move them.
anAccentualPhrase::anAccentualPhrase(aTTSTree* tree, aWord* word)
    : aTreeNode(tree),
      firstWordField(word),
      lastWordField(word),
      firstSyllableField(word->firstSyllable()),
      lastSyllableField(word->lastSyllable()) {}

// Word and syllable ranges are separate arguments here and are not derived from each other as in
// the constructor above. The caller has to keep them covering the same stretch.
anAccentualPhrase::anAccentualPhrase(aTTSTree* tree, aMinorPhrase* minorPhrase,
                                     anIntermediatePhrase* intermediatePhrase, aWord* firstWord,
                                     aWord* lastWord, aSyllable* firstSyllable,
                                     aSyllable* lastSyllable,
                                     aPhraseFeatureSet accentualPhraseFeatureSet,
                                     uint16_t prominence, anAccent* nuclearAccent,
                                     anAccent* accentualPhraseAccent, anAccent* finalBoundaryTone)
    : aTreeNode(tree),
      minorPhraseField(minorPhrase),
      intermediatePhraseField(intermediatePhrase),
      firstWordField(firstWord),
      lastWordField(lastWord),
      firstSyllableField(firstSyllable),
      lastSyllableField(lastSyllable),
      accentualPhraseFeatureSetField(accentualPhraseFeatureSet),
      prominenceField(prominence),
      nuclearAccentField(nuclearAccent),
      accentualPhraseAccentField(accentualPhraseAccent),
      finalBoundaryToneField(finalBoundaryTone) {}

anAccentualPhrase::~anAccentualPhrase() { traceDestructor("accentualPhrase"); }

// Both word accessors report a null end as an empty list, under the accentual source name and the
// numbers 27502 and 27505. The remaining links have no accessor in this group, and print and
// writeXML read them as they are.
aWord* anAccentualPhrase::firstWord() const {
  return RequiredLink(firstWordField, 27502, emptyListError, "firstWordField is Null.",
                      accentualSource, __LINE__);
}

aWord* anAccentualPhrase::lastWord() const {
  return RequiredLink(lastWordField, 27505, emptyListError, "lastWordField is Null.",
                      accentualSource, __LINE__);
}

// Links to accents are printed as references only. The accent nodes' own contents appear in the
// XML form, where they are nested.
void anAccentualPhrase::print(std::ostream& stream, const std::string& indentation,
                              bool printAddresses) const {
  const bool show = showAddresses(printAddresses);
  const std::string inner = indentation + "   ";
  printHeading(stream, indentation, "Accentual phrase node ", show);
  aTreeNode::print(stream, inner, show);
  PrintNodeField(stream, inner, "minorPhrase", nodeReference(minorPhraseField, show));
  PrintNodeField(stream, inner, "intermediatePhrase", nodeReference(intermediatePhraseField, show));
  PrintNodeField(stream, inner, "firstWord", WordReference(firstWordField, show));
  PrintNodeField(stream, inner, "lastWord", WordReference(lastWordField, show));
  PrintNodeField(stream, inner, "firstSyllable", nodeReference(firstSyllableField, show));
  PrintNodeField(stream, inner, "lastSyllable", nodeReference(lastSyllableField, show));
  PrintNodeField(stream, inner, "accentualPhraseFeatureSet",
                 EmptyFlagSetImage(accentualPhraseFeatureSetField));
  PrintNodeField(stream, inner, "prominence", ProminenceImage(prominenceField));
  PrintNodeField(stream, inner, "nuclearAccent", nodeReference(nuclearAccentField, show));
  PrintNodeField(stream, inner, "accentualPhraseAccent",
                 nodeReference(accentualPhraseAccentField, show));
  PrintNodeField(stream, inner, "finalBoundaryTone", nodeReference(finalBoundaryToneField, show));
  printClosing(stream, indentation, "} // end accentual phrase node ", show);
}

// Scalars and parent links become attributes, while accents, syllables and words follow as child
// content. The parents are given by reference only, since writing them in full would lead back to
// this phrase.
void anAccentualPhrase::writeXML(std::ostream& stream, unsigned indentation,
                                 const char* documentType) const {
  WriteXMLDocumentStart(stream, accentualPrefix, accentualName, documentType);
  anXMLTagAbstraction tag(accentualPrefix, accentualName, indentation, stream);
  tag.addAttribute("id", static_cast<const aTreeNode*>(this));
  tag.addAttribute("next", nextNodeField);
  tag.addAttribute("prominence", ProminenceXMLValue(prominenceField));
  tag.addAttribute("phraseFeatures", EmptyFlagSetImage(accentualPhraseFeatureSetField));
  tag.addAttribute("intermediatePhrase", intermediatePhraseField);
  tag.addAttribute("minorPhrase", minorPhraseField);
  tag.write();
  const unsigned inner = indentation + 3;
  // Each accent gets a wrapper named after its role, because the accent element itself does not
  // say which of the three it is. The accentual phrase accent comes first here, while print lists
  // the nuclear accent first.
  WriteWrappedNode(stream, inner, accentualPrefix, "phraseAccent", accentualPhraseAccentField);
  WriteWrappedNode(stream, inner, accentualPrefix, "nuclearAccent", nuclearAccentField);
  WriteWrappedNode(stream, inner, accentualPrefix, "finalBoundaryTone", finalBoundaryToneField);
  // Syllables are given as a range from first to last, while the words after them go through
  // WriteNodeRange as nodes.
  WriteRangeElement(stream, inner, accentualPrefix, "syllables", firstSyllableField,
                    lastSyllableField);
  WriteNodeRange<aWord>(stream, inner, firstWordField, lastWordField);
  WriteXMLEndTag(stream, indentation, accentualPrefix, accentualName);
}
