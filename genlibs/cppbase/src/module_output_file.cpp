#include "cppbase/module_output_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <utility>

#include "cppbase/message_list.h"

aModuleOutputFile::~aModuleOutputFile() { close(); }

aModuleOutputFile::aModuleOutputFile(aModuleOutputFile &&Other) noexcept
    : nameField(std::move(Other.nameField)), descriptorField(std::exchange(Other.descriptorField, -1)) {}

aModuleOutputFile &aModuleOutputFile::operator=(aModuleOutputFile &&Other) noexcept {
  if (this != &Other) {
    close();
    nameField = std::move(Other.nameField);
    descriptorField = std::exchange(Other.descriptorField, -1);
  }
  return *this;
}

void aModuleOutputFile::close() {
  if (descriptorField >= 0) ::close(descriptorField);
  descriptorField = -1;
}

bool aModuleOutputFile::open(const aString &Path, aDataOutputStream::aMode Mode, aMessageList *Refusals) {
  close();
  nameField = Path;
  if (Path.isEmpty()) return true;
  // Appending, always: a truncating write empties the file itself first,
  // and O_APPEND then writes from its start.
  aMessageList own;
  aMessageList &refusals = Refusals != nullptr ? *Refusals : own;
  const uint32_t before = refusals.messageCount();
  descriptorField = OpenDataOutputDescriptor(Path, aDataOutputStream::append, &refusals);
  if (refusals.messageCount() != before) return false;
  if (descriptorField >= 0) descriptorField = EmptiedForMode(descriptorField, Mode);
  return true;
}

int aModuleOutputFile::writeDescriptor(aDataOutputStream::aMode Mode, aMessageList *Refusals) {
  if (nameField.isEmpty()) {
    errno = ENOENT;
    return -1;
  }
  // The name is followed: a file removed or replaced since is not written
  // behind its back. What the name shows now is opened the one way, which
  // judges what it opened (a pipe or the engine's stream swapped in is
  // refused, 15111; a folder gone gives ENOENT).
  struct stat kept{}, named{};
  if (descriptorField >= 0 && (::fstat(descriptorField, &kept) != 0 || ::stat(nameField.text(), &named) != 0 ||
                               kept.st_dev != named.st_dev || kept.st_ino != named.st_ino))
    close();
  if (descriptorField < 0) {
    descriptorField = OpenDataOutputDescriptor(nameField, aDataOutputStream::append, Refusals);
    if (descriptorField < 0) return -1;
  }
  const int descriptor = ::fcntl(descriptorField, F_DUPFD_CLOEXEC, 0);
  return descriptor < 0 ? -1 : EmptiedForMode(descriptor, Mode);
}
