/*
 * Keeps whole files in memory for reading and lets several objects share one copy through a
 * process-wide map. A shared open computes a key from the name; a known key hands the object the
 * stored pointers, while a new one makes the object open the file and the map keep a clone. The
 * clone, its source and later users all point at the same bytes. Destroying a user lowers a count
 * but frees no data; the map closes its clones when it is destroyed.
 */
#include "cppbase/mapped_file.h"

#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <ostream>
#include <typeinfo>

#include "cppbase/data_file.h"
#include "cppbase/images.h"
#include "cppbase/paths.h"

aMemoryMappedFileBase::~aMemoryMappedFileBase() {
  // The name must still be set here, as release finds the entry by it; clearFields comes after.
  if (!fileNameField.empty()) theMemoryMappedFileMap.release(fileNameField);
  clearFields();
}

void aMemoryMappedFileBase::clearFields() {
  sizeField = 0;
  dataField = nullptr;
  fileNameField.clear();
}

bool aMemoryMappedFileBase::open(const std::string &Name) {
  std::unique_ptr<std::uint8_t[]> bytes;
  std::size_t length = 0;
  try {
    // A pipe, a folder or a device is refused before any read.
    const std::string image = ReadDataFile(aString(Name));
    length = image.size();
    // An empty file still gets one byte, so dataField is not null after a successful open.
    bytes.reset(new std::uint8_t[length == 0 ? 1 : length]);
    std::memcpy(bytes.get(), image.data(), length);
  } catch (...) {
    return false;
  }
  // The old contents go only once the new ones are fully read, so a failed open leaves the object
  // as it was.
  close();
  sizeField = static_cast<std::uint32_t>(length);
  dataField = bytes.release();
  fileNameField = Name;
  return true;
}

// Frees the bytes without asking the map. Objects joined by assign or clone hold the same pointer,
// so just one of them may close it.
void aMemoryMappedFileBase::close() {
  delete[] static_cast<const std::uint8_t *>(dataField);
  clearFields();
}

// Copies the pointer, not the bytes; both objects then depend on the same block.
void aMemoryMappedFileBase::assign(const aMemoryMappedFileBase &Other) {
  sizeField = Other.sizeField;
  dataField = Other.dataField;
  fileNameField = Other.fileNameField;
}

aMemoryMappedFileBase *aMemoryMappedFileBase::clone() const {
  aMemoryMappedFileBase *copy = new aMemoryMappedFileBase;
  copy->aMemoryMappedFileBase::assign(*this);
  return copy;
}

void aMemoryMappedFileBase::print(std::ostream &Stream) const {
  Stream << "File Name : " << fileNameField << " File Size : " << sizeField << " File Data : "
         << AddressImage(dataField) << '\n';
}

bool aMemoryMappedFileBase::openShared(const std::string &Name) {
  // An object that already uses a mapped file is refused, since taking a second name would lose
  // the one its destructor has to release.
  if (!fileNameField.empty() && theMemoryMappedFileMap.contains(fileNameField)) return false;
  return theMemoryMappedFileMap.add(Name, *this);
}

aW32MemoryMappedFile::~aW32MemoryMappedFile() {
  fileHandleField = noFileHandle;
  viewLengthField = 0;
}

bool aW32MemoryMappedFile::open(const std::string &Name) {
  aFileHandle file = OpenFileForSharedReading(Name.c_str());
  if (file == noFileHandle) return false;
  std::uint64_t length = 0;
  const void *view = nullptr;
  // sizeField has 32 bits, so a file of 4 GiB or more is refused before it is mapped.
  if (FileHandleSize(file, length) && length <= 0xFFFFFFFFu)
    view = MapReadOnlyView(file, static_cast<std::size_t>(length));
  if (view == nullptr) {
    CloseFileHandle(file);
    return false;
  }
  // No output file of a module may be this one.
  NoteFileTheEngineReads(file);
  // The view is a copy: the descriptor is not needed after it.
  CloseFileHandle(file);
  // As in the base form, the old view is given up only after the new one exists. This also sets
  // fileHandleField to noFileHandle, where it stays, because the new file has been closed already.
  close();
  viewLengthField = static_cast<std::size_t>(length);
  sizeField = static_cast<std::uint32_t>(length);
  dataField = view;
  fileNameField = Name;
  return true;
}

void aW32MemoryMappedFile::close() {
  // The unmapping needs both the pointer and its length, so the fields are cleared afterwards.
  UnmapView(dataField, viewLengthField);
  CloseFileHandle(fileHandleField);
  fileHandleField = noFileHandle;
  viewLengthField = 0;
  clearFields();
}

void aW32MemoryMappedFile::assign(const aMemoryMappedFileBase &Other) {
  // Throws std::bad_cast if Other is of another form; the map compares the types before it calls
  // this.
  const aW32MemoryMappedFile &other = dynamic_cast<const aW32MemoryMappedFile &>(Other);
  aMemoryMappedFileBase::assign(other);
  fileHandleField = other.fileHandleField;
  viewLengthField = other.viewLengthField;
}

aMemoryMappedFileBase *aW32MemoryMappedFile::clone() const {
  aW32MemoryMappedFile *copy = new aW32MemoryMappedFile;
  copy->assign(*this);
  return copy;
}

void aW32MemoryMappedFile::print(std::ostream &Stream) const {
  Stream << "Instance of a class aW32MemoryMappedFile\n";
  aMemoryMappedFileBase::print(Stream);
  Stream << "File Handle : " << HexadecimalImage(static_cast<std::uint32_t>(fileHandleField), 8, true)
         << " Map  Handle : " << AddressImage(dataField) << '\n';
}

// Whether theMemoryMappedFileMap is alive: release does nothing before and
// after, for users destroyed at process exit.
static std::atomic<bool> mapExists{false};

aMemoryMappedFileMap theMemoryMappedFileMap;

aMemoryMappedFileMap::aMemoryMappedFileMap() {
  if (mapExists) {
    std::fputs("[aMemoryMappedFileMap] A second map of memory-mapped files was constructed.\n", stderr);
    std::abort();
  }
  mapExists = true;
}

aMemoryMappedFileMap::~aMemoryMappedFileMap() {
  if (this != &theMemoryMappedFileMap) {
    std::fputs("[aMemoryMappedFileMap] A map other than the process's own was destroyed.\n", stderr);
    std::abort();
  }
  // Cleared first: deleting the clones below releases their names.
  mapExists = false;
  // From here on release returns before it touches this mutex, which is not recursive and stays
  // held through the loop.
  std::lock_guard<std::mutex> hold(lockField);
  for (auto &[name, information] : filesField) {
    // Frees the bytes that the users' copied pointers refer to, so an object that outlives the map
    // must not read its data any more.
    information.file->close();
    delete information.file;
  }
  filesField.clear();
}

// The key is the full path with the file's identity added, so different spellings that resolve to
// the same full path and identity meet in one entry. An empty key means the name could not be
// resolved.
std::string aMemoryMappedFileMap::keyOf(const std::string &Name) {
  aString full;
  if (Name.empty() || !FullPathName(full, aString(Name))) return std::string();
  return WithDataFileIdentity(full, full).text();
}

std::string aMemoryMappedFileMap::pathOf(const std::string &Key) { return KeyBeforeLastDataFileIdentity(Key); }

bool aMemoryMappedFileMap::contains(const std::string &Name) {
  std::string key = keyOf(Name);
  std::lock_guard<std::mutex> hold(lockField);
  return !key.empty() && filesField.count(key) != 0;
}

bool aMemoryMappedFileMap::add(const std::string &Name, aMemoryMappedFileBase &File) {
  try {
    std::string key = keyOf(Name);
    if (key.empty()) return false;
    // Held during the open as well, so two threads asking for the same new file can't both load
    // it. The open called below must therefore not call back into the map.
    std::lock_guard<std::mutex> hold(lockField);
    auto found = filesField.find(key);
    if (found != filesField.end()) {
      // A view goes only to an object of the form that made it: the other
      // form would free it the wrong way on close.
      const aMemoryMappedFileBase &stored = *found->second.file;
      if (typeid(File) != typeid(stored)) return false;
      File.assign(stored);
      ++found->second.useCount;
      return true;
    }
    if (!File.open(pathOf(key))) return false;
    std::unique_ptr<aMemoryMappedFileBase> owner(File.clone());
    // The first user is not counted: useCount holds the further ones, so three users of a file
    // give 2.
    filesField.emplace(key, aMemoryFileInformation{owner.get(), 0});
    owner.release();
    return true;
  } catch (...) {
    return false;
  }
}

bool aMemoryMappedFileMap::release(const std::string &Name) {
  if (!mapExists) return true;
  std::string key = keyOf(Name);
  std::lock_guard<std::mutex> hold(lockField);
  auto found = filesField.find(key);
  if (found == filesField.end()) return false;
  // The test stops the unsigned count from wrapping when the uncounted first user leaves. The
  // entry stays at zero, so a later openShared with the same key reuses the data.
  if (found->second.useCount > 0) --found->second.useCount;
  return true;
}

// Zero can mean an unknown name or a file with no further users; contains tells the two apart.
std::uint32_t aMemoryMappedFileMap::useCount(const std::string &Name) {
  std::string key = keyOf(Name);
  std::lock_guard<std::mutex> hold(lockField);
  auto found = filesField.find(key);
  return found == filesField.end() ? 0 : found->second.useCount;
}
