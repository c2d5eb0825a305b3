// The syllable node: link completion, the sonorant span, position queries,
// debug print and XML element.

#include "common/tree/syllable.h"

#include <iostream>

#include "common/phonemes/phoneme_inventory.h"
#include "common/tree/accent.h"
#include "common/tree/phoneme.h"
#include "common/tree/phrases.h"
#include "common/tree/word.h"
#include "common/tree/xml_speech_tag.h"
#include "cppbase/images.h"
#include "tree/node_links.h"
#include "tree/node_xml.h"
#include "tree/tts_tree_raise.h"

namespace {

const char* const sourceFile = "ttslibs/common/syllable";
const char* const prefix = "tts-syl:";
const char* const elementName = "aSyllable";

// A phoneme without a definition has no features: it is never taken for a vowel, and it ends a
// sonorant run.
bool HasFeature(const aPhoneme* phoneme, aPhonemeFeature feature) {
  return phoneme->definitionField != nullptr && phoneme->definitionField->hasFeature(feature);
}

// The span loops test for their last phoneme before they call this, so the phoneme after a span is
// never asked for.
aPhoneme* NextPhoneme(const aPhoneme* phoneme) {
  return static_cast<aPhoneme*>(phoneme->nextNode());
}

// The line reported is the same for every accessor, so the failure number and text identify the
// missing link.
aPhoneme* Required(aPhoneme* link, uint16_t number, const char* text) {
  return RequiredLink(link, number, emptyListError, text, sourceFile, __LINE__);
}

// A node reference followed by the phoneme's symbol in quotes.
std::string PhonemeReference(const aPhoneme* phoneme, bool show) {
  std::string text = aTreeNode::nodeReference(phoneme, show);
  if (phoneme != nullptr && phoneme->definitionField != nullptr)
    text += std::string(" (\"") + phoneme->definitionField->symbol() + "\")";
  return text;
}

// One constituent element holding the phonemes from start to end.
void WriteConstituent(std::ostream& stream, unsigned indentation, const char* name,
                      const aPhoneme* start, const aPhoneme* end) {
  anXMLTagAbstraction tag(prefix, name, indentation, stream);
  tag.write();
  // An absent constituent still gets its start and end tags, so a syllable element has the same
  // three children whatever it contains.
  if (start != nullptr) {
    // The end is inclusive and tested after writing, so a span of one phoneme, with start equal to
    // end, is written once. The end must be reachable from the start.
    for (const aPhoneme* phoneme = start;; phoneme = NextPhoneme(phoneme)) {
      WritePhonemeElement(stream, indentation + 3, *phoneme);
      if (phoneme == end) break;
    }
  }
  WriteXMLEndTag(stream, indentation, prefix, name);
}

}  // namespace

// Gives a syllable with just its tree and word. Its onset or nucleus has to be set before
// completeLinks can derive the other links.
aSyllable::aSyllable(aTTSTree* tree, aWord* word) : aTreeNode(tree), wordField(word) {}

// Form for a syllable not yet in an accentual phrase: it passes null for that link and leaves the
// rest to the full constructor.
aSyllable::aSyllable(aTTSTree* tree, aWord* word, aPhoneme* firstPhoneme, aPhoneme* lastPhoneme,
                     aPhoneme* onsetStart, aPhoneme* onsetEnd, aPhoneme* nucleusStart,
                     aPhoneme* nucleusEnd, aPhoneme* codaStart, aPhoneme* codaEnd,
                     aPhoneme* vowel, aPhoneme* sonorantStart, aPhoneme* sonorantEnd,
                     aStressLevel stressLevel, anAccent* accent)
    : aSyllable(tree, nullptr, word, firstPhoneme, lastPhoneme, onsetStart, onsetEnd,
                nucleusStart, nucleusEnd, codaStart, codaEnd, vowel, sonorantStart,
                sonorantEnd, stressLevel, accent) {}

// Links are stored unchecked. The start and end of a constituent belong together: code below tests
// one of the pair and then relies on the other.
aSyllable::aSyllable(aTTSTree* tree, anAccentualPhrase* accentualPhrase, aWord* word,
                     aPhoneme* firstPhoneme, aPhoneme* lastPhoneme, aPhoneme* onsetStart,
                     aPhoneme* onsetEnd, aPhoneme* nucleusStart, aPhoneme* nucleusEnd,
                     aPhoneme* codaStart, aPhoneme* codaEnd, aPhoneme* vowel,
                     aPhoneme* sonorantStart, aPhoneme* sonorantEnd, aStressLevel stressLevel,
                     anAccent* accent)
    : aTreeNode(tree),
      accentualPhraseField(accentualPhrase),
      wordField(word),
      firstPhonemeField(firstPhoneme),
      lastPhonemeField(lastPhoneme),
      onsetStartField(onsetStart),
      onsetEndField(onsetEnd),
      nucleusStartField(nucleusStart),
      nucleusEndField(nucleusEnd),
      codaStartField(codaStart),
      codaEndField(codaEnd),
      vowelField(vowel),
      sonorantStartField(sonorantStart),
      sonorantEndField(sonorantEnd),
      stressLevelField(stressLevel),
      accentField(accent) {}

aSyllable::~aSyllable() { traceDestructor("syllable"); }

// This and the next accessors raise for a null link, so callers never receive null. An onset or
// coda may well be absent, which is why the methods of this file test the fields instead.
aPhoneme* aSyllable::codaEnd() const {
  return Required(codaEndField, 28802, "codaEndField is NULL.");
}
aPhoneme* aSyllable::firstPhoneme() const {
  return Required(firstPhonemeField, 28804, "firstPhonemeField is NULL.");
}
aPhoneme* aSyllable::lastPhoneme() const {
  return Required(lastPhonemeField, 28805, "lastPhonemeField is NULL.");
}
aPhoneme* aSyllable::nucleusEnd() const {
  return Required(nucleusEndField, 28806, "nucleusEndField is NULL.");
}
aPhoneme* aSyllable::nucleusStart() const {
  return Required(nucleusStartField, 28807, "nucleusStartField is NULL.");
}
aPhoneme* aSyllable::onsetEnd() const {
  return Required(onsetEndField, 28808, "onsetEndField is NULL.");
}
aPhoneme* aSyllable::onsetStart() const {
  return Required(onsetStartField, 28809, "onsetStartField is NULL.");
}
aPhoneme* aSyllable::sonorantEnd() const {
  return Required(sonorantEndField, 28810, "sonorantEndField is NULL.");
}
aPhoneme* aSyllable::sonorantStart() const {
  return Required(sonorantStartField, 28811, "sonorantStartField is NULL.");
}

// A missing word is reported as a missing parent, not as an empty list as with the phoneme links.
aWord* aSyllable::word() const {
  return RequiredLink(wordField, 28812, noParentError, "wordField is NULL.", sourceFile,
                      __LINE__);
}

aMinorPhrase* aSyllable::minorPhrase() const { return word()->minorPhrase(); }

// Compares node identity with the word's last syllable; a syllable without a word raises instead
// of answering false.
bool aSyllable::isLastInWord() const { return word()->lastSyllable() == this; }

// The direct use of wordField relies on the order of the test: isLastInWord has already raised if
// the word is null.
bool aSyllable::isLastInMinorPhrase() const {
  return isLastInWord() && wordField->isLastInMinorPhrase();
}

// Each level first requires the one below it, so the major phrase is looked up only for a syllable
// that ends its minor phrase.
bool aSyllable::isLastInMajorPhrase() const {
  return isLastInMinorPhrase() && wordField->minorPhrase()->majorPhrase()->lastWord() == wordField;
}

// Derives missing links from those present and leaves links already set alone, apart from an onset
// promoted to nucleus. The steps depend on their order: nucleus first, then the sonorant span
// taken from it, then the vowel searched in that span, and finally the outer phonemes.
void aSyllable::completeLinks() {
  if (wordField == nullptr)
    RaiseTreeFailure(26901, NULLError, "This syllable has no dominating word.", sourceFile,
                     __LINE__);
  // A syllable with an onset alone has it turned into the nucleus, so later steps can count on a
  // nucleus. An onset running from phoneme 4 to 5 becomes a nucleus from 4 to 5, and the onset
  // links become null.
  if (nucleusStartField == nullptr) {
    if (onsetStartField == nullptr)
      RaiseTreeFailure(26902, valueError, "This syllable has neither an onset nor a nucleus.",
                       sourceFile, __LINE__);
    nucleusStartField = onsetStartField;
    nucleusEndField = onsetEndField;
    onsetStartField = nullptr;
    onsetEndField = nullptr;
  }
  // The default span is the nucleus alone; sonorants in the coda are added only by
  // recomputeSonorantSpan.
  if (sonorantStartField == nullptr) {
    sonorantStartField = nucleusStartField;
    sonorantEndField = nucleusEndField;
  }
  // The first vowel in the span wins. Without one the search stops at the inclusive end and the
  // vowel link stays null.
  if (vowelField == nullptr) {
    for (aPhoneme* phoneme = sonorantStartField;; phoneme = NextPhoneme(phoneme)) {
      if (HasFeature(phoneme, isVowel)) {
        vowelField = phoneme;
        break;
      }
      if (phoneme == sonorantEndField) break;
    }
  }
  // Both outer links are set together, guarded by the first alone. With onset and coda present
  // they run from onset start to coda end; without them they fall back to the nucleus.
  if (firstPhonemeField == nullptr) {
    firstPhonemeField = onsetStartField != nullptr ? onsetStartField : nucleusStartField;
    lastPhonemeField = codaEndField != nullptr ? codaEndField : nucleusEndField;
  }
}

// Replaces the span even if one is set, unlike completeLinks. It does not promote an onset, so a
// syllable without a nucleus raises here.
void aSyllable::recomputeSonorantSpan() {
  if (nucleusStartField == nullptr)
    RaiseTreeFailure(26903, valueError, "This syllable has neither an onset nor a nucleus.",
                     sourceFile, __LINE__);
  // Starting again from the nucleus drops any coda phonemes an earlier call had added, so the
  // result depends on the present constituents only.
  sonorantStartField = nucleusStartField;
  sonorantEndField = nucleusEndField;
  // Extends the span over the unbroken run of sonorants at the start of the coda. A coda of
  // sonorant, non-sonorant, sonorant adds just its first phoneme; one starting with a non-sonorant
  // adds nothing.
  if (codaStartField != nullptr) {
    for (aPhoneme* phoneme = codaStartField;; phoneme = NextPhoneme(phoneme)) {
      if (!HasFeature(phoneme, isSonorant)) break;
      sonorantEndField = phoneme;
      if (phoneme == codaEndField) break;
    }
  }
  // The vowel is searched in the nucleus alone, not in the coda part of the span. If none is
  // found, the previous vowel link stays.
  for (aPhoneme* phoneme = nucleusStartField;; phoneme = NextPhoneme(phoneme)) {
    if (HasFeature(phoneme, isVowel)) {
      vowelField = phoneme;
      break;
    }
    if (phoneme == nucleusEndField) break;
  }
}

// Reads the fields directly, so a partly linked syllable can be printed without raising for its
// null links.
void aSyllable::print(std::ostream& stream, const std::string& indentation,
                      bool printAddresses) const {
  const bool show = showAddresses(printAddresses);
  const std::string inner = indentation + "   ";
  printHeading(stream, indentation, "Syllable node ", show);
  aTreeNode::print(stream, inner, show);
  PrintNodeField(stream, inner, "accentualPhrase", nodeReference(accentualPhraseField, show));
  PrintNodeField(stream, inner, "word", WordReference(wordField, show));
  PrintNodeField(stream, inner, "firstPhoneme", PhonemeReference(firstPhonemeField, show));
  PrintNodeField(stream, inner, "lastPhoneme", PhonemeReference(lastPhonemeField, show));
  PrintNodeField(stream, inner, "onsetStart", PhonemeReference(onsetStartField, show));
  PrintNodeField(stream, inner, "onsetEnd", PhonemeReference(onsetEndField, show));
  PrintNodeField(stream, inner, "nucleusStart", PhonemeReference(nucleusStartField, show));
  PrintNodeField(stream, inner, "nucleusEnd", PhonemeReference(nucleusEndField, show));
  PrintNodeField(stream, inner, "codaStart", PhonemeReference(codaStartField, show));
  PrintNodeField(stream, inner, "codaEnd", PhonemeReference(codaEndField, show));
  PrintNodeField(stream, inner, "vowel", PhonemeReference(vowelField, show));
  PrintNodeField(stream, inner, "sonorantStart", PhonemeReference(sonorantStartField, show));
  PrintNodeField(stream, inner, "sonorantEnd", PhonemeReference(sonorantEndField, show));
  PrintNodeField(stream, inner, "stressLevel", StressLevelImage(stressLevelField));
  PrintNodeField(stream, inner, "accent", nodeReference(accentField, show));
  printClosing(stream, indentation, "} // end syllable node ", show);
}

// The links go out as attributes, while the phonemes are nested inside their constituents. The
// children stand three columns in and their phonemes six.
void aSyllable::writeXML(std::ostream& stream, unsigned indentation,
                         const char* documentType) const {
  WriteXMLDocumentStart(stream, prefix, elementName, documentType);
  anXMLTagAbstraction tag(prefix, elementName, indentation, stream);
  tag.addAttribute("id", static_cast<const aTreeNode*>(this));
  tag.addAttribute("next", nextNodeField);
  tag.addAttribute("accent", accentField);
  tag.addAttribute("accentualPhrase", accentualPhraseField);
  tag.addAttribute("stressLevel", StressLevelImage(stressLevelField));
  tag.addAttribute("sonorantStart", sonorantStartField);
  tag.addAttribute("sonorantEnd", sonorantEndField);
  tag.addAttribute("vowel", vowelField);
  tag.addAttribute("word", wordField);
  tag.write();
  // The three constituents are written in spoken order, which puts the phoneme elements in the
  // order of the syllable's sounds.
  WriteConstituent(stream, indentation + 3, "Onset", onsetStartField, onsetEndField);
  WriteConstituent(stream, indentation + 3, "Nucleus", nucleusStartField, nucleusEndField);
  WriteConstituent(stream, indentation + 3, "Coda", codaStartField, codaEndField);
  WriteXMLEndTag(stream, indentation, prefix, elementName);
}
