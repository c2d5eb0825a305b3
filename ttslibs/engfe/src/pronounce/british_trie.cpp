// The British trie: reading and checking the file, and one search of it.

#include "engfe/pronounce/british_trie.h"

#include <cstring>
#include <ostream>

#include "cppbase/exception.h"
#include "cppbase/images.h"
#include "engfe/module/read_map.h"

namespace {

// Eight opening bytes, two four-byte offsets and the four-byte trailer make 20.
constexpr int32_t minimumTrieSize = 20;
constexpr unsigned char trieMagic[8] = {'T', 'R', 'I', 'E', 'F', 0, 1, 1};
constexpr unsigned char trieTrailer[4] = {0xE0, 0xF0, 0xF0, 0xE0};

// Puts the first byte highest whatever the machine's own byte order: 00 00 01 10 gives 272.
uint32_t BigEndian(const unsigned char* p, unsigned width) {
  uint32_t value = 0;
  for (unsigned i = 0; i < width; ++i) value = value << 8 | p[i];
  return value;
}

std::string BytesImage(const char* bytes, int count) {
  std::string text;
  for (int i = 0; i < count; ++i) text += CharacterImage(bytes[i]);
  return text;
}

// Does not return, so code after a failed check can rely on the condition having held. The strings
// a to d fill the places %(1) to %(4) of the text.
[[noreturn]] void Refuse(uint16_t number, const std::string& text, const std::string& a, const std::string& b = {},
                         const std::string& c = {}, const std::string& d = {}) {
  anException(dataError, aMessage(number, fatalErrorSeverity, "[engartic.initializeTrie] " + text, TTS_HERE, a, b, c, d))
      .raise();
}

}  // namespace

// The object owns its mapping, so the image must not be unmapped elsewhere or used after the
// object is gone.
aTrieFileInformation::~aTrieFileInformation() { read_map::UnmapFile(image, size); }

// Takes over the mapped image before the first check. If a refusal leaves by an exception,
// destroying the half-filled object unmaps the file.
std::unique_ptr<aTrieFileInformation> CheckTrieImage(const aString& path, char* image, int32_t size) {
  auto trie = std::make_unique<aTrieFileInformation>();
  trie->path = path;
  trie->image = image;
  trie->size = size;
  const std::string name = path.text();
  // Comes before any read of the image. It also turns away a negative size, and it keeps the later
  // subtractions from the size from wrapping.
  if (size < minimumTrieSize)
    Refuse(37143, "The size of the trie file \"%(1)\" is %(2) bytes, but can not be less than 20.", name,
           SignedImage(size));
  const auto* bytes = reinterpret_cast<const unsigned char*>(image);
  if (std::memcmp(bytes, trieMagic, sizeof trieMagic) != 0)
    Refuse(37144, "The first eight bytes of the trie file \"%(1)\" have the unexpected value \"%(2)\".", name,
           BytesImage(image, 8));
  if (std::memcmp(bytes + size - 4, trieTrailer, sizeof trieTrailer) != 0)
    Refuse(37145, "The last four bytes of the trie file \"%(1)\" have the unexpected value \"%(2)\".", name,
           BytesImage(image + size - 4, 4));
  trie->characterTable = BigEndian(bytes + 8, 4);
  trie->initialNode = BigEndian(bytes + 12, 4);
  // The table can not begin inside the first 16 bytes, which hold the opening bytes and the two
  // offsets.
  if (trie->characterTable < 16)
    Refuse(37146, "The offset of the Character Table in the trie file \"%(1)\" is %(2), but can not be less than 16.",
           name, UnsignedImage(trie->characterTable));
  // In a file of 100 bytes the initial node may lie from the Character Table up to offset 96,
  // where the trailer starts. Only this node is checked here; the others are checked as a search
  // reaches them.
  if (trie->initialNode < trie->characterTable || trie->initialNode > static_cast<uint32_t>(size) - 4)
    Refuse(37147,
           "The offset of the initial Trie node is %(1); the offset of the Character Table is %(2); the size of the "
           "trie file \"%(3)\" is %(4) bytes.  The relation of the initial Trie node offset to the Character Table "
           "offset and the trie file size is invalid.",
           UnsignedImage(trie->initialNode), UnsignedImage(trie->characterTable), name, SignedImage(size));
  trie->maximumValidOffset = static_cast<uint32_t>(size) - minimumTrieSize;
  return trie;
}

// Once the file is mapped, CheckTrieImage becomes responsible for unmapping it, on failure as
// well.
std::unique_ptr<aTrieFileInformation> ReadTrieFile(const aString& path) {
  char* image = nullptr;
  int32_t size = -1;
  if (!read_map::MapFile(path, image, size))
    anException(pathOpenError, aMessage(37142, fatalErrorSeverity,
                                        "[engartic.initializeTrie] MapFile failed to initialize the trie from file "
                                        "\"%(1)\".",
                                        TTS_HERE, path.text()))
        .raise();
  return CheckTrieImage(path, image, size);
}

// The limit is the first offset that may not be read. After the first damage every call returns 0,
// so callers may read several bytes and test damagedField once afterwards.
uint8_t aTrieSearch::byte(uint32_t at, uint32_t limit) {
  if (at >= limit || damagedField) {
    damage(at);
    return 0;
  }
  return static_cast<uint8_t>(trieField.image[at]);
}

// Reads big-endian like the header's offsets. A width of 0 reads nothing and gives 0.
uint32_t aTrieSearch::number(uint32_t at, unsigned width, uint32_t limit) {
  uint32_t value = 0;
  for (unsigned i = 0; i < width; ++i) value = value << 8 | byte(at + i, limit);
  return value;
}

// Keeps the offset of the first damage, as later ones may only follow from it.
void aTrieSearch::damage(uint32_t at) {
  if (damagedField) return;
  damagedField = true;
  damageOffsetField = at;
}

// Damage outranks the reason passed in, because a mismatch may come from the zeros that byte
// returns after damage. Text already appended is dropped.
bool aTrieSearch::fail(int why, std::string& result) {
  failureField = damagedField ? 6 : why;
  result.clear();
  return false;
}

// Steps over an entry's part of speech tags. Kinds 0 to 2 have that many tag bytes and no
// descriptor. For kind 3, descriptor 0x03 is followed by three tags, giving entry + 4, while 0xC2
// is followed by a two-byte table offset, giving entry + 3.
uint32_t aTrieSearch::skipPrefix(uint32_t entry, unsigned kind) {
  if (kind < 3) return entry + kind;
  const uint8_t descriptor = byte(entry);
  if ((descriptor & 0x80) == 0) return entry + 1 + (descriptor & 0x0F);
  return entry + 1 + ((descriptor >> 5) & 3);
}

// An entry stores no length, so its end is found by walking the segments up to the one with bit
// 0x20 set.
uint32_t aTrieSearch::skipEntry(uint32_t entry, unsigned kind) {
  uint32_t at = skipPrefix(entry, kind);
  for (;;) {
    const uint8_t header = byte(at);
    // Without this test the loop would not end, since a damaged read gives 0, which lacks the
    // final bit.
    if (damagedField) return at;
    // A reference takes one header byte and an offset of two or three bytes; a literal takes the
    // header and its characters.
    at += (header & 0x80) != 0 ? ((header & 0x40) != 0 ? 4 : 3) : 1 + (header & 0x1F);
    if ((header & 0x20) != 0) return at;
  }
}

// An entry of kind 0 lists no tags and so matches no part of speech.
bool aTrieSearch::listsPartOfSpeech(uint32_t entry, unsigned kind, int partOfSpeech) {
  const auto tag = static_cast<uint8_t>(partOfSpeech);
  switch (kind) {
    case 0: return false;
    case 1: return byte(entry) == tag;
    case 2: return byte(entry) == tag || byte(entry + 1) == tag;
    default: break;
  }
  const uint8_t descriptor = byte(entry);
  const unsigned count = descriptor & 0x0F;
  uint32_t at = entry + 1;
  uint32_t limit = imageSize();
  if ((descriptor & 0x80) != 0) {
    // The list lies in the Parts of Speech Table.
    at = trieField.partsOfSpeechTable + number(entry + 1, (descriptor >> 5) & 3, limit);
    // Changes only after the offset itself has been read from the entry. A list running into the
    // Character Table now counts as damage.
    limit = trieField.characterTable;
  }
  for (unsigned i = 0; i < count && !damagedField; ++i)
    if (byte(at + i, limit) == tag) return true;
  return false;
}

// Header bits: 0x80 marks a reference into the Character Table, 0x40 a three-byte offset instead
// of two, 0x20 the last segment, and the low five bits the length. So 0xA4 is a final reference to
// four characters with a two-byte offset.
void aTrieSearch::appendSegments(uint32_t at, std::string& result) {
  const char* image = trieField.image;
  for (unsigned segment = 1;; ++segment) {
    const uint8_t header = byte(at);
    const unsigned count = header & 0x1F;
    if (traceField != nullptr)
      *traceField << "[engartic.searchTrie] Segment " << segment << ":  r=" << (header >> 7) << " w="
                  << (header >> 6 & 1) << " f=" << (header >> 5 & 1) << " b=" << count
                  << ((header & 0x80) != 0 ? " offset: " : " text: ");
    if ((header & 0x80) == 0) {
      // The append below reads the image directly and not through byte, so the whole run is
      // checked first.
      if (at + 1 + count > imageSize()) damage(at);
      if (damagedField) return;
      result.append(image + at + 1, count);
      if (traceField != nullptr) *traceField << std::string_view(image + at + 1, count) << '\n';
      at += 1 + count;
    } else {
      const unsigned width = (header & 0x40) != 0 ? 3 : 2;
      const uint32_t text = trieField.characterTable + number(at + 1, width, imageSize());
      // The Character Table ends before the nodes, so before the initial node.
      if (text + count > trieField.initialNode) damage(at);
      if (damagedField) return;
      result.append(image + text, count);
      if (traceField != nullptr) *traceField << text - trieField.characterTable << '\n';
      at += 1 + width;
    }
    if ((header & 0x20) != 0) return;
  }
}

// Follows the spelling from the initial node to a word, then picks one of its entries. If the word
// exists but the variant or part of speech does not, it returns false with failureField 0 and a
// result taken from another entry. On a real failure the result is empty.
bool aTrieSearch::search(std::string_view spelling, int partOfSpeech, int variant, std::string& result,
                         uint32_t& longestMatch) {
  result.clear();
  longestMatch = 0;
  failureField = 0;
  variantField = partOfSpeechField = false;
  uint32_t node = trieField.initialNode;
  std::size_t i = 0;
  uint8_t header = 0;
  uint8_t characters = 0;
  unsigned nodes = 0;
  for (;;) {
    // The header holds the path flag in bit 7, the offset width in bits 5 and 6, the entry kind in
    // bits 3 and 4 and the number of entries in the low three. The second byte counts the node's
    // characters.
    header = byte(node);
    characters = byte(node + 1);
    if (damagedField) return fail(6, result);
    const bool path = (header & 0x80) != 0;
    const unsigned width = (header >> 5) & 3;
    const unsigned entries = header & 7;
    if (traceField != nullptr)
      *traceField << "[engartic.searchTrie] With character " << (i < spelling.size() ? spelling[i] : ' ')
                  << " at node " << ++nodes << ":  c=" << path << " z=" << width << " k=" << ((header >> 3) & 3)
                  << " p=" << entries << " count=" << unsigned(characters) << '\n';
    if (i == spelling.size()) {
      // A path leaf's entries belong to the end of its run, not to here.
      if (entries == 0 || path) return fail(1, result);
      longestMatch = static_cast<uint32_t>(spelling.size());
      break;
    }
    // Entries on a branching node belong to the characters matched so far, so this prefix is
    // itself a word.
    if (entries != 0 && !path) longestMatch = static_cast<uint32_t>(i);
    if (characters == 0) return fail(2, result);
    uint32_t offsetAt = 0;
    if (path) {
      // The whole run must match. A spelling that ends inside it fails like one that differs.
      for (unsigned k = 0; k < characters; ++k, ++i)
        if (i == spelling.size() || byte(node + 2 + k) != static_cast<uint8_t>(spelling[i])) return fail(3, result);
      if (entries != 0) {
        // The leaf's word is the longest prefix that is one.
        longestMatch = static_cast<uint32_t>(i);
        if (i != spelling.size()) return fail(4, result);
        break;
      }
      offsetAt = node + 2 + characters;
    } else {
      const auto c = static_cast<uint8_t>(spelling[i]);
      unsigned k = 0;
      while (k < characters && byte(node + 2 + k) != c) ++k;
      if (damagedField) return fail(6, result);
      if (k == characters) return fail(5, result);
      ++i;
      // The characters stand together, followed by their offsets in the same order. For a node at
      // 100 with four characters, the third one's two-byte offset is at 100 + 2 + 4 + 4 = 110.
      offsetAt = node + 2 + characters + k * width;
    }
    const uint32_t distance = number(offsetAt, width, imageSize());
    // Offsets count backwards from the current node, so a distance beyond it would wrap below
    // zero. Each round has consumed at least one character, which bounds the loop by the
    // spelling's length.
    if (width == 0 || distance > node) damage(offsetAt);
    if (damagedField) return fail(6, result);
    node -= distance;
  }

  const bool path = (header & 0x80) != 0;
  const unsigned width = (header >> 5) & 3;
  const unsigned kind = (header >> 3) & 3;
  const unsigned entries = header & 7;
  // A path that ends in a word has no offset after its run, while a branching node has one for
  // each character. The entries begin after these.
  const unsigned offsets = path ? 0 : characters;
  uint32_t entry = node + 2 + characters + offsets * width;
  // Variants count from 1, and a value of 0 or less asks for none in particular, which passes
  // here.
  variantField = variant <= static_cast<int>(entries);
  partOfSpeechField = true;
  if (variant >= 1 && variantField) {
    for (int skipped = 1; skipped < variant; ++skipped) entry = skipEntry(entry, kind);
    if (partOfSpeech > 0) partOfSpeechField = listsPartOfSpeech(entry, kind, partOfSpeech);
  } else if (partOfSpeech > 0) {
    // Without a usable variant, the first entry that lists the part of speech is taken; if there
    // is none, the search returns to the first entry and clears the flag.
    const uint32_t first = entry;
    unsigned k = 0;
    while (k < entries && !listsPartOfSpeech(entry, kind, partOfSpeech)) {
      entry = skipEntry(entry, kind);
      ++k;
    }
    if (k == entries) {
      entry = first;
      partOfSpeechField = false;
    }
  }
  appendSegments(skipPrefix(entry, kind), result);
  if (damagedField) return fail(6, result);
  return variantField && partOfSpeechField;
}
