#pragma once
// The signature element and its part elements. The signature element
// classifies its lines on its first step; on success its lines become one
// part element per signature part, spoken in block order except that the
// names come first; otherwise it falls back to a plain-text or graphic
// element holding the lines.

#include <cstdint>
#include <optional>
#include <string>

#include <vector>

#include "emupp/elements.h"
#include "emupp/sig_classifier.h"
#include "emupp/system_parameters.h"

class aSigBlockClassifier;
class anEMAILMessage;

// What a part of one symbol says around its lines.
struct aSigPartKind {
  const char* typeName;
  const char* lineLabel;
  int32_t processBit;                       // added to the line processing flags
  std::optional<aVAVParameterText> intro;   // written before the lines
  bool breakAfterEachLine;                  // else one break after all lines
  bool silent;                              // renders nothing at all
};

// The kind of symbol 1 to 9, or null.
const aSigPartKind* SigPartKind(int32_t symbol);

class aSigPartElement : public aCountedElement {
 public:
  aSigPartElement(const aSigPartKind& kind, int32_t lineCount, const aRegionContext& context,
                  const aLanguage* language);
  void process(int32_t flags) override { processChildren(flags | kind.processBit); }
  void render() override;
  const aSigPartKind& partKind() const { return kind; }

 private:
  const aSigPartKind& kind;
};

template <int32_t Symbol>
class aSigPart : public aSigPartElement {
 public:
  aSigPart(int32_t lineCount, const aRegionContext& context, const aLanguage* language = nullptr)
      : aSigPartElement(*SigPartKind(Symbol), lineCount, context, language) {}
};
using anEmailElement = aSigPart<1>;
using aWebElement = aSigPart<2>;
using aPhoneElement = aSigPart<3>;
using aFaxElement = aSigPart<4>;
using aNameElement = aSigPart<5>;
using aPostalElement = aSigPart<6>;
using aTitleElement = aSigPart<7>;
using aQuoteElement = aSigPart<8>;
using aMiscElement = aSigPart<9>;

class aSigElement : public aCountedElement {
 public:
  static constexpr int32_t resultAttribute = 11;  // "yes" or "no"
  static constexpr size_t maximumLines = 1024;

  aSigElement(int32_t lineCount, int32_t fallbackKind, const aRegionContext& context,
              const aLanguage* language, aSigBlockClassifier* classifier, anEMAILMessage* owner);

  void setSender(const char* text);
  const char* sender() const { return senderField ? senderField->c_str() : nullptr; }
  bool isSignature() const { return isSignatureField; }
  // Classifies the lines (n = 0: the element's line count); false only when
  // the lines could not be handed over or a part could not be built.
  bool parse(int32_t n);
  // One part element per entry of symbol 1 to 9, appended to the children;
  // other symbols are skipped with a warning.
  bool addParts(const std::vector<aFunctionBlockEntry>& block);

  void advance() override;
  void process(int32_t flags) override;
  void render() override;

 private:
  bool isName(const anVAVTextRegion& child) const;
  void fallBack(int32_t n);

  anEMAILMessage* owner;
  std::optional<std::string> senderField;
  bool isSignatureField = false;
  bool parsed = false;
  int32_t fallbackKind;
  aSigBlockClassifier* classifier;
};
