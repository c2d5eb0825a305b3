#include "server/module.h"

#include <unistd.h>

#include <array>

#include "cppbase/data_file_stream.h"
#include "cppbase/message.h"
#include "cppbase/message_list.h"
#include "cppbase/value_image.h"
#include "server/internal_module_registry.h"

aModule::aModule(std::string name, std::string argumentString, aMessageSink messageSink)
    : aModuleFunctionSet(nullptr, nullptr, nullptr), messageSinkField(messageSink), nameField(std::move(name)),
      argumentStringField(std::move(argumentString)) {}

aModule::~aModule() {
  if (siphonDescriptorField >= 0) ::close(siphonDescriptorField);
}

bool aModule::isValid() const { return setupEntry != nullptr && moduleEntry != nullptr; }

bool aModule::openSiphonFile(const char *fileName) {
  if (siphonDescriptorField >= 0 || fileName == nullptr) return false;
  // Appending: the file is created when missing, and a file that exists is
  // left as it is, since nothing is ever written through the siphon. Opened
  // once without waiting (a pipe with no reader fails at once); the open
  // refuses what it opened unless it is a regular file, whatever the name
  // showed before: a pipe would hold the server loop, a device is no file.
  aMessageList refusals;
  const int descriptor = OpenDataOutputDescriptor(aString(fileName), aDataOutputStream::append, &refusals);
  if (descriptor < 0) {
    // Why it is refused (15111), before the channel's own word.
    if (refusals.firstMessage() != nullptr) post(*refusals.firstMessage());
    return false;
  }
  siphonDescriptorField = descriptor;
  return true;
}

void aModule::post(const aMessage &message) const {
  if (messageSinkField != nullptr && *messageSinkField != nullptr)
    (*messageSinkField)->addMessage(message);
}

anInternalModule::anInternalModule(aMessageSink messageSink, std::string name, std::string internalModuleName,
                                   std::string argumentString, std::string shownAs)
    : aModule(std::move(name), std::move(argumentString), messageSink),
      internalModuleNameField(std::move(internalModuleName)) {
  // Only a name the registry does not know gets this message; missing entry
  // points have their own.
  if (!initialize() && findInternalModule(internalModuleNameField) == nullptr)
    post(aMessage(46401, errorSeverity, "anInternalModule :: ctor  failed. Initialization failed for module %(1)",
                  TTS_HERE, shownAs.empty() ? ValueImage(this->name()) : shownAs));
}

anInternalModule::~anInternalModule() = default;

bool anInternalModule::initialize() {
  const aModuleFunctionSet *entries = findInternalModule(internalModuleNameField);
  if (entries == nullptr)
    return false;
  static_cast<aModuleFunctionSet &>(*this) = *entries;
  if (moduleEntry == nullptr)
    post(aMessage(46402, errorSeverity,
                  "anInternalModule :: initialize  failed. \"module\" operation is not defined for internal module "
                  "\"%(1)\"",
                  TTS_HERE, ValueImage(internalModuleNameField)));
  if (setupEntry == nullptr)
    post(aMessage(46403, errorSeverity,
                  "anInternalModule :: initialize  failed. \"setup\" operation is not defined for internal module "
                  "\"%(1)\"",
                  TTS_HERE, ValueImage(internalModuleNameField)));
  return isValid();
}

void anInternalModule::print(std::ostream &stream) const {
  stream << "INTERNAL MODULE, ID: " << moduleId() << "Name: " << name() << '\n' << std::flush;
}

const std::string &moduleRoleName(unsigned roleNumber) {
  static const std::array<std::string, moduleRoleCount> names = {
      "frontend", "langid", "getaie",   "duration", "intonation", "source",
      "champ",    "cataie", "wavesynt", "emupp",    "catsynth",   "reslpccs"};
  static const std::string none;
  return roleNumber < names.size() ? names[roleNumber] : none;
}
