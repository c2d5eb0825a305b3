// A small writer of row-indexed machine files for tests and benchmarks.
#pragma once
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

// Turns a machine held in plain vectors into the bytes of a row-indexed file. A test fills the
// fields of aRiFsmFile and calls bytes(), which writes a signature, a header, the final-state bits
// and the cost and pair tables, then flattens the rows into parallel packed columns. Values go out
// as given, so flags, pair indexes and the encoded words must already agree with each other.
struct aRiArc {
  uint32_t first;   // input label, or label-pair index
  uint32_t second;  // output label (kind 1)
  uint32_t encoded; // next state and cost index
};

struct aRiFsmFile {
  int32_t type = 0;
  int32_t start = 0;
  int32_t flags = 0;
  std::vector<std::vector<aRiArc>> rows;  // one per state
  std::vector<int32_t> finals;
  std::vector<float> costs;
  std::vector<uint32_t> pairs;
  int32_t kind = 1;
  // Below 4 the high bytes of a value are dropped, so width 2 carries values up to 65535; above 4
  // the rest is padded with zeros.
  int32_t width = 4;  // of every packed column
  std::vector<uint32_t> inputEpsilons, outputEpsilons;

  std::vector<unsigned char> bytes() const {
    std::vector<unsigned char> b;
    const auto word = [&](uint32_t v) {
      for (int i = 0; i < 4; ++i) b.push_back(static_cast<unsigned char>(v >> (8 * i)));
    };
    const auto vec = [&](int32_t count, int32_t size, const void* data) {
      word(static_cast<uint32_t>(count));
      word(static_cast<uint32_t>(size));
      const auto* p = static_cast<const unsigned char*>(data);
      for (size_t i = 0; i < static_cast<size_t>(count) * static_cast<size_t>(size); ++i) b.push_back(p[i]);
    };
    // Three values at width 4 give the words 4, 3, 12 and 1, then 12 data bytes.
    const auto ptvec = [&](const std::vector<uint32_t>& values) {
      word(static_cast<uint32_t>(width));
      word(static_cast<uint32_t>(values.size()));
      std::vector<unsigned char> packed;
      for (uint32_t v : values)
        for (int i = 0; i < width; ++i) packed.push_back(i < 4 ? static_cast<unsigned char>(v >> (8 * i)) : 0);
      vec(static_cast<int32_t>(packed.size()), 1, packed.data());
    };
    const unsigned char signature[14] = {0, 0, 0, 0, ' ', 'R', 'i', 'F', 's', 'm', 0, 0, 0, 0};
    for (unsigned char c : signature) b.push_back(c);  // no insert: g++ 12 misreports it
    const int32_t n = static_cast<int32_t>(rows.size());
    const uint32_t header[12] = {0, static_cast<uint32_t>(type), static_cast<uint32_t>(start), static_cast<uint32_t>(n),
                                 0, 0, static_cast<uint32_t>(pairs.size()), static_cast<uint32_t>(costs.size()), 0,
                                 static_cast<uint32_t>(flags), 0, 0};
    for (uint32_t w : header) word(w);
    // The extra byte keeps the vector non-empty for a machine without states; 8 states take 2
    // bytes.
    std::vector<unsigned char> bits(static_cast<size_t>(n) / 8 + 1, 0);
    for (int32_t f : finals) bits[static_cast<size_t>(f) / 8] |= static_cast<unsigned char>(1u << (f % 8));
    word(static_cast<uint32_t>(n));
    vec(static_cast<int32_t>(bits.size()), 1, bits.data());
    if (!costs.empty()) vec(static_cast<int32_t>(costs.size()), 4, costs.data());
    if (!pairs.empty()) vec(static_cast<int32_t>(pairs.size()), 4, pairs.data());
    std::vector<uint32_t> encoded, starts, firsts, seconds;
    for (const auto& row : rows) {
      starts.push_back(static_cast<uint32_t>(encoded.size()));
      for (const aRiArc& arc : row) {
        encoded.push_back(arc.encoded);
        firsts.push_back(arc.first);
        seconds.push_back(arc.second);
      }
    }
    // The closing entry lets row s end at starts[s + 1]: rows of 2, 0 and 1 arcs give 0, 2, 2, 3.
    starts.push_back(static_cast<uint32_t>(encoded.size()));
    word(static_cast<uint32_t>(kind));
    word(static_cast<uint32_t>(encoded.size()));
    ptvec(encoded);
    ptvec(starts);
    ptvec(firsts);
    if (kind == 1) ptvec(seconds);
    // Bit 0 asks for epsilon columns; bits 1 and 2 each leave one of them out.
    if ((flags & 1) && !(flags & 2)) ptvec(inputEpsilons);
    if ((flags & 1) && !(flags & 4)) ptvec(outputEpsilons);
    return b;
  }
};
