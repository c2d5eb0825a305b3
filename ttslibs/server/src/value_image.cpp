/*
 * Makes a byte string printable: control bytes, 0x7F and backslashes go through CharacterImage,
 * and a value longer than valueImageBytes is cut and followed by its full size.
 */
#include "server/value_image.h"

#include "cppbase/images.h"

namespace {

// 65003 -> "65,003"
std::string GroupedImage(size_t count) {
  std::string digits = std::to_string(count), grouped;
  for (size_t i = 0; i < digits.size(); ++i) {
    // For 65003 the comma comes at i = 2, where 5 - 2 = 3 digits remain.
    if (i != 0 && (digits.size() - i) % 3 == 0)
      grouped += ',';
    grouped += digits[i];
  }
  return grouped;
}

} // namespace

std::string ValueImage(std::string_view value) {
  const std::string_view shown = value.substr(0, valueImageBytes);
  std::string image;
  image.reserve(shown.size() + 24);
  for (const char c : shown) {
    const auto byte = static_cast<unsigned char>(c);
    if (byte < 0x20 || byte == 0x7F || c == '\\')
      image += CharacterImage(c, true);
    else
      image += c;
  }
  if (shown.size() < value.size())
    image += "... (" + GroupedImage(value.size()) + " bytes)";
  return image;
}
