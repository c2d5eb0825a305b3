/*
 * Knows the byte layout of each package type: how large the body is, where the data length and
 * reference id sit, how much data is allowed, and which fields need reversing for a machine of the
 * other byte order. The functions switch on the same type numbers, so a new type or a changed
 * field has to be entered in each switch it touches. Sizes, lengths and ids are read in native
 * order, so a foreign header is swapped first, then the body, then the data.
 */
#include "chanpack/package_layout.h"

#include "wire_bytes.h"

namespace {

bool isInternalBookMarkKind(uint32_t elementType) { return elementType >= 8 && elementType <= 0x100000; }

// Offset of the u32 data length in the body, or -1 for types without data.
int dataLengthOffset(uint16_t type) {
  // In each of these types the length fills the last four bytes of the body, for example bytes 68
  // to 71 of the 72 in type 6. Type 15 is handled apart, in packageDataSize.
  switch (type) {
    case 1: return 44;
    case 3: case 4: case 8: case 13: return 8;
    case 6: return 68;
    case 7: return 12;
    case 9: return 0;
    case 11: return 64;
    case 16: return 28;
    default: return -1;
  }
}

// The speaker parameter block: seven 32-bit words, then two u16.
void swapSpeakerBlock(uint8_t* block) {
  for (int at = 0; at < 28; at += 4) reverse32At(block + at);
  reverse16At(block + 28);
  reverse16At(block + 30);
}

}  // namespace

// A result of 0 marks a type without a known body; reading and writing a package both treat it as
// an error.
uint32_t packageBodySize(uint16_t type) {
  switch (type) {
    case 1: return 48;
    case 2: return 64;
    case 3: case 4: return 12;
    case 5: return 8;
    case 6: return 72;
    case 7: return 16;
    case 8: return 12;
    case 9: case 10: return 4;
    case 11: return 68;
    case 12: return 32;
    case 13: return 12;
    case 15: return 16;
    case 16: return 32;
    default: return 0;
  }
}

uint32_t packageDataSize(uint16_t type, const uint8_t* body) {
  if (body == nullptr || packageBodySize(type) == 0) return 0;
  // Type 15 carries data only when its first word is 2. Its second word is then the length; for
  // other values that word is not a length and must not be read as one.
  if (type == 15) return loadU32(body) == 2 ? loadU32(body + 4) : 0;
  const int offset = dataLengthOffset(type);
  return offset < 0 ? 0 : loadU32(body + offset);
}

// These types begin their body with the reference id; the rest report 0.
uint16_t packageReferenceId(uint16_t type, const uint8_t* body) {
  if (body == nullptr) return 0;
  switch (type) {
    case 5: case 6: case 7: case 8: case 13: case 16: return loadU16(body);
    default: return 0;
  }
}

uint32_t packageDataLimit(uint16_t type) {
  switch (type) {
    case 1: return maximumFileNameDataLength;
    case 3: case 4: case 8: return maximumTextDataLength;
    case 7: return maximumWaveDataLength;
    case 6: case 9: case 11: case 15: case 16: return maximumShortTextDataLength;
    case 13: return maximumNotifyDataLength;
    default: return 0;
  }
}

// Only reports the byte order and leaves the header as it came, so the caller must run
// swapPackageHeader before using any field when swapped is true.
bool checkPackageHeader(const aPackageHeader& header, bool& swapped) {
  swapped = false;
  if (header.magic == packageMagicNumber) return true;
  if (__builtin_bswap32(header.magic) == packageMagicNumber) {
    swapped = true;
    return true;
  }
  return false;
}

void swapPackageHeader(aPackageHeader& header) {
  header.magic = __builtin_bswap32(header.magic);
  header.channelId = __builtin_bswap16(header.channelId);
  header.moduleId = __builtin_bswap16(header.moduleId);
  header.packetId = __builtin_bswap16(header.packetId);
  header.type = __builtin_bswap16(header.type);
}

std::string describePackage(const aPackageHeader& header) {
  return "aTTSPackage: Id=" + std::to_string(header.packetId) + "; Type=" + std::to_string(header.type) +
         "; chan=" + std::to_string(header.channelId) + "; ";
}

// Reverses numbers only, each at its own width; text and single bytes stay as they are, such as
// bytes 4 to 67 of type 6. The buffer must hold the full body size of the type.
void swapPackageBody(uint16_t type, uint8_t* body) {
  switch (type) {
    case 1:
      reverse32At(body);
      // The block covers bytes 4 to 35, so the next field starts at 36.
      swapSpeakerBlock(body + 4);
      reverse16At(body + 36);
      reverse32At(body + 40);
      reverse32At(body + 44);
      break;
    case 3: case 4:
      reverse16At(body);
      reverse16At(body + 2);
      reverse32At(body + 4);
      reverse32At(body + 8);
      break;
    case 5:
      for (int at = 0; at < 8; at += 2) reverse16At(body + at);
      break;
    case 6:
      reverse16At(body);
      reverse16At(body + 2);
      reverse32At(body + 68);
      break;
    case 7:
      reverse16At(body);
      reverse16At(body + 2);
      reverse32At(body + 4);
      reverse16At(body + 8);
      reverse16At(body + 10);
      reverse32At(body + 12);
      break;
    case 8: case 13:
      for (int at = 0; at < 8; at += 2) reverse16At(body + at);
      reverse32At(body + 8);
      break;
    case 9:
      reverse32At(body);
      break;
    case 10:
      reverse16At(body);
      reverse16At(body + 2);
      break;
    case 11:
      reverse32At(body + 64);
      break;
    case 12:
      swapSpeakerBlock(body);
      break;
    case 15: {
      reverse32At(body);
      // Read after its own reversal, because the element type decides how the following bytes are
      // divided. This case therefore works from foreign to native order but not back: on a native
      // body the reversed value would pick the wrong branch.
      const uint32_t elementType = loadU32(body);
      if (elementType == 1 || elementType == 2 || isInternalBookMarkKind(elementType)) {
        reverse32At(body + 4);
      } else if (elementType == 4) {
        reverse32At(body + 4);
        // Bytes 8 and 9 are left alone; only the two bytes at 10 form a number here.
        reverse16At(body + 10);
      }
      reverse32At(body + 12);
      break;
    }
    case 16:
      reverse16At(body);
      reverse16At(body + 2);
      // Seven words at 4, 8 and so on up to 28, the last being the data length.
      for (int at = 4; at <= 28; at += 4) reverse32At(body + at);
      break;
    default:  // type 2 is all text; others have no body
      break;
  }
}

// The body must already be in native order, since it tells how wide the data's units are. Data of
// single bytes, or of a type not listed, needs no change.
void swapPackageData(uint16_t type, const uint8_t* nativeBody, uint8_t* data, uint32_t length) {
  if (nativeBody == nullptr || data == nullptr) return;
  switch (type) {
    case 3:
      // Type 3 keeps its text encoding in the first 16-bit field, type 4 in the second.
      if (loadU16(nativeBody) == 1) reverseUnits(data, length, 2);
      break;
    case 4:
      if (loadU16(nativeBody + 2) == 1) reverseUnits(data, length, 2);
      break;
    case 7: {
      // The unit size sits in bits 24 to 27 of the second word: 0x02000000 gives 2, so each pair
      // of bytes is reversed.
      const uint32_t bytesPerSample = (loadU32(nativeBody + 4) >> 24) & 0xF;
      if (bytesPerSample == 2 || bytesPerSample == 4) reverseUnits(data, length, bytesPerSample);
      break;
    }
    case 13:
      if (loadU16(nativeBody + 4) == 2) reverseUnits(data, length, 4);
      break;
    default:
      break;
  }
}
