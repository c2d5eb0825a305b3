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
#include "cppbase/value_image.h"
#include "oslayer/regular_file.h"
#include "server/channel.h"
#include "server/internal_module_registry.h"
#include "server/module_chain.h"

namespace {

const std::string lineBlanks = " \t";
const std::string frequencySuffix = "QVOX_FREQUENCY_SUFFIX";
constexpr uint32_t rateFieldMask = 0xFFFFF;

// The synthesis line of a plan, in any of its forms (INTERNAL, LOCAL,
// REMOTE ...): its module's voice reader and its arguments after the
// internal module's name.
struct aVoiceLine {
  aVoiceRateReader reader;
  std::string arguments;
  std::string module;
};

aVoiceLine VoiceLineOf(const aModulePlan &plan) {
  for (const aPlannedModule &planned : plan) {
    if (planned.variable)
      continue;
    std::string arguments;
    const std::string name = PlannedModuleName(planned.rest, &arguments);
    if (const aVoiceRateReader reader = findVoiceRateReader(name); reader.rate != nullptr)
      return {reader, arguments, planned.role};
  }
  return {};
}

// The role of the plan's synthesis module, by its internal module name;
// empty for none.
std::string SynthesisRoleOf(const aModulePlan &plan) {
  for (const aPlannedModule &planned : plan) {
    const std::string name = planned.variable ? std::string() : PlannedModuleName(planned.rest);
    if (name == "reslpccs" || name == "catsynth" || name == "wavesynt")
      return planned.role;
  }
  return {};
}

std::string VoiceFileOf(const aVoiceLine &line, const std::string &arguments) {
  aModuleArgumentVector words;
  splitModuleArguments(arguments, words);
  return line.reader.voiceFile(words.count(), words.vector());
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
  // voice file it names for each kilohertz, where the mark reaches it. The
  // arguments are read once; each kilohertz costs one look for its file.
  std::string content;
  if (ReadRegularFile(fileName, maximumSetupFileSize, content) != fileRead)
    return {};
  aMessageList dropped;
  aMessageList *droppedList = &dropped;
  aModuleSequence scratch(&droppedList);
  // Stands for the kilohertz in a plan made to see where the rate goes: a
  // word the file does not hold, printable, as a module reads its paths.
  std::string kilohertzMark = "@kHz@";
  while (content.find(kilohertzMark) != std::string::npos)
    kilohertzMark += '@';
  aChannelVariables variables = variablesField;
  variables[frequencySuffix] = kilohertzMark;
  std::istringstream stream(content);
  aModulePlan plan;
  if (!scratch.planModuleLines(stream, variables, fileName, plan))
    return {};
  const aVoiceLine line = VoiceLineOf(plan);
  if (line.reader.rate == nullptr)
    return {};
  const std::string marked = VoiceFileOf(line, line.arguments);
  if (marked.find(kilohertzMark) == std::string::npos)
    return {};
  std::vector<uint32_t> rates;
  for (uint32_t kilohertz = 0; kilohertz <= rateFieldMask / 1000; ++kilohertz) {
    std::string file = marked;
    ReplaceEvery(file, kilohertzMark, ZeroFilledImage(kilohertz, 2));
    const uint32_t rate = line.reader.rate(file);
    // A voice is picked only at its own kilohertz.
    if (rate != 0 && rate / 1000 == kilohertz)
      rates.push_back(rate);
  }
  return rates;
}

bool aChannel::voiceHoldsRate(const aModulePlan &plan, uint32_t audioFormat, const std::string &fileName) {
  const aVoiceLine line = VoiceLineOf(plan);
  const uint32_t asked = audioFormat & rateFieldMask;
  if (line.reader.rate == nullptr) {
    // No channel makes samples at 0 Hz, with a synthesis module or without;
    // any other rate of a synthesis module that reads its voice only when
    // set up is checked then.
    if (asked == 0) {
      const std::string synthesis = SynthesisRoleOf(plan);
      refuseRate(fileName, audioFormat, synthesis.empty() ? "(none)" : synthesis,
                 synthesis.empty() ? "1 to " + UnsignedImage(rateFieldMask) : "other than 0");
    }
    return asked != 0;
  }
  const uint32_t held = line.reader.rate(VoiceFileOf(line, line.arguments));
  // A missing voice reads as 0 Hz, which is no rate of any voice; a broken
  // one is named by the module's set-up, not taken for a rate.
  if (asked != 0 && held != 0 && (held == asked || held == brokenVoiceRate))
    return true;
  std::vector<uint32_t> rates = voiceRatesByKilohertz(fileName);
  // The file picked for the asked kilohertz holds another kilohertz's
  // voice: a voice put in the wrong place, named by the module's set-up.
  if (asked != 0 && !rates.empty() && held != 0 && held != brokenVoiceRate && held / 1000 != asked / 1000)
    return true;
  if (rates.empty() && held != 0 && held != brokenVoiceRate)
    rates.push_back(held); // one voice, whatever the rate
  // No voice at all: the module's own messages say what is missing.
  if (rates.empty() && asked != 0)
    return true;
  refuseRate(fileName, audioFormat, line.module, rates.empty() ? "no" : RatesImage(rates));
  return false;
}

void aChannel::refuseRate(const std::string &fileName, uint32_t audioFormat, const std::string &module,
                          const std::string &rates) {
  post(aMessage(46147, errorSeverity,
                "aChannel :: open failed for %(1).  Audio format %(2) asks for %(3) Hz; the synthesis module %(4) "
                "makes %(5) Hz",
                TTS_HERE, FileNameImage(fileName), UnsignedImage(audioFormat), UnsignedImage(audioFormat & rateFieldMask),
                ValueImage(module),
                rates));
}
