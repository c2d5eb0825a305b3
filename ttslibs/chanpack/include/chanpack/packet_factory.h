#ifndef CHANPACK_PACKET_FACTORY_H
#define CHANPACK_PACKET_FACTORY_H

// The one place where client input becomes packets.

#include <memory>

#include "chanpack/package.h"
#include "chanpack/packet.h"

// A new packet of the package's type, with its channel, module and packet
// ids; null for a type the client may not send (5 to 8, 13 to 18, unknown),
// a package without a body, or no memory. Texts arrive as 8-bit text
// (encoding 2); 16-bit text without an 8-bit form becomes empty.
std::unique_ptr<aPacket> createPacketFromPackage(const aTTSPackage& package);

// Whether the factory makes a packet of this package type: a request a
// client may send. A null packet for such a type means no memory.
bool IsClientRequestType(uint16_t type);

#endif
