/*
 * Reads and writes whole files, reporting stream failures by returning false.
 */
#include "voicedata/data_files.h"

#include <fstream>
#include <iterator>

bool ReadBytesFile(const std::string& Path, std::vector<uint8_t>& Bytes) {
  std::ifstream in(Path, std::ios::binary);
  if (!in) return false;
  Bytes.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  return !in.bad();
}

bool WriteBytesFile(const std::string& Path, const std::vector<uint8_t>& Bytes) {
  std::ofstream out(Path, std::ios::binary | std::ios::trunc);
  out.write(reinterpret_cast<const char*>(Bytes.data()), static_cast<std::streamsize>(Bytes.size()));
  return bool(out);
}

// The output is truncated and Preface written before Source is opened, so a Source that does not
// open returns false and leaves the preface behind. An empty Source name skips the copy.
bool WriteNoticeFile(const std::string& Path, const std::string& Preface, const std::string& Source) {
  std::ofstream out(Path, std::ios::trunc);
  out << Preface << "The original notice follows unchanged.\n\n";
  if (!Source.empty()) {
    std::ifstream in(Source);
    if (!in) return false;
    out << in.rdbuf();
  }
  return bool(out);
}
