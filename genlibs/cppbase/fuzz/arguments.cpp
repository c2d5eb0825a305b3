// Argument vectors from bytes: tokens separated by NUL, run against a table
// with every kind of option. Whatever the tokens, the run must end normally
// with only reported messages and leave the processor ready for the next.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "cppbase/arguments_processor.h"
#include "cppbase/message_list.h"

namespace {

class aFormattingSink : public aMessageHandler {
public:
  aMessageSeverity maximumSeverity() const override { return highest; }
  void handleMessage(const aMessage &message) override {
    // A reported message must never be a fatal one.
    if (message.severity() == fatalErrorSeverity) std::abort();
    if (message.severity() > highest) highest = message.severity();
    list.formatMessage(message, true);
  }
  aMessageSeverity highest = informationSeverity;
  aMessageList list{true};
};

const aProgramOptionValueName modes[] = {{"terse", 0}, {"verbatim", 2}, {"verbose", 1}, {"", 0}};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
  std::vector<std::string> tokens{"fuzzed"};
  std::string current;
  for (size_t i = 0; i < size && tokens.size() < 200; ++i) {
    if (data[i] == 0) {
      tokens.push_back(current);
      current.clear();
    } else {
      current += static_cast<char>(data[i]);
    }
  }
  tokens.push_back(current);
  std::vector<const char *> vector;
  for (const std::string &token : tokens) vector.push_back(token.c_str());

  aProgramOptionWithValue<bool> flag(false);
  aProgramOptionWithPathArgument path(aString("default"), false);
  aProgramOptionWithOptionalPathArgument optional;
  aProgramOptionWithPathListArgument list(3);
  aProgramOptionWithOneUnsignedArgument<std::uint16_t, 0, 10> small(5);
  aProgramOptionWithOneUnsignedArgument<std::uint32_t> large(0);
  aProgramOptionWithOneRealArgument<float> real(0.5f, 0.0f, 1.0f);
  aProgramOptionWithValueArgument<std::uint32_t> mode(modes);
  aProgramOptionWithPathArgument freeStanding;
  const aProgramArgumentsDescriptor table[] = {
      {"-d", 1, &flag},        {"-dir", 0, &path},       {"-dirs", 0, &list}, {"-large", 0, &large},
      {"-mode", 0, &mode},     {"-nod", 0, &flag},       {"-opt", 0, &optional}, {"-real", 0, &real},
      {"-small", 0, &small},   {"", 0, nullptr}};
  const aProgramArgumentsDescriptor additional[] = {{"-extra", 1, &flag}, {"", 0, nullptr}};

  aProgramArgumentsProcessor processor("fuzzed program", table);
  aFormattingSink sink;
  processor.processProgramArguments(static_cast<std::uint32_t>(vector.size()), vector.data(), &freeStanding,
                                    additional, sink);
  if (processor.isActive()) std::abort();
  if (small.value() > 10 || list.paths().count() > 3) std::abort();
  float value = real.value();
  if (!(value >= 0.0f && value <= 1.0f)) std::abort();
  // A second run on the same processor must be accepted.
  processor.processProgramArguments(1, vector.data(), nullptr, nullptr, sink);
  return 0;
}
