#pragma once
// Whole-file reading and writing for the converters, and the notice
// written beside converted data: what was made from what, then the source
// package's own notice unchanged.

#include <cstdint>
#include <string>
#include <vector>

// False when the file cannot be read.
bool ReadBytesFile(const std::string& Path, std::vector<uint8_t>& Bytes);
bool WriteBytesFile(const std::string& Path, const std::vector<uint8_t>& Bytes);

// Writes Preface and then the file Source (nothing when Source is empty)
// to Path; false when either fails.
bool WriteNoticeFile(const std::string& Path, const std::string& Preface, const std::string& Source);
