// UTF-8 into the engine's Latin-1, so that what has a plain spelling keeps it.

#include "cppbase/utf8_text.h"

#include <algorithm>
#include <iterator>

namespace {

// The plain spelling of a character outside Latin-1, one table for 16-bit
// and UTF-8 text alike; nullptr when it has none.
const char* PlainSpelling(char32_t code) {
  struct aSpelling {
    char32_t code;
    const char* text;
  };
  static constexpr aSpelling spellings[] = {
      {0x0192, "f"},   {0x02BB, "'"},   {0x02BC, "'"},    {0x02C6, "^"},     {0x02DC, "~"},
      {0x037E, ";"},   {0x0387, "\xB7"},  // the Greek question mark and raised dot, as they are written
      {0x2002, " "},   {0x2003, " "},   {0x2004, " "},    {0x2005, " "},     {0x2006, " "},
      {0x2007, " "},   {0x2008, " "},   {0x2009, " "},    {0x200A, " "},     {0x200B, ""},
      {0x200C, ""},    {0x200D, ""},    {0x200E, ""},     {0x200F, ""},      {0x2010, "-"},
      {0x2011, "-"},   {0x2012, "-"},   {0x2013, "-"},    {0x2014, "-"},     {0x2015, "-"},
      {0x2018, "'"},   {0x2019, "'"},   {0x201A, "'"},    {0x201B, "'"},     {0x201C, "\""},
      {0x201D, "\""},  {0x201E, "\""},  {0x201F, "\""},   {0x2022, ", "},     {0x2026, "..."},
      {0x202F, " "},   {0x2032, "'"},   {0x2033, "\""},   {0x2039, "\xAB"},  {0x203A, "\xBB"},
      {0x2060, ""},    {0x20AC, " EUR "}, {0x20B9, " INR "},  // the rupee sign
      {0x2122, "(TM)"}, {0x2126, " Omega "},  // the ohm sign, the capital omega
      {0x2212, "-"},
      {0x221A, " sqrt "},  // the root sign, "\u221A2", as formulas write it
      {0x2248, " ~= "},  // "A \u2248 28.27": the ASCII a formula writes for it
      {0xFEFF, ""},
  };
  static_assert(std::is_sorted(std::begin(spellings), std::end(spellings),
                               [](const aSpelling& a, const aSpelling& b) { return a.code < b.code; }));
  size_t low = 0, high = sizeof spellings / sizeof spellings[0];
  while (low < high) {
    const size_t middle = (low + high) / 2;
    if (spellings[middle].code < code) low = middle + 1;
    else high = middle;
  }
  return low < sizeof spellings / sizeof spellings[0] && spellings[low].code == code
             ? spellings[low].text
             : nullptr;
}

// Every letter of the Greek and Coptic block by its name, as formulas use
// them ("\u0394x" delta x, "sin\u03B8", "2\u03C0r"): capitals, small
// letters, their marked and symbol forms alike ("": no letter). The
// capital omega is "Omega", which the reading rules take for the unit after
// a number or "in" ("10 \u03A9" ten ohms); the mu is the micro sign's
// (MicroOrMuSpelling).
constexpr char32_t greekFirst = 0x370;
constexpr const char* greekLetters[] = {
      " heta ", " heta ", " sampi ", " sampi ", "", "", " digamma ", " digamma ",  // 370
      "", "", "", " sigma ", " sigma ", " sigma ", "", " yot ",  // 378
      "", "", "", "", "", "", " alpha ", "",  // 380
      " epsilon ", " eta ", " iota ", "", " omicron ", "", " upsilon ", " omega ",  // 388
      " iota ", " alpha ", " beta ", " gamma ", " delta ", " epsilon ", " zeta ", " eta ",  // 390
      " theta ", " iota ", " kappa ", " lambda ", " mu ", " nu ", " xi ", " omicron ",  // 398
      " pi ", " rho ", "", " sigma ", " tau ", " upsilon ", " phi ", " chi ",  // 3A0
      " psi ", " Omega ", " iota ", " upsilon ", " alpha ", " epsilon ", " eta ", " iota ",  // 3A8
      " upsilon ", " alpha ", " beta ", " gamma ", " delta ", " epsilon ", " zeta ", " eta ",  // 3B0
      " theta ", " iota ", " kappa ", " lambda ", " mu ", " nu ", " xi ", " omicron ",  // 3B8
      " pi ", " rho ", " sigma ", " sigma ", " tau ", " upsilon ", " phi ", " chi ",  // 3C0
      " psi ", " omega ", " iota ", " upsilon ", " omicron ", " upsilon ", " omega ", " kai ",  // 3C8
      " beta ", " theta ", " upsilon ", " upsilon ", " upsilon ", " phi ", " pi ", " kai ",  // 3D0
      " koppa ", " koppa ", " stigma ", " stigma ", " digamma ", " digamma ", " koppa ", " koppa ",  // 3D8
      " sampi ", " sampi ", " shei ", " shei ", " fei ", " fei ", " khei ", " khei ",  // 3E0
      " hori ", " hori ", " gangia ", " gangia ", " shima ", " shima ", " dei ", " dei ",  // 3E8
      " kappa ", " rho ", " sigma ", " yot ", " theta ", " epsilon ", " epsilon ", " sho ",  // 3F0
      " sho ", " sigma ", " san ", " san ", " rho ", " sigma ", " sigma ", " sigma ",  // 3F8
};
static_assert(sizeof greekLetters / sizeof greekLetters[0] == 0x400 - greekFirst);

// A Greek letter's spelling, its name between blanks; empty for none.
std::string_view GreekLetterSpelling(char32_t code) {
  return code >= greekFirst && code < 0x400 ? greekLetters[code - greekFirst] : std::string_view();
}

// The Latin letters with marks from 0x100 to 0x17F as the Latin-1 letter
// nearest each ('?': two letters, below).
constexpr char latinExtendedLetters[] =
    "AaAaAaCcCcCcCcDdDdEeEeEeEeEeGgGgGgGgHhHhIiIiIiIiIi??JjKkkLlLlLlLlLlNnNnNn?NnOoOo"
    "\xD6\xF6??RrRrRrSsSsSsSsTtTtTtUuUuUuUu\xDC\xFCUuWwYyYZzZzZzs";
static_assert(sizeof latinExtendedLetters == 0x80 + 1);

// The next code point of utf8 at position at (advanced); false for an
// invalid sequence (at then moves past its first byte).
bool NextCodePoint(const std::string& utf8, size_t& at, char32_t& code) {
  const auto byte = [&](size_t i) { return static_cast<unsigned char>(utf8[i]); };
  const unsigned char first = byte(at);
  size_t length = 0;
  char32_t minimum = 0;
  if (first < 0x80) {
    code = first;
    ++at;
    return true;
  }
  if (first >= 0xC2 && first <= 0xDF) length = 2, code = first & 0x1Fu, minimum = 0x80;
  else if (first >= 0xE0 && first <= 0xEF) length = 3, code = first & 0x0Fu, minimum = 0x800;
  else if (first >= 0xF0 && first <= 0xF4) length = 4, code = first & 0x07u, minimum = 0x10000;
  if (length == 0 || at + length > utf8.size()) {
    ++at;
    return false;
  }
  for (size_t i = 1; i < length; ++i) {
    if ((byte(at + i) & 0xC0u) != 0x80u) {
      ++at;
      return false;
    }
    code = (code << 6) | (byte(at + i) & 0x3Fu);
  }
  if (code < minimum || code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF)) {
    ++at;
    return false;
  }
  at += length;
  return true;
}

}  // namespace

std::string_view NearestLatin1Letters(char32_t code) {
  if (code >= 0x100 && code < 0x180 && latinExtendedLetters[code - 0x100] != '?')
    return std::string_view(latinExtendedLetters + (code - 0x100), 1);
  switch (code) {
    case 0x132: return "IJ";
    case 0x133: return "ij";
    case 0x149: return "n";
    case 0x152: return "OE";
    case 0x153: return "oe";
    case 0x218: return "S";
    case 0x219: return "s";
    case 0x21A: return "T";
    case 0x21B: return "t";
    default: return {};
  }
}

bool Latin1SpellingOf(char32_t code, std::string_view& spelling) {
  if (const char* plain = PlainSpelling(code)) {
    spelling = plain;
    return true;
  }
  spelling = GreekLetterSpelling(code);
  if (!spelling.empty()) return true;
  spelling = NearestLatin1Letters(code);
  return !spelling.empty();
}

bool IsAsciiLetter(char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'); }

bool IsMicroOrMu(char32_t code) { return code == 0xB5 || code == 0x3BC; }

bool IsMicroUnit(std::string_view letters) {
  for (const std::string_view unit : {"m", "g", "s", "l", "L", "W", "V", "A", "J", "mol", "sec", "M"})
    if (letters == unit) return true;
  return false;
}

std::string_view MicroOrMuSpelling(std::string_view after) {
  size_t letters = 0;
  while (letters < after.size() && letters <= microLettersDecide && IsAsciiLetter(after[letters])) ++letters;
  return IsMicroUnit(after.substr(0, letters)) ? "\xB5" : " mu ";
}

bool IsUtf8(const std::string& text) {
  for (size_t at = 0; at < text.size();) {
    char32_t code = 0;
    if (!NextCodePoint(text, at, code)) return false;
  }
  return true;
}

bool IsUtf8WithNonAscii(const std::string& text) {
  bool high = false;
  for (size_t at = 0; at < text.size();) {
    high = high || static_cast<unsigned char>(text[at]) >= 0x80;
    char32_t code = 0;
    if (!NextCodePoint(text, at, code)) return false;
  }
  return high;
}

void AppendUtf8(std::string& utf8, char32_t code) {
  if (code < 0x80) {
    utf8 += static_cast<char>(code);
  } else if (code < 0x800) {
    utf8 += static_cast<char>(0xC0 | (code >> 6));
    utf8 += static_cast<char>(0x80 | (code & 0x3F));
  } else if (code < 0x10000) {
    utf8 += static_cast<char>(0xE0 | (code >> 12));
    utf8 += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
    utf8 += static_cast<char>(0x80 | (code & 0x3F));
  } else {
    utf8 += static_cast<char>(0xF0 | (code >> 18));
    utf8 += static_cast<char>(0x80 | ((code >> 12) & 0x3F));
    utf8 += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
    utf8 += static_cast<char>(0x80 | (code & 0x3F));
  }
}

std::string Utf8ToLatin1(const std::string& utf8, size_t& dropped) {
  std::string latin1;
  latin1.reserve(utf8.size());
  for (size_t at = 0; at < utf8.size();) {
    char32_t code = 0;
    if (!NextCodePoint(utf8, at, code)) {
      ++dropped;
    } else if (IsMicroOrMu(code)) {
      latin1 += MicroOrMuSpelling(std::string_view(utf8).substr(at));
    } else if (code < 0x100) {
      latin1 += static_cast<char>(code);
    } else if (std::string_view spelling; Latin1SpellingOf(code, spelling)) {
      latin1 += spelling;
    } else {
      ++dropped;
    }
  }
  return latin1;
}

bool Utf8ToLatin1Exactly(const std::string& utf8, std::string& latin1) {
  latin1.clear();
  for (size_t at = 0; at < utf8.size();) {
    char32_t code = 0;
    if (!NextCodePoint(utf8, at, code) || code >= 0x100) return false;
    latin1 += static_cast<char>(code);
  }
  return true;
}
