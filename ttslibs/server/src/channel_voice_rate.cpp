// The rate an OPEN asks for against the rates its set-up file's voices
// hold, looked at before any module of the file is set up: a set-up file
// that picks its voice by the whole kilohertz of the rate (a voice file name
// with ${QVOX_FREQUENCY_SUFFIX} in it) names no voice at all for a
// kilohertz it was not made for, and its modules would fail on missing
// files under the data folder.
#include <sstream>
#include <vector>

#include "chanpack/language_codes.h"
#include "chanpack/module_contract.h"
#include "cppbase/images.h"
#include "cppbase/text_functions.h"
#include "oslayer/regular_file.h"
#include "server/channel.h"
#include "server/internal_module_registry.h"

namespace {

const std::string lineBlanks = " \t";
const std::string frequencySuffix = "QVOX_FREQUENCY_SUFFIX";
// Stands for the kilohertz in a plan made to see where the rate goes; no
// path holds it.
const std::string kilohertzMark = "\x1e";
constexpr uint32_t rateFieldMask = 0xFFFFF;

// The synthesis line of a plan: its module's rate function and its
// arguments after the internal module's name.
struct aVoiceLine {
  aVoiceRateFunction rate = nullptr;
  std::string arguments;
  std::string module;
};

aVoiceLine VoiceLineOf(const aModulePlan &plan) {
  for (const aPlannedModule &planned : plan) {
    if (planned.variable)
      continue;
    std::string rest = planned.rest;
    std::string name = NextToken(rest, lineBlanks);
    std::string keyword = name;
    ToUpperCase(keyword);
    if (keyword == "INTERNAL")
      name = NextToken(rest, lineBlanks);
    TrimLeading(rest, lineBlanks);
    if (const aVoiceRateFunction rate = findVoiceRateFunction(name))
      return {rate, rest, planned.role};
  }
  return {};
}

uint32_t RateOf(const aVoiceLine &line, const std::string &arguments) {
  aModuleArgumentVector words;
  splitModuleArguments(arguments, words);
  return line.rate(words.count(), words.vector());
}

void ReplaceEvery(std::string &text, const std::string &what, const std::string &with) {
  for (size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + with.size()))
    text.replace(at, what.size(), with);
}

// "8000, 11025 or 16000".
std::string RatesImage(const std::vector<uint32_t> &rates) {
  std::string image;
  for (size_t i = 0; i < rates.size(); ++i)
    image += (i == 0 ? "" : i + 1 == rates.size() ? " or " : ", ") + UnsignedImage(rates[i]);
  return image;
}

} // namespace

std::vector<uint32_t> aChannel::voiceRatesByKilohertz(const std::string &fileName) {
  // The file made into a plan again, the kilohertz left as a mark: the
  // voice it names for each kilohertz, where the mark reaches the voice.
  std::string content;
  if (ReadRegularFile(fileName, maximumSetupFileSize, content) != fileRead)
    return {};
  aMessageList dropped;
  aMessageList *droppedList = &dropped;
  aModuleSequence scratch(&droppedList);
  aChannelVariables variables = variablesField;
  variables[frequencySuffix] = kilohertzMark;
  std::istringstream stream(content);
  aModulePlan plan;
  if (!scratch.planModuleLines(stream, variables, fileName, plan))
    return {};
  const aVoiceLine line = VoiceLineOf(plan);
  if (line.rate == nullptr || line.arguments.find(kilohertzMark) == std::string::npos)
    return {};
  std::vector<uint32_t> rates;
  for (uint32_t kilohertz = 0; kilohertz <= rateFieldMask / 1000; ++kilohertz) {
    std::string arguments = line.arguments;
    ReplaceEvery(arguments, kilohertzMark, ZeroFilledImage(kilohertz, 2));
    const uint32_t rate = RateOf(line, arguments);
    // A voice is picked only at its own kilohertz.
    if (rate != 0 && rate / 1000 == kilohertz)
      rates.push_back(rate);
  }
  return rates;
}

bool aChannel::voiceHoldsRate(const aModulePlan &plan, uint32_t audioFormat, const std::string &fileName) {
  const aVoiceLine line = VoiceLineOf(plan);
  if (line.rate == nullptr)
    return true;
  const uint32_t asked = audioFormat & rateFieldMask;
  const uint32_t held = RateOf(line, line.arguments);
  // A broken voice is named by the module's set-up, not taken for a rate.
  if (held == asked || held == brokenVoiceRate)
    return true;
  std::vector<uint32_t> rates = voiceRatesByKilohertz(fileName);
  // The file picked for the asked kilohertz holds another kilohertz's
  // voice: a voice put in the wrong place, named by the module's set-up.
  if (!rates.empty() && held != 0 && held / 1000 != asked / 1000)
    return true;
  if (rates.empty() && held != 0)
    rates.push_back(held); // one voice, whatever the rate
  // No voice at all: the module's own messages say what is missing.
  if (rates.empty())
    return true;
  refuseRate(fileName, audioFormat, line.module, RatesImage(rates));
  return false;
}

void aChannel::refuseRate(const std::string &fileName, uint32_t audioFormat, const std::string &module,
                          const std::string &rates) {
  post(aMessage(46147, errorSeverity,
                "aChannel :: open failed for %(1).  Audio format %(2) asks for %(3) Hz; the synthesis module %(4) "
                "makes %(5) Hz",
                TTS_HERE, fileName, UnsignedImage(audioFormat), UnsignedImage(audioFormat & rateFieldMask), module,
                rates));
}
