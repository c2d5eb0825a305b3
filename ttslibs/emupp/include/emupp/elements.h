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

// "plain": lines as they are.
class aPtextElement : public aCountedElement {
 public:
  aPtextElement(int32_t lineCount, const aRegionContext& context,
                const aLanguage* language = nullptr)
      : aCountedElement("plain", lineCount, context, language) {}
  void process(int32_t) override { processChildren(0); }
  void render() override { renderChildren(); }
};

// "table": every line a table row.
class aTableElement : public aCountedElement {
 public:
  aTableElement(int32_t lineCount, const aRegionContext& context,
                const aLanguage* language = nullptr)
      : aCountedElement("table", lineCount, context, language) {}
  void process(int32_t) override { processChildren(1); }
  void render() override { renderChildren(); }
};

// "itemized": item numbers read out.
class anItemElement : public aCountedElement {
 public:
  anItemElement(int32_t lineCount, const aRegionContext& context,
                const aLanguage* language = nullptr)
      : aCountedElement("itemized", lineCount, context, language) {}
  void process(int32_t) override { processChildren(2); }
  void render() override { renderChildren(); }
};

// "headline": a break after every line.
class aHeadlElement : public aCountedElement {
 public:
  aHeadlElement(int32_t lineCount, const aRegionContext& context,
                const aLanguage* language = nullptr)
      : aCountedElement("headline", lineCount, context, language) {}
  void process(int32_t) override { processChildren(0); }
  void render() override { renderChildren(true); }
};

// "address": a break after every line.
class anAddressElement : public aCountedElement {
 public:
  anAddressElement(int32_t lineCount, const aRegionContext& context,
                   const aLanguage* language = nullptr)
      : aCountedElement("address", lineCount, context, language) {}
  void process(int32_t) override { processChildren(0); }
  void render() override { renderChildren(true); }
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
