// Reading the parts definition file and searching its labels.

#include "fslmlfe/parts_of_speech_table.h"

#include <algorithm>
#include <cstring>
#include <iostream>

#include "cppbase/exception.h"
#include "cppbase/message_list.h"
#include "cppbase/paths.h"
#include "file_block.h"

namespace {

// Turns a file of symbols separated by white space into a sorted list of labels that contains()
// searches by halving. The constructor does all the reading through read(), which looks up each
// symbol in the label map. Symbols unknown to the map only cause a warning, but a file with no
// symbols, or none known, raises an exception.
constexpr const char* constructorTag = "[fslmlprt.constructor]";

// The separators of a symbol file: every byte up to the blank, and DEL.
bool IsSeparator(char c) {
  // Compared unsigned, because with a signed char the Latin-1 letters from 0x80 up would be
  // negative and count as separators.
  const auto byte = static_cast<unsigned char>(c);
  return byte <= 0x20 || byte == 0x7F;
}

// Relies on raise() to throw: callers go on below it as if the failed condition could not hold.
[[noreturn]] void FailData(uint16_t number, const char* text, std::string insert1,
                           std::string insert2 = std::string()) {
  anException(dataError, aMessage(number, fatalErrorSeverity, std::string(constructorTag) + " " + text,
                                  TTS_HERE, std::move(insert1), std::move(insert2)))
      .raise();
}

}  // namespace

anFSLMLFEPartsOfSpeechTable::anFSLMLFEPartsOfSpeechTable(const aString& Path,
                                                         const anFSMSymbolMap& LabelMap,
                                                         aMessageList* Messages, bool Trace) {
  try {
    read(Path, LabelMap, Messages, Trace);
  } catch (...) {
    // The exception is passed on, so a caller never gets a half-read table.
    labelsField.clear();
    if (Trace) std::cerr << constructorTag << " In the catch block!" << std::endl;
    throw;
  }
}

void anFSLMLFEPartsOfSpeechTable::read(const aString& Path, const anFSMSymbolMap& LabelMap,
                                       aMessageList* Messages, bool Trace) {
  const uint32_t size = FileSize(Path);
  if (Trace)
    std::cerr << constructorTag << " Reading parts definition file \"" << Path.text() << "\" with size "
              << size << "..." << std::endl;
  std::unique_ptr<char[]> text = ReadFileBlock(Path, size, {constructorTag, 49301});
  uint32_t symbols = 0;
  // Separators become NULs, so each symbol turns into a C string in place. A symbol starts where
  // the byte before it is already NUL: " N  V\n" counts 2.
  for (uint32_t i = 0; i < size; ++i) {
    if (IsSeparator(text[i]))
      text[i] = '\0';
    else if (i == 0 || text[i - 1] == '\0')
      ++symbols;
  }
  if (symbols == 0)
    FailData(49306, "No symbols were found in the file named by \"%(1)\".", Path.text());

  const char* labelFile = LabelMap.path() != nullptr ? LabelMap.path() : "";
  labelsField.reserve(symbols);
  for (uint32_t i = 0; i < size;) {
    if (text[i] == '\0') {
      ++i;
      continue;
    }
    const char* symbol = &text[i];
    // Needs a NUL behind the last symbol too, even when the file does not end in a separator.
    i += static_cast<uint32_t>(std::strlen(symbol));
    const uint16_t value = LabelMap.symbolValue(symbol);
    if (value != anFSMSymbolMap::NotAValue) {
      labelsField.push_back(value);
    } else if (Messages != nullptr) {
      Messages->addMessage(aMessage(
          49307, warningSeverity,
          std::string(constructorTag) +
              " The symbol \"%(1)\" in the parts definition file named by \"%(2)\" is not defined as "
              "a symbol in the label definition file named by \"%(3)\".",
          TTS_HERE, symbol, Path.text(), labelFile));
    }
  }
  // An empty table would quietly answer false to every label, so this is an error.
  if (labelsField.empty())
    FailData(49308,
             "As reported by previous messages, none of the symbols in the parts definition file "
             "named by \"%(1)\" is defined as a symbol in the label definition file named by "
             "\"%(2)\".",
             Path.text(), labelFile);
  // contains() uses a binary search, which is valid only on sorted labels. A symbol listed twice
  // stays in twice and does no harm.
  std::sort(labelsField.begin(), labelsField.end());
  if (Trace)
    std::cerr << constructorTag << " The parts definition file named \"" << Path.text() << "\"\n"
              << "   has been successfully read; it contains " << labelsField.size() << " label(s)."
              << std::endl;
}

bool anFSLMLFEPartsOfSpeechTable::contains(uint16_t Label) const {
  return std::binary_search(labelsField.begin(), labelsField.end(), Label);
}
