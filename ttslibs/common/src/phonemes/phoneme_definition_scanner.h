#pragma once
// The phoneme definition scanner: a flex scanner (prefix "pdflexer") whose
// rule actions parse the definition file line by line into a result record.
// Everything the reading needs lives in the scanner object; the file's
// reader still runs one scanner at a time (see phoneme_definition_file.cpp).

#include <cstdint>
#include <iosfwd>
#include <string>

#include "common/phonemes/phoneme_features.h"
#include "common/phonemes/phoneme_inventory.h"

// The generated scanner has declared its class already; everyone else
// declares it here under the scanner's own prefix.
#ifndef PHONEME_DEFINITION_SCANNER_GENERATED
#undef yyFlexLexer
#define yyFlexLexer pdflexerFlexLexer
#include <FlexLexer.h>
#undef yyFlexLexer
#endif

class aMessageList;

// What the current line turned out to be.
enum aLineKind : uint32_t {
  noStatementLine = 1,
  langLine = 2,
  phonLine = 3,
  nonphonLine = 4,
  toneLine = 5,
  skippedLine = 6  // the rest of the line is ignored
};

// How far the statement of the current line has got.
enum aStatementState : uint32_t {
  beforeKeywordState = 1,
  afterLangState,
  afterLangStringState,
  afterVarState,
  afterVarStringState,
  afterKeywordState,
  afterSymbolState,
  afterEqualsState,
  afterLeftBraceState,
  afterUState,
  afterUEqualsState,
  afterUHexQuadState,
  afterUCommaState,
  afterWState,
  afterWEqualsState,
  afterWStringState,
  afterSemiColonState,
  afterRightBraceState,
  afterFeatureState,
  afterBarState,
  afterComma1State,
  afterStringState,
  afterComma2State,
  afterAmplitudeState,
  afterComma3State,
  afterAdditionalAspirationState
};

// Why a feature is taken out of a definition; selects the message.
enum aFeatureConflict : uint32_t {
  noFeatureConflict = 1,
  consonantConflict = 2,
  nonphonConflict = 3,
  phonConflict = 4,
  silenceConflict = 5,
  toneConflict = 6,
  vowelConflict = 7
};

// The scanner's start conditions, numbered as the scanner declares them.
enum aScannerCondition : int {
  lineStartScan = 0,
  langStatementScan = 1,
  symbolScan = 2,
  featureListScan = 3,
  transcriptionScan = 4,
  insertionStringScan = 5,
  amplitudeScan = 6,
  aspirationScan = 7
};

// Token codes of the trace; features use their member number (1 to 54).
enum aTokenCode : int {
  endOfInputToken = 55,
  lineEndToken = 56,
  langToken = 58,
  phonToken = 59,
  nonphonToken = 60,
  toneToken = 61,
  varToken = 62,
  uToken = 63,
  wToken = 64,
  barToken = 65,
  commaToken = 66,
  equalsToken = 67,
  leftBraceToken = 68,
  rightBraceToken = 69,
  semicolonToken = 70,
  numberToken = 71,
  hexQuadToken = 72,
  symbolToken = 73,
  stringToken = 74,
  worldbetToken = 75
};

std::string StatementStateImage(aStatementState state);

class aPhonemeDefinitionScanner : public pdflexerFlexLexer {
 public:
  // `echo` receives the characters no rule wants and flex's debug lines.
  aPhonemeDefinitionScanner(std::istream& input, std::ostream& echo, const std::string& pathName,
                            bool lexerDebug, aPhonemeDefinitionFileResult& result,
                            aMessageList& messages);

  // Scans the whole input; returns endOfInputToken.
  int yylex() override;

  bool languageAccepted() const { return langAcceptedField; }

 protected:
  // A flex failure (input error, no memory) becomes a thrown message
  // instead of ending the process.
  void LexerError(const char* message) override;
  // Reads the input and supplies a final line end when the file lacks one,
  // so that the last line is scanned like every other.
  int LexerInput(char* buffer, int maximumSize) override;

 private:
  // Called by the rules; each may change `conditionField`.
  void countMatch(int length);
  void controlCharacter(unsigned char character);
  void lineEnd();
  int endOfInput();
  void langKeyword();
  void definitionKeyword(aLineKind kind);
  void commentWord();
  void varKeyword();
  void varAtLineEnd();
  void langString(const char* text, int length, bool terminated);
  void symbolFound(char symbol, bool beforeEquals);
  void badSymbol();
  void featureKeyword(const char* text, int length);
  void featureBar();
  void featureComma();
  void featureEquals();
  void badFeature(char character);
  void transcriptionEquals();
  void leftBrace();
  void transcriptionLetter(char letter);
  void hexQuad(const char* text);
  void transcriptionComma();
  void semicolon();
  void worldbetString(const char* text, int length);
  void rightBrace();
  void badTranscription(char character);
  void insertionString(const char* text, int length);
  void insertionComma();
  void badInsertion(char character);
  void amplitudeNumber(const char* text, int length);
  void amplitudeComma();
  void badAmplitude(char character);
  void aspirationNumber(const char* text, int length);
  void badAspiration(char character);

  // Line checks at the end of a statement line.
  void finishLine();
  void rejectLine(uint16_t number, std::string insert1, std::string insert2,
                  std::string insert3 = std::string(), std::string insert4 = std::string());
  void checkLanguageStatement();
  void checkDefinitionLine();
  bool checkEndState();
  void resolveStatementConflicts();
  bool settleCategory();
  void resolveFeatureConflict(aPhonemeFeature feature);
  bool checkCanonicalDefinition(aLineKind kind, aPhonemeFeature feature,
                                uint16_t wrongStatementNumber, uint16_t missingFeatureNumber);
  void noteSpecialSymbol();
  std::string definitionLineImage() const;

  // Bookkeeping shared by the actions.
  void makeToken(int code, const char* text, int length);
  void enterState(aStatementState state);
  void skipLine();
  void reject(uint16_t number, std::string insert3 = std::string(), std::string insert4 = std::string());
  void warn(uint16_t number, std::string insert3 = std::string(), std::string insert4 = std::string());
  void issue(uint16_t number, std::string insert1 = std::string(), std::string insert2 = std::string(),
             std::string insert3 = std::string(), std::string insert4 = std::string());
  std::string positionImage() const;
  std::string lineImage() const;
  std::string symbolImage() const;
  std::string boundedContent(const char* text, int length, unsigned maximum,
                             uint16_t tooLongNumber);
  bool convertNumber(const char* text, int length, double& value, uint16_t overflowNumber,
                     uint16_t underflowNumber, uint16_t impossibleNumber);

  // The input.
  std::istream& inputField;
  bool inputEndedField = false;
  bool anyInputField = false;
  char lastInputByteField = '\n';

  // Where results and messages go.
  std::string pathNameField;
  bool lexerDebugField;
  aPhonemeDefinitionFileResult& resultField;
  aMessageList& messagesField;

  // Reading state.
  int conditionField = lineStartScan;
  aLineKind lineKindField = noStatementLine;
  aStatementState stateField = beforeKeywordState;
  uint32_t lineField = 1;
  uint32_t positionField = 1;       // column of the next character
  uint32_t tokenPositionField = 1;  // column of the current match
  uint32_t tokenCountField = 0;
  std::string languageField;
  std::string variantField;
  bool langAcceptedField = false;

  // The definition being built.
  char symbolField = 0;
  aPhonemeFeatureSet featuresField;
  std::string insertionField;
  double amplitudeField = 0.0;
  double aspirationField = 0.0;
  uint16_t unicodeField[4] = {0, 0, 0, 0};
  unsigned unicodeIndexField = 0;
  std::string worldbetField;
  bool repairedField = false;
  aFeatureConflict conflictField = noFeatureConflict;
};
