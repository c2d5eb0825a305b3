/*
 * Writes and reads a binary image of a text table: a 48-byte header, 32-bit words, then the text.
 * The reader checks the image and hands out pointers into it instead of copies, so the bytes or
 * the mapping must outlive the anOffsetTextImage. The header also carries a stamp of the source
 * text file, by which an outdated image is turned down. Numbers are stored in the machine's own
 * byte order.
 */
#include "engfe/module/offset_text_image.h"

#include <cstring>

#include "cppbase/data_file.h"

namespace {

// The offsets leave no gaps after the 8 bytes of magic. An image of 3 words and 10 bytes of text
// takes 48 + 12 + 10 = 70 bytes.
constexpr std::size_t HeaderSize = 48;
constexpr std::size_t TextSizeAt = 8, WordCountAt = 12, HashAt = 16, ModifiedAt = 24, TableTextSizeAt = 32,
                      ZeroAt = 36, DataHashAt = 40;

uint32_t Word(const uint8_t *At) {
  uint32_t value;
  std::memcpy(&value, At, sizeof value);
  return value;
}

void PutWord(std::string &Image, std::size_t At, uint32_t Value) { std::memcpy(&Image[At], &Value, sizeof Value); }

} // namespace

std::string OffsetTextImageBytes(const char (&Magic)[8], const anOffsetTextImage &Image) {
  const std::size_t wordBytes = 4 * std::size_t{Image.wordCount};
  // Filled with zeros, which also sets the field at ZeroAt that the reader requires to be 0.
  std::string bytes(HeaderSize + wordBytes + Image.textSize, '\0');
  std::memcpy(bytes.data(), Magic, sizeof Magic);
  PutWord(bytes, TextSizeAt, Image.stamp.size);
  PutWord(bytes, WordCountAt, Image.wordCount);
  std::memcpy(&bytes[HashAt], &Image.stamp.hash, sizeof Image.stamp.hash);
  std::memcpy(&bytes[ModifiedAt], &Image.stamp.modified, sizeof Image.stamp.modified);
  PutWord(bytes, TableTextSizeAt, Image.textSize);
  if (wordBytes != 0) std::memcpy(&bytes[HeaderSize], Image.words, wordBytes);
  std::memcpy(&bytes[HeaderSize + wordBytes], Image.text, Image.textSize);
  // Computed last, since it covers the words and text in place.
  const uint64_t dataHash = TextHash(&bytes[HeaderSize], bytes.size() - HeaderSize);
  std::memcpy(&bytes[DataHashAt], &dataHash, sizeof dataHash);
  return bytes;
}

bool ReadOffsetTextImage(const char (&Magic)[8], const uint8_t *Data, std::size_t Size, const anImageWordsCheck &CheckWords,
                         anOffsetTextImage &Image, std::string &Problem, bool AsWritten) {
  if (Size < HeaderSize || std::memcmp(Data, Magic, sizeof Magic) != 0) {
    Problem = "not an image of this kind and version";
    return false;
  }
  const uint32_t wordCount = Word(Data + WordCountAt);
  const uint32_t textSize = Word(Data + TableTextSizeAt);
  // Added in 64 bits: a damaged word count of 1073741824 would otherwise make 4 times the count
  // wrap to 0.
  if (textSize == 0 || Word(Data + ZeroAt) != 0 || Size != HeaderSize + 4 * uint64_t{wordCount} + textSize) {
    Problem = "its sizes do not add up";
    return false;
  }
  anOffsetTextImage image;
  image.words = reinterpret_cast<const uint32_t *>(Data + HeaderSize);
  image.wordCount = wordCount;
  image.text = reinterpret_cast<const char *>(Data + HeaderSize + 4 * std::size_t{wordCount});
  image.textSize = textSize;
  if (image.text[textSize - 1] != '\0') {
    Problem = "its text does not end in a NUL";
    return false;
  }
  // Runs before the hash is compared, so CheckWords must expect any values.
  if (!CheckWords(image, Problem)) return false;
  // Damage the checks above cannot see (a changed offset or letter inside
  // the table) would change the speech unnoticed: every byte is hashed.
  uint64_t dataHash;
  std::memcpy(&dataHash, Data + DataHashAt, sizeof dataHash);
  // AsWritten skips this hash alone; the other checks still run.
  if (!AsWritten && TextHash(reinterpret_cast<const char *>(Data + HeaderSize), Size - HeaderSize) != dataHash) {
    Problem = "its words or text are not those written";
    return false;
  }
  image.stamp.size = Word(Data + TextSizeAt);
  std::memcpy(&image.stamp.hash, Data + HashAt, sizeof image.stamp.hash);
  std::memcpy(&image.stamp.modified, Data + ModifiedAt, sizeof image.stamp.modified);
  Image = image;
  return true;
}

bool MapOffsetTextImage(const aString &TextFile, const char (&Magic)[8], const anImageWordsCheck &CheckWords,
                        const std::function<void(const std::string &ImageName, const std::string &Problem)> &Damaged,
                        aReadOnlyMapping &Mapping, anOffsetTextImage &Image) {
  const std::string imageName = TextImageName(TextFile.text());
  // A pipe, folder or device in the image's place is refused like any data
  // file's, by the open.
  if (!Mapping.open(imageName)) return false;
  std::string problem;
  if (!ReadOffsetTextImage(Magic, Mapping.data(), Mapping.size(), CheckWords, Image, problem, ImageIsAsWritten(Mapping))) {
    Damaged(imageName, problem);
    return false;
  }
  // An outdated image gives false without a call to Damaged, though Image is already filled.
  return TextMatchesStamp(TextFile.text(), Image.stamp);
}
