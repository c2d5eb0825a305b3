#ifndef CHANPACK_PACKET_SUPPORT_H
#define CHANPACK_PACKET_SUPPORT_H

// Shared pieces of the packet classes' implementations.

#include <cstddef>
#include <cstdint>
#include <iosfwd>
#include <string>
#include <vector>

#include "cppbase/message.h"

// Packets that never leave the engine refuse to be packaged: a Fatal Error
// message raised as anException of kind unsupportedOperationError.
[[noreturn]] void RefusePackaging(uint16_t number, const char* text, const char* sourceFile, uint32_t sourceLine);

// A symbol name field of 64 bytes: at most 63 characters written, the rest
// NUL; read up to the first NUL, and at most 64 characters when none is there.
constexpr std::size_t symbolNameFieldSize = 64;
void storeSymbolName(uint8_t* field, const std::string& name);
std::string loadSymbolName(const uint8_t* field);

// Text of a text or get-transcription package: 16-bit data (wide set)
// becomes 8-bit text, and text that has no 8-bit form becomes empty; bytes
// are taken as they are.
std::string textFromData(const uint8_t* data, uint32_t length, bool wide);
// The 16-bit form of an 8-bit text (native order); false when it has none.
bool wideDataFromText(const std::string& text, std::vector<uint8_t>& wide);

// Stream form of a text record after a 12-byte fixed part: reads length
// bytes (refusing more than the text bound) and converts them as above.
bool readStreamText(std::istream& stream, uint32_t length, bool wide, std::string& text);
// Stream form of a text record: the 12-byte fixed part with the text's
// length stored at offset 8, then the text (16-bit characters when wide).
bool writeStreamText(std::ostream& stream, uint8_t* fixedPart, const std::string& text, bool wide);
// Stream form of a package after the packet header: the body, then the data.
class aTTSPackage;
bool writeStreamPackage(std::ostream& stream, const aTTSPackage& package);
// Reads a body of the type's size and the data it announces, refusing a
// length above the type's bound.
bool readStreamPackage(std::istream& stream, uint16_t type, std::vector<uint8_t>& body, std::string& data);

#endif
