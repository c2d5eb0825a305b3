/*
 * Holds every set-up option as a typed member and exposes them to a parser through one keyword
 * table whose entries point back at those members. Parsing by way of descriptor() therefore writes
 * straight into this object and has to come before anything is read from it. After that, echo()
 * reports the raw values, resolve() turns the file names into paths, and settings() and the small
 * accessors hand the remaining values to the set-up code.
 */
#pragma once
// The set-up options of the module "fslmlfrend": one object per option, the
// sorted keyword table over them, and their "-verbose" echo.

#include <cstdint>

#include "common/frontend/language.h"
#include "common/tree/tree_node.h"
#include "cppbase/arguments_processor.h"
#include "cppbase/program_option.h"
#include "fslmlfe/fsl_front_end.h"

class aMessageList;

class anFSLMLFrontEndOptions {
 public:
  anFSLMLFrontEndOptions();
  // The table holds addresses of this object's own members, so a copied table would still point
  // into the source object and parsing through it would fill the wrong options.
  anFSLMLFrontEndOptions(const anFSLMLFrontEndOptions&) = delete;
  anFSLMLFrontEndOptions& operator=(const anFSLMLFrontEndOptions&) = delete;

  // The sorted keyword table, ended by an empty keyword.
  const aProgramArgumentsDescriptor* descriptor() const { return descriptorField; }

  // One Information message per option, for "-verbose".
  void echo(aMessageList& Messages, const aProgramOption* PathList) const;
  // The names given, resolved in the data directory; with "-verbose" each
  // resolved name is echoed.
  void resolve(anFSLMLFEFiles& Files, aMessageList& Messages) const;
  anFSLMLFESettings settings(aMessageList* Messages) const;

  // These accessors serve values that settings() leaves out; verbose is the exception and is
  // available both ways.
  bool verbose() const { return verboseOption.value(); }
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
  using aFlagOption = aProgramOptionWithValue<bool>;

  aProgramOptionWithPathArgument abbreviationsFileOption;
  aProgramOptionWithOneUnsignedArgument<uint32_t> breakMinOption;
  aProgramOptionWithPathArgument dataDirectoryOption;
  aProgramOptionWithOneUnsignedArgument<uint32_t> debugFlagsOption;
  aFlagOption ignoreSpaceOption;
  aProgramOptionWithPathListArgument inputNormalizersOption;
  aProgramOptionWithPathArgument labelDefinitionFileOption;
  aProgramOptionWithValue<aLanguage> languageOption;
  aProgramOptionWithPathListArgument languageModelsOption;
  aProgramOptionWithPathListArgument lexicalModelsOption;
  aFlagOption lineModeOption;
  aProgramOptionWithPathArgument partsDefinitionFileOption;
  aFlagOption pdfLexerDebugOption;
  aFlagOption pdfScannerDebugOption;
  aProgramOptionWithPathArgument phonemeDefinitionFileOption;
  aProgramOptionWithPathListArgument phoneticModelsOption;
  aFlagOption printAddressesOption;
  aFlagOption printTreeOption;
  aFlagOption speechControlsDebugOption;
  aFlagOption suppressPositionResetsOption;
  aFlagOption textLexerDebugOption;
  aFlagOption textScannerDebugOption;
  aFlagOption treeBuildDebugOption;
  aFlagOption treeFileDebugOption;
  // Unlike the other path options this one may stand without an argument, so test isSpecified()
  // and not the path.
  aProgramOptionWithOptionalPathArgument treeFileOutputOption;
  aFlagOption treeNodesDebugOption;
  aFlagOption treePoolsDebugOption;
  aProgramOptionWithOneUnsignedArgument<uint16_t, 1> treeSizeOption;
  aFlagOption verboseOption;
  aProgramOptionWithValue<aVoiceGender> voiceGenderOption;

  // Holds 70 keywords and the empty one that ends the table. The size must match the constructor's
  // list: too small does not compile, and too large leaves zeroed entries behind the end mark.
  aProgramArgumentsDescriptor descriptorField[71];
};
