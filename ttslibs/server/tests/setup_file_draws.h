#pragma once
// Channel set-up files drawn from the set-up file's grammar, from the lines
// of the shipped files: subsets, orders and repeats of their module lines,
// unknown modules and the lines of the other language, synthesis lines of
// every keyword, voices by the gender variable, synthesis forms
// that cannot speak (a concatenation or a wave synthesizer misplaced), a
// stage left without the one it needs, a role given to a module of every
// other kind, variables used before they are set, no module line at all,
// with blank, whitespace and comment lines, CR and CRLF line ends and a
// leading byte-order mark. Each draw says, from how it was drawn, whether
// its chain speaks, which message tells what it lacks, and which refuse it.

#include <algorithm>
#include <fstream>
#include <map>
#include <random>
#include <set>
#include <string>
#include <vector>

#include "default_voice_client.h"

enum aStage { frontEnd, durations, intonation, selection, synthesis, stageCount };

// The module lines of a shipped set-up file by stage, its own variables
// (the voice, the e-mail data) written out (the English voice still by the
// kilohertz, as the shipped file names it); the e-mail preprocessor's line
// last.
inline std::vector<std::string> ShippedLines(const std::string &file) {
  std::ifstream in(DefaultVoiceSetupFolder() + "/" + file);
  std::map<std::string, std::string> variables;
  std::vector<std::string> lines(stageCount + 1);
  const char *roles[] = {"frontend ", "duration ", "intonation ", "getaie ", "reslpccs ", "emupp "};
  for (std::string line; std::getline(in, line);) {
    for (const auto &[name, value] : variables)
      for (size_t at = line.find("${" + name + "}"); at != std::string::npos; at = line.find("${" + name + "}"))
        line.replace(at, name.size() + 3, value);
    if (const size_t equals = line.find(" = "); equals != std::string::npos && line[0] != '#')
      variables[line.substr(0, equals)] = line.substr(equals + 3);
    for (int s = 0; s <= stageCount; ++s)
      if (line.rfind(roles[s], 0) == 0)
        lines[s] = line;
  }
  return lines;
}

struct aDraw {
  std::string content;
  bool speaks = false;     // a chain that opens
  bool planned = true;     // its lines read (no variable fault)
  bool synthesisLine = false;
  unsigned voiceRate = 0;  // the rate its synthesis line's voice holds
  std::string what;        // how it was drawn
  std::set<std::string> refusals = {}; // the messages that may say what its chain lacks
  std::string says = {};   // what that message says right after the file's name
  std::set<std::string> refusedBy = {}; // the messages its OPEN is refused with; none when it opens
  bool settingsDecide = false; // set up whole, it opens as the channel's settings find its modules
};

// The roles that only their own kind may hold, each given to a module of
// every stage that is not of that kind, and one that none owns given to
// the kinds that own theirs.
inline const std::vector<std::pair<const char *, int>> &RoleSwaps() {
  static const std::vector<std::pair<const char *, int>> swaps = [] {
    std::vector<std::pair<const char *, int>> all;
    for (const char *role : {"emupp", "frontend", "cataie", "catsynth", "reslpccs", "wavesynt", "speaker"})
      for (int stage = frontEnd; stage < stageCount; ++stage)
        if (!(stage == frontEnd && std::string(role) == "frontend") &&
            !(stage == synthesis && std::string(role) == "reslpccs") &&
            (std::string(role) != "speaker" || stage == frontEnd || stage == synthesis))
          all.emplace_back(role, stage);
    return all;
  }();
  return swaps;
}

// The forms of a synthesis a chain cannot speak with, in the synthesis
// line's place (the residual-LPC line is the drawn chain's own): a
// concatenation with no wave synthesizer after it, a wave synthesizer after
// a whole synthesis or with no concatenation before it, and a concatenation
// behind a whole synthesis.
struct aSynthesisForm {
  std::vector<std::string> lines;
  const char *refusal;
  const char *says;
};
inline const std::vector<aSynthesisForm> &SynthesisForms() {
  static const std::vector<aSynthesisForm> forms = {
      {{"cataie cataie -i /nonexistent/voice.inv"}, "46551", ": the concatenation needs a wave synthesizer"},
      {{"reslpccs", "wavesynt wavesynt"}, "46541", ": the wave synthesizer cannot come after the synthesizer"},
      {{"wavesynt wavesynt"}, "46551", ": the wave synthesizer needs a concatenation"},
      {{"reslpccs", "cataie cataie -i /nonexistent/voice.inv", "wavesynt wavesynt"}, "46541",
       ": the concatenation cannot come after the synthesizer"},
  };
  return forms;
}

// The keywords a module line may start its module with, as the planner
// reads them; the engine makes only its own modules, INTERNAL or named alone.
inline const std::vector<const char *> synthesisKeywords = {
    "reslpccs INTERNAL reslpccs", "reslpccs LOCAL reslpccs", "reslpccs THREAD reslpccs", "reslpccs thread reslpccs",
    "reslpccs REMOTE HOST me@host:99 VIA tcp reslpccs"};

class aSetupDrawer {
public:
  explicit aSetupDrawer(unsigned seed) : random(seed) {
    lines[0] = ShippedLines("xengusg.16me.chn");
    lines[1] = ShippedLines("xitaits.16m.chn");
  }

  // A file of a kind drawn, or of the kind asked for: then in the language
  // and with the stage of the other language (kind 5) or the stages (kind
  // 1) asked for.
  aDraw draw(int kind = -1, int language = -1, int mixed = -1) {
    aDraw d;
    if (kind < 0)
      kind = static_cast<int>(pick(15));
    if (language < 0)
      language = static_cast<int>(pick(2));
    const int other = 1 - language;
    std::vector<std::string> body;
    std::vector<int> stages = {frontEnd, durations, intonation, selection, synthesis};
    d.what = std::string(language == 0 ? "English" : "Italian") + ", kind " + std::to_string(kind);
    d.speaks = true;
    const std::map<int, std::set<std::string>> refusals = {
        {1, {"46551"}}, {2, {"46551"}}, {3, {"46541", "46551"}}, {4, {"46541"}}, {5, {"46561", "46571"}},
        {10, {"46541"}}, {11, {"46551"}},
        {12, {"46541", "46551"}}, {13, {"46551"}}, {14, {"46541"}}};
    if (const auto found = refusals.find(kind); found != refusals.end())
      d.refusals = found->second;
    switch (kind) {
    case 0: // the whole chain, intonation maybe left out
      if (pick(3) == 0)
        stages.erase(stages.begin() + intonation);
      break;
    case 1: { // a chain that stops before its synthesis
      // Stopping after the unit selection is refused: its units are for a
      // synthesis.
      const std::vector<std::vector<int>> prefixes = {
          {frontEnd}, {frontEnd, durations}, {frontEnd, durations, intonation},
          {frontEnd, durations, selection}, {frontEnd, durations, intonation, selection}};
      const size_t p = mixed >= 0 ? static_cast<size_t>(mixed) : pick(prefixes.size());
      stages = prefixes[p];
      d.speaks = p < 3;
      break;
    }
    case 2: { // any subset, in order
      std::vector<int> kept;
      for (int s : stages)
        if (pick(2) == 0)
          kept.push_back(s);
      stages = kept;
      const auto has = [&](int s) { return std::find(kept.begin(), kept.end(), s) != kept.end(); };
      const bool front = has(frontEnd), stepsNeedDurations = (has(intonation) || has(selection)) && !has(durations);
      d.speaks = front && !stepsNeedDurations && has(synthesis) == has(selection);
      // A unit selection reads its phonemes from the front end's set-up.
      if (has(selection) && !front)
        d.refusedBy = {"46505"};
      break;
    }
    case 3: { // two neighbours swapped
      const size_t at = pick(stages.size() - 1);
      std::swap(stages[at], stages[at + 1]);
      d.speaks = false;
      break;
    }
    case 4: { // a stage twice
      const size_t at = pick(stages.size());
      stages.insert(stages.begin() + static_cast<long>(at), stages[at]);
      d.speaks = false;
      d.says = " holds a second ";
      break;
    }
    case 13: { // a stage whose stage before it is left out
      const std::vector<int> left = {durations, selection};
      const int out = left[mixed >= 0 ? static_cast<size_t>(mixed) % left.size() : pick(left.size())];
      stages.erase(std::find(stages.begin(), stages.end(), out));
      d.what += ", no " + std::to_string(out);
      d.speaks = false;
      d.says = out == durations ? ": the intonation module needs a durations module" : ": the synthesizer needs a unit selection";
      break;
    }
    default:
      break;
    }
    for (int s : stages)
      body.push_back(lines[language][s]);
    switch (kind) {
    case 5: { // a stage's line of the other language
      const size_t at = mixed >= 0 ? static_cast<size_t>(mixed) : pick(body.size());
      body[at] = lines[other][stages[at]];
      d.what += ", the other language's " + std::to_string(stages[at]);
      d.speaks = false;
      break;
    }
    case 10: // the e-mail preprocessor after the front end
      body.insert(body.begin() + 1, lines[0][stageCount]);
      d.speaks = false;
      break;
    case 11: // the e-mail preprocessor alone
      body = {lines[0][stageCount]};
      d.speaks = false;
      break;
    case 6: // a module no engine has
      body.insert(body.begin() + static_cast<long>(pick(body.size() + 1)), "frontend nosuchmodule -x");
      d.speaks = false;
      d.refusedBy = {"46401", "46505"};
      break;
    case 7: { // a synthesis line of each keyword: only INTERNAL is made here
      const size_t keyword = mixed >= 0 ? static_cast<size_t>(mixed) % synthesisKeywords.size() : pick(synthesisKeywords.size());
      body.back().replace(0, std::string("reslpccs reslpccs").size(), synthesisKeywords[keyword]);
      d.what += std::string(", keyword ") + synthesisKeywords[keyword];
      d.speaks = keyword == 0;
      if (!d.speaks)
        d.refusedBy = {"46505"};
      break;
    }
    case 8: // a variable used before it is set
      body.insert(body.begin() + static_cast<long>(pick(body.size())), "LATER = ${LATE_143}");
      body.push_back("LATE_143 = 1");
      d.speaks = false;
      d.planned = false;
      d.refusedBy = {"46581"};
      break;
    case 9: // no module line at all
      body.clear();
      d.speaks = false;
      d.refusedBy = {"46521"};
      break;
    case 12: { // a synthesis of a form that cannot speak
      const size_t form = mixed >= 0 ? static_cast<size_t>(mixed) % SynthesisForms().size() : pick(SynthesisForms().size());
      const std::string own = body.back();
      body.pop_back();
      for (const std::string &line : SynthesisForms()[form].lines)
        body.push_back(line == "reslpccs" ? own : line);
      d.what += ", synthesis form " + std::to_string(form);
      d.speaks = false;
      d.refusals = {SynthesisForms()[form].refusal};
      d.says = SynthesisForms()[form].says;
      // A concatenation without its inventory is not set up.
      for (const std::string &line : SynthesisForms()[form].lines)
        if (line.rfind("cataie ", 0) == 0)
          d.refusedBy = {"46505"};
      break;
    }
    case 14: { // every role the channel sends its commands to, or finds
               // its own modules by, given to a module of every other kind
      const std::vector<std::pair<const char *, int>> &swaps = RoleSwaps();
      const auto &[role, stage] = swaps[mixed >= 0 ? static_cast<size_t>(mixed) % swaps.size() : pick(swaps.size())];
      std::string &line = body[static_cast<size_t>(std::find(stages.begin(), stages.end(), stage) - stages.begin())];
      line.replace(0, line.find(' '), role);
      d.what += std::string(", role ") + role + " of " + std::to_string(stage);
      d.speaks = false;
      d.says = " gives the ";
      // The channel's settings, sent by role, decide whether it opens.
      d.settingsDecide = true;
      break;
    }
    default:
      break;
    }
    // The voice by the gender the channel sets ("m"), as the kilohertz.
    if (pick(2) == 0) {
      const std::string voice = language == 0 ? "usenm" : "pc16ititm";
      for (std::string &line : body)
        for (size_t at = line.find(voice); at != std::string::npos; at = line.find(voice, at))
          line.replace(at + voice.size() - 1, 1, "${QVOX_GENDER_SUFFIX}");
      d.what += ", voice by gender";
    }
    // The e-mail preprocessor before an English chain changes nothing.
    if (language == 0 && kind != 9 && kind < 10 && pick(3) == 0) {
      body.insert(body.begin(), lines[0][stageCount]);
      d.what += ", e-mail";
    }
    if (body.empty())
      d.refusedBy = {"46521"};
    for (const std::string &line : body)
      if (line.rfind("reslpccs ", 0) == 0 || line.find(" reslpccs ") == line.find(' ')) {
        d.synthesisLine = true;
        d.voiceRate = line.find("kal${") != std::string::npos ? englishRate : 16000;
        break;
      }
    // The forms: line ends, blank, whitespace and comment lines, a mark.
    const std::string end = pick(2) == 0 ? "\n" : "\r\n";
    if (pick(4) == 0)
      d.content += "\xef\xbb\xbf";
    const char *fillers[] = {"", " \t ", "# a comment", "\r"};
    for (const std::string &line : body) {
      if (pick(3) == 0)
        d.content += fillers[pick(4)] + end;
      d.content += line + end;
    }
    if (body.empty())
      d.content += fillers[pick(4)] + end;
    return d;
  }

  unsigned englishRate = 16000;

private:
  size_t pick(size_t count) { return std::uniform_int_distribution<size_t>(0, count - 1)(random); }
  std::mt19937 random;
  std::vector<std::string> lines[2];
};
