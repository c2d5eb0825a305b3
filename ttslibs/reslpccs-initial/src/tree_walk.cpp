// The walk over a tree: paragraph, major and minor phrase, down to the
// phonemes, with the bookmark holders of every level; each minor phrase is
// then placed, smoothed and handed to the synthesizer.

#include <exception>

#include "common/tree/abstract_phoneme.h"
#include "common/tree/paragraph.h"
#include "common/tree/phoneme.h"
#include "common/tree/phrases.h"
#include "common/tree/syllable.h"
#include "common/tree/tts_tree.h"
#include "common/tree/word.h"
#include "cppbase/exception.h"
#include "cppbase/message_list.h"
#include "reslpccs/data_block.h"

namespace {

// Bit 0 of settingsField.debugFlags; it gates the progress lines in runPitchmarkStep and
// processPhoneme.
constexpr uint32_t progressDebug = 1u << 0;

// Every node from First to Last along their level.
template <class T, class F>
void ForEach(T* First, T* Last, F&& Visit) {
  // The walk ends on Last itself, because the level's chain may go on beyond it. A null First
  // visits nothing. The successor is read only after Visit returns, so Visit must leave the node
  // alive and linked.
  for (T* node = First; node != nullptr; node = static_cast<T*>(node->nextNodeField)) {
    Visit(*node);
    if (node == Last) break;
  }
}

}  // namespace

// Rethrows the exception being handled to sort it by type, so it may be called only from inside a
// catch block; with no active exception, the bare throw would end the program. An anException
// reports its own message, and Number and Text serve just for other types.
void aResLPCCatSynthDataBlock::reportFailure(uint16_t Number, const char* Text) const {
  try {
    throw;
  } catch (const anException& failure) {
    failure.report(treeMessages());
  } catch (...) {
    anException(unexpectedExceptionError, aMessage(Number, fatalErrorSeverity, Text, TTS_HERE))
        .report(treeMessages());
  }
}

// The references are kept as plain pointers only while the walk runs and are reset before
// returning, on failure too. A failure is held back until the samples are written and the pointers
// are null, then rethrown to the caller.
void aResLPCCatSynthDataBlock::synthesizeTree(aTTSTree& Tree, std::ostream& Stream, aBookMarkList& BookMarks) {
  treeField = &Tree;
  streamField = &Stream;
  synthesizerField.setBookmarkList(&BookMarks);
  // A failure above the minor phrases still delivers what was synthesized,
  // with the bookmarks already reported: nothing leaks into the next tree.
  std::exception_ptr failure;
  try {
    ForEach(static_cast<aParagraph*>(Tree.paragraphLevel().first()),
            static_cast<aParagraph*>(Tree.paragraphLevel().last()),
            [this](aParagraph& paragraph) { processParagraph(paragraph); });
  } catch (...) {
    failure = std::current_exception();
  }
  try {
    if (stopping()) {
      // The rest is not wanted: nothing of it waits for the next tree.
      synthesizerField.dropWaitingFrames();
      holdersField.clear();
    } else {
      synthesizerField.flush();
      synthesizerField.placeWaitingTextBookmarks();
    }
    WriteSynthesizedSamples(*streamField, synthesizerField);
  } catch (...) {
    // The first failure wins: one from the walk is not replaced by a later one from flushing or
    // writing.
    if (!failure) failure = std::current_exception();
  }
  // The tree and its contours belong to the caller.
  synthesizerField.setBookmarkList(nullptr);
  streamField = nullptr;
  treeField = nullptr;
  contourField = nullptr;
  if (failure) std::rethrow_exception(failure);
}

// The start holder is queued before the children and the end holder after them, so holders of
// nested levels keep their nesting in the queue. The same pattern repeats at the levels below. The
// first and last words are looked up only when the kind is wanted.
void aResLPCCatSynthDataBlock::processParagraph(aParagraph& Paragraph) {
  if (wantsBookmark(17)) hold(17, Paragraph.firstWord()->positionField);
  ForEach(Paragraph.firstMajorPhrase(), Paragraph.lastMajorPhrase(),
          [this](aMajorPhrase& major) { processMajorPhrase(major); });
  if (wantsBookmark(18)) hold(18, Paragraph.lastWord()->positionField);
}

void aResLPCCatSynthDataBlock::processMajorPhrase(aMajorPhrase& MajorPhrase) {
  if (wantsBookmark(15)) hold(15, MajorPhrase.firstWord()->positionField);
  // Set before the minor phrases are walked, so that the work below finds the contour of its own
  // major phrase. It points into the phrase and owns nothing; synthesizeTree resets it at the end.
  contourField = &MajorPhrase.f0BufferField;
  ForEach(MajorPhrase.firstMinorPhrase(), MajorPhrase.lastMinorPhrase(),
          [this](aMinorPhrase& minor) { processMinorPhrase(minor); });
  if (wantsBookmark(16)) hold(16, MajorPhrase.lastWord()->positionField);
}

// Pitchmarks come first, because they produce the synthesis infos that passSynthesisInfo then
// hands on. The smoothing line is only a trace message and has no separate call here.
void aResLPCCatSynthDataBlock::runPitchmarkStep() {
  const bool progress = (settingsField.debugFlags & progressDebug) != 0;
  std::ostream& trace = *traceField;
  if (progress) trace << "Establishing pitchmarks...\n";
  establishPitchmarks(treeMessages(), trace);
  if (progress && (settingsField.powerSmoothing || settingsField.spectralSmoothing))
    trace << "Performing smoothing...\n";
  if (progress) trace << "Passing synthesis info to synthesizer...\n";
  passSynthesisInfo(trace);
}

// An anException is reported and swallowed, so the next minor phrase is still processed. Anything
// else, including a failure while reporting, goes through the outer handler, which cleans up and
// lets it travel to synthesizeTree.
void aResLPCCatSynthDataBlock::processMinorPhrase(aMinorPhrase& MinorPhrase) {
  if (stopping()) return;
  // Whatever happens, the phrase's holders still waiting are reported with
  // the next frame, and its work data goes.
  try {
    try {
      internalProcessMinor(MinorPhrase);
      runPitchmarkStep();
    } catch (const anException& failure) {
      failure.report(treeMessages());
    }
  } catch (...) {
    pendRemainingHolders();
    clearPhraseData();
    throw;
  }
  // Pending has to come before clearing, since clearPhraseData empties the holder queue.
  pendRemainingHolders();
  clearPhraseData();
}

// processPhoneme already reports what internalProcessPhoneme throws, so this handler is for
// failures around that call, such as in queuing a holder. The phrase goes on without the silence.
void aResLPCCatSynthDataBlock::processSilence(const anAbstractPhoneme& Silence, const char* FailureText) {
  try {
    processPhoneme(Silence);
  } catch (...) {
    reportFailure(10152, FailureText);
  }
}

void aResLPCCatSynthDataBlock::internalProcessMinor(aMinorPhrase& MinorPhrase) {
  treeField = MinorPhrase.tree();
  // Queued ahead of the initial silence, while kind 14 follows the final one, so both silences lie
  // inside the phrase's bounds.
  if (wantsBookmark(13)) hold(13, MinorPhrase.firstWord()->positionField);
  processSilence(MinorPhrase.initialSilence(),
                 "aResLPCCatSynthDataBlock :: internalProcessMinor caught an unexpected exception while "
                 "processing initialSilencePhoneme.");
  ForEach(MinorPhrase.firstIntermediatePhrase(), MinorPhrase.lastIntermediatePhrase(),
          [this](anIntermediatePhrase& phrase) { processIntermediatePhrase(phrase); });
  processSilence(MinorPhrase.finalSilence(),
                 "aResLPCCatSynthDataBlock :: internalProcessMinor caught an unexpected exception while "
                 "processing finalSilencePhoneme.");
  // Zero means that the phrase has no bookmark. It is queued after the final silence, but before
  // the phrase's end holder.
  if (MinorPhrase.bookMarkField != 0) hold(0, MinorPhrase.bookMarkField);
  if (wantsBookmark(14)) hold(14, MinorPhrase.lastWord()->positionField);
}

void aResLPCCatSynthDataBlock::processIntermediatePhrase(anIntermediatePhrase& Phrase) {
  if (wantsBookmark(11)) hold(11, Phrase.firstWord()->positionField);
  ForEach(Phrase.firstAccentualPhrase(), Phrase.lastAccentualPhrase(),
          [this](anAccentualPhrase& accentual) { processAccentualPhrase(accentual); });
  if (wantsBookmark(12)) hold(12, Phrase.lastWord()->positionField);
}

void aResLPCCatSynthDataBlock::processAccentualPhrase(anAccentualPhrase& Phrase) {
  if (wantsBookmark(9)) hold(9, Phrase.firstWord()->positionField);
  ForEach(Phrase.firstWord(), Phrase.lastWord(), [this](aWord& word) { processWord(word); });
  if (wantsBookmark(10)) hold(10, Phrase.lastWord()->positionField);
}

void aResLPCCatSynthDataBlock::processWord(aWord& Word) {
  if (Word.bookMarkField != 0) hold(0, Word.bookMarkField);
  // The pieces of one written token share one word start.
  const auto* previous = static_cast<const aWord*>(Word.previousNodeField);
  // Words at positions 5, 5 and 9 queue a start for the first and the third, yet an end for all
  // three, since kind 8 below has no such test.
  if (previous == nullptr || previous->positionField != Word.positionField) hold(7, Word.positionField);
  ForEach(Word.firstSyllable(), Word.lastSyllable(), [this](aSyllable& syllable) { processSyllable(syllable); });
  hold(8, Word.positionField);
}

void aResLPCCatSynthDataBlock::processSyllable(aSyllable& Syllable) {
  hold(5);
  // The try stands inside the visit, so a phoneme that fails costs only itself: the walk continues
  // and the syllable still gets its end holder.
  ForEach(Syllable.firstPhoneme(), Syllable.lastPhoneme(), [this](aPhoneme& phoneme) {
    try {
      processPhoneme(phoneme);
    } catch (...) {
      reportFailure(10152, "aResLPCCatSynthDataBlock :: processSyllable caught an unexpected exception.");
    }
  });
  hold(6);
}

void aResLPCCatSynthDataBlock::processPhoneme(const anAbstractPhoneme& Phoneme) {
  if ((settingsField.debugFlags & progressDebug) != 0) *traceField << "Processing phoneme - " << PhonemeSymbol(Phoneme) << '\n';
  hold(3);
  // A node that is an anAbstractPhoneme but not an aPhoneme gets the start and end holders without
  // this one, which carries the symbol.
  if (dynamic_cast<const aPhoneme*>(&Phoneme) != nullptr) hold(2, 0, static_cast<uint8_t>(PhonemeSymbol(Phoneme)));
  try {
    internalProcessPhoneme(Phoneme);
  } catch (...) {
    reportFailure(10153, "aResLPCCatSynthDataBlock :: processPhoneme caught an unexpected exception.");
  }
  // Reached after a reported failure as well, so that the start queued above keeps its matching
  // end.
  hold(4);
}
