// What the tree-file section readers and writers share: each level's rule
// (messages, largest member, demanded and always-written bits) and small
// helpers that read or write one record's fields by their bits.
#pragma once

#include <cstdint>

#include "common/tree/tts_tree.h"
#include "common/tree/voice.h"
#include "common/treefile/tree_file.h"
#include "cppbase/astring.h"
#include "cppbase/flag_set.h"

struct aTreeFileSection {
  aTreeNodeKind kind;
  uint32_t largestMember;
  // Bits a reader requires and a writer always adds.
  uint32_t demanded;
  uint32_t forced;
  // Bits a reader refuses (27041) and a writer always removes.
  uint32_t refused;
  // The fewest bytes a record can take with only the demanded fields.
  uint32_t minimumRecordBytes;
  uint16_t readZeroNumber;
  const char* readZeroText;
  uint16_t fieldSetNumber;
  const char* fieldSetText;
  uint16_t writeZeroNumber;
  const char* writeZeroText;
};

// In level order: paragraph .. speech rendering.
extern const aTreeFileSection treeFileSections[11];

inline const aTreeFileSection& TreeFileSection(aTreeNodeKind kind) {
  return treeFileSections[kind - paragraphNode];
}

// The voice's sixteen-bit fields in record order; its gender, a 32-bit
// value, comes between the seventh and the eighth.
inline constexpr uint16_t aVoice::*voiceWordFields[14] = {
    &aVoice::downStepRatio,     &aVoice::finalLoweringRatio,
    &aVoice::rateScalar,        &aVoice::hStarLegsRatio,
    &aVoice::finalRaisingRatio, &aVoice::endEffectTime,
    &aVoice::hMinusTimeFraction, &aVoice::backTractScaling,
    &aVoice::frontTractScaling, &aVoice::baseLine,
    &aVoice::referenceLine,     &aVoice::topLine,
    &aVoice::alternatingWordProminence1, &aVoice::alternatingWordProminence2};
constexpr int voiceGenderPosition = 7;

inline bool HasField(uint32_t fieldSet, uint32_t bit) { return (fieldSet >> bit) & 1u; }

// A set value read from a file, refused (16401) when it has a bit above the
// largest member.
inline uint32_t ImportedSetValue(uint32_t value, uint32_t largestMember) {
  if ((value & ~FlagSetMask(largestMember)) != 0) RaiseFlagSetImportError(value, largestMember);
  return value;
}

// Reads one record's fields in wire order: each present field from the
// file, each absent one as the caller's default.
class aTreeFileRecordReader {
 public:
  aTreeFileRecordReader(aTTSTreeFile& file, aTTSTree& tree, uint32_t fieldSet)
      : file(file), tree(tree), fieldSet(fieldSet) {}

  bool has(uint32_t bit) const { return HasField(fieldSet, bit); }

  template <class T>
  T* link(uint32_t bit, aTreeNodeKind kind) {
    return has(bit) ? file.readLink<T>(tree, kind) : nullptr;
  }
  uint8_t unsigned8(uint32_t bit, uint8_t absent = 0) {
    return has(bit) ? file.readUnsigned8Field() : absent;
  }
  uint16_t unsigned16(uint32_t bit, uint16_t absent = 0) {
    return has(bit) ? file.readUnsigned16Field() : absent;
  }
  uint32_t unsigned32(uint32_t bit, uint32_t absent = 0) {
    return has(bit) ? file.readUnsigned32Field() : absent;
  }
  bool flag(uint32_t bit, bool absent = false) { return has(bit) ? file.readBoolField() : absent; }
  aString text(uint32_t bit) {
    aString value;
    if (has(bit)) file.readStringField(value);
    return value;
  }
  // A node flag set of the node class's type, holding members up to
  // `largestMember` in a file.
  template <class aSet>
  aSet set(uint32_t bit, uint32_t largestMember) {
    aSet value;
    if (has(bit)) value.import(ImportedSetValue(file.readUnsigned32Field(), largestMember));
    return value;
  }
  template <class E>
  E enumeration(uint32_t bit, E absent, const char* typeName, E first, E last) {
    return has(bit) ? E(file.readEnumerationField(typeName, first, last)) : absent;
  }

  aTTSTreeFile& file;
  aTTSTree& tree;
  const uint32_t fieldSet;
};

// Writes one record's fields in wire order, each only when its bit is set.
class aTreeFileRecordWriter {
 public:
  aTreeFileRecordWriter(aTTSTreeFile& file, aTTSTree& tree, uint32_t fieldSet)
      : file(file), tree(tree), fieldSet(fieldSet) {}

  bool has(uint32_t bit) const { return HasField(fieldSet, bit); }

  void link(uint32_t bit, aTreeNodeKind kind, const aTreeNode* node) {
    if (has(bit)) file.writeReference(tree, kind, node);
  }
  void unsigned8(uint32_t bit, uint8_t value) {
    if (has(bit)) file.writeUnsigned8Field(value);
  }
  void unsigned16(uint32_t bit, uint16_t value) {
    if (has(bit)) file.writeUnsigned16Field(value);
  }
  void unsigned32(uint32_t bit, uint32_t value) {
    if (has(bit)) file.writeUnsigned32Field(value);
  }
  void flag(uint32_t bit, bool value) {
    if (has(bit)) file.writeBoolField(value);
  }
  void text(uint32_t bit, const aString& value) {
    if (has(bit)) file.writeStringField(value);
  }

  aTTSTreeFile& file;
  aTTSTree& tree;
  const uint32_t fieldSet;
};

// Calls visit(node) for the first `count` nodes of a level in list order.
template <class T, class aVisitor>
void VisitLevelNodes(aTTSTreeLevel& level, uint32_t count, aVisitor visit) {
  aTreeNode* node = level.first();
  for (uint32_t i = 0; i < count && node != nullptr; ++i, node = node->nextNodeField)
    visit(*static_cast<T*>(node));
}
