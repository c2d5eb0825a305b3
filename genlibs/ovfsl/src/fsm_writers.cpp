// Writing helpers of the binary machine file: each value's bytes as they lie
// in memory, then a test of the stream.
#include <ostream>

#include "cppbase/images.h"
#include "fsm_failures.h"
#include "ovfsl/fsm.h"

namespace {

// Writes single values and arrays for a binary machine file, with the byte order of the computer
// it runs on. The members hand their bytes to one helper, then look at the stream's state and
// raise a numbered input/output failure if it is not good. As the state is tested and not the
// single write, a stream that had failed earlier is reported by the next value written to it.
void Put(std::ostream &Out, const void *Bytes, std::size_t Size) {
  Out.write(static_cast<const char *>(Bytes), static_cast<std::streamsize>(Size));
}

bool Failed(const std::ostream &Out) { return Out.fail() || Out.bad(); }

[[noreturn]] void RaiseWrite(std::uint16_t Number, const char *Text, std::string Insert = std::string()) {
  RaiseFSMError(fsmUnit, IOError, Number, Text, std::move(Insert));
}

} // namespace

void anFSM::writeCharacter(char Character, std::ostream &Out) {
  Put(Out, &Character, 1);
  if (Failed(Out)) RaiseWrite(13220, "[writeCharacter] The write of character %(1) failed.", CharacterImage(Character, true));
}

void anFSM::writeCost(anFSMCost Cost, std::ostream &Out) {
  Put(Out, &Cost, 4);
  if (Failed(Out)) {
    std::string image;
    // Making the image can itself throw; the catch puts a question mark in its place so that the
    // write failure is still the one raised.
    try {
      image = CostImage(Cost);
    } catch (...) {
      image = "?";
    }
    RaiseWrite(13221, "[writeCost] The write of the cost value %(1) failed.", image);
  }
}

void anFSM::writeCostArray(const anFSMCost *Costs, std::uint32_t Count, std::ostream &Out) {
  // An empty array leaves before the stream is touched or tested, so Costs may then be null and an
  // already failed stream raises nothing.
  if (Count == 0) return;
  // Count is widened before the multiplication: where size_t has 64 bits, 2,000,000,000 costs give
  // 8,000,000,000 bytes and not a wrapped 32-bit product.
  Put(Out, Costs, std::size_t(Count) * 4);
  if (Failed(Out)) RaiseWrite(13222, "[writeCostArray] The write of the cost array failed.");
}

void anFSM::writeUnsigned8(std::uint8_t Value, std::ostream &Out) {
  Put(Out, &Value, 1);
  if (Failed(Out)) RaiseWrite(13223, "[writeUnsigned8] The write of unsigned integer %(1) failed.", UnsignedImage(Value));
}

void anFSM::writeUnsigned16(std::uint16_t Value, std::ostream &Out) {
  Put(Out, &Value, 2);
  if (Failed(Out))
    RaiseWrite(13224, "[writeUnsigned16] The write of unsigned integer %(1) failed.", UnsignedImage(Value));
}

void anFSM::writeUnsigned16Array(const std::uint16_t *Values, std::uint32_t Count, std::ostream &Out) {
  if (Count == 0) return;
  // No padding follows an odd count: three values give six bytes, so a caller that needs four-byte
  // alignment has to add the rest.
  Put(Out, Values, std::size_t(Count) * 2);
  if (Failed(Out)) RaiseWrite(13225, "[writeUnsigned16Array] The write of the unsigned 16-bit integer array failed.");
}

void anFSM::writeUnsigned32(std::uint32_t Value, std::ostream &Out) {
  Put(Out, &Value, 4);
  if (Failed(Out))
    RaiseWrite(13226, "[writeUnsigned32] The write of unsigned integer %(1) failed.", UnsignedImage(Value));
}

void anFSM::writeUnsigned32Array(const std::uint32_t *Values, std::uint32_t Count, std::ostream &Out) {
  if (Count == 0) return;
  Put(Out, Values, std::size_t(Count) * 4);
  if (Failed(Out)) RaiseWrite(13227, "[writeUnsigned32Array] The write of the unsigned 32-bit integer array failed.");
}
