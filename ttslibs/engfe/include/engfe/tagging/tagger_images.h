#pragma once
// The images of the tagger's endings file and uncompacted lexicon (see
// offset_text_image.h): made by the data kit only of a text that reads
// without a message, so a channel sees the same messages and answers
// either way. The endings image's words are its slots (two per slot), the
// lexicon image's the offsets of its lines.

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>

#include "cppbase/astring.h"
#include "engfe/module/offset_text_image.h"
#include "engfe/tagging/tagger_data.h"

class aMessageList;

// Check an image's structure so that every look-up in it stays inside it
// and ends, and point the table at it; false with what is wrong when it is
// damaged.
bool ReadEndingsImage(const uint8_t *Data, std::size_t Size, anEndingsTable &Table,
                      aTextStamp &Text, std::string &Problem);
bool ReadUncompactedImage(const uint8_t *Data, std::size_t Size, anUncompactedDisambiguation &Table,
                          aTextStamp &Text, std::string &Problem);

// Read a text file and write its image beside it; the kit's steps. False
// with the reason when the text cannot be read or does not read without
// messages (then no image is written).
bool WriteEndingsImage(const std::string &TextFile, std::string &Problem);
bool WriteUncompactedImage(const std::string &TextFile, std::string &Problem);

// The table of the file at Path: mapped from its image when that is the
// text's, else read from the text (a damaged image is named in a warning
// first).
std::unique_ptr<anEndingsTable> LoadEndingsTable(const aString &Path, aMessageList &Messages);
std::unique_ptr<anUncompactedDisambiguation> LoadUncompactedDisambiguation(const aString &Path, aMessageList &Messages);
