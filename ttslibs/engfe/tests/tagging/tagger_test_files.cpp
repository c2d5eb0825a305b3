/*
 * Writes the tagger's data files into new temporary folders, so that tests can load them from
 * disk. WriteMinimalTaggerFiles makes one language's four files and returns their paths, which a
 * test may overwrite before loading; MakeTestKit does this for both languages on top of a copy of
 * the test data.
 */
#include "tagging/tagger_test_files.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <atomic>
#include <filesystem>
#include <fstream>

#include "engfe/tagging/string_hash_table.h"

std::string NewTestFolder(const std::string &Label) {
  static std::atomic<int> counter{0};
  // The process id keeps test programs running at the same time apart, and the counter keeps the
  // calls within one process apart.
  const std::filesystem::path folder = std::filesystem::path(::testing::TempDir()) /
                                       ("engfe-" + std::to_string(getpid()) + "-" + std::to_string(counter++) + "-" + Label);
  // Process ids come round again, so a folder left by an earlier run may already have this name.
  std::filesystem::remove_all(folder);
  std::filesystem::create_directories(folder);
  return folder.string();
}

void WriteTestFile(const std::string &Path, const std::string &Bytes) {
  std::ofstream(Path, std::ios::binary).write(Bytes.data(), static_cast<std::streamsize>(Bytes.size()));
}

aTaggerFilePaths WriteMinimalTaggerFiles(const std::string &Folder, const std::string &Language) {
  const std::string l = Folder + "/l" + Language, x = Folder + "/x" + Language;
  aTaggerFilePaths paths{l + ".disamb.com", x + ".disamb.unc", l + ".comngram", x + ".endings"};
  WriteTestFile(paths.disambCom, CompactedDisambiguationBytesOfWords({{"the", "AT/69970"}, {"dog", "NN/75"}}));
  WriteTestFile(paths.disambUnc, "a\tAT/21881\nthe\tAT/69970\n");
  aCompactedNGramContents tables;
  tables.trigrams[0] = 10;
  // With 80 tags per place the key is 79 * 6400 + 79 * 80 + 79 = 511999.
  tables.trigrams[HighestTrigramKey] = 0;  // the index covers every key
  WriteTestFile(paths.comNGram, CompactedNGramBytes(tables));
  WriteTestFile(paths.endings, "ing\tVBG/100\tNN/20\nly\tRB/50\n");
  return paths;
}

std::string MakeTestKit() {
  const std::string folder = NewTestFolder("kit");
  // Other libraries' tests share the support headers but not the kit.
  const std::filesystem::path kit = TTS_TEST_DATA_DIR "/kit";
  // Copied before the tagger files are written: without an overwrite option, copy throws on a file
  // that already exists.
  if (std::filesystem::exists(kit)) std::filesystem::copy(kit, folder, std::filesystem::copy_options::recursive);
  for (const char *language : {"engusg", "enggbr"}) {
    const aTaggerFilePaths paths = WriteMinimalTaggerFiles(folder, language);
    // An entry above every word's code, so that the front end's sentences
    // never meet a code out of the lexicon's range.
    WriteTestFile(paths.disambCom, CompactedDisambiguationBytes({{static_cast<uint32_t>(hash_code("the")), "AT/69970"},
                                                                 {static_cast<uint32_t>(hash_code("dog")), "NN/75"},
                                                                 {0x0FFFFFFE, ""}}));
  }
  return folder;
}
