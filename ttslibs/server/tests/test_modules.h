#pragma once
// Modules that exist only in the tests, registered for a test's lifetime:
//
//   aTestModuleRegistration modules;   // registers the "test..." modules
//
// "testpass"     setup keeps its arguments and the tree its information
//                packet carries ("-tree" leaves a tree of its own there, as a
//                front end does); passes every packet on; answers every
//                control command (a get command answers controlAnswer, set by
//                the arguments "-answer N")
// "testfail"     setup reports 59001 and returns null
// "testthrow"    setup raises an exception carrying 59002 ("-std": a
//                standard exception, which carries no message)
// "testnomodule" setup only; "testnosetup" module entry only
// "testnocontrol" setup and module entry, no control entry
// Every data block is counted while it lives.

#include <atomic>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "chanpack/engine_control_packet.h"
#include "chanpack/information_packet.h"
#include "chanpack/module_contract.h"
#include "common/tree/tts_tree.h"
#include "cppbase/exception.h"
#include "cppbase/message.h"
#include "cppbase/message_list.h"
#include "server/internal_module_registry.h"

struct aTestModuleBlock : aModuleParameterBlock {
  aTestModuleBlock() { ++live; }
  ~aTestModuleBlock() override { --live; }
  std::vector<std::string> arguments;
  int trailingNulls = 0;
  std::vector<uint32_t> commands; // control commands received, in order
  uint32_t lastValue = 0;          // the unsigned value of the last one
  uint32_t controlAnswer = 0;
  aTTSTree *setupTree = nullptr;     // the tree the setup was handed
  std::unique_ptr<aTTSTree> ownTree; // "-tree"
  inline static std::atomic<int> live{0};
};

inline aModuleParameterBlock *TestPassSetup(int32_t count, char **arguments, anInformationPacket **information) {
  auto *block = new aTestModuleBlock;
  block->setupTree = (*information)->tree();
  for (int32_t i = 0; i < count; ++i)
    block->arguments.emplace_back(arguments[i]);
  block->trailingNulls = (arguments[count] == nullptr) + (arguments[count + 1] == nullptr);
  for (int32_t i = 1; i + 1 < count; ++i)
    if (std::string(arguments[i]) == "-answer")
      block->controlAnswer = static_cast<uint32_t>(std::stoul(arguments[i + 1]));
  for (int32_t i = 1; i < count; ++i)
    if (std::string(arguments[i]) == "-tree") {
      block->ownTree = std::make_unique<aTTSTree>(100, nullptr, maleVoice);
      (*information)->setTree(block->ownTree.get());
    }
  return block;
}

inline aModuleParameterBlock *TestFailSetup(int32_t, char **, anInformationPacket **information) {
  (*information)->messageList()->addMessage(aMessage(59001, errorSeverity, "test setup refused", TTS_HERE));
  return nullptr;
}

inline aModuleParameterBlock *TestThrowSetup(int32_t count, char **arguments, anInformationPacket **) {
  if (count > 1 && std::string(arguments[1]) == "-std")
    throw std::runtime_error("test setup failed");
  anException(dataError, aMessage(59002, errorSeverity, "test setup raised", TTS_HERE)).raise();
}

inline aPacket *TestPassModule(aModuleParameterBlock *, aPacket *packet) { return packet; }

inline anEngineControlPacket *TestPassControl(aModuleParameterBlock *block, anEngineControlPacket *packet) {
  auto *own = static_cast<aTestModuleBlock *>(block);
  own->commands.push_back(packet->command());
  own->lastValue = packet->unsignedValue();
  if (packet->command() == ECC_GetBookmarkMask || packet->command() == ECC_GetOutputEncoding)
    packet->setUnsignedValue(own->controlAnswer);
  return packet;
}

class aTestModuleRegistration {
public:
  aTestModuleRegistration() {
    registerInternalModules();
    add("testpass", aModuleFunctionSet(TestPassSetup, TestPassModule, TestPassControl));
    add("testfail", aModuleFunctionSet(TestFailSetup, TestPassModule, TestPassControl));
    add("testthrow", aModuleFunctionSet(TestThrowSetup, TestPassModule, TestPassControl));
    add("testnomodule", aModuleFunctionSet(TestPassSetup, nullptr, nullptr));
    add("testnosetup", aModuleFunctionSet(nullptr, TestPassModule, nullptr));
    add("testnocontrol", aModuleFunctionSet(TestPassSetup, TestPassModule, nullptr));
  }
  ~aTestModuleRegistration() {
    for (const std::string &name : namesField)
      theInternalModuleRegistry.erase(name);
  }
  aTestModuleRegistration(const aTestModuleRegistration &) = delete;
  aTestModuleRegistration &operator=(const aTestModuleRegistration &) = delete;

  void add(const std::string &name, const aModuleFunctionSet &entries) {
    theInternalModuleRegistry.insert_or_assign(name, entries);
    namesField.push_back(name);
  }

private:
  std::vector<std::string> namesField;
};

// The numbers of the messages kept in a list, in order.
inline std::vector<uint16_t> MessageNumbers(const aMessageList &list) {
  std::vector<uint16_t> numbers;
  for (const aMessage *message = list.firstMessage(); message != nullptr; message = message->next())
    numbers.push_back(message->messageNumber());
  return numbers;
}

// The first kept message of that number, or null.
inline const aMessage *FindMessage(const aMessageList &list, uint16_t number) {
  for (const aMessage *message = list.firstMessage(); message != nullptr; message = message->next())
    if (message->messageNumber() == number)
      return message;
  return nullptr;
}
