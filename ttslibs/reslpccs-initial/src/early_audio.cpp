// A long tree's audio leaves in stretches while it is synthesized, and a
// stop request ends the synthesis early.

#include <cstddef>

#include "reslpccs/data_block.h"
#include "reslpccs/wave_output.h"

bool aResLPCCatSynthDataBlock::stopping() const {
  return waveOutputField != nullptr && waveOutputField->stopRequested();
}

void aResLPCCatSynthDataBlock::handOnStretch() {
  // The last samples stay queued: the next frame's rising part is added
  // onto them, and it is never longer than the rising weights.
  constexpr std::size_t kept = aResLPCCatSynthesizer::weightCapacity;
  if (waveOutputField == nullptr) return;
  const std::size_t queued = synthesizerField.samples().size();
  if (queued < aResLPCWaveOutput::stretchSamples + kept || !waveOutputField->takesStretches()) return;
  const std::size_t count = queued - kept;
  // Bookmarks are in the order reached, placed in the packet being filled;
  // those in the kept samples go with them.
  const auto split = static_cast<uint32_t>(
      waveOutputField->packet().streamSize() + count * BytesPerSample(synthesizerField.parameters().outputEncoding));
  aBookMarkList& marks = waveOutputField->packet().bookMarks();
  aBookMarkList later;
  while (!marks.empty() && marks.back()->location() >= split) {
    later.push_front(std::move(marks.back()));
    marks.pop_back();
  }
  WriteSynthesizedStretch(*streamField, synthesizerField, count);
  if (waveOutputField->handOn()) {
    for (auto& point : later) point->setLocation(point->location() - split);
    streamField = &waveOutputField->packet().stream();
    synthesizerField.setBookmarkList(&waveOutputField->packet().bookMarks());
  } else {
    // A pause or stop came between the two questions: the stretch stays in
    // the packet, ahead of the queue.
    synthesizerField.setBookmarkList(&waveOutputField->packet().bookMarks(), split);
  }
  // Either way the kept samples follow in the packet being filled.
  aBookMarkList& target = waveOutputField->packet().bookMarks();
  for (auto& point : later) target.push_back(std::move(point));
}
