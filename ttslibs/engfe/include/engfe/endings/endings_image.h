#pragma once
// The image of the tagger's endings file: the table as reading the text
// makes it, written once by the data kit beside the text (its name and
// ".image") and mapped at start-up in place of reading and hashing the text
// again. It is used only for the text it was made from (the size and last
// change it recorded, or else the text's hash), and made only of a text
// that reads without a message, so a channel sees the same messages and
// answers either way.
//
// Layout, little-endian: "ENDGIMG" and a version byte; the text's size,
// the slot count, the text's hash (64 bits), its last change (64 bits,
// nanoseconds since the epoch), the table text's size and a zero word;
// then two 32-bit offsets per slot (the ending's plus one, 0 for an empty
// slot; its values'), then the table text, ending in a NUL.

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>

#include "cppbase/astring.h"
#include "engfe/pronounce/auxiliary_dictionary_image.h"
#include "engfe/tagging/tagger_data.h"

class aMessageList;

std::string EndingsImageName(const std::string &TextFile);

std::string EndingsImageBytes(const anEndingsTable &Table, const anAuxiliaryDictionaryTextStamp &Text);

// Checks an image's structure (sizes, every offset inside the text, the
// final NUL) so that every look-up in it stays inside it and ends, and
// points Table at it; false with what is wrong when it is damaged.
bool ReadEndingsImage(const uint8_t *Data, std::size_t Size, anEndingsTable &Table,
                      anAuxiliaryDictionaryTextStamp &Text, std::string &Problem);

// Reads a text file and writes its image beside it; the kit's step. False
// with the reason when the text cannot be read or does not read without
// messages (then no image is written).
bool WriteEndingsImage(const std::string &TextFile, std::string &Problem);

// The table of the endings file at Path: mapped from its image when that
// is the text's, else read from the text (a damaged image is named in a
// warning first).
std::unique_ptr<anEndingsTable> LoadEndingsTable(const aString &Path, aMessageList &Messages);
