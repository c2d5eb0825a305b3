#pragma once
// Writes one XML tag as text lines: indentation, "<", prefix and name, the
// attributes with escaped values (each after the first on its own line,
// names aligned under the first), and a closing text such as ">" or "/>".
// The writer keeps no document state: callers nest elements by choosing the
// indentation and write end tags themselves.

#include <cstdint>
#include <ostream>
#include <string>
#include <vector>

#include "cppbase/astring.h"

// The shared tag texts.
extern const aString XMLStartTagOpening; // "<"
extern const aString XMLEndTagOpening;   // "</"
extern const aString XMLTagClosing;      // ">"
extern const aString XMLEmptyTagClosing; // "/>"

// Text with "&", "<", ">", "'" and '"' replaced by their entities, each
// ampersand escaped once. Null counts as empty.
std::string EscapeXMLText(const char *Text);
// Replaces every Character in Text by Replacement.
void ReplaceCharacter(std::string &Text, char Character, const char *Replacement);

struct anXMLAttribute {
  aString name;
  aString value; // already escaped
};

class anXMLTagBase {
public:
  anXMLTagBase(const char *Prefix, const char *Name, std::uint32_t IndentationWidth, const char *ClosingText,
               std::ostream &Stream);
  virtual ~anXMLTagBase() = default;

  // Writes the tag; every line end flushes. True when the stream took it all:
  // a failed write or flush leaves the stream bad and gives false.
  virtual bool write();

  virtual void addAttribute(const char *Name, bool Value);          // "true" / "false"
  virtual void addAttribute(const char *Name, double Value);        // 16 digits, trailing zeros trimmed
  virtual void addAttribute(const char *Name, std::uint32_t Value); // decimal
  virtual void addAttribute(const char *Name, std::int32_t Value);  // decimal with sign
  virtual void addAttribute(const char *Name, const aString &Value);
  virtual void addAttribute(const char *Name, const std::string &Value);
  // Every other form ends here, so an override sees every attribute.
  virtual void addAttribute(const char *Name, const char *Value);

  const std::vector<anXMLAttribute> &attributes() const { return attributesField; }

protected:
  std::ostream &streamField;
  aString prefixField;
  aString nameField;
  aString indentationField;
  aString closingTextField;
  std::vector<anXMLAttribute> attributesField;
};
