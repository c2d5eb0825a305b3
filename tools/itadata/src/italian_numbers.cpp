/*
 * Spells cardinals, ordinals and simple fractions in Italian, as Latin-1 text. Numbers are cut
 * into groups of three digits; each group is spelled below one thousand, then shortened where
 * "mila", "milioni" or "miliardi" follows. Ordinals and fractions are made by changing the end of
 * a cardinal. An accented letter is one byte here, and the suffix tests and single-character edits
 * depend on that.
 */
#include "itadata/italian_numbers.h"

#include <array>

namespace {

constexpr std::array<const char *, 20> theSmall = {
    "zero",     "uno",      "due",     "tre",      "quattro",     "cinque",   "sei",
    "sette",    "otto",     "nove",    "dieci",    "undici",      "dodici",   "tredici",
    "quattordici", "quindici", "sedici", "diciassette", "diciotto", "diciannove"};
// The first two entries only keep the index equal to the tens digit: numbers below 20 never get
// here.
constexpr std::array<const char *, 10> theTens = {"",         "",        "venti",    "trenta",  "quaranta",
                                                  "cinquanta", "sessanta", "settanta", "ottanta", "novanta"};

// Below one hundred, written as one word: "ventuno", "ventitr\xE9".
std::string BelowHundred(std::uint32_t N) {
  // N must be below 100, or the index into theTens runs past its end. Zero gives "zero", so
  // BelowThousand returns before asking for it.
  if (N < 20) return theSmall[N];
  std::string tens = theTens[N / 10];
  const std::uint32_t unit = N % 10;
  if (unit == 0) return tens;
  if (unit == 1 || unit == 8) tens.pop_back();  // the vowels meet: "ventotto"
  if (unit == 3) return tens + "tr\xE9";
  return tens + theSmall[unit];
}

// Below one thousand, one word; the empty string for 0.
std::string BelowThousand(std::uint32_t N) {
  const std::uint32_t hundreds = N / 100, rest = N % 100;
  std::string text;
  if (hundreds == 1) text = "cento";
  else if (hundreds > 1) text = std::string(theSmall[hundreds]) + "cento";
  if (rest == 0) return text;
  std::string tail = rest == 3 && !text.empty() ? std::string("tr\xE9") : BelowHundred(rest);  // "centotr\xE9"
  // Only a tail that starts with "otto" or "ottanta" takes the vowel away: 181 gives
  // "centottantuno", while 101 stays "centouno".
  if (!text.empty() && (rest == 8 || (rest >= 80 && rest < 90))) text.pop_back();  // "centotto", "centottanta"
  return text + tail;
}

// "un" for "uno" and "tre" for "tr\xE9" before a word that follows.
std::string Elided(std::string Text) {
  // "ventunmila", but "centounomila"
  if (Text.size() > 3 && Text.compare(Text.size() - 3, 3, "uno") == 0 && Text[Text.size() - 4] != 'o') Text.pop_back();
  // The accent belongs to a final syllable only: 23 is "ventitr\xE9", but 23000 is "ventitremila".
  if (Text.size() >= 3 && Text.compare(Text.size() - 3, 3, "tr\xE9") == 0) Text.back() = 'e';
  return Text;
}

}  // namespace

// Joined says that the result is glued to a word before it, where a bare 3 takes the accent. Zero
// gives the empty string, so "mille" can be followed by it unchanged.
std::string ItalianBelowThousand(std::uint32_t N, bool Joined) {
  if (Joined && N % 1000 == 3) return "tr\xE9";  // "milletr\xE9"
  return BelowThousand(N % 1000);
}

std::string ItalianThousands(std::uint32_t Group) {
  if (Group == 0) return "";
  if (Group == 1) return "mille";
  return Elided(BelowThousand(Group % 1000)) + "mila";
}

std::vector<std::string> ItalianScaleWords(std::uint32_t Group, int Scale) {
  // Scale counts the groups below this one: 2 for millions, 3 for milliards. Thousands are left
  // out because they join the units in one word.
  if (Group == 0 || Scale < 2) return {};
  const bool milliards = Scale >= 3;
  if (Group == 1) return {"un", milliards ? "miliardo" : "milione"};
  return {Elided(BelowThousand(Group % 1000)), milliards ? "miliardi" : "milioni"};
}

// N is expected below 10^12, since the group of milliards is taken modulo 1000. 2001003 gives
// "due", "milioni", "milletr\xE9".
std::vector<std::string> ItalianCardinal(std::uint64_t N) {
  if (N == 0) return {"zero"};
  std::vector<std::string> words;
  for (const int scale : {3, 2}) {
    std::uint64_t unit = 1;
    for (int i = 0; i < scale; ++i) unit *= 1000;
    for (const std::string &w : ItalianScaleWords(static_cast<std::uint32_t>((N / unit) % 1000), scale)) words.push_back(w);
  }
  const auto below = static_cast<std::uint32_t>(N % 1000000);
  if (below != 0) words.push_back(ItalianThousands(below / 1000) + ItalianBelowThousand(below % 1000, below >= 1000));
  return words;
}

std::string ItalianOrdinal(std::uint32_t N, bool Feminine) {
  static constexpr std::array<const char *, 11> theFirst = {"",      "prim",   "second",  "terz",  "quart", "quint",
                                                            "sest",  "settim", "ottav",   "non",   "decim"};
  std::string stem;
  if (N >= 1 && N <= 10) stem = theFirst[N];
  else {
    // Only the last word takes the ending; below one million there is just one. 100 goes from
    // "cento" over "cent" to "centesimo".
    stem = ItalianCardinal(N).back();
    if (stem.size() >= 3 && stem.compare(stem.size() - 3, 3, "tr\xE9") == 0) stem.back() = 'e';  // "ventitreesimo"
    else if (stem.size() >= 3 && stem.compare(stem.size() - 3, 3, "sei") == 0) {}  // "ventiseiesimo"
    else stem.pop_back();
    stem += "esim";
  }
  return stem + (Feminine ? "a" : "o");
}

std::vector<std::string> ItalianFraction(std::uint32_t N, std::uint32_t D) {
  std::string part = D == 2 ? "mezzo" : ItalianOrdinal(D, false);
  if (N > 1) part.back() = 'i';
  // A numerator below one million is a single word, so front() is all of it: 3 over 4 gives "tre",
  // "quarti".
  return {N == 1 ? std::string("un") : ItalianCardinal(N).front(), part};
}
