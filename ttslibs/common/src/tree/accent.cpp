// The accent node.

#include "common/tree/accent.h"

#include <ostream>

#include "common/tree/phoneme.h"
#include "common/tree/syllable.h"
#include "common/tree/word.h"
#include "common/tree/xml_speech_tag.h"
#include "tree/node_links.h"

namespace {

// Builds, prints and serializes a tree node that ties an accent profile and a prominence to a
// word, a syllable, a phoneme and a further accent. The three constructors fill different subsets
// of these links. The accessors send a link through RequiredLink, while print and writeXML read
// the fields directly, so a partly linked node can still be dumped.
const char* const sourceFile = "ttslibs/common/accent";

// Gives the accessors one shared call to RequiredLink. Because __LINE__ expands here, it is the
// same for each caller, so the number and text passed in are what tell a missing phoneme, syllable
// or word apart.
template <class T>
T* Parent(T* link, uint16_t number, const char* text) {
  return RequiredLink(link, number, noParentError, text, sourceFile, __LINE__);
}

}  // namespace

anAccent::anAccent(aTTSTree* tree, anAccentProfile profile, uint16_t prominence)
    : aTreeNode(tree), profileField(profile), prominenceField(prominence) {}

anAccent::anAccent(aTTSTree* tree, aWord* word, anAccentProfile profile, uint16_t prominence)
    : aTreeNode(tree), profileField(profile), wordField(word), prominenceField(prominence) {}

anAccent::anAccent(aTTSTree* tree, anAccentProfile profile, aWord* word, aSyllable* syllable,
                   aPhoneme* phoneme, anAccent* chain, uint16_t prominence)
    : aTreeNode(tree),
      profileField(profile),
      wordField(word),
      syllableField(syllable),
      phonemeField(phoneme),
      chainField(chain),
      prominenceField(prominence) {}

anAccent::~anAccent() { traceDestructor("accent"); }

aPhoneme* anAccent::phoneme() const {
  return Parent(phonemeField, 27601, "phonemeField is NULL.");
}

aSyllable* anAccent::syllable() const {
  return Parent(syllableField, 27602, "syllableField is NULL.");
}

aWord* anAccent::word() const { return Parent(wordField, 27603, "wordField is NULL."); }

void anAccent::print(std::ostream& stream, const std::string& indentation,
                     bool printAddresses) const {
  // The flag is resolved once and reused, so heading, base fields, links and closing line agree on
  // showing addresses.
  const bool show = showAddresses(printAddresses);
  const std::string inner = indentation + "   ";
  printHeading(stream, indentation, "Accent node ", show);
  aTreeNode::print(stream, inner, show);
  PrintNodeField(stream, inner, "profile", "\"" + AccentProfileImage(profileField) + "\"");
  PrintNodeField(stream, inner, "word", nodeReference(wordField, show));
  PrintNodeField(stream, inner, "syllable", nodeReference(syllableField, show));
  PrintNodeField(stream, inner, "phoneme", nodeReference(phonemeField, show));
  PrintNodeField(stream, inner, "chain", nodeReference(chainField, show));
  PrintNodeField(stream, inner, "prominence", ProminenceImage(prominenceField));
  printClosing(stream, indentation, "} // end accent node ", show);
}

void anAccent::writeXML(std::ostream& stream, unsigned indentation,
                        const char* documentType) const {
  const char* const prefix = "tts-accent:";
  const char* const elementName = "anAccent";
  WriteXMLDocumentStart(stream, prefix, elementName, documentType);
  // The links are written as attributes, not as nested elements, so an empty tag is enough and no
  // end tag follows. chainField is shown by print but is not among these attributes.
  anXMLEmptyTagAbstraction tag(prefix, elementName, indentation, stream);
  tag.addAttribute("id", static_cast<const aTreeNode*>(this));
  tag.addAttribute("prominence", ProminenceXMLValue(prominenceField));
  tag.addAttribute("profile", AccentProfileImage(profileField));
  tag.addAttribute("phoneme", phonemeField);
  tag.addAttribute("syllable", syllableField);
  tag.addAttribute("word", wordField);
  tag.write();
}
