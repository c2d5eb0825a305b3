/*
 * Hands a TTS tree and a message list from module to module by pointer, and packages no more than
 * a reference and two words for the outside. The constructor raises a fatal error for a null or
 * invalid tree and for a null message list.
 */
#include "chanpack/speech_tree_packet.h"

#include <ostream>

#include "common/tree/tree_print.h"
#include "common/tree/tts_tree.h"
#include "cppbase/exception.h"
#include "cppbase/message.h"
#include "wire_bytes.h"

aChannelSpeechTreePacket::aChannelSpeechTreePacket(uint16_t channelId, uint16_t moduleId, uint16_t packetId,
                                                   aTTSTree* tree, aMessageList* messages)
    : aModulePacket(channelSpeechTreePacketType, channelId, moduleId, packetId, messages), treeField(tree) {
  // Null has to be ruled out before isValid() is called through the pointer below.
  if (tree == nullptr) {
    anException(NULLError, aMessage(25201, fatalErrorSeverity, "[packtts.constructor]  Tree is NULL.", TTS_HERE))
        .raise();
  }
  if (!tree->isValid()) {
    anException(valueError, aMessage(25202, fatalErrorSeverity,
                                     "[packtts.constructor]  Tree does not point to a valid TTS tree object.",
                                     TTS_HERE))
        .raise();
  }
  if (messages == nullptr) {
    anException(NULLError, aMessage(25203, fatalErrorSeverity, "[packtts.constructor]  Messages is NULL.", TTS_HERE))
        .raise();
  }
}

std::vector<aTTSPackage> aChannelSpeechTreePacket::package() const {
  // The tree itself does not travel: the data length stays 0.
  uint8_t body[treeBodySize] = {};
  // The reference fills the first 4 bytes and the two words follow at offsets 4 and 8. The bytes
  // from 12 on keep the zeros of the initializer.
  storeReference(body);
  storeU32(body + 4, firstWordField);
  storeU32(body + 8, secondWordField);
  std::vector<aTTSPackage> packages;
  packages.push_back(makePackage(body, nullptr));
  return packages;
}

void aChannelSpeechTreePacket::print(std::ostream& stream) const {
  stream << "TTS Tree Packet:\n";
  aModulePacket::print(stream);
  if (treeField != nullptr) {
    stream << "The TTS Tree Structure:-----------------------\n";
    treeField->print(stream, aTreeNodeKindSet(textNode, phonemeInventoryNode), "");
  } else {
    stream << "EMPTY TTS Tree Structure\n";
  }
  stream << "\n\n";
}
