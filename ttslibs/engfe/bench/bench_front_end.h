#pragma once
// An American front end set up over a data folder of its own, which the
// benchmark fills with the files it names; the folder goes with it.

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "../fuzz/fuzz_kit.h"
#include "cppbase/message_list.h"
#include "engfe/module/english_front_end.h"

using aBenchDataFileList = std::vector<std::pair<std::string, std::string>>;

class aBenchFrontEnd {
 public:
  // Each file by its name in the folder and its bytes.
  aBenchFrontEnd(const std::string& name, const aBenchDataFileList& files) {
    folderField = std::filesystem::temp_directory_path() / (name + "_" + std::to_string(getpid()));
    std::filesystem::create_directories(folderField);
    for (const auto& [file, bytes] : files) std::ofstream(folderField / file, std::ios::binary) << bytes;
    blockField = SetUpEnglishFrontEnd(folderField.string(), messagesField);
  }
  aBenchFrontEnd(const aBenchFrontEnd&) = delete;
  aBenchFrontEnd& operator=(const aBenchFrontEnd&) = delete;
  ~aBenchFrontEnd() { std::filesystem::remove_all(folderField); }

  anEnglishFrontEnd& frontEnd() { return *dynamic_cast<anEnglishFrontEnd*>(blockField.get()); }

 private:
  std::filesystem::path folderField;
  aMessageList messagesField{true};
  std::unique_ptr<aModuleParameterBlock> blockField;
};
