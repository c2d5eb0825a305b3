// The body elements.

#include "emupp/elements.h"

#include <string>

aCountedElement::aCountedElement(const char* typeName, int32_t lineCount,
                                 const aRegionContext& context, const aLanguage* language)
    : aTextElement(typeName, context, language), lineCountField(lineCount) {
  // The count is held twice, as a number in the field and as text in the attribute; a change to
  // one does not reach the other.
  setAttribute(lineCountAttribute, std::to_string(lineCount).c_str());
}

aGraphicElement::aGraphicElement(int32_t lineCount, const aRegionContext& context,
                                 const aLanguage* language)
    : aCountedElement("nontext", lineCount, context, language) {
  setAttribute(kindAttribute, "ascii_graphic");
}

void aGraphicElement::render() {
  // The kind set by the constructor is read again here, so an element whose attribute was removed
  // or changed renders nothing.
  const char* kind = attributes.get(kindAttribute);
  if (kind == nullptr || std::string(kind) != "ascii_graphic") return;
  setType(1);
  announceNonText(1);
}
