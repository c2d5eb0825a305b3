#include "server/module_chain.h"

#include <array>
#include <vector>

#include "chanpack/language_codes.h"
#include "cppbase/images.h"
#include "cppbase/text_functions.h"
#include "server/channel_setup_file.h"
#include "server/internal_module_registry.h"
#include "server/module.h"

namespace {

const std::string chainLineBlanks = " \t";
const std::string chainRefusal = "aModuleSequence::loadChannelInitializationFile: ";

using aStage = aModuleStage;
constexpr aStage stageCount = besideStage; // the stages; past them, none
constexpr std::array<const char *, moduleStageCount> stageNames = {
    "e-mail preprocessor", "front end",     "durations module", "intonation module", "unit selection",
    "concatenation",       "wave synthesizer", "synthesizer",    "tree module"};

// Roles the channel sends its commands to: only their own kind may hold them.
constexpr const char *ownedRoles[] = {"emupp", "frontend", "cataie", "catsynth", "reslpccs", "wavesynt"};

// What must run before a stage.
constexpr std::array<aStage, stageCount> needs = {stageCount,     stageCount,     frontEndStage,
                                                  durationsStage, durationsStage, selectionStage,
                                                  concatenationStage, selectionStage};
// Where a stage stands in the order: the synthesizer in concatenation's place.
constexpr unsigned Rank(aStage stage) { return stage == synthesizerStage ? concatenationStage : stage; }

struct aJudgedLine {
  const aPlannedModule *line;
  const aModuleKind *kind;
  std::vector<std::string> words; // the arguments
};

std::vector<std::string> ArgumentWords(const std::string &arguments) {
  aModuleArgumentVector vector;
  splitModuleArguments(arguments, vector);
  std::vector<std::string> words;
  for (int32_t i = 1; i < vector.count(); ++i)
    words.emplace_back(vector.vector()[i]);
  return words;
}

// The language folder ("engusg") the line's data paths lead through, when
// it names exactly one.
std::string LanguageOf(const std::vector<std::string> &words) {
  std::string found;
  for (const std::string &word : words)
    for (size_t start = 0; start <= word.size();) {
      const size_t stop = std::min(word.find('/', start), word.size());
      const std::string part = word.substr(start, stop - start);
      for (unsigned index = 1; index <= 18 && !part.empty(); ++index)
        if (part == languageCodeText(index)) {
          if (!found.empty() && found != part)
            return {};
          found = part;
        }
      start = stop + 1;
    }
  return found;
}

// The file after "-i", less its extension: the voice a line reads.
std::string VoiceOf(const std::vector<std::string> &words) {
  for (size_t i = 0; i + 1 < words.size(); ++i)
    if (words[i] == "-i") {
      const std::string &file = words[i + 1];
      const size_t dot = file.rfind('.');
      return dot == std::string::npos || file.find('/', dot) != std::string::npos ? file : file.substr(0, dot);
    }
  return {};
}

// A role the channel sends commands to holds only its own kind, and such a
// kind only that role.
bool RoleMismatch(const std::string &role, const aModuleKind &kind) {
  if (kind.role != nullptr)
    return CompareIgnoringCase(role.c_str(), kind.role) != 0;
  for (const char *owned : ownedRoles)
    if (CompareIgnoringCase(role.c_str(), owned) == 0)
      return true;
  return false;
}

// A line's data is for the front end's language: the language folder it
// names, and the English-only or multilingual kind it is.
bool SameLanguage(const aJudgedLine &frontEnd, const aJudgedLine &line) {
  const bool english = frontEnd.kind->language != nullptr;
  std::string language = LanguageOf(frontEnd.words);
  if (language.empty() && english)
    language = frontEnd.kind->language;
  const std::string own = LanguageOf(line.words);
  if (!own.empty() && own != language)
    return false;
  if (line.kind->language != nullptr && (!english || language != line.kind->language))
    return false;
  return !(line.kind->multilingual && english);
}

// The synthesizer reads the voice its unit selection picked the units of.
bool SameVoice(const aJudgedLine &selection, const aJudgedLine &synthesizer) {
  const std::string picked = VoiceOf(selection.words), read = VoiceOf(synthesizer.words);
  return picked.empty() || read.empty() || picked == read;
}

} // namespace

std::string PlannedModuleName(const std::string &rest, std::string *arguments) {
  std::string line = rest;
  std::string name = NextToken(line, chainLineBlanks);
  std::string upper = name;
  ToUpperCase(upper);
  if (upper == "INTERNAL" || upper == "LOCAL" || upper == "THREAD") {
    name = NextToken(line, chainLineBlanks);
  } else if (upper == "REMOTE") {
    // REMOTE HOST host VIA transport name arguments
    for (int word = 0; word < 4; ++word)
      NextToken(line, chainLineBlanks);
    name = NextToken(line, chainLineBlanks);
  }
  TrimLeading(line, chainLineBlanks);
  if (arguments != nullptr)
    *arguments = line;
  return name;
}

std::optional<aMessage> ModuleChainRefusal(const aModulePlan &plan, const std::string &fileName) {
  for (const aPlannedModule &planned : plan)
    if (!planned.variable)
      return std::nullopt;
  return aMessage(46521, errorSeverity, chainRefusal + "%(1) has no module line", TTS_HERE, fileName);
}

std::optional<aMessage> ModuleChainFault(const aModulePlan &plan, const std::string &prefix,
                                         const std::string &where) {
  const auto fault = [&](uint16_t number, const std::string &text, uint32_t line, const std::string &third = {},
                         const std::string &fourth = {}, const std::string &fifth = {}) {
    return aMessage(number, warningSeverity, prefix + text, TTS_HERE, where, UnsignedImage(line), third, fourth,
                    fifth);
  };
  std::vector<aJudgedLine> lines;
  for (const aPlannedModule &planned : plan) {
    if (planned.variable)
      continue;
    std::string arguments;
    const std::string name = PlannedModuleName(planned.rest, &arguments);
    // Only a module set up outside the engine's table (a test's own) has no
    // kind: nothing can be said of its chain.
    const aModuleKind *kind = findModuleKind(name);
    if (kind == nullptr)
      return std::nullopt;
    lines.push_back({&planned, kind, ArgumentWords(arguments)});
  }

  std::array<const aJudgedLine *, stageCount> seen{};
  const aJudgedLine *last = nullptr;
  for (const aJudgedLine &line : lines) {
    const aStage stage = line.kind->stage;
    const uint32_t number = line.line->lineNumber;
    if (RoleMismatch(line.line->role, *line.kind))
      return fault(46541, "line %(2) of %(1) gives the %(3) a role of another module", number, stageNames[stage]);
    // A tree module works on trees: before the synthesis makes waves of them.
    if (stage == besideStage) {
      if (last != nullptr && Rank(last->kind->stage) >= concatenationStage)
        return fault(46541, "line %(2) of %(1): the %(3) cannot come after the %(4) of line %(5)", number,
                     stageNames[stage], stageNames[last->kind->stage], UnsignedImage(last->line->lineNumber));
      continue;
    }
    if (seen[stage] != nullptr)
      return fault(46541, "line %(2) of %(1) holds a second %(3) (the first is on line %(4))", number,
                   stageNames[stage], UnsignedImage(seen[stage]->line->lineNumber));
    if (last != nullptr && (Rank(stage) <= Rank(last->kind->stage) ||
                            (stage == waveStage && last->kind->stage == synthesizerStage)))
      return fault(46541, "line %(2) of %(1): the %(3) cannot come after the %(4) of line %(5)", number,
                   stageNames[stage], stageNames[last->kind->stage], UnsignedImage(last->line->lineNumber));
    if (needs[stage] != stageCount && seen[needs[stage]] == nullptr)
      return fault(46551, "line %(2) of %(1): the %(3) needs a %(4) before it", number, stageNames[stage],
                   stageNames[needs[stage]]);
    if (const aJudgedLine *frontEnd = seen[frontEndStage]; frontEnd != nullptr && !SameLanguage(*frontEnd, line))
      return fault(46561, "line %(2) of %(1) is for another language than the front end of line %(3)", number,
                   UnsignedImage(frontEnd->line->lineNumber));
    if (const aJudgedLine *selection = seen[selectionStage];
        selection != nullptr && stage == synthesizerStage && !SameVoice(*selection, line))
      return fault(46571, "line %(2) of %(1) reads another voice than the unit selection of line %(3)", number,
                   UnsignedImage(selection->line->lineNumber));
    seen[stage] = &line;
    last = &line;
  }
  if (seen[frontEndStage] == nullptr)
    return aMessage(46551, warningSeverity, prefix + "the chain of %(1) has no front end", TTS_HERE, where);
  // Units picked are for a synthesis: a chain that stops before it (for
  // transcriptions) stops before the unit selection.
  if (seen[concatenationStage] != nullptr && seen[waveStage] == nullptr)
    return fault(46551, "line %(2) of %(1): the concatenation needs a wave synthesizer after it",
                 seen[concatenationStage]->line->lineNumber);
  if (seen[selectionStage] != nullptr && seen[concatenationStage] == nullptr && seen[synthesizerStage] == nullptr)
    return fault(46551, "line %(2) of %(1): the unit selection needs a synthesizer after it",
                 seen[selectionStage]->line->lineNumber);
  return std::nullopt;
}

aModulePlan ModuleSequencePlan(const aModuleSequence &sequence) {
  aModulePlan plan;
  for (uint16_t index = 0; index < sequence.size(); ++index) {
    const aModule *module = sequence.moduleAt(index);
    const auto *internal = dynamic_cast<const anInternalModule *>(module);
    const std::string name = internal != nullptr ? internal->internalModuleName() : std::string();
    plan.push_back({module->name(), name + " " + module->argumentString(), {}, index + 1u});
  }
  return plan;
}
