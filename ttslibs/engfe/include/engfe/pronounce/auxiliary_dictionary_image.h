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
// the hash of the offsets (64 bits); the edited text (ending in 0xFF and
// NUL) padded to 4 bytes; then one (word, pronunciation field) pair of
// 32-bit text offsets per element.

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>

#include "engfe/module/read_only_mapping.h"
#include "engfe/pronounce/engauxdc.h"

class aMessageList;

std::string AuxiliaryDictionaryImageName(const std::string& textFile);

// A hash of bytes (a text file's, an image's offsets), fast enough to check
// at every start.
uint64_t AuxiliaryDictionaryTextHash(const char* bytes, std::size_t size);

// What an image records of its text.
struct anAuxiliaryDictionaryTextStamp {
  uint32_t size = 0;
  uint64_t hash = 0;
  int64_t modified = 0;
};

// Whether a text file is the one stamped: unchanged since (size and last
// change) or, copied or touched since, of the same bytes (hashed through a
// mapping).
bool TextMatchesStamp(const std::string& textFile, const anAuxiliaryDictionaryTextStamp& stamp);
// The stamp of a text file whose bytes were just read; false when the file
// changed meanwhile.
bool StampText(const std::string& textFile, const std::string& bytes, anAuxiliaryDictionaryTextStamp& stamp);

// The kit's step for the image of a text file: the text read and stamped,
// Build makes the image (adding any message about the text to Messages)
// and it is written to ImageFile. False with the reason when the text
// cannot be read, changes meanwhile or gives a message, or the image
// cannot be written.
using anImageBuilder = std::function<std::string(const std::string& Bytes, const anAuxiliaryDictionaryTextStamp& Stamp,
                                                 aMessageList& Messages)>;
bool WriteImageOfText(const std::string& textFile, const std::string& imageFile, const anImageBuilder& build,
                      std::string& problem);

// The image of a dictionary built from the text stamped so.
std::string AuxiliaryDictionaryImageBytes(const anAuxiliaryDictionaryResource& dictionary, uint32_t validLines,
                                          const anAuxiliaryDictionaryTextStamp& text,
                                          const anAuxiliaryDictionarySyntax& syntax);

struct anAuxiliaryDictionaryImageView {
  anAuxiliaryDictionaryTextStamp textStamp;
  uint32_t validLines = 0;
  uint32_t last = 0;
  anAuxiliaryDictionarySyntax syntax;
  const char* text = nullptr;
  const uint32_t* offsets = nullptr;
};

// Checks an image's structure (sizes, offsets, sentinels, the offsets'
// hash) so that every look-up in it stays inside it and its elements are
// those the kit wrote in order; false with what is wrong when it is
// damaged. The text itself is not read: a look-up in a damaged one still
// stays inside it and ends. The bytes must be 4-byte aligned (a mapping is).
bool ReadAuxiliaryDictionaryImage(const uint8_t* data, std::size_t size, anAuxiliaryDictionaryImageView& view,
                                  std::string& problem);

// Builds the dictionary of a text file and writes its image beside it; the
// kit's step. False with the reason when the text cannot be read or does
// not load without messages (then no image is written).
bool WriteAuxiliaryDictionaryImage(const std::string& textFile, const anAuxiliaryDictionarySyntax& syntax,
                                   std::string& problem);
