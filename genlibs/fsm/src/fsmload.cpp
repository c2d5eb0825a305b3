// FSMLoad: the text-headed machine file.
#include "fsm/fsmload.h"

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>

#include "cppbase/data_file.h"
#include "cppbase/exception.h"
#include "cppbase/images.h"
#include "fsm/fsmprops.h"

namespace {

// Loads a machine from a binary file with a short text header. FSMLoad checks the header, reads a
// four-byte id, finds the class in FSMClassTable and lets its read function take the rest of the
// same stream. It then makes sure that nothing follows and, for formats flagged so, verifies the
// machine. Failures found here raise through fail; the smart pointer closes the file, and a
// machine already read is freed first.
struct aFileCloser {
  void operator()(std::FILE* file) const { std::fclose(file); }
};
using aFile = std::unique_ptr<std::FILE, aFileCloser>;

[[noreturn]] void fail(anExceptionKind kind, uint16_t number, const char* text, const std::string& path,
                       const std::string& insert2 = std::string(), const std::string& insert3 = std::string(),
                       const std::string& insert4 = std::string()) {
  anException(kind, aMessage(number, fatalErrorSeverity, text, TTS_HERE, path, insert2, insert3, insert4)).raise();
}

std::string errnoImage() { return ErrorNumberImage(errno); }

}  // namespace

FSM* FSMLoad(const aString& path, FSMStatus* status) {
  const std::string name = path.text() != nullptr ? path.text() : "";
  // A file that merely ends early need not set errno, so a value left by earlier code could
  // otherwise show up in the messages.
  errno = 0;
  // A pipe, a folder or a device is refused (15106) without waiting on it.
  aFile file(OpenDataFile(path));
  if (!file)
    fail(pathOpenError, 23701, "[FSMLoad]  The fopen for \"%(1)\" with mode \"rb\" failed with errno %(2).", name,
         errnoImage());
  char header[4];
  // Reads one element of four bytes, so a three-byte file gives 0, not 3.
  size_t got = std::fread(header, 4, 1, file.get());
  if (got != 1)
    fail(IOError, 23702,
         "[FSMLoad]  The fread on file \"%(1)\" for one element of size four failed with errno %(2); elements read is "
         "%(3).",
         name, errnoImage(), UnsignedImage(static_cast<uint32_t>(got)));
  // The header has no terminating NUL, hence memcmp. The LF belongs to it, so "FSM" followed by CR
  // LF is refused.
  if (std::memcmp(header, "FSM\n", 4) != 0)
    fail(dataError, 23703, "[FSMLoad]  File \"%(1)\" is not an FSM -- it does not begin with a valid header.", name);
  unsigned char idBytes[4];
  got = std::fread(idBytes, 4, 1, file.get());
  if (got != 1)
    fail(IOError, 23704,
         "[FSMLoad]  The fread on file \"%(1)\" for one element of size %(2) failed with errno %(3); elements read is "
         "%(4).",
         name, "4", errnoImage(), UnsignedImage(static_cast<uint32_t>(got)));
  // Low byte first on every host: FE FF FF FF gives 4294967294, which becomes -2 as id. The casts
  // precede the shifts because a promoted int could overflow at << 24.
  const auto idWord = static_cast<uint32_t>(idBytes[0]) | static_cast<uint32_t>(idBytes[1]) << 8 |
                      static_cast<uint32_t>(idBytes[2]) << 16 | static_cast<uint32_t>(idBytes[3]) << 24;
  const auto id = static_cast<int32_t>(idWord);
  // Does not return. It prints the unsigned word, so an id of -20 shows as 4294967276.
  const auto undefined = [&]() {
    fail(dataError, 23705,
         "[FSMLoad]  The id field of file \"%(1)\" is %(2), but this is not defined as an FSM file format.", name,
         UnsignedImage(idWord));
  };
  // Must precede the lookup: it limits the index to 1 through 16 and keeps -id from overflowing.
  if (id == 0 || id < -16 || id > 16) undefined();
  const bool negative = id < 0;
  const FSMClassTableEntry& entry = FSMClassTable[negative ? -id : id];
  // Tested before the missing class, so an obsolete entry without a class is reported as obsolete,
  // not as undefined.
  if ((entry.flags & FSMFormatObsolete) != 0 || (negative && (entry.flags & FSMFormatNegativeObsolete) != 0)) {
    if (entry.cls != nullptr)
      fail(dataError, 23706, "[FSMLoad]  File \"%(1)\" has the obsolete file format \"%(2)\" for class \"%(3)\".", name,
           UnsignedImage(idWord), entry.cls->name);
    fail(dataError, 23707, "[FSMLoad]  File \"%(1)\" has the obsolete file format \"%(2)\".", name,
         UnsignedImage(idWord));
  }
  if (entry.cls == nullptr) undefined();

  FSM* fsm = entry.cls->read(file.get(), entry.cls, status);
  if (fsm == nullptr || std::ferror(file.get()) != 0) {
    FSMFree(fsm, status);
    fail(dataError, 23708, "[FSMLoad]  The FSMRead operation failed for file \"%(1)\".", name);
  }
  // A read function must therefore stop right after the machine's last byte.
  if (std::fgetc(file.get()) != EOF) {
    FSMFree(fsm, status);
    fail(dataError, 23709, "[FSMLoad]  Extraneous data exists at the end of file \"%(1)\".", name);
  }
  file.reset();
  if ((entry.flags & FSMFormatVerified) != 0) {
    // A machine that fails verification is never handed out: its methods
    // trust the indices verification found wrong.
    FSMStatus verification{nullptr, 0, 0};
    FSMVerify(fsm, name.c_str(), &verification);
    if (verification.code != 0) {
      // Copied because the message is freed before fail uses the text.
      const std::string text = verification.message != nullptr ? verification.message : "";
      FSMSetError(status, verification.code, text.c_str());
      std::free(verification.message);
      FSMFree(fsm, status);
      fail(dataError, 23710, "[FSMLoad]  File \"%(1)\" does not hold a valid FSM: %(2).", name, text);
    }
    std::free(verification.message);
  }
  return fsm;
}
