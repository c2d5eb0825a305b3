// Hand-assembled duration information files, in either byte order.
#pragma once

#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

class anInformationWriter {
public:
  explicit anInformationWriter(bool Swap = false) : swap(Swap) {}

  anInformationWriter &u32(uint32_t Value) {
    uint8_t bytes[4];
    std::memcpy(bytes, &Value, 4);
    return put(bytes, 4, swap);
  }
  anInformationWriter &i32(int32_t Value) { return u32(static_cast<uint32_t>(Value)); }
  anInformationWriter &real(double Value) {
    uint8_t bytes[8];
    std::memcpy(bytes, &Value, 8);
    return put(bytes, 8, swap);
  }
  anInformationWriter &text(const std::string &Text) { return put(reinterpret_cast<const uint8_t *>(Text.data()), Text.size(), false); }
  anInformationWriter &string(const std::string &Text) { return u32(static_cast<uint32_t>(Text.size())).text(Text); }

  anInformationWriter &header(const std::string &Magic = "ZORV", uint32_t Cookie = 0x56000101, int32_t Method = 2,
                              std::vector<int32_t> Factors = {0, 15}) {
    u32(static_cast<uint32_t>(Magic.size())).text(Magic).u32(Cookie).i32(Method).i32(static_cast<int32_t>(Factors.size()));
    for (int32_t factor : Factors) i32(factor);
    return *this;
  }
  // An inner node of two branches: "phone is a" (factor position 0), and
  // anything; then a leaf with PhoneStress 1 → 80.0 and an empty leaf.
  anInformationWriter &standardTree() {
    u32(0).u32(2);
    u32(1).u32(0).i32(1).u32(1).i32(4).i32(1).string("a").i32(0); // one test, one level of one string
    u32(0);                                                          // no tests
    u32(1).u32(1).u32(15).u32(1).i32(1).i32(1).i32(3).real(80.0);    // leaf: PhoneStress, level {1} priority 3
    return u32(1).u32(0);                                            // empty leaf
  }

  std::vector<uint8_t> bytes;

private:
  anInformationWriter &put(const uint8_t *Data, std::size_t Size, bool Reverse) {
    for (std::size_t i = 0; i < Size; ++i) bytes.push_back(Data[Reverse ? Size - 1 - i : i]);
    return *this;
  }
  bool swap;
};
