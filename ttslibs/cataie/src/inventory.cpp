/*
 * Loads a voice inventory and its optional code book, settles the byte order of each, and shares
 * the result between users by file name. The inventory table is used in place from an opened file
 * or a memory image, whereas the code book is read into vectors in host order. Both loads report
 * through status bits; a final check combines them and yields null unless the pair can be used.
 * Binding swaps in a new inventory once it has loaded, which is also how a change of voice gender
 * works.
 */
#include "cataie/inventory.h"

#include "cppbase/data_file_stream.h"
#include "cppbase/paths.h"

namespace {
constexpr char codeBookVersion[] = "04.94CS";
constexpr uint32_t versionOffset = 8;
}  // namespace

// The key is the full inventory path, plus a dot and the full code book path when there is one. An
// empty result means no inventory name or an unresolved path, and bind treats it as failure.
aString anInventoryFileNames::resourceKey() const {
  aString key;
  if (inventoryField.isEmpty() || !FullPathName(key, inventoryField)) return aString();
  if (!codeBookField.isEmpty()) {
    aString codeBook;
    if (!FullPathName(codeBook, codeBookField)) return aString();
    key += ".";
    key += codeBook;
  }
  return key;
}

aString anInventoryFileNames::sharedName(const aString& Key) const {
  return WithDataFileIdentity(WithDataFileIdentity(Key, inventoryField), codeBookField);
}

anAIEInventoryTable::anAIEInventoryTable(const aString& FileName) {
  if (fileField.open(FileName.text())) {
    dataField = fileField.data();
    sizeField = fileField.size();
  } else {
    // The shared open never waits on a pipe; one is refused by name.
    RefuseIrregularDataFile(FileName);
  }
  load(FileName);
}

anAIEInventoryTable::~anAIEInventoryTable() { fileField.close(); }

anAIEInventoryTable::anAIEInventoryTable(const uint8_t* Image, uint32_t Size) : dataField(Image), sizeField(Size) {
  load(aString());
}

void anAIEInventoryTable::load(const aString& FileName) {
  reset(emptyTableStatus, false);
  if (dataField != nullptr && sizeField >= sizeof(uint32_t)) {
    uint32_t first;
    std::memcpy(&first, dataField, sizeof first);
    if (checkHeader(first)) {
      setStatus(aTableStatusSet(loadedTableStatus));
      setFileName(FileName);
      return;
    }
  }
  addStatus(notLoadableTableStatus);
}

// Finds the byte order from the first word, which holds either the cookie or a value that fits 16
// bits. A rate of 11025 reads as 0x00002B11 in the right order and 0x112B0000 in the wrong one;
// the second passes once reversed, and the order flag is flipped.
bool anAIEInventoryTable::checkHeader(uint32_t& FirstWord) {
  const bool native = nativeByteOrder();
  setNativeByteOrder(native);
  aByteOrderedLong word(native, FirstWord);
  const uint32_t w = word.toHostOrder();
  uint32_t reversed = w;
  swapBytes32(reversed);
  if (w == cookie) return true;
  if (reversed == cookie) {
    setNativeByteOrder(!native);
    return true;
  }
  if (w <= 0xFFFF) return true;
  if (reversed <= 0xFFFF) {
    setNativeByteOrder(!native);
    return true;
  }
  return false;
}

uint16_t anAIEInventoryTable::headerSamplingRate() const {
  if (size() < sizeof(uint32_t)) return 0;
  uint32_t raw;
  std::memcpy(&raw, data(), sizeof raw);
  aByteOrderedLong word(nativeByteOrder(), raw);
  return static_cast<uint16_t>(word.toHostOrder());
}

bool anAIEInventoryTable::hasCodeBookVersion() const {
  // The comparison includes the terminating zero, so 8 bytes at offset 8 are needed and a table
  // under 16 bytes cannot match.
  if (size() < versionOffset + sizeof codeBookVersion) return false;
  return std::memcmp(data() + versionOffset, codeBookVersion, sizeof codeBookVersion) == 0;
}

aCodeTable::aCodeTable(const aString& FileName) {
  reset(emptyTableStatus, false);
  // No name means no code book, which counts as loaded with zero stages; finish still refuses that
  // for an inventory that needs one.
  if (FileName.isEmpty()) {
    addStatus(loadedTableStatus);
    return;
  }
  // A pipe, a folder or a device is refused (15106) without waiting on it.
  aDataFileStream stream(FileName);
  if (!stream) return;
  stream.seekg(0, std::ios::end);
  const std::streamoff size = stream.tellg();
  stream.seekg(0, std::ios::beg);
  if (size < 0 || !stream) return;
  read(stream, static_cast<uint64_t>(size));
  if (hasStatus(loadedTableStatus)) setFileName(FileName);
}

void aCodeTable::reset(aTableStatusKind Member, bool KeepName) {
  tablesField.clear();
  tablesField.shrink_to_fit();
  coefficientsField = codeWordsField = stageCountField = 0;
  aTableStatus::reset(Member, KeepName);
}

void aCodeTable::read(std::istream& Stream, uint64_t FileSize) {
  auto readLong = [&Stream](bool native, uint32_t& value) {
    aByteOrderedLong word(native);
    if (!Stream.read(reinterpret_cast<char*>(&word.raw()), sizeof(uint32_t))) return false;
    value = word.toHostOrder();
    return true;
  };
  uint32_t g = 0, b = 0, c = 0;
  if (!readLong(nativeByteOrder(), g) || !checkHeader(g)) return;
  // The header check may have flipped the order, so it is taken afresh here and used for the other
  // words and the table values.
  const bool native = nativeByteOrder();
  if (!readLong(native, b) || !readLong(native, c)) {
    reset(notLoadableTableStatus, false);
    return;
  }
  // The 64-bit product cannot overflow from three 16-bit counts. 14 coefficients, 256 code words
  // and 4 stages make 14336 values, so the file needs 12 + 28672 = 28684 bytes; testing this first
  // keeps a bad header from causing a huge allocation.
  const uint64_t values = uint64_t(uint16_t(g)) * uint16_t(b) * uint16_t(c);
  // Two stage codes share a code word: an odd count cannot be stored.
  if ((uint16_t(c) & 1) != 0 || 12 + 2 * values > FileSize) {
    reset(notLoadableTableStatus, false);
    return;
  }
  reset(loadedTableStatus, false);
  // reset clears the counts and sets native order, so the counts are stored after it and the
  // file's order is put back before the values are read.
  coefficientsField = static_cast<uint16_t>(g);
  codeWordsField = static_cast<uint16_t>(b);
  stageCountField = static_cast<uint16_t>(c);
  try {
    tablesField.resize(stageCountField);
    for (auto& table : tablesField) table.resize(size_t(coefficientsField) * codeWordsField);
  } catch (const std::bad_alloc&) {
    reset(allocationFailedTableStatus, false);
    return;
  }
  setNativeByteOrder(native);
  for (auto& table : tablesField) {
    if (!Stream.read(reinterpret_cast<char*>(table.data()), std::streamsize(table.size() * sizeof(int16_t)))) break;
    if (!native)
      for (int16_t& v : table) v = static_cast<int16_t>(SwapBytes16(static_cast<uint16_t>(v)));
  }
  if (!Stream) {
    reset(notLoadableTableStatus, false);
    return;
  }
  setStatus(aTableStatusSet(loadedTableStatus));
  // Swapped values are in host order by now, so the table is native whatever the file used.
  setNativeByteOrder(true);
}

aCatAIEInventory::aCatAIEInventory(const aString& InventoryName, const aString& CodeBookName)
    : table(InventoryName), codes(CodeBookName) {}

aCatAIEInventory::aCatAIEInventory(const uint8_t* Image, uint32_t Size, std::istream* CodeBook,
                                   uint64_t CodeBookSize)
    : table(Image, Size), codes(aString()) {
  if (CodeBook != nullptr) {
    codes.reset(emptyTableStatus, false);
    codes.read(*CodeBook, CodeBookSize);
  }
}

std::unique_ptr<aCatAIEInventory> aCatAIEInventory::create(const anInventoryFileNames& Names) {
  return finish(std::make_unique<aCatAIEInventory>(Names.inventory(), Names.codeBook()), Names.inventory());
}

std::unique_ptr<aCatAIEInventory> aCatAIEInventory::createFromImage(const uint8_t* Image, uint32_t Size,
                                                                    std::istream* CodeBook, uint64_t CodeBookSize) {
  return finish(std::make_unique<aCatAIEInventory>(Image, Size, CodeBook, CodeBookSize), aString());
}

// Returns null unless the inventory table loaded, its rate reaches the lowest allowed one, and a
// code book with stages is there if the header asks for it. A code book that failed to load is
// noted in the status but does not stop an inventory that needs none.
std::unique_ptr<aCatAIEInventory> aCatAIEInventory::finish(std::unique_ptr<aCatAIEInventory> inventory,
                                                           const aString& Name) {
  aCatAIEInventory& it = *inventory;
  if (!it.codes.hasStatus(loadedTableStatus)) it.statusField |= codeBookNotLoadedStatus;
  if (it.table.hasStatus(loadedTableStatus)) {
    const bool codeBook = it.table.hasCodeBookVersion();
    const uint16_t rate = it.table.headerSamplingRate();
    // A code book without stages would decode every coefficient to 0.
    const bool codeBookMissing = (it.statusField & codeBookNotLoadedStatus) != 0 || it.codes.stageCount() == 0;
    if ((!codeBook || !codeBookMissing) && rate >= lowestSamplingRate) {
      it.codeBookFlagField = codeBook;
      it.samplingRateField = rate;
      it.statusField |= readyStatus;
    }
  }
  if (!it.isReady()) return nullptr;
  it.table.setGenderCode(GenderOfInventoryName(Name));
  return inventory;
}

namespace {
constexpr uint32_t genderIndex = 9;
}

aVoiceGender GenderOfInventoryName(const aString& Path) {
  if (Path.isEmpty()) return maleVoice;
  aString directory, file;
  DeconstructPathName(Path, directory, file);
  // The gender letter is the tenth character of the file name, as in inv012345m.inv; a lower-case
  // f means female, and a shorter name or another letter gives male.
  if (file.length() <= genderIndex) return maleVoice;
  return file[genderIndex] == 'f' ? femaleVoice : maleVoice;
}

// Result is written on success alone. A file name of nine characters or fewer has no letter to
// replace and fails.
bool InventoryNameForGender(const aString& Path, aVoiceGender Gender, aString& Result) {
  if ((Gender != femaleVoice && Gender != maleVoice) || Path.isEmpty()) return false;
  aString directory, file;
  DeconstructPathName(Path, directory, file);
  if (file.length() <= genderIndex) return false;
  file.replace(genderIndex, Gender == femaleVoice ? 'f' : 'm');
  if (directory.isEmpty())
    Result = file;
  else
    ConstructPathName(directory, file, Result);
  return true;
}

bool isReadableFile(const aString& Path) {
  if (Path.isEmpty()) return true;
  // A pipe, a folder or a device is refused (15106) without waiting on it.
  return static_cast<bool>(aDataFileStream(Path));
}

const aString& aCatAIEInventoryResource::resourceType() {
  static const aString type("CatAIE.GetAIEInventoryResource");
  return type;
}

bool aCatAIEInventoryResource::bind(const anInventoryFileNames& Names) {
  const aString key = Names.resourceKey();
  if (key.isEmpty()) return false;
  // A fresh handle: the previous binding stays until the new one works.
  auto handle = std::make_unique<aReadOnlySharedResource>();
  aResourceHolder* holder = nullptr;
  aCatAIEInventory* inventory = BindSharedObject<aCatAIEInventory>(
      *handle, resourceType(), Names.sharedName(key), [&Names] { return aCatAIEInventory::create(Names); }, holder);
  if (inventory == nullptr) return false;
  // Nothing is changed before this point, so a failed bind leaves the old inventory usable.
  // Replacing the handle gives up the old one, and the pointer must follow it.
  handleField = std::move(handle);
  inventoryField = inventory;
  keyField = key;
  namesField = Names;
  return true;
}

bool aCatAIEInventoryResource::changeGender(aVoiceGender Gender) {
  if (inventoryField == nullptr) return false;
  if (inventoryField->gender() == Gender) return true;
  aString inventoryName, codeBookName;
  if (!InventoryNameForGender(namesField.inventory(), Gender, inventoryName) || !isReadableFile(inventoryName))
    return false;
  if (inventoryField->isCodeBookInventory() &&
      (!InventoryNameForGender(namesField.codeBook(), Gender, codeBookName) || !isReadableFile(codeBookName)))
    return false;
  // codeBookName is still empty for an inventory without a code book, so the new binding has none
  // either.
  return bind(anInventoryFileNames(inventoryName, codeBookName));
}
