/*
 * Serializes a decision tree of duration factors into a byte vector. The phone durations are first
 * flattened into one list of plain and stressed values, which both leaves are written from, so
 * they hold the same phones in the same order. The tree is written depth first: the header, the
 * root with its two branch conditions, then the leaf for each branch. The format has no offsets,
 * so the order of the writes is the layout.
 */
#include "voicedata/duration_model.h"

#include <cstring>
#include <string>

namespace {

constexpr int32_t productMethod = 3;
constexpr uint32_t innerNode = 0, leafNode = 1;
constexpr int32_t include = 1, exclude = 2;
constexpr int32_t integerOperand = 1;
constexpr int32_t primaryStress = 1;

class aWriter {
 public:
  aWriter& u32(uint32_t Value) {
    // Shifting out the lowest byte first gives little-endian output on a host of either byte
    // order.
    for (int i = 0; i < 4; ++i) bytes.push_back(uint8_t(Value >> (8 * i)));
    return *this;
  }
  aWriter& i32(int32_t Value) { return u32(uint32_t(Value)); }
  aWriter& real(double Value) {
    uint64_t word;
    std::memcpy(&word, &Value, sizeof word);
    for (int i = 0; i < 8; ++i) bytes.push_back(uint8_t(word >> (8 * i)));
    return *this;
  }
  aWriter& text(const std::string& Text) {
    for (const char c : Text) bytes.push_back(static_cast<uint8_t>(c));
    return *this;
  }
  // A level of one string, priority 0.
  aWriter& stringLevel(const std::string& Text) { return i32(1).u32(uint32_t(Text.size())).text(Text).i32(0); }

  std::vector<uint8_t> bytes;
};

struct aPhoneEntry {
  char symbol;
  bool stop;
  double plain, stressed;
};

// One entry per symbol of the set, in the set's order.
std::vector<aPhoneEntry> Entries(const aPhoneDurations& Durations, const aPhoneSet& Phones, double Tempo) {
  std::vector<double> measured;
  for (const auto& [symbol, phone] : Durations.phones) measured.push_back(phone.seconds);
  // Stands in for phones without a measurement; it is 0 when nothing was measured. Median reorders
  // its argument, which is why the durations are copied out of the map first.
  const double typical = Median(measured);
  std::vector<aPhoneEntry> entries;
  for (const aVoicePhone& phone : Phones.phones) {
    // Stressed variants get no entry of their own, because their durations are already stored
    // under the plain phone's symbol. Silence is written by WriteLeaf.
    if (phone.fallback || phone.symbols.size() != 1 || phone.symbols == "*") continue;
    const auto found = Durations.phones.find(phone.symbols[0]);
    const double plain = found != Durations.phones.end() ? found->second.seconds : typical;
    // A phone with no stressed measurement uses its plain duration in both leaves.
    const double stressed =
        found != Durations.phones.end() && found->second.stressedSeconds > 0.0 ? found->second.stressedSeconds : plain;
    entries.push_back(aPhoneEntry{phone.symbols[0], phone.stop, plain * Tempo, stressed * Tempo});
  }
  return entries;
}

void WriteLeaf(aWriter& Out, const std::vector<aPhoneEntry>& Entries, bool Stressed, const aDurationShape& Shape) {
  Out.u32(leafNode).u32(3);
  uint32_t count = 1;  // the silence
  // The count precedes the levels, so it must match what the loop below writes: 10 phones of which
  // 3 are stops give 1 + 7 + 6 = 14.
  for (const aPhoneEntry& e : Entries) count += e.stop ? 2 : 1;
  Out.u32(phoneFactor).u32(count);
  Out.stringLevel("*").real(Shape.silenceSeconds);
  for (const aPhoneEntry& e : Entries) {
    const double seconds = Stressed ? e.stressed : e.plain;
    if (!e.stop) {
      Out.stringLevel(std::string(1, e.symbol)).real(seconds);
      continue;
    }
    // The two parts add up to the whole: 0.1 s with a share of 0.6 gives 0.06 s of closure and
    // 0.04 s for the rest.
    Out.stringLevel(std::string(1, e.symbol) + "cl").real(seconds * Shape.closureShare);
    Out.stringLevel(std::string(1, e.symbol)).real(seconds * (1.0 - Shape.closureShare));
  }
  // The stress decided the branch; it adds no parameter of its own.
  Out.u32(syllableStressFactor).u32(0);
  Out.u32(rightBoundaryFactor).u32(2);
  // These multiply the phone's duration, so 0.08 s before a major boundary becomes 0.12 s at the
  // default 1.5.
  Out.stringLevel("m").real(Shape.minorFinal);
  Out.stringLevel("M").real(Shape.majorFinal);
}

}  // namespace

std::vector<uint8_t> DurationInformationFile(const aPhoneDurations& Durations, const aPhoneSet& Phones,
                                             const aDurationShape& Shape) {
  const std::vector<aPhoneEntry> entries = Entries(Durations, Phones, Shape.tempo);
  aWriter out;
  const std::string magic = "QVOX0001";
  out.u32(uint32_t(magic.size())).text(magic).u32(0x56000101).i32(productMethod);
  // The order here sets the factor positions that conditions refer to: phone 0, stress 1, boundary
  // 2.
  out.i32(3).i32(phoneFactor).i32(syllableStressFactor).i32(rightBoundaryFactor);
  // Root: stressed syllable or not, tested on factor position 1.
  out.u32(innerNode).u32(2);
  for (const int32_t kind : {include, exclude})
    out.u32(1).u32(1).i32(kind).u32(1).i32(integerOperand).i32(1).i32(primaryStress).i32(0);
  // The leaves follow the order of the conditions above: the include branch is the stressed one,
  // the exclude branch the other.
  WriteLeaf(out, entries, true, Shape);
  WriteLeaf(out, entries, false, Shape);
  return out.bytes;
}
