/*
 * Shows a value in a limited number of characters, with control characters and backslashes in
 * CharacterImage's form, and adds the full size when it stops early.
 */
#include "cppbase/value_image.h"

#include "cppbase/images.h"

namespace {

// 65003 -> "65,003"
std::string GroupedImage(size_t count) {
  std::string digits = std::to_string(count), grouped;
  for (size_t i = 0; i < digits.size(); ++i) {
    if (i != 0 && (digits.size() - i) % 3 == 0)
      grouped += ',';
    grouped += digits[i];
  }
  return grouped;
}

} // namespace

std::string ValueImage(std::string_view value, size_t characters) {
  std::string image;
  size_t shown = 0;
  for (; shown < value.size(); ++shown) {
    const char c = value[shown];
    const auto byte = static_cast<unsigned char>(c);
    const std::string part = byte < 0x20 || byte == 0x7F || c == '\\' ? CharacterImage(c, true) : std::string(1, c);
    // An escape goes in whole or not at all. The size note below comes on top of the limit.
    if (image.size() + part.size() > characters)
      break;
    image += part;
  }
  if (shown < value.size())
    image += "... (" + GroupedImage(value.size()) + " bytes)";
  return image;
}
