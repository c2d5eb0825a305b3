#pragma once
// The base of the front ends: the buffer of input text their lexers read,
// the positions that tie tree words back to the client's text, the options
// every front end's set-up fills, the message list, and the owned tree.

#include <cstdint>
#include <memory>

#include "common/module_parameter_block.h"
#include "cppbase/astring.h"
#include "cppbase/module_output_file.h"

class aMessageList;
class aTTSTree;

// A text packet without a position carries this value.
constexpr uint32_t noTextPosition = 0xFFFFFFFFu;

class aFrontEnd : public aModuleParameterBlock {
 public:
  // Takes the tree over; throws 25001 (no tree) or 25002 (tree not valid),
  // in which case the tree stays the caller's.
  aFrontEnd(uint32_t breakMin, aMessageList* messageList, bool printStructures, bool printTree,
            bool suppressPositionResets, bool debugTextLexer, bool debugTextScanner,
            aTTSTree* tree, bool debugTreeFiles, const aString& outputFileName, bool verbose,
            bool writeTreeFile);
  aFrontEnd(const aFrontEnd&) = delete;
  aFrontEnd& operator=(const aFrontEnd&) = delete;
  // Frees the buffer and destroys the tree.
  ~aFrontEnd() override;

  // Processes the buffered text into the tree; true when text is left over.
  virtual bool execute() = 0;
  // Loads the front end's data, then marks it valid.
  virtual void setUp() = 0;

  // The lexers' input routine: copies up to `size` characters into `buffer`
  // and returns their number, 0 at the end of the input (25003 to 25005).
  uint32_t getBuffer(char* buffer, int32_t size);

  // Takes a text packet's message list, position and text into the buffer,
  // then runs execute when there is text to process.
  void acceptText(aMessageList* messageList, uint32_t position, const char* text,
                  uint32_t length);

  // With "-wtf", at set-up: the first tree file (the name and 1) judged and
  // opened the one way output files are; false when it is no file of the
  // front end's own (15111 into Messages says why).
  bool openTreeFile(aMessageList& Messages);
  // With "-wtf": the tree into the next numbered file, the first through
  // the file the set-up kept, each later one opened the one way.
  void writeTreeFile();

  bool isValid() const { return isValidField; }
  aTTSTree* tree() const { return treeField; }

  char* bufferNextField = nullptr;
  std::unique_ptr<char[]> bufferStartField;
  uint32_t bufferRemainingField = 0;
  bool endOfInputField = true;
  bool unprocessedTextField = false;
  uint32_t textPositionField = 0;
  uint32_t bufferPositionField = 0;
  uint32_t executionStartPositionField = 0;
  bool suppressPositionResetsField;
  uint32_t breakMinField;
  uint32_t treeFileCountField = 0;
  aString outputFileNameField;
  bool writeTreeFileField;
  aModuleOutputFile firstTreeFileField;
  aMessageList* messageListField;
  bool printStructuresField;
  bool printTreeField;
  bool debugTextLexerField;
  bool debugTextScannerField;
  aTTSTree* treeField;
  bool debugTreeFilesField;
  bool verboseField;
  bool isValidField = false;
};
