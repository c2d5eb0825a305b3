// The rules of the eleven node sections, opening a section on either side,
// node references, enumeration values and the record-space check.
#include <istream>

#include "common/tree/tree_level.h"
#include "cppbase/images.h"
#include "tree/tts_tree_raise.h"
#include "treefile/tree_file_sections.h"

// Applies the per-kind rules of the node sections when a section is opened, and converts links and
// enumeration values between their stored and in-memory forms. The table is indexed by `kind -
// paragraphNode`, so its rows must stay in enumeration order. Opening a section settles one field
// set, and that set then decides which fields its records carry. Node counts come from
// `headerField`, so the header has to be handled before any section. On reading, the record-space
// check belongs between the header and the sizing of the levels, because it turns the counts into
// a least byte total and compares that with what the stream still holds.
const aTreeFileSection treeFileSections[11] = {
    {paragraphNode, 5, TreeFileFieldBits(2, 5), TreeFileFieldBits(2, 5), TreeFileFieldBits(1, 1),
     8, 27039,
     "[treefile.readParagraphNodes] The header read from the binary input stream has a count of "
     "zero paragraph nodes.",
     27040,
     "[treefile.readParagraphNodes] The paragraph field set read from the binary input stream is "
     "%(1); it must include all of the members of the set %(2).",
     27080,
     "[treefile.writeParagraphNodes] The header written to the binary output stream has a count of "
     "zero paragraph nodes."},
    {majorPhraseNode, 9, TreeFileFieldBits(1, 6), TreeFileFieldBits(1, 6), 0, 12, 27028,
     "[treefile.readMajorPhraseNodes] The header read from the binary input stream has a count of "
     "zero major phrase nodes.",
     27029,
     "[treefile.readMajorPhraseNodes] The major phrase field set read from the binary input stream "
     "is %(1); it must include all of the members of the set %(2).",
     27072,
     "[treefile.writeMajorPhraseNodes] The header written to the binary output stream has a count "
     "of zero major phrase nodes."},
    {minorPhraseNode, 19, TreeFileFieldBits(1, 7), TreeFileFieldBits(1, 7), 0, 14, 27032,
     "[treefile.readMinorPhraseNodes] The header read from the binary input stream has a count of "
     "zero minor phrase nodes.",
     27033,
     "[treefile.readMinorPhraseNodes] The minor phrase field set read from the binary input stream "
     "is %(1); it must include all of the members of the set %(2).",
     27074,
     "[treefile.writeMinorPhraseNodes] The header written to the binary output stream has a count "
     "of zero minor phrase nodes."},
    {intermediatePhraseNode, 8, TreeFileFieldBits(1, 5), TreeFileFieldBits(1, 5), 0, 10, 27026,
     "[treefile.readIntermediatePhraseNodes] The header read from the binary input stream has a "
     "count of zero intermediate phrase nodes.",
     27027,
     "[treefile.readIntermediatePhraseNodes] The intermediate phrase field set read from the binary "
     "input stream is %(1); it must include all of the members of the set %(2).",
     27071,
     "[treefile.writeIntermediatePhraseNodes] The header written to the binary output stream has a "
     "count of zero intermediate phrase nodes."},
    {accentualPhraseNode, 11, TreeFileFieldBits(1, 6), TreeFileFieldBits(1, 6), 0, 12, 27005,
     "[treefile.readAccentualPhraseNodes] The header read from the binary input stream has a count "
     "of zero accentual phrase nodes.",
     27006,
     "[treefile.readAccentualPhraseNodes] The accentual phrase field set read from the binary input "
     "stream is %(1); it must include all of the members of the set %(2).",
     27065,
     "[treefile.writeAccentualPhraseNodes] The header written to the binary output stream has a "
     "count of zero accentual phrase nodes."},
    {wordNode, 25, TreeFileFieldBits(1, 11), TreeFileFieldBits(1, 11), 0, 21, 27062,
     "[treefile.readWordNodes] The header read from the binary input stream has a count of zero "
     "word nodes.",
     27063,
     "[treefile.readWordNodes] The word field set read from the binary input stream is %(1); it "
     "must include all of the members of the set %(2).",
     27098,
     "[treefile.writeWordNodes] The header written to the binary output stream has a count of zero "
     "word nodes."},
    {syllableNode, 15, TreeFileFieldBits(2, 4), TreeFileFieldBits(2, 4), 0, 6, 27054,
     "[treefile.readSyllableNodes] The header read from the binary input stream has a count of "
     "zero syllable nodes.",
     27055,
     "[treefile.readSyllableNodes] The syllable field set read from the binary input stream is "
     "%(1); it must include all of the members of the set %(2).",
     27091,
     "[treefile.writeSyllableNodes] The header written to the binary output stream has a count of "
     "zero syllable nodes."},
    {phonemeNode, 17, TreeFileFieldBits(1, 4) | TreeFileFieldBits(9, 11),
     TreeFileFieldBits(1, 4) | TreeFileFieldBits(9, 11), 0, 13, 27046,
     "[treefile.readPhonemeNodes] The header read from the binary input stream has acount of zero "
     "phoneme nodes.",
     27047,
     "[treefile.readPhonemeNodes] The phoneme field set read from the binary input stream is %(1); "
     "it must include all of the members of the set %(2).",
     27082,
     "[treefile.writePhonemeNodes] The header written to the binary output stream has a count of "
     "zero phoneme nodes."},
    {AIESelectionItemNode, 6, TreeFileFieldBits(3, 3), TreeFileFieldBits(3, 3), 0, 2, 27007,
     "[treefile.readAIESelectionItemNodes] The header read from the binary input stream has a count "
     "of zero acoustic inventory element selection item nodes.",
     27008,
     "[treefile.readAIESelectionItemNodes] The acoustic inventory element selection item node field "
     "set read from the binary input stream is %(1); it must include all of the members of the set "
     "%(2).",
     27066,
     "[treefile.writeAIESelectionItemNodes] The header written to the binary output stream has a "
     "count of zero acoustic inventory element selection item nodes."},
    {accentNode, 6, TreeFileFieldBits(1, 1), TreeFileFieldBits(1, 1), 0, 4, 27003,
     "[treefile.readAccentNodes] The header read from the binary input stream has a count of zero "
     "accent nodes.",
     27004,
     "[treefile.readAccentNodes] The accent field set read from the binary input stream is %(1); "
     "it must include all of the members of the set %(2).",
     27064,
     "[treefile.writeAccentNodes] The header written to the binary output stream has a count of "
     "zero accent nodes."},
    {speechRenderingNode, 16, 0, 0, 0, 0, 27052,
     "[treefile.readSpeechRenderingNodes] The header read from the binary input stream has a count "
     "of zero speech rendering nodes.",
     0, nullptr, 27087,
     "[treefile.writeSpeechRenderingNodes] The header written to the binary output stream has a "
     "count of zero speech rendering nodes."},
};

namespace {

// Field sets print as an empty set whatever they hold.
const char* const fieldSetImage = "{ }";

// The fixed least sizes of the records outside the node sections.
constexpr uint64_t internalFieldsBytes = 5 + 3 + 32 + 9 * 2 + 6 * 2;
// Eleven bytes, charged once per file; the phoneme definitions are added on top of them by count.
constexpr uint64_t inventoryBytes = 5 + 1 + 5;
// Twenty-one bytes per definition. The 64-bit type keeps the product with the header's count from
// wrapping at 32 bits.
constexpr uint64_t definitionBytes = 2 + 4 + 4 + 8 + 1 + 1 + 1;
// Charged just for kinds with a nonzero count, because a kind without nodes has no section in the
// file.
constexpr uint64_t miniHeaderBytes = 5;
constexpr uint64_t endMarkerBytes = 4;

}  // namespace

// Reads the mini header and returns its field set after testing it against the section's row.
// Records must be read with the returned set, since it tells which fields are present in the bytes
// that follow.
uint32_t aTTSTreeFile::openSection(const aTreeFileSection& section) {
  // `readTree` skips kinds with a zero count, so this stops a section opened by another route,
  // before any byte of a mini header is consumed.
  if (headerField.count(section.kind) == 0)
    RaiseTreeFailure(section.readZeroNumber, zeroError, section.readZeroText, TTS_HERE);
  // Unknown bits are refused first. With a largest member of 5, a set holding bit 6 (0x40) raises
  // here, because a record with a field of unknown size could not be read past.
  const uint32_t fieldSet =
      ImportedSetValue(readMiniHeader(section.kind), section.largestMember);
  // Comparing with the whole mask requires all demanded bits, not just one. Paragraphs demand bits
  // 2 to 5 (0x3C), so 0x1C fails for want of bit 5. Speech rendering demands nothing, so its null
  // message text is not reached.
  if ((fieldSet & section.demanded) != section.demanded)
    RaiseTreeFailure(section.fieldSetNumber, dataError, section.fieldSetText, TTS_HERE,
                     fieldSetImage, fieldSetImage);
  // The paragraph row is the one row with a refused bit, which is why the number and text are
  // fixed here. Giving another kind a refused bit would need a message of its own.
  if ((fieldSet & section.refused) != 0)
    RaiseTreeFailure(27041, dataError,
                     "[treefile.readParagraphNodes] The paragraph field set read from the binary "
                     "input stream is %(1); it must not include the treeFieldInParagraphNode member.",
                     TTS_HERE, fieldSetImage);
  return fieldSet;
}

// Adjusts the caller's set to the section's rules instead of raising over it. The caller must
// write its records with the returned set, not the one it passed in, or the records would disagree
// with the mini header.
uint32_t aTTSTreeFile::openSection(const aTreeFileSection& section, uint32_t fieldSet) {
  if (headerField.count(section.kind) == 0)
    RaiseTreeFailure(section.writeZeroNumber, zeroError, section.writeZeroText, TTS_HERE);
  // Bits that name no field of the kind would make the file unreadable.
  const uint32_t widened =
      ((fieldSet | section.forced) & FlagSetMask(section.largestMember) & ~section.refused) & ~1u;
  // For paragraphs, a caller's 0x43 becomes 0x7F with the forced bits, loses bit 6 to the mask and
  // bit 1 to the refused set, and then bit 0, leaving 0x3C.
  writeMiniHeader(section.kind, widened);
  return widened;
}

// The identifier is consumed from the stream even when it stands for no node, so the next field is
// read from the right place.
aTreeNode* aTTSTreeFile::readReference(aTTSTree& tree, aTreeNodeKind kind) {
  const uint16_t identifier = readNodeIdentifierField(kind);
  if (identifier == 0) return nullptr;
  // `readTree` prepares all levels with their header counts before the first section, so the level
  // asked here is already sized even if its own section comes later in the file.
  return TreeLevelOf(tree, kind).resolve(identifier);
}

void aTTSTreeFile::writeReference(aTTSTree& tree, aTreeNodeKind kind, const aTreeNode* node) {
  // The level of `kind` supplies the number, so `node` must belong to that level. `writeTree`
  // renumbers the levels before the first record, and the numbers must not change until the last
  // one is written.
  writeNodeIdentifierField(kind, TreeLevelOf(tree, kind).nodeIdentifier(node));
}

// Returns the raw number after the range test. The record reader casts it straight to the
// enumeration type, so this is where a value outside the enumeration's range is stopped.
uint32_t aTTSTreeFile::readEnumerationField(const char* typeName, uint32_t first, uint32_t last) {
  const uint32_t value = readUnsigned32Field();
  // Both ends are allowed: with a range of 1 .. 3, the values 1 and 3 pass while 0 and 4 raise.
  if (value < first || value > last)
    RaiseTreeFailure(27100, dataError,
                     "[treefile.readEnumerationField] The value %(1) was read from the binary input "
                     "stream where a value of %(2) in the range %(3) .. %(4) was expected.",
                     TTS_HERE, UnsignedImage(value), typeName, UnsignedImage(first),
                     UnsignedImage(last));
  return value;
}

// Adds up the least size of everything that must follow the header and raises if the stream is
// shorter. The stream position is put back, so reading continues just after the header.
void aTTSTreeFile::checkRecordSpace() {
  // Has to come before `inputField` is dereferenced below.
  requireInput(27020, "readHeader");
  // The part that does not depend on nodes: with 2 phoneme definitions it is 70 + 11 + 42 + 4 =
  // 127 bytes.
  uint64_t needed = internalFieldsBytes + inventoryBytes +
                    definitionBytes * headerField.phonemeDefinitions + endMarkerBytes;
  for (const aTreeFileSection& section : treeFileSections) {
    const uint64_t count = headerField.count(section.kind);
    // Ten word nodes add 5 + 10 * 21 = 215 bytes. `count` is 64 bits wide so that a large count
    // cannot wrap the product to a small figure.
    if (count != 0) needed += miniHeaderBytes + count * section.minimumRecordBytes;
  }
  std::istream& stream = *inputField;
  const std::streampos here = stream.tellg();
  // A stream that cannot tell its position, such as one fed by a pipe, is read without this check
  // instead of being refused.
  if (here == std::streampos(-1)) return;
  stream.seekg(0, std::ios::end);
  const std::streampos end = stream.tellg();
  // Goes back before `end` is tested, so the normal path needs no further repositioning.
  stream.seekg(here);
  if (end == std::streampos(-1) || !stream) {
    // The error state must be cleared first, because `seekg` does not move a stream that has
    // failed. The size stays unknown, so the check is given up.
    stream.clear();
    stream.seekg(here);
    return;
  }
  const uint64_t remaining = static_cast<uint64_t>(end - here);
  // Equality passes, and so do extra bytes, since optional fields make records longer than their
  // minimum. With 342 bytes needed, 342 remaining is accepted and 341 raises.
  if (remaining < needed)
    RaiseTreeFailure(27099, dataError,
                     "[treefile.checkRecordSpace] The header read from the binary input stream "
                     "counts records of at least %(1) byte(s), but only %(2) byte(s) follow it.",
                     TTS_HERE, std::to_string(needed), std::to_string(remaining));
}
