// The initial and final silences of a minor phrase.

#include "common/tree/silence_phoneme.h"

#include <ostream>

#include "common/phonemes/phoneme_inventory.h"
#include "common/tree/aie_selection_item.h"
#include "common/tree/phoneme.h"
#include "common/tree/phrases.h"
#include "common/tree/tts_tree.h"
#include "common/tree/word.h"
#include "cppbase/images.h"
#include "tree/node_links.h"
#include "tree/node_xml.h"

namespace {

// The failures raised here report one of two source names: this one for refused operations, the
// next for a bad duration or a missing selection item.
const char* const sourceFile = "ttslibs/common/silncphn";
const char* const inlineSourceFile = "ttslibs/common/silence";

// Common exit for operations a silence does not support. The line reported is the one in here for
// every caller, so the number and the operation name tell the refusals apart. Being noreturn, it
// lets methods with a result consist of this call alone.
[[noreturn]] void Refuse(uint16_t number, const char* operation) {
  RaiseTreeFailure(number, operationError,
                   (std::string("The silence phoneme ") + operation + " operation was invoked.")
                       .c_str(),
                   sourceFile, __LINE__);
}

// The sentinel is printed by name instead of as a huge number; a value of 250 gives "250 ms."
std::string TimingImage(uint32_t value) {
  return value == UndefinedTiming ? std::string("UndefinedTiming") : UnsignedImage(value) + " ms.";
}

std::string SelectionItemReference(const anAIESelectionItem* item, bool show) {
  return aTreeNode::nodeReference(item, show);
}

}  // namespace

// Sets just the owning phrase and the side; the selection items and timings keep the defaults of
// their declarations.
aSilencePhoneme::aSilencePhoneme(aMinorPhrase* minorPhrase, bool initial)
    : minorPhraseField(minorPhrase), initialField(initial) {}

// Stores everything as given, without checks, so UndefinedTiming is accepted here although
// assignDuration refuses it.
aSilencePhoneme::aSilencePhoneme(aMinorPhrase* minorPhrase,
                                 anAIESelectionItem* firstAIESelectionItem,
                                 anAIESelectionItem* lastAIESelectionItem, uint32_t startTime,
                                 uint32_t endTime, uint32_t duration, bool initial)
    : minorPhraseField(minorPhrase),
      firstAIESelectionItemField(firstAIESelectionItem),
      lastAIESelectionItemField(lastAIESelectionItem),
      startTimeField(startTime),
      endTimeField(endTime),
      durationField(duration),
      initialField(initial) {}

aSilencePhoneme::~aSilencePhoneme() = default;

void aSilencePhoneme::assignBurstDuration(uint32_t) { Refuse(25601, "assignBurstDuration"); }
void aSilencePhoneme::assignClosureDuration(uint32_t) { Refuse(25602, "assignClosureDuration"); }
void aSilencePhoneme::assignDefinition(char) { Refuse(25603, "assignDefinition"); }

// A duration can be replaced but not withdrawn through this method. The check comes before the
// store, so a refused call leaves the old value in place.
void aSilencePhoneme::assignDuration(uint32_t duration) {
  if (duration == UndefinedTiming)
    RaiseTreeFailure(28501, valueError, "Duration is UndefinedTiming.", inlineSourceFile,
                     __LINE__);
  durationField = duration;
}

uint32_t aSilencePhoneme::burstDuration() const { Refuse(25604, "burstDuration"); }
uint32_t aSilencePhoneme::closureDuration() const { Refuse(25605, "closureDuration"); }

// Looked up on every call, so it follows the inventory the tree holds; a
// tree without one gives 28401 rather than a null inventory.
const aPhonemeDefinition* aSilencePhoneme::definition() const {
  return aPhonemeInventory::definitionIn(phonemeInventory(), canonicalSilenceSymbol);
}

void aSilencePhoneme::deleteAbstractPhoneme() { Refuse(25606, "deleteAbstractPhoneme"); }
uint32_t aSilencePhoneme::duration() const { return durationField; }
// A silence lies outside words and syllables, so the boundary questions are answered with false
// instead of being refused. Code walking mixed sounds can ask them without first testing for a
// silence.
bool aSilencePhoneme::endsSyllable() const { return false; }
bool aSilencePhoneme::endsWord() const { return false; }
uint32_t aSilencePhoneme::endTime() const { return endTimeField; }

// A silence without selection items raises 28502 here. The print and XML methods read the fields
// directly and therefore also work before any item has been attached.
anAIESelectionItem* aSilencePhoneme::firstAIESelectionItem() const {
  return RequiredLink(firstAIESelectionItemField, 28502, emptyListError,
                      "No acoustic inventory element selection item exists for this silence "
                      "phoneme.",
                      inlineSourceFile, __LINE__);
}

anAbstractPhoneme* aSilencePhoneme::insertAbstractPhoneme(char, anInsertionPosition,
                                                          aPhonemePlacementMethod) {
  Refuse(25607, "insertAbstractPhoneme");
}

anAIESelectionItem* aSilencePhoneme::lastAIESelectionItem() const {
  return RequiredLink(lastAIESelectionItemField, 28503, emptyListError,
                      "No acoustic inventory element selection item exists for this silence "
                      "phoneme.",
                      inlineSourceFile, __LINE__);
}

aMinorPhrase* aSilencePhoneme::minorPhrase() const { return minorPhraseField; }

// Steps through the sounds in spoken order: initial silence, the phrase's phonemes, final silence,
// then the initial silence of the next minor phrase. From a final silence there has to be a next
// phrase, since the result is a member inside it.
anAbstractPhoneme* aSilencePhoneme::nextAbstractPhoneme() const {
  if (initialField) return minorPhraseField->firstPhoneme();
  auto* next = static_cast<aMinorPhrase*>(minorPhraseField->nextNode());
  return &next->initialSilenceField;
}

// The original, synthesis and current definitions of a silence are the same inventory entry; no
// separate copies are kept.
const aPhonemeDefinition* aSilencePhoneme::originalDefinition() const { return definition(); }

// The inventory is reached through the phrase and its tree, so a silence has to belong to a phrase
// before its definition is asked for.
aPhonemeInventory* aSilencePhoneme::phonemeInventory() const {
  return minorPhraseField->tree()->phonemeInventory();
}

// Mirror of nextAbstractPhoneme: a final silence leads back to the phrase's last phoneme, and an
// initial one to the final silence of the previous phrase, which has to exist.
anAbstractPhoneme* aSilencePhoneme::previousAbstractPhoneme() const {
  if (!initialField) return minorPhraseField->lastPhoneme();
  auto* previous = static_cast<aMinorPhrase*>(minorPhraseField->previousNode());
  return &previous->finalSilenceField;
}

// Writes one indented block with the fields three columns deeper. The addresses flag governs both
// the heading and closing lines and the references to the selection items.
void aSilencePhoneme::print(std::ostream& stream, const std::string& indentation,
                            bool printAddresses) const {
  const std::string inner = indentation + "   ";
  // The two sides share the ending "al", giving "Initial silence phoneme" or "Final silence
  // phoneme"; the closing line does the same in lower case.
  stream << indentation << (initialField ? "Initi" : "Fin") << "al silence phoneme";
  if (printAddresses) stream << " at " << AddressImage(this);
  stream << " {\n";
  PrintNodeField(stream, inner, "firstAIESelectionItem",
                 SelectionItemReference(firstAIESelectionItemField, printAddresses));
  PrintNodeField(stream, inner, "lastAIESelectionItem",
                 SelectionItemReference(lastAIESelectionItemField, printAddresses));
  PrintNodeField(stream, inner, "startTime", TimingImage(startTimeField));
  PrintNodeField(stream, inner, "endTime", TimingImage(endTimeField));
  PrintNodeField(stream, inner, "duration", TimingImage(durationField));
  stream << indentation << "} // end " << (initialField ? "initi" : "fin")
         << "al silence phoneme";
  if (printAddresses) stream << " at " << AddressImage(this);
  stream << '\n';
}

bool aSilencePhoneme::startsWord() const { return false; }
uint32_t aSilencePhoneme::startTime() const { return startTimeField; }
aStressLevel aSilencePhoneme::stressLevel() const { return unstressed; }
// Unlike endsSyllable, this has no neutral answer and raises, so a caller with a mixed sequence
// must know it holds a real phoneme before asking.
aSyllable* aSilencePhoneme::syllable() const { Refuse(25614, "syllable"); }
// The symbol is a constant and needs no inventory, so it can be read where definition would raise
// for a tree that has none.
char aSilencePhoneme::symbol() const { return canonicalSilenceSymbol; }
std::string aSilencePhoneme::symbolImage() const { return std::string(1, canonicalSilenceSymbol); }
const aPhonemeDefinition* aSilencePhoneme::synthesisDefinition() const { return definition(); }

// Uses the element name of an ordinary phoneme, so both kinds read alike, but writes no id,
// syllable, accent or segment attributes. The definitions are looked up on the way, so the tree
// must hold an inventory.
void aSilencePhoneme::writeXML(std::ostream& stream, unsigned indentation,
                               const char* documentType) const {
  const char* const prefix = "tts-phon:";
  const char* const elementName = "aPhoneme";
  WriteXMLDocumentStart(stream, prefix, elementName, documentType);
  anXMLTagAbstraction tag(prefix, elementName, indentation, stream);
  // A final silence writes a null link instead of following nextAbstractPhoneme into the next
  // phrase, so the last phrase of a tree can be written as well.
  if (initialField)
    tag.addAttribute("next", minorPhraseField->firstPhoneme());
  else
    tag.addAttribute("next", static_cast<const aTreeNode*>(nullptr));
  tag.addAttribute("symbol", std::string(1, definition()->symbol()));
  tag.addAttribute("synthesisDefinition", std::string(1, synthesisDefinition()->symbol()));
  tag.addAttribute("originalDefinition", std::string(1, originalDefinition()->symbol()));
  tag.addAttribute("duration", durationField);
  tag.addAttribute("startTime", startTimeField);
  tag.addAttribute("endTime", endTimeField);
  tag.addAttribute("stressLevel", StressLevelImage(stressLevel()));
  tag.write();
  // The selection items become nested elements, from the first to the last link, between the start
  // tag above and the end tag below.
  WriteNodeRange<anAIESelectionItem>(stream, indentation + 3, firstAIESelectionItemField,
                                     lastAIESelectionItemField);
  WriteXMLEndTag(stream, indentation, prefix, elementName);
}
