/*
 * Fixes the numbers of the labels: the special ones take 0 to 12 and each graphic Latin-1
 * character is listed under its own code. The label file and the full label list are built from
 * the same table and the same test, so they stay in step.
 */
#include "itadata/italian_labels.h"

#include <array>

namespace {
// The position is the label's number. The characters begin at 33 ('!'), so the table must not grow
// past 33 entries.
constexpr std::array<const char *, 13> theSpecials = {"<eps>", "++", "##", "aa", "ii", ",,", "..", "!!",
                                                      "??", "ACC:+", "ACC:c", "ACC:-", "POS:num"};
}

bool IsLatin1Graphic(unsigned char Character) {
  return (Character > 0x20 && Character < 0x7F) || Character > 0xA0;
}

std::vector<std::uint16_t> CharacterLabels(const std::string &Text) {
  std::vector<std::uint16_t> labels;
  labels.reserve(Text.size());
  // Read as unsigned, since an accented letter is negative where char is signed.
  for (const unsigned char c : Text) labels.push_back(CharacterLabel(c));
  return labels;
}

std::vector<std::uint16_t> AllItalianLabels() {
  std::vector<std::uint16_t> labels;
  // Starts at 1 to leave out epsilon.
  for (std::uint16_t l = 1; l < theSpecials.size(); ++l) labels.push_back(l);
  for (unsigned c = 0; c < 256; ++c)
    if (IsLatin1Graphic(static_cast<unsigned char>(c))) labels.push_back(static_cast<std::uint16_t>(c));
  return labels;
}

std::vector<std::uint16_t> ItalianMarkLabels() {
  using namespace italian_labels;
  return {morpheme,      accentual, intermediate, minor,      declarative, exclamatory,
          interrogative, accented,  clitic,       unaccented, number};
}

std::string ItalianLabelFileText() {
  std::string text;
  for (std::size_t l = 0; l < theSpecials.size(); ++l) text += std::string(theSpecials[l]) + " " + std::to_string(l) + "\n";
  for (unsigned c = 0; c < 256; ++c)
    if (IsLatin1Graphic(static_cast<unsigned char>(c)))
      text += std::string(1, static_cast<char>(c)) + " " + std::to_string(c) + "\n";
  return text;
}
