#pragma once
// Modules that let the channel tests drive a whole sequence, registered for a
// test's lifetime with aTestChannelModules (which also registers the
// "test..." modules of test_modules.h):
//
// "testfrontend" text -> a new tree packet with one word "ta" per word of the
//                text (an empty text: an empty tree). Options: "-pending"
//                (holds the text: an empty tree with text pending; the flush
//                gives the words), "-split" (the words now, but text still
//                pending), "-invalid" (a tree that is not valid),
//                "-failvoice" (refuses the starting voice). Answers the
//                voice, clear and rate commands; "ECC_ClearTextBuffer"
//                forgets the text it holds.
// "testsynth"    tree -> a new wave packet with four bytes; keeps the audio
//                format and volume it is given and reports the format back.
// "testnull"     reports 59002 and returns null.
// "testslow"     waits 200 ms, then passes the packet on.
// "testgate"     says it was reached (aTestGate::reached), then waits until
//                the test opens the gate (aTestGate::opened) and passes the
//                packet on.
// "teststop"     a long step: says it was reached (aTestStop::reached), then
//                passes the packet on once the packet's step control asks
//                for a stop (aTestStop::heard), or after ten seconds.

#include <chrono>
#include <memory>
#include <thread>

#include "../../common/tests/tree/tree_fixture.h"
#include "chanpack/channel_text_packet.h"
#include "chanpack/module_step_control.h"
#include "chanpack/speech_tree_packet.h"
#include "chanpack/wave_synt_packet.h"
#include "oslayer/manual_reset_event.h"
#include "test_modules.h"

struct aTestFrontEndBlock : aModuleParameterBlock {
  aTestFrontEndBlock() { ++live; }
  ~aTestFrontEndBlock() override { --live; }
  std::unique_ptr<aTTSTree> tree;
  std::unique_ptr<aTTSTree> invalidTree; // without an inventory
  std::string heldText;
  bool holdText = false;
  bool splitText = false;
  bool invalidTrees = false;
  bool refuseVoice = false;
  std::vector<uint32_t> commands;
  aVoice voice;
  float speechRate = 0.0f;
  float referenceFrequency = 0.0f;
  inline static std::atomic<int> live{0};
};

inline aModuleParameterBlock *TestFrontEndSetup(int32_t count, char **arguments, anInformationPacket **) {
  auto *block = new aTestFrontEndBlock;
  for (int32_t i = 1; i < count; ++i) {
    const std::string option = arguments[i];
    block->holdText |= option == "-pending";
    block->splitText |= option == "-split";
    block->invalidTrees |= option == "-invalid";
    block->refuseVoice |= option == "-failvoice";
  }
  return block;
}

inline size_t CountWords(const std::string &text) {
  size_t words = 0;
  bool inWord = false;
  for (char c : text) {
    const bool blank = c == ' ' || c == '\t';
    words += !blank && !inWord;
    inWord = !blank;
  }
  return words;
}

inline aPacket *TestFrontEndModule(aModuleParameterBlock *data, aPacket *packet) {
  auto *block = static_cast<aTestFrontEndBlock *>(data);
  auto *text = dynamic_cast<aChannelTextPacket *>(packet);
  if (text == nullptr) {
    static_cast<aModulePacket *>(packet)->messageList()->addMessage(
        aMessage(59003, errorSeverity, "testfrontend: not a text packet", TTS_HERE));
    return nullptr;
  }
  std::string words = text->text();
  bool pending = false;
  if (block->holdText && !words.empty()) {
    block->heldText += words + " ";
    words.clear();
    pending = true;
  } else if (block->holdText) {
    words.swap(block->heldText);
  } else if (block->splitText) {
    pending = !words.empty();
  }
  block->tree = std::make_unique<aTTSTree>(100, MakeInventory(), maleVoice);
  aTreeBuilder builder(*block->tree);
  const size_t count = CountWords(words);
  if (count > 0)
    builder.minorPhrase(std::vector<std::string>(count, "ta"));
  // A tree packet only takes a valid tree; an invalid one is made so afterwards.
  auto *tree = new aChannelSpeechTreePacket(packet->getChannelId(), packet->getModuleId(), packet->getPacketId(),
                                            block->tree.get(), text->messageList());
  if (block->invalidTrees) {
    block->invalidTree = std::make_unique<aTTSTree>(100, nullptr, maleVoice);
    tree->setTree(block->invalidTree.get());
  }
  tree->setTextPending(pending);
  tree->setFirstWord(static_cast<uint32_t>(text->text().size()));
  tree->setSecondWord(7);
  return tree;
}

inline anEngineControlPacket *TestFrontEndControl(aModuleParameterBlock *data, anEngineControlPacket *packet) {
  auto *block = static_cast<aTestFrontEndBlock *>(data);
  block->commands.push_back(packet->command());
  switch (packet->command()) {
  case ECC_GetStartingVoice:
    if (block->refuseVoice)
      return nullptr;
    packet->setVoice(block->voice);
    break;
  case ECC_SetStartingVoice:
    block->voice = packet->voice();
    break;
  case ECC_SetSpeechRate:
    block->speechRate = packet->realValue();
    break;
  case ECC_SetReferenceFrequency:
    block->referenceFrequency = packet->realValue();
    break;
  case ECC_GetSpeechRate:
    packet->setRealValue(block->speechRate);
    break;
  case ECC_GetReferenceFrequency:
    packet->setRealValue(block->referenceFrequency);
    break;
  case ECC_ClearTextBuffer:
    block->heldText.clear();
    break;
  default:
    break;
  }
  return packet;
}

struct aTestSynthBlock : aModuleParameterBlock {
  uint32_t audioFormat = 0;
  float volume = 0.0f;
};

inline aModuleParameterBlock *TestSynthSetup(int32_t, char **, anInformationPacket **) { return new aTestSynthBlock; }

inline aPacket *TestSynthModule(aModuleParameterBlock *data, aPacket *packet) {
  auto *wave = new aWaveSyntPacket(packet->getChannelId(), packet->getModuleId(), packet->getPacketId(),
                                   static_cast<aModulePacket *>(packet)->messageList(), 4);
  wave->stream().write("\1\2\3\4", 4);
  wave->setOutputEncoding(static_cast<aTestSynthBlock *>(data)->audioFormat);
  return wave;
}

inline anEngineControlPacket *TestSynthControl(aModuleParameterBlock *data, anEngineControlPacket *packet) {
  auto *block = static_cast<aTestSynthBlock *>(data);
  switch (packet->command()) {
  case ECC_SetOutputEncoding:
    block->audioFormat = packet->unsignedValue();
    return packet;
  case ECC_GetOutputEncoding:
    packet->setUnsignedValue(block->audioFormat);
    return packet;
  case ECC_SetVolume:
    block->volume = packet->realValue();
    return packet;
  default:
    return nullptr;
  }
}

inline aPacket *TestNullModule(aModuleParameterBlock *, aPacket *packet) {
  if (auto *modulePacket = dynamic_cast<aModulePacket *>(packet))
    modulePacket->messageList()->addMessage(aMessage(59002, errorSeverity, "testnull: nothing made", TTS_HERE));
  return nullptr;
}

inline aPacket *TestSlowModule(aModuleParameterBlock *, aPacket *packet) {
  std::this_thread::sleep_for(std::chrono::milliseconds(200));
  return packet;
}

struct aTestGate {
  inline static aManualResetEvent reached{false};
  inline static aManualResetEvent opened{false};
};

inline aPacket *TestGateModule(aModuleParameterBlock *, aPacket *packet) {
  aTestGate::reached.set();
  aTestGate::opened.wait();
  return packet;
}

struct aTestStop {
  inline static aManualResetEvent reached{false};
  inline static aManualResetEvent left{false};
  inline static std::atomic<bool> heard{false};
};

inline aPacket *TestStopModule(aModuleParameterBlock *, aPacket *packet) {
  const aModuleStepControl *control = static_cast<aModulePacket *>(packet)->stepControl();
  aTestStop::reached.set();
  const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(10);
  while (std::chrono::steady_clock::now() < end && !(control != nullptr && control->stopRequested()))
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  aTestStop::heard = control != nullptr && control->stopRequested();
  aTestStop::left.set();
  return packet;
}

class aTestChannelModules : public aTestModuleRegistration {
public:
  aTestChannelModules() {
    add("testfrontend", aModuleFunctionSet(TestFrontEndSetup, TestFrontEndModule, TestFrontEndControl));
    add("testsynth", aModuleFunctionSet(TestSynthSetup, TestSynthModule, TestSynthControl));
    add("testnull", aModuleFunctionSet(TestPassSetup, TestNullModule, nullptr));
    add("testslow", aModuleFunctionSet(TestPassSetup, TestSlowModule, nullptr));
    add("testgate", aModuleFunctionSet(TestPassSetup, TestGateModule, nullptr));
    add("teststop", aModuleFunctionSet(TestPassSetup, TestStopModule, nullptr));
  }
};
