#pragma once
// A speech-rendering node: one distinct voice the tree has met.

#include <cstdint>
#include <iosfwd>
#include <string>

#include "common/tree/tree_node.h"
#include "common/tree/voice.h"

// The key the tree compares before comparing every field of two voices.
uint32_t VoiceKey(const aVoice& voice);

class aSpeechRendering : public aTreeNode {
 public:
  aVoice voiceField;
  uint32_t voiceKeyField;

  aSpeechRendering(aTTSTree* tree, const aVoice& voice, uint32_t voiceKey);
  ~aSpeechRendering() override;

  const aVoice& voice() const { return voiceField; }
  uint32_t voiceKey() const { return voiceKeyField; }

  void print(std::ostream& stream, const std::string& indentation,
             bool printAddresses) const override;
  void writeXML(std::ostream& stream, unsigned indentation,
                const char* documentType = nullptr) const;
};
