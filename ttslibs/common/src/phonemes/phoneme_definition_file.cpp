// PDFLexer: runs the definition scanner over one file under the reader's
// process-wide lock, then completes the result.

#include "common/phonemes/phoneme_definition_file.h"

#include <filesystem>
#include <iostream>
#include <mutex>

#include "cppbase/data_file_stream.h"
#include "cppbase/images.h"
#include "cppbase/message_list.h"
#include "phonemes/phoneme_definition_file_messages.h"
#include "phonemes/phoneme_definition_scanner.h"

namespace {

// Characters of insertion strings that name no definition are dropped; a
// definition that lost some is replaced by its shortened copy.
void CheckInsertionStrings(aPhonemeDefinitionFileResult& result, aMessageList& messages) {
  // Needs the finished table, since a string may name a symbol defined further down the file. A
  // replacement keeps its slot filled, so the order of the slots does not affect what is dropped.
  for (auto& slot : result.definitions) {
    if (!slot) continue;
    const aPhonemeDefinition& definition = *slot;
    std::string kept;
    bool shortened = false;
    for (const char* c = definition.insertionString(); *c != '\0'; ++c) {
      // The cast keeps characters from 0x80 up from becoming negative indexes where char is
      // signed.
      if (result.definitions[static_cast<unsigned char>(*c)]) {
        kept += *c;
        continue;
      }
      messages.addMessage(PhonemeDefinitionMessage(25365, CharacterImage(*c),
                                                   CharacterImage(definition.symbol())));
      shortened = true;
    }
    if (shortened) {
      // The new object is built from the old one before the assignment destroys it. After that the
      // reference named definition is dangling, which is why the counts below go through slot.
      slot = std::make_unique<aPhonemeDefinition>(
          definition.additionalAspiration(), definition.amplitude(), definition.defaultDuration(),
          definition.phonemeFeatureSet(), definition.isPhone(), kept.c_str(), definition.symbol(),
          definition.unicode(), definition.worldbet());
      ++result.repairedDefinitions;
    }
    if (slot->hasUnicodeTranscription()) ++result.definitionsWithUnicodeTranscriptions;
    if (slot->hasWorldbetTranscription()) ++result.definitionsWithWorldbetTranscriptions;
  }
}

// Replaces whatever the slot holds, so CompleteResult() calls it only for an empty one. The
// default has no aspiration, insertion string or transcription, a duration of 80 ms, and counts
// both as a repair and as a definition.
void AddDefaultDefinition(aPhonemeDefinitionFileResult& result, char symbol,
                          aPhonemeFeature feature, bool isPhone, float amplitude) {
  aPhonemeFeatureSet features;
  features.insert(feature);
  result.definitions[static_cast<unsigned char>(symbol)] = std::make_unique<aPhonemeDefinition>(
      0, amplitude, 80u, features, isPhone, "", symbol, nullptr, nullptr);
  ++result.repairedDefinitions;
  ++result.phonemeDefinitions;
}

void CompleteResult(aPhonemeDefinitionFileResult& result, bool languageAccepted,
                    aMessageList& messages) {
  // Runs before the defaults are added, so insertion strings are checked against the file's own
  // definitions. The defaults have no transcriptions and would not change the counts made there.
  CheckInsertionStrings(result, messages);
  if (!languageAccepted) {
    messages.addMessage(PhonemeDefinitionMessage(25366));
    ++result.languageStatementErrors;
  }
  if (!result.definitions[static_cast<unsigned char>(canonicalBoundarySymbol)]) {
    messages.addMessage(PhonemeDefinitionMessage(25367, "#"));
    AddDefaultDefinition(result, canonicalBoundarySymbol, isBoundary, false, 0.0f);
  }
  if (!result.definitions[static_cast<unsigned char>(canonicalSilenceSymbol)]) {
    messages.addMessage(PhonemeDefinitionMessage(25368, "*"));
    AddDefaultDefinition(result, canonicalSilenceSymbol, isSilence, true, 3.0f);
  }
  // A missing stress or syllabification symbol gets no default; it is reported and counted, and
  // the caller can see it in missingRequiredDefinitions.
  if (result.primaryStressSymbol == 0) {
    messages.addMessage(PhonemeDefinitionMessage(25369));
    ++result.missingRequiredDefinitions;
  }
  if (result.syllabificationSymbol == 0) {
    messages.addMessage(PhonemeDefinitionMessage(25370));
    ++result.missingRequiredDefinitions;
  }
}

// The scanner's state is one per file, but the reader stays one at a time
// in the process, as channels setting up together expect.
std::mutex& ReaderLock() {
  // A static local is initialised once even when several threads make the first call together.
  static std::mutex lock;
  return lock;
}

}  // namespace

void PDFLexer(const aString& PathName, bool lexerDebug, bool scannerDebug,
              aPhonemeDefinitionFileResult& Result, aMessageList& Messages) {
  // Held until the function is left, by return or by exception, so completing the result is
  // covered as well as the scan.
  const std::lock_guard<std::mutex> hold(ReaderLock());
  try {
    const std::string path(PathName.text(), PathName.length());
    // Clears what an earlier file left in a reused result. Messages is not cleared, so new
    // messages join those already there.
    Result = aPhonemeDefinitionFileResult();
    // A pipe, a folder or a device is refused (15106) without waiting on it.
    aDataFileStream file(PathName);
    if (!file.is_open()) RaisePhonemeDefinitionError(pathOpenError, 25363, path);

    aPhonemeDefinitionScanner scanner(file, std::cerr, path, lexerDebug, Result, Messages);
    scanner.set_debug(scannerDebug ? 1 : 0);
    scanner.yylex();
    // Must come before CompleteResult(), which can add the '#' and '*' defaults and so raise the
    // count to 2 for a file that defined nothing.
    if (Result.phonemeDefinitions == 0) RaisePhonemeDefinitionError(dataError, 25364, path);
    CompleteResult(Result, scanner.languageAccepted(), Messages);
  } catch (const anException&) {
    // The numbered errors pass through unchanged; anything else, such as a failed allocation in
    // the standard library, becomes 25371.
    throw;
  } catch (...) {
    RaisePhonemeDefinitionError(unexpectedExceptionError, 25371);
  }
}
