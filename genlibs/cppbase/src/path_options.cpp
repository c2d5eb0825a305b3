// The path, optional path and path-list options.

#include <string>

#include "cppbase/arguments_processor.h"
#include "cppbase/exception.h"
#include "cppbase/images.h"
#include "cppbase/program_option.h"

// In these texts %(1) is the token's index and %(2) the keyword, both filled in by ReportRefusal;
// the start is joined with one of the two endings below.
static const char emptyPathStart[] =
    "Token %(1) in the program arguments is the empty string.  The \"%(2)\" keyword does not allow an empty string "
    "to be specified as an argument.  ";
static const char controlPathStart[] =
    "Token %(1) in the program arguments contains one or more control characters that are not white space control "
    "characters; it is therefore not a valid path name and can not be specified as the argument for the \"%(2)\" "
    "keyword.  ";
// Chosen when the token came after "-path", so that the user learns that both tokens were dropped.
static const char withPathEnd[] = "This token and the preceding \"-path\" keyword have therefore been ignored.";
static const char withoutPathEnd[] = "This token has therefore been ignored.";

// Reports a refused token to the processor with errorSeverity instead of raising an exception,
// since the input comes from the user. The token's index and keyword are read from the processor
// at this moment, so it must be called while that token is being handled. Insert3 serves texts
// that use %(3), such as the limit of a path list.
static void ReportRefusal(aProgramArgumentsProcessor &Processor, std::uint16_t Number, const char *Source,
                          const std::string &Text, std::string Insert3 = std::string()) {
  Processor.report(aMessage(Number, errorSeverity, Text, Source, __LINE__, UnsignedImage(Processor.currentTokenIndex()),
                            Processor.currentKeyword(), std::move(Insert3)));
}

// The path rules shared by both path options; Optional chooses the message
// numbers and wordings of the optional form.
static bool AcceptPath(aProgramArgumentsProcessor &Processor, const char *Token, bool IsPath, bool AllowEmpty,
                       bool Optional, aString &Value) {
  const char *prefix = Optional ? "[progopop.handleArgument] Command Line Error:  "
                                : "[progoptp.handleArgument] Com%(a)mand Line Error:  ";
  const char *source = Optional ? "progopop" : "progoptp";
  const char *end = IsPath ? withPathEnd : withoutPathEnd;
  // The empty token is settled first, so allowEmptyField alone decides about it and the control
  // character check sees only tokens with content.
  if (Token[0] == '\0') {
    if (AllowEmpty) {
      Value = aString();
      return true;
    }
    // The number encodes the form and the way the token was given: an empty token after "-path" is
    // 17001 for the optional form and 17401 for the other, and without "-path" 17002 and 17402.
    std::uint16_t number = Optional ? (IsPath ? 17001 : 17002) : (IsPath ? 17401 : 17402);
    ReportRefusal(Processor, number, source, std::string(prefix) + emptyPathStart + end);
    return false;
  }
  if (!aProgramArgumentsProcessor::isValidPathName(Token)) {
    // Both forms carry the path option's prefix in this message.
    std::uint16_t number = Optional ? (IsPath ? 17003 : 17004) : (IsPath ? 17403 : 17404);
    const char *controlPrefix = Optional ? "[progoptp.handleArgument] Command Line Error:  "
                                         : "[progoptp.handleArgument] Com%(a)mand Line Error:  ";
    ReportRefusal(Processor, number, source, std::string(controlPrefix) + controlPathStart + end);
    return false;
  }
  // Value is written only on acceptance, so a refused token leaves the earlier path in place.
  Value = Token;
  return true;
}

aProgramOptionWithPathArgument::aProgramOptionWithPathArgument(const aString &InitialPath, bool AllowEmpty)
    : aProgramOptionWithPathArgument(1, InitialPath, AllowEmpty) {}

// The minimum is a parameter so that the optional form can pass 0; the maximum is one path either
// way. The initial path is stored twice because valueField changes with the arguments and reset
// needs the original.
aProgramOptionWithPathArgument::aProgramOptionWithPathArgument(std::uint32_t MinArguments, const aString &InitialPath,
                                                               bool AllowEmpty)
    : aProgramOption(MinArguments, 1), valueField(InitialPath), allowEmptyField(AllowEmpty),
      initialValueField(InitialPath) {}

bool aProgramOptionWithPathArgument::handleArgument(aProgramArgumentsProcessor &Processor, const char *Token,
                                                    bool IsPath) {
  return AcceptPath(Processor, Token, IsPath, allowEmptyField, false, valueField);
}

// Leaves valueField alone: until an argument is accepted the option keeps its former path. The
// counts go back through the two reference parameters.
void aProgramOptionWithPathArgument::handleKeyword(aProgramArgumentsProcessor &, const char *, std::uint32_t,
                                                   std::uint32_t &MinArguments, std::uint32_t &MaxArguments) {
  reportCounts(MinArguments, MaxArguments);
}

void aProgramOptionWithPathArgument::reset() { valueField = initialValueField; }

aProgramOptionWithOptionalPathArgument::aProgramOptionWithOptionalPathArgument(const aString &InitialPath,
                                                                               bool AllowEmpty)
    : aProgramOptionWithPathArgument(0, InitialPath, AllowEmpty) {}

bool aProgramOptionWithOptionalPathArgument::handleArgument(aProgramArgumentsProcessor &Processor, const char *Token,
                                                            bool IsPath) {
  return AcceptPath(Processor, Token, IsPath, allowEmptyField, true, valueField);
}

// The keyword may stand alone, so the value is emptied here and not when an argument arrives. With
// the initial path "out.txt", no keyword leaves "out.txt" and givenField false, the keyword alone
// gives an empty path and true, and the keyword with "b.txt" gives "b.txt" and true.
void aProgramOptionWithOptionalPathArgument::handleKeyword(aProgramArgumentsProcessor &, const char *, std::uint32_t,
                                                           std::uint32_t &MinArguments, std::uint32_t &MaxArguments) {
  valueField.truncate(valueField.length());  // empty, and the block stays for the argument
  // Set by the keyword itself, so it stays true even if the argument that follows is refused.
  givenField = true;
  reportCounts(MinArguments, MaxArguments);
}

// The base restores the initial path; the flag must go too, or the option would still look given.
void aProgramOptionWithOptionalPathArgument::reset() {
  aProgramOptionWithPathArgument::reset();
  givenField = false;
}

aProgramOptionWithPathListArgument::aProgramOptionWithPathListArgument(std::uint32_t MaxArguments)
    : aProgramOption(1, MaxArguments), pathsField(MaxArguments) {
  // The list has a fixed number of slots, so an option without an upper limit can't be served and
  // is refused with an exception. This is a mistake in the program and not in its arguments, hence
  // the fatal severity.
  if (MaxArguments == UnboundedList)
    anException(valueError,
                aMessage(15801, fatalErrorSeverity,
                         "[progoptl.constructor] MaxArguments is %(1), but must be in the range 1 .. UnboundedList - "
                         "1 (%(2)).",
                         "progoptl", __LINE__, UnsignedImage(MaxArguments), UnsignedImage(UnboundedList)))
        .raise();
}

// Checks for control characters, then for room, then for an empty token, and reports the first
// failure only. A refused token leaves the list unchanged, so paths accepted before it remain.
bool aProgramOptionWithPathListArgument::handleArgument(aProgramArgumentsProcessor &Processor, const char *Token,
                                                        bool IsPath) {
  const char *end = IsPath ? withPathEnd : withoutPathEnd;
  if (!aProgramArgumentsProcessor::isValidPathName(Token)) {
    ReportRefusal(Processor, IsPath ? 15802 : 15803, "progoptl",
                  std::string("[progoptl.handleArgument] Com%(a)mand Line Error:  Token %(1) in the program arguments "
                              "contains one or more control characters that are not white space control characters; "
                              "it is therefore not a valid path and can not be specified as an argument for the "
                              "\"%(2)\" keyword.  ") +
                      end);
    return false;
  }
  // Asked before addPath, so one path too many becomes a report to the user and not the list's
  // capacity exception. With a maximum of 2, the third token gets 15804 after "-path" and 15805
  // otherwise, even if it is empty.
  if (pathsField.count() >= maxArguments()) {
    ReportRefusal(Processor, IsPath ? 15804 : 15805, "progoptl",
                  std::string("[progoptl.handleArgument] Com%(a)mand Line Error:  Token %(1) in the program arguments "
                              "is a path specified for the \"%(2)\" keyword.  This keyword accepts at most %(3) "
                              "paths.  ") +
                      end,
                  UnsignedImage(maxArguments()));
    return false;
  }
  // An empty token is bad input, not a fault of the caller: refuse it with
  // the list's own message instead of letting the list raise it.
  if (Token[0] == '\0') {
    // Uses the number and text of addPath, but with errorSeverity in place of the fatal one.
    Processor.report(aMessage(15301, errorSeverity, "[addPath] Path is the empty string", "pathlist", __LINE__));
    return false;
  }
  pathsField.addPath(aString(Token));
  return true;
}

void aProgramOptionWithPathListArgument::handleKeyword(aProgramArgumentsProcessor &, const char *, std::uint32_t,
                                                       std::uint32_t &MinArguments, std::uint32_t &MaxArguments) {
  // Here empty() clears the list. A keyword given twice therefore starts afresh: the second group
  // of paths replaces the first instead of being added to it.
  pathsField.empty();
  reportCounts(MinArguments, MaxArguments);
}

// The option has no initial paths, so going back to the start means an empty list; its slots are
// kept.
void aProgramOptionWithPathListArgument::reset() { pathsField.empty(); }
