#pragma once
// An output file a module's set-up line names. It is judged and opened at
// set-up, the one way output files are opened (OpenDataOutputDescriptor),
// and later writes go through that same descriptor while the name still
// shows that file. A name that no longer does (the file removed, or the
// name pointed at a pipe or the engine's own stream) is opened again the
// one way, which judges what it opened: the file written is always one
// judged. A file that could only not be made at set-up (its folder
// missing) is opened so by the first write that finds it.

#include "cppbase/astring.h"
#include "cppbase/data_file_stream.h"

class aMessageList;

class aModuleOutputFile {
public:
  aModuleOutputFile() = default;
  ~aModuleOutputFile();
  aModuleOutputFile(aModuleOutputFile &&Other) noexcept;
  aModuleOutputFile &operator=(aModuleOutputFile &&Other) noexcept;
  aModuleOutputFile(const aModuleOutputFile &) = delete;
  aModuleOutputFile &operator=(const aModuleOutputFile &) = delete;

  // At set-up: false when Path is no file of the module's own (15111 into
  // Refusals says why). True for no name, for a file now kept (emptied for
  // truncate), and for one that cannot be made now (errno kept).
  bool open(const aString &Path, aDataOutputStream::aMode Mode, aMessageList *Refusals);
  const aString &name() const { return nameField; }
  bool isNamed() const { return !nameField.isEmpty(); }
  bool isOpen() const { return descriptorField >= 0; }
  // A descriptor of its own on the kept file for one write (the caller
  // closes it; aDataOutputStream does), the file emptied first for
  // truncate; -1 with errno kept when there is none.
  int writeDescriptor(aDataOutputStream::aMode Mode, aMessageList *Refusals);

private:
  void close();

  aString nameField;
  int descriptorField = -1;
};
