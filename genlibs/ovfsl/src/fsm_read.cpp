// The machine factory and the binary machine file reader.
#include "ovfsl/fsm_read.h"

#include "cppbase/data_file_stream.h"
#include "cppbase/images.h"
#include "cppbase/message_handler.h"
#include "fsm_failures.h"
#include "ovfsl/standard_fsm.h"

namespace {

// Turns a binary machine file into a machine object. The path overload checks the path, opens the
// file and passes it to the stream overload, which tests the four opening bytes and has the
// factory make an object for the class code in the fourth. That object then reads the rest of the
// stream itself. Failures leave as numbered exceptions, and the path overload closes its file
// whether the read succeeds or throws.
constexpr char readUnit[] = "fsmread";

} // namespace

std::unique_ptr<anFSM> FSMCreate(aMessageHandler &, char ClassCode, anFSMArcOrder ArcOrder, anFSMArcView ArcView,
                                 const anFSMSymbolMap *InputLabelMap, const anFSMSymbolMap *OutputLabelMap,
                                 bool Debug, const char *DebugId) {
  // The code may come straight from a file's fourth byte, so an unknown one is refused here,
  // before any object is made.
  if (ClassCode != 'S')
    RaiseFSMError(readUnit, valueError, 13701,
                  "[FSMCreate] The class code (%(1)) does not designate a finite state machine class supported by the "
                  "Orvane Labs Finite State Library.",
                  CharacterImage(ClassCode, true));
  return std::make_unique<aStandardFSM>(ArcOrder, ArcView, InputLabelMap, OutputLabelMap, Debug, DebugId);
}

std::unique_ptr<anFSM> FSMRead(aMessageHandler &Handler, std::istream &In, const anFSMSymbolMap *InputLabelMap,
                               const anFSMSymbolMap *OutputLabelMap, bool Debug, const char *DebugId, const void *) {
  char start[4] = {0, 0, 0, 0};
  In.read(start, 4);
  // Tested ahead of fail(), which is also true when the bad bit is set; the other way round, a
  // broken stream would be reported as a short read.
  if (In.bad())
    RaiseFSMError(readUnit, IOError, 13806,
                  "[FSMRead] A \"bad\" status was returned for reading the first four bytes from the input stream.");
  if (In.fail()) {
    // A stream that ends early sets the fail bit too, so gcount tells the cases apart: a two-byte
    // file is reported as having given 2 byte(s).
    if (In.gcount() < 4)
      RaiseFSMError(readUnit, IOError, 13807,
                    "[FSMRead] A read for the first four bytes from the input stream instead read %(1) byte(s).",
                    std::to_string(In.gcount()));
    RaiseFSMError(readUnit, IOError, 13808,
                  "[FSMRead] A \"fail\" status was returned on reading the first four bytes from the input stream.");
  }
  if (start[0] != 'F' || start[1] != 'S' || start[2] != 'M')
    RaiseFSMError(readUnit, dataError, 13809,
                  "[FSMRead] Found the characters %(1), %(2), and %(3) at the start of the input stream where the "
                  "characters 'F', 'S', and 'M' were expected.",
                  CharacterImage(start[0], true), CharacterImage(start[1], true), CharacterImage(start[2], true));
  // Without this test a newline would go on to FSMCreate as a class code and be refused there with
  // a message that says nothing of the old format.
  if (start[3] == '\n')
    RaiseFSMError(readUnit, dataError, 13810,
                  "[FSMRead] The fourth character read from the input stream is %(1), which indicates it was not "
                  "created by the Orvane Labs Finite State Library.  The old format finite state machines can not be "
                  "read by the Orvane Labs Finite State Library.",
                  CharacterImage(start[3], true));
  std::unique_ptr<anFSM> machine = FSMCreate(Handler, start[3], noFSMArcOrder, DefaultFSMArcView(), InputLabelMap,
                                             OutputLabelMap, Debug, DebugId);
  // The stream now stands behind its fourth byte, so the machine's read starts after the opening.
  // If it throws, the unique_ptr frees the half-read machine.
  machine->read(In);
  return machine;
}

std::unique_ptr<anFSM> FSMRead(aMessageHandler &Handler, const char *Path, const anFSMSymbolMap *InputLabelMap,
                               const anFSMSymbolMap *OutputLabelMap, bool Debug, const char *DebugId, const void *) {
  if (Path == nullptr) RaiseFSMError(readUnit, NULLError, 13801, "[FSMRead] Path is NULL.");
  if (*Path == '\0') RaiseFSMError(readUnit, emptyStringError, 13802, "[FSMRead] Path is the empty string.");
  // A pipe, a folder or a device is refused (15106) without waiting on it.
  aDataFileStream file{aString(Path)};
  if (!file.is_open())
    RaiseFSMError(readUnit, pathOpenError, 13803, "[FSMRead] The open of path \"%(1)\" for binary input failed.",
                  Path);
  std::unique_ptr<anFSM> machine;
  try {
    machine = FSMRead(Handler, file, InputLabelMap, OutputLabelMap, Debug, DebugId);
  } catch (...) {
    // State bits left by the failed read would make the test after close() report a close failure
    // that did not happen.
    file.clear();
    file.close();
    // A failed close is just passed to the handler here, because raising it would replace the
    // read's own exception, which the caller needs to see.
    if (file.fail())
      Handler.handleMessage(aMessage(13804, errorSeverity, "[FSMRead] The close of path \"%(1)\" failed.", readUnit,
                                     0, Path));
    throw;
  }
  file.close();
  // With no earlier exception to protect, a failed close is raised, and the caller gets no machine
  // although the read had finished.
  if (file.fail())
    RaiseFSMError(readUnit, pathCloseError, 13805, "[FSMRead] The close of path \"%(1)\" failed.", Path);
  return machine;
}
