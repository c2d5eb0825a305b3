// The XML image of a whole tree: the tree element with its settings, the
// inventory, the current voice's rendering and every paragraph below it.

#include <ostream>

#include "common/phonemes/phoneme_inventory.h"
#include "common/tree/paragraph.h"
#include "common/tree/speech_rendering.h"
#include "common/tree/tts_tree.h"
#include "common/tree/xml_speech_tag.h"
#include "tree/node_xml.h"

namespace {

// Writes a tree as nested XML on a stream: an optional document header, the tree element with its
// settings as attributes, then the inventory, the current voice's rendering and the paragraphs.
// Everything goes out in document order with the indentation passed down, and start and end tags
// are written by separate calls that have to stay paired.
constexpr const char* treePrefix = "tts-tree:";

// A grouping element of the tree holding one element written by `write`.
template <class Write>
void WriteTreeGroup(std::ostream& stream, unsigned indentation, const char* name, Write write) {
  // Only the start tag comes from this object; the end tag is written by hand below with the same
  // prefix, name and indentation. The contents go through the callback, three columns further in.
  anXMLTagAbstraction group(treePrefix, name, indentation, stream);
  group.write();
  write(indentation + 3);
  WriteXMLEndTag(stream, indentation, treePrefix, name);
}

}  // namespace

// Not const, because fetching the rendering for the current voice can add a node to the tree. A
// null documentType skips the declaration and document type, leaving just the element, which can
// then sit inside a larger document.
void aTTSTree::writeXML(std::ostream& stream, unsigned indentation, const char* documentType) {
  if (documentType != nullptr) {
    WriteXMLDeclaration(stream, "utf-8", "1.0");
    WriteXMLDocumentType(stream, treePrefix, "tree", documentType);
  }
  // Adds the node before anything is written, so a failure leaves no open tag.
  aSpeechRendering* rendering = speechRenderingForCurrentVoice();

  anXMLTagAbstraction tree(treePrefix, "tree", indentation, stream);
  tree.addAttribute("majorPhraseInitialSpeechRate", majorPhraseInitialSpeechRateField);
  tree.addAttribute("majorPhraseInitialPitchScaling", majorPhraseInitialPitchScalingField);
  tree.addAttribute("speechRate", speechRateField);
  tree.addAttribute("pitchScaling", pitchScalingField);
  tree.addAttribute("additionalSpectralTilt", additionalSpectralTiltField);
  tree.addAttribute("additionalAspiration", additionalAspirationField);
  // The default lines are arrays indexed by voice gender, so each attribute name has to agree with
  // its index.
  tree.addAttribute("defaultTopLineFemale", defaultTopLineField[femaleVoice]);
  tree.addAttribute("defaultTopLineMale", defaultTopLineField[maleVoice]);
  tree.addAttribute("defaultTopLineNeutral", defaultTopLineField[neutralVoice]);
  tree.addAttribute("defaultReferenceLineFemale", defaultReferenceLineField[femaleVoice]);
  tree.addAttribute("defaultReferenceLineMale", defaultReferenceLineField[maleVoice]);
  tree.addAttribute("defaultReferenceLineNeutral", defaultReferenceLineField[neutralVoice]);
  tree.addAttribute("defaultBaseLineFemale", defaultBaseLineField[femaleVoice]);
  tree.addAttribute("defaultBaseLineMale", defaultBaseLineField[maleVoice]);
  tree.addAttribute("defaultBaseLineNeutral", defaultBaseLineField[neutralVoice]);
  tree.addAttribute("debugSpeechControls", debugSpeechControlsField);
  tree.addAttribute("debugNodes", debugNodesField);
  tree.addAttribute("debugPools", debugPoolsField);
  tree.addAttribute("printAddresses", printAddressesField);
  tree.write();

  // With an indentation of 0, the groups and paragraphs start at column 3 and the contents of a
  // group at column 6.
  const unsigned inner = indentation + 3;
  if (inventoryField != nullptr)
    WriteTreeGroup(stream, inner, "phonemeInventory",
                   [&](unsigned at) { inventoryField->xmlImage(stream, at); });
  if (rendering != nullptr)
    WriteTreeGroup(stream, inner, "speechRenderingNodes",
                   [&](unsigned at) { rendering->writeXML(stream, at); });
  // Paragraphs stand directly under the tree element, without a grouping element around them.
  WriteNodeRange(stream, inner, static_cast<const aParagraph*>(paragraphLevelField.first()),
                 static_cast<const aParagraph*>(paragraphLevelField.last()));
  WriteXMLEndTag(stream, indentation, treePrefix, "tree");
}
