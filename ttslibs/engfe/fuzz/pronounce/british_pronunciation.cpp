// British pronunciation strings from arbitrary bytes, as the trie, the
// homograph tables and in-text transcriptions give them: the first byte
// chooses whether the fix-up runs first (bit 0); the rest is the text, whose
// phonemes and syllables a word of a British front end gets.

#include <cstddef>
#include <cstdint>
#include <string>

#include "../fuzz_kit.h"
#include "cppbase/exception.h"
#include "cppbase/message_list.h"
#include "engfe/module/english_front_end.h"

namespace {

// The kit's files with a British phoneme set that has all four marks.
anEnglishFrontEnd* BritishFrontEnd() {
  // The process id in the name keeps fuzzers running side by side out of each other's files. Being
  // static, the folder is set up once, before the front end that reads from it.
  static const aFuzzKitFolder folder{[] {
    const std::filesystem::path path =
        std::filesystem::temp_directory_path() / ("engfe_fuzz_british_" + std::to_string(getpid()));
    std::filesystem::create_directories(path);
    // Overwriting copes with files left by an earlier process that had the same id.
    for (const auto& file : std::filesystem::directory_iterator(FuzzKit()))
      std::filesystem::copy_file(file.path(), path / file.path().filename(),
                                 std::filesystem::copy_options::overwrite_existing);
    // Written after the copying, so a kit file of the same name cannot replace this phoneme set.
    // The temporary stream closes here, before setup reads the file.
    std::ofstream(path / "xenggbr.phondef")
        << "LANG \"BritishEnglish\"\nNONPHON # BOUNDARY\nNONPHON \" PRIMSTRESS\nNONPHON ' SECSTRESS\n"
           "NONPHON , TERSTRESS\nNONPHON - SYLLEND\nPHON * SILENCE, \"\", 3.0, 0.0\n"
           "PHON a VOWEL|SONORANT, \"\", 1.0, 0.0\nPHON E VOWEL|SONORANT, \"\", 1.0, 0.0\n"
           "PHON t CONSONANT|STOP|ALVEOLAR, \"\", 1.0, 0.0\nPHON k CONSONANT|STOP|VELAR, \"\", 1.0, 0.0\n"
           "PHON G CONSONANT|NASAL|VELAR|SONORANT, \"\", 1.0, 0.0\n"
           "PHON r CONSONANT|RETROFLEX|SONORANT, \"\", 1.0, 0.0\nPHON l CONSONANT|LATERAL|SONORANT, \"\", 1.0, 0.0\n"
           "PHON w CONSONANT|GLIDE|LABIAL|SONORANT, \"\", 1.0, 0.0\nPHON f CONSONANT|FRICATIVE|DENTAL|LABIAL, \"\", 1.0, 0.0\n"
           "PHON R CONSONANT|PSEUDO, \"r\", 1.0, 0.0\nNONPHON % ACCENTPBOUNDARY\n";
    return path.string();
  }()};
  static std::unique_ptr<aModuleParameterBlock> block = [] {
    // This list ends with the lambda, while the front end lives on. Every input must therefore set
    // messageListField to its own list before using the front end.
    aMessageList messages(true);
    // A copy, because the argument array needs a pointer to writable characters.
    std::string path = folder.path;
    char argv0[] = "argv0";
    char british[] = "-ukenglish";
    char dd[] = "-dd";
    char* arguments[] = {argv0, british, dd, path.data(), nullptr, nullptr};
    anInformationPacket information(0, 0, 0, &messages);
    anInformationPacket* packet = &information;
    return std::unique_ptr<aModuleParameterBlock>(EnglishFrontEndSetup(4, arguments, &packet));
  }();
  // Gives null when setup returned nothing or a block of another type, and the caller then skips
  // the input. The static block keeps ownership.
  return dynamic_cast<anEnglishFrontEnd*>(block.get());
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  anEnglishFrontEnd* frontEnd = BritishFrontEnd();
  // At least one byte is needed for the choice in data[0]; input over 4000 bytes is skipped.
  if (frontEnd == nullptr || size < 1 || size > 4000) return 0;
  aMessageList messages(true);
  frontEnd->messageListField = &messages;
  std::string text(reinterpret_cast<const char*>(data + 1), size - 1);
  // Runs before the phonemes are built, so they come from the fixed-up text. It stands outside the
  // try block: an exception here is not an accepted outcome.
  if ((data[0] & 1) != 0) frontEnd->pronunciation.UKFixUP(text);
  engfecds& stores = frontEnd->stores;
  // Drops the words of the preceding input, which share these stores.
  stores.reset();
  try {
    aCDSWord* word = stores.newVedorWord();
    word->orthography = engctree::newString(stores, "word", 0);
    // Phonemes come first, as the syllables are then built from the word that holds them.
    frontEnd->pronunciation.buildPhonemesFromPronunciationUK(word, text);
    frontEnd->pronunciation.buildSyllablesUK(word);
    int32_t phonemes = 0;
    for (const aCDSSyllable* s = word->first_syl; s != nullptr; s = s->next)
      if (s->myword != word) __builtin_trap();
    // Counting stops at 2401, so a chain that loops back on itself still ends.
    for (const aCDSPhoneme* p = word->first_phon; p != nullptr && phonemes <= 2400; p = p->next) ++phonemes;
    // nphon may be lower than the number of phonemes counted but not higher: a chain of 3 with
    // nphon 4 traps.
    if (word->nphon > phonemes) __builtin_trap();
  } catch (const anException&) {
  }
  // The list is local to this call, so the pointer is cleared before returning. A caught exception
  // also comes through here.
  frontEnd->messageListField = nullptr;
  return 0;
}
