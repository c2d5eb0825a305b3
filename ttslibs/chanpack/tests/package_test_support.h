// Shared helpers of the chanpack tests: golden packages as bytes, reading and
// writing packages through memory, and catching the numbered failures.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <sstream>
#include <string>
#include <vector>

#include "chanpack/package.h"
#include "cppbase/exception.h"

using aByteVector = std::vector<uint8_t>;

// The 65-byte open package: channel 0, packet id 5, audio format 0x12102B11,
// speaker block (160, 90, 65, 0, 1, 1, 1, gender 2), language 4, threading
// 1, e-mail 2, bookmark rules 1, name "x.chn"; little-endian.
inline aByteVector GoldenOpenPackageLittle() {
  return {0x01, 0x01, 0x00, 0x56, 0x00, 0x00, 0x00, 0x00, 0x05, 0x00, 0x01, 0x00,  // header
          0x11, 0x2B, 0x10, 0x12,                                                  // audio format
          0x00, 0x00, 0x20, 0x43, 0x00, 0x00, 0xB4, 0x42, 0x00, 0x00, 0x82, 0x42,  // top, reference, base
          0x00, 0x00, 0x00, 0x00,                                                  // unread word
          0x00, 0x00, 0x80, 0x3F, 0x00, 0x00, 0x80, 0x3F, 0x00, 0x00, 0x80, 0x3F,  // scalings, rate
          0x02, 0x00, 0x00, 0x00,                                                  // gender, unread
          0x04, 0x00, 0x01, 0x02,                                                  // language, threading, e-mail
          0x01, 0x00, 0x00, 0x00, 0x05, 0x00, 0x00, 0x00,                          // bookmark rules, length
          'x', '.', 'c', 'h', 'n'};
}

// The same package as a big-endian writer sends it.
inline aByteVector GoldenOpenPackageBig() {
  return {0x56, 0x00, 0x01, 0x01, 0x00, 0x00, 0x00, 0x00, 0x00, 0x05, 0x00, 0x01,
          0x12, 0x10, 0x2B, 0x11,
          0x43, 0x20, 0x00, 0x00, 0x42, 0xB4, 0x00, 0x00, 0x42, 0x82, 0x00, 0x00,
          0x00, 0x00, 0x00, 0x00,
          0x3F, 0x80, 0x00, 0x00, 0x3F, 0x80, 0x00, 0x00, 0x3F, 0x80, 0x00, 0x00,
          0x00, 0x02, 0x00, 0x00,
          0x00, 0x04, 0x01, 0x02,
          0x00, 0x00, 0x00, 0x01, 0x00, 0x00, 0x00, 0x05,
          'x', '.', 'c', 'h', 'n'};
}

inline aByteVector Concatenate(aByteVector first, const aByteVector& second) {
  first.insert(first.end(), second.begin(), second.end());
  return first;
}

inline aTTSPackage ReadPackage(const aByteVector& bytes) {
  aMemoryPackageReader reader(bytes.data(), bytes.size());
  aTTSPackage package;
  package.readFrom(reader);
  return package;
}

inline aByteVector WrittenBytes(const std::vector<aTTSPackage>& packages) {
  std::ostringstream out(std::ios::binary);
  aStreamPackageWriter writer(out);
  for (const aTTSPackage& package : packages) package.writeTo(writer);
  const std::string text = out.str();
  return aByteVector(text.begin(), text.end());
}

inline aByteVector WrittenBytes(const aTTSPackage& package) {
  std::ostringstream out(std::ios::binary);
  aStreamPackageWriter writer(out);
  package.writeTo(writer);
  const std::string text = out.str();
  return aByteVector(text.begin(), text.end());
}

// The text of the package failure an operation throws ("" when none).
template <class Operation>
std::string PackageFailureOf(Operation&& run) {
  try {
    run();
  } catch (const aPackageError& failure) {
    return failure.what();
  }
  return "";
}

struct aRaisedMessage {
  uint16_t number = 0;
  anExceptionKind kind = noException;
  std::string text;
};

template <class Operation>
aRaisedMessage RaisedMessageOf(Operation&& run) {
  try {
    run();
  } catch (const anException& failure) {
    return {failure.message().messageNumber(), failure.kind(), failure.message().messageText()};
  }
  return {};
}
