// Fuzz target: packages read from untrusted bytes, the packets made from
// them, and the package written back and read again.
#include <cstdint>
#include <cstring>
#include <sstream>
#include <stdexcept>

#include "chanpack/package.h"
#include "chanpack/packet_factory.h"
#include "cppbase/exception.h"

namespace {

// A read package written back in our order reads as the same package.
void CheckRoundTrip(const aTTSPackage& package) {
  std::ostringstream out(std::ios::binary);
  aStreamPackageWriter writer(out);
  package.writeTo(writer);
  const std::string bytes = out.str();
  aMemoryPackageReader reader(bytes.data(), bytes.size());
  aTTSPackage again;
  again.readFrom(reader);
  if (std::memcmp(&again.header(), &package.header(), packageHeaderSize) != 0 ||
      std::memcmp(again.body(), package.body(), package.bodySize()) != 0 ||
      again.dataLength() != package.dataLength() ||
      (package.dataLength() != 0 && std::memcmp(again.data(), package.data(), package.dataLength()) != 0)) {
    __builtin_trap();
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  aMemoryPackageReader reader(data, size);
  for (int count = 0; count < 64; ++count) {
    aTTSPackage package;
    try {
      package.readFrom(reader);
    } catch (const anOversizePackageError&) {
      continue;  // skipped by its length: the next package follows
    } catch (const aPackageError&) {
      break;
    }
    CheckRoundTrip(package);
    std::unique_ptr<aPacket> packet = createPacketFromPackage(package);
    if (packet) {
      std::ostringstream printed;
      packet->print(printed);
      try {
        packet->package();
      } catch (const anException&) {
        // Requests refuse to be packaged.
      }
    }
  }
  return 0;
}
