/*
 * Gathers the helpers that packet classes share: refusing to package, fixed-size name fields,
 * conversion between byte and wide text, and stream transfer of a body followed by its data. The
 * stream helpers leave out the header, which the packet handles itself. Lengths read from a stream
 * are checked against a limit before memory is set aside for them.
 */
#include "packet_support.h"

#include <algorithm>
#include <cstring>
#include <memory>

#include "chanpack/package_layout.h"
#include "chanpack/packet.h"
#include "cppbase/exception.h"
#include "cppbase/text_functions.h"
#include "cppbase/message.h"

void RefusePackaging(uint16_t number, const char* text, const char* sourceFile, uint32_t sourceLine) {
  anException(unsupportedOperationError, aMessage(number, fatalErrorSeverity, text, sourceFile, sourceLine)).raise();
}

void storeSymbolName(uint8_t* field, const std::string& name) {
  std::memset(field, 0, symbolNameFieldSize);
  // Cuts the name to one byte less than the field, and the zero fill before it supplies the
  // closing NUL and clears the unused rest.
  std::memcpy(field, name.data(), std::min(name.size(), symbolNameFieldSize - 1));
}

std::string loadSymbolName(const uint8_t* field) {
  const void* end = std::memchr(field, 0, symbolNameFieldSize);
  // A field with no NUL yields its full size, so the search and the copy both stay inside it.
  const std::size_t length =
      end == nullptr ? symbolNameFieldSize : static_cast<std::size_t>(static_cast<const uint8_t*>(end) - field);
  return std::string(reinterpret_cast<const char*>(field), length);
}

// The length counts bytes, not characters, also for wide data. A failed conversion gives an empty
// string, just as missing data does, so callers cannot see the difference.
std::string textFromData(const uint8_t* data, uint32_t length, bool wide) {
  if (data == nullptr || length == 0) return std::string();
  if (!wide) return std::string(reinterpret_cast<const char*>(data), length);
  std::size_t converted = 0;
  const std::unique_ptr<char[]> text = WideToMultiByte(data, length, converted);
  return text ? std::string(text.get(), converted) : std::string();
}

// False means the conversion failed; empty text is a success with no bytes. Plain text such as
// hello becomes five 16-bit units, hence 10 bytes.
bool wideDataFromText(const std::string& text, std::vector<uint8_t>& wide) {
  wide.clear();
  if (text.empty()) return true;
  std::size_t count = 0;
  const std::unique_ptr<char16_t[]> units = MultiByteToWide(text.data(), text.size(), count);
  if (!units) return false;
  // A text that begins with a NUL has no characters to convert.
  if (count == 0) return true;
  wide.resize(count * sizeof(char16_t));
  std::memcpy(wide.data(), units.get(), wide.size());
  return true;
}

bool readStreamText(std::istream& stream, uint32_t length, bool wide, std::string& text) {
  if (length > maximumTextDataLength) return false;
  std::vector<uint8_t> bytes(length);
  if (!readStreamBytes(stream, bytes.data(), length)) return false;
  // Assigned last, so the caller's text keeps its old value when the length is too large or the
  // stream ends early.
  text = textFromData(bytes.data(), length, wide);
  return true;
}

// The fixed part must be 12 bytes with the length at byte 8, which is filled in here. Conversion
// comes before any output, so if it fails nothing has been written.
bool writeStreamText(std::ostream& stream, uint8_t* fixedPart, const std::string& text, bool wide) {
  std::vector<uint8_t> wideBytes;
  if (wide && !wideDataFromText(text, wideBytes)) return false;
  const void* data = wide ? static_cast<const void*>(wideBytes.data()) : static_cast<const void*>(text.data());
  const std::size_t length = wide ? wideBytes.size() : text.size();
  const uint32_t lengthField = static_cast<uint32_t>(length);
  // The length is that of the bytes sent: for wide text it is counted after conversion, or the
  // reader would stop at the wrong place.
  std::memcpy(fixedPart + 8, &lengthField, sizeof lengthField);
  return writeStreamBytes(stream, fixedPart, 12) && writeStreamBytes(stream, data, length);
}

bool writeStreamPackage(std::ostream& stream, const aTTSPackage& package) {
  return writeStreamBytes(stream, package.body(), package.bodySize()) &&
         writeStreamBytes(stream, package.data(), package.dataLength());
}

bool readStreamPackage(std::istream& stream, uint16_t type, std::vector<uint8_t>& body, std::string& data) {
  body.assign(packageBodySize(type), 0);
  if (!readStreamBytes(stream, body.data(), body.size())) return false;
  // The body has to be complete before this call, as the data length is one of its fields.
  const uint32_t length = packageDataSize(type, body.data());
  // Compared before the string grows, so an excessive length costs no memory; body has already
  // been overwritten by then, while data is still unchanged.
  if (length > packageDataLimit(type)) return false;
  data.assign(length, '\0');
  return readStreamBytes(stream, data.data(), length);
}
