// What an image made from a text file records of the text, so that the
// image is used only for the text it was made from: the text's size and
// last change show it without reading the text; a text copied or touched
// since is hashed and compared with the recorded hash instead.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>

class aMessageList;
class aReadOnlyMapping;

// The image of a text file: its name and ".image".
std::string TextImageName(const std::string& textFile);

// A hash of bytes (a text file's, an image's offsets), fast enough to check
// at every start.
uint64_t TextHash(const char* bytes, std::size_t size);

// What an image records of its text.
struct aTextStamp {
  uint32_t size = 0;
  uint64_t hash = 0;
  int64_t modified = 0;
};

// Whether a text file is the one stamped: unchanged since (size and last
// change) or, copied or touched since, of the same bytes (hashed through a
// mapping).
bool TextMatchesStamp(const std::string& textFile, const aTextStamp& stamp);
// The stamp of a text file whose bytes were just read; false when the file
// changed meanwhile.
bool StampText(const std::string& textFile, const std::string& bytes, aTextStamp& stamp);

// The kit's step for the image of a text file: the text read once and
// stamped, Build makes the image of those bytes (adding any message about
// the text to Messages)
// and it is written to ImageFile. False with the reason when the text
// cannot be read, changes meanwhile or gives a message, or the image
// cannot be written.
using anImageBuilder = std::function<std::string(const std::string& Bytes, const aTextStamp& Stamp,
                                                 aMessageList& Messages)>;
bool WriteImageOfText(const std::string& textFile, const std::string& imageFile, const anImageBuilder& build,
                      std::string& problem);

// Whether an image is as the kit's step wrote it: the step sets the
// nanoseconds of the image's last change to a mark taken from its first
// bytes, and any later writing (an edit, a copy without its times) gives
// the file another last change. Such an image need not be read whole to
// be trusted; any other is checked byte by byte. What this trusts: a file
// damaged without a write (the disk), or written and given back its time.
bool ImageIsAsWritten(const aReadOnlyMapping& image);
// Gives a file just written with Bytes the mark ImageIsAsWritten looks for.
// A file system that cannot keep it only costs a check at each start.
void MarkAsWritten(const std::string& file, const std::string& bytes);

