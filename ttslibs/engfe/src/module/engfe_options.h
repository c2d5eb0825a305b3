/*
 * Collects the choices made at set-up and turns them into what the front end needs. The keyword
 * table ties each keyword to one of the option objects held here, and the values in those objects
 * are then read in three ways: echoed as messages, resolved to file paths, or copied into a
 * settings structure. Choices outside the settings and the paths are read through the small
 * accessors. The options must have their final values before any of these reads, since each works
 * from the values at the time of the call.
 */
#pragma once
// The set-up options of the English front end: the option objects, their
// keyword table, the "-verbose" echo and the data-file names they resolve to.

#include <cstdint>

#include "common/frontend/language.h"
#include "common/tree/tree_node.h"
#include "cppbase/arguments_processor.h"
#include "cppbase/program_option.h"
#include "engfe/module/engfe_modes.h"
#include "engfe/module/english_front_end.h"

// A forward declaration is enough, as the list appears here only by reference or pointer.
class aMessageList;

class anEnglishFrontEndOptions {
 public:
  anEnglishFrontEndOptions();
  // A copied table would still point at the option objects of the original, so keywords read
  // through the copy would change the wrong object.
  anEnglishFrontEndOptions(const anEnglishFrontEndOptions&) = delete;
  anEnglishFrontEndOptions& operator=(const anEnglishFrontEndOptions&) = delete;

  // The sorted keyword table, ended by an empty keyword.
  const aProgramArgumentsDescriptor* descriptor() const;

  // One Information message per setting, for "-verbose".
  void echo(aMessageList& messages, const void* alternateDescriptor, const void* pathList) const;
  // The data-file paths in the data directory, each echoed with "-verbose".
  anEnglishFrontEndFiles resolveFiles(aMessageList& messages) const;
  // The rest of the front end's settings (the input mode built from the
  // mode options).
  anEnglishFrontEndSettings settings(aMessageList* messages) const;

  bool verbose() const { return verboseOption.value(); }
  // Refers to the string inside the option, so it is valid only as long as this object.
  const aString& dataDirectory() const { return dataDirectoryOption.value(); }
  aLanguage language() const { return languageOption.value(); }
  aVoiceGender voiceGender() const { return voiceGenderOption.value(); }
  uint16_t treeSize() const { return treeSizeOption.value(); }
  bool pdfLexerDebug() const { return pdfLexerDebugOption.value(); }
  bool pdfScannerDebug() const { return pdfScannerDebugOption.value(); }
  bool speechControlsDebug() const { return speechControlsDebugOption.value(); }
  bool treeBuildDebug() const { return treeBuildDebugOption.value(); }
  bool treeNodesDebug() const { return treeNodesDebugOption.value(); }
  bool treePoolsDebug() const { return treePoolsDebugOption.value(); }
  bool printAddresses() const { return printAddressesOption.value(); }

 private:
  using aModeOption = aProgramOptionWithValueArgument<anInputModeValue>;
  using aFlagOption = aProgramOptionWithValue<bool>;

  aModeOption expandAbbreviationsOption;
  aModeOption alphabeticHyphensOption;
  // One object serves all the language keywords: "-britishenglish" and "-americanenglish" differ
  // only in the value in their table rows. The voice keywords share voiceGenderOption in the same
  // way.
  aProgramOptionWithValue<aLanguage> languageOption;
  aProgramOptionWithOneUnsignedArgument<uint32_t> breakMinOption;
  aProgramOptionWithPathArgument supplementalSystemDictionaryOption;
  aModeOption caseSignificanceOption;
  aProgramOptionWithPathArgument customUserDictionaryOption;
  aProgramOptionWithPathArgument dataDirectoryOption;
  aProgramOptionWithOneUnsignedArgument<uint32_t> debugFlagsOption;
  aFlagOption pdfLexerDebugOption;
  aFlagOption pdfScannerDebugOption;
  aFlagOption speechControlsDebugOption;
  aFlagOption textLexerDebugOption;
  aFlagOption textScannerDebugOption;
  aFlagOption treeBuildDebugOption;
  aFlagOption treeFileDebugOption;
  aFlagOption treeNodesDebugOption;
  aFlagOption treePoolsDebugOption;
  aProgramOptionWithValue<aVoiceGender> voiceGenderOption;
  // Kept so that the keyword is accepted and resolveFiles can warn that its value is not used;
  // trieFileOption is the same.
  aProgramOptionWithPathArgument ftspecBFileOption;
  aFlagOption interactiveModeOption;
  aModeOption numericHyphensOption;
  aProgramOptionWithPathArgument treeFileOutputOption;
  aProgramOptionWithPathArgument phonemeDefinitionFileOption;
  aFlagOption printAddressesOption;
  aFlagOption printStructuresOption;
  aFlagOption printTreeOption;
  aModeOption spellAcronymsOption;
  aFlagOption suppressPositionResetsOption;
  aProgramOptionWithPathArgument trieFileOption;
  aProgramOptionWithOneUnsignedArgument<uint16_t, 1> treeSizeOption;
  aFlagOption verboseOption;
  aFlagOption writeTreeFileOption;

  // Holds 68 keywords and the empty closing row. The size must change with the list in the
  // constructor: too small does not compile, and too large leaves extra rows after the closing
  // one.
  aProgramArgumentsDescriptor descriptorField[69];
};
