#include "itadata/italian_numbers.h"

#include <array>

namespace {

constexpr std::array<const char *, 20> theSmall = {
    "zero",     "uno",      "due",     "tre",      "quattro",     "cinque",   "sei",
    "sette",    "otto",     "nove",    "dieci",    "undici",      "dodici",   "tredici",
    "quattordici", "quindici", "sedici", "diciassette", "diciotto", "diciannove"};
constexpr std::array<const char *, 10> theTens = {"",         "",        "venti",    "trenta",  "quaranta",
                                                  "cinquanta", "sessanta", "settanta", "ottanta", "novanta"};

// Below one hundred, written as one word: "ventuno", "ventitr\xE9".
std::string BelowHundred(std::uint32_t N) {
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
  std::string tail = BelowHundred(rest);
  if (!text.empty() && rest >= 80 && rest < 90) text.pop_back();  // "centottanta"
  return text + tail;
}

// Below one million, one word.
std::string BelowMillion(std::uint32_t N) {
  const std::uint32_t thousands = N / 1000, rest = N % 1000;
  std::string text;
  if (thousands == 1) text = "mille";
  else if (thousands > 1) {
    text = BelowThousand(thousands);
    if (text.size() >= 3 && text.compare(text.size() - 3, 3, "uno") == 0) text.pop_back();  // "ventunmila"
    if (text.size() >= 3 && text.compare(text.size() - 3, 3, "tr\xE9") == 0) text.back() = 'e';
    text += "mila";
  }
  return text + BelowThousand(rest);
}

}  // namespace

std::vector<std::string> ItalianCardinal(std::uint32_t N) {
  if (N < 1000000) return {N == 0 ? std::string("zero") : BelowMillion(N)};
  std::vector<std::string> words;
  const std::uint32_t millions = N / 1000000, rest = N % 1000000;
  if (millions == 1) words = {"un", "milione"};
  else {
    words = {BelowMillion(millions), "milioni"};
    if (words[0].size() >= 3 && words[0].compare(words[0].size() - 3, 3, "uno") == 0) words[0].pop_back();
  }
  if (rest != 0) words.push_back(BelowMillion(rest));
  return words;
}

std::string ItalianOrdinal(std::uint32_t N, bool Feminine) {
  static constexpr std::array<const char *, 11> theFirst = {"",      "prim",   "second",  "terz",  "quart", "quint",
                                                            "sest",  "settim", "ottav",   "non",   "decim"};
  std::string stem;
  if (N >= 1 && N <= 10) stem = theFirst[N];
  else {
    stem = ItalianCardinal(N).back();
    if (stem.size() >= 3 && stem.compare(stem.size() - 3, 3, "tr\xE9") == 0) stem.back() = 'e';  // "ventitreesimo"
    else if (stem.size() >= 3 && stem.compare(stem.size() - 3, 3, "sei") == 0) {}  // "ventiseiesimo"
    else stem.pop_back();
    stem += "esim";
  }
  return stem + (Feminine ? "a" : "o");
}
