// Reading the match trace: a pattern or class member counts once the
// pattern that tested it matched and every pattern it was tested within
// matched too, up to the top node (a failed outer pattern drops its
// actions, and so drops what its lower nodes matched); a member that a "!"
// test found counts at once, since it stopped the pattern. Topic classes
// are looked up before any pattern runs, by the words of the text.

#include "engdata/rule_usage.h"

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <optional>
#include <sstream>

#include "engfe/text/abbreviation_tables.h"

namespace {

constexpr const char *matchTrace = "[engpars.ftitrace] ";
constexpr const char *classTrace = "[engpars.test_class] looking for \"";
constexpr const char *classFailed = "[engpars.match_word] Exit 18:";
constexpr const char *tryTrace = "[englex.handleAbbreviation] Trying to expand potential abbreviation \"";
constexpr const char *expansionTrace = "[englex.handleAbbreviation] Performing expansion";
constexpr const char *topicPrefix = "topic_";

std::string Lower(std::string Text) {
  for (char &c : Text) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return Text;
}

// The number after Label in Line, or -1.
int64_t NumberAfter(const std::string &Line, const char *Label) {
  const size_t at = Line.find(Label);
  if (at == std::string::npos) return -1;
  return std::strtoll(Line.c_str() + at + std::char_traits<char>::length(Label), nullptr, 10);
}

}  // namespace

aRuleUsage::aRuleUsage(std::string Source, aPatternRuleMap Map) : map(std::move(Map)) {
  std::istringstream lines(Source);
  for (std::string line; std::getline(lines, line);) sourceLines.push_back(line);
}

void aRuleUsage::commit(const std::vector<aUse> &Uses) { used.insert(Uses.begin(), Uses.end()); }

std::optional<aRuleUsage::aUse> aRuleUsage::classMember(const std::string &Line) const {
  const size_t start = std::char_traits<char>::length(classTrace);
  const size_t end = Line.rfind("\" in string class ");
  if (end == std::string::npos || end < start) return std::nullopt;
  const int64_t index = NumberAfter(Line, "\" in string class ");
  if (index < 0 || static_cast<size_t>(index) >= map.classes.size()) return std::nullopt;
  const bool caseSignificant = Line.find("ulcase=true") != std::string::npos;
  const std::string text = Line.substr(start, end - start);
  const std::string wanted = caseSignificant ? text : Lower(text);
  const auto &members = map.classes[static_cast<size_t>(index)].members;
  const auto found = std::find(members.begin(), members.end(), wanted);
  if (found == members.end()) return std::nullopt;
  return aUse{-(index + 1), found - members.begin()};
}

void aRuleUsage::take(const std::string &Trace, const std::string &Text) {
  std::vector<std::vector<aUse>> frames;
  std::string trying;
  // The member the last class test found: when that test fails, a "!"
  // test, the member stopped a pattern and counts at once.
  std::optional<aUse> member;
  std::istringstream lines(Trace);
  for (std::string line; std::getline(lines, line);) {
    if (member && line.starts_with(classFailed)) used.insert(*member);
    if (member && !line.starts_with(classFailed)) {
      if (frames.empty())
        used.insert(*member);
      else
        frames.back().push_back(*member);
    }
    member.reset();
    if (line.starts_with(classTrace)) {
      member = classMember(line);
    } else if (line.starts_with(matchTrace)) {
      const std::string what = line.substr(std::char_traits<char>::length(matchTrace));
      const bool entered = what.starts_with("match_pat entered");
      const bool matched = what.starts_with("+++pattern matched");
      if (entered) {
        frames.emplace_back();
      } else if ((matched || what.starts_with("---pattern not matched")) && !frames.empty()) {
        std::vector<aUse> frame = std::move(frames.back());
        frames.pop_back();
        if (!matched) continue;
        // The first pattern of a layer, at offset 0, is named as the top node.
        int64_t offset = NumberAfter(what, "pattern:  ");
        if (offset < 0) offset = NumberAfter(what, "node:  ");
        frame.emplace_back(NumberAfter(what, "nlayer:  "), offset);
        if (frames.empty())
          commit(frame);
        else
          frames.back().insert(frames.back().end(), frame.begin(), frame.end());
      }
    } else if (line.starts_with(tryTrace)) {
      trying = line.substr(std::char_traits<char>::length(tryTrace));
      trying.erase(std::min(trying.size(), trying.rfind("\".")));
    } else if (line.starts_with(expansionTrace) && !trying.empty()) {
      expanded.insert(trying);
    }
  }
  if (member) used.insert(*member);
  // The words of the text, for the topic cues.
  std::set<std::string> words;
  std::string word;
  for (const char c : Text + " ") {
    if (std::isalnum(static_cast<unsigned char>(c)) || c == '\'' || (c & 0x80) != 0) {
      word += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    } else if (!word.empty()) {
      words.insert(word);
      word.clear();
    }
  }
  for (size_t c = 0; c < map.classes.size(); ++c) {
    if (!map.classes[c].name.starts_with(topicPrefix)) continue;
    const auto &members = map.classes[c].members;
    for (size_t m = 0; m < members.size(); ++m)
      if (words.count(members[m]) != 0) used.insert({-static_cast<int64_t>(c + 1), static_cast<int64_t>(m)});
  }
}

std::vector<std::string> aRuleUsage::unused() const {
  std::vector<std::pair<uint32_t, std::string>> byLine;
  for (size_t layer = 0; layer < map.patternLines.size(); ++layer)
    for (const auto &[offset, line] : map.patternLines[layer])
      if (used.count({static_cast<int64_t>(layer), offset}) == 0)
        byLine.emplace_back(line, "rule " + std::to_string(line) + ": " +
                                      (line >= 1 && line <= sourceLines.size() ? sourceLines[line - 1] : ""));
  for (size_t c = 0; c < map.classes.size(); ++c) {
    const aPatternRuleMap::aClass &rule = map.classes[c];
    for (size_t m = 0; m < rule.members.size(); ++m)
      if (used.count({-static_cast<int64_t>(c + 1), static_cast<int64_t>(m)}) == 0)
        byLine.emplace_back(rule.line, "class " + rule.name + ": " + rule.members[m]);
  }
  std::stable_sort(byLine.begin(), byLine.end(),
                   [](const auto &x, const auto &y) { return x.first < y.first; });
  std::vector<std::string> lines;
  for (auto &entry : byLine) lines.push_back(std::move(entry.second));
  std::vector<std::string> keys;
  for (const anAbbreviationEntry *head : AbbreviationsTable)
    for (const anAbbreviationEntry *entry = head; entry != nullptr; entry = entry->next)
      if (expanded.count(entry->key) == 0) keys.emplace_back(entry->key);
  std::sort(keys.begin(), keys.end());
  for (const std::string &key : keys) lines.push_back("abbreviation " + key);
  return lines;
}
