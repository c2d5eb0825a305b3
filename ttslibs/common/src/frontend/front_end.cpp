// The front-end base: the input buffer and the text positions.

#include "common/frontend/front_end.h"

#include <cstring>

#include "common/tree/tts_tree.h"
#include "cppbase/images.h"
#include "tree/tts_tree_raise.h"

namespace {

// Keeps a front end's input text in one owned block and hands it out in pieces. acceptText settles
// the text positions, puts new text behind whatever getBuffer has not yet given out, and runs
// execute, whose result tells whether text is still unprocessed. bufferStartField owns the block,
// bufferNextField points at the first unread byte and bufferRemainingField counts the unread
// bytes, so the three must change together.
const char* const sourceFile = "ttslibs/common/frontend";

// Runs while the members are initialised, so a bad tree raises its failure before treeField is
// set.
aTTSTree* CheckedTree(aTTSTree* tree) {
  if (tree == nullptr) RaiseTreeFailure(25001, NULLError, "Tree is NULL.", sourceFile, __LINE__);
  if (!tree->isValid())
    RaiseTreeFailure(25002, valueError, "Tree is not marked as a valid TTS tree object.",
                     sourceFile, __LINE__);
  return tree;
}

}  // namespace

aFrontEnd::aFrontEnd(uint32_t breakMin, aMessageList* messageList, bool printStructures,
                     bool printTree, bool suppressPositionResets, bool debugTextLexer,
                     bool debugTextScanner, aTTSTree* tree, bool debugTreeFiles,
                     const aString& outputFileName, bool verbose, bool writeTreeFile)
    : suppressPositionResetsField(suppressPositionResets),
      breakMinField(breakMin),
      outputFileNameField(outputFileName),
      writeTreeFileField(writeTreeFile),
      messageListField(messageList),
      printStructuresField(printStructures),
      printTreeField(printTree),
      debugTextLexerField(debugTextLexer),
      debugTextScannerField(debugTextScanner),
      treeField(CheckedTree(tree)),
      debugTreeFilesField(debugTreeFiles),
      verboseField(verbose) {}

// The front end owns the tree it was constructed with, so the caller must not delete it as well.
aFrontEnd::~aFrontEnd() { delete treeField; }

// With 10 bytes unread and a size of 4, successive calls return 4, 4, 2 and then 0.
uint32_t aFrontEnd::getBuffer(char* buffer, int32_t size) {
  if (buffer == nullptr)
    RaiseTreeFailure(25003, NULLError, "Buffer is NULL in getBuffer.", sourceFile, __LINE__);
  if (size <= 0)
    RaiseTreeFailure(25004, valueError, "Size is %(1) in getBuffer.", sourceFile, __LINE__,
                     UnsignedImage(static_cast<uint32_t>(size)));
  if (!bufferStartField)
    RaiseTreeFailure(25005, NULLError, "The buffer start field is NULL in getBuffer.",
                     sourceFile, __LINE__);
  // The end is flagged by the call that finds nothing left, not by the one that hands out the last
  // bytes.
  if (bufferRemainingField == 0) {
    bufferNextField = nullptr;
    endOfInputField = true;
    return 0;
  }
  const uint32_t wanted = static_cast<uint32_t>(size);
  if (wanted >= bufferRemainingField) {
    const uint32_t count = bufferRemainingField;
    std::memcpy(buffer, bufferNextField, count);
    bufferNextField = nullptr;
    bufferRemainingField = 0;
    return count;
  }
  std::memcpy(buffer, bufferNextField, wanted);
  bufferNextField += wanted;
  bufferRemainingField -= wanted;
  return wanted;
}

void aFrontEnd::acceptText(aMessageList* messageList, uint32_t position, const char* text,
                           uint32_t length) {
  messageListField = messageList;
  treeField->setMessageHandler(messageList);

  if (position == noTextPosition) {
    // Without a given position, counting restarts at 0 only when the earlier text was read to its
    // end and fully processed; otherwise it continues.
    if (!suppressPositionResetsField && endOfInputField && !unprocessedTextField) {
      textPositionField = 0;
      bufferPositionField = 0;
    }
  } else {
    textPositionField = position;
    bufferPositionField = position;
  }
  executionStartPositionField = bufferPositionField;

  if (text != nullptr && length > 0) {
    // The unread rest of the old block goes in front of the new text.
    const uint32_t kept = bufferRemainingField;
    auto block = std::make_unique<char[]>(static_cast<std::size_t>(kept) + length);
    if (kept > 0) std::memcpy(block.get(), bufferNextField, kept);
    std::memcpy(block.get() + kept, text, length);
    // This frees the old block, so its unread bytes must have been copied by now.
    bufferStartField = std::move(block);
    bufferNextField = bufferStartField.get();
    bufferRemainingField = kept + length;
    endOfInputField = false;
    unprocessedTextField = true;
  }

  // Text left over from an earlier call is executed even when this call brings none.
  if (unprocessedTextField) unprocessedTextField = execute();
}
