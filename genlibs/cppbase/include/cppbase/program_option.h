#pragma once
// Program options: the object behind one or more command-line keywords. It
// says how many arguments its keyword takes, turns argument tokens into a
// typed value, refuses bad tokens with a "Command Line Error" message through
// the arguments processor, and can put its default back. A setup declares
// its options, runs aProgramArgumentsProcessor over its arguments and then
// reads the values.

#include <cstdint>
#include <type_traits>

#include "cppbase/astring.h"
#include "cppbase/path_list.h"

class aProgramArgumentsProcessor;

// MaxArguments meaning "no upper bound".
constexpr std::uint32_t UnboundedList = 255;

class aProgramOption {
public:
  // 17201: MinArguments not below 255; 17202: MinArguments above
  // MaxArguments; 17203: MaxArguments above 255 (all valueError).
  aProgramOption(std::uint32_t MinArguments, std::uint32_t MaxArguments);
  virtual ~aProgramOption() = default;
  aProgramOption(const aProgramOption &) = delete;
  aProgramOption &operator=(const aProgramOption &) = delete;

  // Offered one argument token (IsPath: it followed "-path"); true when the
  // token was accepted. Bad tokens are reported through the processor.
  virtual bool handleArgument(aProgramArgumentsProcessor &Processor, const char *Token, bool IsPath) = 0;
  // The keyword was met: Value is the descriptor entry's value; the option
  // gives its argument counts.
  virtual void handleKeyword(aProgramArgumentsProcessor &Processor, const char *Keyword, std::uint32_t Value,
                             std::uint32_t &MinArguments, std::uint32_t &MaxArguments) = 0;
  // Puts the default back after an argument list that came out short.
  virtual void reset() = 0;

  std::uint32_t minArguments() const { return minArgumentsField; }
  std::uint32_t maxArguments() const { return maxArgumentsField; }

protected:
  void reportCounts(std::uint32_t &MinArguments, std::uint32_t &MaxArguments) const {
    MinArguments = minArgumentsField;
    MaxArguments = maxArgumentsField;
  }

private:
  std::uint32_t minArgumentsField;
  std::uint32_t maxArgumentsField;
};

// Shared work of the templates below.
[[noreturn]] void RaiseValueOptionArgument(); // 17801
void CheckUnsignedOptionBounds(std::uint32_t InitialValue, std::uint32_t MinValue, std::uint32_t MaxValue);
void CheckRealOptionBounds(double InitialValue, double MinValue, double MaxValue);
// The unsigned and real argument rules; true (and Value set) when accepted.
bool ConvertUnsignedArgument(aProgramArgumentsProcessor &Processor, const char *Token, bool IsPath,
                             std::uint32_t MinValue, std::uint32_t MaxValue, std::uint32_t &Value);
bool ConvertRealArgument(aProgramArgumentsProcessor &Processor, const char *Token, bool IsPath, double MinValue,
                         double MaxValue, double &Value);

// A keyword without arguments that stores its descriptor entry's value:
// bool (true for any value but 0) or a 32-bit enumeration.
template <typename T> class aProgramOptionWithValue : public aProgramOption {
public:
  explicit aProgramOptionWithValue(T InitialValue)
      : aProgramOption(0, 0), valueField(InitialValue), initialValueField(InitialValue) {}

  bool handleArgument(aProgramArgumentsProcessor &, const char *, bool) override { RaiseValueOptionArgument(); }
  void handleKeyword(aProgramArgumentsProcessor &, const char *, std::uint32_t Value, std::uint32_t &MinArguments,
                     std::uint32_t &MaxArguments) override {
    if constexpr (std::is_same_v<T, bool>) valueField = Value != 0;
    else valueField = static_cast<T>(Value);
    reportCounts(MinArguments, MaxArguments);
  }
  void reset() override { valueField = initialValueField; }

  T value() const { return valueField; }

private:
  T valueField;
  T initialValueField;
};

// One entry of a value-name table: lower-case name and its value. A table is
// sorted by name (byte order) and ends with an entry whose name is "".
struct aProgramOptionValueName {
  const char *name;
  std::uint32_t value;
};

// Looks Token up in Table: an exact name, or the beginning of exactly one
// name, ignoring case. A token that begins several names and equals none is
// reported (18001); no match is refused silently.
bool LookUpOptionValueName(aProgramArgumentsProcessor &Processor, const char *Token,
                           const aProgramOptionValueName *Table, std::uint32_t &Value);

// One argument that names a value of a table.
template <typename E> class aProgramOptionWithValueArgument : public aProgramOption {
public:
  explicit aProgramOptionWithValueArgument(const aProgramOptionValueName *Table)
      : aProgramOption(1, 1), valueField(static_cast<E>(0)), initialValueField(static_cast<E>(0)),
        tableField(Table) {}

  bool handleArgument(aProgramArgumentsProcessor &Processor, const char *Token, bool) override {
    std::uint32_t value;
    if (!LookUpOptionValueName(Processor, Token, tableField, value)) return false;
    valueField = static_cast<E>(value);
    return true;
  }
  void handleKeyword(aProgramArgumentsProcessor &, const char *, std::uint32_t Value, std::uint32_t &MinArguments,
                     std::uint32_t &MaxArguments) override {
    valueField = static_cast<E>(Value);
    reportCounts(MinArguments, MaxArguments);
  }
  void reset() override { valueField = initialValueField; }

  E value() const { return valueField; }

private:
  E valueField;
  E initialValueField;
  const aProgramOptionValueName *tableField;
};

// One path argument.
class aProgramOptionWithPathArgument : public aProgramOption {
public:
  aProgramOptionWithPathArgument(const aString &InitialPath = aString(), bool AllowEmpty = true);

  bool handleArgument(aProgramArgumentsProcessor &Processor, const char *Token, bool IsPath) override;
  void handleKeyword(aProgramArgumentsProcessor &Processor, const char *Keyword, std::uint32_t Value,
                     std::uint32_t &MinArguments, std::uint32_t &MaxArguments) override;
  void reset() override;

  const aString &value() const { return valueField; }

protected:
  aProgramOptionWithPathArgument(std::uint32_t MinArguments, const aString &InitialPath, bool AllowEmpty);

  aString valueField;
  bool allowEmptyField;
  aString initialValueField;
};

// One path argument or none; tells whether its keyword was given.
class aProgramOptionWithOptionalPathArgument : public aProgramOptionWithPathArgument {
public:
  aProgramOptionWithOptionalPathArgument(const aString &InitialPath = aString(), bool AllowEmpty = true);

  bool handleArgument(aProgramArgumentsProcessor &Processor, const char *Token, bool IsPath) override;
  void handleKeyword(aProgramArgumentsProcessor &Processor, const char *Keyword, std::uint32_t Value,
                     std::uint32_t &MinArguments, std::uint32_t &MaxArguments) override;
  void reset() override;

  bool isSpecified() const { return givenField; }

private:
  bool givenField = false;
};

// One to MaxArguments paths (MaxArguments 1 to 254; 255 fails with 15801).
class aProgramOptionWithPathListArgument : public aProgramOption {
public:
  explicit aProgramOptionWithPathListArgument(std::uint32_t MaxArguments);

  bool handleArgument(aProgramArgumentsProcessor &Processor, const char *Token, bool IsPath) override;
  void handleKeyword(aProgramArgumentsProcessor &Processor, const char *Keyword, std::uint32_t Value,
                     std::uint32_t &MinArguments, std::uint32_t &MaxArguments) override;
  void reset() override;

  const aPathList &paths() const { return pathsField; }

private:
  aPathList pathsField;
};

// One number in MinValue .. MaxValue that reset puts back to its initial
// value: what the unsigned and real options below share.
template <typename T> class aProgramOptionWithOneBoundedArgument : public aProgramOption {
public:
  void handleKeyword(aProgramArgumentsProcessor &, const char *, std::uint32_t, std::uint32_t &MinArguments,
                     std::uint32_t &MaxArguments) override {
    reportCounts(MinArguments, MaxArguments);
  }
  void reset() override { valueField = initialValueField; }

  T value() const { return valueField; }

protected:
  aProgramOptionWithOneBoundedArgument(T InitialValue, T MinValue, T MaxValue)
      : aProgramOption(1, 1), valueField(InitialValue), initialValueField(InitialValue), minValueField(MinValue),
        maxValueField(MaxValue) {}

  T valueField;
  T initialValueField;
  T minValueField;
  T maxValueField;
};

// One unsigned integer, decimal or hexadecimal ("0x"), in MinValue ..
// MaxValue. T is std::uint16_t or std::uint32_t; Lowest and Highest are the
// bounds an instance uses unless it passes narrower ones.
template <typename T, T Lowest = 0, T Highest = static_cast<T>(~T(0))>
class aProgramOptionWithOneUnsignedArgument : public aProgramOptionWithOneBoundedArgument<T> {
public:
  explicit aProgramOptionWithOneUnsignedArgument(T InitialValue, T MinValue = Lowest, T MaxValue = Highest)
      : aProgramOptionWithOneBoundedArgument<T>(InitialValue, MinValue, MaxValue) {
    CheckUnsignedOptionBounds(InitialValue, MinValue, MaxValue);
  }

  bool handleArgument(aProgramArgumentsProcessor &Processor, const char *Token, bool IsPath) override {
    std::uint32_t value;
    if (!ConvertUnsignedArgument(Processor, Token, IsPath, this->minValueField, this->maxValueField, value))
      return false;
    this->valueField = static_cast<T>(value);
    return true;
  }

  T minValue() const { return this->minValueField; }
  T maxValue() const { return this->maxValueField; }
};

// The fixed-formant options of the synthesizers: an unsigned number in
// 1 .. 65534 that starts at 1200 for a frequency and at 2000 for a bandwidth.
using aFixedFormantOption = aProgramOptionWithOneUnsignedArgument<std::uint32_t, 1, 65534>;

class aProgramOptionWithFFFreq : public aFixedFormantOption {
public:
  aProgramOptionWithFFFreq() : aFixedFormantOption(1200) {}
};

class aProgramOptionWithFFInBW : public aFixedFormantOption {
public:
  aProgramOptionWithFFInBW() : aFixedFormantOption(2000) {}
};

class aResLPCProgramOptionWithFFFreq : public aFixedFormantOption {
public:
  aResLPCProgramOptionWithFFFreq() : aFixedFormantOption(1200) {}
};

class aResLPCProgramOptionWithFFInBW : public aFixedFormantOption {
public:
  aResLPCProgramOptionWithFFInBW() : aFixedFormantOption(2000) {}
};

// One real number in MinValue .. MaxValue; T is float or double.
template <typename T> class aProgramOptionWithOneRealArgument : public aProgramOptionWithOneBoundedArgument<T> {
public:
  aProgramOptionWithOneRealArgument(T InitialValue, T MinValue, T MaxValue)
      : aProgramOptionWithOneBoundedArgument<T>(InitialValue, MinValue, MaxValue) {
    CheckRealOptionBounds(InitialValue, MinValue, MaxValue);
  }

  bool handleArgument(aProgramArgumentsProcessor &Processor, const char *Token, bool IsPath) override {
    double value;
    if (!ConvertRealArgument(Processor, Token, IsPath, this->minValueField, this->maxValueField, value))
      return false;
    this->valueField = static_cast<T>(value);
    return true;
  }
};
