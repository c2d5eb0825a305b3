// The one-pass check of a machine file's state blocks: every block inside
// the body after the one before, every arc's target and labels valid. It
// only answers yes or no; the reader's state-by-state pass finds what is
// wrong and says so.
#include <algorithm>
#include <array>

#include "ovfsl/standard_fsm.h"

namespace {

// By a flag word's high byte: the words before a state's arc targets, the
// state's own and those each arc has (annotation, cost).
struct aBlockShape {
  std::array<std::uint8_t, 256> stateWords;
  std::array<std::uint8_t, 256> arcWords;
};

constexpr aBlockShape BlockShapes() {
  aBlockShape shape{};
  for (std::uint32_t b = 0; b < 256; ++b) {
    const std::uint32_t flags = b << 24;
    shape.stateWords[b] = static_cast<std::uint8_t>(((flags & stateAnnotationFlag) ? 1 : 0) +
                                                    ((flags & stateCostFlag) ? 1 : 0));
    shape.arcWords[b] =
        static_cast<std::uint8_t>(((flags & arcAnnotationsFlag) ? 1 : 0) + ((flags & arcCostsFlag) ? 1 : 0));
  }
  return shape;
}

constexpr aBlockShape blockShapes = BlockShapes();

struct aBlockScan {
  std::uint32_t flagsSeen = 0;
  std::uint32_t largestTarget = 0;
  anFSMLabel largestInput = 0;
  anFSMLabel largestOutput = 0;
  std::uint64_t arcs = 0;
  std::uint32_t finals = 0;
  std::uint32_t largestCount = 0;
};

// False as soon as a block lies outside the body or before the one ahead of it.
template <bool Transducer>
bool ScanBlocks(const std::uint32_t *Body, std::uint64_t BodyWords, std::uint32_t StateCount, aBlockScan &Scan) {
  const std::uint64_t firstBlock = 64 + 8 * std::uint64_t(StateCount);
  std::uint64_t nextFree = 2 * std::uint64_t(StateCount);
  aBlockScan scan;
  for (anFSMState s = 0; s < StateCount; ++s) {
    const std::uint32_t flags = Body[2 * s];
    const std::uint32_t offset = Body[2 * s + 1];
    const std::uint32_t count = flags & arcCountMask;
    const std::uint64_t before =
        blockShapes.stateWords[flags >> 24] + std::uint64_t(count) * blockShapes.arcWords[flags >> 24];
    const std::uint64_t words = before + 2 * std::uint64_t(count) - (Transducer ? 0 : count / 2);
    scan.flagsSeen |= flags;
    scan.arcs += count;
    scan.largestCount = std::max(scan.largestCount, count);
    scan.finals += flags >> 31;
    if (offset == 0 && words == 0) continue;
    const std::uint64_t index = (std::uint64_t(offset) - 64) / 4;
    if ((offset < firstBlock) | (index < nextFree) | (index + words > BodyWords)) return false;
    nextFree = index + words;
    const std::uint32_t *targets = Body + index + before;
    const auto *inputs = reinterpret_cast<const anFSMLabel *>(targets + count);
    const anFSMLabel *outputs = Transducer ? inputs + count : inputs;
    // Most states have one arc: no loop set-up for it.
    if (count == 1) {
      scan.largestTarget = std::max(scan.largestTarget, targets[0]);
      scan.largestInput = std::max(scan.largestInput, inputs[0]);
      scan.largestOutput = std::max(scan.largestOutput, outputs[0]);
      continue;
    }
    for (std::uint32_t i = 0; i < count; ++i) {
      scan.largestTarget = std::max(scan.largestTarget, targets[i]);
      scan.largestInput = std::max(scan.largestInput, inputs[i]);
      scan.largestOutput = std::max(scan.largestOutput, outputs[i]);
    }
  }
  Scan = scan;
  return true;
}

} // namespace

bool aStandardFSM::checkBlocksQuickly(std::uint32_t StateCount, aQuickCheck &Totals) const {
  const bool transducer = isTransducer();
  aBlockScan scan;
  if (!(transducer ? ScanBlocks<true>(bodyStart, bodyWords, StateCount, scan)
                   : ScanBlocks<false>(bodyStart, bodyWords, StateCount, scan)))
    return false;
  Totals = {scan.arcs, scan.finals, scan.largestCount};
  const anFSMLabel inputLimit =
      std::min<anFSMLabel>(inputLabelMapField ? inputLabelMapField->largestSymbolValue() : 0xFFFD, 0xFFFD);
  const anFSMLabel outputLimit = !transducer ? inputLimit
                                 : outputLabelMapField
                                     ? std::min<anFSMLabel>(outputLabelMapField->largestSymbolValue(), 0xFFFD)
                                     : 0xFFFD;
  return (scan.flagsSeen & arcCapacityFlag) == 0 && (scan.arcs == 0 || scan.largestTarget < StateCount) &&
         scan.largestInput <= inputLimit && scan.largestOutput <= outputLimit;
}
