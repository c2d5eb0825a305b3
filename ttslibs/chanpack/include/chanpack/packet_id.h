#ifndef CHANPACK_PACKET_ID_H
#define CHANPACK_PACKET_ID_H

#include <cstdint>

// Process-wide packet id: 1, 2, ..., 65535, 1, ... (0 is skipped). Thread-safe.
// The server and the channels take the ids of the packets they make here.
uint16_t nextPacketId();

#endif
