// Reads each line of the standard input with the English front end over a
// data folder and prints, per line, the words it said with their phonemes:
//     word /phonemes/ word /phonemes/ ...
// one output line per input line. For reading benchmarks and debugging.
//     engdata_read_aloud DATA_FOLDER [-r RULES] [-u] [-m|-t] [-U] < lines
//     engdata_read_aloud -A
// "-r RULES": the pattern-rule source is compiled and used instead of the
// folder's compiled rules. "-u": the lines are UTF-8 and reach the front end
// as 16-bit text does. "-m": the input is whole e-mail messages, each ended
// by a line holding a form feed alone (or by the input's end), read as an
// e-mail channel reads them (the preprocessor over DATA_FOLDER/emupp, then
// the front end); one output line per message. "-t": the input is whole
// texts of any lines, each ended likewise, read as one text each; one output
// line per text. "-U" (with "-r"): after the
// readings, a line "unused:" and the pattern rules, class members and
// abbreviation entries that nothing read used, one a line. "-A": the
// compiled-in abbreviation table, an entry a line (abbreviation_listing.h).

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iostream>
#include <iterator>
#include <memory>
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
#include "engdata/rule_usage.h"
#include "engfe/text/pars_file.h"
#include "abbreviation_listing.h"
#include "mail_texts.h"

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

struct aReaderOptions {
  std::string folder, rules;
  bool utf8 = false, mail = false, texts = false, unused = false;
};

bool ReadOptions(int argc, char **argv, aReaderOptions &Options) {
  for (int i = 1; i < argc; ++i) {
    const std::string word = argv[i];
    if (word == "-r" && i + 1 < argc)
      Options.rules = argv[++i];
    else if (word == "-u")
      Options.utf8 = true;
    else if (word == "-m")
      Options.mail = true;
    else if (word == "-t")
      Options.texts = true;
    else if (word == "-U")
      Options.unused = true;
    else if (Options.folder.empty() && !word.starts_with("-"))
      Options.folder = word;
    else
      return false;
  }
  return !Options.folder.empty() && (!Options.unused || !Options.rules.empty()) && !(Options.mail && Options.texts);
}

std::string FileText(const std::string &Path) {
  std::ifstream in(Path, std::ios::binary);
  return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

// The front end's trace of reading the texts one after the other, as a
// channel hands them on: a text's last words wait for the next one.
std::string ReadTexts(anEnglishFrontEnd &FrontEnd, const std::vector<std::string> &Texts, const std::string &Shown) {
  std::ostringstream captured;
  std::streambuf *saved = std::cerr.rdbuf(captured.rdbuf());
  FrontEnd.clearTextBuffer();
  try {
    for (const std::string &text : Texts) {
      FrontEnd.takeText(noTextPosition, text.data(), static_cast<uint32_t>(text.size()));
      // Every call starts from an empty tree, as the channel's module runs
      // it; the last call's words were left in it and filled its levels
      // after about ten thousand lines.
      for (int sentence = 0; sentence < 1000; ++sentence) {
        FrontEnd.tree()->clear(true, false);
        if (!FrontEnd.execute()) break;
      }
    }
  } catch (const anException &failure) {
    std::cerr << "engdata_read_aloud: message " << failure.message().messageNumber() << " for: " << Shown << "\n";
  }
  std::cerr.rdbuf(saved);
  return captured.str();
}

void PrintMessages(aMessageList &Messages) {
  Messages.forEachMessage(true, [](const aMessage &, const std::string &text) {
    std::cerr << text << "\n";
    return true;
  });
  Messages.clear();
}

}  // namespace

int main(int argc, char **argv) {
  if (argc == 2 && std::string(argv[1]) == "-A") {
    ListAbbreviations(std::cout);
    return 0;
  }
  aReaderOptions given;
  if (!ReadOptions(argc, argv, given)) {
    std::cerr << "usage: engdata_read_aloud DATA_FOLDER [-r RULES] [-u] [-m|-t] [-U] < lines | engdata_read_aloud -A\n";
    return 2;
  }
  // The pronunciation trace names the words said; the match and
  // abbreviation traces tell the rules used.
  char flags[16];
  std::snprintf(flags, sizeof flags, "0x%x", 0x4000000u | (given.unused ? aRuleUsage::traceFlags : 0u));
  std::vector<std::string> options{"-dfl", flags};
  // READ_ALOUD_TRACE="-debugtextlexer ..." adds front-end options and shows the whole trace.
  const char *traceOptions = std::getenv("READ_ALOUD_TRACE");
  if (traceOptions != nullptr) {
    std::istringstream more(traceOptions);
    for (std::string option; more >> option;) options.push_back(option);
  }
  std::string failure;
  const auto kit = aKitFrontEnd::SetUp(given.folder, failure, options);
  if (kit == nullptr) {
    std::cerr << "engdata_read_aloud: " << failure << " (" << given.folder << ")\n";
    return 1;
  }
  anEnglishFrontEnd *frontEnd = &kit->english();
  aPARSFileData rules;
  std::unique_ptr<aRuleUsage> usage;
  if (!given.rules.empty()) {
    const std::string source = FileText(given.rules);
    aLineProblem problem;
    const std::string bytes = CompilePatternRules(source, given.rules, problem);
    aPatternRuleMap map;
    if (bytes.empty() || (given.unused && !MapPatternRules(source, given.rules, map, problem))) {
      std::cerr << LineProblemImage(problem) << "\n";
      return 1;
    }
    rules = DecodePARSBytes(given.rules, bytes, false);
    frontEnd->lexicalAnalysis.patternRules.useData(&rules);
    if (given.unused) usage = std::make_unique<aRuleUsage>(source, std::move(map));
  }
  aMessageList mailMessages;
  std::unique_ptr<aModuleParameterBlock> mailReader;
  if (given.mail) {
    mailReader = SetUpMailReader(given.folder + "/emupp", mailMessages);
    if (mailReader == nullptr) {
      PrintMessages(mailMessages);
      std::cerr << "engdata_read_aloud: no e-mail reader (" << given.folder << "/emupp)\n";
      return 1;
    }
  }
  // Whole messages or texts gather their lines up to a form feed alone.
  const bool whole = given.mail || given.texts;
  std::string message;
  for (std::string line; !std::cin.eof();) {
    const bool read = static_cast<bool>(std::getline(std::cin, line));
    if (whole && read && line != "\f") {
      message += line + "\n";
      continue;
    }
    if (whole ? message.empty() && !read : !read) break;
    // A text alone, as a client's text reaches the channel: nothing after
    // its last word tells the front end where the text ends.
    if (given.texts && !message.empty()) message.pop_back();
    const std::string &source = whole ? message : line;
    const std::string text = given.utf8 ? AsSixteenBitText(source) : source;
    std::vector<std::string> texts{text};
    if (given.mail) {
      texts = MailTexts(*mailReader, text, mailMessages);
      PrintMessages(mailMessages);
    }
    const std::string trace = ReadTexts(*frontEnd, texts, given.mail ? "a message" : source);
    if (traceOptions != nullptr) std::cerr << trace;
    if (usage) usage->take(trace, text);
    std::cout << WordsOfTrace(trace) << std::endl;
    kit->messages().clear();
    message.clear();
    if (!read) break;
  }
  if (usage) {
    std::cout << "unused:\n";
    for (const std::string &entry : usage->unused()) std::cout << entry << "\n";
  }
  return 0;
}
