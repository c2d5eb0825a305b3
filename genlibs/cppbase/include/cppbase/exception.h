// The one exception type: a kind and a full copy of the message that
// describes the failure; plus the name tables of kinds, severities and
// completion states.
//
// Raising, as all issuing code does it (TTS_HERE passes the file and line):
//   anException(valueError, aMessage(16101, fatalErrorSeverity, "Width is %(1), ...", TTS_HERE, UnsignedImage(width))).raise();
// Catching: catch (const anException& e) { e.report(list); return nullptr; }
#pragma once

#include <cstdint>
#include <string>

#include "cppbase/message.h"

class aMessageList;

enum anExceptionKind : uint32_t {
  noException = 0,
  allocationError = 1,
  assertionError = 2,
  capacityError = 3,
  castingError = 4,
  controlFlowError = 5,
  dataError = 6,
  dataDependencyError = 7,
  dependencyError = 8,
  descriptorError = 9,
  duplicateEntryError = 10,
  emptyListError = 11,
  emptyQueueError = 12,
  emptyRangeError = 13,
  emptyResultError = 14,
  emptyStringError = 15,
  emptyVectorError = 16,
  entryError = 17,
  enumerationError = 18,
  fatalError = 19,
  fileEndError = 20,
  fileNotFoundError = 21,
  formatError = 22,
  imageError = 23,
  indexError = 24,
  IOError = 25,
  listError = 26,
  lockInUseError = 27,
  mutabilityError = 28,
  noEntryError = 29,
  noParentError = 30,
  NULLError = 31,
  operationError = 32,
  overflowError = 33,
  pathCloseError = 34,
  pathInformationError = 35,
  pathOpenError = 36,
  rangeError = 37,
  setError = 38,
  stateMachineError = 39,
  stringError = 40,
  storageError = 41,
  threadingError = 42,
  undefinedValueError = 43,
  underflowError = 44,
  unexpectedExceptionError = 45,
  unexpectedResultError = 46,
  unimplementedError = 47,
  unsupportedOperationError = 48,
  validationError = 49,
  valueError = 50,
  versionError = 51,
  zeroDivideError = 52,
  zeroError = 53
};

constexpr uint32_t exceptionKindCount = 54;

// Numbered like aMessageSeverity.
enum aProgramStatus : uint32_t {
  successStatus = 0,
  warningStatus = 1,
  errorStatus = 2,
  helpStatus = 3,
  fatalStatus = 4
};

class anException {
 public:
  anException(anExceptionKind kind, const aMessage& message) : kindField(kind), messageField(message) {}
  anException(const anException&) = default;
  anException& operator=(const anException&) = default;
  ~anException() = default;

  anExceptionKind kind() const { return kindField; }
  const aMessage& message() const { return messageField; }

  // Throws a copy of this exception.
  [[noreturn]] void raise() const;
  // Adds the message to the list: a catch site's way of passing the failure on.
  void report(aMessageList& list) const;

 private:
  anExceptionKind kindField;
  aMessage messageField;
};

// Name tables. A value outside its table gives "??? aType = N ???".
std::string ExceptionKindImage(anExceptionKind kind);  // 31 -> "NULLError"
std::string SeverityImage(aMessageSeverity severity);  // 4 -> "Fatal Error"
std::string ProgramStatusImage(aProgramStatus status); // 3 -> "helpStatus"
std::string CompletionImage(aProgramStatus status);    // 3 -> "with usage errors"
