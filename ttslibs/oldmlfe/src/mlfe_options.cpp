// The set-up options of the older multilingual front end and their echo.

#include "mlfe_options.h"

#include "cppbase/images.h"
#include "cppbase/message_list.h"
#include "oldmlfe/mlfe_data_files.h"

// Builds the text for the echo and for the messages about resolved names. An empty list gives an
// empty string, so those messages then show nothing between their quotes.
std::string PathListImage(const aPathList& list) {
  std::string image;
  for (uint32_t index = 0; index < list.count(); ++index) {
    // The separator goes in front of every path but the first, so none trails: one path "a" gives
    // "a", and "a" with "b" gives "a, b".
    if (index > 0) image += ", ";
    image += list[index].text();
  }
  return image;
}

// Options not listed here start from their own default constructors. The keyword table holds the
// addresses of this object's members, which is why copying is deleted: a copied table would still
// point into the source object. Several keywords can share a target: -cache carries 1 and -nocache
// 0 for enableRIFSICaching, while -spanish and -mexicanspanish both carry MexicanSpanish. A new
// keyword belongs at its sorted place and needs keywordCount raised; the array has room for 82
// keywords and the empty one that ends it.
aMultiLingualFrontEndOptions::aMultiLingualFrontEndOptions()
    : breakMin(0),
      debugFlags(0),
      enableRIFSICaching(true),
      ignoreSpace(false),
      inputNormalizationFiles(maximumInputNormalizationFiles),
      language(UnspecifiedLanguage),
      languageModels(maximumLanguageModels),
      lexicalModels(maximumLexicalModels),
      lineMode(false),
      PDFLexerDebug(false),
      PDFScannerDebug(false),
      phoneticModels(maximumPhoneticModels),
      printAddresses(false),
      printStructures(false),
      printTree(false),
      speechControlsDebug(false),
      suppressPositionResets(false),
      syllabify(false),
      textLexerDebug(false),
      textScannerDebug(false),
      treeBuildDebug(false),
      treeFileDebug(false),
      treeFileOutput(aString("treeFile")),
      treeNodesDebug(false),
      treePoolsDebug(false),
      treeSize(100),
      twoByteCharacters(false),
      verbose(false),
      voiceGender(maleVoice),
      writeTreeFile(false),
      descriptorField{
          {"-abbreviationsfile", 0, &abbreviationsFile},
          {"-breakmin", 0, &breakMin},
          {"-cache", 1, &enableRIFSICaching},
          {"-cacherifsis", 1, &enableRIFSICaching},
          {"-cacherifsms", 1, &enableRIFSICaching},
          {"-caching", 1, &enableRIFSICaching},
          {"-canadianfrench", CanadianFrench, &language},
          {"-castilianspanish", CastilianSpanish, &language},
          {"-chinese", Mandarin, &language},
          {"-continentalfrench", ContinentalFrench, &language},
          {"-datadirectory", 0, &dataDirectory},
          {"-dd", 0, &dataDirectory},
          {"-debugflags", 0, &debugFlags},
          {"-debugpdflexer", 1, &PDFLexerDebug},
          {"-debugpdfscanner", 1, &PDFScannerDebug},
          {"-debugspeechcontrols", 1, &speechControlsDebug},
          {"-debugtextlexer", 1, &textLexerDebug},
          {"-debugtextscanner", 1, &textScannerDebug},
          {"-debugtreebuild", 1, &treeBuildDebug},
          {"-debugtreefiles", 1, &treeFileDebug},
          {"-debugtreenodes", 1, &treeNodesDebug},
          {"-debugtreepools", 1, &treePoolsDebug},
          {"-dfl", 0, &debugFlags},
          {"-dpl", 1, &PDFLexerDebug},
          {"-dps", 1, &PDFScannerDebug},
          {"-dsc", 1, &speechControlsDebug},
          {"-dtb", 1, &treeBuildDebug},
          {"-dtf", 1, &treeFileDebug},
          {"-dtl", 1, &textLexerDebug},
          {"-dtn", 1, &treeNodesDebug},
          {"-dtp", 1, &treePoolsDebug},
          {"-dts", 1, &textScannerDebug},
          {"-femalevoice", femaleVoice, &voiceGender},
          {"-french", ContinentalFrench, &language},
          {"-german", German, &language},
          {"-ignorespace", 1, &ignoreSpace},
          {"-inputnormalizationfiles", 0, &inputNormalizationFiles},
          {"-italian", Italian, &language},
          {"-labelfile", 0, &labelFile},
          {"-lang", 0, &languageModels},
          {"-langmods", 0, &languageModels},
          {"-languagemodels", 0, &languageModels},
          {"-lex", 0, &lexicalModels},
          {"-lexicalmodels", 0, &lexicalModels},
          {"-lexmods", 0, &lexicalModels},
          {"-linemode", 1, &lineMode},
          {"-malevoice", maleVoice, &voiceGender},
          {"-mandarinchinese", Mandarin, &language},
          {"-mexicanspanish", MexicanSpanish, &language},
          {"-n", 0, &inputNormalizationFiles},
          {"-neutralvoice", neutralVoice, &voiceGender},
          {"-nocache", 0, &enableRIFSICaching},
          {"-nocacherifsis", 0, &enableRIFSICaching},
          {"-nocacherifsms", 0, &enableRIFSICaching},
          {"-nocaching", 0, &enableRIFSICaching},
          {"-normalizationfiles", 0, &inputNormalizationFiles},
          {"-o", 0, &treeFileOutput},
          {"-output", 0, &treeFileOutput},
          {"-p", 0, &phonemeDefinitionFile},
          {"-pa", 1, &printAddresses},
          {"-partsfile", 0, &partsFile},
          {"-pdf", 0, &phonemeDefinitionFile},
          {"-phondeffile", 0, &phonemeDefinitionFile},
          {"-phonemedefinitionfile", 0, &phonemeDefinitionFile},
          {"-phoneticmodels", 0, &phoneticModels},
          {"-phonmods", 0, &phoneticModels},
          {"-printaddresses", 1, &printAddresses},
          {"-printstructures", 1, &printStructures},
          {"-printtree", 1, &printTree},
          {"-ps", 1, &printStructures},
          {"-pt", 1, &printTree},
          {"-punctuationfile", 0, &punctuationFile},
          {"-spanish", MexicanSpanish, &language},
          {"-spr", 1, &suppressPositionResets},
          {"-suppresspositionresets", 1, &suppressPositionResets},
          {"-syllabify", 1, &syllabify},
          {"-treesize", 0, &treeSize},
          {"-ts", 0, &treeSize},
          {"-twobytecharacters", 1, &twoByteCharacters},
          {"-verbose", 1, &verbose},
          {"-writetreefile", 1, &writeTreeFile},
          {"-wtf", 1, &writeTreeFile},
          {"", 0, nullptr},
      } {}

// Build uses this count, from 0 to 6, to decide whether a set-up without a language can go on, and
// prints it when it cannot. The abbreviations, punctuation and input normalization files are left
// out, so giving them does not raise the count. A seventh required option would need a term here
// and a new limit in Build.
uint32_t aMultiLingualFrontEndOptions::givenDataFileOptions() const {
  // Each term adds one at most, however many paths a list holds: a label file and three language
  // models give 2, not 4. Single files are judged by their text and lists by their length, so an
  // option given with an empty path counts as not given.
  return (labelFile.value().isEmpty() ? 0u : 1u) + (languageModels.paths().count() > 0 ? 1u : 0u) +
         (lexicalModels.paths().count() > 0 ? 1u : 0u) + (partsFile.value().isEmpty() ? 0u : 1u) +
         (phonemeDefinitionFile.value().isEmpty() ? 0u : 1u) + (phoneticModels.paths().count() > 0 ? 1u : 0u);
}

// Reports the values as they stand after the arguments were processed, so an option nobody gave
// shows its default, such as 100 for treeSize. The two pointers are only printed as addresses and
// never followed, which is why they can be untyped; the short form of MultiLingualFrontEndSetup
// passes null for both.
void aMultiLingualFrontEndOptions::echo(aMessageList& messages, const void* alternateDescriptor,
                                        const void* pathList) const {
  // A std::string and not a plain literal, because the loop joins it to each row's text with +,
  // which does not work on two character pointers.
  const std::string prefix = "[Mu%(a)ltiLingualFrontEndSetup] ";
  // One row per message, with its value already turned into text, so all the images are built
  // before the first message is added. Messages come out in row order, which is not number order:
  // 43432 comes second and 43469 stands between 43439 and 43440. The number belongs to the option
  // and not to the position, so a row can be moved without changing it.
  const struct {
    // The numbers need the full unsigned 16-bit range: 43419 is above 32767, the largest signed
    // 16-bit value.
    uint16_t number;
    const char* text;
    // Held by value because most images are temporaries that end with the initializer; a character
    // pointer to one would dangle by the time the loop reads it. The text member can be a pointer,
    // since it refers to string literals.
    std::string insert;
  } values[] = {
      {43419, "AlternateDescriptor is %(1).", AddressImage(alternateDescriptor)},
      {43432, "PathList is %(1).", AddressImage(pathList)},
      {43420, "breakMin is %(1).", UnsignedImage(breakMin.value())},
      {43421, "dataDirectory is \"%(1)\".", dataDirectory.value().text()},
      {43422, "debugFlags is %(1).", HexadecimalImage(debugFlags.value(), 8, true)},
      {43423, "enableRIFSICaching is %(1).", BoolImage(enableRIFSICaching.value())},
      {43424, "ignoreSpace is %(1).", BoolImage(ignoreSpace.value())},
      {43425, "inputNormalizationFiles is \"%(1)\".", PathListImage(inputNormalizationFiles.paths())},
      {43426, "labelFile is \"%(1)\".", labelFile.value().text()},
      {43427, "language is %(1).", LanguageName(language.value())},
      {43428, "languageModels is %(1).", PathListImage(languageModels.paths())},
      {43429, "lexicalModels is %(1).", PathListImage(lexicalModels.paths())},
      {43430, "lineMode is %(1).", BoolImage(lineMode.value())},
      {43431, "partsFile is \"%(1)\".", partsFile.value().text()},
      {43433, nullptr, BoolImage(PDFLexerDebug.value())},
      {43434, "PDFScannerDebug is %(1).", BoolImage(PDFScannerDebug.value())},
      {43435, "phonemeDefinitionFile is \"%(1)\".", phonemeDefinitionFile.value().text()},
      {43436, "phoneticModels is %(1).", PathListImage(phoneticModels.paths())},
      {43437, "printAddresses is %(1).", BoolImage(printAddresses.value())},
      {43438, "printStructures is %(1).", BoolImage(printStructures.value())},
      {43439, "printTree is %(1).", BoolImage(printTree.value())},
      {43469, "punctuationFile is \"%(1)\".", punctuationFile.value().text()},
      {43440, "speechControlsDebug is %(1).", BoolImage(speechControlsDebug.value())},
      {43441, "syllabify is %(1).", BoolImage(syllabify.value())},
      {43442, "textLexerDebug is %(1).", BoolImage(textLexerDebug.value())},
      {43443, "textScannerDebug is %(1).", BoolImage(textScannerDebug.value())},
      {43444, "treeBuildDebug is %(1).", BoolImage(treeBuildDebug.value())},
      {43445, "treeFileDebug is %(1).", BoolImage(treeFileDebug.value())},
      {43446, "treeFileOutput is \"%(1)\".", treeFileOutput.value().text()},
      {43447, "treeNodesDebug is %(1).", BoolImage(treeNodesDebug.value())},
      {43448, "treePoolsDebug is %(1).", BoolImage(treePoolsDebug.value())},
      {43449, "treeSize is %(1).", UnsignedImage(treeSize.value())},
      {43450, "twoByteCharacters is %(1).", BoolImage(twoByteCharacters.value())},
      {43451, "verbose is %(1).", BoolImage(verbose.value())},
      {43452, "voiceGender is %(1).", VoiceGenderImage(voiceGender.value())},
      {43453, "writeTreeFile is %(1).", BoolImage(writeTreeFile.value())},
  };
  // Rows are taken by reference, which avoids copying each insert once more before the message is
  // made from it.
  for (const auto& value : values)
    messages.addMessage(aMessage(value.number, informationSeverity,
                                 value.text != nullptr
                                     ? prefix + value.text
                                     : std::string("Mu%(a)ltiLingualFrontEndSetup] PDFLexerDebug is %(1)."),
                                 TTS_HERE, value.insert));
}
