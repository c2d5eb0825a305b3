#ifndef CHANPACK_PACKAGE_H
#define CHANPACK_PACKAGE_H

// aTTSPackage: the wire form of one packet. Header, a body whose size the
// type fixes, then variable data whose length a body field gives. Written in
// the writer's own byte order, read in either.

#include <cstdint>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "chanpack/package_io.h"
#include "chanpack/package_layout.h"

// A failed package read or write. what() is "operationError:<code>:<sentence>";
// the pipe catches it as a standard runtime error.
class aPackageError : public std::runtime_error {
 public:
  aPackageError(uint32_t code, const std::string& sentence);
  uint32_t code() const { return codeField; }

 private:
  uint32_t codeField;
};

// What a read throws when no header could be read (57101); a reader that
// sees the input end between packages reports it without the throw.
aPackageError aPackageHeaderReadError();

// A package whose data is longer than its type allows: the data was read
// and dropped, so the stream stands at the next package. Code and text are
// those of any failed data read (57105).
class anOversizePackageError : public aPackageError {
 public:
  anOversizePackageError(const std::string& described, uint32_t length, uint32_t limit);
  uint32_t length() const { return lengthField; }
  uint32_t limit() const { return limitField; }

 private:
  uint32_t lengthField;
  uint32_t limitField;
};

class aTTSPackage {
 public:
  aTTSPackage() = default;
  virtual ~aTTSPackage() = default;
  aTTSPackage(const aTTSPackage&) = delete;
  aTTSPackage& operator=(const aTTSPackage&) = delete;
  aTTSPackage(aTTSPackage&& other) noexcept;
  aTTSPackage& operator=(aTTSPackage&& other) noexcept;

  // Frees body and owned data, zeroes the header.
  void clear();
  // Copies the header and the type's body size from body (when given); a
  // packet id of 0 takes nextPackageId(). The data (dataLength bytes, as the
  // body announces) is borrowed: it must outlive the package.
  bool assign(const aPackageHeader& header, const uint8_t* body, const uint8_t* borrowedData);
  // As above, the package owning the data.
  bool assign(const aPackageHeader& header, const uint8_t* body, std::vector<uint8_t> ownedData);

  // Header, body, data; each failure throws aPackageError (57001 to 57004).
  bool write(aPackageWriter& writer) const;
  // write under the writer's lock.
  bool writeTo(aPackageWriter& writer) const;
  // Header, body, data, converting byte order; failures throw aPackageError
  // (57101 to 57105) and leave what was read so far. Data over the type's
  // limit is read in bounded slices and dropped, never held: then
  // anOversizePackageError.
  bool read(aPackageReader& reader);
  // clear, then read under the reader's lock.
  bool readFrom(aPackageReader& reader);

  void swapBody();
  void swapData();

  const aPackageHeader& header() const { return headerField; }
  const uint8_t* body() const { return bodyField.get(); }
  uint32_t bodySize() const { return packageBodySize(headerField.type); }
  const uint8_t* data() const { return dataField; }
  uint32_t dataLength() const { return packageDataSize(headerField.type, bodyField.get()); }
  uint16_t referenceId() const { return packageReferenceId(headerField.type, bodyField.get()); }
  bool ownsData() const { return ownsDataField; }
  // True when the last read met the other byte order.
  bool wasSwapped() const { return swappedField; }

  // describePackage of the header, then " Sz=%d; DataSz=%d; RefId=%d".
  std::string describe() const;

 private:
  bool assignHeaderAndBody(const aPackageHeader& header, const uint8_t* body);
  void readData(aPackageReader& reader, uint32_t length);
  [[noreturn]] void skipData(aPackageReader& reader, uint32_t length);

  bool ownsDataField = false;
  bool swappedField = false;
  aPackageHeader headerField{0, 0, 0, 0, 0};
  std::unique_ptr<uint8_t[]> bodyField;
  const uint8_t* dataField = nullptr;
  std::vector<uint8_t> ownedDataField;
};

// Process-wide package id: 1, 2, ..., 65535, 1, ... (never 0). Thread-safe.
uint16_t nextPackageId();

#endif
