#pragma once
// The image of an auxiliary dictionary file: the dictionary as loading the
// text makes it (edited text, elements in order), written once by the data
// kit beside the text (its name and ".image") and mapped at start-up in
// place of reading, editing and sorting the text again. An image is used
// only for the text it was made from and for the same editor syntax: the
// text's size and last change as the image recorded them show it without
// reading the text; a text copied or touched since is hashed and compared
// with the image's hash instead. An image is made only of texts that load
// without a message, so a channel sees the same messages and answers
// either way.
//
// Layout, little-endian: "AUXDIMG" and a version byte; the text's size, its
// valid lines, its hash (64 bits), the last element index, the American
// flag, the 256 defined-character bits, the edited text's size, a zero
// word, the text's last change (64 bits, nanoseconds since the epoch) and
// the hash of all that follows the header (64 bits); the edited text (ending in 0xFF and
// NUL) padded to 4 bytes; then one (word, pronunciation field) pair of
// 32-bit text offsets per element.

#include <cstddef>
#include <cstdint>
#include <string>

#include "engfe/module/read_only_mapping.h"
#include "engfe/module/text_stamp.h"
#include "engfe/pronounce/engauxdc.h"

// The image of a dictionary built from the text stamped so.
std::string AuxiliaryDictionaryImageBytes(const anAuxiliaryDictionaryResource& dictionary, uint32_t validLines,
                                          const aTextStamp& text,
                                          const anAuxiliaryDictionarySyntax& syntax);

struct anAuxiliaryDictionaryImageView {
  aTextStamp textStamp;
  uint32_t validLines = 0;
  uint32_t last = 0;
  anAuxiliaryDictionarySyntax syntax;
  const char* text = nullptr;
  uint32_t textSize = 0;
  const uint32_t* offsets = nullptr;
};

// Checks an image's structure (sizes, offsets, sentinels) so that every
// look-up in it stays inside it, and the hash of its text and offsets so
// that its elements are those the kit wrote, in order; false with what is
// wrong when it is damaged. The bytes must be 4-byte aligned (a mapping is).
// An image as the kit wrote it (ImageIsAsWritten) skips the offsets and
// the hash, which read it whole: its elements keep each offset inside the
// text as they are looked up.
bool ReadAuxiliaryDictionaryImage(const uint8_t* data, std::size_t size, anAuxiliaryDictionaryImageView& view,
                                  std::string& problem, bool asWritten = false);

// Builds the dictionary of a text file and writes its image beside it; the
// kit's step. False with the reason when the text cannot be read or does
// not load without messages (then no image is written).
bool WriteAuxiliaryDictionaryImage(const std::string& textFile, const anAuxiliaryDictionarySyntax& syntax,
                                   std::string& problem);
