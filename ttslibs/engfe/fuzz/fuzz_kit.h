#pragma once
// A data folder with a small phoneme definition file, made once per fuzz
// run, so that set-up lines can name it.

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>

inline const std::string& FuzzKit() {
  static const std::string folder = [] {
    const std::filesystem::path path =
        std::filesystem::temp_directory_path() / ("engfe_fuzz_kit_" + std::to_string(getpid()));
    std::filesystem::create_directories(path);
    std::ofstream(path / "xengusg.phondef")
        << "LANG \"AmericanEnglish\"\nNONPHON # BOUNDARY\nNONPHON ' PRIMSTRESS\n"
           "NONPHON . SYLLEND\nPHON * SILENCE, \"\", 3.0, 0.0\nPHON a VOWEL|LOW, \"\", 1.0, 0.0\n";
    std::filesystem::copy_file(path / "xengusg.phondef", path / "xenggbr.phondef",
                               std::filesystem::copy_options::overwrite_existing);
    // An empty speak.m table: no entries, no strings.
    for (const char* name : {"lengusg.speak.m", "lenggbr.speak.m"})
      std::ofstream(path / name, std::ios::binary).write("\0\0\0\0", 4);
    return path.string();
  }();
  return folder;
}
