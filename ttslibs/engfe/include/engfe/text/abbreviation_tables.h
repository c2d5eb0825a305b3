#pragma once
// The compiled-in abbreviation tables: entries hashed by their lower-case
// key, each with an ordered table of patterns; a pattern is a run of
// elements (the abbreviation and the context words around it), each with a
// test and the expansion applied to the word it matched. Class texts, the
// shared texts and the special expansions are single objects, recognised by
// address.

#include <cstdint>

#include "common/frontend/language.h"
#include "engfe/module/engfe_modes.h"

struct anExpansion {
  const char* text;
  uint32_t tokflags;
  int32_t toktype;
  uint32_t flagField;  // 1 inmode, 2 numflags, 0 none
  uint32_t bits;
};

// aPatternElement::flags
enum aPatternElementFlag : uint8_t {
  firstPatternElement = 0x1,
  endOfPatternTable = 0x2,
  optionalPatternElement = 0x4,
  exactCasePatternElement = 0x8,
  REQUIRE_I_NOCASE = 0x10
};
// aPatternElement::kind
enum aPatternElementKind : uint32_t {
  abbreviationElement = 0x1,
  anyFlagElement = 0x2,
  noFlagElement = 0x4
};

struct aPatternElement {
  uint8_t flags;
  uint32_t kind;
  uint32_t bitmap;
  const char* MatchText;
  const anExpansion* Expansion;
};

struct anAbbreviationEntry {
  const char* key;
  const aPatternElement* patterns;
  const char* expansion;
  const anAbbreviationEntry* next;
};

// The class texts of MatchText.
namespace matchClass {
extern const char ANYSTR[];
extern const char UC_STR[];
extern const char UC_BGN[];
extern const char LC_STR[];
extern const char NU_STR[];
extern const char UC_ANY[];
extern const char UC_EXS[];
extern const char L5_ANY[];
extern const char US_ANY[];
// A capitalised word that opens a sentence and names nobody ("The", "Turn"):
// after a street kind's period it shows the period ends the sentence.
extern const char UC_OPN[];
}  // namespace matchClass

// The shared texts that choose an expansion's orthography.
extern const char KEEP_ORIGINAL_STRING[];
extern const char SINGULAR_FORM_RETRIEVED_FROM_TABLE[];
extern const char PLURAL_FORM_RETRIEVED_FROM_TABLE[];

// The special expansions.
extern const anExpansion KEEP;
extern const anExpansion DELETE;
extern const anExpansion EOS_PERIOD;

constexpr uint32_t abbreviationBucketCount = 461;

// The patterns of a unit after a number ("5 kg", "1 kg", "per kg"), for
// units read without an entry of their own.
extern const aPatternElement* const UnitAfterNumberPatterns;
// Units read after a number whatever their case ("MiB", "cal").
extern const aPatternElement* const UnitAnyCasePatterns;

// The compiled-in table: the head of each bucket's chain, null when empty.
extern const anAbbreviationEntry* const AbbreviationsTable[abbreviationBucketCount];
// The entry whose key equals the lower-case key, or null.
const anAbbreviationEntry* FindAbbreviation(const anAbbreviationEntry* const* table, const char* key);

// ((s * s) mod 32768) mod 461 over the unsigned byte sum s, squared in 32 bits.
uint32_t AbbreviationBucket(const char* key);
// The element's MatchText test on an orthography.
bool MatchTextPasses(const aPatternElement& element, const char* orthography, aLanguage variant);
// Every 2-bit group of the requirement at most the same group of nummode.
bool NumberModeAllows(uint32_t requirement, aNumberMode nummode);
