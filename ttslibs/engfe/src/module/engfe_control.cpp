// The control entry of the English front end: the engine control commands a
// channel passes to its "frontend" module.

#include <cmath>
#include <exception>

#include "chanpack/engine_control_packet.h"
#include "chanpack/front_end_control.h"
#include "chanpack/package_layout.h"
#include "common/tree/tts_tree.h"
#include "cppbase/exception.h"
#include "cppbase/images.h"
#include "cppbase/message_list.h"
#include "engfe/module/engfe_module.h"
#include "engfe/module/english_front_end.h"
#include "module/engfe_failure_text.h"
#include "module/engfe_handler_loan.h"

namespace {

constexpr double rateUnitsPerOne = frontEndRateUnitsPerOne;

void PostError(aMessageList& messages, uint16_t number, const char* text,
               std::string insert = std::string()) {
  messages.addMessage(aMessage(number, errorSeverity, text, TTS_HERE, std::move(insert)));
}

// The checks before any effect; false after reporting the refusal.
bool MayControl(const anEnglishFrontEnd* frontEnd, aMessageList& messages) {
  if (frontEnd == nullptr) {
    PostError(messages, 37501,
              "[En%(a)glishFrontEndControl] The English front end object passed could not be "
              "dynamically cast successfully to the type anEnglishFrontEnd.");
    return false;
  }
  if (!frontEnd->isValid()) {
    PostError(messages, 37502,
              "[En%(a)glishFrontEndControl] The English front end object passed is not marked as "
              "valid.");
    return false;
  }
  if (frontEnd->tree() == nullptr) {
    PostError(messages, 37503,
              "[En%(a)glishFrontEndControl] The English front end object passed contains a NULL TTS "
              "tree field pointer.");
    return false;
  }
  if (!frontEnd->tree()->isValid()) {
    PostError(messages, 37504,
              "[En%(a)glishFrontEndControl] The TTS tree referenced by the English front end object "
              "passed is not marked as valid.");
    return false;
  }
  return true;
}

// The scaling keeps 16 bits: a rate that does not fit is refused whole
// rather than cut to its low bits.
bool SetSpeechRate(aTTSTree& tree, float rate, aMessageList& messages) {
  const double scaled = std::floor(static_cast<double>(rate) * rateUnitsPerOne + 0.5);
  if (!(scaled >= 0.0 && scaled <= 65535.0)) {
    PostError(messages, 37569,
              "[En%(a)glishFrontEndControl] The speech rate %(1) does not fit the rate scaling; the "
              "command was refused.",
              RealImage(rate, 6, true));
    return false;
  }
  tree.assignRateScalar(static_cast<uint16_t>(scaled));
  return true;
}

// Carries the command out; false when it is not supported or was refused.
bool Carry(anEnglishFrontEnd& frontEnd, anEngineControlPacket& packet, aMessageList& messages) {
  aTTSTree& tree = *frontEnd.tree();
  switch (packet.command()) {
    case ECC_ClearTextBuffer:
      frontEnd.clearTextBuffer();
      return true;
    case ECC_SetSpeechRate:
      return SetSpeechRate(tree, packet.realValue(), messages);
    default:
      if (CarryTreeControlCommand(tree, packet)) return true;
      PostError(messages, 37505,
                "[En%(a)glishFrontEndControl] The command specified the TTS engine control packet is "
                "%(1), which is not a supported English Front End control command.",
                EngineControlCommandImage(packet.command()));
      return false;
  }
}

}  // namespace

anEngineControlPacket* EnglishFrontEndControl(aModuleParameterBlock* block,
                                              anEngineControlPacket* packet) {
  // The channel may hand any packet here: trust its header and dynamic type,
  // not the static type of the pointer.
  aPacket* given = packet;
  if (given == nullptr || given->getType() != engineControlPacketType) return nullptr;
  packet = dynamic_cast<anEngineControlPacket*>(given);
  if (packet == nullptr || packet->messageList() == nullptr) return nullptr;
  aMessageList& messages = *packet->messageList();
  auto* frontEnd = dynamic_cast<anEnglishFrontEnd*>(block);
  if (!MayControl(frontEnd, messages)) return nullptr;
  aFrontEndHandlerLoan loan(*frontEnd, messages);
  try {
    return Carry(*frontEnd, *packet, messages) ? packet : nullptr;
  } catch (const anException& failure) {
    failure.report(messages);
  } catch (const std::exception& failure) {
    messages.addMessage(aMessage(37506, fatalErrorSeverity,
                                 "[En%(a)glishFrontEndControl] The unexpected standard exception "
                                 "\"%(1)\" occurred when processing the control request.",
                                 TTS_HERE, FailureText(failure)));
  } catch (...) {
    messages.addMessage(aMessage(37507, fatalErrorSeverity,
                                 "[En%(a)glishFrontEndControl]  An unexpected exception occurred when "
                                 "processing the control request.",
                                 TTS_HERE));
  }
  return nullptr;
}
