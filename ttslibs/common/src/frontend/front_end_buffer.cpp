// The text buffer operations and the per-call outputs of the front ends.

#include "common/frontend/front_end_buffer.h"

#include <cstring>
#include <iostream>
#include <memory>

#include "common/tree/tts_tree.h"
#include "cppbase/images.h"

// Changes a front end's text buffer from outside the class and writes out its tree. New text goes
// behind the unread rest, consuming moves the read point and the buffer position forward, and
// clearing drops the text and returns the positions to 0. These steps share the block, the read
// pointer, the unread count and the two end flags, which must stay in agreement. For the tree
// files, the first is opened under the number that the first write will reach.
void TakeFrontEndText(aFrontEnd& FrontEnd, uint32_t Position, const char* Text, uint32_t Length) {
  if (Position != noTextPosition) {
    FrontEnd.textPositionField = Position;
    FrontEnd.bufferPositionField = Position;
  } else if (!FrontEnd.suppressPositionResetsField && FrontEnd.endOfInputField && !FrontEnd.unprocessedTextField) {
    FrontEnd.textPositionField = 0;
    FrontEnd.bufferPositionField = 0;
  }
  FrontEnd.executionStartPositionField = FrontEnd.bufferPositionField;
  if (Text == nullptr || Length == 0) return;

  const uint32_t kept = FrontEnd.bufferRemainingField;
  auto block = std::make_unique<char[]>(static_cast<std::size_t>(kept) + Length + 1);
  if (kept > 0) std::memcpy(block.get(), FrontEnd.bufferNextField, kept);
  std::memcpy(block.get() + kept, Text, Length);
  // The closing zero is not part of bufferRemainingField, so it is never counted as text.
  block[static_cast<std::size_t>(kept) + Length] = '\0';
  FrontEnd.bufferStartField = std::move(block);
  FrontEnd.bufferNextField = FrontEnd.bufferStartField.get();
  FrontEnd.bufferRemainingField = kept + Length;
  FrontEnd.endOfInputField = false;
  FrontEnd.unprocessedTextField = true;
}

// A count beyond the unread text is cut to it: with 5 bytes left and a count of 8, the position
// moves by 5 and the input is marked as ended and processed.
void ConsumeFrontEndText(aFrontEnd& FrontEnd, uint32_t Count) {
  if (Count > FrontEnd.bufferRemainingField) Count = FrontEnd.bufferRemainingField;
  FrontEnd.bufferNextField += Count;
  FrontEnd.bufferPositionField += Count;
  FrontEnd.bufferRemainingField -= Count;
  if (FrontEnd.bufferRemainingField == 0) {
    FrontEnd.bufferNextField = nullptr;
    FrontEnd.endOfInputField = true;
    FrontEnd.unprocessedTextField = false;
  }
}

void ClearFrontEndText(aFrontEnd& FrontEnd) {
  FrontEnd.bufferStartField.reset();
  FrontEnd.bufferNextField = nullptr;
  FrontEnd.bufferRemainingField = 0;
  FrontEnd.endOfInputField = true;
  FrontEnd.unprocessedTextField = false;
  FrontEnd.textPositionField = 0;
  FrontEnd.bufferPositionField = 0;
  FrontEnd.executionStartPositionField = 0;
}

bool aFrontEnd::openTreeFile(aMessageList& Messages) {
  if (!writeTreeFileField) return true;
  // The count is not raised here. writeTreeFile raises it before forming its name, so with a count
  // of 0 both arrive at suffix 1 and the first write finds this open stream.
  return firstTreeFileField.open(outputFileNameField + aString(UnsignedImage(treeFileCountField + 1)),
                                 aDataOutputStream::append, &Messages);
}

void aFrontEnd::writeTreeFile() {
  if (!writeTreeFileField) return;
  ++treeFileCountField;
  const aString name = outputFileNameField + aString(UnsignedImage(treeFileCountField));
  // A later file by its name: the path's writer opens it the one way,
  // judged as the set-up judged the first.
  if (firstTreeFileField.name() == name)
    treeField->write(firstTreeFileField, debugTreeFilesField);
  else
    treeField->write(name, debugTreeFilesField);
}

void WriteFrontEndOutputs(aFrontEnd& FrontEnd) {
  aTTSTree& tree = *FrontEnd.tree();
  FrontEnd.writeTreeFile();
  if (FrontEnd.printTreeField)
    tree.print(std::cerr, aFlagSet<aTreeNodeKind, phonemeInventoryNode>(textNode, phonemeInventoryNode), "");
}
