// The control entry of "mlfrend": the engine control commands a channel
// passes to its "frontend" module.

#include <cmath>
#include <exception>

#include "chanpack/engine_control_packet.h"
#include "chanpack/front_end_control.h"
#include "chanpack/package_layout.h"
#include "common/tree/tts_tree.h"
#include "cppbase/exception.h"
#include "cppbase/images.h"
#include "cppbase/message_list.h"
#include "oldmlfe/mlfetop.h"
#include "oldmlfe/multilingual_front_end.h"

namespace {

constexpr double rateUnitsPerOne = frontEndRateUnitsPerOne;

void PostError(aMessageList& messages, uint16_t number, const char* text, std::string insert = std::string()) {
  messages.addMessage(aMessage(number, errorSeverity, text, TTS_HERE, std::move(insert)));
}

// Tests run from the outside in, each one making the next possible: the object, its own validity,
// the tree pointer, then the tree's validity. Carry relies on this and uses the tree without a
// null test.
bool MayControl(aMultiLingualFrontEnd* frontEnd, aMessageList& messages) {
  if (frontEnd == nullptr) {
    PostError(messages, 43406,
              "[Mu%(a)ltiLingualFrontEndControl] The multi-lingual front end object passed could not be dynamically "
              "cast successfully to the type aMultiLingualFrontEnd.");
    return false;
  }
  // Set before the validity tests, so the front end already refers to the packet's list when one
  // of them refuses it.
  frontEnd->messageListField = &messages;
  if (!frontEnd->isValid()) {
    PostError(messages, 43407,
              "[Mu%(a)ltiLingualFrontEndControl] The multi-lingual front end object passed is not marked as valid.");
    return false;
  }
  if (frontEnd->tree() == nullptr) {
    PostError(messages, 43408,
              "[Mu%(a)ltiLingualFrontEndControl] The multi-lingual front end object passed contains a NULL TTS tree "
              "field pointer.");
    return false;
  }
  if (!frontEnd->tree()->isValid()) {
    PostError(messages, 43409,
              "[Mu%(a)ltiLingualFrontEndControl] The TTS tree referenced by the multi-lingual front end object "
              "passed is not marked as valid.");
    return false;
  }
  return true;
}

// The scaled rate keeps 16 bits: a rate that does not fit is refused whole
// rather than cut to its low bits.
bool SetSpeechRate(aTTSTree& tree, float rate, aMessageList& messages) {
  // Adding 0.5 before floor rounds to the nearest whole number, with halves going up: 1023.5
  // becomes 1024. The work is done in double, ahead of the narrowing.
  const double scaled = std::floor(static_cast<double>(rate) * rateUnitsPerOne + 0.5);
  // Written as a negated range so that a NaN, for which both comparisons are false, is refused
  // too. The cast below is then reached only with a value that fits 16 bits.
  if (!(scaled >= 1.0 && scaled <= 65535.0)) {
    PostError(messages, 43471,
              "[Mu%(a)ltiLingualFrontEndControl] The speech rate %(1) does not give a rate scalar from 1 to 65535; "
              "the command was refused.",
              RealImage(rate, 6, true));
    return false;
  }
  tree.assignRateScalar(static_cast<uint16_t>(scaled));
  return true;
}

bool Carry(aMultiLingualFrontEnd& frontEnd, anEngineControlPacket& packet, aMessageList& messages) {
  aTTSTree& tree = *frontEnd.tree();
  switch (packet.command()) {
    case ECC_ClearTextBuffer:
      frontEnd.clearTextBuffer();
      return true;
    case ECC_SetSpeechRate:
      return SetSpeechRate(tree, packet.realValue(), messages);
    default:
      // Commands not named here are offered to the tree first, and the unsupported-command error
      // is posted only when it does not take them.
      if (CarryTreeControlCommand(tree, packet)) return true;
      PostError(messages, 43410,
                "[Mu%(a)ltiLingualFrontEndControl] The command specified in the TTS engine control packet is %(1), "
                "which is not a supported multi-lingual front end control command.",
                EngineControlCommandImage(packet.command()));
      return false;
  }
}

}  // namespace

// Returns the same packet when the command was carried out and null otherwise. A missing or wrong
// packet, or one without a message list, gives null with no message, as there is nowhere to post
// one.
anEngineControlPacket* MultiLingualFrontEndControl(aModuleParameterBlock* block, anEngineControlPacket* packet) {
  aPacket* given = packet;
  if (given == nullptr || given->getType() != engineControlPacketType) return nullptr;
  packet = dynamic_cast<anEngineControlPacket*>(given);
  if (packet == nullptr || packet->messageList() == nullptr) return nullptr;
  aMessageList& messages = *packet->messageList();
  // A null or foreign block gives null here; MayControl reports that, since the message list is
  // known by now.
  auto* frontEnd = dynamic_cast<aMultiLingualFrontEnd*>(block);
  if (!MayControl(frontEnd, messages)) return nullptr;
  try {
    return Carry(*frontEnd, *packet, messages) ? packet : nullptr;
  } catch (const anException& failure) {
    // Failures are turned into messages and end in the null return, so the exceptions of Carry do
    // not reach the caller.
    failure.report(messages);
  } catch (...) {
    messages.addMessage(aMessage(43411, fatalErrorSeverity,
                                 "*** An unexpected exception occurred during multi-lingual front end control "
                                 "processing.",
                                 TTS_HERE));
  }
  return nullptr;
}
