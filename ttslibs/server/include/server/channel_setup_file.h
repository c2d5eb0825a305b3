#pragma once
// The channel set-up file: variable lines ("NAME = value") and module lines
// ("role [INTERNAL] internal-name arguments"), with ${NAME} references taken
// from the channel's variables, the environment and the built-in defaults.
// The loader itself is aModuleSequence::loadChannelInitializationFile.

#include <cstddef>
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

// Bounds on a set-up file, far above any real chain of modules: a client
// names the file, and it must not make the server loop read without end.
constexpr size_t maximumSetupFileSize = 16u * 1024 * 1024;
constexpr size_t maximumSetupLineLength = 1u * 1024 * 1024;
// What expansion may make: each value or module line (as long as a line
// may be), and all a file's lines together.
constexpr size_t maximumExpandedLength = maximumSetupLineLength;
constexpr size_t maximumExpandedSetupBytes = 4u * 1024 * 1024;

// Channel variables, and the process-wide default set-up variables: names
// compared exactly.
using aChannelVariables = std::map<std::string, std::string>;

// The default set-up variables of one folder layout.
aChannelVariables buildDefaultSetupVariables(bool production);
// The process-wide defaults: built once, by the first call, with that call's
// layout; later calls get the same map whatever they ask for.
const aChannelVariables &defaultSetupVariables(bool production);

// A channel variable (an empty value counts), else an environment variable,
// else a default set-up variable (the given map, or the process-wide one).
bool lookupVariable(const std::string &name, std::string &value, const aChannelVariables &variables);
bool lookupVariable(const std::string &name, std::string &value, const aChannelVariables &variables,
                    const aChannelVariables &defaults);

// Replaces every ${NAME} reference, values' own references included. False,
// with one line on the standard error stream, for a reference without its
// "}", one that is not found or empty, or references that never end. Given
// where the text comes from ("line 3 of x.chn"), that line names the place
// and quotes nothing of the text: a file that is no set-up file stays unread.
// Given a fault text, the reason goes there instead of the line (the set-up
// file loader's numbered message says it). Grew, when given, tells a text
// that grew past maximumExpandedLength through variables that do not refer
// to each other in a loop from one whose references never end.
bool expandVariables(std::string &text, const aChannelVariables &variables);
bool expandVariables(std::string &text, const aChannelVariables &variables, const aChannelVariables &defaults,
                     const std::string &where = std::string(), std::string *fault = nullptr, bool *grew = nullptr);

// The default module folder of a role ("qinton" for "intonation", "mldur"
// for "duration", the role itself for the other ten); empty for a name that
// is not a role.
const std::string &defaultModuleFolder(const std::string &roleName);
// The sub-folder of a module's data: a channel variable
// QVOX_MODULE_SUBDIR_<folder>, else the folder itself when
// QVOX_CVS_MODULE_SUBDIR is set, else the looked-up QVOX_MODULE_SUBDIR_<folder>,
// else the module name. A name that is no role is its own sub-folder.
std::string moduleSubfolder(const std::string &moduleName, const aChannelVariables &variables);

// The argument vector a module's setup gets: "argv0", the words of the
// argument text (a word in double quotes may hold blanks), two null entries.
// The copies live as long as the vector.
class aModuleArgumentVector {
public:
  aModuleArgumentVector();
  void append(const std::string &word);
  int32_t count() const { return static_cast<int32_t>(wordsField.size()); }
  char **vector() { return pointersField.data(); }

private:
  std::vector<std::unique_ptr<char[]>> wordsField;
  std::vector<char *> pointersField;
};

// Fills the vector; returns the argument count (1 plus the number of words).
int32_t splitModuleArguments(const std::string &argumentText, aModuleArgumentVector &arguments);
