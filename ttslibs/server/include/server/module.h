#pragma once
// One entry of a channel's module sequence: the entry points of a processing
// module joined with what its set-up line said about it (its role name, its
// arguments, its place in the sequence), the data block its setup returned
// and the siphon file a SIPHON command can open.
//
// Messages go to the list the owner's message-list pointer designates at the
// time of the message, so they follow the channel when it changes lists.

#include <cstdint>
#include <memory>
#include <ostream>
#include <string>

#include "chanpack/module_contract.h"

class aMessage;
class aMessageList;

// Where a module or a module sequence posts: the address of its owner's
// current message-list pointer (the pointer may be null: messages are dropped).
using aMessageSink = aMessageList *const *;

class aModule : public aModuleFunctionSet {
public:
  aModule(std::string name, std::string argumentString, aMessageSink messageSink);
  virtual ~aModule();
  aModule(const aModule &) = delete;
  aModule &operator=(const aModule &) = delete;

  // Both the setup and the module entry are set; the control entry is optional.
  virtual bool isValid() const;
  virtual void print(std::ostream &stream) const = 0;
  virtual bool initialize() = 0;

  // Opens the siphon file; false when one is open already (it is kept) or
  // the file cannot be opened or is not a regular file (a pipe, with or
  // without a reader, is refused at once, never waited on). An existing file
  // is never truncated: nothing writes to it.
  bool openSiphonFile(const char *fileName);
  bool hasSiphonFile() const { return siphonDescriptorField >= 0; }

  uint16_t moduleId() const { return moduleIdField; }
  void setModuleId(uint16_t id) { moduleIdField = id; }
  const std::string &name() const { return nameField; }
  const std::string &argumentString() const { return argumentStringField; }
  aModuleParameterBlock *dataBlock() const { return dataBlockField.get(); }
  // The module owns the block from here on; an earlier one is deleted.
  void setDataBlock(aModuleParameterBlock *block) { dataBlockField.reset(block); }

protected:
  void post(const aMessage &message) const;

private:
  uint16_t moduleIdField = 0;
  aMessageSink messageSinkField;
  std::string nameField;
  std::string argumentStringField;
  int siphonDescriptorField = -1;
  std::unique_ptr<aModuleParameterBlock> dataBlockField;
};

// A module built into the engine, found by its internal module name in
// theInternalModuleRegistry.
class anInternalModule : public aModule {
public:
  // Copies the registered entry points; 46401 when the name is not registered,
  // naming shownAs when given (a place in a file) instead of the name.
  // The object is built in every case: ask isValid.
  anInternalModule(aMessageSink messageSink, std::string name, std::string internalModuleName,
                   std::string argumentString, std::string shownAs = std::string());
  ~anInternalModule() override;

  // "INTERNAL MODULE, ID: " id "Name: " name, a line break.
  void print(std::ostream &stream) const override;
  // Looks the internal module name up; 46402 / 46403 for a missing module or
  // setup entry.
  bool initialize() override;

  const std::string &internalModuleName() const { return internalModuleNameField; }

private:
  std::string internalModuleNameField;
};

// The role a set-up line gives a module, by role number 0 to 11 ("frontend",
// "langid", ... "reslpccs"); the empty text outside that range.
const std::string &moduleRoleName(unsigned roleNumber);
constexpr unsigned moduleRoleCount = 12;
