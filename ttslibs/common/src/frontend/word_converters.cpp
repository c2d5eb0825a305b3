// Store values as the tree takes them: flag sets, stress and prominences.
#include "common/frontend/word_converters.h"

#include <cfloat>
#include <cstddef>

namespace {

// The store bits both front ends use.
enum : uint32_t {
  QUOTED = 0x8, TRANSCRIPTION = 0x10, TONE = 0x400, PHRASE_ACCENT = 0x800, FLOATING = 0x4000, ABBREV = 0x8000,
  PREPUNCT = 0x20000
};
// The same bit means different things in different words: 0x8 is QUOTED in a type word but
// DOWNSTEP in a fate word. Each member table therefore fits only its own kind of word.
enum : uint32_t {
  DEACCENTED = 0x2, ACCENTED = 0x4, DOWNSTEP = 0x8, MARKED = 0x10, PMARKED = 0x20, CLITIC = 0x40, EMPHATIC = 0x80
};
enum : uint32_t { NPHRASE = 0x1, NPHRASE_LEFT = 0x2, NPHRASE_RIGHT = 0x4 };
enum : uint32_t { PROPER = 0x40, COMMON = 0x80 };

struct aFlagMember {
  uint32_t flag;
  uint32_t member;
};

// The tree's set word: bit n for member n.
template <std::size_t N> uint32_t MemberWord(uint32_t Flags, const aFlagMember (&Members)[N]) {
  uint32_t word = 0;
  // Flags 0x18 with FeatureMembers hold QUOTED and TRANSCRIPTION, members 5 and 7, and give 0xA0.
  // Bits without a table entry are dropped.
  for (const aFlagMember &entry : Members)
    if ((Flags & entry.flag) != 0) word |= uint32_t{1} << entry.member;
  return word;
}

template <class aSet> aSet SetOf(uint32_t Word) {
  aSet set;
  set.import(Word);
  return set;
}

constexpr aFlagMember FeatureMembers[] = {{ABBREV, 1}, {PREPUNCT, 2}, {FLOATING, 3},     {PHRASE_ACCENT, 4},
                                          {QUOTED, 5}, {TONE, 6},     {TRANSCRIPTION, 7}};
constexpr aFlagMember FateMembers[] = {{MARKED, 1},     {PMARKED, 2},  {ACCENTED, 3}, {CLITIC, 4},
                                       {DEACCENTED, 5}, {DOWNSTEP, 6}, {EMPHATIC, 7}};
constexpr aFlagMember SyntaxMembers[] = {{NPHRASE_LEFT, 1}, {NPHRASE, 2}, {NPHRASE_RIGHT, 3}};
constexpr aFlagMember TokenSyntaxMembers[] = {{COMMON, 4}, {PROPER, 5}};

} // namespace

aWordFeatureSet convertWordFeatureFlags(uint32_t Type) { return SetOf<aWordFeatureSet>(MemberWord(Type, FeatureMembers)); }

aWordFateSet convertWordFlags(uint8_t Fate) { return SetOf<aWordFateSet>(MemberWord(Fate, FateMembers)); }

// The two tables use separate members, 1 to 3 and 4 to 5, so their words can be joined. Syntax 0x1
// with token flags 0x40 gives 0x4 | 0x20 = 0x24.
aWordSyntaxSet convertWordSyntaxFlags(uint8_t Syntax, uint32_t TokenFlags) {
  return SetOf<aWordSyntaxSet>(MemberWord(Syntax, SyntaxMembers) | MemberWord(TokenFlags, TokenSyntaxMembers));
}

aStressLevel convertStressLevel(int32_t Stress) {
  switch (Stress) {
  case 1: return primaryStress;
  case 2: return secondaryStress;
  case 3: return tertiaryStress;
  default: return unstressed;
  }
}

uint32_t identity(uint32_t Value) { return Value; }

// 65535 stands for no value, so 65534 is the largest number that passes through; negative and
// larger ones become 65535.
uint16_t toUnsignedShortOrNone(int32_t Value) {
  return Value < 0 || Value > 65534 ? uint16_t{65535} : static_cast<uint16_t>(Value);
}

// Prominence is in steps of 1/1024, so 1536 gives 1.5. A value out of range, such as -1, gives
// FLT_MAX.
float toneValue(int32_t Prominence) {
  const uint16_t value = toUnsignedShortOrNone(Prominence);
  return value == 65535 ? FLT_MAX : static_cast<float>(value) / 1024.0f;
}

