// The processor's walk over a tree, from paragraph down to phoneme.

#include "cataie/cataie_processor.h"
#include "common/phonemes/phoneme_inventory.h"
#include "common/tree/paragraph.h"
#include "common/tree/phoneme.h"
#include "common/tree/phrases.h"
#include "common/tree/syllable.h"
#include "common/tree/tts_tree.h"
#include "common/tree/word.h"
#include "cppbase/exception.h"
#include "cppbase/message_list.h"

namespace {

// Every node from First to Last along the level.
template <class T, class F>
void ForEach(T* First, T* Last, F&& Visit) {
  // Last is needed because the links of a level can run on into the children of the next parent. A
  // null First visits nothing. The link is followed after the visit, so Visit must not remove the
  // node.
  for (T* node = First; node != nullptr; node = static_cast<T*>(node->nextNodeField)) {
    Visit(*node);
    if (node == Last) break;
  }
}

// Reports the exception in flight to the tree's handler.
void ReportFailure(aTTSTree& Tree, uint16_t Number) {
  // The bare throw raises the current exception again to sort it by type. It is valid only while
  // an exception is being handled, so this function must be called from a catch block.
  try {
    throw;
  } catch (const anException& failure) {
    failure.report(Tree.messageHandler());
  } catch (...) {
    Tree.messageHandler().addMessage(aMessage(Number, fatalErrorSeverity,
                                              "aCatAIEProcessor::do_the_rest caught an unexpected exception.", TTS_HERE));
  }
}

}  // namespace

// Kind is both the bit tested in the mask and the type written to the stream.
void aCatAIEProcessor::bookmark(uint32_t Kind, uint32_t Value) {
  if ((maskField & Kind) != 0) writerField.writeBookmark(aBookMarkElement(aBookMarkType(Kind), Value));
}

// An exception in fitPhoneme is reported and goes no further, so the closing bookmark is still
// attempted and the walk continues with the next phoneme.
void aCatAIEProcessor::processPhoneme(const anAbstractPhoneme& Phoneme, aTTSTree& Tree) {
  bookmark(0x20);
  const aPhonemeDefinition* definition = Phoneme.definition();
  // The cast keeps silences out: only an aPhoneme with a definition gets this bookmark, which has
  // type 0 and the symbol as its value.
  if ((maskField & 0x4) != 0 && dynamic_cast<const aPhoneme*>(&Phoneme) != nullptr && definition != nullptr)
    writerField.writeBookmark(aBookMarkElement(0, static_cast<uint8_t>(definition->symbol())));
  try {
    fitPhoneme(Phoneme);
  } catch (...) {
    ReportFailure(Tree, 31103);
  }
  bookmark(0x40);
}

void aCatAIEProcessor::processWord(const aWord& Word, aTTSTree& Tree) {
  // A number of 0 means that the word has no user bookmark.
  if ((maskField & 0x1) != 0 && Word.bookMarkField != 0) writerField.writeNumberBookmark(Word.bookMarkField);
  // The pieces of one written token share one word-start bookmark.
  if (previousWordField == nullptr || previousWordField->positionField != Word.positionField)
    bookmark(0x200, Word.positionField);
  // Remembered across phrase limits. If two successive pieces both have position 12, only the
  // first writes the 0x200 bookmark, while each writes its own 0x400 at the end.
  previousWordField = &Word;
  ForEach(Word.firstSyllableField, Word.lastSyllableField, [&](const aSyllable& syllable) {
    bookmark(0x80);
    ForEach(syllable.firstPhonemeField, syllable.lastPhonemeField, [&](const aPhoneme& phoneme) {
      try {
        processPhoneme(phoneme, Tree);
      } catch (...) {
        // Reached when writing one of the phoneme's bookmarks throws, since processPhoneme itself
        // handles failures of the fitting. The separate number tells the two cases apart.
        ReportFailure(Tree, 31102);
      }
    });
    bookmark(0x100);
  });
  bookmark(0x400);
}

// The output has to be set before setUpStream, which may write the stream start at once.
void aCatAIEProcessor::process(aTTSTree& Tree, std::ostream* Output, int32_t Version, uint32_t Mask,
                               bool HostOrder) {
  setOutput(Output, HostOrder);
  setUpStream(Version);
  maskField = Mask;
  // Otherwise the first word would be compared with a word left from an earlier call.
  previousWordField = nullptr;
  for (auto* paragraph = static_cast<aParagraph*>(Tree.paragraphLevel().first()); paragraph != nullptr;
       paragraph = static_cast<aParagraph*>(paragraph->nextNodeField)) {
    bookmark(0x80000);
    ForEach(paragraph->firstMajorPhraseField, paragraph->lastMajorPhraseField, [&](aMajorPhrase& major) {
      bookmark(0x20000);
      // Must come before any phoneme of the phrase, because fitting and writing read these
      // contours.
      bindContours(major);
      ForEach(major.firstMinorPhraseField, major.lastMinorPhraseField, [&](aMinorPhrase& minor) {
        // Runs before the start bookmark because a change of gender can write a new stream start,
        // which then precedes the bookmarks of this phrase.
        preprocessMinor(minor, Tree);
        bookmark(0x8000);
        // The silences at both ends of the minor phrase are members of it and not part of any
        // word, so they are processed outside the word loop.
        processPhoneme(minor.initialSilenceField, Tree);
        ForEach(minor.firstIntermediatePhraseField, minor.lastIntermediatePhraseField,
                [&](anIntermediatePhrase& intermediate) {
                  bookmark(0x2000);
                  ForEach(intermediate.firstAccentualPhraseField, intermediate.lastAccentualPhraseField,
                          [&](anAccentualPhrase& accentual) {
                            bookmark(0x800);
                            ForEach(accentual.firstWordField, accentual.lastWordField,
                                    [&](const aWord& word) { processWord(word, Tree); });
                            bookmark(0x1000);
                          });
                  bookmark(0x4000);
                });
        processPhoneme(minor.finalSilenceField, Tree);
        if ((maskField & 0x1) != 0 && minor.bookMarkField != 0) writerField.writeNumberBookmark(minor.bookMarkField);
        bookmark(0x10000);
      });
      bookmark(0x40000);
    });
    bookmark(0x100000);
  }
  if (Output != nullptr) writerField.flushCommands();
}
