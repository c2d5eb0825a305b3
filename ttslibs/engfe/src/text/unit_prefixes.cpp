// Units with an SI prefix or the micro sign: each unit the front end reads
// after a number, with the prefixes written before it in practice. The
// abbreviation table's own entries ("km", "mg", "MHz") are looked up first.

#include "engfe/text/unit_prefixes.h"

#include <cstring>

namespace {

constexpr char micro = '\xB5';

struct aPrefix {
  char letter;
  const char* word;
};

// "u" is the micro sign where a keyboard lacks it ("ug", "umol").
constexpr aPrefix thePrefixes[] = {{'k', "kilo"}, {'M', "mega"},  {'G', "giga"},  {'T', "tera"},
                                   {'P', "peta"}, {'E', "exa"},   {'h', "hecto"}, {'d', "deci"},
                                   {'c', "centi"}, {'m', "milli"}, {micro, "micro"}, {'u', "micro"},
                                   {'n', "nano"}, {'p', "pico"},  {'f', "femto"}};

struct aUnit {
  const char* symbol;
  const char* word;      // ":s" marks where the plural ending goes
  const char* prefixes;  // the prefix letters it takes
  bool alone;            // read without a prefix too ("5 Pa")
};

// Single letters alone, "bar" and "bit" are common words or read by the
// pattern rules; "um", "us" and "pm" are words, so "u" and "p" are not
// taken before "m" and "s" where they would make them.
constexpr aUnit theUnits[] = {
    {"m", "meter:s", "\xB5nf", false},        {"g", "gram:s", "\xB5uncpd", false},
    {"s", "second:s", "\xB5npf", false},      {"l", "liter:s", "\xB5u", false},
    {"L", "liter:s", "\xB5u", false},         {"W", "watt:s", "MGTm\xB5n", false},
    {"Wh", "watt_hour:s", "MGTm", true},      {"V", "volt:s", "kMm\xB5u", false},
    {"A", "amp:s", "km\xB5unp", false},       {"Ah", "amp_hour:s", "m", true},
    {"Hz", "hertz", "T", false},              {"J", "joule:s", "kMGm\xB5", false},
    {"Pa", "pascal:s", "hkMGm", true},        {"mol", "mole:s", "m\xB5unpfk", true},
    {"bar", "bar:s", "mk", false},            {"B", "byte:s", "PE", false},
    {"bit", "bit:s", "T", false},             {"eV", "electron_volt:s", "kMGT", true},
    {"N", "newton:s", "k", false},            {"sec", "second:s", "\xB5un", false},
    {"M", "molar", "m\xB5unp", false},
};

bool Write(char* out, std::size_t size, const char* prefix, const char* joint, const char* word) {
  const std::size_t needed = std::strlen(prefix) + std::strlen(joint) + std::strlen(word) + 1;
  if (needed > size) return false;
  std::strcpy(out, prefix);
  std::strcat(out, joint);
  std::strcat(out, word);
  return true;
}

}  // namespace

bool PrefixedUnitExpansion(const char* symbol, char* out, std::size_t size) {
  // Every word is asked: most fail on their length or first letter.
  if (symbol[0] == '\0' || symbol[1] == '\0' || std::strlen(symbol) > 4) return false;
  if (std::strchr("kMGTPEhdcm\xB5unpfWAe", symbol[0]) == nullptr) return false;
  for (const aUnit& unit : theUnits) {
    if (unit.alone && symbol[0] == unit.symbol[0] && std::strcmp(symbol, unit.symbol) == 0)
      return Write(out, size, "", "", unit.word);
    if (symbol[1] != unit.symbol[0] || std::strcmp(symbol + 1, unit.symbol) != 0 ||
        std::strchr(unit.prefixes, symbol[0]) == nullptr)
      continue;
    for (const aPrefix& prefix : thePrefixes) {
      if (prefix.letter != symbol[0]) continue;
      // "micro amps", "micro meters" (a micrometer is also a gauge), but
      // "milliamps", "megaelectron volts": these compounds read wrong.
      const bool apart = (std::strncmp(unit.word, "amp", 3) == 0 && prefix.letter != 'm') ||
                         (std::strcmp(prefix.word, "micro") == 0 && unit.word[0] == 'm');
      return Write(out, size, prefix.word, apart ? "_" : "", unit.word);
    }
  }
  return false;
}
