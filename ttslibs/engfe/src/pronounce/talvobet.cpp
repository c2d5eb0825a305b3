// The Talvobet symbols with their syllable classes and type flags.

#include "engfe/pronounce/talvobet.h"

#include <array>

#include "engfe/tagging/sentence_store.h"

namespace {

// Rows may stand in any order, because BuildTable files each under its symbol's byte value. Were a
// symbol listed twice, the later row would win.
struct aSymbolRow {
  char symbol;
  aTalvobetClass syllableClass;
  uint32_t type;
};

constexpr aTalvobetClass V = talvobetVowel;
constexpr aTalvobetClass C = talvobetConsonant;
constexpr aTalvobetClass O = talvobetOther;

// Case tells symbols apart: 'e' and 'E' are two vowels with different flags, so a symbol must not
// be case-folded before lookup. Class and flags are kept separately: 'h' is classed as a consonant
// yet lacks CONS, and 'R' is a vowel that carries the LIQUID and RETROFLEX flags of 'r'. Code that
// tests CONS thus gets another answer for 'h' than code that tests the class.
constexpr aSymbolRow symbolRows[] = {
    {'&', V, VOWELS | SONORANT},
    {'*', V, VOWELS | SILENCE},
    {'>', V, VOWELS | LABIAL | SONORANT | BACK},
    {'@', V, VOWELS | LABIAL | SONORANT | LOW | BACK},
    {'A', V, VOWELS | DIPHTH | SONORANT | FRONT | TENSE},
    {'E', V, VOWELS | SONORANT | HIGH | FRONT | TENSE},
    {'I', V, VOWELS | DIPHTH | SONORANT | FRONT | TENSE},
    {'O', V, VOWELS | LABIAL | SONORANT | BACK | TENSE},
    {'R', V, VOWELS | RETROFLEX | LIQUID | SONORANT},
    {'U', V, VOWELS | LABIAL | SONORANT | HIGH | BACK | TENSE},
    {'W', V, VOWELS | LABIAL | DIPHTH | SONORANT | BACK | TENSE},
    {'Y', V, VOWELS | DIPHTH | SONORANT | BACK | TENSE},
    {'^', V, VOWELS | SONORANT},
    {'a', V, VOWELS | SONORANT | LOW},
    {'e', V, VOWELS | SONORANT | FRONT},
    {'i', V, VOWELS | SONORANT | HIGH | FRONT},
    {'o', V, VOWELS | SONORANT | BACK},
    {'u', V, VOWELS | LABIAL | SONORANT | HIGH | BACK},
    {'~', V, VOWELS | SONORANT},
    {'C', C, CONS | AFF | RETROFLEX | DENTAL | STRIDENT},
    {'D', C, CONS | VOICED | FRIC | DENTAL},
    {'J', C, CONS | VOICED | AFF | RETROFLEX | DENTAL},
    {'N', C, CONS | VOICED | NASAL | VELAR | SONORANT},
    {'S', C, CONS | FRIC | RETROFLEX | UVFRIC | DENTAL | STRIDENT},
    {'T', C, CONS | FRIC | UVFRIC | DENTAL},
    {'Z', C, CONS | VOICED | FRIC | RETROFLEX | DENTAL | STRIDENT},
    {'b', C, CONS | VOICED | LABIAL | VSTOP},
    {'d', C, CONS | VOICED | VSTOP | DENTAL},
    {'f', C, CONS | LABIAL | FRIC | UVFRIC | STRIDENT},
    {'g', C, CONS | VOICED | VSTOP | VELAR},
    {'h', C, UVFRIC | GLOTTAL},
    {'k', C, CONS | UVSTOP | VELAR},
    {'l', C, CONS | VOICED | LATERAL | LIQUID | DENTAL | SONORANT},
    {'m', C, CONS | VOICED | NASAL | LABIAL | SONORANT},
    {'n', C, CONS | VOICED | NASAL | DENTAL | SONORANT},
    {'p', C, CONS | LABIAL | UVSTOP},
    {'r', C, CONS | VOICED | RETROFLEX | LIQUID | SONORANT},
    {'s', C, CONS | FRIC | UVFRIC | DENTAL | STRIDENT},
    {'t', C, CONS | UVSTOP | DENTAL},
    {'v', C, CONS | VOICED | LABIAL | FRIC},
    {'w', C, CONS | VOICED | LABIAL | GLIDE | SONORANT | HIGH | BACK},
    {'y', C, CONS | VOICED | GLIDE | SONORANT | HIGH | FRONT},
    {'z', C, CONS | VOICED | FRIC | DENTAL | STRIDENT},
    {'$', O, NONPHONE | PBOUNDARY},
    {'%', O, NONPHONE | PBOUNDARY},
    {'?', O, NONPHONE},
    {'}', O, NONPHONE},
};

// Direct lookup by byte value. A slot without a row holds a value-initialised symbol, which could
// pass for a real one; the defined array tells the two apart.
struct aSymbolTable {
  std::array<aTalvobetSymbol, 256> symbols{};
  std::array<bool, 256> defined{};
};

constexpr aSymbolTable BuildTable() {
  aSymbolTable table;
  for (const aSymbolRow& row : symbolRows) {
    // Where char is signed, a symbol above 0x7F would give a wrong index without this cast.
    // TalvobetSymbol casts the same way, so both reach the same slot.
    const auto slot = static_cast<unsigned char>(row.symbol);
    table.symbols[slot] = {row.syllableClass, row.type};
    table.defined[slot] = true;
  }
  return table;
}

constexpr aSymbolTable theTalvobetTable = BuildTable();

}  // namespace

// The pointer leads into a constant table, so it stays valid for the whole run and must not be
// freed. A byte without a row, the terminating zero included, gives nullptr, which callers must
// test for.
const aTalvobetSymbol* TalvobetSymbol(char symbol) {
  const auto slot = static_cast<unsigned char>(symbol);
  return theTalvobetTable.defined[slot] ? &theTalvobetTable.symbols[slot] : nullptr;
}
