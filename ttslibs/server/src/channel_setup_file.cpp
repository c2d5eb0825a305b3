/*
 * Turns the text of channel set-up lines into usable values. Names are looked up in the channel's
 * variables, then the environment, then a table of defaults, and expandVariables replaces ${NAME}
 * references until none is left or a bound is met. The walk for reference loops runs when a bound
 * is met, to tell an endless expansion from a long one. Other functions choose a module's data
 * folder and cut its argument text into an argv-style vector.
 */
#include "server/channel_setup_file.h"

#include <array>
#include <cstdlib>
#include <map>
#include <iostream>
#include <mutex>
#include <utility>
#include <vector>

#include "chanpack/language_codes.h"
#include "cppbase/text_functions.h"
#include "server/message_stream.h"
#include "server/module.h"

namespace {

const std::string blanks = " \t";
const std::string referenceStart = "${";

// Most references an expansion replaces: values that refer to themselves
// would otherwise never finish.
constexpr unsigned maximumReplacements = 4096;

struct aRoleFolder {
  const char *role;
  const char *folder;
};
// Every row needs both strings: rows short of moduleRoleCount would hold null pointers, which the
// loops below compare and append. Role and folder differ for intonation (qinton) and duration
// (mldur).
constexpr std::array<aRoleFolder, moduleRoleCount> roleFolders = {{{"cataie", "cataie"},
                                                                   {"catsynth", "catsynth"},
                                                                   {"champ", "champ"},
                                                                   {"emupp", "emupp"},
                                                                   {"frontend", "frontend"},
                                                                   {"getaie", "getaie"},
                                                                   {"intonation", "qinton"},
                                                                   {"langid", "langid"},
                                                                   {"duration", "mldur"},
                                                                   {"reslpccs", "reslpccs"},
                                                                   {"source", "source"},
                                                                   {"wavesynt", "wavesynt"}}};

void complain(const std::string &line) { WriteMessageStreamLine(std::cerr, line); }

// Asks the channel's own variables alone, not the environment or the defaults; value is untouched
// when the answer is false.
bool nonEmptyChannelVariable(const aChannelVariables &variables, const std::string &name, std::string &value) {
  auto found = variables.find(name);
  if (found == variables.end() || found->second.empty())
    return false;
  value = found->second;
  return true;
}

} // namespace

// Values are stored with their references unexpanded, so a channel or environment value for
// QVOX_ROOT moves every path built on it.
aChannelVariables buildDefaultSetupVariables(bool production) {
  aChannelVariables defaults;
  defaults["QVOX_ROOT"] = production ? "../.." : "../../../../..";
  defaults["QVOX_DATADIR"] = production ? "${QVOX_ROOT}/data/languages" : "${QVOX_ROOT}/qvoxr4/work/data";
  // QVOX_LANGUAGE_SUBDIR and QVOX_MODULE_SUBDIR get no default here; until the channel or the
  // environment supplies them, expanding this value fails.
  defaults["QVOX_TARGET_DIR"] = "${QVOX_DATADIR}/${QVOX_LANGUAGE_SUBDIR}/${QVOX_MODULE_SUBDIR}";
  defaults["QVOX_ENDIANNESS"] = "l";
  defaults["QVOX_DIRSEPARATOR"] = "/";
  for (uint16_t code = 1; code <= 18; ++code) {
    const std::string &text = languageCodeText(languageCodeIndex(code));
    if (text.empty())
      continue;
    defaults["QVOX_LANGUAGE_" + text] = text;
    defaults["QVOX_DATADIR_" + text] = "${QVOX_DATADIR}/${QVOX_LANGUAGE_" + text + "}";
  }
  defaults["QVOX_DATADIR_common"] = "${QVOX_DATADIR}/common";
  // Keyed by folder, not role, as moduleSubfolder builds the same key: intonation is found under
  // QVOX_MODULE_SUBDIR_qinton.
  for (const aRoleFolder &entry : roleFolders)
    defaults[std::string("QVOX_MODULE_SUBDIR_") + entry.folder] = production ? "." : entry.folder;
  return defaults;
}

// The first call in the process decides which table is built; the argument of later calls is
// ignored. A loader that wants the non-production table must therefore call this before anything
// expands a variable. The table is not changed afterwards, so threads can read it without a lock.
const aChannelVariables &defaultSetupVariables(bool production) {
  static std::once_flag built;
  static aChannelVariables defaults;
  std::call_once(built, [production] { defaults = buildDefaultSetupVariables(production); });
  return defaults;
}

// A channel variable set to the empty string still counts as found and hides the environment and
// the default. When nothing is found, value keeps what it held.
bool lookupVariable(const std::string &name, std::string &value, const aChannelVariables &variables,
                    const aChannelVariables &defaults) {
  if (auto found = variables.find(name); found != variables.end()) {
    value = found->second;
    return true;
  }
  if (const char *environment = std::getenv(name.c_str())) {
    value = environment;
    return true;
  }
  if (auto found = defaults.find(name); found != defaults.end()) {
    value = found->second;
    return true;
  }
  return false;
}

// The true here matters only if no earlier call has built the defaults.
bool lookupVariable(const std::string &name, std::string &value, const aChannelVariables &variables) {
  return lookupVariable(name, value, variables, defaultSetupVariables(true));
}

// The names Text refers to, in order.
std::vector<std::string> referencedNames(const std::string &text) {
  std::vector<std::string> names;
  for (size_t start = text.find(referenceStart); start != std::string::npos;
       start = text.find(referenceStart, start + referenceStart.size())) {
    const size_t end = text.find('}', start + referenceStart.size());
    // With no brace after this opener, no later opener can be closed either.
    if (end == std::string::npos)
      break;
    names.push_back(text.substr(start + referenceStart.size(), end - start - referenceStart.size()));
  }
  return names;
}

// Whether the references of Text lead, through the values they name, back
// to a variable on the way: a loop, as against values that are only long.
// Walked with a stack of its own: a chain of values may be long.
bool referencesLoop(const std::string &text, const aChannelVariables &variables, const aChannelVariables &defaults) {
  // One variable on the current path: the names its value refers to, and the position of the next
  // one to follow.
  struct aStep {
    std::string name;
    std::vector<std::string> next;
    size_t at = 0;
  };
  std::map<std::string, bool> onPath; // false once walked
  std::vector<aStep> path;
  std::vector<std::string> roots = referencedNames(text);
  for (const std::string &root : roots) {
    // A name that is not set is entered with no references, so it ends its branch and is no loop.
    const auto enter = [&](const std::string &name) {
      std::string value;
      onPath[name] = true;
      path.push_back({name, lookupVariable(name, value, variables, defaults) ? referencedNames(value)
                                                                             : std::vector<std::string>()});
    };
    // The path is empty between roots, so a root already seen was fully walked without meeting a
    // loop.
    if (onPath.count(root) != 0)
      continue;
    enter(root);
    while (!path.empty()) {
      aStep &step = path.back();
      if (step.at == step.next.size()) {
        onPath[step.name] = false;
        path.pop_back();
        continue;
      }
      // Copied, and the position advanced, before enter runs: its push_back may move the steps and
      // leave the reference to this one dangling.
      const std::string name = step.next[step.at++];
      if (const auto seen = onPath.find(name); seen != onPath.end()) {
        // With A = "${B}" and B = "${A}", the walk enters A, then B, and meets A still marked
        // true: a loop. A name marked false was merely shared by two values and is skipped.
        if (seen->second)
          return true;
        continue;
      }
      enter(name);
    }
  }
  return false;
}

// Replaces the first reference and searches again from the start, so references inside a value are
// expanded in turn. With the production defaults alone, "${QVOX_DATADIR}/common" becomes
// "${QVOX_ROOT}/data/languages/common", then "../../data/languages/common". On failure the text
// may be left partly expanded.
bool expandVariables(std::string &text, const aChannelVariables &variables, const aChannelVariables &defaults,
                     const std::string &where, std::string *fault, bool *grew) {
  // Kept because the loop walk and the messages need the text as it was before any replacement.
  const std::string original = text;
  auto shown = [&](const std::string &quoted) { return where.empty() ? quoted : where; };
  // The reason goes to the caller's numbered message, else to a plain line.
  auto fail = [&](const std::string &reason, const std::string &line) {
    if (fault != nullptr)
      *fault = reason;
    else
      complain(line);
    return false;
  };
  for (unsigned replacements = 0;; ++replacements) {
    size_t start = text.find(referenceStart);
    if (start == std::string::npos)
      return true;
    size_t end = text.find('}', start + referenceStart.size());
    if (end == std::string::npos)
      return fail("a variable reference has no closing brace", "End of variable not found in " + shown(text));
    std::string name = text.substr(start + referenceStart.size(), end - start - referenceStart.size());
    std::string value;
    // An empty value is refused like a missing one, so a path never silently loses a part.
    if (!lookupVariable(name, value, variables, defaults) || value.empty())
      return fail("it uses a variable that is not set or is empty",
                  where.empty() ? "Variable " + name + " not found." : "Variable not found in " + where + ".");
    // Checked before the replacement, so the text never grows past the bound. For "${AB}/x" and a
    // ten-byte value the new length is 7 - 5 + 10 = 12.
    if (replacements >= maximumReplacements || text.size() - (end + 1 - start) + value.size() > maximumExpandedLength) {
      if (!referencesLoop(original, variables, defaults)) {
        // Set only for a text that is too long or has too many references; the caller must start
        // it at false, since a loop leaves it alone.
        if (grew != nullptr)
          *grew = true;
        const std::string bound = replacements >= maximumReplacements
                                      ? "it holds more than " + std::to_string(maximumReplacements) + " references"
                                      : "its variables make more than " + std::to_string(maximumExpandedLength) +
                                            " bytes";
        return fail(bound, "Variable expansion stops in " + shown(original) + ": " + bound);
      }
      return fail("its variables refer to each other without end", "Variable expansion does not end in " + shown(original));
    }
    text.replace(start, end + 1 - start, value);
  }
}

bool expandVariables(std::string &text, const aChannelVariables &variables) {
  return expandVariables(text, variables, defaultSetupVariables(true));
}

// Strings are built once from the table so that a lasting reference can be returned; an unknown
// role gets the empty string.
const std::string &defaultModuleFolder(const std::string &roleName) {
  static const std::array<std::string, moduleRoleCount> folders = [] {
    std::array<std::string, moduleRoleCount> texts;
    for (size_t i = 0; i < roleFolders.size(); ++i)
      texts[i] = roleFolders[i].folder;
    return texts;
  }();
  static const std::string none;
  for (size_t i = 0; i < roleFolders.size(); ++i)
    if (roleName == roleFolders[i].role)
      return folders[i];
  return none;
}

// For "duration" the folder is mldur, so QVOX_MODULE_SUBDIR_mldur is asked for: "." by the
// production defaults, "mldur" by the others. A name outside the role table is its own folder.
std::string moduleSubfolder(const std::string &moduleName, const aChannelVariables &variables) {
  const std::string &folder = defaultModuleFolder(moduleName);
  if (folder.empty())
    return moduleName;
  const std::string folderVariable = "QVOX_MODULE_SUBDIR_" + folder;
  std::string value;
  if (nonEmptyChannelVariable(variables, folderVariable, value))
    return value;
  // Only whether this variable is non-empty counts; its text is not used. It ranks below the
  // channel's own folder variable but above the environment and the defaults.
  if (lookupVariable("QVOX_CVS_MODULE_SUBDIR", value, variables) && !value.empty())
    return folder;
  if (lookupVariable(folderVariable, value, variables))
    return value;
  return moduleName;
}

// Starts with the two closing nulls in place, so the vector is null-terminated even before the
// first word.
aModuleArgumentVector::aModuleArgumentVector() : pointersField(2, nullptr) {}

// The pointers refer to copies owned by wordsField, so they last only as long as this object. An
// insert may move the pointer array, so take its address after the last append.
void aModuleArgumentVector::append(const std::string &word) {
  wordsField.push_back(NewCString(word.c_str(), false));
  // The two null entries stay at the end.
  pointersField.insert(pointersField.end() - 2, wordsField.back().get());
}

// The text -r "a b" c gives argv0, -r, a b and c; the placeholder fills the position a program's
// name has in argv.
int32_t splitModuleArguments(const std::string &argumentText, aModuleArgumentVector &arguments) {
  // The words NextQuotedToken would take one by one, found by position: the
  // text is never shortened from its front, so many words cost no more
  // than their length.
  arguments.append("argv0");
  const size_t end = argumentText.size();
  auto skipBlanks = [&](size_t at) {
    while (at < end && blanks.find(argumentText[at]) != std::string::npos)
      ++at;
    return at;
  };
  for (size_t at = skipBlanks(0); at < end; at = skipBlanks(at)) {
    // A quoted word runs to the next double quote (its leading blanks
    // dropped); any other word to the next blank or tab.
    const bool quoted = argumentText[at] == '"';
    // A quote counts only at the start of a word. An empty pair of quotes still appends an empty
    // argument.
    if (quoted)
      at = skipBlanks(at + 1);
    const size_t stop = quoted ? argumentText.find('"', at) : argumentText.find_first_of(blanks, at);
    // A missing closing quote is no error: the word runs to the end of the text.
    const size_t wordEnd = stop == std::string::npos ? end : stop;
    arguments.append(argumentText.substr(at, wordEnd - at));
    // Steps over the blank or closing quote that ended the word; left in place, that quote would
    // open a new word.
    at = stop == std::string::npos ? end : stop + 1;
  }
  return arguments.count();
}
