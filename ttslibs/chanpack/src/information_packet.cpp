/*
 * Carries the messages gathered during a call back to the caller, as a packet that is printed but
 * not sent. The message list is either owned by the packet or lent by whoever built it, and the
 * other methods reach it through one pointer.
 */
#include "chanpack/information_packet.h"

#include <ostream>

#include "cppbase/exception.h"
#include "packet_support.h"

// messagesField is taken from ownListField, so ownListField has to be initialised before it, which
// follows the order of declaration in the class.
anInformationPacket::anInformationPacket()
    : aPacket(informationPacketType, 0, 0, 0),
      ownListField(std::make_unique<aMessageList>(false, 80, 3)),
      messagesField(ownListField.get()) {}

// The list is borrowed here and has to outlive the packet; it may be null, and print then stops
// after the header.
anInformationPacket::anInformationPacket(uint16_t channelId, uint16_t moduleId, uint16_t packetId,
                                         aMessageList* messages)
    : aPacket(informationPacketType, channelId, moduleId, packetId), messagesField(messages) {}

std::vector<aTTSPackage> anInformationPacket::package() const {
  RefusePackaging(56007,
                  "anInformationPacket :: package should not be called since packets of typeanInformationPacket are "
                  "not to be sent out",
                  TTS_HERE);
}

void anInformationPacket::print(std::ostream& stream) const {
  stream << "Information Packet: ";
  aPacket::print(stream);
  if (messagesField == nullptr) return;
  stream << " status: " << ProgramStatusImage(static_cast<aProgramStatus>(messagesField->highestSeverity()))
         << " exception: " << ExceptionKindImage(messagesField->exceptionKind())
         << " message count: " << messagesField->messageCount();
}

aMessageList* SetupMessageList(anInformationPacket** information) {
  if (information == nullptr) return nullptr;
  // The new packet is handed over through the caller's pointer, so releasing it falls to the
  // caller. A packet already there is reused with its list.
  if (*information == nullptr) *information = new anInformationPacket();
  return (*information)->messageList();
}
