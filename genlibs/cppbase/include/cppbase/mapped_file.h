#pragma once
// Read-only file images in memory. aMemoryMappedFileBase reads the whole
// file into memory; aW32MemoryMappedFile holds a read-only copy
// (MapReadOnlyView). A user that opens its own image (open) closes it. Users open files
// through openShared: every user of one file then shares the one image that
// theMemoryMappedFileMap holds, keyed by the file's full path, so that two
// files of one name in different folders never meet, and by its identity
// (device, inode, size, change time), so that a file replaced on disk is
// read anew. Shared images live until the process ends; users never close
// them.

#include <cstdint>
#include <iosfwd>
#include <map>
#include <mutex>
#include <string>

#include "oslayer/file_mapping.h"

class aMemoryMappedFileBase {
public:
  aMemoryMappedFileBase() = default;
  // Tells the map that one user of the file is gone; frees nothing, since
  // the image may be shared.
  virtual ~aMemoryMappedFileBase();
  aMemoryMappedFileBase(const aMemoryMappedFileBase &) = delete;
  aMemoryMappedFileBase &operator=(const aMemoryMappedFileBase &) = delete;

  // Reads the whole file into memory; false when it cannot be opened or
  // read, or is larger than 32 bits can count.
  virtual bool open(const std::string &Name);
  // Frees the image and clears name, size and data.
  virtual void close();
  // Takes Other's image (name, size, data) without copying it.
  virtual void assign(const aMemoryMappedFileBase &Other);
  // A new object holding the same image.
  virtual aMemoryMappedFileBase *clone() const;
  // "File Name : <name> File Size : <size> File Data : <address>" and a line end.
  virtual void print(std::ostream &Stream) const;

  // The way users open a file: false when this object already holds a
  // shared file; otherwise theMemoryMappedFileMap.add(Name, *this). The
  // object's name becomes the file's full path.
  bool openShared(const std::string &Name);

  const std::uint8_t *data() const { return static_cast<const std::uint8_t *>(dataField); }
  std::uint32_t size() const { return sizeField; }
  const std::string &name() const { return fileNameField; }

protected:
  void clearFields();

  std::uint32_t sizeField = 0;
  const void *dataField = nullptr;
  std::string fileNameField;
};

class aW32MemoryMappedFile : public aMemoryMappedFileBase {
public:
  aW32MemoryMappedFile() = default;
  ~aW32MemoryMappedFile() override;

  // Holds a read-only copy of the whole file; false when it cannot be opened
  // or read (an empty file holds nothing), or is larger than 32 bits can count.
  bool open(const std::string &Name) override;
  // Frees the view (the file itself is closed as soon as it is read).
  void close() override;
  // Other must be an aW32MemoryMappedFile (std::bad_cast otherwise).
  void assign(const aMemoryMappedFileBase &Other) override;
  aMemoryMappedFileBase *clone() const override;
  void print(std::ostream &Stream) const override;

private:
  aFileHandle fileHandleField = noFileHandle;
  std::size_t viewLengthField = 0;
};

// One shared file: the map's own clone of the object that first opened it,
// and how many later users share it.
struct aMemoryFileInformation {
  aMemoryMappedFileBase *file;
  std::uint32_t useCount;
};

class aMemoryMappedFileMap {
public:
  // One instance per process: a second one ends the process.
  aMemoryMappedFileMap();
  // Closes and deletes every stored image; release does nothing afterwards.
  ~aMemoryMappedFileMap();
  aMemoryMappedFileMap(const aMemoryMappedFileMap &) = delete;
  aMemoryMappedFileMap &operator=(const aMemoryMappedFileMap &) = delete;

  bool contains(const std::string &Name);
  // A new file is opened on File and a clone kept (use count 0); a known
  // file's image is assigned to File and its use count grows by one. False
  // when the file cannot be opened or anything fails.
  bool add(const std::string &Name, aMemoryMappedFileBase &File);
  // One user less (never below 0); whether the file is known. True without
  // work once the map is destroyed.
  bool release(const std::string &Name);
  // The use count of a file; 0 for an unknown one.
  std::uint32_t useCount(const std::string &Name);

private:
  // The key of a file: its full path and its identity (a file replaced on
  // disk is a new file; its old image stays with its users); empty when it
  // has no full path.
  static std::string keyOf(const std::string &Name);
  // The full path of a key.
  static std::string pathOf(const std::string &Key);

  std::mutex lockField;
  std::map<std::string, aMemoryFileInformation> filesField;
};

extern aMemoryMappedFileMap theMemoryMappedFileMap;
