#ifndef CHANPACK_SPEECH_TREE_PACKET_H
#define CHANPACK_SPEECH_TREE_PACKET_H

// The utterance tree on its way from the front end through the tree modules
// (type 16). The packet does not own the tree; the front end does.

#include <cstdint>

#include "chanpack/packet.h"

class aTTSTree;

class aChannelSpeechTreePacket : public aModulePacket {
 public:
  static constexpr uint32_t treeBodySize = 32;

  // Raises 25201 (null tree), 25202 (tree not marked valid), 25203 (null
  // message list), in that order.
  aChannelSpeechTreePacket(uint16_t channelId, uint16_t moduleId, uint16_t packetId, aTTSTree* tree,
                           aMessageList* messages);

  aTTSTree* tree() const { return treeField; }
  // Another tree for the later modules (a tree module's "-file" input); the
  // packet still does not own it.
  void setTree(aTTSTree* tree) { treeField = tree; }
  // The front end's text length and buffer position; they also travel as
  // the words of notification 2.
  uint32_t firstWord() const { return firstWordField; }
  void setFirstWord(uint32_t word) { firstWordField = word; }
  uint32_t secondWord() const { return secondWordField; }
  void setSecondWord(uint32_t word) { secondWordField = word; }
  // Whether the front end still holds unprocessed text.
  bool textPending() const { return textPendingField != 0; }
  void setTextPending(bool pending) { textPendingField = pending ? 1 : 0; }

  // One package: reference id, result code, both words, no data.
  std::vector<aTTSPackage> package() const override;
  void print(std::ostream& stream) const override;

 private:
  uint32_t firstWordField = 0;
  uint32_t secondWordField = 0;
  aTTSTree* treeField;
  uint8_t textPendingField = 0;
};

#endif
