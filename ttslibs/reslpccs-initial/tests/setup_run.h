// The "reslpccs" setup run over the words of a set-up line, and the bytes
// of a file, for the module tests.
#pragma once

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "chanpack/information_packet.h"
#include "cppbase/message_list.h"
#include "reslpccs/data_block.h"
#include "reslpccs/reslpccs_module.h"

// Runs the set-up in its constructor and keeps everything the call was given, so the block and its
// messages can be examined afterwards.
struct aSetupRun {
  explicit aSetupRun(std::vector<std::string> Words) : words(std::move(Words)) {
    words.insert(words.begin(), "reslpccs");
    // Taken only after the module name is inserted, since inserting moves the strings; words must
    // not change from here on. The count passed below leaves out the two closing nulls.
    for (std::string& word : words) pointers.push_back(word.data());
    pointers.push_back(nullptr);
    pointers.push_back(nullptr);
    anInformationPacket* info = &information;
    aModuleParameterBlock* made = ResLPCCSSetup(static_cast<int32_t>(words.size()), pointers.data(), &info);
    block.reset(dynamic_cast<aResLPCCatSynthDataBlock*>(made));
    if (made != nullptr && block == nullptr) ADD_FAILURE() << "not a reslpccs block";
  }

  std::vector<std::string> words;
  std::vector<char*> pointers;
  // Declared before information, which holds its address, and so destroyed after it.
  aMessageList messages{true};
  anInformationPacket information{0, 0, 0, &messages};
  std::unique_ptr<aResLPCCatSynthDataBlock> block;
};

// A file that cannot be opened also gives an empty string.
inline std::string FileBytes(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}
