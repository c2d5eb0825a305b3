/*
 * Builds the name of a voice file from language, gender, sampling rate, e-mail setting and
 * version. Codes are first turned into indexes and the indexes into short texts, with a fallback
 * for values out of range at both steps, so no input reads past a table.
 */
#include "chanpack/language_codes.h"

#include <array>

namespace {

const std::array<std::string, 17> languageTexts = {
    "", "engusg", "", "enggbr", "fracaq", "esless", "frafrs", "", "deudes",
    "itaits", "", "chixxm", "eslmxm", "", "", "", ""};

// Codes 0 to 18; every index is below the 17 texts.
constexpr std::array<unsigned, 19> languageIndexes = {0, 0, 11, 7, 1, 3, 6, 4, 8, 9, 10, 0, 13, 2, 14, 15, 5, 12, 16};

const std::array<std::string, 4> genderLetters = {"", "f", "m", "n"};

}  // namespace

unsigned languageCodeIndex(uint16_t languageCode) {
  return languageCode < languageIndexes.size() ? languageIndexes[languageCode] : 0;
}

const std::string& languageCodeText(unsigned index) {
  return index < languageTexts.size() ? languageTexts[index] : languageTexts[0];
}

// Codes 1 and 2 are their own index; every other code, 0 included, becomes 3, the letter n.
unsigned genderIndex(uint16_t genderCode) { return genderCode == 1 || genderCode == 2 ? genderCode : 3; }

const std::string& genderLetterText(unsigned index) {
  return index < genderLetters.size() ? genderLetters[index] : genderLetters[0];
}

const std::string& emailSuffixText(bool emailOn) {
  static const std::string on = "e";
  static const std::string off;
  return emailOn ? on : off;
}

// The flags are ranked: first decides alone, and third matters only when first is false and second
// is true.
const std::string& initFileNamePrefix(bool first, bool second, bool third) {
  static const std::array<std::string, 4> prefixes = {"x", "y", "b", "l"};
  if (first) return prefixes[0];
  if (!second) return prefixes[1];
  return third ? prefixes[2] : prefixes[3];
}

// Pads but never cuts: with width 3, 7 becomes 007 while 1234 stays 1234.
std::string ZeroFilledImage(uint32_t value, unsigned width) {
  std::string image = std::to_string(value);
  if (image.size() < width) image.insert(0, width - image.size(), '0');
  return image;
}

// Language 4, gender 1, rate 22050, e-mail setting 1 and version 12 give xengusg.22fe.v012.chn.
// The rate is cut to whole thousands, so 11025 gives 11 and 8000 gives 08; version 0 leaves out
// the version part.
std::string initFileName(uint16_t languageCode, uint16_t genderCode, uint32_t samplingRate, uint32_t emailSetting,
                         uint32_t version) {
  std::string name = initFileNamePrefix(true, false, false);
  name += languageCodeText(languageCodeIndex(languageCode));
  name += ".";
  name += ZeroFilledImage(samplingRate / 1000, 2);
  name += genderLetterText(genderIndex(genderCode));
  name += emailSuffixText(emailSetting == 1);
  if (version != 0) name += ".v" + ZeroFilledImage(version, 3);
  name += ".chn";
  return name;
}
