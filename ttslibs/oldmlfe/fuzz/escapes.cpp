// Escape processing in both modes, phrasing and tones over a small word
// chain made from arbitrary bytes: one word per line, lines beginning with
// a back slash are escapes, "..", ",,", "ii", "aa" and "??" boundaries.

#include <cstddef>
#include <cstdint>
#include <iostream>
#include <sstream>
#include <string>

#include "common/tree/tts_tree.h"
#include "cppbase/exception.h"
#include "cppbase/message_list.h"
#include "oldmlfe/fsm2word.h"
#include "oldmlfe/mlesc.h"
#include "oldmlfe/mlfe_flag_tables.h"
#include "oldmlfe/mlphrase.h"
#include "oldmlfe/mlphrphon.h"

namespace {

int32_t WordType(const std::string& text) {
  if (!text.empty() && text[0] == '\\') return mlEscapeWord;
  const int32_t boundary = mlPunctuationWord | mlBoundaryWord;
  if (text == ",,") return boundary | mlMinorWord;
  if (text == "ii") return boundary | mlIntermediateWord;
  if (text == "aa") return boundary | mlAccentualWord;
  if (text == ".." || text == "??") return boundary | mlMajorWord;
  return 0;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  // The stores are created once and reused for each input, so they are cleared below before new
  // words are added.
  static mlfecds* stores = new mlfecds(nullptr);
  static std::ostringstream sink;
  std::streambuf* standardError = std::cerr.rdbuf(sink.rdbuf());
  aMessageList messages(true);
  {
    // The inner block ends the tree's life while std::cerr still goes to sink.
    aTTSTree tree(64, nullptr, maleVoice);
    tree.setMessageHandler(&messages);
    stores->clear();
    aMLCDSWord *first = nullptr, *last = nullptr;
    const std::string text(reinterpret_cast<const char*>(data), size);
    std::size_t at = 0;
    // Empty lines count toward the limit of 64 too. For "a\n" the second pass starts at 2, equal
    // to the size, finds an empty piece and moves at to 3, which ends the loop.
    for (int words = 0; at <= text.size() && words < 64; ++words) {
      std::size_t end = text.find('\n', at);
      if (end == std::string::npos) end = text.size();
      const std::string piece = text.substr(at, end - at);
      // The position moves on before the empty check; otherwise an empty line would be read again
      // until the limit.
      at = end + 1;
      if (piece.empty()) continue;
      last = stores->newLinkedWord(last, nullptr);
      last->orthography = stores->newString(piece.c_str(), 0u);
      last->type = WordType(piece);
      if (first == nullptr) first = last;
    }
    if (first != nullptr) {
      // The words are linked into a chain before escapes, phrases and tones run over it. An
      // anException ends the remaining steps and counts as a normal outcome, while other
      // exceptions reach the fuzzer.
      try {
        aWordBuilder::linkWordChain(*stores, first, last);
        do_escapes(*stores, first, 1, tree, messages);
        vtreePhrases(*stores, first, false);
        vphrphon(*stores, tree, messages);
      } catch (const anException&) {
      }
    }
  }
  // The sink is static, so its text is dropped after each input to keep it from growing.
  sink.str(std::string());
  std::cerr.rdbuf(standardError);
  return 0;
}
