// A whole tree file: the order of its records, what reading and writing do
// to the tree around them, and the path forms that open the file.
#include <fstream>
#include <istream>
#include <ostream>

#include "common/phoneme_inventory.h"
#include "cppbase/images.h"
#include "tree_file_sections.h"
#include "tts_tree_raise.h"

namespace {

// Where the accent-reference bits lie in the field sets, by level position.
struct anAccentBits {
  // Counted from paragraphNode as 0, the same index that the field sets and header counts use.
  int level;
  uint32_t bits;
};
// Only the levels listed here refer to accents. A new accent reference in a record needs its bits
// here, or it would still be written when the accent section is left out.
constexpr anAccentBits accentReferenceBits[] = {
    {minorPhraseNode - paragraphNode, TreeFileFieldBits(9, 11)},
    {accentualPhraseNode - paragraphNode, TreeFileFieldBits(9, 11)},
    {wordNode - paragraphNode, TreeFileFieldBits(21, 21)},
    {syllableNode - paragraphNode, TreeFileFieldBits(15, 15)},
    {phonemeNode - paragraphNode, TreeFileFieldBits(17, 17)}};

using aSectionReader = void (aTTSTreeFile::*)(aTTSTree&);
using aSectionWriter = void (aTTSTreeFile::*)(aTTSTree&, uint32_t);

// The index is both the level position and the order of the sections in the file. It must agree
// with sectionWriters, nodeCounts and the field sets.
constexpr aSectionReader sectionReaders[11] = {
    &aTTSTreeFile::readParagraphNodes,       &aTTSTreeFile::readMajorPhraseNodes,
    &aTTSTreeFile::readMinorPhraseNodes,     &aTTSTreeFile::readIntermediatePhraseNodes,
    &aTTSTreeFile::readAccentualPhraseNodes, &aTTSTreeFile::readWordNodes,
    &aTTSTreeFile::readSyllableNodes,        &aTTSTreeFile::readPhonemeNodes,
    &aTTSTreeFile::readAIESelectionItemNodes, &aTTSTreeFile::readAccentNodes,
    &aTTSTreeFile::readSpeechRenderingNodes};
constexpr aSectionWriter sectionWriters[11] = {
    &aTTSTreeFile::writeParagraphNodes,       &aTTSTreeFile::writeMajorPhraseNodes,
    &aTTSTreeFile::writeMinorPhraseNodes,     &aTTSTreeFile::writeIntermediatePhraseNodes,
    &aTTSTreeFile::writeAccentualPhraseNodes, &aTTSTreeFile::writeWordNodes,
    &aTTSTreeFile::writeSyllableNodes,        &aTTSTreeFile::writePhonemeNodes,
    &aTTSTreeFile::writeAIESelectionItemNodes, &aTTSTreeFile::writeAccentNodes,
    &aTTSTreeFile::writeSpeechRenderingNodes};

// Relies on the eleven level kinds having consecutive values from paragraphNode on.
aTreeNodeKind LevelKind(int position) { return aTreeNodeKind(paragraphNode + position); }

}  // namespace

// Clears the levels, drops the inventory and leaves the tree not valid.
void aTTSTreeFile::dropTree(aTTSTree& tree) {
  tree.clear(false, false);
#ifdef TTS_TREE_FILE_FRIEND
  // The pointer is set to null after the delete, so dropping twice is harmless: readTree drops
  // once before reading and again if the read fails.
  delete tree.inventoryField;
  tree.inventoryField = nullptr;
  tree.isValidTreeField = false;
#endif
}

// Replaces the contents of an empty or not valid tree by those of the file: header, internal
// fields, inventory, one section for each level in use, end marker. The caller gets a complete
// tree or an exception with the tree dropped.
void aTTSTreeFile::readTree(aTTSTree& tree) {
  // Tested before anything is cleared and outside the try block, so a refused tree keeps its
  // nodes.
  if (tree.isValid() && tree.nodeCount() != 0)
    RaiseTreeFailure(27172, operationError,
                     "[tts_tree.read] A read has been attempted into a TTS tree object with %(1) "
                     "active node(s).",
                     TTS_HERE, UnsignedImage(tree.nodeCount()));
  tree.clear(true, false);
  dropTree(tree);
  try {
    readHeader();
    // Before a pool is sized from the header, its records must fit the file.
    checkRecordSpace();
    // All levels receive their counts before the first record is read, not just ahead of their own
    // section, so the pools exist when identifiers are resolved across levels.
    for (int position = 0; position < 11; ++position)
      TreeLevelOf(tree, LevelKind(position)).prepareForRead(headerField.nodeCounts[position], true);
    readInternalFields(tree);
#ifdef TTS_TREE_FILE_FRIEND
    tree.inventoryField = readPhonemeInventory();
#else
    // The inventory must be read even when it can't be kept, or the stream would not stand at the
    // first section.
    delete readPhonemeInventory();
#endif
    // A level with count 0 has no section at all, not even a mini-header; writeTree skips it by
    // the same test.
    for (int position = 0; position < 11; ++position)
      if (headerField.nodeCounts[position] != 0) (this->*sectionReaders[position])(tree);
    readEndMarker();
  } catch (...) {
    // Never a half-linked tree: whatever was built goes.
    dropTree(tree);
    throw;
  }
  // Covers positions 0 to 4, paragraph to accentual phrase. Words and the levels below them are
  // not marked.
  for (int position = 0; position <= int(accentualPhraseNode - paragraphNode); ++position)
    TreeLevelOf(tree, LevelKind(position)).setEndMarker(true);
#ifdef TTS_TREE_FILE_FRIEND
  // Set last, so that the tree counts as valid only after the end marker has been accepted.
  tree.isValidTreeField = true;
#endif
}

// Writes the parts in the order in which readTree expects them. The tree is not left untouched: it
// is ended and its levels are renumbered.
void aTTSTreeFile::writeTree(aTTSTree& tree, const aTreeFileFieldSets& fieldSets) {
  if (!tree.isValid())
    RaiseTreeFailure(27190, operationError,
                     "[tts_tree.write] A write has been attempted on a TTS tree object that is still "
                     "being constructed or read.",
                     TTS_HERE);
  tree.endTree();

  // A copy, because accent bits may be cleared while the caller's sets are const.
  aTreeFileFieldSets sets = fieldSets;
  bool writeAccents = false;
  // Without accents the reference fields are dropped from the records. With accents, their section
  // is written only if some level still refers to them; otherwise the header announces 0 accents.
  if (tree.accentLevel().activeElements() == 0) {
    for (const anAccentBits& accent : accentReferenceBits) sets[accent.level] &= ~accent.bits;
  } else {
    for (const anAccentBits& accent : accentReferenceBits)
      if ((sets[accent.level] & accent.bits) != 0) writeAccents = true;
  }
  // Must precede the records, since they name nodes by number and an identifier above the level's
  // count is refused.
  for (int position = 0; position < 11; ++position)
    TreeLevelOf(tree, LevelKind(position)).renumber();

  // Comes first for a second reason: it fills headerField, which the section loop and
  // writeNodeIdentifierField consult.
  writeHeader(tree, writeAccents);
  writeInternalFields(tree);
  writePhonemeInventory(tree);
  for (int position = 0; position < 11; ++position)
    if (headerField.nodeCounts[position] != 0) (this->*sectionWriters[position])(tree, sets[position]);
  writeEndMarker();
  // Brings out errors of bytes still in the stream's buffer while they can be reported.
  outputField->flush();
  if (outputField->fail())
    RaiseTreeFailure(27188, IOError,
                     "[tts_tree.write] An I/O error occurred when flushing the binary output "
                     "stream.",
                     TTS_HERE);
}

// ------------------------------------------------------- the tree's forms

void ReadTTSTree(aTTSTree& tree, std::istream& stream, bool trace) {
  aTTSTreeFile file(stream, trace);
  file.readTree(tree);
}

void ReadTTSTree(aTTSTree& tree, const aString& path, bool trace) {
  if (path.isEmpty())
    RaiseTreeFailure(27170, emptyStringError, "[tts_tree.read] Path is the empty string.",
                     TTS_HERE);
  // Binary mode prevents newline translation, which would alter bytes of the records on some
  // platforms.
  std::ifstream stream(path.text(), std::ios::in | std::ios::binary);
  if (!stream.is_open())
    RaiseTreeFailure(27171, pathOpenError,
                     "[tts_tree.read] The open of \"%(1)\" for binary input failed.", TTS_HERE,
                     path.text());
  ReadTTSTree(tree, stream, trace);
}

void WriteTTSTree(aTTSTree& tree, std::ostream& stream, bool trace,
                  const aTreeFileFieldSets& fieldSets) {
  aTTSTreeFile file(stream, trace);
  file.writeTree(tree, fieldSets);
}

void WriteTTSTree(aTTSTree& tree, const aString& path, bool trace) {
  if (path.isEmpty())
    RaiseTreeFailure(27186, emptyStringError, "[tts_tree.write] Path is the empty string.",
                     TTS_HERE);
  std::ofstream stream(path.text(), std::ios::out | std::ios::binary | std::ios::trunc);
  if (!stream.is_open())
    RaiseTreeFailure(27187, pathOpenError,
                     "[tts_tree.write] The open of \"%(1)\" for binary output failed.", TTS_HERE,
                     path.text());
  WriteTTSTree(tree, stream, trace, AllTreeFileFields());
  // Closed explicitly because the stream's destructor would close it without reporting a failure.
  stream.close();
  if (stream.fail())
    RaiseTreeFailure(27189, IOError, "[tts_tree.write] The close of \"%(1)\" failed.", TTS_HERE,
                     path.text());
}
