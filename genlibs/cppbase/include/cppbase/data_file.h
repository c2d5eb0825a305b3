#pragma once
// The one way data files are opened. A data file must be a regular file no
// larger than its format allows: a pipe, a folder or a device is refused by
// name before anything is read, and nothing ever waits on a pipe's writer.
// Readers that take sizes from a file check them against the bytes that are
// really there before the sizes reach an allocation.

#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <string>

#include "cppbase/astring.h"
#include "cppbase/exception.h"

class aMessageList;

// Every size a 32-bit data format can give.
constexpr std::uint64_t anyDataFileSize = 0xFFFFFFFFu;
// No bound but the file system's, for readers that stream a file.
constexpr std::uint64_t unboundedDataFileSize = ~std::uint64_t{0};

// The size of the regular file Path. Fails with 15105 (pathOpenError: the
// file cannot be opened), 15106 (pathOpenError: not a regular file) or 15107
// (IOError: more than MaximumSize bytes).
std::uint32_t DataFileSize(const aString &Path, std::uint64_t MaximumSize = anyDataFileSize);

// Opens the data file Path for reading with one open by name, which never
// waits on a pipe's writer; what was opened is checked, not the name, so a
// pipe put in place of a file between any look at the name and the open is
// refused all the same. Fails with 15106 (not a regular file) or 15107
// (more than MaximumSize bytes). Returns the descriptor
// (reads block again; closed on exec) and sets Size to the file's size;
// -1 with errno kept when Path cannot be opened (an empty Path included),
// which the reader reports in its own words.
int OpenDataFileDescriptor(const aString &Path, std::uint64_t &Size, std::uint64_t MaximumSize = anyDataFileSize);

// For a reader whose own way of opening failed: fails with 15106 when what
// Path names now is a pipe, a folder, a device or a socket (opened as
// OpenDataFileDescriptor opens, never waited on); does nothing for a
// regular file or one that cannot be opened, whose failure the reader
// reports itself.
void RefuseIrregularDataFile(const aString &Path);

// What the engine keeps for itself, so that no output open writes it: the
// files it reads (every data file OpenDataFileDescriptor opens, every
// mapped one, the set-up files, the packet input) and those its own
// streams go to beside the standard ones (a packet output file). The
// file at Descriptor, or named Path; FileTheEngineKeeps says what such a
// file is ("a file the engine reads", "a file the engine writes itself"),
// nullptr for any other.
void NoteFileTheEngineReads(int Descriptor);
void NoteFileTheEngineReads(const aString &Path);
void NoteFileTheEngineWrites(int Descriptor);
const char *FileTheEngineKeeps(int Descriptor);
const char *FileTheEngineKeeps(const aString &Path);

// "a pipe", "a device", "a folder", "a socket" or "not a regular file", for
// a file of the mode Mode that is no regular file.
const char *IrregularFileKind(unsigned Mode);

// OpenDataFileDescriptor as a stdio stream for binary input, at most 32 bits
// of size: nullptr with errno kept when Path cannot be opened. Size, when
// given, gets the size.
std::FILE *OpenDataFile(const aString &Path, std::uint32_t *Size = nullptr,
                        std::uint64_t MaximumSize = anyDataFileSize);

// The whole of the regular file Path, refused as DataFileSize refuses it;
// 15108 (IOError) when the read fails or comes up short.
std::string ReadDataFile(const aString &Path, std::uint64_t MaximumSize = anyDataFileSize);

// ReadDataFile for readers that report a file they cannot open in their own
// words: false (Bytes untouched) where ReadDataFile fails with 15105; every
// other refusal (a pipe, a folder, a short read) is raised as there.
bool ReadDataFileIfItOpens(const aString &Path, std::string &Bytes, std::uint64_t MaximumSize = anyDataFileSize);

// Key followed by what tells this file Path from one put in its place: its
// device, inode, size and change time ("-" when it cannot be looked at).
// Data shared under such a key is shared only while the file is the one it
// was read from: a file replaced on disk is read anew by its next user,
// while the users of the old data keep it. The path is kept after the
// identity, for DataFileIdentitiesHold.
aString WithDataFileIdentity(const aString &Key, const aString &Path);

// Whether every file whose identity WithDataFileIdentity put in Key is
// still the one it was: false once any of them is replaced, changed or
// removed. A key without identities holds.
bool DataFileIdentitiesHold(const aString &Key);

// Key as it was before WithDataFileIdentity put the last identity in it.
std::string KeyBeforeLastDataFileIdentity(const std::string &Key);

// What has to be true of a count or size read from a data file: at most
// Available units of its kind remain. Fails with 15109 (formatError) naming
// the file, what the value is and both numbers.
void CheckDataFileCount(const aString &Path, const char *What, std::uint64_t Value, std::uint64_t Available);

// Passes on Failure, raised while the data file Path was read. When its
// message does not name Path, the message goes to List (when there is one)
// and 15110 (the same kind) is raised naming the file: the user sees why,
// then which file. A failure for lack of memory (allocationError), or to
// open or read for lack of descriptors or memory (errno EMFILE, ENFILE or
// ENOMEM), is passed on as it is: the file is not damaged.
[[noreturn]] void RaiseNamingDataFile(const aString &Path, aMessageList *List, const anException &Failure);

// Runs Read, the reading of the data file Path, naming Path when it fails.
template <class aRead> decltype(auto) ReadNamingDataFile(const aString &Path, aMessageList *List, aRead &&Read) {
  try {
    // What the failure below finds in errno is the reading's own.
    errno = 0;
    return Read();
  } catch (const anException &failure) {
    RaiseNamingDataFile(Path, List, failure);
  }
}
