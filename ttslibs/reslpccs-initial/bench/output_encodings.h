// The output encodings every synthesis benchmark runs for.
#pragma once

#include <benchmark/benchmark.h>

#include "wavesynt/audio_format.h"

inline void ForEachOutputEncoding(benchmark::internal::Benchmark* Bench) {
  for (anAudioFormat encoding :
       {linear16Encoding, unsigned8Encoding, segmentCodeEncoding, aLawCodeEncoding, reversedSegmentCodeEncoding})
    Bench->Arg(encoding);
}
