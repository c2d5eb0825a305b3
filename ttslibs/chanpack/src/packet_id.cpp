#include "chanpack/packet_id.h"

#include "id_counter.h"

uint16_t nextPacketId() {
  // Kept until the process ends (see nextPackageId).
  static anIdCounter* counter = new anIdCounter;
  return counter->next();
}
