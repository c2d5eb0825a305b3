#pragma once
// A data folder with a small phoneme set, an empty speak.m table, a
// one-line dictionary and one-word tagger files, made once per fuzz run,
// and a front end over it.

#include <unistd.h>

#include <cstddef>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include "chanpack/information_packet.h"
#include "cppbase/exception.h"
#include "cppbase/message_list.h"
#include "engfe/module/engfe_module.h"
#include "engfe/module/english_front_end.h"
#include "engfe/tagging/tagger_file_writers.h"

// The folder goes when the run ends.
struct aFuzzKitFolder {
  std::string path;
  ~aFuzzKitFolder() {
    std::error_code ignored;
    std::filesystem::remove_all(path, ignored);
  }
};

inline const std::string& FuzzKit() {
  static const aFuzzKitFolder folder{[] {
    const std::filesystem::path path =
        std::filesystem::temp_directory_path() / ("engfe_fuzz_kit_" + std::to_string(getpid()));
    std::filesystem::create_directories(path);
    std::ofstream(path / "xengusg.phondef")
        << "LANG \"AmericanEnglish\"\nNONPHON # BOUNDARY\nNONPHON ' PRIMSTRESS\n"
           "NONPHON . SYLLEND\nPHON * SILENCE, \"\", 3.0, 0.0\nPHON a VOWEL|LOW, \"\", 1.0, 0.0\n"
           "PHON e VOWEL|FRONT, \"\", 1.0, 0.0\nPHON E VOWEL|FRONT|TENSE, \"\", 1.0, 0.0\n"
           "PHON p CONSONANT|STOP|LABIAL, \"\", 1.0, 0.0\nPHON t CONSONANT|STOP|ALVEOLAR, \"\", 1.0, 0.0\n"
           "PHON d CONSONANT|STOP|ALVEOLAR|VOICED, \"\", 1.0, 0.0\nPHON l CONSONANT|LATERAL, \"\", 1.0, 0.0\n";
    std::filesystem::copy_file(path / "xengusg.phondef", path / "xenggbr.phondef",
                               std::filesystem::copy_options::overwrite_existing);
    std::ofstream(path / "xengusg.cache") << "pat  pat\n";
    std::ofstream(path / "xenggbr.cache") << "pat  pat\n";
    // A trie without words.
    std::ofstream(path / "yenggbr.trie", std::ios::binary)
        .write("TRIEF\0\x01\x01\0\0\0\x10\0\0\0\x10\x20\0\xE0\xF0\xF0\xE0", 22);
    // An empty speak.m table: no entries, no strings.
    for (const char* name : {"lengusg.speak.m", "lenggbr.speak.m"})
      std::ofstream(path / name, std::ios::binary).write("\0\0\0\0", 4);
    // A one-line American dictionary with an empty index and no rhymes.
    std::ofstream(path / "yengusg.dict_ci", std::ios::binary) << "zz \n";
    std::ofstream(path / "lengusg.dict_ci.tab", std::ios::binary) << std::string(18954 * 2, '\0');
    std::ofstream(path / "lengusg.dict_ci.rym", std::ios::binary) << std::string((33255 + 618 + 2) * 4, '\0');
    // A pattern-rule file of one empty layer: the number contexts alone.
    const char rules[48] = {0, 3, 0, 0, 0, 0, 0, 0, 1};
    for (const char* name : {"lengusg.ftspec.b", "lenggbr.ftspec.b"})
      std::ofstream(path / name, std::ios::binary).write(rules, sizeof rules);
    // Tagger files of one word, whose lexicon and trigram index cover every key.
    aCompactedNGramContents nGrams;
    nGrams.trigrams[0] = 10;
    nGrams.trigrams[511999] = 0;
    for (const std::string language : {"engusg", "enggbr"}) {
      std::ofstream(path / ("l" + language + ".disamb.com"), std::ios::binary)
          << CompactedDisambiguationBytes({{0x0FFFFFFE, ""}});
      std::ofstream(path / ("x" + language + ".disamb.unc"), std::ios::binary) << "a\tAT/100\n";
      std::ofstream(path / ("l" + language + ".comngram"), std::ios::binary) << CompactedNGramBytes(nGrams);
      std::ofstream(path / ("x" + language + ".endings"), std::ios::binary) << "ing\tVBG/10\n";
    }
    return path.string();
  }()};
  return folder.path;
}

// A front end set up over a data folder, reporting to messages; null when
// the set-up fails.
inline std::unique_ptr<aModuleParameterBlock> SetUpEnglishFrontEnd(std::string folder, aMessageList& messages) {
  char argv0[] = "argv0";
  char dd[] = "-dd";
  char* arguments[] = {argv0, dd, folder.data(), nullptr, nullptr};
  anInformationPacket information(0, 0, 0, &messages);
  anInformationPacket* packet = &information;
  return std::unique_ptr<aModuleParameterBlock>(EnglishFrontEndSetup(3, arguments, &packet));
}

// One American front end over the kit for the whole run.
inline anEnglishFrontEnd* FuzzFrontEnd() {
  static std::unique_ptr<aModuleParameterBlock> block = [] {
    aMessageList messages(true);
    return SetUpEnglishFrontEnd(FuzzKit(), messages);
  }();
  return dynamic_cast<anEnglishFrontEnd*>(block.get());
}

// Takes sentences until the input ends, each failure reported by an
// exception skipped; every sentence consumes input, the bound guards that.
inline void ReadAllSentences(englex& lex, size_t bound) {
  for (size_t sentences = 0; sentences <= bound; ++sentences) {
    try {
      if (lex.getSentence() == nullptr) break;
    } catch (const anException&) {
    }
  }
}
