// Reads each line of the standard input with the English front end over a
// data folder and prints, per line, the words it said with their phonemes:
//     word /phonemes/ word /phonemes/ ...
// one output line per input line. For reading benchmarks and debugging.
// With "-r RULES" the pattern-rule source is compiled and used instead of
// the folder's compiled rules.

#include <cstdlib>
#include <fstream>
#include <iostream>
#include <iterator>
#include <sstream>
#include <string>
#include <vector>

#include "common/tree/tts_tree.h"
#include "cppbase/exception.h"
#include "cppbase/message_list.h"
#include "cppbase/text_functions.h"
#include "engfe/module/english_front_end.h"
#include "engdata/kit_front_end.h"
#include "engdata/pattern_rules.h"
#include "engfe/text/pars_file.h"

namespace {

constexpr const char *pronunciationLine = "[engartic.pronounce] The pronunciation /";

// "/phonemes/ for "word"" pairs of the front end's pronunciation trace.
std::string WordsOfTrace(const std::string &trace) {
  std::string words;
  std::istringstream lines(trace);
  for (std::string line; std::getline(lines, line);) {
    if (!line.starts_with(pronunciationLine)) continue;
    const size_t start = std::string(pronunciationLine).size();
    const size_t end = line.find("/ for \"", start);
    if (end == std::string::npos) continue;
    const size_t wordEnd = line.rfind("\" came from");
    if (wordEnd == std::string::npos || wordEnd < end + 7) continue;
    words += (words.empty() ? "" : " ") + line.substr(end + 7, wordEnd - end - 7) + " /" +
             line.substr(start, end - start) + "/";
  }
  return words;
}

// A UTF-8 line as the engine takes it in 16-bit text: made 16-bit, then
// 8-bit through the conversion the server uses.
std::string AsSixteenBitText(const std::string &line) {
  std::u16string wide;
  for (size_t i = 0; i < line.size();) {
    const auto byte = static_cast<unsigned char>(line[i]);
    const int more = byte >= 0xF0 ? 3 : byte >= 0xE0 ? 2 : byte >= 0xC0 ? 1 : 0;
    uint32_t code = more == 0 ? byte : byte & (0x3F >> more);
    for (int k = 1; k <= more && i + k < line.size(); ++k)
      code = (code << 6) | (static_cast<unsigned char>(line[i + k]) & 0x3F);
    i += static_cast<size_t>(more) + 1;
    wide += code > 0xFFFF ? u' ' : static_cast<char16_t>(code);
  }
  if (wide.empty()) return "";
  size_t length = 0;
  const std::unique_ptr<char[]> text = WideToMultiByte(wide.data(), wide.size() * sizeof(char16_t), length);
  return text ? std::string(text.get(), length) : "";
}

}  // namespace

int main(int argc, char **argv) {
  // "-u": the lines are UTF-8 and reach the front end as 16-bit text does.
  const bool utf8 = argc > 2 && std::string(argv[argc - 1]) == "-u";
  if (utf8) --argc;
  if (argc != 2 && !(argc == 4 && std::string(argv[2]) == "-r")) {
    std::cerr << "usage: engdata_read_aloud DATA_FOLDER [-r RULES] [-u] < lines\n";
    return 2;
  }
  std::vector<std::string> options{"-dfl", "0x4000000"};
  // READ_ALOUD_TRACE="-debugtextlexer ..." adds front-end options and shows the whole trace.
  const char *traceOptions = std::getenv("READ_ALOUD_TRACE");
  if (traceOptions != nullptr) {
    std::istringstream more(traceOptions);
    for (std::string option; more >> option;) options.push_back(option);
  }
  std::string failure;
  const auto kit = aKitFrontEnd::SetUp(argv[1], failure, options);
  if (kit == nullptr) {
    std::cerr << "engdata_read_aloud: " << failure << " (" << argv[1] << ")\n";
    return 1;
  }
  anEnglishFrontEnd *frontEnd = &kit->english();
  aPARSFileData rules;
  if (argc == 4) {
    std::ifstream in(argv[3], std::ios::binary);
    const std::string source((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    aLineProblem problem;
    const std::string bytes = CompilePatternRules(source, argv[3], problem);
    if (bytes.empty()) {
      std::cerr << LineProblemImage(problem) << "\n";
      return 1;
    }
    rules = DecodePARSBytes(argv[3], bytes, false);
    frontEnd->lexicalAnalysis.patternRules.useData(&rules);
  }
  for (std::string line; std::getline(std::cin, line);) {
    // The line alone, as a client's text reaches the channel: nothing after
    // its last word tells the front end where the text ends.
    const std::string text = utf8 ? AsSixteenBitText(line) : line;
    std::ostringstream captured;
    std::streambuf *saved = std::cerr.rdbuf(captured.rdbuf());
    frontEnd->clearTextBuffer();
    frontEnd->takeText(noTextPosition, text.data(), static_cast<uint32_t>(text.size()));
    // Every call starts from an empty tree, as the channel's module runs it;
    // the last call's words were left in it and filled its levels after
    // about ten thousand lines.
    try {
      for (int sentence = 0; sentence < 50; ++sentence) {
        frontEnd->tree()->clear(true, false);
        if (!frontEnd->execute()) break;
      }
    } catch (const anException &failure) {
      std::cerr << "engdata_read_aloud: message " << failure.message().messageNumber() << " for: " << line << "\n";
    }
    std::cerr.rdbuf(saved);
    if (traceOptions != nullptr) std::cerr << captured.str();
    std::cout << WordsOfTrace(captured.str()) << std::endl;
    kit->messages().clear();
  }
  return 0;
}
