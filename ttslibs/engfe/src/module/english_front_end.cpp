// The English front end: construction and its checks, loading, the sentence
// loop, and the input it holds between calls.

#include "engfe/module/english_front_end.h"

#include <cstring>
#include <iostream>
#include <memory>

#include "chanpack/module_step_control.h"
#include "common/tree/tts_tree.h"
#include "cppbase/data_file.h"
#include "cppbase/exception.h"
#include "cppbase/images.h"
#include "cppbase/message_list.h"
#include "engfe/phrasing/tree_transfer.h"
#include "engfe/tagging/sentence_store_dump.h"

namespace {

// A name that must be given (emptyStringError) or must be absent (valueError).
struct aNameCheck {
  // A pointer to member, so one table can serve any set of files: Check applies it to the object
  // it is given.
  aString anEnglishFrontEndFiles::*name;
  bool mustBeEmpty;
  uint16_t number;
  const char* text;
};

// Checked from top to bottom, and the first failure raises. If DataDirectory and SpeakMFile are
// both empty, only 37402 is reported.
const aNameCheck everyVariant[] = {
    {&anEnglishFrontEndFiles::DataDirectory, false, 37402,
     "[EnglishFrontEnd.constructor] DataDirectory is the empty string."},
    {&anEnglishFrontEndFiles::ComNGramFile, false, 37403,
     "[EnglishFrontEnd.constructor] ComNGramFile is the empty string."},
    {&anEnglishFrontEndFiles::DisambComFile, false, 37404,
     "[EnglishFrontEnd.constructor] DisambComFile is the empty string."},
    {&anEnglishFrontEndFiles::DisambUncFile, false, 37405,
     "[EnglishFrontEnd.constructor] DisambUncFile is the empty string."},
    {&anEnglishFrontEndFiles::EndingsFile, false, 37406,
     "[EnglishFrontEnd.constructor] EndingsFile is the empty string."},
    {&anEnglishFrontEndFiles::FtspecBFile, false, 37407,
     "[EnglishFrontEnd.constructor] FtspecBFile is the empty string."},
    {&anEnglishFrontEndFiles::SpeakMFile, false, 37408,
     "[EnglishFrontEnd.constructor] SpeakMFile is the empty string."},
    {&anEnglishFrontEndFiles::SupplementalSystemDictionaryFile, false, 37409,
     "[EnglishFrontEnd.constructor] SupplementalSystemDictionaryFile is the empty string."},
};

// American English needs the three DictCI files and must not be given a trie. This matches what
// setUp reads for the variant, so a change to one needs the same change to the other.
const aNameCheck american[] = {
    {&anEnglishFrontEndFiles::DictCIFile, false, 37410,
     "[EnglishFrontEnd.constructor] DictCIFile is the empty string and the language is American "
     "English."},
    {&anEnglishFrontEndFiles::DictCIRymFile, false, 37411,
     "[EnglishFrontEnd.constructor] DictCIRymFile is the empty string and the language is American "
     "English."},
    {&anEnglishFrontEndFiles::DictCITabFile, false, 37412,
     "[EnglishFrontEnd.constructor] DictCITabFile is the empty string and the language is American "
     "English."},
    {&anEnglishFrontEndFiles::TrieFile, true, 37413,
     "[EnglishFrontEnd.constructor] TrieFile is the non-empty string, but the language is American "
     "English."},
};

// The mirror image of the American table: the trie is required and the three DictCI names must be
// empty.
const aNameCheck british[] = {
    {&anEnglishFrontEndFiles::DictCIFile, true, 37414,
     "[EnglishFrontEnd.constructor] DictCIFile is the non-empty string, but the language is British "
     "English."},
    {&anEnglishFrontEndFiles::DictCIRymFile, true, 37415,
     "[EnglishFrontEnd.constructor] DictCIRymFile is the non-empty string, but the language is "
     "British English."},
    {&anEnglishFrontEndFiles::DictCITabFile, true, 37416,
     "[EnglishFrontEnd.constructor] DictCITabFile is the non-empty string, but the language is "
     "British English."},
    {&anEnglishFrontEndFiles::TrieFile, false, 37417,
     "[EnglishFrontEnd.constructor] TrieFile is the empty string and the language is British "
     "English."},
};

// Takes the table by reference, so its length comes from its type. A check fails when emptiness
// differs from what is asked: a TrieFile given for American English has isEmpty() false against
// mustBeEmpty true, which raises valueError with 37413. The name customUserDictionaryFile is in
// none of the tables, so it may be empty as far as these checks go.
template <std::size_t N>
void Check(const anEnglishFrontEndFiles& files, const aNameCheck (&checks)[N]) {
  for (const aNameCheck& check : checks)
    if ((files.*check.name).isEmpty() != check.mustBeEmpty)
      anException(check.mustBeEmpty ? valueError : emptyStringError,
                  aMessage(check.number, fatalErrorSeverity, check.text, TTS_HERE))
          .raise();
}

const char* const bannerLine =
    "[engfe.execute] =*=*=*=*=*=*=*=*=*=*=*=*=*=*=*=*=*=*=*=*=*=*=*=*=*=**=*=*=*";

}  // namespace

// Checks the names and wires the units together; the reading of the data is left to setUp. Members
// are initialized in the order the class declares them, whatever the order here, so EnglishVariant
// must stay declared ahead of the units for its check to come first.
anEnglishFrontEnd::anEnglishFrontEnd(const anEnglishFrontEndFiles& files,
                                     const anEnglishFrontEndSettings& settings, aTTSTree* tree)
    : aFrontEnd(settings.breakMin, settings.messageHandler, settings.printStructures,
                settings.printTree, settings.suppressPositionResets, settings.textLexerDebug,
                settings.textScannerDebug, tree, settings.treeFileDebug, settings.treeFileOutput,
                settings.verbose, settings.writeTreeFile),
      anEnglishFrontEndFiles(files),
      // The names are checked before the units that take them are built.
      EnglishVariant(CheckedVariant(files, settings.EnglishVariant)),
      lexicalAnalysis(*this, FtspecBFile, DisambComFile, ComNGramFile, DisambUncFile, EndingsFile,
                      settings.inputMode, settings.interactiveMode),
      lemmas(stores),
      pronunciation(*this, tree != nullptr ? tree->phonemeInventory() : nullptr, SpeakMFile),
      auxiliaryDictionaries(*this, SupplementalSystemDictionaryFile, customUserDictionaryFile),
      phrasing(stores, debugFlags, std::cerr, messageListField),
      accents(stores, debugFlags, std::cerr, messageListField),
      rewriteRules(*this, std::cerr) {
  // The lowest bit is cleared whatever the settings say: 7 is kept as 6, and 1 as 0.
  debugFlags = settings.debugFlags & ~1u;
}

anEnglishFrontEnd::~anEnglishFrontEnd() = default;

// Returns the variant unchanged, so that the checks can run inside the initializer list. The
// variant is judged first because it selects the second table; a value that is neither of the two
// would otherwise be checked as British.
aLanguage anEnglishFrontEnd::CheckedVariant(const anEnglishFrontEndFiles& files, aLanguage variant) {
  if (variant != AmericanEnglish && variant != BritishEnglish)
    anException(valueError,
                aMessage(37401, fatalErrorSeverity,
                         "[EnglishFrontEnd.constructor] EnglishVariant is neither AmericanEnglish nor "
                         "BritishEnglish.",
                         TTS_HERE))
        .raise();
  Check(files, everyVariant);
  if (variant == AmericanEnglish)
    Check(files, american);
  else
    Check(files, british);
  return variant;
}

// Reads the data of all units, once, after construction. An exception from any step leaves the
// function before isValidField is set.
void anEnglishFrontEnd::setUp() {
  // A refused file is named after the reader's own message.
  const auto named = [this](const aString& path, auto read) { ReadNamingDataFile(path, messageListField, read); };
  named(FtspecBFile, [&] { lexicalAnalysis.patternRules.initializePARSFile(FtspecBFile); });
  // Four files are read in one call, so this one is not run through "named", which ties a single
  // path to a single read.
  lexicalAnalysis.tagger.initializeAll(DisambComFile, EndingsFile, ComNGramFile, DisambUncFile);
  accents.initializeBinaryPhraseStructureRules();
  // The constructor's checks made sure that the names used for this variant are not empty, so they
  // are not tested again.
  if (EnglishVariant == AmericanEnglish) {
    named(DictCIFile, [&] { pronunciation.initializeMainDictionary(DictCIFile); });
    named(DictCIRymFile, [&] { pronunciation.initializeRhymingDictionary(DictCIRymFile); });
    named(DictCITabFile, [&] { pronunciation.initializeDictionaryTable(DictCITabFile); });
  }
  if (EnglishVariant == BritishEnglish) named(TrieFile, [&] { pronunciation.initializeTrie(TrieFile); });
  named(SpeakMFile, [&] { pronunciation.initializeSpeakMFile(SpeakMFile); });
  named(SupplementalSystemDictionaryFile, [&] {
    auxiliaryDictionaries.accessMergedAuxiliaryDictionary(SupplementalSystemDictionaryFile, customUserDictionaryFile);
  });
  isValidField = true;
}

// Adds text for the next execute and fixes where its positions count from. The input counts as
// finished when its end was reached and no text is left unprocessed; both flags are needed for
// that.
void anEnglishFrontEnd::takeText(uint32_t position, const char* text, uint32_t length) {
  // A text after one read to its end is a new text, with topics of its own.
  if (endOfInputField && !unprocessedTextField) lexicalAnalysis.patternRules.forgetTopics();
  // A given position always wins. Without one, counting starts again at 0 after a finished text,
  // unless resets are suppressed; text that continues an unfinished one keeps the running
  // position.
  if (position != noTextPosition) {
    textPositionField = position;
    bufferPositionField = position;
  } else if (!suppressPositionResetsField && endOfInputField && !unprocessedTextField) {
    textPositionField = 0;
    bufferPositionField = 0;
  }
  // The mark from which execute measures its progress against breakMinField. It is set before the
  // test for empty text, so a call without text renews it too.
  executionStartPositionField = bufferPositionField;
  // A call without text leaves the buffer and both flags alone, so it does not reopen an input
  // that has ended.
  if (text == nullptr || length == 0) return;

  // The unread rest goes in front of the new text; the block stays
  // NUL-terminated for the scanner, but its length is what counts.
  const uint32_t kept = bufferRemainingField;
  // With 5 bytes unread and 10 new ones the block has 16 bytes, and the NUL lands at index 15. The
  // cast makes the sum in size_t rather than in 32 bits.
  auto block = std::make_unique<char[]>(static_cast<std::size_t>(kept) + length + 1);
  // Must come before bufferStartField is replaced, because bufferNextField points into the old
  // block, which the assignment frees. With nothing kept the pointer may be null and is not
  // touched.
  if (kept > 0) std::memcpy(block.get(), bufferNextField, kept);
  std::memcpy(block.get() + kept, text, length);
  block[static_cast<std::size_t>(kept) + length] = '\0';
  bufferStartField = std::move(block);
  bufferNextField = bufferStartField.get();
  bufferRemainingField = kept + length;
  endOfInputField = false;
  unprocessedTextField = true;
}

// Drops all text and sentence state. It leaves endOfInputField true and unprocessedTextField
// false, the same state as after a text read to its end, so the next takeText begins a new text.
void anEnglishFrontEnd::clearTextBuffer() {
  lexicalAnalysis.releaseReadAheadWords();
  lexicalAnalysis.resetScanner();
  stores.reset();
  lexicalAnalysis.resetModes();
  lexicalAnalysis.patternRules.forgetTopics();
  bufferStartField.reset();
  // It pointed into the block just freed.
  bufferNextField = nullptr;
  bufferRemainingField = 0;
  endOfInputField = true;
  unprocessedTextField = false;
  textPositionField = 0;
  bufferPositionField = 0;
  executionStartPositionField = 0;
  treeField->purgeSpeechControlQueues(false);
}

void anEnglishFrontEnd::printModeBanner() const {
  std::cerr << bannerLine << '\n' << "The input modes are:" << '\n';
  PrintInputModes(lexicalAnalysis.inputMode, std::cerr, true);
  std::cerr << "The number modes are:" << '\n';
  PrintNumberModes(lexicalAnalysis.numberMode, std::cerr, "");
  std::cerr << bannerLine << std::endl;
}

// Speaks sentence after sentence into the tree until a stop is requested, no further sentence can
// be had, or enough text was covered. The result is true when there is more to do and false when
// the input is used up and the tree has been ended.
bool anEnglishFrontEnd::execute() {
  // Comes before the banner, so that the banner shows the modes this call starts with.
  lexicalAnalysis.resetModesForCall();
  if (debugTextLexerField) printModeBanner();
  phrasing.initializeVoiceSettings(*treeField);
  accents.resetLocalFocus();
  // Cleared once for each call, not for each sentence. While it stays 0, processSentence skips the
  // rewrite rules.
  rewriteRules.runFlag = 0;
  for (;;) {
    // A discard, a close or an exit does not wait for the rest of the text:
    // each sentence's work is bounded by the stores, so the stop is heard
    // within one sentence.
    if (stopRequested()) break;
    try {
      if (!lexicalAnalysis.getSentence()) break;
      // The sentence is marked as read whether or not it gave any speech; one that gave none then
      // skips the length test and the loop goes on.
      const bool spoken = processSentence();
      lexicalAnalysis.sentenceRead();
      if (!spoken) continue;
      // With a start mark of 40 and a minimum of 100, the loop ends after the first spoken
      // sentence that brings the position to 140 or more. A minimum of 0 ends it after one spoken
      // sentence.
      if (bufferPositionField - executionStartPositionField >= breakMinField) break;
    } catch (const anException& failure) {
      // Without a list there is nowhere to report to, so the caller gets the exception.
      if (messageListField == nullptr) throw;
      // A sentence too big for a store is read again in pieces that fit;
      // only one that cannot be cut is lost, and the next one follows.
      uint32_t kept = 0;
      // The cut is tried for capacityError alone. On success the loop goes on without
      // sentenceRead, since the same sentence still has to be read again.
      if (failure.kind() == capacityError && lexicalAnalysis.cutSentenceAfterOverflow(kept)) {
        messageListField->addMessage(aMessage(
            37260, warningSeverity,
            "[eng%(a)fe.execute] A sentence needs more room than the front end's stores have (%(1)); it is "
            "cut after its first %(2) tokens and the rest is read as the next sentence.",
            TTS_HERE, UnsignedImage(failure.message().messageNumber()), UnsignedImage(kept)));
        continue;
      }
      // Without this the failed sentence would come back on the next pass and fail again, without
      // end.
      lexicalAnalysis.sentenceRead();
      failure.report(*messageListField);
    }
  }
  // Done for each way out of the loop, and before decideResult, which may end the whole tree.
  treeField->endParagraph();
  const bool result = decideResult();
  if (verboseField && messageListField != nullptr)
    messageListField->addMessage(aMessage(
        37419, informationSeverity, "[eng%(a)fe.execute] Processing complete; result is %(1).",
        TTS_HERE, BoolImage(result)));
  return result;
}

// Without a step control nobody can ask for a stop, and the answer is false.
bool anEnglishFrontEnd::stopRequested() const {
  return stepControlField != nullptr && stepControlField->stopRequested();
}

// Takes the sentence in the stores through the units in a fixed order; each works on what the
// earlier ones left there. Escapes that depend on phrasing have to wait until divideIntoPhrases
// has run, and transmute comes last. False means that no phrase was formed.
bool anEnglishFrontEnd::processSentence() {
  phrasing.doEscapesIndependentOfPhrasing(stores.firstWord);
  lemmas.findLemmas(stores.firstWord);
  accents.execute();
  pronunciation.pronounce(stores.firstWord);
  aCDSMajorPhrase* major = phrasing.divideIntoPhrases(stores.firstWord);
  // Phrasal phonology needs the major phrase, so the sentence is given up here with a warning and
  // never reaches transmute.
  if (major == nullptr) {
    if (messageListField != nullptr)
      messageListField->addMessage(aMessage(
          37418, warningSeverity,
          "[eng%(a)fe.execute] No major phrase was returned from \"divideIntoPhrases ()\".", TTS_HERE));
    return false;
  }
  phrasing.doEscapesDependentOnPhrasing(stores.firstWord);
  phrasing.doPhrasalPhonology(major);
  if (rewriteRules.runFlag != 0) rewriteRules.execute(stores.firstWord);
  // Printed after the last change to the stores, so it shows what transmute is about to receive.
  if (printStructuresField) engctree::printStructures(std::cerr, stores);
  engfiltr::transmute(*this);
  return true;
}

// The tree is ended only when both sources are dry: no words read ahead and the end of the input
// reached. Either one alone means that another call has work to do, and the tree stays open.
bool anEnglishFrontEnd::decideResult() {
  if (lexicalAnalysis.readAheadHoldsInput()) return true;
  if (!endOfInputField) return true;
  treeField->endTree();
  return false;
}
