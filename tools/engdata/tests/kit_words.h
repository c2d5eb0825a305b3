#pragma once
// What a front end over the kit the build generated says for a text, as its
// pronunciation trace shows: the whole trace, or the words it names.

#include <string>

#include "common/tree/tts_tree.h"
#include "engfe/module/english_front_end.h"
#include "module/engfe_test_support.h"
#include "tagging/tagger_fixture.h"

inline const std::string theGeneratedKit = TTS_BINARY_DIR "/data/languages/engusg";

// The trace the front end writes while it reads the text's sentences (at
// most Sentences of them).
inline std::string PronunciationTrace(anEnglishFrontEnd &FrontEnd, const std::string &Text, int Sentences = 2) {
  FrontEnd.takeText(noTextPosition, Text.data(), static_cast<uint32_t>(Text.size()));
  return ErrorStreamOf([&] {
    for (int sentence = 0; sentence < Sentences && FrontEnd.execute(); ++sentence) FrontEnd.tree()->clear(true, false);
  });
}

// The words the front end says for a text, as its pronunciation trace names them.
inline std::string SaidWords(anEnglishFrontEnd &FrontEnd, const std::string &Text) {
  const std::string trace = PronunciationTrace(FrontEnd, Text);
  std::string words;
  for (size_t at = trace.find("/ for \""); at != std::string::npos; at = trace.find("/ for \"", at + 1)) {
    const size_t start = at + 7;
    const size_t end = trace.find("\" came from", start);
    if (end != std::string::npos) words += (words.empty() ? "" : " ") + trace.substr(start, end - start);
  }
  return words;
}
