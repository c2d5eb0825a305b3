// Classifying tokens, finding keywords and running an argument vector.

#include "cppbase/arguments_processor.h"

#include <cctype>
#include <cstring>

#include "cppbase/exception.h"
#include "cppbase/images.h"
#include "cppbase/text_functions.h"

// Walks an argument vector once, from element 1 to its end, and hands each keyword, argument and
// path to the option object that owns it. The main loop classifies the current token; keywords are
// looked up first in the constructor's table and then in the optional table given for the run. An
// option's keyword handler runs before its argument handler and sets the limits by which its list
// is read. Every branch moves the shared token index past what it consumed, while the item index
// stays on the token that opened the item. The run fields hold the caller's pointers only until
// the loop ends.
static const char sourceFile[] = "progargs";

static bool IsDigit(char c) { return c >= '0' && c <= '9'; }
static bool IsLoneHyphen(const char *Text) { return Text[0] == '-' && Text[1] == '\0'; }
static bool IsKeywordLike(const char *Text) { return Text[0] == '-' && Text[1] != '\0'; }
// The whole word must match, in either case: "-PATH" qualifies, but "-pa" goes to the table search
// like other keywords.
static bool IsPathKeyword(const char *Text) { return CompareIgnoringCase(Text, "-path") == 0; }

aProgramArgumentsProcessor::aProgramArgumentsProcessor(const char *ProgramName,
                                                       const aProgramArgumentsDescriptor *Descriptor)
    : programNameField(ProgramName), descriptorField(Descriptor) {
  if (ProgramName == nullptr)
    anException(NULLError, aMessage(15601, fatalErrorSeverity, "[constructor] ProgramName is NULL.", sourceFile, __LINE__))
        .raise();
  if (ProgramName[0] == '\0')
    anException(emptyStringError, aMessage(15602, fatalErrorSeverity, "[constructor] ProgramName is the empty string.",
                                           sourceFile, __LINE__))
        .raise();
  descriptorEndField = validateDescriptor(Descriptor);
}

// Accepts an optional sign, digits with an optional point, and an optional exponent. At least one
// digit must stand before the exponent, so "-5", ".5" and "5." pass while "-." and the empty text
// fail.
bool aProgramArgumentsProcessor::isRealNumber(const char *Text) {
  const char *p = Text;
  if (*p == '+' || *p == '-') ++p;
  bool digits = false;
  while (IsDigit(*p)) ++p, digits = true;
  if (*p == '.') {
    ++p;
    while (IsDigit(*p)) ++p, digits = true;
  }
  if (!digits) return false;
  if (*p == 'e' || *p == 'E') {
    ++p;
    if (*p == '+' || *p == '-') ++p;
    while (IsDigit(*p)) ++p;
  }
  return *p == '\0';
}

bool aProgramArgumentsProcessor::isDecimalInteger(const char *Text) {
  if (!IsDigit(*Text)) return false;
  while (IsDigit(*Text)) ++Text;
  return *Text == '\0';
}

bool aProgramArgumentsProcessor::isHexadecimalInteger(const char *Text) {
  if (Text[0] != '0' || (Text[1] != 'x' && Text[1] != 'X') || Text[2] == '\0') return false;
  for (const char *p = Text + 2; *p != '\0'; ++p)
    if (!std::isxdigit(static_cast<unsigned char>(*p))) return false;
  return true;
}

bool aProgramArgumentsProcessor::isValidPathName(const char *Text) {
  // Bytes are read as unsigned, so those from 128 upward pass. Below 32 only codes 9 to 13 are
  // allowed, and the empty text passes.
  for (const unsigned char *p = reinterpret_cast<const unsigned char *>(Text); *p != '\0'; ++p)
    if (*p < 32 && !(*p >= '\t' && *p <= '\r')) return false;
  return true;
}

void aProgramArgumentsProcessor::report(const aMessage &Message) {
  if (!activeField || messageSinkField == nullptr)
    anException(operationError,
                aMessage(16901, fatalErrorSeverity,
                         "[progargs.report] The report operation of the program arguments processor object at %(1) "
                         "was invoked when that object's processProgramArguments operation was inactive.",
                         sourceFile, __LINE__, AddressImage(this)))
        .raise();
  messageSinkField->handleMessage(Message);
}

std::string aProgramArgumentsProcessor::currentKeyword() const {
  if (!activeField) return std::string();
  // Uses the item index, not the token index, so that while a list is being read the result is
  // still the keyword that opened it.
  return token(currentItemIndexField);
}

// A null element counts as the empty text.
const char *aProgramArgumentsProcessor::token(std::uint32_t Index) const {
  const char *text = argumentValueField[Index];
  return text == nullptr ? "" : text;
}

// Finds the first entry that begins with Token, ignoring case, so keywords may be abbreviated.
// Token needs at least two characters, because the second one steers the search.
aProgramArgumentsProcessor::aTableMatch
aProgramArgumentsProcessor::searchTable(const aProgramArgumentsDescriptor *Table, const char *Token) const {
  std::size_t n = std::strlen(Token);
  unsigned char c = static_cast<unsigned char>(Token[1]);
  if (c >= 'A' && c <= 'Z') c = static_cast<unsigned char>(c - 'A' + 'a');
  auto beginsWithToken = [&](const aProgramArgumentsDescriptor *entry) {
    return std::strlen(entry->keyword) >= n && CompareIgnoringCaseN(entry->keyword, Token, static_cast<long>(n)) == 0;
  };
  for (const aProgramArgumentsDescriptor *entry = Table; entry->keyword != nullptr && entry->keyword[0] != '\0';
       ++entry) {
    unsigned char second = static_cast<unsigned char>(entry->keyword[1]);
    if (second < c) continue;
    // Stopping here relies on entries being in ascending order of their second character, in lower
    // case as Token's was folded above.
    if (second > c) break;
    if (!beginsWithToken(entry)) continue;
    const aProgramArgumentsDescriptor *next = entry + 1;
    bool nextIsEnd = next->keyword == nullptr || next->keyword[0] == '\0';
    // Only the next entry is examined, so keywords sharing a prefix must be adjacent, the shorter
    // first. With "-verbose" and "-version", "-ver" is ambiguous and "-vers" is not; a token as
    // long as the entry itself is never ambiguous.
    bool ambiguous = n < std::strlen(entry->keyword) && !nextIsEnd && beginsWithToken(next);
    return {entry, ambiguous};
  }
  return {nullptr, false};
}

const aProgramArgumentsDescriptor *aProgramArgumentsProcessor::findKeyword(const char *Token) {
  foundInAdditionalTableField = false;
  aTableMatch match = searchTable(descriptorField, Token);
  // The second table is consulted only when the first has no match at all, so an abbreviation or
  // ambiguity in the first table hides even an exact keyword in the second.
  if (match.entry == nullptr && additionalDescriptorField != nullptr) {
    foundInAdditionalTableField = true;
    match = searchTable(additionalDescriptorField, Token);
  }
  if (match.entry == nullptr) {
    diagnoseUnknownKeyword(Token);
    return nullptr;
  }
  if (match.ambiguous) {
    diagnoseAmbiguousKeyword(match.entry, Token);
    return nullptr;
  }
  return match.entry;
}

void aProgramArgumentsProcessor::processProgramArguments(std::uint32_t ArgumentCount, const char *const *ArgumentValue,
                                                         aProgramOption *FreeStandingPathOption,
                                                         const aProgramArgumentsDescriptor *AdditionalDescriptor,
                                                         aMessageHandler &MessageSink) {
  // The checks and the validation of the additional table come before activeField is set, so a
  // call refused here does not leave the object marked as running.
  if (activeField)
    anException(operationError,
                aMessage(15613, fatalErrorSeverity,
                         "[processProgramArguments] The program arguments processor object at %(1) was re-entered "
                         "before processProgramArguments had terminated its processing.",
                         sourceFile, __LINE__, AddressImage(this)))
        .raise();
  if (ArgumentCount == 0)
    anException(zeroError, aMessage(15614, fatalErrorSeverity, "[processProgramArguments] ArgumentCount is zero.",
                                    sourceFile, __LINE__))
        .raise();
  if (ArgumentValue == nullptr)
    anException(NULLError, aMessage(15615, fatalErrorSeverity, "[processProgramArguments] ArgumentValue is NULL.",
                                    sourceFile, __LINE__))
        .raise();

  additionalDescriptorEndField =
      AdditionalDescriptor == nullptr ? nullptr : validateDescriptor(AdditionalDescriptor);
  argumentCountField = ArgumentCount;
  argumentValueField = ArgumentValue;
  freeStandingPathOptionField = FreeStandingPathOption;
  additionalDescriptorField = AdditionalDescriptor;
  messageSinkField = &MessageSink;
  // Element 0 is skipped; a vector with just that element runs no loop pass.
  currentTokenIndexField = 1;
  currentItemIndexField = 0;
  foundInAdditionalTableField = false;
  activeField = true;

  while (currentTokenIndexField < argumentCountField) {
    currentItemIndexField = currentTokenIndexField;
    const char *text = token(currentTokenIndexField);
    if (IsLoneHyphen(text)) {
      diagnoseExtraneousHyphen();
      ++currentTokenIndexField;
    } else if (IsKeywordLike(text) && IsPathKeyword(text)) {
      if (++currentTokenIndexField >= argumentCountField) {
        diagnoseMissingPathName(currentItemIndexField);
        break;
      }
      handleFreeStandingPathName(currentItemIndexField, true);
    } else if (IsKeywordLike(text)) {
      const aProgramArgumentsDescriptor *entry = findKeyword(text);
      if (entry == nullptr) {
        // Only the unrecognised keyword is skipped. What follows it is classified afresh, so its
        // intended arguments are taken as free-standing paths.
        ++currentTokenIndexField;
        continue;
      }
      std::uint32_t minArguments = 0, maxArguments = 0;
      entry->option->handleKeyword(*this, text, entry->value, minArguments, maxArguments);
      // A handler that leaves the maximum at zero takes no list, and the next token starts a new
      // item.
      if (maxArguments == 0) ++currentTokenIndexField;
      else readArgumentList(*entry->option, minArguments, maxArguments);
    } else {
      // Empty text, including that of a null element, also arrives here, since it has no leading
      // hyphen.
      handleFreeStandingPathName(currentItemIndexField, false);
    }
  }
  clearRun();
}

// The path token is the current token; with "-path" the item opened at
// PathKeywordIndex.
void aProgramArgumentsProcessor::handleFreeStandingPathName(std::uint32_t PathKeywordIndex, bool WithPathKeyword) {
  if (freeStandingPathOptionField == nullptr) {
    diagnoseFreeStandingPathName(WithPathKeyword);
  } else {
    std::uint32_t minArguments = 0, maxArguments = 0;
    freeStandingPathOptionField->handleKeyword(*this, WithPathKeyword ? token(PathKeywordIndex) : "-path",
                                               WithPathKeyword ? PathKeywordIndex : 0, minArguments, maxArguments);
    // The limits set by the keyword handler are not consulted: a path item passes exactly one
    // argument, even one that starts with a hyphen when "-path" precedes it.
    freeStandingPathOptionField->handleArgument(*this, token(currentTokenIndexField), WithPathKeyword);
  }
  ++currentTokenIndexField;
}

// Starts with the token index on the keyword and leaves it on the first token not consumed. For
// "-n 1 2 - x" with no maximum, 1 and 2 are offered, the hyphen closes the list and x is the next
// item.
void aProgramArgumentsProcessor::readArgumentList(aProgramOption &Option, std::uint32_t MinArguments,
                                                  std::uint32_t MaxArguments) {
  std::uint32_t accepted = 0;
  while (++currentTokenIndexField < argumentCountField) {
    const char *argument = token(currentTokenIndexField);
    bool isPath = false;
    if (IsLoneHyphen(argument)) {
      ++currentTokenIndexField;
      break;
    }
    if (IsKeywordLike(argument) && IsPathKeyword(argument)) {
      if (++currentTokenIndexField >= argumentCountField) {
        // The index now equals the argument count, so one less is the "-path" token itself.
        diagnoseMissingPathName(currentTokenIndexField - 1);
        break;
      }
      argument = token(currentTokenIndexField);
      isPath = true;
    } else if (IsKeywordLike(argument) && !isRealNumber(argument)) {
      break; // the next keyword: the main loop takes it
    }
    // An argument the option refuses is consumed but counts toward neither limit. With a maximum
    // of 2 and the second of three refused, all three are read.
    if (Option.handleArgument(*this, argument, isPath)) ++accepted;
    if (MaxArguments != UnboundedList && accepted >= MaxArguments) {
      ++currentTokenIndexField;
      break;
    }
  }
  if (accepted < MinArguments) {
    diagnoseMissingArguments(accepted, MinArguments, MaxArguments);
    // An option that received too few arguments is reset after the diagnosis, so the ones already
    // accepted do not stay as a partial list.
    Option.reset();
  }
}

// Forgets the caller's pointers and marks the object idle; from then on currentKeyword gives an
// empty string and report raises.
void aProgramArgumentsProcessor::clearRun() {
  argumentCountField = 0;
  argumentValueField = nullptr;
  freeStandingPathOptionField = nullptr;
  additionalDescriptorField = nullptr;
  additionalDescriptorEndField = nullptr;
  messageSinkField = nullptr;
  activeField = false;
  foundInAdditionalTableField = false;
  currentTokenIndexField = 0;
  currentItemIndexField = 0;
}
