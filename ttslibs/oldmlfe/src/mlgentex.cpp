// The analysis driver: text regions of a chunk through the rule machines
// into the sentence stores.

#include <iostream>
#include <string>

#include "common/tree/tts_tree.h"
#include "cppbase/exception.h"
#include "cppbase/message_list.h"
#include "fsm/fsmalgorithms.h"
#include "fsm/fsmprops.h"
#include "oldmlfe/fsm2word.h"
#include "oldmlfe/mlesc.h"
#include "oldmlfe/mlfe_flag_tables.h"
#include "oldmlfe/mlphrase.h"
#include "oldmlfe/mlphrphon.h"
#include "oldmlfe/mltransm.h"
#include "oldmlfe/multilingual_front_end.h"

namespace {

// Turns the tokens of the lexer into stored text with marked regions, and runs that text through
// the language's machines to fill the sentence stores. Gentex collects tokens until the input ends
// or a paragraph break comes late enough, and calls processInput for each stretch of text.
// analyseChunk composes the text with the lexical, language and phonetic models in turn, reads
// words off the best paths, then adds accents, phrases and phonemes before transmute receives the
// result. The stores serve one stretch at a time and are emptied after it, whether it succeeds or
// raises.
constexpr uint32_t processInputTrace = 0x10;
constexpr uint32_t phraseTreeTrace = 0x400;

}  // namespace

// Record 0 is the first allocated, not always the first in reading order, because a word can be
// linked in ahead of it later. The walk back along last finds the true head; an empty store gives
// null.
aMLCDSWord* aMultiLingualFrontEnd::firstWord() const {
  if (stores->wordStore.count == 0) return nullptr;
  aMLCDSWord* word = &stores->wordStore.records[0];
  while (word->last != nullptr) word = word->last;
  return word;
}

void aMultiLingualFrontEnd::assignDefaultAccents() {
  for (aMLCDSWord* word = firstWord(); word != nullptr; word = word->next) {
    // Punctuation and escape words get no accent, and an accent that is already set is kept.
    if ((word->type & (mlPunctuationWord | mlEscapeWord)) != 0 || word->accent != nullptr) continue;
    aMLCDSAccent* accent = stores->newAccent();
    accent->prom = mlNoProminence;
    accent->myword = word;
    word->accent = accent;
    // The deaccented and clitic bits are cleared first so that they cannot stand beside the
    // accented bit; other bits of fate survive.
    word->fate = static_cast<uint8_t>((word->fate & ~(mlDeaccentedFate | mlCliticFate)) | mlAccentedFate);
  }
}

// A flag of 1 asks for the fuller search with the language models, and 0 for the shorter one.
void aMultiLingualFrontEnd::processInput(int32_t flag, aTTSTree& tree) {
  try {
    analyseChunk(flag, tree);
  } catch (...) {
    // Without this, words of the failed stretch would still be in the stores when the next one is
    // analysed.
    stores->clear();
    throw;
  }
  stores->clear();
}

void aMultiLingualFrontEnd::analyseChunk(int32_t flag, aTTSTree& tree) {
  storedText.appendNul();
  // The terminator just added makes this test valid for empty text too, which then ends the
  // analysis with nothing to do.
  if (storedText.text(0)[0] == '\0') return;
  const aModelGroup& normalization = inputNormalization;
  textMachine->textRegionsToFSM(regions, storedText, normalization.machines.data(),
                                static_cast<uint32_t>(normalization.machines.size()));
  FSM* text = textMachine->textFsa();
  const bool trace = (debugFlags & processInputTrace) != 0;
  if (trace)
    std::cerr << "[processInput] " << (text == nullptr ? "GTTextFsa is NULL; " : "") << "AtEnd is " << flag << '\n';
  if (text == nullptr) return;
  auto dump = [&](const char* name, FSM* machine) {
    if (trace) FSMDumpObject("Gentex.processInput", name, machine, tree.printAddresses(), &status);
  };
  dump("GTTextFsa", text);
  FSMVerify(text, "???", &status);
  auto compose = [&](FSM* machine, const aModelGroup& group) {
    return anOwnedMachine(composeWithModels(machine, group.machines.data(),
                                            static_cast<uint32_t>(group.machines.size()), status));
  };
  auto bestPath = [&](FSM* machine, bool removeEpsilons) {
    anOwnedMachine best(CheckedMachine(FSMBestPath(machine, &status), status, "processInput"));
    if (!removeEpsilons) return best;
    // best gives up ownership before the machine is passed on, and the result gets an owner of its
    // own.
    return anOwnedMachine(CheckedMachine(FSMRmEpsilon(best.release(), 1, &status), status, "processInput"));
  };
  const anOwnedMachine lexicalResult = compose(text, lexicalModelGroupField);
  dump("Tmp1LexicalFst", lexicalResult.get());
  anOwnedMachine lattice = compose(lexicalResult.get(), languageModelGroupField);
  dump("Tmp2LexicalFst", lattice.get());
  if (flag == 1) {
    FSM* applied = CheckedMachine(ApplyLanguageModels(lattice.get(), &languageModelSet, &status), status,
                                  "processInput");
    // ApplyLanguageModels can hand back the machine it was given; lattice already owns that one
    // and must not be reset to it.
    if (applied != lattice.get()) lattice.reset(applied);
  }
  const anOwnedMachine lexical = bestPath(lattice.get(), flag == 1);
  // The phonetic models work on the chosen lexical path, not on the whole lattice, so a reading
  // rejected there cannot return here.
  const anOwnedMachine phoneticResult = compose(lexical.get(), phoneticModelGroupField);
  const anOwnedMachine phonetic = bestPath(phoneticResult.get(), flag == 1);
  dump("GTLexicalAnalFst", lexical.get());
  dump("GTPhoneticAnalFst", phonetic.get());

  const aPathContext context{labelSetField,   partsLabels, builtinLabels, textMachine->placeholderLabel(),
                             twoByteCharacters, regions,     storedText};
  aPathReader reader(context, *stores, *tree.phonemeInventory(), language, syllabify,
                     static_cast<int32_t>(executionStartPositionField), *messageListField);
  reader.setTrace((debugFlags & pathReaderTrace) != 0 || verboseField);
  if (!reader.fsmToWords(lexical.get(), phonetic.get())) return;
  do_escapes(*stores, firstWord(), 1, tree, *messageListField);
  // Runs after the escapes, so that an accent present by then is not replaced by the default.
  assignDefaultAccents();
  if (stores->wordStore.count != 0) vtreePhrases(*stores, firstWord(), (debugFlags & phraseTreeTrace) != 0);
  vphrphon(*stores, tree, *messageListField);
  if (printStructuresField) stores->printStructures(std::cerr, *messageListField);
  transmute(*stores, tree, *messageListField, verboseField);
}

// On failure the stores, text, regions and text machine are all cleaned up before the exception
// goes on to the caller, so that the next call does not start from leftovers.
void aMultiLingualFrontEnd::Gentex(aTTSTree& tree) {
  const bool traceText = (debugFlags & storedTextTrace) != 0;
  textMachine->useMessages(*messageListField);
  try {
    regions.clearCurrent();
    storedText.store("", traceText);
    aRegionTextType kind = TEXT_EOF;
    for (;;) {
      kind = lexer.nextToken();
      if (kind == TEXT_EOF) break;
      // The first token of a stretch opens its region, whatever its kind; the branches below open
      // another only when the kind or the position calls for it.
      if (!regions.hasCurrent()) regions.open(kind, storedText.length());
      if (kind == TEXT_ORDINARY) {
        // Consecutive ordinary words share one region. After another kind, the text so far is
        // terminated and a new region starts behind it.
        if (regions.current().kind != TEXT_ORDINARY) {
          storedText.appendNul();
          regions.open(TEXT_ORDINARY, storedText.length());
        }
        storedText.store(lexer.current(), traceText);
        if (!ignoreSpace) storedText.store(" ", traceText);
      } else if (kind == TEXT_ESCAPE || kind == TEXT_PRONUNC) {
        // Each escape or transcription gets a region of its own. With nothing stored yet, the
        // region opened above already serves.
        if (storedText.length() > 0) {
          storedText.appendNul();
          regions.open(kind, storedText.length());
        }
        storedText.store(lexer.current(), traceText);
      } else if (kind == TEXT_NEWPARAGRAPH) {
        // With a minimum of 200, a start at 700 and a position of 950, 250 is enough, so the text
        // is analysed with flag 1 and the loop ends. A shorter stretch is analysed with flag 0 and
        // reading goes on.
        if (bufferPositionField - executionStartPositionField >= breakMinField) {
          processInput(1, tree);
          storedText.clear();
          regions.clearCurrent();
          break;
        }
        // Only the first of several early paragraph breaks in a row flushes the text; the others
        // just add a tab to the same region.
        if (regions.current().kind != TEXT_NEWPARAGRAPH) {
          processInput(0, tree);
          storedText.clear();
          regions.clearCurrent();
          regions.open(TEXT_NEWPARAGRAPH, 0);
        }
        storedText.store("\t", traceText);
      }
    }
    regions.open(kind, storedText.length());
    // Handles text left at the end of the input. After a break at a paragraph the store has just
    // been cleared, so analyseChunk returns at once.
    processInput(0, tree);
  } catch (const anException& failure) {
    tree.messageHandler().addMessage(
        aMessage(43501, errorSeverity,
                 "[mlgentex.Gentex]  An unexpected TTS exception has been intercepted; the base cause is \"%(1)\"; "
                 "after local clean-up is complete, the exception will be re-raised.",
                 TTS_HERE, tree.messageHandler().formatMessage(failure.message(), false)));
    stores->clear();
    storedText.clear();
    regions.eraseAll();
    textMachine->releaseText();
    throw;
  } catch (...) {
    stores->clear();
    storedText.clear();
    regions.eraseAll();
    textMachine->releaseText();
    throw;
  }
  storedText.clear();
  regions.eraseAll();
  textMachine->releaseText();
}
