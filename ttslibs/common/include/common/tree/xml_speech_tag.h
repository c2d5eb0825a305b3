#pragma once
// The XML tag writer of tree objects: the foundation's tag writer plus
// attributes for 16-bit numbers and tree-node references.

#include <cstdint>
#include <iosfwd>

#include "cppbase/xml_tag.h"

class aTreeNode;

class anXMLSpeechTagBase : public anXMLTagBase {
 public:
  anXMLSpeechTagBase(const char* prefix, const char* name, unsigned indentation,
                     const char* closingText, std::ostream& stream);

  using anXMLTagBase::addAttribute;
  virtual void addAttribute(const char* name, uint16_t value);
  // The node's reference text: "<kind image>-<id>", or "NULL".
  virtual void addAttribute(const char* name, const aTreeNode* node);
};

// A start tag of an element with content (">"; the end tag follows later).
class anXMLTagAbstraction : public anXMLSpeechTagBase {
 public:
  anXMLTagAbstraction(const char* prefix, const char* name, unsigned indentation,
                      std::ostream& stream);
};

// An empty element ("/>").
class anXMLEmptyTagAbstraction : public anXMLSpeechTagBase {
 public:
  anXMLEmptyTagAbstraction(const char* prefix, const char* name,
                           unsigned indentation, std::ostream& stream);
};

// <?xml version="1.0" encoding="utf-8" ?>
void WriteXMLDeclaration(std::ostream& stream, const char* encoding,
                         const char* version);
// <!DOCTYPE prefixname SYSTEM "path">
void WriteXMLDocumentType(std::ostream& stream, const char* prefix,
                          const char* rootName, const char* documentType);
// Both lines with "utf-8" and "1.0" when `documentType` is not null.
void WriteXMLDocumentStart(std::ostream& stream, const char* prefix,
                           const char* rootName, const char* documentType);
// "<indentation></prefixname>" and a line end.
void WriteXMLEndTag(std::ostream& stream, unsigned indentation,
                    const char* prefix, const char* name);
