// The option base and the value, value-name, unsigned and real options.

#include "cppbase/program_option.h"

#include <cstring>
#include <string>
#include <vector>

#include "cppbase/arguments_processor.h"
#include "cppbase/exception.h"
#include "cppbase/images.h"
#include "cppbase/text_functions.h"

// Callers pass their own __LINE__, so the message names the failed check and not this helper.
[[noreturn]] static void RaiseValueError(std::uint16_t Number, const char *Source, std::uint32_t Line,
                                         const char *Text, std::string Insert1, std::string Insert2,
                                         std::string Insert3 = std::string()) {
  anException(valueError, aMessage(Number, fatalErrorSeverity, Text, Source, Line, std::move(Insert1),
                                   std::move(Insert2), std::move(Insert3)))
      .raise();
}

aProgramOption::aProgramOption(std::uint32_t MinArguments, std::uint32_t MaxArguments)
    : minArgumentsField(MinArguments), maxArgumentsField(MaxArguments) {
  // UnboundedList is allowed as the maximum only. A pair (1, UnboundedList) passes all three
  // checks, (UnboundedList, UnboundedList) fails here, and (2, 1) fails the next one.
  if (MinArguments >= UnboundedList)
    RaiseValueError(17201, "progopt", __LINE__, "MinArguments is %(1), but must be less than UnboundedList (%(2)).",
                    UnsignedImage(MinArguments), UnsignedImage(UnboundedList));
  if (MinArguments > MaxArguments)
    RaiseValueError(17202, "progopt", __LINE__,
                    "MinArguments is %(1) and MaxArguments is %(2).  MinArguments must be less than or equal to "
                    "MaxArguments.",
                    UnsignedImage(MinArguments), UnsignedImage(MaxArguments));
  if (MaxArguments > UnboundedList)
    RaiseValueError(17203, "progopt", __LINE__,
                    "MaxArguments is %(1), but must be less than or equal to UnboundedList (%(2)).",
                    UnsignedImage(MaxArguments), UnsignedImage(UnboundedList));
}

// Reaching this is a broken calling rule inside the program and not a mistake on the command line,
// so it raises a fatal error instead of reporting through a processor.
void RaiseValueOptionArgument() {
  anException(operationError,
              aMessage(17801, fatalErrorSeverity,
                       "The handleArgument method of a program option object with no arguments was invoked.  A "
                       "value keyword takes no arguments, so this method should never have been entered.",
                       "progoptv", __LINE__))
      .raise();
}

// Used by the unsigned and the real checks alike, which is possible because the inserts arrive
// already formatted as text.
static const char minMaxText[] =
    "MinValue is %(1) and MaxValue is %(2).  MinValue must be less than or equal to MaxValue.";
static const char initialText[] = "InitialValue is %(1), but must be in the range %(2) .. %(3).";

// Both ends of the range are allowed, and MinValue may equal MaxValue. The range itself is checked
// first, because no InitialValue could lie inside a reversed one.
void CheckUnsignedOptionBounds(std::uint32_t InitialValue, std::uint32_t MinValue, std::uint32_t MaxValue) {
  if (MinValue > MaxValue)
    RaiseValueError(17701, "progoptu", __LINE__, minMaxText, UnsignedImage(MinValue), UnsignedImage(MaxValue));
  if (InitialValue < MinValue || InitialValue > MaxValue)
    RaiseValueError(17702, "progoptu", __LINE__, initialText, UnsignedImage(InitialValue), UnsignedImage(MinValue),
                    UnsignedImage(MaxValue));
}

// Real values in messages: 6 significant digits, trailing zeros kept.
static std::string RealInsert(double Value) { return RealImage(Value, 6, false); }

void CheckRealOptionBounds(double InitialValue, double MinValue, double MaxValue) {
  // Written as a negated test so that NaN is refused: each comparison with NaN is false, so
  // MinValue > MaxValue would let a NaN bound through. The check of InitialValue below is negated
  // for the same reason.
  if (!(MinValue <= MaxValue))
    RaiseValueError(17501, "progoptr", __LINE__, minMaxText, RealInsert(MinValue), RealInsert(MaxValue));
  if (!(InitialValue >= MinValue && InitialValue <= MaxValue))
    RaiseValueError(17502, "progoptr", __LINE__, initialText, RealInsert(InitialValue), RealInsert(MinValue),
                    RealInsert(MaxValue));
}

static std::string TokenIndexImage(const aProgramArgumentsProcessor &Processor) {
  return UnsignedImage(Processor.currentTokenIndex());
}

static const char unsignedRangeText[] =
    "[progoptu.handleArgument] Com%(a)mand Line Error:  Token %(1) in the program arguments is \"%(2)\" and appears "
    "as the argument for the \"%(3)\" keyword.  This keyword requires its argument to be either an unsigned decimal "
    "integer or an unsigned hexadecimal integer in the range %(4) .. %(5).  This token has therefore been ignored.";

// Returns true with Value set, or false after reporting an error, in which case Value is left as
// it was. The token passes through three stages: its form, its conversion to 32 bits and its
// range.
bool ConvertUnsignedArgument(aProgramArgumentsProcessor &Processor, const char *Token, bool IsPath,
                             std::uint32_t MinValue, std::uint32_t MaxValue, std::uint32_t &Value) {
  // The three refusals share one text and also one recorded source line, that of this lambda, so
  // only Number tells them apart: 17704 for the form, 17706 for overflow and 17705 for the range.
  // The result is false, so that a caller can report and return in one statement.
  auto refuse = [&](std::uint16_t Number) {
    Processor.report(aMessage(Number, errorSeverity, unsignedRangeText, "progoptu", __LINE__,
                              TokenIndexImage(Processor), Token, Processor.currentKeyword(), UnsignedImage(MinValue),
                              UnsignedImage(MaxValue)));
    return false;
  };
  // A path is refused before its text is looked at, so even a path named "12" is not taken as a
  // number.
  if (IsPath) {
    Processor.report(aMessage(17703, errorSeverity,
                              "[progoptu.handleArgument] Com%(a)mand Line Error:  Token %(1) in the program "
                              "arguments is a path name specified for the \"%(2)\" keyword.  This keyword requires "
                              "unsigned integers.  This token and the preceding \"-path\" keyword have therefore "
                              "been ignored.",
                              "progoptu", __LINE__, TokenIndexImage(Processor), Processor.currentKeyword()));
    return false;
  }
  // The decimal test comes first, so a token that passes both tests is read as decimal.
  bool decimal = aProgramArgumentsProcessor::isDecimalInteger(Token);
  if (!decimal && !aProgramArgumentsProcessor::isHexadecimalInteger(Token)) return refuse(17704);
  std::uint32_t number;
  try {
    number = decimal ? UnsignedValue(Token) : HexadecimalValue(Token);
  } catch (const anException &failure) {
    // The form was checked above, but a well-formed number may still be too large. That is the
    // user's error and is reported; other kinds of failure contradict the form check and raise an
    // assertionError.
    if (failure.kind() == overflowError) return refuse(17706);
    anException(assertionError, aMessage(17707, fatalErrorSeverity, "[progoptu.handleArgument] Impossible:  kind = %(1).",
                                         "progoptu", __LINE__, ExceptionKindImage(failure.kind())))
        .raise();
  }
  // Both limits are accepted: with 1 .. 10, the numbers 0 and 11 are refused and 10 is stored.
  if (number < MinValue || number > MaxValue) return refuse(17705);
  Value = number;
  return true;
}

static const char realRangeText[] =
    "Com%(a)mand Line Error:  Token %(1) in the program arguments is \"%(2)\" and appears as the argument for the "
    "\"%(3)\" keyword.  This keyword requires its argument to be a real number in the range %(4) .. %(5).  This "
    "token has therefore been ignored.";

// Follows the same contract as ConvertUnsignedArgument, except that the form is not tested
// beforehand: RealValue reports a bad form by a formatError, and an underflow still counts as
// success.
bool ConvertRealArgument(aProgramArgumentsProcessor &Processor, const char *Token, bool IsPath, double MinValue,
                         double MaxValue, double &Value) {
  auto refuse = [&](std::uint16_t Number) {
    Processor.report(aMessage(Number, errorSeverity, realRangeText, "progoptr", __LINE__, TokenIndexImage(Processor),
                              Token, Processor.currentKeyword(), RealInsert(MinValue), RealInsert(MaxValue)));
    return false;
  };
  if (IsPath) {
    Processor.report(aMessage(17503, errorSeverity,
                              "Com%(a)mand Line Error:  Token %(1) in the program arguments is a path name specified "
                              "for the \"%(2)\" keyword.  This keyword requires its argument to be a real number.  "
                              "This token and the preceding \"-path\" keyword have therefore been ignored.",
                              "progoptr", __LINE__, TokenIndexImage(Processor), Processor.currentKeyword()));
    return false;
  }
  double number;
  try {
    number = RealValue(Token);
  } catch (const anException &failure) {
    switch (failure.kind()) {
    case formatError:
      return refuse(17505);
    case overflowError:
      return refuse(17506);
    // A value too small to represent is replaced and not refused: only a warning is reported,
    // Value becomes MinValue and the caller sees true. MinValue is inside the range, which zero
    // need not be; with 0.5 .. 2 the option gets 0.5.
    case underflowError:
      Processor.report(aMessage(17507, warningSeverity,
                                "Com%(a)mand Line Error:  Token %(1) in the program arguments is \"%(2)\" and appears "
                                "as the argument for the \"%(3)\" keyword.  An underflow error was reported when "
                                "converting this token to its internal form.  The minimum value for this keyword "
                                "(%(4)) has therefore been used in place of the value specified by the token.",
                                "progoptr", __LINE__, TokenIndexImage(Processor), Token, Processor.currentKeyword(),
                                RealInsert(MinValue)));
      Value = MinValue;
      return true;
    default:
      anException(assertionError, aMessage(17508, fatalErrorSeverity, "impossible", "progoptr", __LINE__)).raise();
    }
  }
  // NaN is inside no range.
  if (!(number >= MinValue && number <= MaxValue)) return refuse(17504);
  Value = number;
  return true;
}

// Whether Name begins with the N characters of Token, ignoring case.
static bool BeginsWith(const char *Name, const char *Token, std::size_t N) {
  // The length test keeps a name shorter than the token from matching, so "on" does not begin with
  // "only".
  return std::strlen(Name) >= N && CompareIgnoringCaseN(Name, Token, static_cast<long>(N)) == 0;
}

// Finds the entry whose name equals Token or is the only one beginning with it. Table must end
// with an empty name and be ordered by first character, in lower case. Names with a common
// beginning must be adjacent, the shorter first: were "only" before "on", the token "on" would be
// called ambiguous. An unknown token returns false without a report, an ambiguous one with a
// report; Value changes only on success.
bool LookUpOptionValueName(aProgramArgumentsProcessor &Processor, const char *Token,
                           const aProgramOptionValueName *Table, std::uint32_t &Value) {
  std::size_t n = std::strlen(Token);
  unsigned char c = static_cast<unsigned char>(Token[0]);
  // Only the first character is folded here, for the ordered scan; BeginsWith ignores case for the
  // rest.
  if (c >= 'A' && c <= 'Z') c = static_cast<unsigned char>(c - 'A' + 'a');
  for (const aProgramOptionValueName *entry = Table; entry->name[0] != '\0'; ++entry) {
    unsigned char first = static_cast<unsigned char>(entry->name[0]);
    if (first < c) continue;
    // The order of the table means no later entry can match. An empty Token has c equal to 0 and
    // so stops at the first entry.
    if (first > c) return false;
    if (!BeginsWith(entry->name, Token, n)) continue;
    const aProgramOptionValueName *next = entry + 1;
    // Only the next entry is examined, which suffices because similar names are adjacent. With
    // "red" and "reset" in the table, "red" matches by its full length, "res" matches only
    // "reset", and "re" fits both and goes on to the report.
    if (std::strlen(entry->name) == n || next->name[0] == '\0' || !BeginsWith(next->name, Token, n)) {
      Value = entry->value;
      return true;
    }
    // The message names each candidate, so the whole table is scanned again.
    std::vector<std::string> names;
    for (const aProgramOptionValueName *other = Table; other->name[0] != '\0'; ++other)
      if (BeginsWith(other->name, Token, n)) names.push_back(other->name);
    Processor.report(aMessage(18001, errorSeverity,
                              "[handleArgument] Command Line Error:  Argument %(1) (\"%(2)\") is ambiguous because it "
                              "is an initial substring of the possible values {%(3)}, without being equal to any one "
                              "of them.  The argument has therefore been ignored.",
                              "progopva", __LINE__, TokenIndexImage(Processor), Token, QuotedNameList(names)));
    return false;
  }
  return false;
}
