// The set-up options of the English front end and the names they give.

#include "module/engfe_options.h"

#include "chanpack/language_codes.h"
#include "cppbase/images.h"
#include "cppbase/message_list.h"
#include "cppbase/paths.h"

namespace {

// The closing blank parts the prefix from the text that follows, so message texts appended to it
// start without one.
constexpr const char* setupPrefix = "[En%(a)glishFrontEndSetup] ";

// The insert becomes %(1) of the text; messages posted through here have just that one.
void PostInformation(aMessageList& messages, uint16_t number, const std::string& text,
                     std::string insert) {
  messages.addMessage(aMessage(number, informationSeverity, text, TTS_HERE, std::move(insert)));
}

// The default name of a data file: prefix letter, language code, extension.
aString DefaultName(aLanguage language, const std::string& prefix, const char* extension) {
  // Only the language code varies between languages, so one prefix and extension serve every
  // variant.
  return aString(prefix + languageCodeText(language) + extension);
}

// Turns ConstructPathName's output argument into a return value, so a path can be built inside an
// expression.
aString InDirectory(const aString& directory, const aString& name) {
  aString path;
  ConstructPathName(directory, name, path);
  return path;
}

// A keyword may name the file: empty takes the default, "." and ".." stay,
// a bare name lies in the data directory, anything else is a path.
aString ResolveNamedFile(const aString& directory, const aString& value, const aString& defaultName) {
  // With neither a value nor a default the result is an empty path, not the bare directory. The
  // custom user dictionary relies on this, as it has no default name.
  if (value.isEmpty()) return defaultName.isEmpty() ? aString() : InDirectory(directory, defaultName);
  if (IsSimpleFileName(value)) return InDirectory(directory, value);
  return value;
}

}  // namespace

// Gives the options their starting values, then builds the keyword table over them. A row holds a
// keyword, a value and the option it belongs to: flags carry 1, language and voice keywords carry
// the enumerator they select, and options that take an argument carry 0. Several keywords may
// share one option, as "-ud", "-cud" and "-userdictionary" do. Keep the rows in alphabetical
// order, with "-spr" before "-ssd", and the empty keyword last. A new row also needs a larger
// descriptorField in the class.
anEnglishFrontEndOptions::anEnglishFrontEndOptions()
    : expandAbbreviationsOption(theSwitchModeValueTable),
      alphabeticHyphensOption(theHyphenModeValueTable),
      languageOption(AmericanEnglish),
      breakMinOption(0),
      caseSignificanceOption(theSwitchModeValueTable),
      debugFlagsOption(0),
      pdfLexerDebugOption(false),
      pdfScannerDebugOption(false),
      speechControlsDebugOption(false),
      textLexerDebugOption(false),
      textScannerDebugOption(false),
      treeBuildDebugOption(false),
      treeFileDebugOption(false),
      treeNodesDebugOption(false),
      treePoolsDebugOption(false),
      voiceGenderOption(maleVoice),
      interactiveModeOption(false),
      numericHyphensOption(theHyphenModeValueTable),
      treeFileOutputOption(aString("treeFile")),
      printAddressesOption(false),
      printStructuresOption(false),
      printTreeOption(false),
      spellAcronymsOption(theSwitchModeValueTable),
      suppressPositionResetsOption(false),
      treeSizeOption(100),
      verboseOption(false),
      writeTreeFileOption(false),
      descriptorField{
          {"-abbreviations", 0, &expandAbbreviationsOption},
          {"-alphabetichyphens", 0, &alphabeticHyphensOption},
          {"-americanenglish", AmericanEnglish, &languageOption},
          {"-breakmin", 0, &breakMinOption},
          {"-britishenglish", BritishEnglish, &languageOption},
          {"-cachefile", 0, &supplementalSystemDictionaryOption},
          {"-casesignificance", 0, &caseSignificanceOption},
          {"-cud", 0, &customUserDictionaryOption},
          {"-customuserdictionary", 0, &customUserDictionaryOption},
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
          {"-dfe", 0, &debugFlagsOption},
          {"-dfl", 0, &debugFlagsOption},
          {"-dfr", 0, &debugFlagsOption},
          {"-dpl", 1, &pdfLexerDebugOption},
          {"-dps", 1, &pdfScannerDebugOption},
          {"-dsc", 1, &speechControlsDebugOption},
          {"-dtb", 1, &treeBuildDebugOption},
          {"-dtf", 1, &treeFileDebugOption},
          {"-dtl", 1, &textLexerDebugOption},
          {"-dtn", 1, &treeNodesDebugOption},
          {"-dtp", 1, &treePoolsDebugOption},
          {"-dts", 1, &textScannerDebugOption},
          {"-expandabbreviations", 0, &expandAbbreviationsOption},
          {"-femalevoice", femaleVoice, &voiceGenderOption},
          {"-ftspecbfile", 0, &ftspecBFileOption},
          {"-interactivemode", 1, &interactiveModeOption},
          {"-malevoice", maleVoice, &voiceGenderOption},
          {"-neutralvoice", neutralVoice, &voiceGenderOption},
          {"-numerichyphens", 0, &numericHyphensOption},
          {"-o", 0, &treeFileOutputOption},
          {"-output", 0, &treeFileOutputOption},
          {"-p", 0, &phonemeDefinitionFileOption},
          {"-pa", 1, &printAddressesOption},
          {"-pdf", 0, &phonemeDefinitionFileOption},
          {"-phondeffile", 0, &phonemeDefinitionFileOption},
          {"-phonemedefinitionfile", 0, &phonemeDefinitionFileOption},
          {"-printaddresses", 1, &printAddressesOption},
          {"-printstructures", 1, &printStructuresOption},
          {"-printtree", 1, &printTreeOption},
          {"-ps", 1, &printStructuresOption},
          {"-pt", 1, &printTreeOption},
          {"-spellacronyms", 0, &spellAcronymsOption},
          {"-spr", 1, &suppressPositionResetsOption},
          {"-ssd", 0, &supplementalSystemDictionaryOption},
          {"-supplementalsystemdictionary", 0, &supplementalSystemDictionaryOption},
          {"-suppresspositionresets", 1, &suppressPositionResetsOption},
          {"-tf", 0, &trieFileOption},
          {"-treesize", 0, &treeSizeOption},
          {"-triefile", 0, &trieFileOption},
          {"-ts", 0, &treeSizeOption},
          {"-ud", 0, &customUserDictionaryOption},
          {"-ukenglish", BritishEnglish, &languageOption},
          {"-usenglish", AmericanEnglish, &languageOption},
          {"-userdictionary", 0, &customUserDictionaryOption},
          {"-verbose", 1, &verboseOption},
          {"-writetreefile", 1, &writeTreeFileOption},
          {"-wtf", 1, &writeTreeFileOption},
          {"", 0, nullptr},
      } {}

// The table belongs to this object and its rows point at the option members, so the pointer must
// not be used after the object is gone.
const aProgramArgumentsDescriptor* anEnglishFrontEndOptions::descriptor() const {
  return descriptorField;
}

// Posts its messages whether or not "-verbose" was given, so the caller has to test verbose()
// first. The two untyped pointers are only shown as addresses and never followed.
void anEnglishFrontEndOptions::echo(aMessageList& messages, const void* alternateDescriptor,
                                    const void* pathList) const {
  // A std::string copy lets the loop below join prefix and text with +, which two character
  // pointers would not allow.
  const std::string prefix = setupPrefix;
  // The whole table, with the image of each setting, is built before the first message is posted.
  // The rows are in message number order, and that is the order in which they appear.
  const struct {
    uint16_t number;
    // Null marks the numeric hyphens row, whose message has no blank after the closing bracket and
    // so can't be made from the common prefix.
    const char* text;
    // Holds its own copy of the image, since many of the images are temporaries that end with the
    // row's initialiser.
    std::string insert;
  } settings[] = {
      {37515, "AlternateDescriptor is %(1).", AddressImage(alternateDescriptor)},
      {37516, "alphabeticHyphens is %(1).", InputModeValueImage(alphabeticHyphensOption.value())},
      {37517, "breakMin is %(1).", UnsignedImage(breakMinOption.value())},
      {37518, "caseSignificance is %(1).", InputModeValueImage(caseSignificanceOption.value())},
      {37519, "customUserDictionaryFile is \"%(1)\".", customUserDictionaryOption.value().text()},
      {37520, "dataDirectory is %(1).", dataDirectoryOption.value().text()},
      {37521, "debugFlags is %(1).", HexadecimalImage(debugFlagsOption.value(), 8, true)},
      {37522, "expandAbbreviations is %(1).", InputModeValueImage(expandAbbreviationsOption.value())},
      {37523, "ftspecBFile is \"%(1)\".", ftspecBFileOption.value().text()},
      {37524, "interactiveMode is %(1).", BoolImage(interactiveModeOption.value())},
      {37525, "language is %(1).", LanguageName(languageOption.value())},
      {37526, nullptr, InputModeValueImage(numericHyphensOption.value())},
      {37527, "PathList is %(1).", AddressImage(pathList)},
      {37528, "PDFLexerDebug is %(1).", BoolImage(pdfLexerDebugOption.value())},
      {37529, "PDFScannerDebug is %(1).", BoolImage(pdfScannerDebugOption.value())},
      {37530, "phonemeDefinitionFile is \"%(1)\".", phonemeDefinitionFileOption.value().text()},
      {37531, "printStructures is %(1).", BoolImage(printStructuresOption.value())},
      {37532, "printTree is %(1).", BoolImage(printTreeOption.value())},
      {37533, "spellAcronyms is %(1).", InputModeValueImage(spellAcronymsOption.value())},
      {37534, "speechControlsDebug is %(1).", BoolImage(speechControlsDebugOption.value())},
      {37535, "supplementalSystemDictionaryFile is \"%(1)\".",
       supplementalSystemDictionaryOption.value().text()},
      {37536, "textLexerDebug is %(1).", BoolImage(textLexerDebugOption.value())},
      {37537, "textScannerDebug is %(1).", BoolImage(textScannerDebugOption.value())},
      {37538, "treeBuildDebug is %(1).", BoolImage(treeBuildDebugOption.value())},
      {37539, "treeFileDebug is %(1).", BoolImage(treeFileDebugOption.value())},
      {37540, "treeFileOutput is \"%(1)\".", treeFileOutputOption.value().text()},
      {37541, "treeNodesDebug is %(1).", BoolImage(treeNodesDebugOption.value())},
      {37542, "treePoolsDebug is %(1).", BoolImage(treePoolsDebugOption.value())},
      {37543, "treeSize is %(1).", UnsignedImage(treeSizeOption.value())},
      {37545, "verbose is %(1).", BoolImage(verboseOption.value())},
      {37546, "voiceGender is %(1).", VoiceGenderImage(voiceGenderOption.value())},
      {37547, "writeTreeFile is %(1).", BoolImage(writeTreeFileOption.value())},
  };
  // A row with a text gets the prefix in front; the one row without a text takes its complete
  // message from here.
  for (const auto& setting : settings)
    PostInformation(messages, setting.number,
                    setting.text != nullptr
                        ? prefix + setting.text
                        : std::string("[En%(a)glishFrontEndSetup]numericHyphens is %(1)."),
                    setting.insert);
}

// Builds path names only and opens no file, so a missing file is not noticed here. The paths are
// worked out first and then reported from one table, which keeps the messages in number order
// whatever the language.
anEnglishFrontEndFiles anEnglishFrontEndOptions::resolveFiles(aMessageList& messages) const {
  const aLanguage language = languageOption.value();
  // Each language other than AmericanEnglish takes the other branch: it gets a trie file and no
  // dict_ci files.
  const bool american = language == AmericanEnglish;
  const aString& directory = dataDirectoryOption.value();
  // The three prefixes differ only in the flags passed: x sets the first, l the second and y none.
  // Each file below must keep the prefix it has, because the prefix is part of the name looked for
  // on disk.
  const std::string x = initFileNamePrefix(true, false, false);
  const std::string y = initFileNamePrefix(false, false, false);
  const std::string l = initFileNamePrefix(false, true, false);
  // For files whose name no keyword can change; only the data directory and the language affect
  // the result. It captures by reference and is used only inside this method.
  auto fixed = [&](const std::string& prefix, const char* extension) {
    return InDirectory(directory, DefaultName(language, prefix, extension));
  };

  anEnglishFrontEndFiles files;
  files.DataDirectory = directory;
  files.ComNGramFile = fixed(l, ".comngram");
  // The empty default means that without a keyword there is no custom dictionary, and the path
  // stays empty. A bare name is joined to the data directory.
  files.customUserDictionaryFile =
      ResolveNamedFile(directory, customUserDictionaryOption.value(), aString());
  // For other languages these three paths keep their initial value, and the table below does not
  // show them.
  if (american) {
    files.DictCIFile = fixed(y, ".dict_ci");
    files.DictCIRymFile = fixed(l, ".dict_ci.rym");
    files.DictCITabFile = fixed(l, ".dict_ci.tab");
  }
  files.DisambComFile = fixed(l, ".disamb.com");
  files.DisambUncFile = fixed(x, ".disamb.unc");
  files.EndingsFile = fixed(x, ".endings");
  // Always the default name: a value given with "-ftspecbfile" does not reach this path and only
  // causes the warning below.
  files.FtspecBFile = fixed(l, ".ftspec.b");
  // Unlike the custom dictionary, this has a default name, so leaving the keyword out still gives
  // a path in the data directory. The supplemental dictionary works the same way with the ".cache"
  // extension.
  files.phonemeDefinitionFile = ResolveNamedFile(directory, phonemeDefinitionFileOption.value(),
                                                 DefaultName(language, x, ".phondef"));
  files.SpeakMFile = fixed(l, ".speak.m");
  files.SupplementalSystemDictionaryFile =
      ResolveNamedFile(directory, supplementalSystemDictionaryOption.value(),
                       DefaultName(language, x, ".cache"));
  // The counterpart of the dict_ci files above: a run has either those or this one. The value of
  // "-triefile" is not used for it.
  if (!american) files.TrieFile = fixed(y, ".trie");

  // The rows point into files and into the option objects instead of copying, so the table must be
  // built after all paths are set and used before files is returned.
  const struct {
    uint16_t number;
    const char* label;
    const aString* path;
    // False for a file that the chosen language does not use, which keeps its path out of the
    // verbose messages.
    bool shown;
    // The keyword whose value is accepted but not used, and that value.
    const char* ignoredKeyword;
    // Read only where ignoredKeyword is not null; the other rows leave both null.
    const aString* ignoredValue;
  } resolved[] = {
      {37549, "comngram", &files.ComNGramFile, true, nullptr, nullptr},
      {37550, "custom user dictionary", &files.customUserDictionaryFile, true, nullptr, nullptr},
      {37551, "dict_ci", &files.DictCIFile, american, nullptr, nullptr},
      {37552, "dict_ci.rym", &files.DictCIRymFile, american, nullptr, nullptr},
      {37553, "dict_ci.tab", &files.DictCITabFile, american, nullptr, nullptr},
      {37554, "disamb.com", &files.DisambComFile, true, nullptr, nullptr},
      {37555, "disamb.unc", &files.DisambUncFile, true, nullptr, nullptr},
      {37556, "endings", &files.EndingsFile, true, nullptr, nullptr},
      {37557, "ftspec.b", &files.FtspecBFile, true, "-ftspecbfile", &ftspecBFileOption.value()},
      {37558, "phoneme definition", &files.phonemeDefinitionFile, true, nullptr, nullptr},
      {37559, "speak.m", &files.SpeakMFile, true, nullptr, nullptr},
      {37560, "supplemental system dictionary", &files.SupplementalSystemDictionaryFile, true,
       nullptr, nullptr},
      {37561, "trie", &files.TrieFile, !american, "-triefile", &trieFileOption.value()},
  };
  // One pass handles both kinds of message, so a file's warning directly follows its path message.
  for (const auto& file : resolved) {
    // Both conditions count: the file must belong to the language and "-verbose" must be on.
    if (file.shown && verboseOption.value())
      PostInformation(messages, file.number,
                      std::string(setupPrefix) + "The resolved " + file.label +
                          " file's path name is%(b)\"%(1)\".",
                      file.path->text());
    // This warning does not depend on "-verbose", so a user whose file name is passed over is told
    // even in a quiet run. An empty value counts as the keyword not being given.
    if (file.ignoredKeyword != nullptr && !file.ignoredValue->isEmpty())
      messages.addMessage(aMessage(37570, warningSeverity,
                                   std::string(setupPrefix) +
                                       "The %(1) option is not supported; the default file \"%(2)\" "
                                       "is used.",
                                   TTS_HERE, file.ignoredKeyword, file.path->text()));
  }
  return files;
}

// Copies option values into a plain structure, so later changes to the options do not reach a
// front end set up from it. Options that have no line here, such as the tree size and the voice
// gender, are read through the accessors.
anEnglishFrontEndSettings anEnglishFrontEndOptions::settings(aMessageList* messages) const {
  anEnglishFrontEndSettings settings;
  settings.breakMin = breakMinOption.value();
  settings.debugFlags = debugFlagsOption.value();
  settings.EnglishVariant = languageOption.value();
  // The five values share one type, so the compiler can't catch two in the wrong order; they must
  // stand as ConstructInputMode declares them. That call raises an exception for a value its
  // argument does not allow, and then no settings are returned.
  settings.inputMode =
      ConstructInputMode(alphabeticHyphensOption.value(), caseSignificanceOption.value(),
                         expandAbbreviationsOption.value(), numericHyphensOption.value(),
                         spellAcronymsOption.value());
  settings.interactiveMode = interactiveModeOption.value();
  // The pointer is stored as given and not used here, so a refused mode value is reported by the
  // exception and not in this list.
  settings.messageHandler = messages;
  settings.printStructures = printStructuresOption.value();
  settings.printTree = printTreeOption.value();
  settings.suppressPositionResets = suppressPositionResetsOption.value();
  settings.textLexerDebug = textLexerDebugOption.value();
  settings.textScannerDebug = textScannerDebugOption.value();
  settings.treeFileDebug = treeFileDebugOption.value();
  settings.treeFileOutput = treeFileOutputOption.value();
  settings.verbose = verboseOption.value();
  settings.writeTreeFile = writeTreeFileOption.value();
  return settings;
}
