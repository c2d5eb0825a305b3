/*
 * Moves one package, made of a header, a fixed body and optional data, between memory and a reader
 * or writer. The header's type fixes the body size, and the body in turn holds the data length, so
 * the three parts have to be handled in that order. Data is either owned in a vector or borrowed
 * through a pointer. Packages from a machine of the other byte order are turned to native order
 * part by part as they are read. Failures in reading and writing are thrown as numbered errors,
 * whereas assigning reports lack of memory by returning false.
 */
#include "chanpack/package.h"

#include "id_counter.h"

#include <algorithm>
#include <cstring>
#include <mutex>
#include <new>

aPackageError::aPackageError(uint32_t code, const std::string& sentence)
    : std::runtime_error("operationError:" + std::to_string(code) + ":" + sentence), codeField(code) {}

aPackageError aPackageHeaderReadError() { return aPackageError(57101, "The reading of a header failed"); }

// Shares code 57105 with other data failures but is thrown after all the claimed data has been
// consumed. The stream then stands at the next header, so a catcher can tell this case by its type
// and go on reading.
anOversizePackageError::anOversizePackageError(const std::string& described, uint32_t length, uint32_t limit)
    : aPackageError(57105, "The reading of data failed for " + described), lengthField(length), limitField(limit) {}

aTTSPackage::aTTSPackage(aTTSPackage&& other) noexcept { *this = std::move(other); }

aTTSPackage& aTTSPackage::operator=(aTTSPackage&& other) noexcept {
  if (this == &other) return *this;
  ownsDataField = other.ownsDataField;
  swappedField = other.swappedField;
  headerField = other.headerField;
  bodyField = std::move(other.bodyField);
  ownedDataField = std::move(other.ownedDataField);
  // Owned data is addressed through this object's own vector, borrowed data through the pointer
  // copied from the other. This has to precede other.clear(), which nulls that pointer.
  dataField = ownsDataField ? ownedDataField.data() : other.dataField;
  other.clear();
  return *this;
}

void aTTSPackage::clear() {
  bodyField.reset();
  ownedDataField.clear();
  ownedDataField.shrink_to_fit();
  dataField = nullptr;
  ownsDataField = false;
  swappedField = false;
  headerField = aPackageHeader{0, 0, 0, 0, 0};
}

// The body argument must hold at least the number of bytes its type calls for, as no length is
// passed. When memory runs out the result is false and the package stays cleared, with a header of
// zeros.
bool aTTSPackage::assignHeaderAndBody(const aPackageHeader& header, const uint8_t* body) {
  clear();
  const uint32_t size = packageBodySize(header.type);
  if (body != nullptr && size > 0) {
    bodyField.reset(new (std::nothrow) uint8_t[size]);
    if (!bodyField) return false;
    std::memcpy(bodyField.get(), body, size);
  }
  headerField = header;
  // Id 0 stands for not yet numbered; the counter never hands out 0, so a numbered package keeps
  // its id.
  if (headerField.packetId == 0) headerField.packetId = nextPackageId();
  return true;
}

// The caller keeps ownership of the data and must hold it until the package is written or dropped.
// Its length is not passed because it is read from the body.
bool aTTSPackage::assign(const aPackageHeader& header, const uint8_t* body, const uint8_t* borrowedData) {
  if (!assignHeaderAndBody(header, body)) return false;
  dataField = borrowedData;
  return true;
}

bool aTTSPackage::assign(const aPackageHeader& header, const uint8_t* body, std::vector<uint8_t> ownedData) {
  if (!assignHeaderAndBody(header, body)) return false;
  ownedDataField = std::move(ownedData);
  dataField = ownedDataField.data();
  ownsDataField = true;
  return true;
}

std::string aTTSPackage::describe() const {
  return describePackage(headerField) + " Sz=" + std::to_string(bodySize()) +
         "; DataSz=" + std::to_string(dataLength()) + "; RefId=" + std::to_string(referenceId());
}

// Returns true or throws. An error after the first write can leave part of a package in the
// output, so the other end may be out of step from then on.
bool aTTSPackage::write(aPackageWriter& writer) const {
  if (!writer.write(&headerField, packageHeaderSize)) {
    throw aPackageError(57001, "The writing of a header failed for " + describe());
  }
  const uint32_t size = bodySize();
  if (size == 0) throw aPackageError(57002, "The packet size is 0 for " + describe());
  if (!bodyField || !writer.write(bodyField.get(), size)) {
    throw aPackageError(57003, "The writing of a packet failed for " + describe());
  }
  const uint32_t length = dataLength();
  if (length == 0) return true;
  // The length comes from the body, not from the vector, so a shorter vector would be read past
  // its end. Borrowed data carries no size to compare with.
  if (ownsDataField && ownedDataField.size() < length) {
    throw aPackageError(57004, "The writing of a data failed for " + describe());
  }
  if (dataField == nullptr || !writer.write(dataField, length)) {
    throw aPackageError(57004, "The writing of a data failed for " + describe());
  }
  return true;
}

bool aTTSPackage::writeTo(aPackageWriter& writer) const {
  // Held over header, body and data together, so that packages written through this method by
  // several threads do not mix in the output.
  std::lock_guard<std::mutex> hold(writer.lock());
  return write(writer);
}

bool aTTSPackage::read(aPackageReader& reader) {
  std::size_t count = 0;
  if (!reader.read(&headerField, packageHeaderSize, count)) {
    throw aPackageHeaderReadError();
  }
  bool swapped = false;
  if (!checkPackageHeader(headerField, swapped)) {
    throw aPackageError(57102, "The invalid header was read " + describePackage(headerField));
  }
  // The type must be in native order before it is used to look up the body size below.
  if (swapped) swapPackageHeader(headerField);
  swappedField = swapped;

  const uint32_t size = packageBodySize(headerField.type);
  if (size == 0) throw aPackageError(57103, "packet size is 0 for " + describePackage(headerField));
  bodyField.reset(new (std::nothrow) uint8_t[size]);
  if (!bodyField || !reader.read(bodyField.get(), size, count)) {
    throw aPackageError(57104, "The reading of a packet failed for " + describePackage(headerField));
  }
  // The data length sits in the body, so the body is turned round before dataLength() reads it.
  // Unswapped, a length of 5 would be taken for 83886080.
  if (swapped) swapBody();

  const uint32_t length = dataLength();
  if (length == 0) return true;
  readData(reader, length);
  if (swapped) swapData();
  return true;
}

// The data arrives in slices, so a length the peer merely claims never
// commits more memory than the bytes that actually came.
void aTTSPackage::readData(aPackageReader& reader, uint32_t length) {
  // skipData ends by throwing, so the loop below runs only for lengths within the type's limit.
  if (length > packageDataLimit(headerField.type)) skipData(reader, length);
  constexpr std::size_t slice = 64 * 1024;
  ownsDataField = true;
  try {
    std::size_t done = 0;
    while (done < length) {
      // A length of 150000 arrives as 65536, 65536 and 18928 bytes.
      const std::size_t step = std::min<std::size_t>(slice, length - done);
      ownedDataField.resize(done + step);
      // Growing the vector may move its storage, so the pointer is taken again after each resize.
      dataField = ownedDataField.data();
      std::size_t count = 0;
      if (!reader.read(ownedDataField.data() + done, step, count)) {
        // Drops the unfilled tail, leaving just the bytes that arrived before the stream ended.
        ownedDataField.resize(done + count);
        dataField = ownedDataField.data();
        throw aPackageError(57105, "The reading of data failed for " + describe());
      }
      done += step;
    }
  } catch (const std::bad_alloc&) {
    throw aPackageError(57105, "The reading of data failed for " + describe());
  }
}

void aTTSPackage::skipData(aPackageReader& reader, uint32_t length) {
  // One buffer of at most 64 KiB is refilled for the whole length, so memory use does not grow
  // with the claimed size.
  std::vector<uint8_t> slice(std::min<std::size_t>(length, 64 * 1024));
  for (std::size_t done = 0; done < length;) {
    const std::size_t step = std::min<std::size_t>(slice.size(), length - done);
    std::size_t count = 0;
    // Ended before its claimed length: the stream is no longer in step.
    if (!reader.read(slice.data(), step, count)) throw aPackageError(57105, "The reading of data failed for " + describe());
    done += step;
  }
  throw anOversizePackageError(describe(), length, packageDataLimit(headerField.type));
}

bool aTTSPackage::readFrom(aPackageReader& reader) {
  std::lock_guard<std::mutex> hold(reader.lock());
  clear();
  return read(reader);
}

void aTTSPackage::swapBody() {
  if (bodyField) swapPackageBody(headerField.type, bodyField.get());
}

void aTTSPackage::swapData() {
  // Borrowed bytes belong to someone else and are not altered in place.
  if (!ownsDataField || !bodyField) return;
  // Taking the smaller of the claimed length and the bytes held keeps the swap inside the vector.
  const uint32_t length = static_cast<uint32_t>(std::min<std::size_t>(dataLength(), ownedDataField.size()));
  swapPackageData(headerField.type, bodyField.get(), ownedDataField.data(), length);
}

uint16_t nextPackageId() {
  // Made on first use and kept until the process ends, so that threads still
  // packaging during exit never meet a destroyed lock.
  static anIdCounter* counter = new anIdCounter;
  return counter->next();
}
