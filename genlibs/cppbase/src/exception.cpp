/*
 * Raises exceptions, passes their messages to a list and turns kinds, severities and program
 * statuses into text. The text functions share one lookup, EnumerationImage, and differ in the
 * table and the count they give it. The tables are indexed by the enumerations' numeric values, so
 * their order must follow the declarations.
 */
#include "cppbase/exception.h"

#include "cppbase/images.h"
#include "cppbase/message_list.h"

namespace {

// A kind inserted in the middle of the enumeration needs its name at the same place here, or later
// kinds show the wrong name. Too many names do not compile; too few leave null pointers at the
// end.
const char* const exceptionKindNames[exceptionKindCount] = {
    "noException",          "allocationError",       "assertionError",
    "capacityError",        "castingError",          "controlFlowError",
    "dataError",            "dataDependencyError",   "dependencyError",
    "descriptorError",      "duplicateEntryError",   "emptyListError",
    "emptyQueueError",      "emptyRangeError",       "emptyResultError",
    "emptyStringError",     "emptyVectorError",      "entryError",
    "enumerationError",     "fatalError",            "fileEndError",
    "fileNotFoundError",    "formatError",           "imageError",
    "indexError",           "IOError",               "listError",
    "lockInUseError",       "mutabilityError",       "noEntryError",
    "noParentError",        "NULLError",             "operationError",
    "overflowError",        "pathCloseError",        "pathInformationError",
    "pathOpenError",        "rangeError",            "setError",
    "stateMachineError",    "stringError",           "storageError",
    "threadingError",       "undefinedValueError",   "underflowError",
    "unexpectedExceptionError", "unexpectedResultError", "unimplementedError",
    "unsupportedOperationError", "validationError",  "valueError",
    "versionError",         "zeroDivideError",       "zeroError"};

// The image functions below pass the length of this and the next two tables as a plain 5, to be
// changed along with them.
const char* const severityNames[] = {"Information", "Warning", "Error", "Usage", "Fatal Error"};
const char* const programStatusNames[] = {"successStatus", "warningStatus", "errorStatus",
                                          "helpStatus", "fatalStatus"};
const char* const completionTexts[] = {"successfully", "with warnings", "with errors",
                                       "with usage errors", "with fatal errors"};

}  // namespace

// Throws a copy, so it can be called on a temporary, and handlers receive a plain anException.
void anException::raise() const { throw anException(*this); }

// Only the message goes to the list; the exception's kind is not passed along.
void anException::report(aMessageList& list) const { list.addMessage(messageField); }

std::string ExceptionKindImage(anExceptionKind kind) {
  return EnumerationImage("anExceptionKind", exceptionKindNames, exceptionKindCount, kind);
}

std::string SeverityImage(aMessageSeverity severity) {
  return EnumerationImage("aMessageSeverity", severityNames, 5, severity);
}

std::string ProgramStatusImage(aProgramStatus status) {
  return EnumerationImage("aProgramStatus", programStatusNames, 5, status);
}

// Same index as ProgramStatusImage, but wording that ends a sentence: 1 gives "with warnings"
// where the other gives "warningStatus".
std::string CompletionImage(aProgramStatus status) {
  return EnumerationImage("aProgramStatus", completionTexts, 5, status);
}
