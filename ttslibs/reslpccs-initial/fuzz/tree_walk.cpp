// Synthesizes a small tree over arbitrary units: the input's first byte
// picks the block's settings, the second the length of the units that
// follow an inventory header of N = 4 (the first unit at offset 16); every
// four bytes after them make one phoneme: its symbol, its duration, the
// offset of its selected unit with the read action that starts it, and a
// second unit. Four phonemes make a word, two words a minor phrase.
#include <cstddef>
#include <cstdint>
#include <sstream>

#include "chanpack/wave_synt_packet.h"
#include "common/tree/aie_selection_item.h"
#include "cppbase/exception.h"
#include "cppbase/message_list.h"
#include "fuzz_files.h"
#include "reslpccs/data_block.h"
#include "timed_tree.h"

namespace {

void Select(aTTSTree& Tree, anAbstractPhoneme& Phoneme, uint8_t Byte, bool Starts) {
  aReadActionSet actions;
  if (Starts) actions.insert(aReadAction(5));
  const anAIEDatum datum(0, 0, 16u + 2u * Byte);
  if (auto* phoneme = dynamic_cast<aPhoneme*>(&Phoneme))
    Tree.appendAIESelectionItem(phoneme, completedElement, 0, actions, datum);
  else if (auto* silence = dynamic_cast<aSilencePhoneme*>(&Phoneme))
    Tree.appendAIESelectionItem(silence->minorPhraseField, silence->isInitial(), completedElement, 0, actions, datum);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* Data, size_t Size) {
  if (Size < 2) return 0;
  const uint8_t options = Data[0];
  const size_t unitBytes = Data[1] < Size - 2 ? Data[1] : Size - 2;
  const uint32_t header[4] = {16000, 16000, 0, 4};
  const aFuzzFile file(".inv", header, sizeof header, Data + 2, unitBytes);
  const uint8_t* script = Data + 2 + unitBytes;
  const size_t phonemes = (Size - 2 - unitBytes) / 4;
  if (phonemes == 0) return 0;

  aResLPCSettings settings;
  settings.inventoryName = aString(file.path.c_str());
  settings.audioFormat = (options & 1) != 0 ? 0x21201F40 : 0x12103E80;
  settings.bookmarkMask = 0x7FFFF;
  settings.modifyBursts = (options & 2) != 0;
  settings.powerSmoothing = (options & 4) != 0;
  settings.spectralSmoothing = (options & 8) != 0;
  settings.frameCount = static_cast<uint16_t>(1 + (options >> 4 & 3));
  settings.frameReversal = (options & 0x40) != 0;
  std::unique_ptr<aResLPCCatSynthDataBlock> block;
  try {
    block = std::make_unique<aResLPCCatSynthDataBlock>(settings);
  } catch (const anException&) {
    return 0;
  }
  std::ostringstream trace;
  block->setTraceStream(trace);

  aTimedTreeBuilder builder;
  static const char symbols[] = {'a', 'n', 't', 'h'};
  std::vector<aTimedWord> words;
  uint32_t time = 20;
  for (size_t i = 0; i < phonemes && i < 24; ++i) {
    if (i % 4 == 0) words.push_back(aTimedWord{{}, 0, 0});
    const uint8_t* p = script + 4 * i;
    words.back().phonemes.push_back({symbols[p[0] & 3], time, p[1]});
    time += p[1];
  }
  for (size_t w = 0; w < words.size(); w += 2) {
    std::vector<aTimedWord> phrase(words.begin() + long(w), words.begin() + long(std::min(w + 2, words.size())));
    aMinorPhrase* minor = builder.minorPhrase(0, time + 20, phrase);
    minor->initialSilence().durationField = 20;
    minor->finalSilence().durationField = 20;
    minor->bookMarkField = static_cast<uint32_t>(w + 1);
    Select(*builder.tree, minor->initialSilence(), 0, true);
    Select(*builder.tree, minor->finalSilence(), 0, true);
  }
  builder.major->f0BufferField.assign(time / 5 + 8, 8000 + 100 * (options & 0x3F));
  size_t i = 0;
  for (auto* phoneme = static_cast<aPhoneme*>(builder.tree->phonemeLevel().first()); phoneme != nullptr;
       phoneme = static_cast<aPhoneme*>(phoneme->nextNodeField), ++i) {
    const uint8_t* p = script + 4 * i;
    phoneme->closureDurationField = p[3] & 0xF;
    phoneme->burstDurationField = p[3] >> 4;
    Select(*builder.tree, *phoneme, p[2] & 0x7F, (p[2] & 0x80) != 0);
    if ((p[3] & 1) != 0) Select(*builder.tree, *phoneme, p[3], true);
  }

  aMessageList messages;
  builder.tree->setMessageHandler(&messages);
  std::ostringstream out;
  aBookMarkList bookmarks;
  try {
    block->synthesizeTree(*builder.tree, out, bookmarks);
  } catch (const anException&) {
  }
  builder.tree->setMessageHandler(nullptr);
  return 0;
}
