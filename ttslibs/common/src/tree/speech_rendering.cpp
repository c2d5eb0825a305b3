// The speech-rendering node: one voice the tree has met.

#include "common/tree/speech_rendering.h"

#include <ostream>

#include "common/tree/xml_speech_tag.h"

// Sums fifteen voice settings, each weighted by a power of two from 16384 down to 1. Settings can
// exceed 1, so the weights overlap and different voices can share a key: a topLine of 1 adds 4,
// and so does an alternatingWordProminence1 of 2. Equal keys therefore do not prove equal voices.
uint32_t VoiceKey(const aVoice& voice) {
  // Unsigned arithmetic wraps, as the key was always computed.
  uint32_t key = static_cast<uint32_t>(voice.gender) * 16384u;
  key += voice.downStepRatio * 8192u;
  key += voice.finalLoweringRatio * 4096u;
  key += voice.rateScalar * 2048u;
  key += voice.hStarLegsRatio * 1024u;
  key += voice.finalRaisingRatio * 512u;
  key += voice.endEffectTime * 256u;
  key += voice.hMinusTimeFraction * 128u;
  key += voice.backTractScaling * 64u;
  key += voice.frontTractScaling * 32u;
  key += voice.baseLine * 16u;
  key += voice.referenceLine * 8u;
  key += voice.topLine * 4u;
  key += voice.alternatingWordProminence1 * 2u;
  key += voice.alternatingWordProminence2;
  return key;
}

// The key is stored as given and not computed from the voice, so the caller has to pass the one
// that belongs to it.
aSpeechRendering::aSpeechRendering(aTTSTree* tree, const aVoice& voice, uint32_t voiceKey)
    : aTreeNode(tree), voiceField(voice), voiceKeyField(voiceKey) {}

aSpeechRendering::~aSpeechRendering() { traceDestructor("speechRendering"); }

void aSpeechRendering::print(std::ostream& stream, const std::string& indentation,
                             bool printAddresses) const {
  // The address setting is resolved once and handed on, so the heading, links, voice and closing
  // line agree.
  const bool show = showAddresses(printAddresses);
  const std::string inner = indentation + "   ";
  printHeading(stream, indentation, "Speech rendering node ", show);
  PrintNodeField(stream, inner, "previousNode", nodeReference(previousNodeField, show));
  PrintNodeField(stream, inner, "nextNode", nodeReference(nextNodeField, show));
  stream << inner << "voice ";
  voiceField.print(stream, inner, false, show);
  stream << " // end voice\n";
  printClosing(stream, indentation, "} // end speech rendering node ", show);
}

void aSpeechRendering::writeXML(std::ostream& stream, unsigned indentation,
                                const char* documentType) const {
  const char* const prefix = "tts-sprender:";
  const char* const elementName = "aSpeechRenderingNode";
  WriteXMLDocumentStart(stream, prefix, elementName, documentType);
  anXMLTagAbstraction tag(prefix, elementName, indentation, stream);
  tag.addAttribute("id", static_cast<const aTreeNode*>(this));
  tag.addAttribute("next", nextNodeField);
  tag.addAttribute("previous", previousNodeField);
  tag.write();
  // The voice is nested content, so it comes after the start tag with the node links is written
  // and before the end tag.
  voiceField.writeXML(stream, indentation + 3);
  WriteXMLEndTag(stream, indentation, prefix, elementName);
}
