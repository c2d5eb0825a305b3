// How a message quotes text from outside: a value bounded and escaped, a
// file name with a path's bound.
#include <gtest/gtest.h>

#include <string>

#include "cppbase/value_image.h"

namespace {

TEST(ValueImage, AMessageQuotesABoundedEscapedPart) {
  // 2 + 65,000 + 1 bytes make the 65,003 that the image reports; its first 40 characters are "4."
  // and 38 zeros, so the final 1 is not shown.
  const std::string longSpeed = "4." + std::string(65000, '0') + "1";
  const struct {
    std::string value, image;
  } cases[] = {
      {"1.5", "1.5"},
      {std::string("1\0", 2), "1\\x00"},
      {"\x01", "\\x01"},
      {"\x1b[2J", "\\x1b[2J"},
      {"2\x7f\t\r\n", "2\\x7f\\t\\r\\n"},
      {"a\\x01", "a\\\\x01"}, // a backslash written is not an escape
      {"caf\xe9", "caf\xe9"},
      {std::string(40, '7'), std::string(40, '7')},
      {std::string(41, '7'), std::string(40, '7') + "... (41 bytes)"},
      {std::string(38, '7') + "\x01", std::string(38, '7') + "... (39 bytes)"}, // no escape cut in two
      {longSpeed, "4." + std::string(38, '0') + "... (65,003 bytes)"},
      {std::string(65536, '\x01'), [] {
         std::string shown;
         // Ten escapes of four characters fill the bound of 40 exactly; the suffix comes on top
         // and counts the raw bytes, not the escaped ones.
         for (int i = 0; i < 10; ++i)
           shown += "\\x01";
         return shown + "... (65,536 bytes)";
       }()},
  };
  for (const auto &c : cases) {
    const std::string image = ValueImage(c.value);
    EXPECT_EQ(image, c.image) << c.value.size() << " bytes";
    // The cast matters where char is signed: the byte 0xe9 would be negative there, so below 0x20,
    // and would be taken for a control character.
    for (const char character : image)
      EXPECT_FALSE(static_cast<unsigned char>(character) < 0x20 || character == 0x7f) << c.image;
  }
}

TEST(ValueImage, AFileNameIsShownWholeUpToAPathsLength) {
  const std::string folder = "/tmp/a folder/";
  const struct {
    std::string name, image;
  } cases[] = {
      {folder + "x.chn", folder + "x.chn"},
      {folder + "bad\x1b\n.chn", folder + "bad\\x1b\\n.chn"},
      {std::string(fileNameImageCharacters, 'n'), std::string(fileNameImageCharacters, 'n')},
      {std::string(fileNameImageCharacters + 1, 'n'), std::string(fileNameImageCharacters, 'n') + "... (1,025 bytes)"},
      {std::string(65536, '\t'), [] {
         std::string shown;
         // A tab's escape takes two characters, so half as many tabs as the bound has characters
         // fill it: 512 for the bound of 1,024 that follows from the 1,025 bytes of the case
         // above.
         for (size_t i = 0; i < fileNameImageCharacters / 2; ++i)
           shown += "\\t";
         return shown + "... (65,536 bytes)";
       }()},
  };
  for (const auto &c : cases)
    EXPECT_EQ(FileNameImage(c.name), c.image) << c.name.size() << " bytes";
}

} // namespace
