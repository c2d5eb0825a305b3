/*
 * Builds the small input files that tagger tests load, each set in a folder of its own.
 * NewTestFolder comes first, since opening an output stream does not create directories;
 * WriteMinimalTaggerFiles then fills the folder and returns the four paths.
 */
#include "tagger_test_files.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <atomic>
#include <filesystem>
#include <fstream>

std::string NewTestFolder(const std::string &Label) {
  static std::atomic<int> counter{0};
  const std::filesystem::path folder = std::filesystem::path(::testing::TempDir()) /
                                       ("engfe-" + std::to_string(getpid()) + "-" + std::to_string(counter++) + "-" + Label);
  // A process id can come round again, so leftovers under the same name are cleared first.
  std::filesystem::remove_all(folder);
  std::filesystem::create_directories(folder);
  return folder.string();
}

void WriteTestFile(const std::string &Path, const std::string &Bytes) {
  // The temporary stream closes with this statement, so the file is complete on return; binary
  // mode leaves line ends unchanged.
  std::ofstream(Path, std::ios::binary).write(Bytes.data(), static_cast<std::streamsize>(Bytes.size()));
}

aTaggerFilePaths WriteMinimalTaggerFiles(const std::string &Folder) {
  aTaggerFilePaths paths{Folder + "/lengusg.disamb.com", Folder + "/xengusg.disamb.unc",
                         Folder + "/lengusg.comngram", Folder + "/xengusg.endings"};
  WriteTestFile(paths.disambCom, CompactedDisambiguationBytesOfWords({{"the", "AT/69970"}, {"dog", "NN/75"}}));
  WriteTestFile(paths.disambUnc, "a\tAT/21881\nthe\tAT/69970\n");
  aCompactedNGramContents tables;
  tables.trigrams[0] = 10;
  tables.trigrams[HighestTrigramKey] = 0;  // the index covers every key
  WriteTestFile(paths.comNGram, CompactedNGramBytes(tables));
  WriteTestFile(paths.endings, "ing\tVBG/100\tNN/20\nly\tRB/50\n");
  return paths;
}
