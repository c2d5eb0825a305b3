/*
 * Applies to a front-end tree the engine control commands that concern it. Get commands put the
 * tree's answer into the packet, converted from internal units where needed, and Set commands take
 * their argument from the packet.
 */
#include "chanpack/front_end_control.h"

bool CarryTreeControlCommand(aTTSTree& tree, anEngineControlPacket& packet) {
  switch (packet.command()) {
    case ECC_ClearTree:
      tree.clear(true, false);
      return true;
    case ECC_GetReferenceFrequency:
      packet.setRealValue(static_cast<float>(tree.referenceFrequency() / frontEndLineUnitsPerHertz));
      return true;
    case ECC_GetSpeechRate:
      packet.setRealValue(static_cast<float>(tree.rateScalar() / frontEndRateUnitsPerOne));
      return true;
    case ECC_GetStartingVoice:
      packet.setVoice(tree.voice());
      return true;
    case ECC_SetReferenceFrequency:
      tree.assignReferenceFrequency(packet.realValue());
      return true;
    case ECC_SetStartingVoice:
      tree.assignVoice(packet.voice());
      return true;
    // False tells the caller that neither tree nor packet was touched.
    default:
      return false;
  }
}
