// Reading and checking the speak.m table.

#include "engfe/pronounce/speakm_table.h"

#include <algorithm>
#include <cerrno>
#include <cstring>

#include "cppbase/data_file_stream.h"
#include "cppbase/exception.h"
#include "cppbase/images.h"

namespace {

// Loads a binary table that maps key strings to value strings, looks keys up in it, and builds the
// same format from a list of pairs. Reading takes the whole file into memory, then decodes it
// front to back through a cursor: a 16-bit entry count, pairs of 32-bit string offsets, a 16-bit
// string table size, and the string bytes. The entries are checked before the table is returned,
// and the lookup's binary search depends on the strict key order checked there. Problems end in a
// raised exception with a numbered message, so a caller gets no half-loaded table. Encoding goes
// the other way and lets strings share tail bytes.
[[noreturn]] void Refuse(anExceptionKind kind, uint16_t number, const char* text, std::string insert1,
                         std::string insert2 = std::string(), std::string insert3 = std::string(),
                         std::string insert4 = std::string(), std::string insert5 = std::string()) {
  anException(kind, aMessage(number, fatalErrorSeverity, text, TTS_HERE, std::move(insert1),
                             std::move(insert2), std::move(insert3), std::move(insert4),
                             std::move(insert5)))
      .raise();
}

// A count the file gives above what the table may hold.
void CheckLimit(uint32_t value, uint32_t limit, uint16_t number, const char* text) {
  // A value equal to the limit passes.
  if (value > limit) Refuse(dataError, number, text, UnsignedImage(value), UnsignedImage(limit));
}

const char* const oneElementFailed =
    "[engartic.initializeSpeakMFile] The fread for one element of size %(1) failed with errno %(2) "
    "(\"%(3)\"); elementsRead is %(4).";
const char* const elementsFailed =
    "[engartic.initializeSpeakMFile] The fread for %(1) element(s) of size %(2) failed with errno "
    "%(3) (\"%(4)\"); elementsRead is %(5).";

// Little-endian reads over the file's bytes; a short read names the step.
class aSpeakMReader {
 public:
  // Keeps only a reference, so the string must outlive the reader.
  explicit aSpeakMReader(const std::string& bytes) : bytesField(bytes) {}

  uint16_t count(uint16_t failure) {
    if (remaining() < 2) Refuse(IOError, failure, oneElementFailed, "2", "0", "", "0");
    // byte() gives unsigned values, so bytes 34 12 (hex) become 0x1234 with no sign extension.
    const uint16_t value = static_cast<uint16_t>(byte(0) | (byte(1) << 8));
    positionField += 2;
    return value;
  }
  // Whole elements of `size` bytes; fewer than `count` is a failure.
  std::size_t elements(uint32_t count, uint32_t size, uint16_t failure) {
    // Dividing what is left, rather than multiplying the count, avoids overflow and gives the
    // number of whole elements to report: with 20 bytes left and size 8, a count of 3 fails with 2
    // read. The size must not be zero.
    const std::size_t available = remaining() / size;
    if (available < count)
      Refuse(IOError, failure, elementsFailed, UnsignedImage(count), UnsignedImage(size), "0", "",
             UnsignedImage(static_cast<uint32_t>(available)));
    // The caller gets the position of the first element and decodes from there itself; the cursor
    // already stands behind the block.
    const std::size_t start = positionField;
    positionField += static_cast<std::size_t>(count) * size;
    return start;
  }
  // Takes an absolute position, leaves the cursor alone and checks no range, so the position must
  // lie in a block that elements() has accepted.
  uint32_t word(std::size_t at) const {
    return static_cast<uint32_t>(static_cast<uint8_t>(bytesField[at])) |
           static_cast<uint32_t>(static_cast<uint8_t>(bytesField[at + 1])) << 8 |
           static_cast<uint32_t>(static_cast<uint8_t>(bytesField[at + 2])) << 16 |
           static_cast<uint32_t>(static_cast<uint8_t>(bytesField[at + 3])) << 24;
  }

 private:
  // Cannot wrap below zero, because the cursor moves only after a check that enough bytes remain.
  std::size_t remaining() const { return bytesField.size() - positionField; }
  uint32_t byte(std::size_t offset) const {
    return static_cast<uint8_t>(bytesField[positionField + offset]);
  }

  const std::string& bytesField;
  std::size_t positionField = 0;
};

// The length of the string at offset, or -1 when it does not end inside.
long StringLength(const std::vector<char>& table, uint32_t offset) {
  // An offset equal to the table size is already outside; this also covers an empty table.
  if (offset >= table.size()) return -1;
  const void* end = std::memchr(&table[offset], '\0', table.size() - offset);
  return end == nullptr ? -1 : static_cast<const char*>(end) - &table[offset];
}

// The problem text is set into the middle of the sentence, so it must read on from the file name.
// Entries are numbered from zero.
[[noreturn]] void RefuseEntry(const std::string& fileName, uint32_t entry, const char* problem) {
  Refuse(dataError, 37155,
         "[engartic.initializeSpeakMFile] Entry %(2) of the speak.m file \"%(1)\" %(3); the file is "
         "corrupt and has not been loaded.",
         fileName, UnsignedImage(entry), problem);
}

void CheckEntries(const aSpeakMFileInformation& table, const std::string& fileName) {
  for (uint32_t i = 0; i < table.dgTableEntryCount; ++i) {
    // Both strings must be known to end inside the table before the comparisons below read them as
    // C strings. The previous entry passed this test one round earlier.
    const long keyLength = StringLength(table.dgStringTable, table.dgTable[i].keyOffset);
    const long valueLength = StringLength(table.dgStringTable, table.dgTable[i].valueOffset);
    if (keyLength < 0 || valueLength < 0)
      RefuseEntry(fileName, i, "names a string that does not end inside the string table");
    // Equal keys are refused too, so a key has at most one value. strcmp compares unsigned bytes,
    // the same order the lookup uses.
    if (i > 0 && std::strcmp(table.key(i - 1), table.key(i)) >= 0)
      RefuseEntry(fileName, i, "does not follow the entry before it in key order");
    const char* key = table.key(i);
    // Only keys starting with '%' have a length limit. An empty key is harmless here, since key[0]
    // is then its terminator.
    if (key[0] == '%' && keyLength > static_cast<long>(speakMMaximumRuleKeyLength))
      RefuseEntry(fileName, i, "has a rule key longer than 31 characters");
    if (valueLength > static_cast<long>(speakMMaximumValueLength))
      RefuseEntry(fileName, i, "has a value longer than 32 bytes");
  }
}

}  // namespace

const char* aSpeakMFileInformation::find(std::string_view key) const {
  // Keys compare as unsigned bytes: std::string_view::compare does that.
  uint32_t low = 0;
  // The search range is low up to but not including high; an empty table skips the loop and gives
  // nullptr.
  uint32_t high = dgTableEntryCount;
  while (low < high) {
    const uint32_t middle = low + (high - low) / 2;
    // The parameter hides the method of the same name, hence this->.
    const int order = key.compare(this->key(middle));
    if (order == 0) return value(middle);
    if (order < 0)
      high = middle;
    else
      low = middle + 1;
  }
  return nullptr;
}

aSpeakMFileInformation DecodeSpeakMFile(const std::string& bytes, const std::string& fileName) {
  aSpeakMReader reader(bytes);
  aSpeakMFileInformation table;
  table.dgTableEntryCount = reader.count(37137);
  CheckLimit(table.dgTableEntryCount, speakMMaximumEntries, 37136,
           "[engartic.initializeSpeakMFile] The number of table entries specified the data file is "
           "%(1); this is greater than %(2), the maximum expected.  Either data file is corrupt or "
           "the threshold needs to be increased.");
  const std::size_t entries = reader.elements(table.dgTableEntryCount, 8, 37138);
  table.dgTable.resize(table.dgTableEntryCount);
  // Each entry is 8 bytes, key offset first: entry 2 has its key offset at entries + 16 and its
  // value offset at entries + 20.
  for (uint32_t i = 0; i < table.dgTableEntryCount; ++i)
    table.dgTable[i] = {reader.word(entries + 8 * i), reader.word(entries + 8 * i + 4)};
  table.dgStringTableSize = reader.count(37140);
  CheckLimit(table.dgStringTableSize, speakMMaximumStringTableSize, 37139,
           "[engartic.initializeSpeakMFile] The size of string table specified in the data file is "
           "%(1); this is is greater than %(2), the maximum expected.  Either data file is corrupt "
           "or the threshold needs to be increased.");
  const std::size_t strings = reader.elements(table.dgStringTableSize, 1, 37141);
  table.dgStringTable.assign(bytes.begin() + static_cast<std::ptrdiff_t>(strings),
                             bytes.begin() + static_cast<std::ptrdiff_t>(strings + table.dgStringTableSize));
  // Needs both the offsets and the string bytes in place.
  CheckEntries(table, fileName);
  return table;
}

aSpeakMFileInformation ReadSpeakMFile(const std::string& fileName) {
  // Cleared so that an old error is not reported as the reason for a failed open.
  errno = 0;
  // A pipe, a folder or a device is refused (15106) without waiting on it.
  aDataFileStream file{aString(fileName.c_str())};
  if (!file.is_open()) {
    const int error = errno;
    Refuse(pathOpenError, 37135,
           "[engartic.initializeSpeakMFile] A request to open file \"%(1)\" for binary read failed:  "
           "errno is %(2) (\"%(3)\").",
           fileName, SignedImage(error), std::strerror(error));
  }
  // In one read of the file's size (a regular file): a character at a time
  // costs more than the decoding.
  std::string bytes(static_cast<std::size_t>(std::max<std::streamoff>(file.seekg(0, std::ios::end).tellg(), 0)), '\0');
  file.seekg(0);
  file.read(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  // Cutting to the bytes really read makes a short read fail in decoding instead of passing zero
  // filler off as data.
  bytes.resize(static_cast<std::size_t>(std::max<std::streamsize>(file.gcount(), 0)));
  return DecodeSpeakMFile(bytes, fileName);
}

aPackedSpeakMStrings PackSpeakMStrings(const std::vector<std::string_view>& strings) {
  // Sorted by their reversed text, a string is the tail of another exactly
  // when it is the tail of the next one in that order.
  std::vector<std::string> reversed;
  for (std::string_view text : strings) reversed.emplace_back(text.rbegin(), text.rend());
  std::vector<uint32_t> order(strings.size());
  for (uint32_t i = 0; i < order.size(); ++i) order[i] = i;
  std::sort(order.begin(), order.end(), [&](uint32_t a, uint32_t b) {
    return reversed[a] != reversed[b] ? reversed[a] < reversed[b] : a < b;
  });
  // host[i]: the string whose bytes hold string i's; i itself when none.
  std::vector<uint32_t> host(strings.size());
  // Runs backwards so that the next string's host is already final. For "ation", "nation" and "on"
  // the order is "on", "ation", "nation": "nation" hosts itself, "ation" takes it as host, and
  // "on" inherits it through "ation". Of equal strings, the last one given becomes the host of the
  // others.
  for (size_t k = order.size(); k-- > 0;) {
    const uint32_t i = order[k];
    host[i] = i;
    if (k + 1 < order.size() && reversed[order[k + 1]].starts_with(reversed[i])) host[i] = host[order[k + 1]];
  }
  aPackedSpeakMStrings packed;
  packed.offsets.assign(strings.size(), 0);
  for (uint32_t i = 0; i < strings.size(); ++i)
    if (host[i] == i) {
      // Only hosts are written, each with its terminator, which their tails share.
      packed.offsets[i] = static_cast<uint32_t>(packed.table.size());
      packed.table += strings[i];
      packed.table += '\0';
    }
  // A separate pass, because a host may come later in the list than its tail. With "nation" at 0,
  // "ation" gets 0 + 6 - 5 = 1 and "on" gets 4.
  for (uint32_t i = 0; i < strings.size(); ++i)
    if (host[i] != i)
      packed.offsets[i] = packed.offsets[host[i]] + static_cast<uint32_t>(strings[host[i]].size() - strings[i].size());
  return packed;
}

// Entries are written in the order given, so the caller must pass them in strictly ascending byte
// order of keys for the result to decode.
std::string EncodeSpeakMFile(const std::vector<std::pair<std::string, std::string>>& entries) {
  std::vector<std::string_view> strings;
  for (const auto& [key, value] : entries) {
    // Key and value alternate, so the packed offsets come out as the pairs the file holds.
    strings.push_back(key);
    strings.push_back(value);
  }
  const aPackedSpeakMStrings packed = PackSpeakMStrings(strings);
  std::string bytes;
  // Keeps the low 16 bits only, so the entry count and the string table size must fit in them.
  auto put16 = [&bytes](uint32_t value) {
    bytes += static_cast<char>(value & 0xFF);
    bytes += static_cast<char>((value >> 8) & 0xFF);
  };
  // Low half first: 0x00012345 is written as 45 23 01 00.
  auto put32 = [&](uint32_t value) {
    put16(value & 0xFFFF);
    put16(value >> 16);
  };
  put16(static_cast<uint32_t>(entries.size()));
  for (uint32_t offset : packed.offsets) put32(offset);
  put16(static_cast<uint32_t>(packed.table.size()));
  return bytes + packed.table;
}
