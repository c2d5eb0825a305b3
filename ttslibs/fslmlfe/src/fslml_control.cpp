// The control entry of "fslmlfrend": the engine control commands a channel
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
#include "fslmlfe/fsl_front_end.h"
#include "fslmlfe/fslml_module.h"

namespace {

// Goes in front of each message text this entry posts, so refusals and exceptions carry the same
// origin.
constexpr const char* controlTag = "[FS%(a)LMLFrontEndControl] ";
// Scale between a real speech rate and its 16-bit scalar. Message 49571 names the unit as 1024ths,
// so a rate of 1.5 is held as 1536.
constexpr double rateUnitsPerOne = frontEndRateUnitsPerOne;

// Adds the tag and the error severity itself, so callers pass bare text; the insert fills %(1)
// where the text has one.
void PostError(aMessageList& messages, uint16_t number, const std::string& text, std::string insert = std::string()) {
  messages.addMessage(aMessage(number, errorSeverity, controlTag + text, TTS_HERE, std::move(insert)));
}

// The checks before any effect; false after reporting the refusal.
bool MayControl(const anFSLBasedMLFrontEnd* frontEnd, aMessageList& messages) {
  // The order of these tests matters, as each one dereferences what the test before it has proved
  // non-null. A null here also stands for a block of another type, because the caller passes on
  // the result of its dynamic_cast.
  if (frontEnd == nullptr) {
    PostError(messages, 49504,
              "The FSL-based multi-lingual front end object passed could not be successfully dynamically cast "
              "to the type anFSLBasedMLFrontEnd.");
    return false;
  }
  if (!frontEnd->isValid()) {
    PostError(messages, 49505, "The FSL-based multi-lingual front end object passed is not marked as valid.");
    return false;
  }
  if (frontEnd->tree() == nullptr) {
    PostError(messages, 49506,
              "The FSL-based multi-lingual front end object passed contains a NULL TTS tree field pointer.");
    return false;
  }
  if (!frontEnd->tree()->isValid()) {
    PostError(messages, 49507,
              "The TTS tree referenced by the FSL-based multi-lingual front end object passed is not marked as "
              "valid.");
    return false;
  }
  return true;
}

// A rate whose scaled value does not fit 1 .. 65535 is refused whole rather
// than cut to its low 16 bits (64.0 would have become 0).
bool SetSpeechRate(aTTSTree& tree, float rate, aMessageList& messages) {
  // Rounds to the nearest unit in double precision: 0.3 gives 307.2 and so 307, while 0.0001 gives
  // 0.1024 and so 0, which the next test refuses.
  const double scaled = std::floor(static_cast<double>(rate) * rateUnitsPerOne + 0.5);
  // Written as a negated range so that NaN, for which both comparisons are false, is refused too.
  if (!(scaled >= 1.0 && scaled <= 65535.0)) {
    PostError(messages, 49571,
              "The speech rate %(1) cannot be expressed as a rate factor of 1 .. 65535 1024ths; the command "
              "was refused.",
              RealImage(rate, 6, true));
    return false;
  }
  // ScalarFromReal repeats the rounding tested above, so its narrowing cannot wrap for a rate that
  // reaches this line.
  tree.assignRateScalar(ScalarFromReal(rate));
  return true;
}

// Carries out one command on the front end or its tree. False means that an error has been posted,
// which the entry turns into a null answer.
bool Carry(anFSLBasedMLFrontEnd& frontEnd, anEngineControlPacket& packet, aMessageList& messages) {
  aTTSTree& tree = *frontEnd.tree();
  switch (packet.command()) {
    case ECC_ClearTextBuffer:
      frontEnd.clearTextBuffer();
      return true;
    case ECC_SetSpeechRate:
      return SetSpeechRate(tree, packet.realValue(), messages);
    default:
      // Commands without a case of their own are offered to the shared tree control handler first;
      // 49508 is posted when that declines as well.
      if (CarryTreeControlCommand(tree, packet)) return true;
      PostError(messages, 49508,
                "The command specified in the TTS engine control packet is %(1), which is not a supported "
                "FSL-based multi-lingual front end control command.",
                EngineControlCommandImage(packet.command()));
      return false;
  }
}

}  // namespace

// Does no range check of its own: 64.0 scales to 65536, whose low 16 bits are 0, and a negative
// value has no defined conversion to unsigned. Callers must bound the value first, as
// SetSpeechRate does.
uint16_t ScalarFromReal(double Value) {
  return static_cast<uint16_t>(static_cast<uint32_t>(std::floor(Value * rateUnitsPerOne + 0.5)));
}

// Divides in double, since the unit is a double, so 1536 gives back 1.5 and not 1.
double RealFromScalar(uint16_t Scalar) { return Scalar / rateUnitsPerOne; }

// Answers with the caller's own packet when the command was carried out and with null otherwise,
// so no new object changes hands.
anEngineControlPacket* FSLMLFrontEndControl(aModuleParameterBlock* Block, anEngineControlPacket* Packet) {
  // The channel may hand any packet here: trust its header and dynamic type.
  aPacket* given = Packet;
  if (given == nullptr || given->getType() != engineControlPacketType) return nullptr;
  Packet = dynamic_cast<anEngineControlPacket*>(given);
  // Without a message list there is nowhere to report to, so this refusal and the one above are
  // silent.
  if (Packet == nullptr || Packet->messageList() == nullptr) return nullptr;
  aMessageList& messages = *Packet->messageList();
  auto* frontEnd = dynamic_cast<anFSLBasedMLFrontEnd*>(Block);
  if (!MayControl(frontEnd, messages)) return nullptr;
  // Lends the packet's list to the front end, so that what it reports while the command runs
  // reaches the sender. MayControl has to come first because it rules out a null front end.
  aMessageList* previous = frontEnd->messageListField;
  frontEnd->messageListField = &messages;
  anEngineControlPacket* answer = nullptr;
  // No exception leaves this block, which is what guarantees that the restoring assignment below
  // is reached. A throw skips the assignment to answer, so it stays null.
  try {
    answer = Carry(*frontEnd, *Packet, messages) ? Packet : nullptr;
  } catch (const anException& failure) {
    failure.report(messages);
  } catch (...) {
    messages.addMessage(aMessage(49509, fatalErrorSeverity,
                                 std::string(controlTag) +
                                     "*** An unexpected exception occurred during control processing in the "
                                     "FSL-based multi-lingual front end.",
                                 TTS_HERE));
  }
  // The list belongs to the packet: the front end must not keep it.
  frontEnd->messageListField = previous;
  return answer;
}
