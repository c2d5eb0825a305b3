// A whole tree file: the order of its records, what reading and writing do
// to the tree around them, and the path forms that open the file.
#include <fstream>
#include <istream>
#include <ostream>

#include "common/phonemes/phoneme_inventory.h"
#include "cppbase/data_file_stream.h"
#include "cppbase/module_output_file.h"
#include "cppbase/exception.h"
#include "cppbase/message_list.h"
#include "cppbase/images.h"
#include "tree/tts_tree_raise.h"
#include "treefile/tree_file_sections.h"

namespace {

// Where the accent-reference bits lie in the field sets, by level position.
struct anAccentBits {
  // Zero-based position from `paragraphNode`, which is also the index into the field sets; words,
  // for example, are at 5.
  int level;
  uint32_t bits;
};
// None of these bits is among the forced bits of its section, so `openSection` does not put back
// what `writeTree` clears. A new field that refers to an accent must be added here, or records
// could point to accents in a file that has no accent section.
constexpr anAccentBits accentReferenceBits[] = {
    {minorPhraseNode - paragraphNode, TreeFileFieldBits(9, 11)},
    {accentualPhraseNode - paragraphNode, TreeFileFieldBits(9, 11)},
    {wordNode - paragraphNode, TreeFileFieldBits(21, 21)},
    {syllableNode - paragraphNode, TreeFileFieldBits(15, 15)},
    {phonemeNode - paragraphNode, TreeFileFieldBits(17, 17)}};

// The inverse of `kind - paragraphNode`, valid for positions 0 to 10.
aTreeNodeKind LevelKind(int position) { return aTreeNodeKind(paragraphNode + position); }

}  // namespace

// `readTree` calls this in file order for kinds with a nonzero count. A new kind needs a case here
// and in `writeSection`, since the default passes over it without an error.
void aTTSTreeFile::readSection(aTTSTree& tree, aTreeNodeKind kind) {
  switch (kind) {
    case paragraphNode: return readParagraphNodes(tree);
    case majorPhraseNode: return readMajorPhraseNodes(tree);
    case minorPhraseNode: return readMinorPhraseNodes(tree);
    case intermediatePhraseNode: return readIntermediatePhraseNodes(tree);
    case accentualPhraseNode: return readAccentualPhraseNodes(tree);
    case wordNode: return readWordNodes(tree);
    case syllableNode: return readSyllableNodes(tree);
    case phonemeNode: return readPhonemeNodes(tree);
    case AIESelectionItemNode: return readAIESelectionItemNodes(tree);
    case accentNode: return readAccentNodes(tree);
    case speechRenderingNode: return readSpeechRenderingNodes(tree);
    default: return;
  }
}

// The field set is the caller's choice for this level, whereas a section being read gets its set
// from its own mini header.
void aTTSTreeFile::writeSection(aTTSTree& tree, aTreeNodeKind kind, uint32_t fieldSet) {
  switch (kind) {
    case paragraphNode: return writeParagraphNodes(tree, fieldSet);
    case majorPhraseNode: return writeMajorPhraseNodes(tree, fieldSet);
    case minorPhraseNode: return writeMinorPhraseNodes(tree, fieldSet);
    case intermediatePhraseNode: return writeIntermediatePhraseNodes(tree, fieldSet);
    case accentualPhraseNode: return writeAccentualPhraseNodes(tree, fieldSet);
    case wordNode: return writeWordNodes(tree, fieldSet);
    case syllableNode: return writeSyllableNodes(tree, fieldSet);
    case phonemeNode: return writePhonemeNodes(tree, fieldSet);
    case AIESelectionItemNode: return writeAIESelectionItemNodes(tree, fieldSet);
    case accentNode: return writeAccentNodes(tree, fieldSet);
    case speechRenderingNode: return writeSpeechRenderingNodes(tree, fieldSet);
    default: return;
  }
}

// Clears the levels, drops the inventory and leaves the tree not valid.
void aTTSTreeFile::dropTree(aTTSTree& tree) {
  tree.clear(false, false);
  // The pointer may be null here, as when a read fails before the inventory is reached; deleting
  // null does nothing. Setting it to null afterwards lets this method run twice in one read
  // without a double delete.
  delete tree.inventoryField;
  tree.inventoryField = nullptr;
  // `writeTree` refuses a tree in this state, so a tree whose read failed cannot be written out.
  tree.isValidTreeField = false;
}

// Replaces the tree's content with the file's. If any step fails, the tree is left cleared,
// without an inventory and not valid, and the exception goes on to the caller.
void aTTSTreeFile::readTree(aTTSTree& tree) {
  // A valid tree that still has nodes is refused before anything is touched. An empty tree, or one
  // left not valid by an earlier failure, may be read into.
  if (tree.isValid() && tree.nodeCount() != 0)
    RaiseTreeFailure(27172, operationError,
                     "[tts_tree.read] A read has been attempted into a TTS tree object with %(1) "
                     "active node(s).",
                     TTS_HERE, UnsignedImage(tree.nodeCount()));
  tree.clear(true, false);
  // Done ahead of the header, so the earlier inventory is gone even if the very first read fails.
  dropTree(tree);
  try {
    // Comes first because its counts drive the space check, the level sizes and the choice of
    // sections.
    readHeader();
    // Before a pool is sized from the header, its records must fit the file.
    checkRecordSpace();
    // All levels are prepared before any section is read, because records link to nodes of other
    // levels by identifier.
    for (int position = 0; position < 11; ++position)
      TreeLevelOf(tree, LevelKind(position)).prepareForRead(headerField.nodeCounts[position], true);
    readInternalFields(tree);
    // The tree owns the inventory from here on, and `dropTree` deletes it.
    tree.inventoryField = readPhonemeInventory();
    // Sections lie in level order. An empty kind must be skipped, as it has no mini header and
    // opening its section would raise.
    for (int position = 0; position < 11; ++position)
      if (headerField.nodeCounts[position] != 0) readSection(tree, LevelKind(position));
    readEndMarker();
  } catch (...) {
    // Never a half-linked tree: whatever was built goes.
    dropTree(tree);
    // Rethrows the same exception, so the number and text of the original failure reach the
    // caller.
    throw;
  }
  // Covers positions 0 to 4, paragraph to accentual phrase; words and the levels after them are
  // left out. It runs once the whole file has been read.
  for (int position = 0; position <= int(accentualPhraseNode - paragraphNode); ++position)
    TreeLevelOf(tree, LevelKind(position)).setEndMarker(true);
  // Set last, so the tree does not count as valid while it is still being built.
  tree.isValidTreeField = true;
}

// Writes the records in the order `readTree` expects them: header, internal fields, inventory,
// sections by level, end marker. A change of order here must be matched there.
void aTTSTreeFile::writeTree(aTTSTree& tree, const aTreeFileFieldSets& fieldSets) {
  if (!tree.isValid())
    RaiseTreeFailure(27190, operationError,
                     "[tts_tree.write] A write has been attempted on a TTS tree object that is still "
                     "being constructed or read.",
                     TTS_HERE);
  // Ends the tree before the accent count, the numbering and the header are taken from it.
  tree.endTree();

  // A copy, because accent bits may have to be cleared and the caller's sets are const.
  aTreeFileFieldSets sets = fieldSets;
  bool writeAccents = false;
  if (tree.accentLevel().activeElements() == 0) {
    // Without accent nodes there is no accent section to refer to, so the reference fields are
    // left out of the records altogether.
    for (const anAccentBits& accent : accentReferenceBits) sets[accent.level] &= ~accent.bits;
  } else {
    // One requested reference is enough: bit 21 in the word set alone turns `writeAccents` on. If
    // no level asks for one, it stays false although the tree has accents.
    for (const anAccentBits& accent : accentReferenceBits)
      if ((sets[accent.level] & accent.bits) != 0) writeAccents = true;
  }
  // Must come before the header and the sections, since the links in the records are written as
  // these numbers.
  for (int position = 0; position < 11; ++position)
    TreeLevelOf(tree, LevelKind(position)).renumber();

  writeHeader(tree, writeAccents);
  writeInternalFields(tree);
  writePhonemeInventory(tree);
  // Uses the header's counts and not the tree's, so the sections written agree with what a reader
  // will look for.
  for (int position = 0; position < 11; ++position)
    if (headerField.nodeCounts[position] != 0)
      writeSection(tree, LevelKind(position), sets[position]);
  writeEndMarker();
  // Buffered bytes may reach the device just now, so the test has to follow the flush. Stream
  // errors are sticky, so it also catches a failed write from earlier on.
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
  // A pipe, a folder or a device is refused (15106) without waiting on it.
  aDataFileStream stream(path);
  // Raised with the path in the message, before the tree has been changed.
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

// Opened as every output file of a module is: never a pipe, a device or a
// file the engine reads (15111 says which).
static void WriteOpenedTree(aTTSTree& tree, aDataOutputStream& stream, const aMessageList& refusals,
                            const aString& path, bool trace) {
  // A recorded refusal gives the exact reason, so it takes precedence over the general open
  // failure below.
  if (!stream.is_open() && refusals.firstMessage() != nullptr)
    anException(pathOpenError, *refusals.firstMessage()).raise();
  if (!stream.is_open())
    RaiseTreeFailure(27187, pathOpenError,
                     "[tts_tree.write] The open of \"%(1)\" for binary output failed.", TTS_HERE,
                     path.text());
  // The path and module-file forms write all fields; choosing fields per level is left to the
  // stream forms.
  WriteTTSTree(tree, stream, trace, AllTreeFileFields());
  // Closed explicitly because a failure while the destructor closes the file would go unnoticed.
  stream.close();
  if (stream.fail())
    RaiseTreeFailure(27189, IOError, "[tts_tree.write] The close of \"%(1)\" failed.", TTS_HERE,
                     path.text());
}

void WriteTTSTree(aTTSTree& tree, const aString& path, bool trace) {
  if (path.isEmpty())
    RaiseTreeFailure(27186, emptyStringError, "[tts_tree.write] Path is the empty string.",
                     TTS_HERE);
  // Declared before the stream, which is given its address, so that it is destroyed after the
  // stream.
  aMessageList refusals;
  aDataOutputStream stream(path, aDataOutputStream::truncate, &refusals);
  WriteOpenedTree(tree, stream, refusals, path, trace);
}

void WriteTTSTree(aTTSTree& tree, aModuleOutputFile& file, bool trace) {
  // An unnamed module file raises the same number and text as an empty path.
  if (!file.isNamed())
    RaiseTreeFailure(27186, emptyStringError, "[tts_tree.write] Path is the empty string.",
                     TTS_HERE);
  aMessageList refusals;
  aDataOutputStream stream(file, aDataOutputStream::truncate, &refusals);
  WriteOpenedTree(tree, stream, refusals, file.name(), trace);
}

void aTTSTree::read(const aString& path, bool trace) { ReadTTSTree(*this, path, trace); }

void aTTSTree::read(std::istream& stream, bool trace) { ReadTTSTree(*this, stream, trace); }

void aTTSTree::write(const aString& path, bool trace) { WriteTTSTree(*this, path, trace); }

void aTTSTree::write(aModuleOutputFile& file, bool trace) { WriteTTSTree(*this, file, trace); }

void aTTSTree::write(std::ostream& stream, bool trace, uint32_t paragraphFields,
                     uint32_t majorPhraseFields, uint32_t minorPhraseFields,
                     uint32_t intermediatePhraseFields, uint32_t accentualPhraseFields,
                     uint32_t wordFields, uint32_t syllableFields, uint32_t phonemeFields,
                     uint32_t selectionItemFields, uint32_t accentFields,
                     uint32_t speechRenderingFields) {
  // The order here must be the level order, because `writeTree` picks each set by level position;
  // swapping two arguments would apply one level's bits to another.
  WriteTTSTree(*this, stream, trace,
               {paragraphFields, majorPhraseFields, minorPhraseFields, intermediatePhraseFields,
                accentualPhraseFields, wordFields, syllableFields, phonemeFields,
                selectionItemFields, accentFields, speechRenderingFields});
}
