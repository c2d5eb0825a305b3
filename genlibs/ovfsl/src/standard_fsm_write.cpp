// Writing a standard machine as a binary machine file, in host byte order.
#include <iostream>
#include <vector>

#include "ovfsl/standard_fsm.h"

namespace {

constexpr std::uint32_t fileCookie = 0x46000101u;
constexpr std::uint32_t fileTrailer = 0xE0F0F0E0u;

void Flush(std::ostream &Out) {
  if (!Out.fail() && !Out.bad()) Out.flush();
}

// The table is written as plain 32-bit words, two per state, so this must stay exactly two such
// fields in this order.
struct aWrittenState {
  std::uint32_t flags;
  std::uint32_t offset;
};

// A null array means that the layout lacks this part. An array holding nothing but the default
// value counts as absent too, which lets the writer leave it out.
bool AnyAnnotation(const anFSMAnnotation *Values, std::uint32_t Count) {
  if (Values == nullptr) return false;
  for (std::uint32_t i = 0; i < Count; ++i)
    if (Values[i] != FSMNoAnnotation) return true;
  return false;
}

bool AnyCost(const anFSMCost *Values, std::uint32_t Count) {
  if (Values == nullptr) return false;
  for (std::uint32_t i = 0; i < Count; ++i)
    if (Values[i] != 0.0F) return true;
  return false;
}

// The three label map fields of the header: largest value, mapping count, value count.
void WriteMapFingerprint(const anFSMSymbolMap *Map, std::ostream &Out) {
  // Zeros stand in for a missing map so that the header keeps its fixed length.
  if (Map == nullptr) {
    anFSM::writeUnsigned16(0, Out);
    anFSM::writeUnsigned16(0, Out);
    anFSM::writeUnsigned16(0, Out);
    return;
  }
  anFSM::writeUnsigned16(Map->largestSymbolValue(), Out);
  anFSM::writeUnsigned16(static_cast<std::uint16_t>(Map->symbolMappingCount()), Out);
  anFSM::writeUnsigned16(static_cast<std::uint16_t>(Map->numberOfMappings()), Out);
}

} // namespace

// Works in two passes. The first decides for each state which parts are worth storing and where
// its block will start; the second writes the blocks after the header and the table. The offsets
// are already out by then, so both passes must agree on every byte.
void aStandardFSM::write(std::ostream &Out) {
  if (largestInputLabelStale || largestOutputLabelStale)
    updateLargestLabels();
  else if (maximumArcCountStale)
    updateLargestArcCount();
  const std::uint32_t n = stateCountField;
  std::vector<aWrittenState> table(n);
  // Blocks start behind the 64-byte header and 8 bytes of table per state, at byte 88 for three
  // states.
  std::uint64_t offset = 64 + 8 * std::uint64_t(n);
  for (anFSMState s = 0; s < n; ++s) {
    const aStateLayout l = layoutOf(s);
    // The capacity flag is left out: a written block holds exactly its count of arcs. The flags
    // for optional parts are set again below only if there is something to store.
    std::uint32_t flags = (l.flags & (finalStateFlag | inputEpsilonsFlag | outputEpsilonsFlag)) | l.count;
    std::uint64_t size = 0;
    if (l.annotation != FSMNoAnnotation && (l.flags & stateAnnotationFlag)) {
      flags |= stateAnnotationFlag;
      size += 4;
    }
    // A final state's zero cost is omitted, since layoutOf supplies zero when no cost is stored.
    if ((l.flags & finalStateFlag) && l.cost != 0.0F) {
      flags |= stateCostFlag;
      size += 4;
    }
    if (AnyAnnotation(l.arcAnnotations, l.count)) {
      flags |= arcAnnotationsFlag;
      size += 4 * std::uint64_t(l.count);
    }
    if (AnyCost(l.arcCosts, l.count)) {
      flags |= arcCostsFlag;
      size += 4 * std::uint64_t(l.count);
    }
    if (l.count > 0) {
      // Four bytes of next state and two of input label per arc. A transducer adds two more;
      // otherwise an odd count is padded to a whole word, so 3 arcs take 18 + 2 bytes.
      size += 6 * std::uint64_t(l.count);
      if (isTransducer())
        size += 2 * std::uint64_t(l.count);
      else if (size % 4 == 2)
        size += 2;
    }
    // Offset 0 marks a state without a block; no real block can start there because the header
    // does.
    table[s] = {flags, size != 0 ? static_cast<std::uint32_t>(offset) : 0};
    offset += size;
  }
  // The four extra bytes are the trailer.
  const std::uint32_t fileSize = static_cast<std::uint32_t>(offset + 4);

  writeCharacter('F', Out);
  writeCharacter('S', Out);
  writeCharacter('M', Out);
  writeCharacter(classCodeField, Out);
  writeUnsigned32(fileCookie, Out);
  writeUnsigned32(fileSize, Out);
  writeUnsigned16(64, Out);
  writeUnsigned16(0, Out);

  bool epsilons = false;
  for (const aWrittenState &w : table) epsilons = epsilons || (w.flags & (inputEpsilonsFlag | outputEpsilonsFlag));
  writeUnsigned32(n, Out);
  writeUnsigned32(arcCountField, Out);
  writeUnsigned32(maximumArcCountField, Out);
  writeUnsigned32(finalStateCountField, Out);
  writeUnsigned32(startStateField, Out);
  writeUnsigned8(arcViewField.byte(), Out);
  writeUnsigned8(arcOrderField, Out);
  writeUnsigned8(0, Out);
  writeUnsigned8(epsilons ? 1 : 0, Out);
  writeUnsigned16(largestInputLabelField, Out);
  WriteMapFingerprint(inputLabelMapField, Out);
  // A machine that is not a transducer still fills the output fields, with FSMNoLabel and an empty
  // fingerprint, so later fields keep their positions.
  writeUnsigned16(isTransducer() ? largestOutputLabelField : FSMNoLabel, Out);
  WriteMapFingerprint(isTransducer() ? outputLabelMapField : nullptr, Out);
  // These two words bring the header to the 64 bytes on which the offsets are based.
  writeUnsigned32(0, Out);
  writeUnsigned32(0, Out);
  Flush(Out);
  if (n > 0) {
    writeUnsigned32Array(reinterpret_cast<const std::uint32_t *>(table.data()), 2 * n, Out);
    Flush(Out);
  }
  // The parts follow the order in which layoutOf reads them. The flags come from the table, not
  // from the layout, so that parts dropped in the first pass are skipped here too.
  for (anFSMState s = 0; s < n; ++s) {
    const aStateLayout l = layoutOf(s);
    const std::uint32_t flags = table[s].flags;
    if (flags & stateAnnotationFlag) writeUnsigned32(static_cast<std::uint32_t>(l.annotation), Out);
    if (flags & stateCostFlag) writeCost(l.cost, Out);
    if (flags & arcAnnotationsFlag)
      writeUnsigned32Array(reinterpret_cast<const std::uint32_t *>(l.arcAnnotations), l.count, Out);
    if (flags & arcCostsFlag) writeCostArray(l.arcCosts, l.count, Out);
    if (l.count == 0) continue;
    writeUnsigned32Array(l.nextStates, l.count, Out);
    writeUnsigned16Array(l.inputLabels, l.count, Out);
    // The padding test leaves out arc annotations and costs: they add multiples of four bytes and
    // cannot change the remainder.
    if (isTransducer())
      writeUnsigned16Array(l.outputLabels, l.count, Out);
    else if ((((flags & stateAnnotationFlag) ? 4 : 0) + ((flags & stateCostFlag) ? 4 : 0) + 6 * l.count) % 4 == 2)
      writeUnsigned16(0xFFFF, Out);
  }
  Flush(Out);
  writeUnsigned32(fileTrailer, Out);
  Flush(Out);
  if (debugEnabledField)
    std::cerr << "[write] End of file mark written; length = 4.\n[write] Write of standard FSM "
              << debugIdField.text() << " is complete." << std::endl;
}
