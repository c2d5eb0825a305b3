#pragma once
// The set-up options of the older multilingual front end: the option objects,
// their sorted keyword table and the "-verbose" echo.

#include <cstdint>

#include "common/frontend/language.h"
#include "common/tree/tree_node.h"
#include "cppbase/arguments_processor.h"
#include "cppbase/program_option.h"

class aMessageList;

class aMultiLingualFrontEndOptions {
 public:
  aMultiLingualFrontEndOptions();
  aMultiLingualFrontEndOptions(const aMultiLingualFrontEndOptions&) = delete;
  aMultiLingualFrontEndOptions& operator=(const aMultiLingualFrontEndOptions&) = delete;

  static constexpr uint32_t keywordCount = 82;
  // The sorted keyword table, ended by an empty keyword.
  const aProgramArgumentsDescriptor* descriptor() const { return descriptorField; }

  // One Information message per option value (43419 to 43453, 43469).
  void echo(aMessageList& messages, const void* alternateDescriptor, const void* pathList) const;
  // How many of the six data-file options a set-up without language gave.
  uint32_t givenDataFileOptions() const;

  using aFlagOption = aProgramOptionWithValue<bool>;
  using aPathOption = aProgramOptionWithPathArgument;
  using aListOption = aProgramOptionWithPathListArgument;
  using aNumberOption = aProgramOptionWithOneUnsignedArgument<uint32_t>;

  aPathOption abbreviationsFile;
  aNumberOption breakMin;
  aPathOption dataDirectory;
  aNumberOption debugFlags;
  aFlagOption enableRIFSICaching;
  aFlagOption ignoreSpace;
  aListOption inputNormalizationFiles;
  aPathOption labelFile;
  aProgramOptionWithValue<aLanguage> language;
  aListOption languageModels;
  aListOption lexicalModels;
  aFlagOption lineMode;
  aPathOption partsFile;
  aFlagOption PDFLexerDebug;
  aFlagOption PDFScannerDebug;
  aPathOption phonemeDefinitionFile;
  aListOption phoneticModels;
  aFlagOption printAddresses;
  aFlagOption printStructures;
  aFlagOption printTree;
  aPathOption punctuationFile;
  aFlagOption speechControlsDebug;
  aFlagOption suppressPositionResets;
  aFlagOption syllabify;
  aFlagOption textLexerDebug;
  aFlagOption textScannerDebug;
  aFlagOption treeBuildDebug;
  aFlagOption treeFileDebug;
  aPathOption treeFileOutput;
  aFlagOption treeNodesDebug;
  aFlagOption treePoolsDebug;
  aProgramOptionWithOneUnsignedArgument<uint16_t, 1> treeSize;
  aFlagOption twoByteCharacters;
  aFlagOption verbose;
  aProgramOptionWithValue<aVoiceGender> voiceGender;
  aFlagOption writeTreeFile;

 private:
  aProgramArgumentsDescriptor descriptorField[keywordCount + 1];
};

// Paths joined by ", ".
std::string PathListImage(const aPathList& list);
