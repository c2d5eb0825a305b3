// Small inventories and code books written by hand for the tests, in the
// host's byte order or the other one, each in a folder of its own (mapped
// files and shared inventories live as long as the process).
#pragma once

#include <unistd.h>

#include <cstdint>
#include <filesystem>
#include <stdexcept>
#include <stdlib.h>
#include <fstream>
#include <string>
#include <vector>

#include "wavesynt/byte_ordered.h"

struct aTestRecord {
  uint16_t length = 10;
  uint8_t type = 3;
  std::vector<uint16_t> coefficients;  // K words
  uint16_t gain = 100;
  std::vector<uint16_t> residuals;     // n - 1 words
};

class aTestFileWriter {
 public:
  explicit aTestFileWriter(bool swapped = false) : swapped(swapped) {}
  void word16(uint16_t v) {
    if (swapped) v = static_cast<uint16_t>((v << 8) | (v >> 8));
    bytes.push_back(static_cast<uint8_t>(v & 0xFF));
    bytes.push_back(static_cast<uint8_t>(v >> 8));
  }
  void word32(uint32_t v) {
    if (swapped) swapBytes32(v);
    for (int i = 0; i < 4; ++i) bytes.push_back(static_cast<uint8_t>(v >> (8 * i)));
  }
  void text(const std::string& t, std::size_t width) {
    for (std::size_t i = 0; i < width; ++i) bytes.push_back(i < t.size() ? static_cast<uint8_t>(t[i]) : 0);
  }
  // One record; the coefficient words of a code-book record are written as
  // the host reads them, whatever the file's order.
  void record(const aTestRecord& r, bool hostOrderCoefficients = false) {
    word16(r.length);
    word16(static_cast<uint16_t>(((r.residuals.size() + 1) << 8) | r.type));
    for (uint16_t c : r.coefficients) {
      if (hostOrderCoefficients) {
        bytes.push_back(static_cast<uint8_t>(c & 0xFF));
        bytes.push_back(static_cast<uint8_t>(c >> 8));
      } else {
        word16(c);
      }
    }
    word16(r.gain);
    for (uint16_t s : r.residuals) word16(s);
  }
  // A unit: frame count, level words, records; returns its offset.
  uint32_t unit(const std::vector<uint16_t>& levels, const std::vector<aTestRecord>& records,
                bool hostOrderCoefficients = false) {
    const auto offset = static_cast<uint32_t>(bytes.size());
    word16(static_cast<uint16_t>(records.size()));
    for (uint16_t l : levels) word16(l);
    for (const aTestRecord& r : records) record(r, hostOrderCoefficients);
    return offset;
  }
  void save(const std::string& path) const {
    std::ofstream out(path, std::ios::binary);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
  }

  bool swapped;
  std::vector<uint8_t> bytes;
};

// A header of 16 bytes: rate (or cookie), 4 unused bytes, version text.
inline aTestFileWriter InventoryHeader(uint32_t rate, const std::string& version, bool swapped = false) {
  aTestFileWriter w(swapped);
  w.word32(rate);
  w.word32(0);
  w.text(version, 8);
  return w;
}

// The folder made for this process's test files, removed with everything
// in it when the process ends (not by a child it forked, which ends first).
struct aProcessTestFolder {
  aProcessTestFolder() {
    std::string name = (std::filesystem::temp_directory_path() / "cataie-tests-XXXXXX").string();
    if (::mkdtemp(name.data()) == nullptr) throw std::runtime_error("cannot make " + name);
    path = name;
  }
  ~aProcessTestFolder() {
    std::error_code ignored;
    if (::getpid() == owner) std::filesystem::remove_all(path, ignored);
  }
  std::filesystem::path path;
  const pid_t owner = ::getpid();
};

// A fresh folder for one test's files, below one made for this process
// alone: a folder named by the pid could be an earlier run's, files and all.
inline std::string FreshTestFolder() {
  static const aProcessTestFolder root;
  static int counter = 0;
  const std::filesystem::path folder = root.path / std::to_string(++counter);
  std::filesystem::create_directories(folder);
  return folder.string();
}

// Sixteen plain coefficients 1000 + i * Step.
inline std::vector<uint16_t> Coefficients(int16_t base, int16_t step = 1) {
  std::vector<uint16_t> c(16);
  for (int i = 0; i < 16; ++i) c[i] = static_cast<uint16_t>(base + i * step);
  return c;
}

// A unit of a voiced and an unvoiced frame, 100 samples and gain 1000 each;
// returns its offset.
inline uint32_t VoicedThenUnvoicedUnit(aTestFileWriter& w) {
  aTestRecord voiced, unvoiced;
  voiced.length = unvoiced.length = 100;
  voiced.type = 3;
  unvoiced.type = 1;
  voiced.gain = unvoiced.gain = 1000;
  voiced.coefficients = unvoiced.coefficients = Coefficients(10);
  return w.unit({}, {voiced, unvoiced});
}
