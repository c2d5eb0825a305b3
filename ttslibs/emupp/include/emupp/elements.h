#pragma once
// The body elements: groupings of a block's lines that differ only in the
// flags their lines are processed with and in what is written between lines.
// Each knows how many lines it was made from (attribute 10 holds the count).
// The enclosing message marks them done as soon as its cursor reaches them,
// so a single render writes the whole element.

#include <cstdint>
#include <memory>

#include "emupp/text_region.h"

// Line count attribute and the two usual ways of handling lines.
class aCountedElement : public aTextElement {
 public:
  static constexpr int32_t lineCountAttribute = 10;

  aCountedElement(const char* typeName, int32_t lineCount, const aRegionContext& context,
                  const aLanguage* language = nullptr);

  int32_t lineCount() const { return lineCountField; }

 protected:
  int32_t lineCountField;
};

// Lines processed with one set of flags, rendered one after the other,
// with a break after each when breakAfter is set.
class aBodyElement : public aCountedElement {
 public:
  aBodyElement(const char* typeName, int32_t lineFlags, bool breakAfter, int32_t lineCount,
               const aRegionContext& context, const aLanguage* language)
      : aCountedElement(typeName, lineCount, context, language), flags(lineFlags),
        breaks(breakAfter) {}
  void process(int32_t) override { processChildren(flags); }
  void render() override { renderChildren(breaks); }

 private:
  int32_t flags;
  bool breaks;
};

// "plain": lines as they are.
class aPtextElement : public aBodyElement {
 public:
  aPtextElement(int32_t lineCount, const aRegionContext& context, const aLanguage* language = nullptr)
      : aBodyElement("plain", 0, false, lineCount, context, language) {}
};

// "table": every line a table row.
class aTableElement : public aBodyElement {
 public:
  aTableElement(int32_t lineCount, const aRegionContext& context, const aLanguage* language = nullptr)
      : aBodyElement("table", 1, false, lineCount, context, language) {}
};

// "itemized": item numbers read out.
class anItemElement : public aBodyElement {
 public:
  anItemElement(int32_t lineCount, const aRegionContext& context, const aLanguage* language = nullptr)
      : aBodyElement("itemized", 2, false, lineCount, context, language) {}
};

// "headline": a break after every line.
class aHeadlElement : public aBodyElement {
 public:
  aHeadlElement(int32_t lineCount, const aRegionContext& context, const aLanguage* language = nullptr)
      : aBodyElement("headline", 0, true, lineCount, context, language) {}
};

// "address": a break after every line.
class anAddressElement : public aBodyElement {
 public:
  anAddressElement(int32_t lineCount, const aRegionContext& context,
                   const aLanguage* language = nullptr)
      : aBodyElement("address", 0, true, lineCount, context, language) {}
};

// "nontext" made of an ASCII graphic: announced, never spoken.
class aGraphicElement : public aCountedElement {
 public:
  static constexpr int32_t kindAttribute = 8;

  aGraphicElement(int32_t lineCount, const aRegionContext& context,
                  const aLanguage* language = nullptr);
  void process(int32_t) override {}
  void render() override;
};

class anEMAILMessage;

// The element parsing makes of a signature block: fallbackKind is the block
// kind to fall back to when the lines are no signature (graphicRegion or
// ptextRegion), sender the message's sender address or null. The element
// takes the owner's region fields, language and recognisers.
std::unique_ptr<aTextElement> NewSignatureElement(int32_t lineCount, int32_t fallbackKind,
                                                  anEMAILMessage& owner, const char* sender);
