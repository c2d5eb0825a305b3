#ifndef CHANPACK_PACKAGE_LAYOUT_H
#define CHANPACK_PACKAGE_LAYOUT_H

// The wire layout of a package: the 12-byte header, the body size each
// packet type fixes, where the data length and the reference id lie in the
// body, and the byte-order conversions of header, body and data.

#include <cstddef>
#include <cstdint>
#include <string>

// Magic number that opens every package, in the writer's byte order.
constexpr uint32_t packageMagicNumber = 0x56000101;
constexpr std::size_t packageHeaderSize = 12;

enum aPacketType : uint16_t {
  channelOpenPacketType = 1,
  channelGetValuePacketType = 2,
  channelTextPacketType = 3,
  channelGetTranscriptionPacketType = 4,
  channelOpenNotifyPacketType = 5,
  channelValuePacketType = 6,
  waveSyntPacketType = 7,
  channelTranscriptionPacketType = 8,
  channelCommandStringPacketType = 9,
  channelCommandPacketType = 10,
  channelSetValuePacketType = 11,
  speakerParametersPacketType = 12,
  channelNotifyPacketType = 13,
  dotRFramesPacketType = 14,
  channelBookMarkPacketType = 15,
  channelSpeechTreePacketType = 16,
  engineControlPacketType = 17,
  informationPacketType = 18
};

// The header exactly as it lies on the wire (native order once read).
struct aPackageHeader {
  uint32_t magic = packageMagicNumber;
  uint16_t channelId = 0;
  uint16_t moduleId = 0;
  uint16_t packetId = 0;
  uint16_t type = 0;
};
static_assert(sizeof(aPackageHeader) == packageHeaderSize, "the header is 12 bytes on the wire");

// Upper bounds on the data length a reader accepts. A length comes from the
// peer and must not decide how much memory the engine commits; a larger
// length is a read failure (57105) before anything is allocated.
// Texts to speak or transcribe: a generous document, far below memory limits.
constexpr uint32_t maximumTextDataLength = 16u * 1024 * 1024;
// Encoded samples of one wave package: minutes of 16-bit audio at 48 kHz.
constexpr uint32_t maximumWaveDataLength = 64u * 1024 * 1024;
// A channel set-up file name: a path, never longer than a file system allows.
constexpr uint32_t maximumFileNameDataLength = 4096;
// Values, command lines, bookmark texts and tree package data: short texts.
constexpr uint32_t maximumShortTextDataLength = 64u * 1024;
// Notification data: two 32-bit words at most.
constexpr uint32_t maximumNotifyDataLength = 8;

// Body size of a package type; 0 for types that never cross the pipe.
uint32_t packageBodySize(uint16_t type);
// Data length a body announces; 0 without a body.
uint32_t packageDataSize(uint16_t type, const uint8_t* body);
// Reference id a body carries; 0 for types without one.
uint16_t packageReferenceId(uint16_t type, const uint8_t* body);
// Largest data length a reader accepts for a type (0 when it has no data).
uint32_t packageDataLimit(uint16_t type);

// True when the magic is right in either order; swapped tells which.
bool checkPackageHeader(const aPackageHeader& header, bool& swapped);
void swapPackageHeader(aPackageHeader& header);

// "aTTSPackage: Id=%d; Type=%d; chan=%d; "
std::string describePackage(const aPackageHeader& header);

// Byte-order conversions. The body must hold packageBodySize(type) bytes;
// swapBody turns a foreign body native. swapData converts data of the given
// length according to the (native) body, whole units only.
void swapPackageBody(uint16_t type, uint8_t* body);
void swapPackageData(uint16_t type, const uint8_t* nativeBody, uint8_t* data, uint32_t length);

#endif
