// Places pitchmarks over an arbitrary unit: the input's first byte picks the
// warp and duration, the rest follows an inventory header of N = 4 as the
// unit; the infos go on through the synthesizer. The image is built in
// memory (no file name to share it under, so none piles up).
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <vector>

#include "reslpccs/inventory.h"
#include "reslpccs/pitchmarks.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* Data, size_t Size) {
  if (Size < 1) return 0;
  const uint32_t header[4] = {16000, 16000, 0, 4};
  std::vector<uint8_t> image(sizeof header + Size - 1);
  std::memcpy(image.data(), header, sizeof header);
  std::memcpy(image.data() + sizeof header, Data + 1, Size - 1);
  auto inventory = buildResLPCInventoryFromImage(image.data(), static_cast<uint32_t>(image.size()), nullptr);
  if (!inventory) return 0;
  aResLPCUnit unit;
  if (!unit.enter(*inventory, 16)) return 0;
  std::vector<int32_t> contour(8, 100 * (Data[0] & 0x3F) * 10);
  aPitchmarkPlacementContext context;
  context.unit = &unit;
  context.contour = &contour;
  context.rateWord = inventory->headerWord();
  context.samplingRate = 16000.0f;
  aPitchmarkPlacementState state;
  aSynthesisInfoQueue infos;
  aPitchmarkPart part;
  part.warp = float(Data[0] >> 4) * 0.5f;
  for (int i = 0; i < 3; ++i) {
    part.closure = i == 0;
    part.duration = 50 + 40 * i;
    PlacePitchmarks(part, context, state, infos);
  }
  aResLPCCatSynthesizer synth(true, 0.5f);
  synth.configure(0x12103E80, true, unit.coefficientCount(), inventory->floatParameter(), nullptr, 2);
  aPitchmarkHandOver handOver;
  for (auto& info : infos) handOver.pass(info, synth, 1.0f);
  synth.flush();
  return 0;
}
