// Auxiliary dictionary images: writing, checking and mapping them.

#include "engfe/pronounce/auxiliary_dictionary_image.h"

#include <cstring>

#include "cppbase/message_list.h"

namespace {

// The reader compares all eight bytes, so changing any one of them makes images written before the
// change unreadable.
const char magic[8] = {'A', 'U', 'X', 'D', 'I', 'M', 'G', 3};
// The header is followed by the edited text, padded to a multiple of four, and then by one pair of
// 32-bit offsets for each element. Numbers are stored in the byte order of the machine that writes
// them.
constexpr std::size_t headerSize = 88;
// The bit map at 32 takes 256 / 8 = 32 bytes and so ends where the edited size begins, at 64. The
// two hashes and the modification stamp have eight bytes each, the other fields four.
constexpr std::size_t textSizeAt = 8, validLinesAt = 12, hashAt = 16, lastAt = 24, americanAt = 28,
                      definedAt = 32, editedSizeAt = 64, zeroAt = 68, modifiedAt = 72, dataHashAt = 80;

// Copying the bytes instead of casting the pointer lets the address have any alignment.
uint32_t Word(const uint8_t* at) {
  uint32_t value;
  std::memcpy(&value, at, sizeof value);
  return value;
}

// The image must already have its full size, since this overwrites bytes and never extends the
// string.
void PutWord(std::string& image, std::size_t at, uint32_t value) { std::memcpy(&image[at], &value, sizeof value); }

// Rounds up to a multiple of four, so 5 gives 8 and 8 stays 8. The header's 88 bytes are such a
// multiple too, which puts the offsets after the text on a four-byte boundary.
std::size_t Padded(std::size_t size) { return (size + 3) & ~std::size_t{3}; }

}  // namespace

// Sizes the whole image first, then fills the header, the text and the offsets in place. The data
// hash goes in last because it covers the other parts.
std::string AuxiliaryDictionaryImageBytes(const anAuxiliaryDictionaryResource& dictionary, uint32_t validLines,
                                          const aTextStamp& textStamp,
                                          const anAuxiliaryDictionarySyntax& syntax) {
  const std::vector<char>& text = dictionary.text;
  const uint32_t last = dictionary.indexOfLastDictionaryElement;
  // Filling with zeros matters: the reader demands a zero word at zeroAt, and the padding after
  // the text is part of the hashed bytes.
  std::string image(headerSize + Padded(text.size()) + 8 * (static_cast<std::size_t>(last) + 1), '\0');
  std::memcpy(image.data(), magic, sizeof magic);
  PutWord(image, textSizeAt, textStamp.size);
  PutWord(image, validLinesAt, validLines);
  std::memcpy(&image[hashAt], &textStamp.hash, sizeof textStamp.hash);
  std::memcpy(&image[modifiedAt], &textStamp.modified, sizeof textStamp.modified);
  PutWord(image, lastAt, last);
  PutWord(image, americanAt, syntax.american ? 1 : 0);
  // One bit for each character, lowest bit first: character 65 is bit 1 of the byte at 32 + 8 =
  // 40.
  for (unsigned c = 0; c < 256; ++c)
    if (syntax.defined[c]) image[definedAt + c / 8] = static_cast<char>(image[definedAt + c / 8] | (1 << (c % 8)));
  PutWord(image, editedSizeAt, static_cast<uint32_t>(text.size()));
  std::memcpy(&image[headerSize], text.data(), text.size());
  // The sentinels' texts are the edited text's closing 0xFF and NUL.
  const auto end = static_cast<uint32_t>(text.size() - 1);
  // A pointer into the text becomes its distance from the start. A string kept elsewhere is a
  // sentinel's: an empty one maps to the final NUL, another to the 0xFF before it. For a text of
  // 103 bytes these are offsets 102 and 101.
  auto offset = [&](const char* p) {
    return p >= text.data() && p < text.data() + text.size() ? static_cast<uint32_t>(p - text.data())
           : *p == '\0'                                        ? end
                                                               : end - 1;
  };
  const std::size_t offsetsAt = headerSize + Padded(text.size());
  std::size_t at = offsetsAt;
  // The index of the last element is included, which gives last + 1 pairs of eight bytes, the
  // number the image was sized for.
  for (uint32_t i = 0; i <= last; ++i, at += 8) {
    const anAuxiliaryDictionaryElement element = dictionary.element(i);
    PutWord(image, at, offset(element.word));
    PutWord(image, at + 4, offset(element.pronunciation));
  }
  // Covers text, padding and offsets but not the header, and must follow the loop that writes the
  // offsets.
  const uint64_t dataHash = TextHash(&image[headerSize], image.size() - headerSize);
  std::memcpy(&image[dataHashAt], &dataHash, sizeof dataHash);
  return image;
}

// Fills the view with pointers into the caller's data, so the data must outlive the view. On
// failure the view may be partly filled and only the problem text counts. With asWritten, the two
// passes over the whole data, the offset range test and the hash, are left out.
bool ReadAuxiliaryDictionaryImage(const uint8_t* data, std::size_t size, anAuxiliaryDictionaryImageView& view,
                                  std::string& problem, bool asWritten) {
  auto refuse = [&](const char* what) {
    problem = what;
    return false;
  };
  // Must come first, since the tests below read header fields without checking the size again.
  if (size < headerSize) return refuse("it is shorter than its header");
  if (std::memcmp(data, magic, sizeof magic) != 0) return refuse("its header is not that of an image");
  // The offsets are later read through a uint32_t pointer, which needs this alignment.
  if (reinterpret_cast<std::uintptr_t>(data) % 4 != 0) return refuse("it is not aligned");
  view.textStamp.size = Word(data + textSizeAt);
  view.validLines = Word(data + validLinesAt);
  std::memcpy(&view.textStamp.hash, data + hashAt, sizeof view.textStamp.hash);
  std::memcpy(&view.textStamp.modified, data + modifiedAt, sizeof view.textStamp.modified);
  view.last = Word(data + lastAt);
  const uint32_t american = Word(data + americanAt);
  const uint32_t editedSize = Word(data + editedSizeAt);
  if (american > 1 || Word(data + zeroAt) != 0) return refuse("its header holds a value out of range");
  view.syntax.american = american == 1;
  for (unsigned c = 0; c < 256; ++c) view.syntax.defined[c] = ((data[definedAt + c / 8] >> (c % 8)) & 1) != 0;
  // The first test keeps the + 3 from wrapping round. An edited text thus has at least three
  // bytes, so its last byte can be read below. Elements include two sentinels: with 10 valid
  // lines, last is at most 11.
  if (view.textStamp.size > 0xFFFFFFFFu - 3 || editedSize != view.textStamp.size + 3 || view.last < 1 ||
      view.last > view.validLines + 1)
    return refuse("its sizes do not agree");
  const std::size_t offsetsAt = headerSize + Padded(editedSize);
  // The length must match exactly: an edited size of 10 and a last index of 2 need 88 + 12 + 24 =
  // 124 bytes.
  if (size != offsetsAt + 8 * (static_cast<std::size_t>(view.last) + 1)) return refuse("its length is wrong");
  view.text = reinterpret_cast<const char*>(data + headerSize);
  view.textSize = editedSize;
  view.offsets = reinterpret_cast<const uint32_t*>(data + offsetsAt);
  // Every string ends inside the text: its last byte is a NUL.
  if (view.text[editedSize - 1] != '\0') return refuse("its text does not end in a NUL");
  const std::size_t offsetCount = 2 * (static_cast<std::size_t>(view.last) + 1);
  bool inside = true;
  for (std::size_t i = 0; i < offsetCount && !asWritten; ++i) inside &= view.offsets[i] < editedSize;
  if (!inside) return refuse("an element lies outside its text");
  // Offsets unchecked (an image as written) are kept inside as they are read.
  auto element = [&](uint32_t i) { return ImageElement(view.text, editedSize, view.offsets, i); };
  // The first element must be empty in both strings, and the last must have the word 0xFF and an
  // empty pronunciation.
  if (element(0).word[0] != '\0' || element(0).pronunciation[0] != '\0' ||
      std::strcmp(element(view.last).word, "\xFF") != 0 || element(view.last).pronunciation[0] != '\0')
    return refuse("its sentinels are wrong");
  // The kit wrote the elements in order and the text as edited: a hash of
  // every byte after the header shows them unchanged (a changed letter of a
  // pronunciation as well as an element out of order).
  uint64_t dataHash;
  std::memcpy(&dataHash, data + dataHashAt, sizeof dataHash);
  if (!asWritten && TextHash(reinterpret_cast<const char*>(data + headerSize), size - headerSize) != dataHash)
    return refuse("its elements or text are not those written: out of order or changed");
  return true;
}

// Supplies the step that turns the text's bytes into an image and leaves the file handling to
// WriteImageOfText.
bool WriteAuxiliaryDictionaryImage(const std::string& textFile, const anAuxiliaryDictionarySyntax& syntax,
                                   std::string& problem) {
  const auto build = [&](const std::string& bytes, const aTextStamp& stamp, aMessageList& messages) {
    // Set by the builder through the pointer, so the dictionary must be built before the image
    // bytes are made.
    uint32_t validLines = 0;
    const std::unique_ptr<anAuxiliaryDictionaryResource> dictionary(
        BuildAuxiliaryDictionary(AuxiliaryDictionaryText(bytes.data(), bytes.size()), textFile, syntax,
                                 {&messages, false, false}, &validLines));
    return AuxiliaryDictionaryImageBytes(*dictionary, validLines, stamp, syntax);
  };
  return WriteImageOfText(textFile, TextImageName(textFile), build, problem);
}
