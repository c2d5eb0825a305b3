// Random text through the English scanner and sentence assembly: the first
// byte picks the input-mode bits and line mode, the rest is the text.

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>

#include "../fuzz_kit.h"
#include "common/phonemes/phoneme_inventory.h"
#include "common/tree/tts_tree.h"
#include "cppbase/exception.h"
#include "cppbase/message_list.h"
#include "engfe/module/english_front_end.h"

namespace {

// The scanner and the sentence assembly need no loaded data: a front end
// over the kit's phoneme definitions, never set up.
anEnglishFrontEnd* FrontEnd() {
  static aMessageList messages(true);
  static std::unique_ptr<anEnglishFrontEnd> frontEnd = [] {
    anEnglishFrontEndFiles files;
    for (aString* name : {&files.DataDirectory, &files.ComNGramFile, &files.DictCIFile, &files.DictCIRymFile,
                          &files.DictCITabFile, &files.DisambComFile, &files.DisambUncFile, &files.EndingsFile,
                          &files.FtspecBFile, &files.SpeakMFile, &files.SupplementalSystemDictionaryFile})
      *name = "unused";
    anEnglishFrontEndSettings settings;
    settings.messageHandler = &messages;
    auto* tree = new aTTSTree(
        100, new aPhonemeInventory(aString(FuzzKit() + "/xengusg.phondef"), messages, false, false), maleVoice);
    return std::make_unique<anEnglishFrontEnd>(files, settings, tree);
  }();
  return frontEnd.get();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  anEnglishFrontEnd* frontEnd = FrontEnd();
  if (frontEnd == nullptr || size < 1) return 0;
  aMessageList messages(true);
  frontEnd->messageListField = &messages;
  frontEnd->clearTextBuffer();
  englex& lex = frontEnd->lexicalAnalysis;
  lex.inputMode = defaultInputModeValue | (data[0] & (rawInputMode | mathInputMode | spellInputMode |
                                                      proofInputMode | caseNotSignificantInputMode));
  lex.lineMode = (data[0] & 1) != 0;
  frontEnd->takeText(0, reinterpret_cast<const char*>(data + 1), static_cast<uint32_t>(size - 1));
  ReadAllSentences(lex, size + 2);
  frontEnd->messageListField = nullptr;
  return 0;
}
