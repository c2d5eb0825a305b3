#pragma once
// The image of a table read from a text file: 32-bit words (offsets into
// the table's text, in the table's own arrangement) and the text, written
// once by the data kit beside the text file (its name and ".image") and
// mapped at start-up in place of reading the text again. It is used only
// for the text it was made from (the size and last change it recorded, or
// else the text's hash).
//
// Layout, little-endian: an eight-byte magic naming the table and its
// version; the text file's size, the word count, the text file's hash (64
// bits), its last change (64 bits, nanoseconds since the epoch), the table
// text's size, a zero word and the hash of all that follows the header (64
// bits); the words; the table text, ending in a NUL.

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>

#include "cppbase/astring.h"
#include "engfe/module/read_only_mapping.h"
#include "engfe/module/text_stamp.h"

struct anOffsetTextImage {
  const uint32_t *words = nullptr;
  uint32_t wordCount = 0;
  const char *text = nullptr;
  uint32_t textSize = 0;
  aTextStamp stamp;
};

std::string OffsetTextImageBytes(const char (&Magic)[8], const anOffsetTextImage &Image);

// Checks an image's structure (magic, sizes, the final NUL), then its
// words with CheckWords, then the hash of its words and text (not of an
// image as the kit wrote it: ImageIsAsWritten); false with what is wrong
// when it is damaged.
using anImageWordsCheck = std::function<bool(const anOffsetTextImage &, std::string &Problem)>;
bool ReadOffsetTextImage(const char (&Magic)[8], const uint8_t *Data, std::size_t Size, const anImageWordsCheck &CheckWords,
                         anOffsetTextImage &Image, std::string &Problem, bool AsWritten = false);

// Maps the image of TextFile and reads it: true when it is sound and made
// from the text as it is now. A damaged image is given to Damaged (its
// name, what is wrong) first.
bool MapOffsetTextImage(const aString &TextFile, const char (&Magic)[8], const anImageWordsCheck &CheckWords,
                        const std::function<void(const std::string &ImageName, const std::string &Problem)> &Damaged,
                        aReadOnlyMapping &Mapping, anOffsetTextImage &Image);
