// The XML element of a phoneme node, written inside its syllable's
// constituent elements or as a document of its own.

#include <ostream>

#include "common/phonemes/phoneme_inventory.h"
#include "common/tree/accent.h"
#include "common/tree/aie_selection_item.h"
#include "common/tree/phoneme.h"
#include "common/tree/syllable.h"
#include "tree/node_xml.h"

namespace {

// A null definition leaves the attribute out altogether instead of writing it empty. The symbol is
// a single char, so it is wrapped in a string of length one.
void AddSymbol(anXMLSpeechTagBase& tag, const char* name, const aPhonemeDefinition* definition) {
  if (definition != nullptr) tag.addAttribute(name, std::string(1, definition->symbol()));
}

}  // namespace

// Writes the element without a document start, so that a syllable can nest it in its onset,
// nucleus or coda; aPhoneme::writeXML adds the start for a phoneme written alone.
void WritePhonemeElement(std::ostream& stream, unsigned indentation, const aPhoneme& phoneme) {
  const char* const prefix = "tts-phon:";
  const char* const elementName = "aPhoneme";
  anXMLTagAbstraction tag(prefix, elementName, indentation, stream);
  // The cast passes the phoneme as a tree node, the same type as the next link below.
  tag.addAttribute("id", static_cast<const aTreeNode*>(&phoneme));
  tag.addAttribute("next", phoneme.nextNodeField);
  AddSymbol(tag, "symbol", phoneme.definitionField);
  AddSymbol(tag, "synthesisDefinition", phoneme.synthesisDefinitionField);
  AddSymbol(tag, "originalDefinition", phoneme.originalDefinitionField);
  tag.addAttribute("duration", phoneme.durationField);
  // Burst and closure times appear for stops alone. The null test has to come first, as a phoneme
  // may have no definition to ask.
  if (phoneme.definitionField != nullptr && phoneme.definitionField->hasFeature(isStop)) {
    tag.addAttribute("burstDuration", phoneme.burstDurationField);
    tag.addAttribute("closureDuration", phoneme.closureDurationField);
  }
  tag.addAttribute("startTime", phoneme.startTimeField);
  tag.addAttribute("endTime", phoneme.endTimeField);
  tag.addAttribute("stressLevel", StressLevelImage(phoneme.stressLevelField));
  tag.addAttribute("initialSegment", phoneme.initialInSegmentField);
  tag.addAttribute("finalSegment", phoneme.finalInSegmentField);
  tag.addAttribute("segment", SegmentImage(phoneme.segmentField));
  tag.addAttribute("syllableEndFlag", phoneme.syllableEndFlagField);
  tag.addAttribute("syllable", phoneme.syllableField);
  tag.addAttribute("accent", phoneme.accentField);
  // Attributes have to be added before this call, because the selection items that follow are
  // nested content, three columns deeper, and the end tag closes around them.
  tag.write();
  WriteNodeRange<anAIESelectionItem>(stream, indentation + 3, phoneme.firstAIESelectionItemField,
                                     phoneme.lastAIESelectionItemField);
  WriteXMLEndTag(stream, indentation, prefix, elementName);
}

void aPhoneme::writeXML(std::ostream& stream, unsigned indentation,
                        const char* documentType) const {
  WriteXMLDocumentStart(stream, "tts-phon:", "aPhoneme", documentType);
  WritePhonemeElement(stream, indentation, *this);
}
