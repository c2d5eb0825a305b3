// Reading the PARS file section by section, then checking every reference
// in it before the matcher may use it.

#include "engfe/text/pars_file.h"

#include <sys/stat.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <iostream>
#include <memory>

#include "cppbase/data_file.h"
#include "cppbase/exception.h"
#include "cppbase/images.h"

namespace {

constexpr const char* loaderName = "[engpars.initializePARSFile] ";

std::string Image(uint64_t value) { return std::to_string(value); }

// Raises the message at once and does not return, so callers need no exit path after it. Inserts
// left out are passed as empty strings.
[[noreturn]] void Refuse(anExceptionKind kind, uint16_t number, const char* text, std::string insert1,
                         std::string insert2 = {}, std::string insert3 = {}, std::string insert4 = {},
                         std::string insert5 = {}) {
  anException(kind, aMessage(number, fatalErrorSeverity, text, TTS_HERE, std::move(insert1), std::move(insert2),
                             std::move(insert3), std::move(insert4), std::move(insert5)))
      .raise();
}

// Takes four bytes as a little-endian number whatever the byte order of the host: 01 02 00 00
// gives 513. The casts come before the shifts because an unsigned char is otherwise promoted to
// int, where a byte of 128 or more shifted by 24 runs into the sign bit.
uint32_t Word(const unsigned char* bytes) {
  return static_cast<uint32_t>(bytes[0]) | static_cast<uint32_t>(bytes[1]) << 8 |
         static_cast<uint32_t>(bytes[2]) << 16 | static_cast<uint32_t>(bytes[3]) << 24;
}

// The sequential reads of one load, each traced and checked.
class aSectionReader {
 public:
  aSectionReader(aPARSByteSource& source, bool trace) : sourceField(source), traceField(trace) {}

  // Reads count elements of size bytes; a short read throws number with
  // the inserts before it, then the count read, count, size and errno.
  void read(void* into, uint32_t size, uint32_t count, const std::string& section, uint16_t number, const char* text,
            std::vector<std::string> leading) {
    // Cleared so that a plain end of file, for which fread need not set errno, is reported as 0
    // and not as an older error.
    errno = 0;
    // An empty section does not touch the source and counts as complete; the data pointer of an
    // empty vector may be null.
    const std::size_t done = count == 0 ? 0 : sourceField.read(into, size, count);
    // Saved before the trace output, which may itself change errno.
    const int error = errno;
    if (traceField)
      std::cerr << loaderName << "Attempted to read the " << section << " consisting of\n   " << count
                << " element(s) of size " << size << " bytes; actually read " << done << "." << std::endl;
    if (done == count) return;
    leading.push_back(Image(done));
    // The messages with these two numbers speak of one element and have no place for the count.
    // The others get it: a do section of 100 words of which 40 arrive reports 40, 100, 4 and
    // errno.
    if (number != 38103 && number != 38105) leading.push_back(Image(count));
    leading.push_back(Image(size));
    leading.push_back(Image(static_cast<uint64_t>(error)));
    // Pads with empty strings so that all five indexes below exist; a layer number and four values
    // make the fullest case.
    leading.resize(5);
    Refuse(IOError, number, text, leading[0], leading[1], leading[2], leading[3], leading[4]);
  }

  // Reads the raw bytes first and then decodes them one word at a time, so the buffer needs no
  // particular alignment. A count of 0 gives an empty vector.
  std::vector<uint32_t> words(uint32_t count, const std::string& section, uint16_t number, const char* text,
                              std::vector<std::string> leading = {}) {
    std::vector<unsigned char> bytes(static_cast<std::size_t>(count) * 4);
    read(bytes.data(), 4, count, section, number, text, std::move(leading));
    std::vector<uint32_t> result(count);
    for (uint32_t i = 0; i < count; ++i) result[i] = Word(&bytes[4 * static_cast<std::size_t>(i)]);
    return result;
  }

  std::vector<aPARSSymbol> symbols(uint32_t count, const std::string& section, uint16_t number, const char* text,
                                   std::vector<std::string> leading = {}) {
    std::vector<unsigned char> bytes(static_cast<std::size_t>(count) * pars::symbolBytes);
    read(bytes.data(), pars::symbolBytes, count, section, number, text, std::move(leading));
    std::vector<aPARSSymbol> result(count);
    for (uint32_t i = 0; i < count; ++i) {
      // Fields are picked by their offsets in the file, not by laying aPARSSymbol over the buffer,
      // whose padding and byte order could differ. The name starts at byte 0 and the value at byte
      // 20.
      const unsigned char* entry = &bytes[pars::symbolBytes * static_cast<std::size_t>(i)];
      std::memcpy(result[i].name, entry, sizeof result[i].name);
      result[i].value = Word(entry + 20);
    }
    return result;
  }

  // An absent table is no error: it leaves this trace line and an empty symbol vector.
  void noTable(const std::string& what) const {
    if (traceField)
      std::cerr << loaderName << "There is no " << what << " symbol table in this PARS file." << std::endl;
  }

 private:
  aPARSByteSource& sourceField;
  bool traceField;
};

// ctime_r ends its text with a newline, so the fallback is a bare newline and the caller's line is
// ended in both cases.
std::string DateText(uint32_t stamp) {
  const std::time_t time = static_cast<std::time_t>(stamp);
  char text[32] = {};
  if (ctime_r(&time, text) == nullptr) return "\n";
  return text;
}

}  // namespace

std::string DescribePARSFile(const aPARSFileData& data) {
  return "Loaded:  " + data.loadedName + "; version:  " + DateText(data.versionStamp);
}

namespace pars {

// Counts the operand words after an element's first two words. A group adds one however many of
// its bits are set, and the pattern start adds one for the anchor. With the pattern start bit and
// two bits of one ordinary group the result is 2, so the element is 4 words long. checkOperands
// walks the same table and must stay in step with this count.
uint32_t ElementOperandCount(uint32_t b) {
  uint32_t count = (b & patternStartBit) != 0 ? 1 : 0;
  for (const uint32_t group : elementOperandGroups) {
    if ((b & group) == 0) continue;
    ++count;
    // A lower node is the last operand, so groups after it in the table take no word.
    if (group == lowerNodeBits) break;
  }
  return count;
}

// No group ends the count early here, unlike in ElementOperandCount. A record's length is this
// result plus 1 for its first word.
uint32_t RecordOperandCount(uint32_t first) {
  uint32_t count = 0;
  for (const uint32_t group : recordOperandGroups)
    if ((first & group) != 0) ++count;
  return count;
}

}  // namespace pars

// Makes one forward pass, so the order of the reads is the layout of the file: header, layer
// table, nodes of the layers, do section, class header, class section, pool, symbol tables. The
// counts are compared with the file size before the section buffers are allocated, and references
// are checked last, when the sections they point into are loaded.
aPARSFileData DecodePARSFile(const aString& name, aPARSByteSource& source, uint64_t fileSize, bool trace) {
  aSectionReader reader(source, trace);
  unsigned char header[pars::headerBytes];
  reader.read(header, pars::headerBytes, 1, "header", 38103,
              "[engpars.initializePARSFile] When reading the header from the PARS file, the fread operation "
              "returned %(1) on a read for one element of size %(2); errno is %(3).",
              {});
  const uint32_t version = Word(header);
  // Tested before the counts are used, because in a file of another format they would mean
  // nothing.
  if (version != pars::expectedVersion)
    Refuse(dataError, 38104,
           "[engpars.initializePARSFile] The file \"%(1)\" is not a valid PARS file because its header has %(2) "
           "where %(3) was expected.",
           name.text(), Image(version), Image(pars::expectedVersion));
  aPARSFileData data;
  data.loadedName = name.text();
  data.versionStamp = Word(header + 4);
  // The class section length stands before the class header length here, although the class header
  // comes first in the body of the file.
  const uint32_t layerCount = Word(header + 8), doLength = Word(header + 12), classLength = Word(header + 16),
                 classHeaderLength = Word(header + 20), poolLength = Word(header + 24),
                 doSymbolCount = Word(header + 32), classSymbolCount = Word(header + 36);

  // A layer count beyond the file reads short without a buffer that large.
  const uint64_t layerBytes = 8ull * layerCount;
  // The inner minimum keeps the subtraction from wrapping when the file is shorter than a header.
  // A table entry takes 8 bytes: with 1000 layers claimed and 80 bytes after the header,
  // layersPresent is 10.
  const uint32_t layersPresent = static_cast<uint32_t>(
      std::min<uint64_t>(layerCount, (fileSize - std::min<uint64_t>(fileSize, pars::headerBytes)) / 8));
  const char* const layersShort =
      "[engpars.initializePARSFile] When reading the node layers header from the PARS file, the fread operation "
      "returned %(1) on a read for one element of size %(2); errno is %(3).";
  std::vector<uint32_t> layerTable = reader.words(2 * layersPresent, "node layers header", 38105, layersShort);
  // The entries that fit have already been read, so this shortage follows from the file size alone
  // and errno is given as 0.
  if (layersPresent < layerCount) Refuse(IOError, 38105, layersShort, Image(layersPresent), "8", "0");

  // Summed in 64 bits because a 32-bit count times 4 or 24 can exceed 32 bits. One layer with 10
  // node words and 2 symbols adds 8 + 40 + 48 = 96 bytes. The pool length is already in bytes.
  uint64_t expected = pars::headerBytes + layerBytes + 4ull * doLength + 4ull * classHeaderLength + 4ull * classLength +
                      poolLength + 24ull * doSymbolCount + 24ull * classSymbolCount;
  for (uint32_t k = 0; k < layerCount; ++k) expected += 4ull * layerTable[2 * k] + 24ull * layerTable[2 * k + 1];
  // Asking for equality refuses extra bytes at the end as well as a file cut short.
  if (expected != fileSize)
    Refuse(dataError, 38106,
           "[engpars.initializePARSFile] The file \"%(1)\" is not a valid PARS file because its header indicates "
           "that its expected size should be %(2) while its actual size is %(3).",
           name.text(), Image(expected), Image(fileSize));

  data.layers.resize(layerCount);
  for (uint32_t k = 0; k < layerCount; ++k)
    data.layers[k].nodes = reader.words(
        layerTable[2 * k], "node section layer " + Image(k), 38107,
        "[engpars.initializePARSFile] When reading the node section layer %(1) from the PARS file, the fread "
        "operation returned %(2) on a read for %(3) element(s) of size %(4); errno is %(5).",
        {Image(k)});
  data.doSection = reader.words(doLength, "do section", 38108,
                                "[engpars.initializePARSFile] When reading the do section from the PARS file, the "
                                "fread operation returned %(1) on a read for %(2) element(s) of size %(3); errno "
                                "is %(4).");
  data.classHeader = reader.words(classHeaderLength, "class section header", 38109,
                                  "[engpars.initializePARSFile] When reading the class section header from the PARS "
                                  "file, the fread operation returned %(1) on a read for %(2) element(s) of size "
                                  "%(3); errno is %(4).");
  data.classSection = reader.words(classLength, "class section", 38110,
                                   "[engpars.initializePARSFile] When reading the class section from the PARS file, "
                                   "the fread operation returned %(1) on a read for %(2) element(s) of size %(3); "
                                   "errno is %(4).");
  data.pool.resize(poolLength);
  reader.read(data.pool.data(), 1, poolLength, "string pool", 38111,
              "[engpars.initializePARSFile] When reading the string pool from the PARS file, the fread operation "
              "returned %(1) on a read for %(2) element(s) of size %(3); errno is %(4).",
              {});
  // The symbol tables of the layers stand after the pool and not beside their nodes, hence a
  // second pass over the layers.
  for (uint32_t k = 0; k < layerCount; ++k) {
    const uint32_t count = layerTable[2 * k + 1];
    if (count == 0) {
      reader.noTable("node layer " + Image(k));
      continue;
    }
    data.layers[k].symbols = reader.symbols(
        count, "node layer " + Image(k) + " symbol table", 38112,
        "[engpars.initializePARSFile] When reading the node layer %(1) symbol table from the PARS file, the fread "
        "operation returned %(2) on a read for %(3) element(s) of size %(4); errno is %(5).",
        {Image(k)});
  }
  // The order of the rows matters, since the do symbols precede the class symbols in the file.
  const struct {
    uint32_t count;
    const char* what;
    std::vector<aPARSSymbol>* table;
    uint16_t number;
    const char* text;
  } tables[] = {
      {doSymbolCount, "do", &data.doSymbols, 38113,
       "[engpars.initializePARSFile] When reading the do symbol table from the PARS file, the fread operation "
       "returned %(1) on a read for %(2) element(s) of size %(3); errno is %(4)."},
      {classSymbolCount, "class", &data.classSymbols, 38114,
       "[engpars.initializePARSFile] When reading the class symbol table from the PARS file, the fread operation "
       "returned %(1) on a read for %(2) element(s) of size %(3); errno is %(4)."},
  };
  for (const auto& table : tables) {
    if (table.count == 0)
      reader.noTable(table.what);
    else
      *table.table = reader.symbols(table.count, std::string(table.what) + " symbol table", table.number, table.text);
  }
  // Raises an exception at the first broken rule, so a caller receives the data only when the
  // checks have passed.
  CheckPARSFile(name, data);
  return data;
}

namespace {

// Borrows the stream without closing it, so the owner must keep it open as long as this object
// reads.
class aFileSource : public aPARSByteSource {
 public:
  explicit aFileSource(std::FILE* file) : fileField(file) {}
  std::size_t read(void* into, std::size_t size, std::size_t count) override {
    return std::fread(into, size, count, fileField);
  }

 private:
  std::FILE* fileField;
};

class aMemorySource : public aPARSByteSource {
 public:
  explicit aMemorySource(std::string_view bytes) : bytesField(bytes) {}
  std::size_t read(void* into, std::size_t size, std::size_t count) override {
    // Counts whole elements, as fread does: with 10 bytes left, a request for 5 elements of 4
    // bytes copies 8 bytes and returns 2. The size is a divisor and must not be 0.
    const std::size_t whole = std::min(count, (bytesField.size() - atField) / size);
    if (whole > 0) std::memcpy(into, bytesField.data() + atField, whole * size);
    atField += whole * size;
    return whole;
  }

 private:
  // Only a view, so the caller's bytes must stay alive until decoding is done.
  std::string_view bytesField;
  std::size_t atField = 0;
};

struct aFileCloser {
  void operator()(std::FILE* file) const { std::fclose(file); }
};

}  // namespace

aPARSFileData DecodePARSBytes(const aString& name, std::string_view bytes, bool trace) {
  aMemorySource source(bytes);
  return DecodePARSFile(name, source, bytes.size(), trace);
}

aPARSFileData ReadPARSFile(const aString& name, bool trace) {
  errno = 0;
  // Opened once, never waiting on a pipe (15106); the size is the opened
  // file's. The name is looked at again only to tell why an open failed.
  uint32_t size = 0;
  std::unique_ptr<std::FILE, aFileCloser> file(OpenDataFile(name, &size));
  if (file == nullptr) {
    // Saved because the stat call below can overwrite errno.
    const int openError = errno;
    struct stat status {};
    // A failing stat, as for a path that does not exist, is reported with its own errno. If stat
    // succeeds, the file is there and the saved error of the open is reported.
    if (::stat(name.text(), &status) != 0)
      Refuse(pathInformationError, 38101,
             "[engpars.initializePARSFile] The stat call for PARS file \"%(1)\" failed with an errno value of %(2).",
             name.text(), Image(static_cast<uint64_t>(errno)));
    Refuse(pathOpenError, 38102,
           "[engpars.initializePARSFile] The fopen call to open PARS file \"%(1)\" for binary input failed with an "
           "errno value of %(2).",
           name.text(), Image(static_cast<uint64_t>(openError)));
  }
  // The stream stays owned by file, which closes it on return and also when decoding throws.
  aFileSource source(file.get());
  return DecodePARSFile(name, source, size, trace);
}

// Searches from the front, so the first of several symbols with one offset wins. The pointer
// refers into symbols and is valid only while that vector is unchanged; null means no symbol has
// this offset.
const aPARSSymbol* aPARSLayer::symbolAt(uint32_t offset) const {
  for (const aPARSSymbol& symbol : symbols)
    if (symbol.value == offset) return &symbol;
  return nullptr;
}
