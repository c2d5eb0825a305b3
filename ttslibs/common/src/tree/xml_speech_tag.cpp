// The tag writer of tree objects and the document prolog lines.

#include "common/tree/xml_speech_tag.h"

#include <ostream>
#include <string>

#include "common/tree/tree_node.h"
#include "cppbase/images.h"

// Formats the XML of tree objects: tags whose attributes may be numbers or node references, the
// two prolog lines and the end tag. The typed addAttribute forms turn their value into text and
// pass it to the text form. The two tag classes differ only in how the tag is closed, which
// decides whether WriteXMLEndTag has to follow.
anXMLSpeechTagBase::anXMLSpeechTagBase(const char* prefix, const char* name,
                                       unsigned indentation, const char* closingText,
                                       std::ostream& stream)
    : anXMLTagBase(prefix, name, indentation, closingText, stream) {}

void anXMLSpeechTagBase::addAttribute(const char* name, uint16_t value) {
  addAttribute(name, UnsignedImage(value).c_str());
}

// Definitions and links alike become xmlReference texts, which is what lets a link match an id.
void anXMLSpeechTagBase::addAttribute(const char* name, const aTreeNode* node) {
  addAttribute(name, aTreeNode::xmlReference(node).c_str());
}

anXMLTagAbstraction::anXMLTagAbstraction(const char* prefix, const char* name,
                                         unsigned indentation, std::ostream& stream)
    : anXMLSpeechTagBase(prefix, name, indentation, ">", stream) {}

// For elements without content: "/>" ends the element, so no end tag may follow.
anXMLEmptyTagAbstraction::anXMLEmptyTagAbstraction(const char* prefix, const char* name,
                                                   unsigned indentation, std::ostream& stream)
    : anXMLSpeechTagBase(prefix, name, indentation, "/>", stream) {}

void WriteXMLDeclaration(std::ostream& stream, const char* encoding, const char* version) {
  stream << "<?xml version=\"" << version << "\" encoding=\"" << encoding << "\" ?>"
         << std::endl;
}

// Prefix and name are joined without a separator, so the prefix must bring its own colon:
// "tts-word:" and "aWord" give "tts-word:aWord".
void WriteXMLDocumentType(std::ostream& stream, const char* prefix, const char* rootName,
                          const char* documentType) {
  stream << "<!DOCTYPE " << prefix << rootName << " SYSTEM \"" << documentType << "\">"
         << std::endl;
}

// A null documentType means that the element is part of a larger document and gets no prolog.
void WriteXMLDocumentStart(std::ostream& stream, const char* prefix, const char* rootName,
                           const char* documentType) {
  if (documentType == nullptr) return;
  WriteXMLDeclaration(stream, "utf-8", "1.0");
  WriteXMLDocumentType(stream, prefix, rootName, documentType);
}

// Prefix, name and indentation must repeat those of the start tag to give a matching pair.
void WriteXMLEndTag(std::ostream& stream, unsigned indentation, const char* prefix,
                    const char* name) {
  stream << std::string(indentation, ' ') << "</" << prefix << name << '>' << std::endl;
}
