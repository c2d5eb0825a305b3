// Stamps of text files and the images made from them: whether an image is
// still that of its text, and the kit's step that writes one.

#include "engfe/module/text_stamp.h"

#include <algorithm>
#include <cstring>
#include <fstream>
#include <iterator>

#include "cppbase/message_list.h"
#include "engfe/module/read_only_mapping.h"
#include "oslayer/regular_file.h"

namespace {

// Shifting, multiplying by an odd number and shifting again can each be undone, so two different
// inputs cannot give the same result.
uint64_t Mix(uint64_t value) {
  value ^= value >> 31;
  value *= 0x9E3779B97F4A7C15u;
  return value ^ (value >> 29);
}

// Never 0: a file system keeping whole seconds gives 0 to every file.
int64_t ImageMark(const uint8_t* bytes, std::size_t size) {
  // The remainder lies in 0 to 999999998, so the mark lies in 1 to 999999999 and fits below one
  // second of a time in nanoseconds. At most the first 64 bytes of the image take part.
  return 1 + static_cast<int64_t>(TextHash(reinterpret_cast<const char*>(bytes), std::min<std::size_t>(size, 64)) %
                                  999999999u);
}

} // namespace

// Compares the part of the modification time below a second with the mark that MarkAsWritten puts
// there. The text itself is not looked at; an image without data gives false before anything is
// hashed.
bool ImageIsAsWritten(const aReadOnlyMapping& image) {
  return image.data() != nullptr && image.modified() % 1000000000 == ImageMark(image.data(), image.size());
}

std::string TextImageName(const std::string& textFile) { return textFile + ".image"; }

// Whole blocks of 32 bytes go through the lanes and the rest byte by byte: 70 bytes make two
// blocks and a tail of 6. Words are read in the machine's own byte order, so a hash holds only
// between machines that share it.
uint64_t TextHash(const char* bytes, std::size_t size) {
  // Four independent lanes of 8 bytes keep the multiplier busy.
  uint64_t lanes[4] = {0x243F6A8885A308D3u, 0x13198A2E03707344u, 0xA4093822299F31D0u, 0x082EFA98EC4E6C89u};
  std::size_t i = 0;
  for (; i + 32 <= size; i += 32)
    for (int lane = 0; lane < 4; ++lane) {
      uint64_t word;
      // The address need not be aligned for 8 bytes, so the word is copied instead of read through
      // a cast pointer.
      std::memcpy(&word, bytes + i + 8 * lane, sizeof word);
      lanes[lane] = (lanes[lane] ^ word) * 0xFF51AFD7ED558CCDu;
      lanes[lane] ^= lanes[lane] >> 32;
    }
  uint64_t hash = size;
  for (const uint64_t lane : lanes) hash = Mix(hash ^ lane);
  for (; i < size; ++i) hash = (hash ^ static_cast<unsigned char>(bytes[i])) * 0x100000001B3u;
  return Mix(hash);
}

// Equal size and time settle the matter without opening the text. If they differ, the content
// decides, so a copied text with a new time still matches.
bool TextMatchesStamp(const std::string& textFile, const aTextStamp& stamp) {
  uint64_t size = 0;
  int64_t modified = 0;
  if (RegularFileStamp(textFile, size, modified) && size == stamp.size && modified == stamp.modified) return true;
  aReadOnlyMapping text;
  return text.open(textFile) && text.size() == stamp.size &&
         TextHash(reinterpret_cast<const char*>(text.data()), text.size()) == stamp.hash;
}

bool StampText(const std::string& textFile, const std::string& bytes, aTextStamp& stamp) {
  uint64_t size = 0;
  // A size other than that of the bytes read means the file is not what was read. The upper limit
  // keeps the cast to 32 bits below exact.
  if (!RegularFileStamp(textFile, size, stamp.modified) || size != bytes.size() || size > UINT32_MAX) return false;
  stamp.size = static_cast<uint32_t>(bytes.size());
  stamp.hash = TextHash(bytes.data(), bytes.size());
  return true;
}

bool WriteImageOfText(const std::string& textFile, const std::string& imageFile, const anImageBuilder& build,
                      std::string& problem) {
  // The one reading of the text is stamped and built from; its last change
  // before and after the reading shows that no other bytes were there.
  uint64_t sizeBefore = 0;
  int64_t modifiedBefore = 0;
  if (!RegularFileStamp(textFile, sizeBefore, modifiedBefore)) {
    problem = "cannot read " + textFile;
    return false;
  }
  std::ifstream in(textFile, std::ios::binary);
  const std::string bytes{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
  if (!in.good() && !in.eof()) {
    problem = "cannot read " + textFile;
    return false;
  }
  aTextStamp stamp;
  if (!StampText(textFile, bytes, stamp) || stamp.modified != modifiedBefore) {
    problem = textFile + " changed while it was read";
    return false;
  }
  aMessageList messages(true);
  const std::string image = build(bytes, stamp, messages);
  if (messages.messageCount() != 0) {
    problem = textFile + " does not load without messages";
    return false;
  }
  {
    std::ofstream out(imageFile, std::ios::binary | std::ios::trunc);
    out.write(image.data(), static_cast<std::streamsize>(image.size()));
    // Flushing here brings out a failed write while it can still be reported.
    if (!out.flush()) {
      problem = "cannot write " + imageFile;
      return false;
    }
  }
  // The inner block has closed the stream by now; a later write would replace the time that
  // carries the mark.
  MarkAsWritten(imageFile, image);
  return true;
}

// Keeps the whole seconds and replaces the rest: a time of 5000000123 with mark 42 becomes
// 5000000042. Negative times are left alone, since their remainder would be negative too.
void MarkAsWritten(const std::string& file, const std::string& bytes) {
  uint64_t size = 0;
  int64_t modified = 0;
  if (RegularFileStamp(file, size, modified) && modified >= 0)
    SetRegularFileModified(file, modified - modified % 1000000000 +
                                     ImageMark(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size()));
}

