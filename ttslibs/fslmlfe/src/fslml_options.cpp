// The options of the module "fslmlfrend", their echo and the files they name.

#include "fslml_options.h"

#include "cppbase/images.h"
#include "cppbase/message_list.h"
#include "fslmlfe/fslml_module.h"

namespace {

constexpr const char* setupTag = "[FS%(a)LMLFrontEndSetup] ";

// Posts at information severity whatever the text; the callers add the tag themselves, which lets
// one message of the echo go out with a different opening.
void Inform(aMessageList& messages, uint16_t number, const std::string& text, std::string insert = std::string()) {
  messages.addMessage(aMessage(number, informationSeverity, text, TTS_HERE, std::move(insert)));
}

// The cast gives null for a null option as well as for one of another type, so both print as a
// new, unfilled list and the caller need not supply a path list at all.
std::string ListImage(const aProgramOption* option) {
  const auto* list = dynamic_cast<const aProgramOptionWithPathListArgument*>(option);
  return list != nullptr ? list->paths().image() : aPathList(1).image();
}

}  // namespace

// Sets the values that hold when a keyword is absent, then builds the keyword table. Each entry
// gives a keyword, a value and the option it belongs to: flags carry 1, language and voice
// keywords carry their enumerator, and keywords that take an argument carry 0. Several keywords
// may share one option, as "-dd" and "-datadirectory" do. Unqualified names pick one variant:
// "-spanish" is MexicanSpanish, "-french" is ContinentalFrench. A new keyword must go in at its
// sorted place, before the empty one, and the array size in the header must grow with it.
anFSLMLFrontEndOptions::anFSLMLFrontEndOptions()
    : breakMinOption(0),
      debugFlagsOption(0),
      ignoreSpaceOption(false),
      inputNormalizersOption(6),
      languageOption(UnspecifiedLanguage),
      languageModelsOption(15),
      lexicalModelsOption(4),
      lineModeOption(false),
      pdfLexerDebugOption(false),
      pdfScannerDebugOption(false),
      phoneticModelsOption(60),
      printAddressesOption(false),
      printTreeOption(false),
      speechControlsDebugOption(false),
      suppressPositionResetsOption(false),
      textLexerDebugOption(false),
      textScannerDebugOption(false),
      treeBuildDebugOption(false),
      treeFileDebugOption(false),
      treeNodesDebugOption(false),
      treePoolsDebugOption(false),
      treeSizeOption(100),
      verboseOption(false),
      voiceGenderOption(maleVoice),
      descriptorField{
          {"-abbreviationsfile", 0, &abbreviationsFileOption},
          {"-breakmin", 0, &breakMinOption},
          {"-canadianfrench", CanadianFrench, &languageOption},
          {"-castilianspanish", CastilianSpanish, &languageOption},
          {"-chinese", Mandarin, &languageOption},
          {"-continentalfrench", ContinentalFrench, &languageOption},
          {"-datadirectory", 0, &dataDirectoryOption},
          {"-dd", 0, &dataDirectoryOption},
          {"-debugflags", 0, &debugFlagsOption},
          {"-debugpdflexer", 1, &pdfLexerDebugOption},
          {"-debugpdfscanner", 1, &pdfScannerDebugOption},
          {"-debugspeechcontrols", 1, &speechControlsDebugOption},
          {"-debugtextlexer", 1, &textLexerDebugOption},
          {"-debugtextscanner", 1, &textScannerDebugOption},
          {"-debugtreebuild", 1, &treeBuildDebugOption},
          {"-debugtreefiles", 1, &treeFileDebugOption},
          {"-debugtreenodes", 1, &treeNodesDebugOption},
          {"-debugtreepools", 1, &treePoolsDebugOption},
          {"-dfl", 0, &debugFlagsOption},
          {"-dpl", 1, &pdfLexerDebugOption},
          {"-dps", 1, &pdfScannerDebugOption},
          {"-dsc", 1, &speechControlsDebugOption},
          {"-dtb", 1, &treeBuildDebugOption},
          {"-dtf", 1, &treeFileDebugOption},
          {"-dtl", 1, &textLexerDebugOption},
          {"-dtn", 1, &treeNodesDebugOption},
          {"-dtp", 1, &treePoolsDebugOption},
          {"-dts", 1, &textScannerDebugOption},
          {"-femalevoice", femaleVoice, &voiceGenderOption},
          {"-french", ContinentalFrench, &languageOption},
          {"-german", German, &languageOption},
          {"-ignorespace", 1, &ignoreSpaceOption},
          {"-inputnormalizationfiles", 0, &inputNormalizersOption},
          {"-italian", Italian, &languageOption},
          {"-labeldefinitionfile", 0, &labelDefinitionFileOption},
          {"-labelfile", 0, &labelDefinitionFileOption},
          {"-lang", 0, &languageModelsOption},
          {"-langmods", 0, &languageModelsOption},
          {"-languagemodels", 0, &languageModelsOption},
          {"-lex", 0, &lexicalModelsOption},
          {"-lexicalmodels", 0, &lexicalModelsOption},
          {"-lexmods", 0, &lexicalModelsOption},
          {"-lf", 0, &labelDefinitionFileOption},
          {"-linemode", 1, &lineModeOption},
          {"-malevoice", maleVoice, &voiceGenderOption},
          {"-mandarinchinese", Mandarin, &languageOption},
          {"-mexicanspanish", MexicanSpanish, &languageOption},
          {"-n", 0, &inputNormalizersOption},
          {"-normalizationfiles", 0, &inputNormalizersOption},
          {"-o", 0, &treeFileOutputOption},
          {"-output", 0, &treeFileOutputOption},
          {"-p", 0, &phonemeDefinitionFileOption},
          {"-pa", 1, &printAddressesOption},
          {"-partsdefinitionfile", 0, &partsDefinitionFileOption},
          {"-partsfile", 0, &partsDefinitionFileOption},
          {"-pdf", 0, &phonemeDefinitionFileOption},
          {"-pf", 0, &partsDefinitionFileOption},
          {"-phondeffile", 0, &phonemeDefinitionFileOption},
          {"-phonemedefinitionfile", 0, &phonemeDefinitionFileOption},
          {"-phoneticmodels", 0, &phoneticModelsOption},
          {"-phonmods", 0, &phoneticModelsOption},
          {"-printaddresses", 1, &printAddressesOption},
          {"-printtree", 1, &printTreeOption},
          {"-pt", 1, &printTreeOption},
          {"-spanish", MexicanSpanish, &languageOption},
          {"-spr", 1, &suppressPositionResetsOption},
          {"-suppresspositionresets", 1, &suppressPositionResetsOption},
          {"-treesize", 0, &treeSizeOption},
          {"-ts", 0, &treeSizeOption},
          {"-verbose", 1, &verboseOption},
          {"", 0, nullptr},
      } {}

// Shows the options as they were given, before any resolving, and reads them without changing
// them. PathList is not one of this object's options, so the caller passes it in. The numbers run
// from 49517 to 49546, one per row, and then either 49547 or 49548 follows for the tree file.
void anFSLMLFrontEndOptions::echo(aMessageList& Messages, const aProgramOption* PathList) const {
  // Makes a std::string copy of the path; the quotation marks themselves stand in the message
  // texts.
  const auto quoted = [](const aString& path) { return std::string(path.text()); };
  // Each row owns its insert as a std::string, because most values are images made on the spot
  // that would be gone by the time the loop below posts them. The whole table is therefore built
  // before the first message goes out.
  const struct {
    uint16_t number;
    const char* text;
    std::string insert;
  } values[] = {
      {49517, "abbreviationsFile is \"%(1)\".", quoted(abbreviationsFileOption.value())},
      {49518, "breakMin is %(1).", UnsignedImage(breakMinOption.value())},
      {49519, "dataDirectory is \"%(1)\".", quoted(dataDirectoryOption.value())},
      {49520, "debugFlags is %(1).", HexadecimalImage(debugFlagsOption.value(), 8, true)},
      {49521, "ignoreSpace is %(1).", BoolImage(ignoreSpaceOption.value())},
      {49522, "inputNormalizers is %(1).", inputNormalizersOption.paths().image()},
      {49523, "labelDefinitionFile is \"%(1)\".", quoted(labelDefinitionFileOption.value())},
      {49524, "language is %(1).", LanguageName(languageOption.value())},
      {49525, "languageModels is %(1).", languageModelsOption.paths().image()},
      {49526, "lexicalModels is %(1).", lexicalModelsOption.paths().image()},
      {49527, "lineMode is %(1).", BoolImage(lineModeOption.value())},
      {49528, "partsDefinitionFile is \"%(1)\".", quoted(partsDefinitionFileOption.value())},
      {49529, "PathList is %(1).", ListImage(PathList)},
      {49530, nullptr, BoolImage(pdfLexerDebugOption.value())},
      {49531, "PDFScannerDebug is %(1).", BoolImage(pdfScannerDebugOption.value())},
      {49532, "phonemeDefinitionFile is \"%(1)\".", quoted(phonemeDefinitionFileOption.value())},
      {49533, "phoneticModels is %(1).", phoneticModelsOption.paths().image()},
      {49534, "printAddresses is %(1).", BoolImage(printAddressesOption.value())},
      {49535, "printTree is %(1).", BoolImage(printTreeOption.value())},
      {49536, "speechControlsDebug is %(1).", BoolImage(speechControlsDebugOption.value())},
      {49537, "suppressPositionResets is %(1).", BoolImage(suppressPositionResetsOption.value())},
      {49538, "textLexerDebug is %(1).", BoolImage(textLexerDebugOption.value())},
      {49539, "textScannerDebug is %(1).", BoolImage(textScannerDebugOption.value())},
      {49540, "treeBuildDebug is %(1).", BoolImage(treeBuildDebugOption.value())},
      {49541, "treeFileDebug is %(1).", BoolImage(treeFileDebugOption.value())},
      {49542, "treeNodesDebug is %(1).", BoolImage(treeNodesDebugOption.value())},
      {49543, "treePoolsDebug is %(1).", BoolImage(treePoolsDebugOption.value())},
      {49544, "treeSize is %(1).", UnsignedImage(treeSizeOption.value())},
      {49545, "verbose is %(1).", BoolImage(verboseOption.value())},
      {49546, "voiceGender is %(1).", VoiceGenderImage(voiceGenderOption.value())},
  };
  // A null text marks the one row, 49530, whose full wording is given here instead of being joined
  // to the tag. Giving that row a text of its own would change the message it has been sending.
  for (const auto& value : values)
    Inform(Messages, value.number,
           // This one has always lacked its opening bracket.
           value.text != nullptr ? setupTag + std::string(value.text)
                                 : std::string("FS%(a)LMLFrontEndSetup] PDFLexerDebug is %(1)."),
           value.insert);
  // Asks whether the option was given and not whether its path is empty, since "-o" takes an
  // optional path. settings() derives writeTreeFile from the same test, so the echo and the
  // behaviour agree.
  if (treeFileOutputOption.isSpecified())
    Inform(Messages, 49547, setupTag + std::string("writeTreeFile is true; treeFileOutput is \"%(1)\"."),
           quoted(treeFileOutputOption.value()));
  else
    Inform(Messages, 49548, setupTag + std::string("writeTreeFile is false."));
}

// Copies the names into Files first and has them resolved there, so the options keep what the user
// typed and echo() gives the same output before and after. Single names are assigned, while the
// four lists go through AppendPaths.
void anFSLMLFrontEndOptions::resolve(anFSLMLFEFiles& Files, aMessageList& Messages) const {
  Files.abbreviationsFile = abbreviationsFileOption.value();
  AppendPaths(Files.inputNormalizers, inputNormalizersOption.paths());
  Files.labelDefinitionFile = labelDefinitionFileOption.value();
  AppendPaths(Files.languageModels, languageModelsOption.paths());
  AppendPaths(Files.lexicalModels, lexicalModelsOption.paths());
  Files.partsDefinitionFile = partsDefinitionFileOption.value();
  Files.phonemeDefinitionFile = phonemeDefinitionFileOption.value();
  AppendPaths(Files.phoneticModels, phoneticModelsOption.paths());
  // Gets the language and the data directory along with all eight names. Without a language
  // keyword the language is still UnspecifiedLanguage here, and without "-dd" the directory is the
  // option's initial value. It must follow the copying above, as it works on Files and not on the
  // options.
  ResolvePaths(languageOption.value(), dataDirectoryOption.value(), Files.abbreviationsFile,
               Files.inputNormalizers, Files.labelDefinitionFile, Files.languageModels, Files.lexicalModels,
               Files.partsDefinitionFile, Files.phonemeDefinitionFile, Files.phoneticModels);
  // Resolving is complete at this point; what follows just reports it, so leaving early changes
  // nothing in Files.
  if (!verboseOption.value()) return;
  // The values are read back from Files and not from the options, so comparing 49549 to 49556 with
  // the earlier echo shows what resolving did to each name.
  const struct {
    uint16_t number;
    const char* text;
    std::string insert;
  } resolved[] = {
      {49549, "The resolved abbreviations files path name is \"%(1)\".", Files.abbreviationsFile.text()},
      {49550, "The resolved input normalization files path name list is %(1).", Files.inputNormalizers.image()},
      {49551, "The resolved label definition file path name is \"%(1)\".", Files.labelDefinitionFile.text()},
      {49552, "The resolved language models path name list is %(1).", Files.languageModels.image()},
      {49553, "The resolved lexical models path name list is %(1).", Files.lexicalModels.image()},
      {49554, "The resolved parts definition file path name is \"%(1)\".", Files.partsDefinitionFile.text()},
      {49555, "The resolved phoneme definition file path name is \"%(1)\".", Files.phonemeDefinitionFile.text()},
      {49556, "The resolved phonetic models path name list is %(1).", Files.phoneticModels.image()},
  };
  // These texts all carry the tag, so unlike echo() this loop needs no special row.
  for (const auto& name : resolved) Inform(Messages, name.number, setupTag + std::string(name.text), name.insert);
}

// Gathers the values that the front end takes as one structure. The rest, such as the tree size,
// the voice gender and the tree, pool and PDF debug flags, is read through the accessors in the
// header instead. A new option has to be added here or given an accessor before it can have an
// effect.
anFSLMLFESettings anFSLMLFrontEndOptions::settings(aMessageList* Messages) const {
  anFSLMLFESettings settings;
  settings.breakMin = breakMinOption.value();
  settings.debugFlags = debugFlagsOption.value();
  settings.ignoreSpace = ignoreSpaceOption.value();
  // Passed on as chosen, so it can still be UnspecifiedLanguage when no language keyword was
  // given.
  settings.language = languageOption.value();
  settings.lineMode = lineModeOption.value();
  // Stores the bare pointer without looking at it, so the list stays the caller's and has to
  // outlive its use through these settings.
  settings.messageList = Messages;
  settings.printTree = printTreeOption.value();
  settings.suppressPositionResets = suppressPositionResetsOption.value();
  settings.textLexerDebug = textLexerDebugOption.value();
  settings.textScannerDebug = textScannerDebugOption.value();
  settings.treeFileDebug = treeFileDebugOption.value();
  // Copied whether or not the option was given, so the path alone does not tell if a file is
  // wanted; writeTreeFile below decides that.
  settings.treeFileOutput = treeFileOutputOption.value();
  settings.verbose = verboseOption.value();
  // True also for "-o" without a path, which an emptiness test on treeFileOutput could not tell
  // from an absent option.
  settings.writeTreeFile = treeFileOutputOption.isSpecified();
  return settings;
}
