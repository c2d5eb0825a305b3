// The paragraph node.

#include "common/tree/paragraph.h"

#include <ostream>

#include "common/tree/phrases.h"
#include "common/tree/word.h"
#include "tree/node_links.h"
#include "tree/node_xml.h"

namespace {

// Plays the same part as in the minor phrase source: the name given with __LINE__ when a link
// accessor throws.
const char* const sourceFile = "ttslibs/common/paragrph";
const char* const prefix = "tts-para:";
const char* const elementName = "aParagraph";

}  // namespace

// A new paragraph starts with one major phrase and one word, each being both first and last; the
// work is delegated so that the links are set in one place.
aParagraph::aParagraph(aTTSTree* tree, aMajorPhrase* majorPhrase, aWord* word)
    : aParagraph(tree, majorPhrase, majorPhrase, word, word) {}

// Stores the links unchecked. A null is accepted here and reported later by the accessor
// concerned.
aParagraph::aParagraph(aTTSTree* tree, aMajorPhrase* firstMajorPhrase,
                       aMajorPhrase* lastMajorPhrase, aWord* firstWord, aWord* lastWord)
    : aTreeNode(tree),
      firstMajorPhraseField(firstMajorPhrase),
      lastMajorPhraseField(lastMajorPhrase),
      firstWordField(firstWord),
      lastWordField(lastWord) {}

aParagraph::~aParagraph() { traceDestructor("paragraph"); }

// These four accessors throw on an empty link, each with its own number from 28101 to 28104, so a
// result can be used without a null test.
aMajorPhrase* aParagraph::firstMajorPhrase() const {
  return RequiredLink(firstMajorPhraseField, 28101, emptyListError,
                      "firstMajorPhraseField is NULL.", sourceFile, __LINE__);
}

aWord* aParagraph::firstWord() const {
  return RequiredLink(firstWordField, 28102, emptyListError, "firstWordField is Null.",
                      sourceFile, __LINE__);
}

aMajorPhrase* aParagraph::lastMajorPhrase() const {
  return RequiredLink(lastMajorPhraseField, 28103, emptyListError,
                      "lastMajorPhraseField is NULL.", sourceFile, __LINE__);
}

aWord* aParagraph::lastWord() const {
  return RequiredLink(lastWordField, 28104, emptyListError, "lastWordField is NULL.",
                      sourceFile, __LINE__);
}

// Uses the fields directly so that a paragraph with empty links can still be printed.
void aParagraph::print(std::ostream& stream, const std::string& indentation,
                       bool printAddresses) const {
  const bool show = showAddresses(printAddresses);
  const std::string inner = indentation + "   ";
  printHeading(stream, indentation, "Paragraph node ", show);
  aTreeNode::print(stream, inner, show);
  PrintNodeField(stream, inner, "firstMajorPhrase", nodeReference(firstMajorPhraseField, show));
  PrintNodeField(stream, inner, "lastMajorPhrase", nodeReference(lastMajorPhraseField, show));
  PrintNodeField(stream, inner, "firstWord", WordReference(firstWordField, show));
  PrintNodeField(stream, inner, "lastWord", WordReference(lastWordField, show));
  printClosing(stream, indentation, "} // end of Paragraph node ", show);
}

// Attributes come before tag.write(), children after it, and the end tag last.
void aParagraph::writeXML(std::ostream& stream, unsigned indentation,
                          const char* documentType) const {
  WriteXMLDocumentStart(stream, prefix, elementName, documentType);
  anXMLTagAbstraction tag(prefix, elementName, indentation, stream);
  tag.addAttribute("id", static_cast<const aTreeNode*>(this));
  tag.addAttribute("next", nextNodeField);
  tag.write();
  // Gives just references to the first and last word; the content follows as nested major phrases.
  WriteRangeElement(stream, indentation + 3, prefix, "words", firstWordField, lastWordField);
  // A paragraph without a first major phrase gets no phrase children here, but its element is
  // still closed below.
  WriteNodeRange<aMajorPhrase>(stream, indentation + 3, firstMajorPhraseField,
                               lastMajorPhraseField);
  WriteXMLEndTag(stream, indentation, prefix, elementName);
}
