// Test support: the tagger's data files made from small tables, in the
// files' exact binary and text forms, in a folder of their own per test.
#pragma once

#include <string>

#include "engfe/tagging/tagger_file_writers.h"

// A new empty folder under the test temporary folder; never the same twice
// in one process, so that shared data keyed by path is never met again.
std::string NewTestFolder(const std::string &Label);
void WriteTestFile(const std::string &Path, const std::string &Bytes);

// The key of the trigram (79, 79, 79).
constexpr int32_t HighestTrigramKey = 511999;

// A sound minimal set of the four tagger files in Folder.
struct aTaggerFilePaths {
  std::string disambCom;   // lengusg.disamb.com
  std::string disambUnc;   // xengusg.disamb.unc
  std::string comNGram;    // lengusg.comngram
  std::string endings;     // xengusg.endings
};
// Named for the variant's language code ("engusg" or "enggbr").
aTaggerFilePaths WriteMinimalTaggerFiles(const std::string &Folder, const std::string &Language = "engusg");

// The data folder of tests/data/kit, copied once per process, with the
// minimal tagger files of both variants beside it.
std::string MakeTestKit();
// Those tagger files' names, for tests that make a data folder of their own.
inline constexpr const char *KitTaggerFiles[] = {
    "lengusg.disamb.com", "xengusg.disamb.unc", "lengusg.comngram", "xengusg.endings",
    "lenggbr.disamb.com", "xenggbr.disamb.unc", "lenggbr.comngram", "xenggbr.endings"};
