/*
 * Measures how much of a stream remains and wraps the little-endian word helpers as plain integer
 * calls.
 */
#include "fsmfileio.h"

#include "fsm/fsmbasic.h"

namespace fsmfile {

int64_t bytesLeft(std::FILE* file) {
  const long here = std::ftell(file);
  if (here < 0 || std::fseek(file, 0, SEEK_END) != 0) return -1;
  const long end = std::ftell(file);
  std::fseek(file, here, SEEK_SET);
  return end < here ? 0 : static_cast<int64_t>(end - here);
}

}  // namespace fsmfile

int32_t FSMReadInt(std::FILE* file) {
  // Stays 0 when the read comes up short.
  int32_t value = 0;
  fsmfile::readInt(file, value);
  return value;
}

void FSMWriteInt(std::FILE* file, int32_t value) { fsmfile::writeWord(file, static_cast<uint32_t>(value)); }
