// Matching against the abbreviation tables: the bucket of a key, the lookup,
// MatchText and the number-mode requirement.

#include <cstring>

#include "engfe/text/abbreviation_tables.h"
#include "common/frontend/latin1_character_classes.h"

namespace matchClass {
// The names in this namespace work as markers by address, not by spelling: MatchTextPasses
// compares the pointer in MatchText with ==. A table entry must point at these very arrays; one
// holding its own copy of ">ANYSTR<" would be compared as literal text.
const char ANYSTR[] = ">ANYSTR<";
const char UC_STR[] = ">UC_STR<";
const char UC_BGN[] = ">UC_BGN<";
const char LC_STR[] = ">LC_STR<";
const char NU_STR[] = ">NU_STR<";
const char UC_ANY[] = ">UC_ANY<";
const char UC_EXS[] = ">UC_EXS<";
const char L5_ANY[] = ">L5_ANY<";
const char US_ANY[] = ">US_ANY<";
const char UC_OPN[] = ">UC_OPN<";
}  // namespace matchClass

const char KEEP_ORIGINAL_STRING[] = ">KEEP_ORIGINAL_STRING<";
const char SINGULAR_FORM_RETRIEVED_FROM_TABLE[] = ">SINGULAR_FORM_RETRIEVED_FROM_TABLE<";
const char PLURAL_FORM_RETRIEVED_FROM_TABLE[] = ">PLURAL_FORM_RETRIEVED_FROM_TABLE<";

constexpr int32_t keepKind = 18;
const anExpansion KEEP = {">KEEP<", 0, keepKind, 0, 0};
const anExpansion DELETE = {">DELETE<", 0, keepKind, 0, 0};
const anExpansion EOS_PERIOD = {">EOS_PERIOD<", 0, keepKind, 0, 0};

namespace {

bool IsUpper(char c) { return HasLatin1Class(c, latin1UpperCaseClass); }
bool IsLower(char c) { return HasLatin1Class(c, latin1LowerCaseClass); }

// Empty text fails, so a caller that takes a lone first letter has to test for the end itself
// before passing text + 1.
bool AllOf(const char* text, bool (*test)(char)) {
  if (*text == '\0') return false;
  for (; *text != '\0'; ++text)
    if (!test(*text)) return false;
  return true;
}

bool LiteralMatches(const char* literal, const char* text, bool exactCase) {
  if (exactCase) return std::strcmp(literal, text) == 0;
  for (; *literal != '\0' && *text != '\0'; ++literal, ++text) {
    const char a = IsUpper(*literal) ? Latin1LowerCase(*literal) : *literal;
    const char b = IsUpper(*text) ? Latin1LowerCase(*text) : *text;
    if (a != b) return false;
  }
  // The loop stops at the end of the shorter text, so equality here means both ended together:
  // "the" against "then" compares '\0' with 'n' and fails.
  return *literal == *text;
}

// Words that open sentences and are no one's name: determiners, pronouns,
// joining words and the verbs directions begin with (no single letters,
// which may be initials).
constexpr const char* sentenceOpeners[] = {
    "after", "and",  "at",    "before", "but",  "call",  "continue", "enter", "exit",    "follow", "for",
    "from",  "go",   "her",    "here", "his",   "if",       "in",    "it",      "its",    "keep",
    "look",  "my",   "near",  "next",   "on",   "our",   "parking",  "she",   "take",    "that",   "the",
    "their", "then", "there", "these",  "they", "this",  "those",    "turn",  "use",     "walk",   "we",
    "when",  "with", "you",   "your"};

bool OpensSentence(const char* text) {
  // Only a capital followed by lower case gets as far as the list: "The" does, "the" and "THE" do
  // not.
  if (!IsUpper(text[0]) || (text[1] != '\0' && !AllOf(text + 1, IsLower))) return false;
  for (const char* opener : sentenceOpeners)
    if (LiteralMatches(opener, text, false)) return true;
  return false;
}

}  // namespace

uint32_t AbbreviationBucket(const char* key) {
  uint32_t sum = 0;
  // The cast keeps Latin-1 letters above 0x7F from adding negative amounts where char is signed.
  for (const char* c = key; *c != '\0'; ++c) sum += static_cast<unsigned char>(*c);
  // For "Dr" the sum is 68 + 114 = 182, its square 33124, and the low 15 bits give 356 before the
  // remainder is taken. Letter order does not count, so anagrams share a bucket, and the tables
  // must be laid out by this same formula.
  return ((sum * sum) & 0x7FFF) % abbreviationBucketCount;
}

const anAbbreviationEntry* FindAbbreviation(const anAbbreviationEntry* const* table, const char* key) {
  // The lookup is case-sensitive, and the first equal key in the chain wins.
  for (const anAbbreviationEntry* entry = table[AbbreviationBucket(key)]; entry != nullptr; entry = entry->next)
    if (entry->key[0] == key[0] && std::strcmp(entry->key, key) == 0) return entry;
  return nullptr;
}

bool MatchTextPasses(const aPatternElement& element, const char* text, aLanguage variant) {
  using namespace matchClass;
  const char* match = element.MatchText;
  if (match == ANYSTR) return true;
  if (match == UC_STR) return AllOf(text, IsUpper);
  if (match == UC_BGN) return IsUpper(text[0]) && (text[1] == '\0' || AllOf(text + 1, IsLower));
  if (match == LC_STR) return AllOf(text, IsLower);
  if (match == NU_STR) {
    // One lower-case letter anywhere is enough: "12a" passes, "12" and "ABC" fail.
    for (const char* c = text; *c != '\0'; ++c)
      if (IsLower(*c)) return true;
    return false;
  }
  if (match == UC_ANY) return IsUpper(text[0]);
  if (match == UC_EXS) {
    while (IsUpper(*text)) ++text;
    // What follows the capitals decides: "PCs" leaves "s" and passes, "PCx" leaves "x" and fails.
    return *text == '\0' || std::strcmp(text, "s") == 0 || std::strcmp(text, "es") == 0;
  }
  if (match == L5_ANY) return std::strlen(text) == 5;
  // The text plays no part here; only the language variant decides.
  if (match == US_ANY) return variant == AmericanEnglish;
  if (match == UC_OPN) return OpensSentence(text);
  return LiteralMatches(match, text, (element.flags & exactCasePatternElement) != 0);
}

bool NumberModeAllows(uint32_t requirement, aNumberMode nummode) {
  // Both values are rows of two-bit levels, compared from the lowest pair up, and each level of
  // the mode must reach the one required. Requirement 0110 passes with mode 0111 but fails with
  // 1001, whose low pair is 1 where 2 is needed. A requirement of 0 passes with any mode.
  for (; requirement != 0; requirement >>= 2, nummode >>= 2)
    if ((requirement & 3) > (nummode & 3)) return false;
  return true;
}
