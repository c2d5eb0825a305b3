#pragma once
// Runs one argument vector (a command line, or the arguments of one module
// line of a channel set-up file) against the keywords a program declares in
// a sorted descriptor table. Keywords match exactly or by an unambiguous
// beginning, ignoring case; "-path" makes the next token a path name; a
// token of number form inside an argument list is an argument. Every
// problem in the arguments is reported to the message sink as a "Command
// Line Error" message and the run carries on; only misuse by the calling
// code (a bad table, null inputs, re-entry) raises anException.

#include <cstdint>
#include <string>
#include <vector>

#include "cppbase/message.h"
#include "cppbase/message_handler.h"
#include "cppbase/program_option.h"

// One keyword of a program. A table is sorted by keyword (each strictly
// greater, byte-wise, than the one before) and ends with {"", 0, nullptr}.
// Keywords are "-" followed by characters of
// "abcdefghijklmnopqrstuvwxyz0123456789-_", never "-path", never of number
// form. Several entries may share one option with different values.
struct aProgramArgumentsDescriptor {
  const char *keyword;
  std::uint32_t value;
  aProgramOption *option;
};

// Double-quoted names joined by " and " (two) or by ", " with ", and "
// before the last (three or more).
std::string QuotedNameList(const std::vector<std::string> &Names);

class aProgramArgumentsProcessor {
public:
  // ProgramName names the program in messages ("TTS main module"): null
  // fails with 15601, empty with 15602; then the table is validated.
  aProgramArgumentsProcessor(const char *ProgramName, const aProgramArgumentsDescriptor *Descriptor);
  aProgramArgumentsProcessor(const aProgramArgumentsProcessor &) = delete;
  aProgramArgumentsProcessor &operator=(const aProgramArgumentsProcessor &) = delete;

  // Processes tokens 1 to ArgumentCount - 1 (token 0 is the program's own
  // name). FreeStandingPathOption receives path names given without a
  // keyword; AdditionalDescriptor is searched when the main table has no
  // match. 15613 on re-entry, 15614 for ArgumentCount 0, 15615 for a null
  // vector. The caller judges the outcome by the highest severity its sink got.
  void processProgramArguments(std::uint32_t ArgumentCount, const char *const *ArgumentValue,
                               aProgramOption *FreeStandingPathOption,
                               const aProgramArgumentsDescriptor *AdditionalDescriptor, aMessageHandler &MessageSink);

  // Hands a message to the current run's sink; 16901 outside a run.
  void report(const aMessage &Message);
  std::uint32_t currentTokenIndex() const { return currentTokenIndexField; }
  // The token that opened the current item; the empty text outside a run.
  std::string currentKeyword() const;
  bool isActive() const { return activeField; }
  const char *programName() const { return programNameField; }

  // Token forms.
  static bool isRealNumber(const char *Text);
  static bool isDecimalInteger(const char *Text);
  static bool isHexadecimalInteger(const char *Text);
  // No character below 32 other than white space; "" is valid.
  static bool isValidPathName(const char *Text);

  // Checks a table (15616 to 15625, descriptorError) and returns its end entry.
  static const aProgramArgumentsDescriptor *validateDescriptor(const aProgramArgumentsDescriptor *Descriptor);

  // The matching entry, or null after reporting an ambiguous or unknown keyword.
  const aProgramArgumentsDescriptor *findKeyword(const char *Token);

private:
  struct aTableMatch {
    const aProgramArgumentsDescriptor *entry;
    bool ambiguous;
  };
  aTableMatch searchTable(const aProgramArgumentsDescriptor *Table, const char *Token) const;
  const char *token(std::uint32_t Index) const;
  void handleFreeStandingPathName(std::uint32_t PathKeywordIndex, bool WithPathKeyword);
  void readArgumentList(aProgramOption &Option, std::uint32_t MinArguments, std::uint32_t MaxArguments);
  void clearRun();

  void diagnoseAmbiguousKeyword(const aProgramArgumentsDescriptor *Match, const char *Token);
  void diagnoseExtraneousHyphen();
  void diagnoseFreeStandingPathName(bool WithPathKeyword);
  void diagnoseMissingArguments(std::uint32_t Accepted, std::uint32_t MinArguments, std::uint32_t MaxArguments);
  void diagnoseMissingPathName(std::uint32_t PathKeywordIndex);
  void diagnoseUnknownKeyword(const char *Token);

  const char *programNameField;
  const aProgramArgumentsDescriptor *descriptorField;
  const aProgramArgumentsDescriptor *descriptorEndField;
  std::uint32_t argumentCountField = 0;
  const char *const *argumentValueField = nullptr;
  aProgramOption *freeStandingPathOptionField = nullptr;
  const aProgramArgumentsDescriptor *additionalDescriptorField = nullptr;
  const aProgramArgumentsDescriptor *additionalDescriptorEndField = nullptr;
  aMessageHandler *messageSinkField = nullptr;
  bool activeField = false;
  bool foundInAdditionalTableField = false;
  std::uint32_t currentTokenIndexField = 0;
  std::uint32_t currentItemIndexField = 0;
};
