#pragma once
// Sets of enumeration members held as bits: member m is bit m.
//   aFlagSet      one 32-bit word, members 0 to 31
//   aWideFlagSet  two 32-bit words, the word of members 32 to 63 first
//   aByteFlagSet  one byte, members 0 to 7
// The largest member bounds what import accepts, so a raw number read from
// a file or a packet cannot carry bits that name no member. Images read
// "{ " followed by the member numbers, each followed by a blank, and "}":
// "{ }" for the empty set, "{ 3 4 5 }" for members 3 to 5.

#include <cstdint>
#include <string>

// Raise the import failures: 16401, 18301 and 16301 (setError).
[[noreturn]] void RaiseFlagSetImportError(std::uint32_t Value, std::uint32_t LargestMember);
[[noreturn]] void RaiseWideFlagSetImportError(std::uint32_t High, std::uint32_t Low, std::uint32_t LargestMember);
[[noreturn]] void RaiseByteFlagSetImportError(std::uint32_t Value, std::uint32_t LargestMember);

// "{ ", the number of each member present (bit b of Low is member b, bit b
// of High member b + 32), each followed by a blank, and "}".
std::string FlagSetImage(std::uint32_t High, std::uint32_t Low);

// All bits from 0 to Largest (Largest at most 31).
constexpr std::uint32_t FlagSetMask(std::uint32_t Largest) {
  return Largest >= 31 ? 0xFFFFFFFFu : (std::uint32_t(1) << (Largest + 1)) - 1;
}

template <typename E, auto LargestMember> class aFlagSet {
public:
  static constexpr std::uint32_t largestMember = static_cast<std::uint32_t>(LargestMember);
  static_assert(largestMember <= 31, "aFlagSet holds members 0 to 31");

  constexpr aFlagSet() = default;
  constexpr aFlagSet(E Member) { insert(Member); }
  constexpr aFlagSet(E First, E Last) {
    for (std::uint32_t m = bit(First); m <= bit(Last) && m < 32; ++m) wordField |= std::uint32_t(1) << m;
  }
  constexpr aFlagSet(const aFlagSet &Set, E Member) : wordField(Set.wordField) { insert(Member); }

  constexpr void clear() { wordField = 0; }
  // Members above 31 have no bit and are not taken.
  constexpr void insert(E Member) {
    if (bit(Member) < 32) wordField |= std::uint32_t(1) << bit(Member);
  }
  constexpr void remove(E Member) {
    if (bit(Member) < 32) wordField &= ~(std::uint32_t(1) << bit(Member));
  }
  constexpr bool contains(E Member) const { return bit(Member) < 32 && (wordField >> bit(Member)) & 1u; }
  constexpr bool isEmpty() const { return wordField == 0; }
  constexpr bool operator==(const aFlagSet &Other) const { return wordField == Other.wordField; }

  // The whole set becomes Value; a bit above the largest member fails with
  // 16401 and keeps the old set.
  void import(std::uint32_t Value) {
    if ((Value & ~FlagSetMask(largestMember)) != 0) RaiseFlagSetImportError(Value, largestMember);
    wordField = Value;
  }
  constexpr std::uint32_t word() const { return wordField; }
  std::string image() const { return FlagSetImage(0, wordField); }

private:
  static constexpr std::uint32_t bit(E Member) { return static_cast<std::uint32_t>(Member); }
  std::uint32_t wordField = 0;
};

template <typename E, auto LargestMember> class aWideFlagSet {
public:
  static constexpr std::uint32_t largestMember = static_cast<std::uint32_t>(LargestMember);
  static_assert(largestMember <= 63, "aWideFlagSet holds members 0 to 63");

  constexpr aWideFlagSet() = default;
  constexpr aWideFlagSet(E Member) { insert(Member); }
  constexpr aWideFlagSet(E First, E Last) { insertRange(First, Last); }

  constexpr void clear() { highField = lowField = 0; }
  constexpr void insert(E Member) { insertRange(Member, Member); }
  // Adds First to Last inclusive, in either word or both.
  constexpr void insertRange(E First, E Last) {
    for (std::uint32_t m = bit(First); m <= bit(Last) && m < 64; ++m) {
      if (m < 32) lowField |= std::uint32_t(1) << m;
      else highField |= std::uint32_t(1) << (m - 32);
    }
  }
  constexpr bool contains(E Member) const {
    std::uint32_t m = bit(Member);
    if (m < 32) return (lowField >> m) & 1u;
    return m < 64 && (highField >> (m - 32)) & 1u;
  }
  // Every member of Other is a member of this set.
  constexpr bool includes(const aWideFlagSet &Other) const {
    return (Other.highField & ~highField) == 0 && (Other.lowField & ~lowField) == 0;
  }
  constexpr bool isEmpty() const { return highField == 0 && lowField == 0; }
  constexpr bool operator==(const aWideFlagSet &Other) const {
    return highField == Other.highField && lowField == Other.lowField;
  }

  // High is the word of members 32 to 63; a bit in it above the largest
  // member fails with 18301 and keeps the old set.
  void import(std::uint32_t High, std::uint32_t Low) {
    std::uint32_t highMask = largestMember < 32 ? 0 : FlagSetMask(largestMember - 32);
    std::uint32_t lowMask = FlagSetMask(largestMember < 32 ? largestMember : 31);
    if ((High & ~highMask) != 0 || (Low & ~lowMask) != 0) RaiseWideFlagSetImportError(High, Low, largestMember);
    highField = High;
    lowField = Low;
  }
  constexpr std::uint32_t highWord() const { return highField; }
  constexpr std::uint32_t lowWord() const { return lowField; }
  std::string image() const { return FlagSetImage(highField, lowField); }

private:
  static constexpr std::uint32_t bit(E Member) { return static_cast<std::uint32_t>(Member); }
  std::uint32_t highField = 0;
  std::uint32_t lowField = 0;
};

template <typename E, auto LargestMember> class aByteFlagSet {
public:
  static constexpr std::uint32_t largestMember = static_cast<std::uint32_t>(LargestMember);
  static_assert(largestMember <= 7, "aByteFlagSet holds members 0 to 7");

  constexpr aByteFlagSet() = default;
  constexpr aByteFlagSet(E Member) { insert(Member); }

  constexpr void clear() { byteField = 0; }
  constexpr void insert(E Member) {
    if (bit(Member) < 8) byteField = static_cast<std::uint8_t>(byteField | (1u << bit(Member)));
  }
  // Members 8 and above are never contained.
  constexpr bool contains(E Member) const { return bit(Member) < 8 && (byteField >> bit(Member)) & 1u; }
  constexpr bool operator==(const aByteFlagSet &Other) const { return byteField == Other.byteField; }

  // A bit above the largest member fails with 16301 and keeps the old set.
  void import(std::uint32_t Value) {
    if ((Value & ~FlagSetMask(largestMember)) != 0) RaiseByteFlagSetImportError(Value, largestMember);
    byteField = static_cast<std::uint8_t>(Value);
  }
  constexpr std::uint8_t byte() const { return byteField; }
  std::string image() const { return FlagSetImage(0, byteField); }

private:
  static constexpr std::uint32_t bit(E Member) { return static_cast<std::uint32_t>(Member); }
  std::uint8_t byteField = 0;
};
