// The major phrase node.

#include <ostream>

#include "common/tree/paragraph.h"
#include "common/tree/phrases.h"
#include "common/tree/word.h"
#include "tree/node_links.h"
#include "tree/node_xml.h"

namespace {

// Implements the phrase level that sits under a paragraph and spans a range of minor phrases and
// words, along with amplitude and f0 sample buffers. Phoneme and syllable ends are not stored but
// fetched through the end words, and start and end times come from the silences of the outer minor
// phrases. Those lookups use the checked accessors, so the links must be set before they are
// called. print and writeXML read the raw fields, with one helper each for the buffers.
const char* const sourceFile = "ttslibs/common/majorphr";
const char* const prefix = "tts-majphrase:";
const char* const elementName = "aMajorPhrase";

// Takes the name without its Field suffix and adds it. Capacity depends on allocation, so two
// buffers with equal contents can still print differently.
void PrintBuffer(std::ostream& stream, const std::string& inner, const char* name,
                 const std::vector<int32_t>& buffer) {
  stream << inner << name << "Field [of size " << buffer.size() << " and capacity "
         << buffer.capacity() << "] is {";
  for (std::size_t i = 0; i < buffer.size(); ++i) {
    // Starts a new row before indexes 0, 5, 10 and so on. Seven values give a row of five and a
    // row of two, with a comma after each value but the last. An empty buffer prints just the
    // header and the closing line.
    if (i % 5 == 0) stream << '\n' << inner;
    stream << "   [" << i << "] " << buffer[i];
    if (i + 1 < buffer.size()) stream << ',';
  }
  stream << '\n' << inner << "} end " << name << "Field\n";
}

// The group element uses this file's prefix, the points their own. Points carry no index, so their
// order in the element is what preserves their position. An empty vector still produces the
// group's start and end tags.
void WritePoints(std::ostream& stream, unsigned indentation, const char* groupName,
                 const char* pointPrefix, const char* pointName,
                 const std::vector<int32_t>& values) {
  anXMLTagAbstraction group(prefix, groupName, indentation, stream);
  group.write();
  for (int32_t value : values) {
    anXMLEmptyTagAbstraction point(pointPrefix, pointName, indentation + 3, stream);
    point.addAttribute("value", value);
    point.write();
  }
  WriteXMLEndTag(stream, indentation, prefix, groupName);
}

}  // namespace

// Starts a phrase with one minor phrase and one word, each serving as both ends of its range, and
// so with a count of 1. The paragraph is null and both buffers are empty.
aMajorPhrase::aMajorPhrase(aTTSTree* tree, aMinorPhrase* minorPhrase, aWord* word)
    : aMajorPhrase(tree, nullptr, minorPhrase, minorPhrase, 1, word, word, aPhraseFeatureSet(),
                   {}, {}) {}

// The count is stored as passed and not compared with the minor phrase links, so the caller must
// keep them in step. The buffers are taken by value and moved into the fields, so a caller that
// passes temporaries avoids copying the samples.
aMajorPhrase::aMajorPhrase(aTTSTree* tree, aParagraph* paragraph, aMinorPhrase* firstMinorPhrase,
                           aMinorPhrase* lastMinorPhrase, uint16_t minorPhraseCount,
                           aWord* firstWord, aWord* lastWord,
                           aPhraseFeatureSet majorPhraseFeatureSet,
                           std::vector<int32_t> amplitudeBuffer, std::vector<int32_t> f0Buffer)
    : aTreeNode(tree),
      paragraphField(paragraph),
      firstMinorPhraseField(firstMinorPhrase),
      lastMinorPhraseField(lastMinorPhrase),
      minorPhraseCountField(minorPhraseCount),
      firstWordField(firstWord),
      lastWordField(lastWord),
      majorPhraseFeatureSetField(majorPhraseFeatureSet),
      amplitudeBufferField(std::move(amplitudeBuffer)),
      f0BufferField(std::move(f0Buffer)) {}

aMajorPhrase::~aMajorPhrase() { traceDestructor("majorPhrase"); }

aMinorPhrase* aMajorPhrase::firstMinorPhrase() const {
  return RequiredLink(firstMinorPhraseField, 27901, emptyListError,
                      "firstMinorPhraseField is NULL.", sourceFile, __LINE__);
}

aWord* aMajorPhrase::firstWord() const {
  return RequiredLink(firstWordField, 27902, emptyListError, "firstWordField is NULL.",
                      sourceFile, __LINE__);
}

aMinorPhrase* aMajorPhrase::lastMinorPhrase() const {
  return RequiredLink(lastMinorPhraseField, 27903, emptyListError,
                      "lastMinorPhraseField is Null.", sourceFile, __LINE__);
}

aWord* aMajorPhrase::lastWord() const {
  return RequiredLink(lastWordField, 27904, emptyListError, "lastWordField is NULL.",
                      sourceFile, __LINE__);
}

// The only accessor here that looks upwards, so a null link is reported as a missing parent and
// not as an empty list.
aParagraph* aMajorPhrase::paragraph() const {
  return RequiredLink(paragraphField, 27905, noParentError, "paragraphField is NULL",
                      sourceFile, __LINE__);
}

// These lookups go through firstWord() or lastWord(), so a null word link meets the RequiredLink
// check before it is dereferenced.
aPhoneme* aMajorPhrase::firstPhoneme() const { return firstWord()->firstPhoneme(); }
aSyllable* aMajorPhrase::firstSyllable() const { return firstWord()->firstSyllable(); }
aPhoneme* aMajorPhrase::lastPhoneme() const { return lastWord()->lastPhoneme(); }
aSyllable* aMajorPhrase::lastSyllable() const { return lastWord()->lastSyllable(); }

// Time is measured from the silence that opens the first minor phrase, not from the first word. If
// that silence starts at 100, the result is 100 wherever the word begins. endTime() likewise
// includes the closing silence of the last minor phrase.
uint32_t aMajorPhrase::startTime() const {
  return firstMinorPhrase()->initialSilence().startTime();
}

uint32_t aMajorPhrase::endTime() const { return lastMinorPhrase()->finalSilence().endTime(); }

void aMajorPhrase::print(std::ostream& stream, const std::string& indentation,
                         bool printAddresses) const {
  const bool show = showAddresses(printAddresses);
  const std::string inner = indentation + "   ";
  printHeading(stream, indentation, "Major phrase node ", show);
  aTreeNode::print(stream, inner, show);
  PrintNodeField(stream, inner, "paragraph", nodeReference(paragraphField, show));
  PrintNodeField(stream, inner, "firstMinorPhrase", nodeReference(firstMinorPhraseField, show));
  PrintNodeField(stream, inner, "lastMinorPhrase", nodeReference(lastMinorPhraseField, show));
  PrintNodeField(stream, inner, "firstWord", WordReference(firstWordField, show));
  PrintNodeField(stream, inner, "lastWord", WordReference(lastWordField, show));
  PrintNodeField(stream, inner, "majorPhraseFeatureSet", EmptyFlagSetImage(majorPhraseFeatureSetField));
  PrintBuffer(stream, inner, "amplitudeBuffer", amplitudeBufferField);
  PrintBuffer(stream, inner, "f0Buffer", f0BufferField);
  printClosing(stream, indentation, "} // end major phrase node ", show);
}

void aMajorPhrase::writeXML(std::ostream& stream, unsigned indentation,
                            const char* documentType) const {
  WriteXMLDocumentStart(stream, prefix, elementName, documentType);
  anXMLTagAbstraction tag(prefix, elementName, indentation, stream);
  tag.addAttribute("id", static_cast<const aTreeNode*>(this));
  tag.addAttribute("next", nextNodeField);
  tag.addAttribute("paragraph", paragraphField);
  tag.addAttribute("phraseFeatures", EmptyFlagSetImage(majorPhraseFeatureSetField));
  tag.write();
  const unsigned inner = indentation + 3;
  // Both ranges are written before the full minor phrases, so a reader meets the ends of each
  // range ahead of the nodes.
  WriteRangeElement(stream, inner, prefix, "words", firstWordField, lastWordField);
  WriteRangeElement(stream, inner, prefix, "minors", firstMinorPhraseField,
                    lastMinorPhraseField);
  // The f0 points come before the amplitudes here, the reverse of the order in print.
  WritePoints(stream, inner, "fzero", "tts-fzero:", "anFZeroPoint", f0BufferField);
  WritePoints(stream, inner, "amplitudes", "tts-amp:", "anAmplitudePoint", amplitudeBufferField);
  WriteNodeRange<aMinorPhrase>(stream, inner, firstMinorPhraseField, lastMinorPhraseField);
  WriteXMLEndTag(stream, indentation, prefix, elementName);
}
