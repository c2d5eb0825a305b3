// Loading the American dictionaries: the readers of the index table and
// the rhyming dictionary, and engartic's three loaders over the process's
// shared resources.

#include "engfe/pronounce/american_dictionaries.h"

#include <bit>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <iostream>
#include <string>

#include "cppbase/data_file.h"
#include "cppbase/exception.h"
#include "cppbase/images.h"
#include "cppbase/shared_resource.h"
#include "engfe/module/english_front_end.h"
#include "engfe/module/read_map.h"
#include "engfe/module/shared_table_types.h"
#include "engfe/pronounce/engartic.h"
#include "module/engfe_resource_name.h"

namespace {

// This bit of debugFlags turns on the traces of the three loaders below.
constexpr uint32_t loadingTrace = 0x400;

// unique_ptr calls its deleter for a non-null pointer only, so fclose is not given the null of a
// failed open.
struct aFileCloser {
  void operator()(std::FILE* file) const { std::fclose(file); }
};
using aFile = std::unique_ptr<std::FILE, aFileCloser>;

aFile OpenForReading(const char* name, uint16_t number, const char* operation) {
  // Cleared so that the number reported on failure comes from this open and not from an earlier
  // call.
  errno = 0;
  // A pipe, a folder or a device is refused (15106) without waiting on it.
  aFile file(OpenDataFile(aString(name)));
  if (!file) {
    // Saved first, because building the message may change errno.
    const int error = errno;
    anException(pathOpenError,
                aMessage(number, fatalErrorSeverity,
                         (std::string("[engartic.") + operation +
                          "] A request to open file \"%(1)\" for binary read failed:  errno is %(2) (\"%(3)\").")
                             .c_str(),
                         TTS_HERE, name, SignedImage(error), std::strerror(error)))
        .raise();
  }
  return file;
}

// Decides whether a mapped file can be used as it stands or must go through ReadElements.
bool LittleEndian() { return std::endian::native == std::endian::little; }

// Reads count little-endian words of `size` bytes into out, as many as the
// file holds; fewer is a failure.
template <typename Word>
void ReadElements(std::FILE* file, Word* out, int count, uint16_t number, const char* operation) {
  errno = 0;
  const std::size_t read = std::fread(out, sizeof(Word), static_cast<std::size_t>(count), file);
  // A file that is too short fails here as well. Reaching the end of a file is not in itself an
  // error, so the message may then show errno 0 beside the smaller elementsRead.
  if (read != static_cast<std::size_t>(count)) {
    const int error = errno;
    anException(IOError,
                aMessage(number, fatalErrorSeverity,
                         (std::string("[engartic.") + operation +
                          "] The fread for %(1) element(s) of size %(2) failed with errno %(3) (\"%(4)\"); "
                          "elementsRead is %(5).")
                             .c_str(),
                         TTS_HERE, SignedImage(count), UnsignedImage(sizeof(Word)), SignedImage(error),
                         std::strerror(error), UnsignedImage(static_cast<uint32_t>(read))))
        .raise();
  }
  // The files are little-endian whatever the machine.
  for (int i = 0; i < count; ++i) {
    // The bytes are read in place from the element about to be overwritten, so the value is
    // complete before it is stored. Bytes 34 12 (hex) give 0x1234 on any machine; on a
    // little-endian one the loop changes nothing.
    const auto* bytes = reinterpret_cast<const unsigned char*>(out + i);
    Word value = 0;
    for (std::size_t b = 0; b < sizeof(Word); ++b) value |= static_cast<Word>(static_cast<Word>(bytes[b]) << (8 * b));
    out[i] = value;
  }
}

// The record keeps a bare pointer and size, so the mapping is undone by hand, before delete takes
// those values away.
void FreeMainDictionary(void* object, const aString*, const aString*) {
  auto* record = static_cast<aMainDictionaryRecord*>(object);
  read_map::UnmapFile(record->dict, record->dictSize);
  delete record;
}
// The object arrives as a void pointer, so the cast must name the very type that the matching
// build released.
void FreeDictionaryTable(void* object, const aString*, const aString*) {
  delete static_cast<aDictionaryTableRecord*>(object);
}
void FreeRhymingDictionary(void* object, const aString*, const aString*) {
  delete static_cast<aRhymingDictionaryRecord*>(object);
}

// The loader's steps around the build: entry and catch-block traces.
template <typename Build>
void* Load(aReadOnlySharedResource& handle, bool trace, const char* operation, const aString& name, Build&& build,
           aSharedObjectReleaseFunction release, bool& read) {
  if (trace) std::cerr << "[engartic." << operation << "] Entered for file \"" << name.text() << "\"." << std::endl;
  try {
    // Build runs only if the shared resource has to be made. read then turns true, which lets the
    // caller's trace tell a fresh load from a shared one.
    return handle.acquireOrBuild(
        [&] {
          read = true;
          return build();
        },
        release);
  } catch (...) {
    // Adds the trace and passes the same exception on; the loader's later steps do not run.
    if (trace) std::cerr << "[engartic." << operation << "] In the catch block!" << std::endl;
    throw;
  }
}

void TraceSource(const char* operation, bool read) {
  std::cerr << "[engartic." << operation << "] The data "
            << (read ? "was obtained by reading the file." : "was obtained from the shared resource.") << std::endl;
}

}  // namespace

// Tries the mapped file first and falls back to a private copy. words points into the mapping or
// the copy, both held by the record, so it is valid no longer than the record is.
std::unique_ptr<aDictionaryTableRecord> ReadDictionaryTable(const char* name) {
  auto record = std::make_unique<aDictionaryTableRecord>();
  // In place, the table costs no fresh memory: only the file's cached pages.
  if (LittleEndian() && record->mapping.open(name) &&
      record->mapping.size() >= sizeof(uint16_t) * AmericanDictionaryFiles::indexWords) {
    record->words = reinterpret_cast<const uint16_t*>(record->mapping.data());
    return record;
  }
  const aFile file = OpenForReading(name, 37128, "initializeDictionaryTable");
  // Read into whole or refused: zeroing first would only cost time.
  record->copy = std::make_unique_for_overwrite<uint16_t[]>(AmericanDictionaryFiles::indexWords);
  // On a big-endian machine this is the route taken, as ReadElements puts the bytes in order.
  ReadElements(file.get(), record->copy.get(), AmericanDictionaryFiles::indexWords, 37129, "initializeDictionaryTable");
  record->words = record->copy.get();
  return record;
}

// The file holds three parts of 32-bit words, one after another. The first two are used in place
// when they are safely closed by zeros, or else copied with zeros added; the third is copied into
// the record either way.
std::unique_ptr<aRhymingDictionaryRecord> ReadRhymingDictionary(const char* name) {
  using namespace AmericanDictionaryFiles;
  auto record = std::make_unique<aRhymingDictionaryRecord>();
  if (LittleEndian() && record->mapping.open(name) &&
      record->mapping.size() >= sizeof(uint32_t) * (rhymingFirst + rhymingSecond + rhymingThird)) {
    const auto* first = reinterpret_cast<const uint32_t*>(record->mapping.data());
    const uint32_t* second = first + rhymingFirst;
    const uint32_t* third = second + rhymingSecond;
    // A walk started on a part's last word reads the word after it too.
    auto closed = [](const uint32_t* part, int count, uint32_t after) {
      // Walks need two zero words at a part's end, and the word after it must be zero too, since
      // it belongs to the next part.
      return part[count - 2] == 0 && part[count - 1] == 0 && after == 0;
    };
    // If either part is not closed this way, the mapped data is not used and the copies below
    // supply the zeros.
    if (closed(first, rhymingFirst, second[0]) && closed(second, rhymingSecond, third[0])) {
      std::memcpy(record->third, third, sizeof(uint32_t) * rhymingThird);
      record->dictRym = first;
      record->dictRym2 = second;
      return record;
    }
  }
  const aFile file = OpenForReading(name, 37131, "initializeRhymingDictionary");
  // Two zero words close every part, so each walk ends inside it.
  auto part = [&](int count, uint16_t number) {
    // Room for two more words than the file gives: count words are read and the last two are set
    // to zero.
    auto words = std::make_unique_for_overwrite<uint32_t[]>(static_cast<std::size_t>(count) + 2);
    ReadElements(file.get(), words.get(), count, number, "initializeRhymingDictionary");
    words[count] = words[count + 1] = 0;
    return words;
  };
  // The reads share one file position, so the parts must be read in file order.
  record->firstCopy = part(rhymingFirst, 37132);
  record->secondCopy = part(rhymingSecond, 37133);
  ReadElements(file.get(), record->third, rhymingThird, 37134, "initializeRhymingDictionary");
  record->dictRym = record->firstCopy.get();
  record->dictRym2 = record->secondCopy.get();
  return record;
}

void engartic::initializeMainDictionary(const aString& name) {
  const bool trace = (frontEndField.debugFlags & loadingTrace) != 0;
  // The handle is kept in a member because the dictionary pointers set below lead into the object
  // it manages; replacing it calls for setting those pointers again.
  dictHandleField = std::make_unique<aReadOnlySharedResource>(EnglishFrontEndResource::DictCIFile(), SharedResourceName(name));
  bool read = false;
  const auto* record = static_cast<const aMainDictionaryRecord*>(Load(
      *dictHandleField, trace, "initializeMainDictionary", name,
      [&] {
        // The unique_ptr frees the record if MapFile throws; release hands it over once it is
        // filled.
        auto made = std::make_unique<aMainDictionaryRecord>();
        read_map::MapFile(name, made->dict, made->dictSize);
        // One past the last byte, so the dictionary's bytes are those from dict up to but not
        // including dictEnd.
        made->dictEnd = made->dict + made->dictSize;
        return made.release();
      },
      FreeMainDictionary, read));
  dictionariesField.dictName = name.text();
  dictionariesField.dict = record->dict;
  dictionariesField.dictEnd = record->dictEnd;
  dictionariesField.dictSize = record->dictSize;
  if (trace) {
    TraceSource("initializeMainDictionary", read);
    std::cerr << "   dict is at address " << static_cast<const void*>(record->dict) << ";\n   it is "
              << record->dictSize << " bytes long." << std::endl;
  }
}

void engartic::initializeRhymingDictionary(const aString& name) {
  const bool trace = (frontEndField.debugFlags & loadingTrace) != 0;
  rymHandleField =
      std::make_unique<aReadOnlySharedResource>(EnglishFrontEndResource::DictCIRymFile(), SharedResourceName(name));
  bool read = false;
  const auto* record = static_cast<const aRhymingDictionaryRecord*>(Load(
      *rymHandleField, trace, "initializeRhymingDictionary", name,
      [&] { return ReadRhymingDictionary(name.text()).release(); }, FreeRhymingDictionary, read));
  dictionariesField.dictRym = record->dictRym;
  dictionariesField.dictRym2 = record->dictRym2;
  // The field numbers do not follow the file: dictRym is the first part, dictRym2 the second and
  // dictRym1 the third.
  dictionariesField.dictRym1 = record->third;
  if (trace) {
    TraceSource("initializeRhymingDictionary", read);
    std::cerr << "   dictRym is at address " << static_cast<const void*>(record->dictRym) << ";\n   it consists of "
              << AmericanDictionaryFiles::rhymingFirst << " elements, each 4 bytes long;" << std::endl;
  }
}

void engartic::initializeDictionaryTable(const aString& name) {
  const bool trace = (frontEndField.debugFlags & loadingTrace) != 0;
  tabHandleField =
      std::make_unique<aReadOnlySharedResource>(EnglishFrontEndResource::DictCITabFile(), SharedResourceName(name));
  bool read = false;
  // Only the words pointer is kept, so the index reads the same way whether the table was mapped
  // or copied. The record behind it stays with tabHandleField.
  dictionariesField.tindex = static_cast<const aDictionaryTableRecord*>(
                                 Load(*tabHandleField, trace, "initializeDictionaryTable", name,
                                      [&] { return ReadDictionaryTable(name.text()).release(); }, FreeDictionaryTable,
                                      read))
                                 ->words;
  // The trace comes after the load because read and tindex have their final values only then.
  if (trace) {
    TraceSource("initializeDictionaryTable", read);
    std::cerr << "   tindex is at address " << static_cast<const void*>(dictionariesField.tindex)
              << ";\n   it consists of " << AmericanDictionaryFiles::indexWords << " elements, each 2 bytes long;"
              << std::endl;
  }
}
