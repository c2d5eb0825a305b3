// The acoustic inventory element selection item and its datum.

#include "common/tree/aie_selection_item.h"

#include <iostream>

#include "common/tree/phoneme.h"
#include "common/tree/xml_speech_tag.h"
#include "cppbase/images.h"

// Prints and serializes an inventory datum and the selection item that holds one by value and
// links it to a phoneme. The datum can print with or without its own frame, which lets an owner
// embed it. In both output paths the item writes its own data and then delegates to datumField:
// print places the framed datum ahead of the item's remaining fields, and writeXML places the
// datum element between the item's start and end tags.
void anAIEDatum::print(std::ostream& stream, const std::string& indentation, bool framed,
                       unsigned fieldDepth) const {
  const std::string inner = indentation + std::string(fieldDepth, ' ');
  if (framed)
    stream << indentation << "Acoustic inventory element datum at " << AddressImage(this)
           << " {\n";
  stream << inner << "inventoryLevelsField is " << inventoryLevelsField << ";\n";
  stream << inner << "lengthField is " << lengthField << ";\n";
  stream << inner << "offsetField is " << offsetField << ";\n";
  if (framed)
    stream << indentation << "} // end acoustic inventory element datum at "
           << AddressImage(this) << '\n';
}

// The three values fit in attributes, so the datum is a single empty element. It has its own
// prefix, distinct from the item's, even when it is written inside an item.
void anAIEDatum::writeXML(std::ostream& stream, unsigned indentation,
                          const char* documentType) const {
  const char* const prefix = "tts-aiedatum:";
  const char* const elementName = "anInventoryDatum";
  WriteXMLDocumentStart(stream, prefix, elementName, documentType);
  anXMLEmptyTagAbstraction tag(prefix, elementName, indentation, stream);
  tag.addAttribute("offset", offsetField);
  tag.addAttribute("length", lengthField);
  tag.addAttribute("levels", inventoryLevelsField);
  tag.write();
}

// Delegates with an empty name, so unnamed and named items share one initialization path.
anAIESelectionItem::anAIESelectionItem(aTTSTree* tree, aPhoneme* phoneme,
                                       anAIESelectionKind selectionKind, uint16_t stateLevels,
                                       aReadActionSet readActionSet,
                                       const anAbstractAIEDatum& datum)
    : anAIESelectionItem(tree, phoneme, aString(), selectionKind, stateLevels, readActionSet,
                         datum) {}

// The datum arrives as a reference to the abstract type and initializes datumField, a member of
// the item. The phoneme is kept as a pointer.
anAIESelectionItem::anAIESelectionItem(aTTSTree* tree, aPhoneme* phoneme, const aString& name,
                                       anAIESelectionKind selectionKind, uint16_t stateLevels,
                                       aReadActionSet readActionSet,
                                       const anAbstractAIEDatum& datum)
    : aTreeNode(tree),
      datumField(datum),
      nameField(name),
      phonemeField(phoneme),
      readActionSetField(readActionSet),
      selectionKindField(selectionKind),
      stateLevelsField(stateLevels) {}

anAIESelectionItem::~anAIESelectionItem() {
  // The trace appears only for an item linked to a phoneme while node debugging is on. Just the
  // phoneme's address is printed and none of its members are read. The body releases nothing, so
  // destroying an item leaves its phoneme alone.
  if (phonemeField != nullptr && debugNodes())
    std::cerr << "[AIESelectionItem.destructor] Entered for node " << nodeIdField << ";\n"
              << "    phoneme is " << AddressImage(static_cast<const aTreeNode*>(phonemeField))
              << '.' << std::endl;
}

void anAIESelectionItem::print(std::ostream& stream, const std::string& indentation,
                               bool printAddresses) const {
  const bool show = showAddresses(printAddresses);
  const std::string inner = indentation + "   ";
  printHeading(stream, indentation,
               "Acoustic inventory element selection item node ", show);
  aTreeNode::print(stream, inner, show);
  // Asks for a frame and a field depth of 6. With an item indentation of 0, inner is 3 spaces, so
  // the datum's frame lines start at column 3 and its fields at 3 + 6 = 9.
  datumField.print(stream, inner, true, 6);
  // The std::string around the opening quote makes + a string concatenation.
  PrintNodeField(stream, inner, "name", std::string("\"") + nameField.text() + "\"");
  PrintNodeField(stream, inner, "phoneme", nodeReference(phonemeField, show));
  PrintNodeField(stream, inner, "readActionSet", EmptyFlagSetImage(readActionSetField));
  PrintNodeField(stream, inner, "selectionKind", AIESelectionKindImage(selectionKindField));
  PrintNodeField(stream, inner, "stateLevels", UnsignedImage(stateLevelsField));
  printClosing(stream, indentation,
               "} // end acoustic inventory element selection item node ", show);
}

void anAIESelectionItem::writeXML(std::ostream& stream, unsigned indentation,
                                  const char* documentType) const {
  const char* const prefix = "tts-aiesel:";
  const char* const elementName = "anAIESelectionItem";
  WriteXMLDocumentStart(stream, prefix, elementName, documentType);
  // A tag with a separate end is used, unlike the datum's empty tag, because the datum element is
  // nested inside. The attributes must be added before write() puts out the start tag.
  anXMLTagAbstraction tag(prefix, elementName, indentation, stream);
  tag.addAttribute("id", static_cast<const aTreeNode*>(this));
  tag.addAttribute("next", nextNodeField);
  tag.addAttribute("phoneme", phonemeField);
  tag.addAttribute("stateLevels", stateLevelsField);
  tag.addAttribute("selectionKind", AIESelectionKindImage(selectionKindField));
  tag.addAttribute("readAction", EmptyFlagSetImage(readActionSetField));
  tag.addAttribute("selectionName", std::string(nameField.text()));
  tag.write();
  // The datum stands at the item's own indentation.
  datumField.writeXML(stream, indentation);
  // Has to come after the datum, and with the same prefix and name as the start tag, or the
  // nesting breaks.
  WriteXMLEndTag(stream, indentation, prefix, elementName);
}
