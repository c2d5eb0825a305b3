#pragma once
// A channel's modules in processing order. Module i always has module id i;
// modules are found by their role name, ignoring case, first match in order.
//
// No lock of its own: the owner uses it under the channel's lock or from the
// channel's own thread. The set-up file loader (channel_setup_file.cpp)
// fills it.

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "server/channel_setup_file.h"
#include "server/module.h"

class aTTSTree;

// A line of a set-up file, its variables expanded: a module line's role and
// rest, or a variable line's name and value; where it is ("line 9 of
// x.chn") for the messages.
struct aPlannedModule {
  std::string role, rest, place;
  uint32_t lineNumber = 0;
  bool variable = false;
};
using aModulePlan = std::vector<aPlannedModule>;

class aModuleSequence {
public:
  // Module ids are 16-bit.
  static constexpr size_t maximumModuleCount = 0xFFFF;

  explicit aModuleSequence(aMessageSink messageSink);
  ~aModuleSequence();
  aModuleSequence(const aModuleSequence &) = delete;
  aModuleSequence &operator=(const aModuleSequence &) = delete;

  size_t size() const { return modulesField.size(); }
  // Null when the index is not below the size.
  aModule *moduleAt(uint16_t index) const;
  // The first module whose name equals the given one ignoring case; false
  // (and the index at the size) when there is none.
  bool findModuleIndex(const std::string &name, uint16_t &index) const;
  aModule *findModule(const std::string &name) const;

  // False (the module is deleted) when the sequence is full.
  bool append(std::unique_ptr<aModule> module);
  // Puts the module at the index; beyond the end: warning 46601 and append.
  bool insert(uint16_t index, std::unique_ptr<aModule> module);
  // Deletes the module at the index (with its data block); false when none.
  bool remove(uint16_t index);
  void renumber();
  // Deletes every module with its data block.
  void clear();
  // A line break, then each module's line followed by an empty line.
  void print(std::ostream &stream) const;

  // The set-up file: variable lines into the variables, module lines into
  // modules appended here. On any failure the sequence is cleared.
  bool loadChannelInitializationFile(const char *fileName, aChannelVariables &variables, bool production);
  // Reads set-up lines from an open stream (the loader's work after opening).
  // Refuses a line of more than maximumSetupLineLength bytes and a NUL
  // byte; the file name is for the messages.
  bool readChannelInitializationLines(std::istream &stream, aChannelVariables &variables,
                                      const std::string &fileName = std::string());
  // The lines, expanded, into the plan, without making any module or
  // changing the variables (a copy is worked on); false after the message.
  bool planModuleLines(std::istream &stream, aChannelVariables variables, const std::string &fileName,
                       aModulePlan &plan);
  // One module line, already expanded: [REMOTE ... | LOCAL ... | THREAD |
  // INTERNAL] internal-name arguments. 46505 when it gives no module.
  bool parseModule(const std::string &moduleName, const std::string &rest, uint16_t index);
  // Creates, inserts and sets up one internal module. A module whose setup
  // fails is taken out again.
  bool addInternalModule(const std::string &moduleName, const std::string &internalModuleName,
                         const std::string &argumentText, uint16_t index);

  // Asked before each module line: true ends the reading (46512), so that an
  // engine asked to end does not first set up every module of the file.
  void setStopRequest(std::function<bool()> stopRequest) { stopRequestField = std::move(stopRequest); }

  // Asked with the whole file's plan before any module is made: false
  // refuses the file (the check said why).
  void setPlanCheck(std::function<bool(const aModulePlan &)> check) { planCheckField = std::move(check); }

  aMessageSink messageSink() const { return messageSinkField; }
  aMessageList *messageList() const { return messageSinkField != nullptr ? *messageSinkField : nullptr; }
  void post(const aMessage &message) const;

private:
  aMessageSink messageSinkField;
  std::vector<std::unique_ptr<aModule>> modulesField;
  // The tree a front end's setup left in its information packet, handed to
  // every later setup of the sequence (unit selection reads its inventory).
  aTTSTree *setupTreeField = nullptr;
  std::function<bool()> stopRequestField;
  std::function<bool(const aModulePlan &)> planCheckField;
  // While a file is read: "line N of name", what its messages quote of a
  // refused line instead of the line's words.
  std::string readingAtField;
  // The line whose module threw while set up: named beside 46508.
  std::optional<aMessage> thrownLineField;
  std::optional<aMessage> refusedLine(bool known, const std::string &words) const;
  void postThrownLine();
};
