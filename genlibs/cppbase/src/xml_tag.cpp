/*
 * Collects the attributes of one XML tag and writes it, one attribute to a line. The addAttribute
 * overloads turn their values into text and meet in the const char* form, which escapes it.
 * write() puts out what has been collected so far and keeps it, so attributes have to be added
 * first.
 */
#include "cppbase/xml_tag.h"

#include "cppbase/images.h"

const aString XMLStartTagOpening("<");
const aString XMLEndTagOpening("</");
const aString XMLTagClosing(">");
const aString XMLEmptyTagClosing("/>");

void ReplaceCharacter(std::string &Text, char Character, const char *Replacement) {
  std::string replacement(Replacement == nullptr ? "" : Replacement);
  // The search goes on behind the replacement, or the ampersand in "&amp;" would be found again
  // without end.
  for (std::size_t at = Text.find(Character); at != std::string::npos;
       at = Text.find(Character, at + replacement.size()))
    Text.replace(at, 1, replacement);
}

std::string EscapeXMLText(const char *Text) {
  std::string text(Text == nullptr ? "" : Text);
  // Ampersands first, so those of the entities below stay as they are.
  ReplaceCharacter(text, '&', "&amp;");
  ReplaceCharacter(text, '<', "&lt;");
  ReplaceCharacter(text, '>', "&gt;");
  ReplaceCharacter(text, '\'', "&apos;");
  ReplaceCharacter(text, '"', "&quot;");
  return text;
}

static const char *OrEmpty(const char *text) { return text == nullptr ? "" : text; }

anXMLTagBase::anXMLTagBase(const char *Prefix, const char *Name, std::uint32_t IndentationWidth,
                           const char *ClosingText, std::ostream &Stream)
    : streamField(Stream), prefixField(OrEmpty(Prefix)), nameField(OrEmpty(Name)),
      indentationField(' ', IndentationWidth), closingTextField(OrEmpty(ClosingText)) {}

bool anXMLTagBase::write() {
  std::ostream &out = streamField;
  out << indentationField << XMLStartTagOpening << prefixField << nameField;
  // The column of the first attribute, the 1 being the blank before it: indentation 2, no prefix
  // and the name "item" give 1 + 2 + 0 + 4 + 1 = 8.
  const std::string alignment(XMLStartTagOpening.length() + indentationField.length() + prefixField.length() +
                                  nameField.length() + 1,
                              ' ');
  bool first = true;
  for (const anXMLAttribute &attribute : attributesField) {
    if (first) {
      out << ' ';
      first = false;
    } else {
      out << '\n' << std::flush << alignment;
    }
    out << attribute.name << " = \"" << attribute.value << '"';
  }
  out << closingTextField << '\n' << std::flush;
  return out.good();
}

// The conditional yields a const char*, so the call goes to the text overload and not back to this
// one.
void anXMLTagBase::addAttribute(const char *Name, bool Value) { addAttribute(Name, Value ? "true" : "false"); }

void anXMLTagBase::addAttribute(const char *Name, double Value) {
  addAttribute(Name, RealImage(Value, 16, true).c_str());
}

void anXMLTagBase::addAttribute(const char *Name, std::uint32_t Value) {
  addAttribute(Name, UnsignedImage(Value).c_str());
}

void anXMLTagBase::addAttribute(const char *Name, std::int32_t Value) {
  addAttribute(Name, SignedImage(Value).c_str());
}

void anXMLTagBase::addAttribute(const char *Name, const aString &Value) { addAttribute(Name, Value.text()); }

void anXMLTagBase::addAttribute(const char *Name, const std::string &Value) { addAttribute(Name, Value.c_str()); }

void anXMLTagBase::addAttribute(const char *Name, const char *Value) {
  // Null gives an empty name or value. The value is stored escaped, so write() must not escape it
  // again.
  attributesField.push_back(anXMLAttribute{aString(OrEmpty(Name)), aString(EscapeXMLText(Value))});
}
